// fixwatch's command line: its own options, Qt's standard ones let through to
// QApplication, and refusals that name the argument that is wrong.
#include "FixwatchCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = FixwatchCommandLine::Action;

TEST(FixwatchCommandLine, ReadsWhatEachCommandLineAsksFor) {
    struct Row {
        const char* legend;
        std::vector<std::string_view> args;
        Action action;
        std::string path = {};
        unsigned units = 0;
    };
    const Row rows[] = {
        {"nothing: the window", {}, Action::Window},
        {"Qt's platform option", {"-platform", "offscreen"}, Action::Window},
        {"Qt option with two dashes", {"--platform", "offscreen"}, Action::Window},
        {"Qt option with =", {"-style=fusion", "-reverse"}, Action::Window},
        {"display", {"-display", ":1"}, Action::Window},
        {"decode", {"--decode", "a.pgl"}, Action::Decode, "a.pgl"},
        {"decode with units first",
         {"--units", "2", "--decode", "a.pgl"},
         Action::Decode,
         "a.pgl",
         2},
        {"decode beside a Qt option",
         {"--decode", "a.pgl", "-platform", "offscreen"},
         Action::Decode,
         "a.pgl"},
        {"decode with a position format",
         {"--decode", "a.pgl", "--position-format", "utm"},
         Action::Decode,
         "a.pgl"},
        {"report", {"--report", "a.pgl"}, Action::Report, "a.pgl"},
        {"report beside a Qt option",
         {"-platform", "offscreen", "--report", "-"},
         Action::Report,
         "-"},
        {"help", {"--help"}, Action::Help},
        {"-h", {"-h"}, Action::Help},
        {"version", {"--version"}, Action::Version},
        {"help after a Qt option", {"-platform", "offscreen", "--help"}, Action::Help},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixwatchCommandLine(r.args);
        EXPECT_EQ(line.action, r.action) << line.error;
        EXPECT_TRUE(line.error.empty()) << line.error;
        if (r.action == Action::Report) {
            EXPECT_EQ(line.reportPath, r.path);
        }
        if (r.action != Action::Decode) continue;
        EXPECT_EQ(line.decode.path, r.path);
        EXPECT_EQ(static_cast<unsigned>(line.decode.units), r.units);
    }
}

TEST(FixwatchCommandLine, RefusesWhatItDoesNotKnowAndNamesIt) {
    struct Row {
        const char* legend;
        std::vector<std::string_view> args;
        std::string named;
    };
    const Row rows[] = {
        {"stray device path", {"/dev/ttyUSB0"}, "'/dev/ttyUSB0'"},
        {"stray device path before an unknown option",
         {"/dev/ttyUSB0", "--port", "X"},
         "'/dev/ttyUSB0'"},
        {"unknown option", {"--port", "X"}, "'--port'"},
        {"unknown option after a Qt option", {"-platform", "offscreen", "--bogus"}, "'--bogus'"},
        {"Qt option without its value", {"-platform"}, "-platform"},
        {"units without decode", {"--units", "2"}, "--units"},
        {"position format without decode", {"--position-format", "dd"}, "--position-format"},
        {"unknown position format", {"--decode", "a.pgl", "--position-format", "wgs84"}, "'wgs84'"},
        {"position format without its value",
         {"--decode", "a.pgl", "--position-format"},
         "--position-format"},
        {"decode without a file", {"--decode"}, "--decode"},
        {"units not a number", {"--decode", "a.pgl", "--units", "-1"}, "--units"},
        {"stray after decode", {"--decode", "a.pgl", "extra"}, "'extra'"},
        {"help after a bad argument", {"--bogus", "--help"}, "'--bogus'"},
        {"report without a file", {"--report"}, "--report"},
        {"report with decode", {"--report", "a.pgl", "--decode", "b.pgl"}, "--report"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixwatchCommandLine(r.args);
        EXPECT_EQ(line.action, Action::Error);
        EXPECT_NE(line.error.find(r.named), std::string::npos) << line.error;
    }
}

} // namespace
