#include "FixscopeCommandLine.h"

#include "NetworkSource.h"
#include "PositionText.h"

#include <string>

namespace fixui {

namespace {
// The paces the player offers (ReplayPlayer::kPaces); 0 is at once.
constexpr int kReplayPaces[] = {0, 1, 2, 5, 10, 60};
} // namespace

const char* FixscopeHelpText() {
    return "Usage: fixscope [--engineering] [--replay FILE [--pace N] | --port ENTRY]\n"
           "       fixscope --decode FILE [--position-format F]\n"
           "       fixscope --export gpx|kml|csv FILE [-o OUT]\n"
           "The receiver console for GPS receivers that speak NMEA 0183 on a serial line.\n"
           "\n"
           "  --engineering   also show Factory Reset, Get Status, Send, Auto send, the\n"
           "                  recording controls and Scan Com Port\n"
           "  --replay FILE   replay a capture in the window (no port needed): at once,\n"
           "                  with the player strip to pause, seek and step\n"
           "  --pace N        with --replay: play at N times the receiver's own pace\n"
           "                  (1, 2, 5, 10 or 60; 0: at once)\n"
           "  --port ENTRY    start at once on that entry of the port list: its text, or\n"
           "                  its device's path (/dev/ttyUSB0, /dev/serial/by-id/...)\n"
           "  --decode FILE   no window: decode FILE and print one JSON object per line\n"
           "  --position-format F\n"
           "                  with --decode: each object also holds \"position\", the\n"
           "                  position as ddm, dd, dms, utm, mgrs or maidenhead\n"
           "  --export gpx|kml|csv FILE\n"
           "                  no window: the track of FILE (a capture or a recording),\n"
           "                  a point per second with a fix, to standard output\n"
           "  -o OUT          with --export: write the track to OUT instead\n"
           "  --help          this text\n"
           "  --version       fixscope's version and the Qt version it runs on\n"
           "\n"
           "FIX_EXTRA_PORTS=PATH[:PATH...] adds ports to the list (a simulator's\n"
           "pseudo-terminal). See fixscope(1).\n";
}

FixscopeCommandLine ParseFixscopeCommandLine(const std::vector<std::string_view>& args) {
    FixscopeCommandLine line;
    const auto fail = [&line](std::string message) {
        line.action = FixscopeCommandLine::Action::Error;
        line.error = std::move(message);
        return line;
    };
    // --position-format and its value go with --decode: the decoder's own
    // arguments are FILE and, once, those two.
    std::size_t formatAt = args.size();
    for (std::size_t k = 0; k + 1 < args.size() && formatAt == args.size(); ++k)
        if (args[k] == "--position-format") formatAt = k;
    const std::size_t decodeArguments = formatAt < args.size() ? 4 : 2;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            line.action = FixscopeCommandLine::Action::Help;
            return line;
        }
        if (a == "--version") {
            line.action = FixscopeCommandLine::Action::Version;
            return line;
        }
        if (a == "--engineering") {
            line.engineering = true;
            continue;
        }
        if (a == "--replay" || a == "--port" || a == "--decode") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return fail(std::string(a) + (a == "--port" ? " needs a port" : " needs a FILE"));
            const std::string value(args[++i]);
            if (a == "--replay")
                line.replay = value;
            else if (a == "--port") {
                // A mistyped network port is said at once, not looked for as a device.
                if (const std::string fault = fixscope::NetworkSourceFault(value); !fault.empty())
                    return fail("--port " + value + ": " + fault);
                line.port = value;
            } else {
                // The decoder prints to standard output alone: nothing else goes with it.
                if (args.size() != decodeArguments) {
                    // Name the first argument that is neither the decoder's
                    // nor the first --position-format and its value.
                    std::string_view other;
                    for (std::size_t k = 0; k < args.size() && other.empty(); ++k)
                        if (k != i - 1 && k != i && k != formatAt && k != formatAt + 1)
                            other = args[k];
                    if (other == "--position-format" && formatAt == args.size())
                        return fail("--position-format needs a format (ddm, dd, dms, utm, mgrs "
                                    "or maidenhead)");
                    return fail("'" + std::string(other) + "' cannot go with --decode FILE");
                }
                line.action = FixscopeCommandLine::Action::Decode;
                line.decodeFile = value;
            }
            continue;
        }
        if (a == "--pace") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--pace needs a number");
            const std::string_view value = args[++i];
            std::optional<int> pace;
            for (const int p : kReplayPaces)
                if (value == std::to_string(p)) pace = p;
            if (!pace)
                return fail("--pace " + std::string(value) + ": the pace is 0, 1, 2, 5, 10 or 60");
            line.pace = pace;
            continue;
        }
        if (a == "--export") {
            if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty())
                return fail("--export needs a format (gpx, kml or csv) and a FILE");
            const std::string format(args[i + 1]);
            if (format != "gpx" && format != "kml" && format != "csv")
                return fail("unknown track format '" + format + "' (gpx, kml or csv)");
            line.action = FixscopeCommandLine::Action::Export;
            line.exportFormat = format;
            line.decodeFile = std::string(args[i + 2]);
            i += 2;
            continue;
        }
        if (a == "--position-format") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return fail("--position-format needs a format (ddm, dd, dms, utm, mgrs or "
                            "maidenhead)");
            const std::string value(args[++i]);
            if (!fixscope::ParsePositionFormat(value))
                return fail("--position-format " + value +
                            ": the format is ddm, dd, dms, utm, mgrs or maidenhead");
            line.positionFormat = value;
            continue;
        }
        if (a == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return fail("-o needs a file");
            line.output = std::string(args[++i]);
            continue;
        }
        if (a.starts_with('-') && a.size() > 1)
            return fail("unknown option '" + std::string(a) + "'");
        return fail("unexpected argument '" + std::string(a) + "'");
    }
    // The export writes the track alone: nothing of the window goes with it,
    // and -o has no meaning without it.
    if (line.pace && !line.replay && line.action == FixscopeCommandLine::Action::Window)
        return fail("--pace goes with --replay only");
    if (line.output && line.action != FixscopeCommandLine::Action::Export)
        return fail("-o goes with --export only");
    if (line.positionFormat && line.action != FixscopeCommandLine::Action::Decode)
        return fail("--position-format goes with --decode only");
    if (line.action == FixscopeCommandLine::Action::Export &&
        (line.engineering || line.replay || line.port || line.pace))
        return fail("--export cannot go with the window's options");
    return line;
}

} // namespace fixui
