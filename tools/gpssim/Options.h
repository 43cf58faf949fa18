#pragma once
// gpssim's command line, parsed without side effects.
#include "FaultInjector.h"
#include "NmeaSynth.h"
#include "ReceiverModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gpssim {

struct Options {
    double speed = 1.0; // bursts per real second
    int baud = 4800;
    int ttffSeconds = 30;
    std::string replayFile;
    bool replayLoop = true;
    bool allSystems = false;         // --all-systems
    bool dualBand = false;           // --dual-band
    bool still = false;              // --still
    RtkMode rtk = RtkMode::None;     // --rtk fixed|float
    std::string link;                // symlink to the slave, made and removed by gpssim
    std::string recordInput;         // file that receives every byte gpssim receives
    std::string recordOutput;        // file that receives every byte gpssim puts on the line
    bool control = false;            // commands on standard input
    std::optional<std::int64_t> utc; // fixed start time instead of the clock
    std::uint32_t seed = 1;
    FaultSet faults;
    bool startSilent = false;
    Family family = Family::Sirf; // --family sirf|ublox|mtk
    // --baud: the receiver's own rate. While the device stands at another
    // rate, the program reads garbage instead of sentences.
    bool strictBaud = false;
    int tcpPort = 0; // --tcp: also serve the line on 127.0.0.1:PORT
};

struct OptionsResult {
    std::optional<Options> options; // absent on an error, --help or --version
    bool help = false;
    bool version = false;
    std::string error;
};

OptionsResult parseOptions(const std::vector<std::string_view>& args);
std::string usageText();

// "2011-03-23T12:35:19" (UTC) as seconds since 1970; nothing when malformed.
std::optional<std::int64_t> parseUtc(std::string_view text);

} // namespace gpssim
