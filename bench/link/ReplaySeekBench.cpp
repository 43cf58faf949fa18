// The window's seek path on a generated capture of 100 MB: the gate's own
// thread indexes the file and keeps its checkpoints (how long, and what they
// hold); a seek restores the nearest checkpoint before its target and decodes
// the lines from there (the worst case: the longest stretch between two
// checkpoints); for comparison, the decode of the whole file that a seek to
// its end cost without checkpoints. The peak RSS is of this whole process.
#include "Decoder.h"
#include "LineFramer.h"
#include "ReplayCheckpoint.h"
#include "ReplayFile.h"
#include "ReplayGate.h"
#include "SyntheticCapture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using fixbench::CapturePath;

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The window's effects with the log view's line count and nothing shown:
// what the decoder asks of the window, without the widgets' own cost.
class CountingWindow final : public fixscope::WindowEffects {
  public:
    void SetLogColour(fixscope::Colour) override {}
    void AppendLog(std::u16string_view) override { ++lines_; }
    void ClearLog() override { lines_ = 1; }
    int LogLineCount() override { return lines_; }
    void ReplaceLog(std::u16string_view) override { lines_ = 2; }
    void SetCheckBox(int, bool) override {}
    void SetFieldText(int, std::u16string_view) override {}
    std::u16string GetFieldText(int, std::size_t) override { return {}; }
    void EnableControl(int, bool) override {}
    void RepaintStatus() override {}
    void SetTitle(std::u16string_view) override {}
    void StartTimer(int, std::uint32_t) override {}
    void KillTimer(int) override {}
    std::optional<std::string> ChooseReplayFile() override { return std::nullopt; }

  private:
    int lines_ = 1;
};

// The lines [from, until) read from the file, framed as the reader frames
// them and decoded; the number of lines decoded.
std::size_t DecodeRange(int fd, const fixscope::ReplayIndex& index, fixscope::CDecoder& decoder,
                        std::size_t from, std::size_t until) {
    const std::string bytes = fixscope::ReadReplayLines(fd, index, from, until);
    fixscope::LineFramer framer;
    std::size_t decoded = 0;
    for (const char c : bytes) {
        const auto r = framer.Push(static_cast<std::uint8_t>(c));
        if (r == fixscope::LineFramer::Result::Line) {
            decoder.DecodeLine(framer.Line());
            ++decoded;
        }
        if (r != fixscope::LineFramer::Result::More) framer.Reset();
    }
    return decoded;
}

std::shared_ptr<fixscope::ReplayGate> IndexedGate(int fd) {
    auto gate = fixscope::ReplayGate::IndexInBackground(fd, 0, false);
    if (gate) gate->AwaitIndexed(std::chrono::steady_clock::now() + std::chrono::minutes(10));
    return gate;
}

void BM_IndexAndCheckpoints(benchmark::State& state) {
    const int fd = ::open(CapturePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("no capture");
        return;
    }
    fixscope::ReplayGate::View view;
    std::size_t memory = 0;
    for (auto _ : state) {
        const auto gate = IndexedGate(fd);
        if (!gate) {
            state.SkipWithError("cannot index the capture");
            break;
        }
        view = gate->Snapshot();
        memory = gate->IndexMemoryBytes();
    }
    ::close(fd);
    state.counters["lines"] = static_cast<double>(view.lines);
    state.counters["checkpoints"] = static_cast<double>(view.checkpoints);
    state.counters["index_and_checkpoints_mb"] = static_cast<double>(memory) / (1 << 20);
    state.counters["checkpoint_kb"] = sizeof(fixscope::ReplayCheckpoint) / 1024.0;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The longest stretch between two checkpoints (or from the last one to the
// end): a seek to its last line restores the checkpoint at its start and
// decodes every line of it. That is the most a seek anywhere decodes.
void BM_WorstCaseSeek(benchmark::State& state) {
    const int fd = ::open(CapturePath().c_str(), O_RDONLY | O_CLOEXEC);
    const auto gate = fd >= 0 ? IndexedGate(fd) : nullptr;
    if (!gate || gate->Snapshot().checkpoints == 0) {
        state.SkipWithError("cannot index the capture");
        if (fd >= 0) ::close(fd);
        return;
    }
    const auto& index = gate->Index();
    std::size_t worstFrom = 0, worstUntil = 0, previous = 0;
    for (std::size_t line = 1; line <= index.LineCount(); ++line) {
        const bool end = line == index.LineCount();
        if (!end && !gate->CheckpointAt(line)) continue;
        if (line - previous >= worstUntil - worstFrom) {
            worstFrom = previous;
            worstUntil = line - 1;
        }
        previous = line;
    }
    const auto checkpoint = gate->CheckpointAt(worstFrom);
    CountingWindow window;
    fixscope::CDecoder decoder(window, nullptr);
    std::size_t decoded = 0;
    for (auto _ : state) {
        // As the window does on the reader's restart line.
        decoder.ClearDisplay();
        decoder.MeasurementReset();
        window.ClearLog();
        if (checkpoint) fixscope::RestoreCheckpoint(*checkpoint, decoder, window);
        decoded = DecodeRange(fd, index, decoder, worstFrom, worstUntil);
        benchmark::DoNotOptimize(decoder.State());
    }
    ::close(fd);
    state.counters["lines_decoded"] = static_cast<double>(decoded);
    state.counters["from_line"] = static_cast<double>(worstFrom);
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// Without checkpoints a seek to the end of the file decoded all of it (and
// through the window, at its own pace on top of this).
void BM_SeekToTheEndFromTheStart(benchmark::State& state) {
    int error = 0;
    const auto index = fixscope::IndexReplayPath(CapturePath(), error);
    const int fd = ::open(CapturePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (!index || fd < 0) {
        state.SkipWithError("cannot index the capture");
        if (fd >= 0) ::close(fd);
        return;
    }
    std::size_t decoded = 0;
    for (auto _ : state) {
        CountingWindow window;
        fixscope::CDecoder decoder(window, nullptr);
        decoder.MeasurementReset();
        decoded = 0;
        // In pieces, so that the bytes read are never the whole file at once.
        constexpr std::size_t kPiece = 50'000;
        for (std::size_t from = 0; from < index->LineCount(); from += kPiece)
            decoded +=
                DecodeRange(fd, *index, decoder, from, std::min(from + kPiece, index->LineCount()));
        benchmark::DoNotOptimize(decoder.State());
    }
    ::close(fd);
    state.counters["lines_decoded"] = static_cast<double>(decoded);
}

} // namespace

BENCHMARK(BM_IndexAndCheckpoints)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WorstCaseSeek)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeekToTheEndFromTheStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
