#include "LinkSession.h"

#include "FamilyCommands.h"
#include "FrameNotice.h"
#include "LineChecksum.h"
#include "SentenceFields.h"

#include <cstdio>

namespace fixscope {

namespace {
constexpr std::size_t kPeriodUnits = 63;
constexpr std::size_t kOffsetUnits = 63;
constexpr std::uint32_t kMsPerSecond = 1000;
constexpr std::u16string_view kUbxAck = u"UBX\r\n...OK\r\n";
constexpr std::u16string_view kPmtkAck = u"$PMTK\r\n...OK\r\n";
constexpr std::u16string_view kTextTooLong =
    u"Send Message\r\n...not sent: more than 253 characters\r\n";
} // namespace

CLinkSession::CLinkSession(WindowEffects& window, LineHandOff& mainWindow, LinkOptions options)
    : window_(window), mainWindow_(mainWindow), recorder_(std::move(options.executableFolder)),
      decoder_(window, &recorder_, std::move(options.tick)),
      link_(window, std::move(options.network)) {}

CLinkSession::~CLinkSession() {
    link_.CloseLink();
    // The link's destructor joins its readers; the recording file is flushed
    // and closed by the recorder's.
}

int CLinkSession::HandleCommand(int message) {
    if (const auto line = CommandLine(message)) return SendCommand(message, *line);
    switch (message) {
    case kMsgSendText:
        return SendText();
    case kMsgRecordOn:
        recorder_.StartRecording(window_);
        return 0;
    case kMsgRecordOff:
        recorder_.StopRecording(window_);
        return 0;
    case kMsgAutoSendOn:
        StartAutoSend();
        return 0;
    case kMsgAutoSendOff:
        window_.KillTimer(kAutoSendTimer);
        return 0;
    default:
        return 0;
    }
}

void CLinkSession::OnTimer(int timerId) {
    if (timerId == kAutoSendTimer) SendText();
}

int CLinkSession::SendCommand(int message, std::u16string_view line) {
    // The reset comes first so that the status panel is blank before the
    // receiver's first answer arrives.
    if (message == kMsgColdStart || message == kMsgFactoryReset) decoder_.MeasurementReset();
    const ReceiverFamily family = family_.Family();
    if (family == ReceiverFamily::Sirf || family == ReceiverFamily::Unknown) {
        window_.AppendLog(kPsrfAck);
        return link_.SendLine(line) ? 1 : 0;
    }
    const auto bytes = FamilyCommand(family, message);
    if (!bytes) return 0;
    window_.AppendLog(family == ReceiverFamily::Ublox ? kUbxAck : kPmtkAck);
    link_.SendBytes(*bytes); // the outcome is not reported, as for SendLine
    return 1;
}

void CLinkSession::StartFamily(bool live) {
    family_.Forget();
    liveLink_ = live;
    familyColdStart_ = false;
    asked_ = false;
    unnamedLines_ = 0;
}

int CLinkSession::DecodeLine(const char16_t* line) {
    if (const auto notice = ReadFrameNotice(line)) {
        NoteFamily(family_.FeedUbx(*notice));
        constexpr std::uint8_t kClassAck = 0x05;
        if (notice->ubxClass == kClassAck && notice->payload.size() >= 2) {
            char text[64];
            std::snprintf(text, sizeof text, "UBX %02X-%02X %s\r\n", notice->payload[0],
                          notice->payload[1], notice->ubxId == 1 ? "acknowledged" : "refused");
            const std::string s = text;
            window_.AppendLog(std::u16string(s.begin(), s.end()));
        }
        return 0;
    }
    const int result = decoder_.DecodeLine(line);
    if (!liveLink_) return result;
    const std::u16string_view text(line);
    NoteFamily(family_.FeedLine(text));
    NoteAcknowledgement(text);
    if (family_.Family() == ReceiverFamily::Unknown && !asked_ &&
        text.find(u'$') != std::u16string_view::npos &&
        CheckSentence(text.substr(text.find(u'$'))) == SentenceChecksum::Right &&
        ++unnamedLines_ >= kFamilyAskLines && CommandsReachReceiver()) {
        asked_ = true;
        link_.SendBytes(FamilyQuestions());
    }
    return result;
}

void CLinkSession::NoteFamily(const std::optional<FamilyReport>& report) {
    if (!report) return;
    window_.AppendLog(ReceiverText(*report));
    if (!liveLink_ || familyColdStart_ || report->family == ReceiverFamily::Sirf) return;
    // The link opened with SiRF's cold start, which this receiver ignored:
    // its own, once, and the time to fix counts from it, as for any receiver.
    familyColdStart_ = true;
    if (!CommandsReachReceiver()) return;
    if (const auto bytes = FamilyCommand(report->family, kMsgColdStart)) {
        decoder_.MeasurementReset();
        link_.SendBytes(*bytes);
    }
}

void CLinkSession::NoteAcknowledgement(std::u16string_view line) {
    // "$PMTK001,<command>,<flag>": 0 invalid, 1 unsupported, 2 failed, 3 done.
    const std::size_t at = line.find(u"$PMTK001,");
    if (at == std::u16string_view::npos) return;
    const std::u16string_view rest = line.substr(at + 9);
    const std::size_t comma = rest.find(u',');
    if (comma == std::u16string_view::npos || comma + 1 >= rest.size()) return;
    static constexpr std::u16string_view kFlags[] = {u"invalid", u"unsupported", u"failed",
                                                     u"done"};
    const char16_t flag = rest[comma + 1];
    if (flag < u'0' || flag > u'3') return;
    window_.AppendLog(u"PMTK" + std::u16string(rest.substr(0, comma)) + u" " +
                      std::u16string(kFlags[flag - u'0']) + u"\r\n");
}

int CLinkSession::SendText() {
    // One unit more than a command line holds tells a long text from one that
    // fits exactly.
    const std::u16string text = window_.GetFieldText(IDC_SEND_TEXT, kSendFieldUnits);
    if (text.size() > kMaxCommandUnits) {
        window_.AppendLog(kTextTooLong);
        return 0;
    }
    window_.AppendLog(kSendAck);
    return link_.SendLine(text) ? 1 : 0;
}

void CLinkSession::StartAutoSend() {
    recorder_.SetSignalOffset(
        FieldNumber(window_.GetFieldText(IDC_SIGNAL_OFFSET, kOffsetUnits).c_str()));
    const std::int32_t period =
        FieldNumber(window_.GetFieldText(IDC_AUTO_PERIOD, kPeriodUnits).c_str());
    // A period of 0 (also an empty or non-numeric field) or below runs no timer.
    if (period <= 0) {
        window_.SetCheckBox(IDC_AUTO, false);
        return;
    }
    const std::uint32_t periodMs = static_cast<std::uint32_t>(period) > UINT32_MAX / kMsPerSecond
                                       ? UINT32_MAX
                                       : static_cast<std::uint32_t>(period) * kMsPerSecond;
    window_.StartTimer(kAutoSendTimer, periodMs);
}

} // namespace fixscope
