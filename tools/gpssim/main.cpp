// gpssim: a simulated SiRF GPS receiver on a pseudo-terminal.
#include "GpsSimulator.h"
#include "Options.h"
#include "ReceiverModel.h"
#include "ReplayBurster.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

volatile std::sig_atomic_t gStop = 0;

extern "C" void onStopSignal(int) {
    gStop = 1;
}

void installSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Blocked until the event loop waits, where ppoll lets them in.
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigaddset(&block, SIGHUP);
    sigprocmask(SIG_BLOCK, &block, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = gpssim::parseOptions(args);
    if (parsed.help) {
        std::fputs(gpssim::usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        // gpssim is plain C++ and POSIX; it says so where the window programs name their Qt.
        std::fputs("gpssim " FIX_VERSION "\nQt: not used\n", stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "gpssim: %s (try --help)\n", parsed.error.c_str());
        return 2;
    }
    const gpssim::Options& options = *parsed.options;
    installSignals();

    gpssim::ReceiverConfig config;
    config.baud = options.baud;
    config.ttffSeconds = options.ttffSeconds;
    config.startUtc = options.utc ? *options.utc : static_cast<std::int64_t>(std::time(nullptr));
    config.replayLoop = options.replayLoop;
    config.allSystems = options.allSystems;
    config.dualBand = options.dualBand;
    config.still = options.still;
    config.rtk = options.rtk;
    config.family = options.family;
    if (!options.replayFile.empty()) {
        std::ifstream in(options.replayFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "gpssim: cannot read %s\n", options.replayFile.c_str());
            return 1;
        }
        const std::string capture((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        config.replay = gpssim::ReplayBurster::split(capture);
        if (config.replay.empty()) {
            std::fprintf(stderr, "gpssim: %s is empty\n", options.replayFile.c_str());
            return 1;
        }
    }

    gpssim::GpsSimulator sim(options, gpssim::ReceiverModel(std::move(config)));
    std::string error;
    if (!sim.start(error)) {
        std::fprintf(stderr, "gpssim: %s\n", error.c_str());
        return 1;
    }
    return sim.run(gStop);
}
