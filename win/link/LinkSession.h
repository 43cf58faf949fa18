#pragma once
// One instance of fixscope's receiver side: the link and its reader, the
// decoder with ReceiverState, the command set, recording and replay. The
// window owns one for the life of the program; tests make fresh ones.
// Everything except the reader runs on the user-interface thread.
#include "CommandSet.h"
#include "Decoder.h"
#include "LineHandOff.h"
#include "ReceiverFamily.h"
#include "ReceiverState.h"
#include "Recorder.h"
#include "ReplayCheckpoint.h"
#include "SerialLink.h"
#include "WindowEffects.h"

#include <string>
#include <string_view>

namespace fixscope {

struct LinkOptions {
    // The program's folder, where recordings go when it may be written;
    // empty: ProgramFolder().
    std::string executableFolder;
    TickSource tick = MonotonicTick;
    // How network receivers are reached (tests shorten the retry).
    NetworkAccess network = {};
};

class CLinkSession {
  public:
    CLinkSession(WindowEffects& window, LineHandOff& mainWindow, LinkOptions options = {});
    // Closes the link (joining its readers) and the recording file.
    ~CLinkSession();
    CLinkSession(const CLinkSession&) = delete;
    CLinkSession& operator=(const CLinkSession&) = delete;

    // Serial link and reader. A live link (not a replay) starts with its
    // receiver's family unknown: see DecodeLine.
    bool OpenLink(std::u16string_view entry, int baudIndex) {
        StartFamily(entry != kReplayEntry);
        return link_.OpenLink(mainWindow_, entry, baudIndex);
    }
    bool OpenReplayDescriptor(int fd) {
        StartFamily(false);
        return link_.OpenReplayDescriptor(mainWindow_, fd);
    }
    bool CloseLink() { return link_.CloseLink(); }
    bool SendLine(std::u16string_view text) { return link_.SendLine(text); }
    bool IsLinkOpen() const { return link_.IsOpen(); }
    bool CommandsReachReceiver() const { return link_.CommandsReachReceiver(); }

    // Message 2726. On a live link the line (or UBX notice, see FrameNotice.h)
    // also tells the receiver's family: the log names it ("Receiver: u-blox
    // ..."), a receiver of another family than SiRF gets its own cold start
    // once (the link's opening one was SiRF's) and the time to fix is measured
    // again; a receiver that said nothing after kFamilyAskLines sentences is
    // asked (FamilyQuestions). Acknowledgements are named in the log. A UBX
    // notice is not decoded and returns 0.
    int DecodeLine(const char16_t* line);
    // The receiver's family as far as it is known (Unknown: SiRF's commands).
    const FamilyReport& Family() const { return family_.Report(); }
    // Sentences without a word of the family before it is asked.
    static constexpr int kFamilyAskLines = 20;
    void MeasurementReset() { decoder_.MeasurementReset(); }
    void ClearDisplay() { decoder_.ClearDisplay(); }
    // A replay that starts again from a checkpoint (after the reset of a
    // replay's start): the decoder and the window as the lines before it left them.
    void RestoreCheckpoint(const ReplayCheckpoint& checkpoint) {
        fixscope::RestoreCheckpoint(checkpoint, decoder_, window_);
    }
    void LinkLost(std::u16string_view port) { decoder_.LinkLost(port); }
    void LinkRestored(std::u16string_view port) { decoder_.LinkRestored(port); }
    const ReceiverState& State() const { return decoder_.State(); }

    // Messages 2725 and 2728-2740 (2726 excepted). Returns the handler's
    // result: 1 for a sent command, 0 for recording and auto-send messages, 0
    // for a refused free text and for a message that is not a command.
    int HandleCommand(int message);
    // Timer 4098 fires: the free-text send (message 2737).
    void OnTimer(int timerId);

    // Recording, as the status panel reads it.
    bool RecordFileValid() const { return recorder_.RecordFileValid(); }
    std::int32_t SignalOffset() const { return recorder_.SignalOffset(); }
    const CRecorder& Recorder() const { return recorder_; }

  private:
    int SendCommand(int message, std::u16string_view line);
    void StartFamily(bool live);
    void NoteFamily(const std::optional<FamilyReport>& report);
    void NoteAcknowledgement(std::u16string_view line);
    int SendText();
    void StartAutoSend();

    WindowEffects& window_;
    LineHandOff& mainWindow_;
    CRecorder recorder_;
    FamilyRecogniser family_;
    bool liveLink_ = false;        // family and questions only on a live link
    bool familyColdStart_ = false; // the family's own cold start was sent
    bool asked_ = false;           // FamilyQuestions were sent
    int unnamedLines_ = 0;         // lines since the open without a word of the family
    CDecoder decoder_;
    CSerialLink link_; // last: its readers are joined before the rest goes
};

} // namespace fixscope
