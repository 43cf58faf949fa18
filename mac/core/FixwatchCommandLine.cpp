#include "FixwatchCommandLine.h"

#include <algorithm>
#include <array>

namespace {

// QGuiApplication's and QApplication's own options, with one dash or two.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue{
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title"};
constexpr std::array<std::string_view, 5> kQtFlags{"reverse", "widgetcount", "nograb", "dograb",
                                                   "sync"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The name of a Qt option without its dashes and "=value", or empty.
std::string_view qtOptionName(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-') return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    return arg.substr(0, arg.find('='));
}

} // namespace

FixwatchCommandLine ParseFixwatchCommandLine(const std::vector<std::string_view>& args) {
    FixwatchCommandLine line;
    const auto fail = [&line](std::string message) {
        line.action = FixwatchCommandLine::Action::Error;
        line.error = std::move(message);
        return line;
    };
    bool decode = false, units = false, positionFormat = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            line.action = FixwatchCommandLine::Action::Help;
            return line;
        }
        if (a == "--version") {
            line.action = FixwatchCommandLine::Action::Version;
            return line;
        }
        if (a == "--report") {
            if (i + 1 >= args.size()) return fail("--report needs a value");
            line.reportPath = std::string(args[++i]);
            continue;
        }
        if (a == "--decode" || a == "--units" || a == "--position-format") {
            (a == "--decode" ? decode : a == "--units" ? units : positionFormat) = true;
            ++i; // the value, read below
            continue;
        }
        const std::string_view qt = qtOptionName(a);
        if (among(kQtFlags, qt)) continue;
        if (among(kQtOptionsWithValue, qt)) {
            if (a.find('=') != std::string_view::npos) continue;
            if (i + 1 >= args.size()) return fail(std::string(a) + " needs a value");
            ++i;
            continue;
        }
        if (a.starts_with('-') && a.size() > 1)
            return fail("unknown option '" + std::string(a) + "'");
        return fail("unexpected argument '" + std::string(a) + "'");
    }
    if (!line.reportPath.empty()) {
        if (decode || units || positionFormat)
            return fail("--report is used without --decode, --units and --position-format");
        line.action = FixwatchCommandLine::Action::Report;
        return line;
    }
    if (!decode && !units && !positionFormat) return line;

    std::vector<const char*> argv{"fixwatch"};
    std::vector<std::string> copies(args.begin(), args.end());
    for (const auto& arg : copies)
        argv.push_back(arg.c_str());
    std::string error;
    const auto request =
        ParseFixwatchDecodeArgs(static_cast<int>(argv.size()), argv.data(), &error);
    if (!error.empty()) return fail(error);
    if (!request)
        return fail(std::string(units ? "--units" : "--position-format") +
                    " is used only with --decode");
    line.action = FixwatchCommandLine::Action::Decode;
    line.decode = *request;
    return line;
}

const char* FixwatchHelpText() {
    return "Usage: fixwatch [Qt options]\n"
           "       fixwatch --decode FILE [--units N] [--position-format F]\n"
           "       fixwatch --report FILE\n"
           "The receiver monitor: connects by itself to the stored serial port and shows\n"
           "time, position, course, speed, the fix and the satellites.\n"
           "\n"
           "  --decode FILE  read FILE as the serial line would deliver it and print, for\n"
           "                 every sentence that passes the checksum test, one JSON line\n"
           "                 with what the window would show\n"
           "  --units N      speed unit for --decode: 0 Miles (default), 1 Kilometer,\n"
           "                 2 Nautical Miles\n"
           "  --position-format F  for --decode: add \"position\", the position as\n"
           "                 ddm, dd, dms, utm, mgrs or maidenhead, to every line\n"
           "  --report FILE  read FILE as --decode does and print one JSON object that\n"
           "                 sums the session up: receiver time covered, time to the\n"
           "                 first 3D fix, share of each fix quality, availability,\n"
           "                 mean signal per system, CEP50/CEP95, HDOP, satellites\n"
           "                 used and gaps of more than 5 s\n"
           "  --help         this text\n"
           "  --version      fixwatch's version and the Qt version it runs on\n"
           "Qt options: the standard ones, such as -platform NAME, -display DISPLAY,\n"
           "-style NAME, -reverse.\n"
           "Extra serial ports (a simulator's pseudo-terminal) can be offered with\n"
           "FIX_EXTRA_PORTS=/dev/pts/N[:...].\n"
           "FIXWATCH_NO_POSITION_SECONDS=N (5 to 90, default 90) shortens the wait before\n"
           "the no-position warning, for trying it out; the check then runs every N/6 s.\n"
           "See fixwatch(1).\n";
}
