// DecodeLine lines per second over every capture of the corpus, concatenated
// and cut into lines as the reader cuts them. The window's effects are
// stubbed, so the figure is the decoder's own cost.
#include "Decoder.h"
#include "LineFramer.h"
#include "WindowEffects.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class NullWindow final : public fixscope::WindowEffects {
  public:
    void SetLogColour(fixscope::Colour) override {}
    void AppendLog(std::u16string_view) override {}
    void ClearLog() override {}
    int LogLineCount() override { return 0; }
    void ReplaceLog(std::u16string_view) override {}
    void SetCheckBox(int, bool) override {}
    void SetFieldText(int, std::u16string_view) override {}
    std::u16string GetFieldText(int, std::size_t) override { return {}; }
    void EnableControl(int, bool) override {}
    void RepaintStatus() override {}
    void SetTitle(std::u16string_view) override {}
    void StartTimer(int, std::uint32_t) override {}
    void KillTimer(int) override {}
    std::optional<std::string> ChooseReplayFile() override { return std::nullopt; }
};

std::vector<std::u16string> CorpusLines() {
    std::string bytes;
    const std::string dir = FIX_CORPUS_DIR;
    if (DIR* d = opendir(dir.c_str())) {
        std::vector<std::string> names;
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".pgl") names.push_back(name);
        }
        closedir(d);
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
    }
    std::vector<std::u16string> lines;
    fixscope::LineFramer framer;
    for (const char c : bytes)
        if (framer.Push(static_cast<std::uint8_t>(c)) == fixscope::LineFramer::Result::Line)
            lines.emplace_back(framer.Line(), framer.Size());
    return lines;
}

void BM_DecodeLine(benchmark::State& state) {
    setenv("TZ", "UTC", 1);
    const std::vector<std::u16string> lines = CorpusLines();
    if (lines.empty()) {
        state.SkipWithError("no captures in FIX_CORPUS_DIR");
        return;
    }
    NullWindow window;
    fixscope::CDecoder decoder(window, nullptr, [] { return 1000u; });
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.DecodeLine(lines[i].c_str()));
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_DecodeLine);

} // namespace

BENCHMARK_MAIN();
