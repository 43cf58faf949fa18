// Lines per second through fixwatch's line path: framing as the reader frames,
// checksum test, dispatch and the sentence handlers, with headless outlets, over
// every receiver capture of the corpus joined into one stream.
#include "GPSController.h"
#include "GPSHeadlessOutlets.h"
#include "GPSLineFramer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string corpusStream() {
    namespace fs = std::filesystem;
    std::string all;
    const fs::path corpus = FIX_CORPUS_DIR;
    if (!fs::exists(corpus)) return all;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".pgl") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

void BM_ControllerLinePath(benchmark::State& state) {
    static const std::string stream = corpusStream();
    if (stream.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    GPSHeadlessOutlets view(SpeedUnits::kMiles);
    GPSController controller(view.outlets());
    std::int64_t lines = 0;
    GPSLineFramer framer(GPSController::kLineTerminator, GPSController::kMaxLineLength,
                         [&](std::string&& line, std::uint64_t) {
                             benchmark::DoNotOptimize(
                                 controller.handleReceivedLine(std::move(line)));
                             benchmark::DoNotOptimize(view.monitor.pending());
                             view.monitor.clear();
                             ++lines;
                         });
    for (auto _ : state)
        framer.feed(stream);
    state.SetItemsProcessed(lines);
    state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
    state.counters["lines_per_pass"] = static_cast<double>(lines) / state.iterations();
}
BENCHMARK(BM_ControllerLinePath)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
