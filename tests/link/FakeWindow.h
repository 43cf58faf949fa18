#pragma once
// A window for tests: keeps the log view's text with the colour of each
// appended piece, the controls' texts, checks and enabled states, and the timer.
#include "WindowEffects.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fixtest {

class FakeWindow : public fixscope::WindowEffects {
  public:
    struct Piece {
        std::u16string text;
        fixscope::Colour colour;
    };

    void SetLogColour(fixscope::Colour c) override { colour = c; }
    void AppendLog(std::u16string_view text) override {
        log.push_back({std::u16string(text), colour});
        if (onAppend) onAppend();
    }
    void ClearLog() override {
        log.clear();
        ++clears;
    }
    int LogLineCount() override {
        return lineCount >= 0 ? lineCount : static_cast<int>(log.size()) + 1;
    }
    void ReplaceLog(std::u16string_view text) override { log = {{std::u16string(text), colour}}; }
    void SetCheckBox(int id, bool checked) override { checks[id] = checked; }
    void SetFieldText(int id, std::u16string_view text) override {
        fields[id] = std::u16string(text);
    }
    std::u16string GetFieldText(int id, std::size_t maxUnits) override {
        return fields[id].substr(0, maxUnits);
    }
    void EnableControl(int id, bool enabled) override { enabled_[id] = enabled; }
    void RepaintStatus() override { ++repaints; }
    void SetTitle(std::u16string_view t) override { title = std::u16string(t); }
    void StartTimer(int id, std::uint32_t ms) override { timers[id] = ms; }
    void KillTimer(int id) override { timers.erase(id); }
    std::optional<std::string> ChooseReplayFile() override { return replayFile; }

    bool Enabled(int id) const {
        auto it = enabled_.find(id);
        return it == enabled_.end() || it->second;
    }
    std::u16string LogText() const {
        std::u16string all;
        for (const auto& p : log)
            all += p.text;
        return all;
    }

    fixscope::Colour colour{};
    std::vector<Piece> log;
    int clears = 0;
    int lineCount = -1; // when >= 0, what LogLineCount answers
    int repaints = 0;
    std::map<int, bool> checks;
    std::map<int, std::u16string> fields;
    std::map<int, bool> enabled_;
    std::map<int, std::uint32_t> timers;
    std::u16string title;
    std::optional<std::string> replayFile;
    std::function<void()> onAppend;
};

inline std::u16string U16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The sentences with their right checksums: each "*hh" in `line` becomes '*'
// and the exclusive OR of the bytes between the '$' before it and the '*', in
// upper-case hex. A line without "*hh" comes back as it is.
inline std::string Summed(std::string line) {
    for (std::size_t star = line.find("*hh"); star != std::string::npos;
         star = line.find("*hh", star + 1)) {
        const std::size_t dollar = line.rfind('$', star);
        unsigned sum = 0;
        for (std::size_t i = dollar == std::string::npos ? 0 : dollar + 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(line[i]);
        const char* hex = "0123456789ABCDEF";
        line[star + 1] = hex[sum >> 4];
        line[star + 2] = hex[sum & 15];
    }
    return line;
}

} // namespace fixtest
