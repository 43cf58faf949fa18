#pragma once
#include <optional>
#include <string>

namespace fixscope {

// Choosing the file of a replay ("Log File" in the port list). The window puts
// a file dialog behind it: title "WAVE Files", first filter "Log Files(*.pgl)"
// with pattern "*.pgl", then NMEA captures, fixscope's recordings and all
// files. Returns the path (local 8-bit encoding), or nothing when the user
// cancels.
class ReplayFileChooser {
  public:
    virtual ~ReplayFileChooser() = default;
    virtual std::optional<std::string> ChooseReplayFile() = 0;
};

} // namespace fixscope
