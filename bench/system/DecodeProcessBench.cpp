// The headless decoders as users run them: `fixscope --decode` and
// `fixwatch --decode` as real processes on the concatenated corpus, output to
// /dev/null. Lines per second count process start and exit too, as a user
// running the command would; the child's peak resident set comes with it.
// bench/system/compare-gpsdecode.sh sets the same stream against gpsdecode.
#include "CorpusStream.h"
#include "ProcessProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <unistd.h>

namespace {

const std::vector<std::pair<std::string, std::string>> kFixedEnvironment = {
    {"TZ", "UTC"}, {"LANG", "C"}, {"LC_ALL", "C.UTF-8"}};

void RunDecoder(benchmark::State& state, const char* program) {
    const fixbench::CorpusStream stream = fixbench::LoadCorpusStream(FIX_CORPUS_DIR);
    if (stream.lines == 0) {
        state.SkipWithError("no captures in FIX_CORPUS_DIR");
        return;
    }
    const std::string path = fixbench::WriteTempFile(stream.bytes, "fix-corpus-stream");
    if (path.empty()) {
        state.SkipWithError("cannot write the stream to a temporary file");
        return;
    }
    long peakRssKb = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const fixbench::ChildResult r =
            fixbench::RunChild({program, "--decode", path}, kFixedEnvironment);
        if (r.status != 0) {
            state.SkipWithError("the decoder failed");
            break;
        }
        peakRssKb = std::max(peakRssKb, r.peakRssKb);
        cpuSeconds += r.cpuSeconds;
    }
    ::unlink(path.c_str());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
    state.counters["lines"] = static_cast<double>(stream.lines);
    state.counters["lines_per_cpu_s"] =
        cpuSeconds > 0 ? static_cast<double>(state.iterations() * stream.lines) / cpuSeconds : 0;
    state.counters["peak_rss_kb"] = static_cast<double>(peakRssKb);
}

void BM_FixscopeDecodeProcess(benchmark::State& state) {
    RunDecoder(state, FIXSCOPE_BINARY);
}
void BM_FixwatchDecodeProcess(benchmark::State& state) {
    RunDecoder(state, FIXWATCH_BINARY);
}

BENCHMARK(BM_FixscopeDecodeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FixwatchDecodeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
