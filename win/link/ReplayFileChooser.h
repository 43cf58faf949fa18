#pragma once
#include <memory>
#include <optional>
#include <string>

namespace fixscope {

class ReplayGate;

// Choosing the file of a replay ("Log File" in the port list). The window puts
// a file dialog behind it: title "WAVE Files", first filter "Log Files(*.pgl)"
// with pattern "*.pgl", then NMEA captures, fixscope's recordings and all
// files. Returns the path (local 8-bit encoding), or nothing when the user
// cancels.
class ReplayFileChooser {
  public:
    virtual ~ReplayFileChooser() = default;
    virtual std::optional<std::string> ChooseReplayFile() = 0;
    // The player of the chosen file, opened under `fd` (read-only, at its
    // start); none: the file goes through at once. Asked on the thread that
    // opens the link, before the reader starts.
    virtual std::shared_ptr<ReplayGate> ReplayGateFor(int /*fd*/) { return nullptr; }
};

} // namespace fixscope
