#include "Options.h"

#include "InputCommand.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace gpssim {
namespace {

constexpr double kMaxSpeed = 1000.0;
constexpr int kMaxTtff = 3600;

template <typename T> std::optional<T> numberOf(std::string_view s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> parseUtc(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto part = [&](std::size_t at, std::size_t n) {
        return numberOf<int>(text.substr(at, n));
    };
    const auto y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2),
               s = part(17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *y < 1980 || *mo < 1 || *mo > 12 || *d < 1 ||
        *d > 31 || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = *y - 1900;
    tm.tm_mon = *mo - 1;
    tm.tm_mday = *d;
    tm.tm_hour = *h;
    tm.tm_min = *mi;
    tm.tm_sec = *s;
    const std::time_t t = timegm(&tm);
    if (tm.tm_mday != *d) return std::nullopt; // 31 February and the like
    return static_cast<std::int64_t>(t);
}

std::string usageText() {
    return R"(Usage: gpssim [OPTIONS]
A simulated SiRF GPS receiver on a pseudo-terminal. The first line on standard
output is the slave's device path: point a program at it (FIX_EXTRA_PORTS=PATH).

Options:
  --speed FACTOR        speed-up: FACTOR bursts (receiver seconds) per real second (default 1)
  --rate BAUD           initial line rate (default 4800)
  --baud BAUD           the receiver runs at BAUD (1200 to 115200); while the device
                        stands at another rate the program reads garbage, as from a
                        real receiver at a rate the port is not set to
  --family sirf|ublox|mtk
                        whose receiver: sirf (default) speaks $PSRF and SiRF binary;
                        ublox prints its $GPTXT banner, takes UBX frames (CFG-RST, -MSG,
                        -RATE, -SBAS, -RXM, -PRT, -CFG; MON-VER poll), answers ACK-ACK or
                        ACK-NAK, and puts a UBX NAV-PVT frame before each second's
                        sentences; mtk prints $PMTK011/$PMTK010/$PMTK705, takes $PMTK
                        (101-104 restarts, 161, 220, 251, 301, 313, 314, 605) and answers
                        $PMTK001,cmd,3 (done) or 1 (not taken)
  --ttff SECONDS        receiver seconds from power-up, a cold start or a factory
                        reset to the 3D fix (default 30)
  --replay FILE         stream a raw NMEA capture, one burst per second, instead of the route
  --once                with --replay: fall silent at the end of the capture instead of looping
  --all-systems         a receiver of GPS, GLONASS, Galileo and BeiDou (thirty and more
                        satellites in view): GN-talker RMC, GGA, GLL, VTG, one GNGSA per
                        system with its NMEA 4.11 system id, each system's GSV
                        under its own talker (GP, GL, GA, GB)
  --dual-band           with --all-systems: a receiver of two bands, one GSV group per
                        system and signal with its NMEA 4.11 signal id: GPS L1 C/A (1)
                        and L5-Q (8), Galileo E1-BC (7) and E5a (1), BeiDou B1I (1)
                        and B2a (5), GLONASS G1 (1) only; the second band 3 dB weaker
                        and missing for every third satellite
  --rtk fixed|float     an RTK receiver: GGA quality 4 (fixed) or 5 (float) with the
                        corrections' age and base station, RMC/GLL/VTG mode R or F,
                        positions to 7 decimals of a minute that scatter by centimetres
                        (fixed) or decimetres (float); GST's sigmas in step
  --still               stand where the route starts, each fix scattered by the
                        receiver's error estimate (a receiver on a tripod)
  --link PATH           make PATH a symlink to the slave (removed on exit and while hung up)
  --tcp PORT            also serve the line on 127.0.0.1:PORT to one program at a time
                        (a network receiver): it reads what the line carries, and
                        what it writes reaches the receiver
  --record-input FILE   write every byte received from the program to FILE
  --record-output FILE  write every byte put on the line (that the program could read) to FILE
  --utc YYYY-MM-DDTHH:MM:SS   receiver time of the first burst (default: the clock)
  --seed N              seed of the random faults (default 1)
  --noise --bad-checksum --pause --long-line
                        faults now and then: noise bytes between sentences, a wrong
                        checksum, a 150 ms pause inside a sentence, a 600-byte line
  --silent              start without sending anything (see "talk")
  --control             read control commands from standard input (below); end of
                        input ends gpssim
  --help                this text
  --version             gpssim's version

The receiver powers up cold when a program first opens the device, so that
program gets the start-up text ("$Version:...") and the first second, without a
fix: the bursts say so (GGA quality 0, GSA mode 1, RMC status V) while the
satellites are acquired, until --ttff seconds have passed. From then on it
keeps its pace, and what it sends while no program has the device open is lost,
as on a real line. gpssim keeps running while programs close and reopen it.
Each second's GGA is followed by a GST, the receiver's own error estimate
(sigmas of a few metres, or with --rtk of decimetres or centimetres; empty
without a fix), whatever the message rates say.

gpssim ends on SIGINT or SIGTERM. It answers $PSRF100 (rate, protocol), $PSRF103
(message rates, query), $PSRF104 (reset; 4 cold start, 8 factory reset),
$PSRF105, $PSRF150, $PSRF151 (WAAS reply), $PSRF153 (version reply) and, in SiRF
binary mode, messages 133 (DGPS source) and 129 (back to NMEA).

Control commands (with --control), one per line; each gets exactly one line
on standard output, "ok[ DATA]" or "error TEXT":
  path                  ok PATH of the current slave
  state                 ok protocol=nmea|sirf baud=N fix=0|1 waas=0|1 powersave=0|1
                        devdata=0|1 rates=GGA,GLL,GSA,GSV,RMC,VTG second=N silent=0|1 hungup=0|1
                        line=N (the rate the line stands at, as the program set it last)
                        wakeups=N (passes of gpssim's main loop so far)
  silent | talk         stop / resume sending (bursts and replies); input is still read
  hangup                close the master, as a receiver pulled out; the link goes away
  return                a new pseudo-terminal, as the receiver plugged back in: ok PATH
  inject noise|checksum|pause|longline    the fault strikes the next burst once
  fault noise|checksum|pause|longline on|off   the fault now and then, or no more
  send TEXT             write TEXT and CR LF on the line at once
  record                ok HEX: every byte received since the start (or "clear"), in hex
  clear                 forget the bytes received so far
  quit                  end gpssim
)";
}

OptionsResult parseOptions(const std::vector<std::string_view>& args) {
    OptionsResult r;
    Options o;
    const auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            r.help = true;
            return r;
        } else if (a == "--version") {
            r.version = true;
            return r;
        } else if (a == "--control")
            o.control = true;
        else if (a == "--once")
            o.replayLoop = false;
        else if (a == "--all-systems")
            o.allSystems = true;
        else if (a == "--dual-band")
            o.dualBand = true;
        else if (a == "--still")
            o.still = true;
        else if (a == "--silent")
            o.startSilent = true;
        else if (a == "--noise")
            o.faults.noise = true;
        else if (a == "--bad-checksum")
            o.faults.badChecksum = true;
        else if (a == "--pause")
            o.faults.pause = true;
        else if (a == "--long-line")
            o.faults.longLine = true;
        else if (a == "--speed" || a == "--rate" || a == "--ttff" || a == "--replay" ||
                 a == "--link" || a == "--record-input" || a == "--record-output" || a == "--utc" ||
                 a == "--seed" || a == "--tcp" || a == "--rtk" || a == "--family" ||
                 a == "--baud") {
            const auto v = value();
            if (!v) return fail(std::string(a) + " needs a value");
            if (a == "--speed") {
                const auto f = numberOf<double>(*v);
                if (!f || !(*f > 0) || *f > kMaxSpeed)
                    return fail("--speed takes a factor above 0, at most 1000");
                o.speed = *f;
            } else if (a == "--rate" || a == "--baud") {
                const auto b = numberOf<int>(*v);
                if (!b || !isSupportedBaud(*b))
                    return fail(std::string(a) +
                                " takes 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200");
                o.baud = *b;
                if (a == "--baud") o.strictBaud = true;
            } else if (a == "--family") {
                if (*v == "sirf")
                    o.family = Family::Sirf;
                else if (*v == "ublox")
                    o.family = Family::Ublox;
                else if (*v == "mtk")
                    o.family = Family::Mtk;
                else
                    return fail("--family takes sirf, ublox or mtk");
            } else if (a == "--ttff") {
                const auto t = numberOf<int>(*v);
                if (!t || *t < 0 || *t > kMaxTtff) return fail("--ttff takes 0 to 3600 seconds");
                o.ttffSeconds = *t;
            } else if (a == "--rtk") {
                if (*v == "fixed")
                    o.rtk = RtkMode::Fixed;
                else if (*v == "float")
                    o.rtk = RtkMode::Float;
                else
                    return fail("--rtk takes fixed or float");
            } else if (a == "--tcp") {
                const auto p = numberOf<int>(*v);
                if (!p || *p < 1 || *p > 65535) return fail("--tcp takes a port from 1 to 65535");
                o.tcpPort = *p;
            } else if (a == "--seed") {
                const auto s = numberOf<std::uint32_t>(*v);
                if (!s) return fail("--seed takes a number");
                o.seed = *s;
            } else if (a == "--utc") {
                o.utc = parseUtc(*v);
                if (!o.utc) return fail("--utc takes YYYY-MM-DDTHH:MM:SS");
            } else if (v->empty()) {
                return fail(std::string(a) + " needs a path");
            } else if (a == "--replay")
                o.replayFile = *v;
            else if (a == "--link")
                o.link = *v;
            else if (a == "--record-output")
                o.recordOutput = *v;
            else
                o.recordInput = *v;
        } else if (a.starts_with('-')) {
            return fail("unknown option '" + std::string(a) + "'");
        } else {
            return fail("unexpected argument '" + std::string(a) + "' (gpssim takes options only)");
        }
    }
    if (o.dualBand && !o.allSystems) return fail("--dual-band needs --all-systems");
    r.options = o;
    return r;
}

} // namespace gpssim
