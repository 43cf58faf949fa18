#pragma once
// fixwatch's whole command line, read before Qt starts: --help, --version,
// `--decode FILE [--units N] [--position-format F]`, `--report FILE`, and the standard Qt
// options (-platform NAME, -display DISPLAY, -style NAME, ...), which
// QApplication takes for itself.
// Anything else is refused with a message that names it.
#include "GPSDecode.h"

#include <string>
#include <string_view>
#include <vector>

struct FixwatchCommandLine {
    enum class Action { Window, Decode, Report, Help, Version, Error };
    Action action = Action::Window;
    FixwatchDecodeRequest decode; // Action::Decode
    std::string reportPath;       // Action::Report
    std::string error;            // Action::Error: what is wrong, naming the argument
};

// The arguments after the program name.
FixwatchCommandLine ParseFixwatchCommandLine(const std::vector<std::string_view>& args);

// What `fixwatch --help` prints.
const char* FixwatchHelpText();
