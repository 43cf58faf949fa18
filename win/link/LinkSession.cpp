#include "LinkSession.h"

#include "SentenceFields.h"

namespace fixscope {

namespace {
constexpr std::size_t kPeriodUnits = 63;
constexpr std::size_t kOffsetUnits = 63;
constexpr std::uint32_t kMsPerSecond = 1000;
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
    window_.AppendLog(kPsrfAck);
    return link_.SendLine(line) ? 1 : 0;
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
