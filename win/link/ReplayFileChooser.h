#pragma once
#include <optional>
#include <string>

namespace fixscope {

// Choosing the file of a replay ("Log File" in the port list). The window puts
// a file dialog behind it: filter "Log Files(*.pgl)" with pattern "*.pgl",
// title "WAVE Files". Returns the path (local 8-bit encoding), or nothing when
// the user cancels.
class ReplayFileChooser {
public:
    virtual ~ReplayFileChooser() = default;
    virtual std::optional<std::string> ChooseReplayFile() = 0;
};

} // namespace fixscope
