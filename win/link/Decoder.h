#pragma once
// DecodeLine: what fixscope does with every delivered line, on the
// user-interface thread: recording, receiver replies (WAAS, version),
// checksum colour, RMC/GSA/GSV of any talker, GGA's fix quality and heights,
// GST's error estimate and the RMC/GNS mode indicator into ReceiverState,
// time to first fix, the log view and the status panel.
#include "ReceiverState.h"
#include "SentenceFields.h"
#include "WindowEffects.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace fixscope {

class CRecorder;

// Everything a decoder carries from one line to the next: the state, the
// field tables (a short sentence leaves the fields after its last one as the
// sentence before it had them) and the GSA epoch flag. A replay keeps these at
// checkpoints to resume decoding there.
struct DecoderSnapshot {
    ReceiverState state;
    FieldTable<13> rmcFields;
    FieldTable<19> gsaFields;
    FieldTable<21> gsvFields;
    FieldTable<15> ggaFields; // up to the differential station (field 14)
    FieldTable<9> gstFields;
    FieldTable<7> gnsFields; // up to the mode indicator (field 6)
    bool previousWasGsa = false;
};

using TickSource = std::function<std::uint32_t()>;
// Milliseconds of a monotonic clock, wrapping after 2^32.
std::uint32_t MonotonicTick();

class CDecoder {
  public:
    CDecoder(WindowEffects& window, CRecorder* recorder, TickSource tick = MonotonicTick);

    // 1 when the line was handled, 0 when refused because a decode was still
    // in progress ("Lost Data").
    int DecodeLine(const char16_t* line);

    // Time-to-fix flags cleared, title "Fixscope", display texts and satellite
    // records cleared. localTime and ttffText stay.
    void MeasurementReset();
    // Only the display part (texts, satsInView, satellites).
    void ClearDisplay();

    // The receiver on `port` went away: a red "Receiver disconnected: <port>"
    // line in the log, the display cleared (nothing of the old fix stays on
    // screen) and the time to first fix dropped from the title and the state.
    // A measurement that is running goes on when the receiver comes back.
    void LinkLost(std::u16string_view port);
    // The receiver on `port` is back: "Receiver reconnected: <port>" in the log.
    void LinkRestored(std::u16string_view port);

    const ReceiverState& State() const { return state_; }
    ReceiverState& MutableState() { return state_; }

    void SaveSnapshot(DecoderSnapshot& into) const;
    // The decoder as it was; a time-to-fix clock that was running runs again
    // from now.
    void Restore(const DecoderSnapshot& snapshot);

  private:
    void DecodeRmc();
    void DecodeGga();
    void DecodeGsa(std::u16string_view text, char16_t first, char16_t second);
    void MarkUsedSlots();
    void DecodeGsv(int lastField);
    void DecodeSkyGsv(std::u16string_view text, char16_t first, char16_t second);
    void NoteTalker(char16_t first, char16_t second);
    void DecodeModeIndicator(const char16_t (*f)[kFieldWidth], int fields, int index);

    WindowEffects& window_;
    CRecorder* recorder_;
    TickSource tick_;
    ReceiverState state_;
    FieldTable<13> rmcFields_;
    FieldTable<19> gsaFields_;
    FieldTable<21> gsvFields_;
    FieldTable<15> ggaFields_; // up to the differential station (field 14)
    FieldTable<9> gstFields_;
    FieldTable<7> gnsFields_; // up to the mode indicator (field 6)
    static constexpr int kRmcModeField = 12;
    static constexpr int kGnsModeField = 6;
    // The last decoded sentence was a GSA: the next GSA belongs to the same
    // epoch and adds its used satellites.
    bool previousWasGsa_ = false;
    // The GSV group being decoded: its talker and the signal cycles it began.
    // Some receivers change the signal id between the messages of one group
    // (L1 in the first ones, L5 in the last); each cycle it carries begins in
    // it and ends at its last message.
    std::uint32_t groupTalker_ = 0;
    std::uint32_t groupSources_[4] = {};
    int groupSourceCount_ = 0;
};

} // namespace fixscope
