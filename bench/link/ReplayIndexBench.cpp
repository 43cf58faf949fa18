// The replay index on a generated capture of 100 MB: how long the one pass
// takes, how long a seek anywhere takes (the index's look-ups and the read of
// the epoch found), what the index and the whole process hold at their peak,
// and, on the same file, how long a track export takes.
#include "ReplayFile.h"
#include "ReplayIndex.h"
#include "SyntheticCapture.h"
#include "TrackExport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using fixbench::CapturePath;
using fixbench::kCaptureBytes;

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReplayIndexPass(benchmark::State& state) {
    const std::string& path = CapturePath();
    std::size_t lines = 0, bytes = 0, memory = 0;
    for (auto _ : state) {
        int error = 0;
        const auto index = fixscope::IndexReplayPath(path, error);
        if (!index) {
            state.SkipWithError("cannot index the capture");
            return;
        }
        lines = index->LineCount();
        bytes = index->EndOffset();
        memory = index->MemoryBytes();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["index_mb"] = static_cast<double>(memory) / (1 << 20);
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// A seek to a random place in the file by the slider (an offset), then to the
// next receiver second there, and the read of the lines up to it.
void BM_ReplaySeek(benchmark::State& state) {
    int error = 0;
    const auto index = fixscope::IndexReplayPath(CapturePath(), error);
    const int fd = ::open(CapturePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (!index || fd < 0) {
        state.SkipWithError("cannot index the capture");
        return;
    }
    std::mt19937_64 random(1);
    std::uniform_int_distribution<std::uint64_t> place(0, index->EndOffset() - 1);
    std::size_t read = 0;
    for (auto _ : state) {
        const std::size_t line = index->LineAtOffset(place(random));
        const auto time = index->LineTime(line);
        const std::size_t until = time ? index->FirstLineAtTime(*time + 1000, line) : line + 1;
        read += fixscope::ReadReplayLines(fd, *index, line, until).size();
        benchmark::DoNotOptimize(read);
    }
    ::close(fd);
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_TrackExportOfTheCapture(benchmark::State& state) {
    const std::string& path = CapturePath();
    for (auto _ : state) {
        std::FILE* sink = std::fopen("/dev/null", "w");
        const int status = fixscope::RunTrackExport(fixscope::TrackFormat::Gpx, path.c_str(),
                                                    nullptr, sink, stderr);
        std::fclose(sink);
        if (status != 0) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCaptureBytes));
    state.counters["peak_rss_mb"] = PeakRssMb();
}

} // namespace

BENCHMARK(BM_ReplayIndexPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReplaySeek)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TrackExportOfTheCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
