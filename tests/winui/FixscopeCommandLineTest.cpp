// fixscope's command line: what each one asks for, and the refusals, each
// naming the argument that is wrong.
#include "FixscopeCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixui::FixscopeCommandLine;
using fixui::ParseFixscopeCommandLine;
using Action = FixscopeCommandLine::Action;

namespace {

TEST(FixscopeCommandLine, ReadsWhatEachCommandLineAsksFor) {
    struct Row {
        const char* legend;
        std::vector<std::string_view> args;
        Action action;
        bool engineering;
        std::optional<std::string> replay, port;
        std::string decodeFile;
    };
    const Row rows[] = {
        {"nothing: the window", {}, Action::Window, false, {}, {}, ""},
        {"engineering", {"--engineering"}, Action::Window, true, {}, {}, ""},
        {"port", {"--port", "/dev/ttyUSB0"}, Action::Window, false, {}, "/dev/ttyUSB0", ""},
        {"replay and engineering",
         {"--replay", "a.pgl", "--engineering"},
         Action::Window,
         true,
         "a.pgl",
         {},
         ""},
        {"decode", {"--decode", "a.pgl"}, Action::Decode, false, {}, {}, "a.pgl"},
        {"help", {"--help"}, Action::Help, false, {}, {}, ""},
        {"-h", {"-h"}, Action::Help, false, {}, {}, ""},
        {"version", {"--version"}, Action::Version, false, {}, {}, ""},
        {"help after options", {"--engineering", "--help"}, Action::Help, true, {}, {}, ""},
        {"version before a bad argument",
         {"--version", "stray"},
         Action::Version,
         false,
         {},
         {},
         ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixscopeCommandLine(r.args);
        EXPECT_EQ(line.action, r.action) << line.error;
        EXPECT_EQ(line.engineering, r.engineering);
        EXPECT_EQ(line.replay, r.replay);
        EXPECT_EQ(line.port, r.port);
        EXPECT_EQ(line.decodeFile, r.decodeFile);
        EXPECT_TRUE(line.error.empty()) << line.error;
    }
}

TEST(FixscopeCommandLine, RefusesWhatItDoesNotKnowAndNamesIt) {
    struct Row {
        const char* legend;
        std::vector<std::string_view> args;
        std::string named;
    };
    const Row rows[] = {
        {"stray device path", {"/dev/ttyUSB0"}, "'/dev/ttyUSB0'"},
        {"unknown long option", {"--bogus"}, "'--bogus'"},
        {"unknown short option", {"-x"}, "'-x'"},
        {"stray after an option", {"--engineering", "stray"}, "'stray'"},
        {"help after a bad argument", {"--bogus", "--help"}, "'--bogus'"},
        {"replay without a file", {"--replay"}, "--replay"},
        {"replay with an empty file", {"--replay", ""}, "--replay"},
        {"port without an entry", {"--port"}, "--port"},
        {"decode without a file", {"--decode"}, "--decode"},
        {"decode with an option after it",
         {"--decode", "a.pgl", "--engineering"},
         "'--engineering'"},
        {"decode with an option before it",
         {"--engineering", "--decode", "a.pgl"},
         "'--engineering'"},
        {"a lone dash", {"-"}, "'-'"},
        {"export without a format", {"--export"}, "--export"},
        {"export without a file", {"--export", "gpx"}, "--export"},
        {"export in an unknown format", {"--export", "xls", "a.pgl"}, "'xls'"},
        {"-o without export", {"--decode", "a.pgl", "-o", "b"}, "-o"},
        {"-o without a file", {"--export", "gpx", "a.pgl", "-o"}, "-o"},
        {"export with a window option", {"--engineering", "--export", "gpx", "a.pgl"}, "--export"},
        {"port with one slash",
         {"--port", "gpsd:/localhost"},
         "--port gpsd:/localhost: write gpsd:// (a colon and two slashes) before the host"},
        {"tcp port without its port",
         {"--port", "tcp://host"},
         "--port tcp://host: no port: write tcp://HOST:PORT"},
        {"pace without a replay", {"--pace", "2"}, "--pace goes with --replay"},
        {"pace without a number", {"--replay", "a.pgl", "--pace"}, "--pace"},
        {"a pace the player does not offer", {"--replay", "a.pgl", "--pace", "3"}, "--pace 3"},
        {"a pace that is no number", {"--replay", "a.pgl", "--pace", "x1"}, "--pace x1"},
        {"pace with export", {"--export", "gpx", "a.pgl", "--pace", "1"}, "--export"},
        {"position format without decode", {"--position-format", "utm"}, "--decode only"},
        {"position format with a window option",
         {"--replay", "a.pgl", "--position-format", "dd"},
         "--decode only"},
        {"an unknown position format",
         {"--decode", "a.pgl", "--position-format", "UTM"},
         "--position-format UTM: the format is"},
        {"position format without its format",
         {"--decode", "a.pgl", "--position-format"},
         "--position-format needs a format"},
        {"position format given twice",
         {"--decode", "a.pgl", "--position-format", "dd", "--position-format", "dms"},
         "'--position-format' cannot go with --decode"},
        {"decode with a position format and a stray",
         {"--position-format", "dd", "--decode", "a.pgl", "stray"},
         "'stray'"},
        {"IPv6 without brackets",
         {"--port", "tcp://::1:10110"},
         "write IPv6 addresses in brackets: tcp://[::1]:10110"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixscopeCommandLine(r.args);
        EXPECT_EQ(line.action, Action::Error);
        EXPECT_NE(line.error.find(r.named), std::string::npos) << line.error;
    }
}

TEST(FixscopeCommandLine, ExportTakesAFormatAFileAndAnOutput) {
    const struct {
        const char* legend;
        std::vector<std::string_view> args;
        std::string format, file;
        std::optional<std::string> output;
    } rows[] = {
        {"to standard output", {"--export", "gpx", "a.pgl"}, "gpx", "a.pgl", {}},
        {"into a file", {"--export", "kml", "a.pgl", "-o", "a.kml"}, "kml", "a.pgl", "a.kml"},
        {"output named first", {"-o", "a.csv", "--export", "csv", "-"}, "csv", "-", "a.csv"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixscopeCommandLine(r.args);
        EXPECT_EQ(line.action, Action::Export) << line.error;
        EXPECT_EQ(line.exportFormat, r.format);
        EXPECT_EQ(line.decodeFile, r.file);
        EXPECT_EQ(line.output, r.output);
    }
}

TEST(FixscopeCommandLine, PaceGoesWithAReplay) {
    const struct {
        const char* legend;
        std::vector<std::string_view> args;
        std::optional<int> pace;
    } rows[] = {
        {"no pace: at once", {"--replay", "a.pgl"}, {}},
        {"0 is at once", {"--replay", "a.pgl", "--pace", "0"}, 0},
        {"x1, before the replay", {"--pace", "1", "--replay", "a.pgl"}, 1},
        {"x60", {"--replay", "a.pgl", "--pace", "60"}, 60},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixscopeCommandLine(r.args);
        EXPECT_EQ(line.action, Action::Window) << line.error;
        EXPECT_EQ(line.replay, "a.pgl");
        EXPECT_EQ(line.pace, r.pace);
    }
}

TEST(FixscopeCommandLine, DecodeTakesAPositionFormat) {
    const struct {
        const char* legend;
        std::vector<std::string_view> args;
        std::optional<std::string> format;
    } rows[] = {
        {"none", {"--decode", "a.pgl"}, {}},
        {"after the file", {"--decode", "a.pgl", "--position-format", "mgrs"}, "mgrs"},
        {"before the option", {"--position-format", "maidenhead", "--decode", "-"}, "maidenhead"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto line = ParseFixscopeCommandLine(r.args);
        EXPECT_EQ(line.action, Action::Decode) << line.error;
        EXPECT_EQ(line.positionFormat, r.format);
    }
}

TEST(FixscopeCommandLine, HelpListsEveryOption) {
    const std::string help = fixui::FixscopeHelpText();
    for (const char* option : {"--engineering", "--replay", "--port", "--decode", "--export", "-o",
                               "--position-format", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

} // namespace
