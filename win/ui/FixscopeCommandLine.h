#pragma once
// fixscope's command line, read without side effects by both the small
// fixscope command and the window program it starts, so that a bad command
// line is refused before any window library is loaded.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fixui {

struct FixscopeCommandLine {
    enum class Action { Window, Decode, Export, Help, Version, Error };
    Action action = Action::Window;
    bool engineering = false;
    std::optional<std::string> replay; // --replay FILE
    std::optional<std::string> port;   // --port ENTRY
    std::optional<int> pace;           // --pace N: the replay's pace (0: at once)
    std::string decodeFile;            // --decode FILE, --export FORMAT FILE
    std::string exportFormat;          // --export FORMAT: gpx, kml or csv
    std::optional<std::string> output; // -o OUT (with --export); none: standard output
    // --position-format F (with --decode): ddm, dd, dms, utm, mgrs or maidenhead
    std::optional<std::string> positionFormat;
    std::string error; // what is wrong, naming the argument (Action::Error)
};

// The arguments after the program name. Read from left to right: the first
// --help, --version or error decides.
FixscopeCommandLine ParseFixscopeCommandLine(const std::vector<std::string_view>& args);

// What `fixscope --help` prints.
const char* FixscopeHelpText();

} // namespace fixui
