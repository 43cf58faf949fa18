// The replay index on a generated capture of 100 MB: how long the one pass
// takes, how long a seek anywhere takes (the index's look-ups and the read of
// the epoch found), what the index and the whole process hold at their peak,
// and, on the same file, how long a track export takes.
#include "ReplayFile.h"
#include "ReplayIndex.h"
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

constexpr std::uint64_t kCaptureBytes = 100ull << 20;

std::string Nmea(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// One receiver second: GGA, GSA, three GSV, RMC, about 450 bytes, with a fix
// lost for ten seconds every ten minutes so that events are there too.
std::string Epoch(std::uint64_t second) {
    const unsigned s = static_cast<unsigned>(second % 86400);
    char time[16];
    std::snprintf(time, sizeof time, "%02u%02u%02u.000", s / 3600, s / 60 % 60, s % 60);
    const bool fix = second % 600 >= 10;
    const double lat = 4807.038 + static_cast<double>(second % 1000) * 0.001;
    char pos[64];
    std::snprintf(pos, sizeof pos, "%.4f,N,01131.000,E", lat);
    std::string e;
    e += Nmea(std::string("GPGGA,") + time + "," + pos + "," + (fix ? "1" : "0") +
              ",08,0.9,545.4,M,46.9,M,,");
    e += Nmea(std::string("GPGSA,A,") + (fix ? "3" : "1") + ",04,05,09,12,24,,,,,,,,2.5,1.3,2.1");
    e += Nmea("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
    e += Nmea("GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00");
    e += Nmea("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00,,,,");
    e += Nmea(std::string("GPRMC,") + time + "," + (fix ? "A" : "V") + "," + pos +
              ",022.4,084.4,230394,003.1,W");
    return e;
}

// Written once per run, in pieces: the generator holds no copy of the file.
const std::string& CapturePath() {
    static const std::string path = [] {
        char name[] = "/tmp/fix-replay-bench-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) return std::string();
        std::string chunk;
        std::uint64_t written = 0;
        for (std::uint64_t second = 0; written < kCaptureBytes; ++second) {
            chunk += Epoch(second);
            if (chunk.size() >= (1 << 20)) {
                if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                    break;
                written += chunk.size();
                chunk.clear();
            }
        }
        ::close(fd);
        std::atexit([] { ::unlink(CapturePath().c_str()); });
        return std::string(name);
    }();
    return path;
}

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
