#include "ReplayCheckpoint.h"

#include "FixscopeIds.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace fixscope {

namespace {
// What a unit above 255 becomes, as LinkChannel reads it.
constexpr std::uint8_t kForeignUnit = '?';
// The time-to-fix clock of the silent decode: a fixed tick, so that a
// checkpoint says only whether the clock runs (a restore restarts it).
constexpr std::uint32_t kSilentTick = 1;
} // namespace

// The window the checkpoints' decoder draws on: it counts the log view's
// lines as the log view does (one more than its line breaks, a CR LF pair
// being one) so that the log empties on the same lines, remembers the piece
// appended since it was emptied, and what the lines set in the controls.
class CheckpointBuilder::SilentWindow final : public WindowEffects {
  public:
    void SetLogColour(Colour colour) override { colour_ = colour; }
    void AppendLog(std::u16string_view text) override {
        for (const char16_t c : text) {
            if (c == u'\n') {
                if (!lastWasCr_) ++lineCount_;
                lastWasCr_ = false;
            } else if (c == u'\r') {
                ++lineCount_;
                lastWasCr_ = true;
            } else {
                lastWasCr_ = false;
            }
        }
        if (++appendsSinceClear_ == 1) {
            piece.assign(text);
            pieceColour = colour_;
        }
    }
    void ClearLog() override {
        lineCount_ = 1;
        lastWasCr_ = false;
        appendsSinceClear_ = 0;
        ++clears;
    }
    int LogLineCount() override { return lineCount_; }
    void ReplaceLog(std::u16string_view text) override {
        ClearLog();
        AppendLog(text);
    }
    void SetCheckBox(int controlId, bool checked) override {
        if (controlId == IDC_WAAS) waas = checked;
    }
    void SetFieldText(int controlId, std::u16string_view text) override {
        if (controlId == IDC_SIRF_VERSION) sirfVersion = std::u16string(text);
        if (controlId == IDC_FW_VERSION) fwVersion = std::u16string(text);
    }
    std::u16string GetFieldText(int, std::size_t) override { return {}; }
    void EnableControl(int, bool) override {}
    void RepaintStatus() override {}
    void SetTitle(std::u16string_view) override {}
    void StartTimer(int, std::uint32_t) override {}
    void KillTimer(int) override {}
    std::optional<std::string> ChooseReplayFile() override { return std::nullopt; }

    bool HoldsOnePiece() const { return appendsSinceClear_ == 1; }

    std::u16string piece;
    Colour pieceColour;
    std::optional<bool> waas;
    std::optional<std::u16string> sirfVersion;
    std::optional<std::u16string> fwVersion;
    std::uint64_t clears = 0;

  private:
    Colour colour_;
    int lineCount_ = 1;
    bool lastWasCr_ = false;
    int appendsSinceClear_ = 0;
};

CheckpointBuilder::CheckpointBuilder(int unitBytes, std::size_t interval)
    : unitBytes_(unitBytes == 2 ? 2 : 1), interval_(std::max<std::size_t>(interval, 1)),
      window_(std::make_unique<SilentWindow>()),
      decoder_(*window_, nullptr, [] { return kSilentTick; }) {
    // As a replay starts: the measurement reset of the window's start.
    decoder_.MeasurementReset();
}

CheckpointBuilder::~CheckpointBuilder() = default;

void CheckpointBuilder::Add(const unsigned char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (unitBytes_ == 1) {
            Feed(data[i]);
            continue;
        }
        // A recording holds each received byte as the low byte of a unit.
        if (unitByte_ == 0) {
            lowByte_ = data[i];
            unitByte_ = 1;
            continue;
        }
        unitByte_ = 0;
        Feed(data[i] == 0 ? lowByte_ : kForeignUnit);
    }
}

void CheckpointBuilder::Feed(std::uint8_t byte) {
    // The reader's own framing: a new attempt after every line, over-long
    // line or skipped one.
    const auto result = framer_.Push(byte);
    bool emptied = false;
    if (result == LineFramer::Result::Line) {
        const std::uint64_t clearsBefore = window_->clears;
        decoder_.DecodeLine(framer_.Line());
        ++decoded_;
        emptied = window_->clears != clearsBefore;
    }
    if (result != LineFramer::Result::More) framer_.Reset();
    if (byte != '\n') return;
    ++line_;
    // Only where the log was just emptied: the log then holds the one line
    // that did it, and a restore shows exactly what decoding from the start
    // would have shown.
    if (emptied && window_->HoldsOnePiece() && line_ - lastCheckpoint_ >= interval_)
        MakeCheckpoint();
}

void CheckpointBuilder::MakeCheckpoint() {
    lastCheckpoint_ = line_;
    ReplayCheckpoint& c = made_.emplace_back();
    c.line = static_cast<std::uint32_t>(line_);
    c.decodedLines = decoded_;
    decoder_.SaveSnapshot(c.decoder);
    const ReceiverState& s = c.decoder.state;
    // A fresh decoder's local time is all zeros; a decoded one has a year.
    c.localTimeSet = s.localTime.year != 0;
    // Nothing but a fix reached writes the time-to-fix text.
    c.ttffSet = s.fixReached;
    c.logPiece = window_->piece;
    c.logColour = window_->pieceColour;
    c.waas = window_->waas;
    c.sirfVersion = window_->sirfVersion;
    c.fwVersion = window_->fwVersion;
}

std::vector<ReplayCheckpoint> CheckpointBuilder::TakeMade() {
    return std::exchange(made_, {});
}

void RestoreCheckpoint(const ReplayCheckpoint& checkpoint, CDecoder& decoder,
                       WindowEffects& window) {
    DecoderSnapshot snapshot = checkpoint.decoder;
    const ReceiverState& now = decoder.State();
    if (!checkpoint.localTimeSet) snapshot.state.localTime = now.localTime;
    if (!checkpoint.ttffSet)
        std::copy(std::begin(now.ttffText), std::end(now.ttffText),
                  std::begin(snapshot.state.ttffText));
    snapshot.state.busy = now.busy;
    decoder.Restore(snapshot);
    if (checkpoint.waas) window.SetCheckBox(IDC_WAAS, *checkpoint.waas);
    if (checkpoint.sirfVersion) window.SetFieldText(IDC_SIRF_VERSION, *checkpoint.sirfVersion);
    if (checkpoint.fwVersion) window.SetFieldText(IDC_FW_VERSION, *checkpoint.fwVersion);
    window.SetLogColour(checkpoint.logColour);
    window.AppendLog(checkpoint.logPiece);
    window.RepaintStatus();
}

} // namespace fixscope
