#include "CBaseWnd.h"

#include "CAbout.h"
#include "Controls.h"
#include "DeviceMonitor.h"
#include "DeviceName.h"
#include "FixedText.h"
#include "LogView.h"
#include "NetworkSource.h"
#include "OpenFailure.h"
#include "PortList.h"
#include "PositionClipboard.h"
#include "PositionFormatSetting.h"
#include "ReplayFile.h"
#include "ReplayGate.h"
#include "ReplayStrip.h"
#include "ResourceIds.h"
#include "ResourceTables.h"
#include "SatellitesWindow.h"
#include "SkyPlotPicture.h"
#include "TrackExport.h"
#include "Window.h"
#include "WindowCreation.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace fixui {
namespace {

using namespace fixres;

constexpr unsigned kArrivalPauseMs = 500;
constexpr unsigned kArrivalTimerMs = 2000;
constexpr int kPortEntryUnits = 255;

std::u16string ToU16(const std::string& bytes) {
    const QString text = QString::fromLocal8Bit(bytes.c_str());
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// The receiver's raw captures first, as the program always offered them; then
// captures from other tools, fixscope's own recordings, and anything at all.
const QString kReplayFilters =
    QStringLiteral("Log Files(*.pgl);;NMEA captures (*.nmea *.log *.txt);;"
                   "fixscope recordings (*_log.txt);;All files (*)");

const QString kTrackFilters = QStringLiteral("GPX (*.gpx);;KML (*.kml);;CSV (*.csv)");

// The track format a file name asks for by its ending; nothing for another.
// The last GGA's height above sea level, for the third coordinate of a geo:
// URI; none before a GGA gave one.
std::optional<double> AltitudeMsl(const fixscope::ReceiverState& state) {
    const std::string text = fixscope::ToUtf8(fixscope::TextOf(state.fixQuality.altitudeMsl));
    if (text.empty()) return std::nullopt;
    // from_chars, not strtod: the window runs in the user's locale, whose
    // decimal mark may be a comma.
    double metres = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), metres);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return metres;
}

std::optional<fixscope::TrackFormat> TrackFormatOfName(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return fixscope::ParseTrackFormat(suffix.toStdString());
}

QString AppTitle() {
    return QString::fromUtf8(LoadString(IDS_APP_TITLE));
}

} // namespace

CBaseWnd::CBaseWnd(MainWindowOptions options)
    : options_(std::move(options)), effects_(*this),
      session_(std::make_unique<fixscope::CLinkSession>(effects_, bridge_, options_.link)) {
    backup_.SetEngineering(options_.engineering);
    if (options_.listPorts) backup_.SetPortLister(options_.listPorts);
    if (options_.probeLocalGpsd)
        backup_.SetGpsdProbe(options_.probeLocalGpsd);
    else if (!options_.listPorts)
        backup_.SetGpsdProbe(LocalGpsdAnswers);
    restore_.SetInputs([this] {
        return StatusInputs{&session_->State(), session_->RecordFileValid(),
                            static_cast<int>(session_->SignalOffset()), stale_, positionFormat_};
    });
}

CBaseWnd::~CBaseWnd() {
    // Readers blocked in a hand-off are let go first; the window (if it is
    // still there) closes the link as it goes; then the session joins its readers.
    bridge_.Release();
    if (hwnd) {
        QPointer<Window> window(hwnd);
        DestroyWindow(hwnd);
        delete window.data();
    }
    session_.reset();
}

bool CBaseWnd::Create() {
    HWND frame = CreateMainWindow(AppTitle(), IDR_MENU, IDR_ACCELERATORS, this);
    if (!frame) return false;
    backup_.mainWindow = frame;
    bridge_.SetWindow(frame);
    if (options_.watchDevices) devices_ = std::make_unique<DeviceMonitor>(frame);
    return true;
}

void CBaseWnd::StartReplay() {
    HWND panel = backup_.hwnd;
    ComboSetCurSel(panel, IDC_PORT_LIST, ComboGetCount(panel, IDC_PORT_LIST) - 1);
    SendMessage(panel, WM_COMMAND, IDC_START_GPS, 0);
}

bool CBaseWnd::StartPort(const QString& entry) {
    HWND panel = backup_.hwnd;
    std::vector<std::string> entries;
    for (int i = 0; i < backup_.portCount; ++i)
        entries.push_back(ComboGetItemText(panel, IDC_PORT_LIST, i).toLocal8Bit().toStdString());
    int index = FindPortEntry(entries, entry.toLocal8Bit().toStdString(), ResolvedPath);
    if (index < 0 && fixscope::ParseNetworkSource(entry.toLocal8Bit().toStdString())) {
        // A network receiver named on the command line joins the list, before "Log File:".
        backup_.AddNetworkEntry(entry);
        index = backup_.portCount - 1;
    }
    if (index < 0) return false;
    ComboSetCurSel(panel, IDC_PORT_LIST, index);
    SendMessage(panel, WM_COMMAND, IDC_START_GPS, 0);
    return true;
}

std::optional<std::string> CBaseWnd::ChooseReplayFile() {
    choiceFromCommandLine_ = options_.firstReplayFile.has_value();
    if (options_.firstReplayFile) {
        lastReplayChoice_ = std::exchange(options_.firstReplayFile, std::nullopt);
    } else if (options_.chooseReplay)
        lastReplayChoice_ = options_.chooseReplay();
    else {
        const QString path =
            QFileDialog::getOpenFileName(hwnd ? hwnd->window() : nullptr,
                                         QStringLiteral("WAVE Files"), QString(), kReplayFilters);
        lastReplayChoice_.reset();
        if (!path.isEmpty()) lastReplayChoice_ = path.toLocal8Bit().toStdString();
    }
    return lastReplayChoice_;
}

std::shared_ptr<fixscope::ReplayGate> CBaseWnd::ReplayGateFor(int fd) {
    openingGate_.reset();
    if (!options_.player) return nullptr;
    const int pace = choiceFromCommandLine_ ? options_.firstReplayPace : options_.chosenReplayPace;
    // Indexed on a thread of the gate's: a large file plays from its start at
    // once, and the strip can seek as far as the index has come. Nothing for
    // a file that is not a regular one: the reader reads it through.
    openingGate_ =
        fixscope::ReplayGate::IndexInBackground(fd, pace, true, options_.replayCheckpointInterval);
    return openingGate_;
}

void CBaseWnd::ExportTrack() {
    const auto say = [this](fixscope::Colour colour, const std::string& text) {
        effects_.SetLogColour(colour);
        effects_.AppendLog(ToU16(text + "\r\n"));
    };
    std::string source;
    if (session_->IsLinkOpen() && !serialLink_ && !replayPath_.empty())
        source = replayPath_;
    else if (session_->RecordFileValid())
        source = session_->Recorder().RecordPath();
    if (source.empty()) {
        say(fixscope::kRed, "Export track: nothing to export: open a replay or start a recording.");
        return;
    }
    std::optional<std::string> target;
    if (options_.chooseExportFile) {
        target = options_.chooseExportFile(source);
    } else {
        const QFileInfo from(QString::fromLocal8Bit(source.c_str()));
        QString filter;
        QString path = QFileDialog::getSaveFileName(
            hwnd ? hwnd->window() : nullptr, QStringLiteral("Export track"),
            from.dir().filePath(from.completeBaseName() + QStringLiteral(".gpx")), kTrackFilters,
            &filter);
        if (!path.isEmpty()) {
            // A name without a track ending takes the one of the chosen filter.
            if (!TrackFormatOfName(path)) path += QStringLiteral(".") + filter.left(3).toLower();
            target = path.toLocal8Bit().toStdString();
        }
    }
    if (!target) return;
    const auto format = TrackFormatOfName(QString::fromLocal8Bit(target->c_str()));
    if (!format) {
        say(fixscope::kRed, "Export track: " + *target + ": name a .gpx, .kml or .csv file.");
        return;
    }
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = ::open_memstream(&text, &size);
    const int status =
        err ? fixscope::RunTrackExport(*format, source.c_str(), target->c_str(), nullptr, err) : 1;
    if (err) std::fclose(err);
    std::string message = text ? std::string(text, size) : std::string();
    std::free(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    if (status != 0)
        say(fixscope::kRed, "Export track failed: " + (message.empty() ? *target : message));
    else
        say(fixscope::kBlack,
            "Track written to " + *target + (message.empty() ? "" : " (" + message + ")"));
}

void CBaseWnd::ShowSatellites() {
    if (!hwnd) return;
    if (!satellites_) {
        // A window of its own, owned by the main window: hidden by Esc, never
        // destroyed before it, so it opens again where the user left it.
        satellites_ = new fixscope::SatellitesWindow(hwnd->Client()->window());
    }
    satellites_->Update(session_->State());
    satellites_->show();
    satellites_->raise();
    satellites_->activateWindow();
}

void CBaseWnd::UpdateSatellites() {
    if (satellites_ && satellites_->isVisible()) satellites_->Update(session_->State());
}

void CBaseWnd::ShowStrip(std::shared_ptr<fixscope::ReplayGate> gate) {
    if (!strip_ || !hwnd) return;
    if (strip_->isHidden()) {
        QWidget* client = hwnd->Client();
        client->setFixedSize(client->width(), client->height() + ReplayStrip::kHeight);
        if (restore_.hwnd) restore_.hwnd->move(0, restore_.hwnd->y() + ReplayStrip::kHeight);
        strip_->setGeometry(0, setupHeight_, client->width(), ReplayStrip::kHeight);
        strip_->show();
        // On a small screen the taller window may no longer fit: it scrolls then.
        FitToScreen(hwnd);
    }
    strip_->SetGate(std::move(gate));
}

void CBaseWnd::HideStrip() {
    if (!strip_ || strip_->isHidden()) return;
    const bool hadFocus = strip_->isAncestorOf(QApplication::focusWidget());
    strip_->SetGate(nullptr);
    strip_->hide();
    QWidget* client = hwnd->Client();
    client->setFixedSize(client->width(), client->height() - ReplayStrip::kHeight);
    if (restore_.hwnd) restore_.hwnd->move(0, restore_.hwnd->y() - ReplayStrip::kHeight);
    if (hadFocus && backup_.hwnd) FocusDlgItem(backup_.hwnd, IDC_START_GPS);
}

LRESULT CBaseWnd::OnCreate(HWND frame) {
    creating_ = 1;
    const RECT client = frame->ClientRect();
    // Drawn for the screen the window is on, sharp at any scale.
    background_ = SkyPlotPicture(frame->devicePixelRatioF());
    restore_.SetBackground(background_);

    HWND setup = CreateDialogParam(IDD_SETUP, frame, &backup_);
    if (!setup) return -1;
    int half = client.bottom / 2 + 30;
    if (options_.engineering) {
        // The engineering controls get rows of their own above the log view:
        // the setup panel grows by that much, and the window with it.
        half += kEngineeringExtraHeight;
        frame->Client()->setFixedSize(client.right, client.bottom + kEngineeringExtraHeight);
    }
    setup->setGeometry(0, 0, client.right, half);
    setup->show();
    setupHeight_ = half;

    HWND status = CreateDialogParam(IDD_STATUS, frame, &restore_);
    if (!status) return -1;
    status->setGeometry(0, half, client.right, client.bottom);
    status->show();
    strip_ = new ReplayStrip(frame->Client());
    strip_->hide();

    positionFormat_ = LoadPositionFormat(PositionFormatPath());
    CheckMenuRadioItem(frame, IDM_POSITION_FORMAT + static_cast<int>(positionFormat_));
    AddPositionContextMenu(status,
                           QRect(QPoint(kPositionRect.left, kPositionRect.top),
                                 QPoint(kPositionRect.right - 1, kPositionRect.bottom - 1)),
                           frame);
    LetSelectionsKeepCopy(frame);
    creating_ = 0;
    return 0;
}

void CBaseWnd::SetPositionFormat(HWND frame, fixscope::PositionFormat format) {
    CheckMenuRadioItem(frame, IDM_POSITION_FORMAT + static_cast<int>(format));
    if (format == positionFormat_) return;
    positionFormat_ = format;
    restore_.Invalidate();
    // A choice that cannot be kept still holds for this run.
    SavePositionFormat(PositionFormatPath(), format);
}

void CBaseWnd::OnDestroy(HWND frame) {
    frame->KillTimer(kArrivalTimer);
    frame->KillTimer(kSilenceTimer);
    devices_.reset();
    background_ = QImage();
    restore_.SetBackground(background_);
    // A reader waiting in a hand-off is let go: no event loop will serve it.
    bridge_.Release();
    if (session_->IsLinkOpen()) session_->CloseLink();
    if (session_->RecordFileValid()) session_->HandleCommand(kMsgRecordOff);
    if (options_.quitOnDestroy) PostQuitMessage(0);
    backup_.hwnd = restore_.hwnd = nullptr;
    hwnd = nullptr;
}

LRESULT CBaseWnd::StartOrClose() {
    HWND panel = backup_.hwnd;
    // The button is off while the link opens or closes; Qt moves the focus of
    // a control that goes off to the next one. A keyboard user who pressed it
    // gets the focus back on it, so that Tab goes on from there.
    struct FocusKeeper {
        HWND panel;
        bool had;
        ~FocusKeeper() {
            if (had && IsDlgItemEnabled(panel, IDC_START_GPS)) FocusDlgItem(panel, IDC_START_GPS);
        }
    } keeper{panel, DlgItemHasFocus(panel, IDC_START_GPS)};
    EnableDlgItem(panel, IDC_START_GPS, false);
    if (session_->IsLinkOpen()) {
        session_->CloseLink();
        serialLink_ = false;
        replayName_.clear();
        HideStrip();
        hwnd->KillTimer(kSilenceTimer);
        SetStale(false);
        backup_.linkOpen = 0;
        backup_.commandsReach = true;
        backup_.replaying = false;
        for (int id : {IDC_START_GPS, IDC_PORT_LIST, IDC_BAUD_LIST})
            EnableDlgItem(panel, id, true);
        return 1;
    }
    // The chosen entry, or a port the user typed in the list's field.
    const QString chosen = backup_.ChosenPort();
    QString entry = chosen.left(kPortEntryUnits);
    const int baudIndex = ComboGetCurSel(panel, IDC_BAUD_LIST);
    // "Log File:" is cut at its colon; a network receiver's port follows one.
    const std::string entryText = entry.toLocal8Bit().toStdString();
    const bool network = fixscope::ParseNetworkSource(entryText).has_value();
    // A mistyped network port ("gpsd:/host", "tcp://host") is refused with
    // what is wrong, before its text could be cut and taken for a device.
    if (const std::string fault = fixscope::NetworkSourceFault(entryText); !fault.empty()) {
        backup_.SetFailureReason(QString::fromLocal8Bit((entryText + ": " + fault).c_str()));
        EnableDlgItem(panel, IDC_START_GPS, true);
        return 0;
    }
    if (!network) entry = entry.section(u':', 0, 0);
    const std::u16string text(reinterpret_cast<const char16_t*>(entry.utf16()),
                              static_cast<size_t>(entry.size()));
    const bool replay = text == fixscope::kReplayEntry;
    // A replay needs no serial port; a port does, one found or one typed.
    if (text.empty()) {
        backup_.SetFailureReason(backup_.portCount == 0
                                     ? QStringLiteral("No serial port was found.")
                                     : QStringLiteral("No port was chosen."));
        EnableDlgItem(panel, IDC_START_GPS, true);
        return 0;
    }
    session_->ClearDisplay();
    lastReplayChoice_.reset();
    openingGate_.reset();
    const bool ok = session_->OpenLink(text, baudIndex);
    auto gate = std::exchange(openingGate_, nullptr);
    const int openError = errno;
    session_->MeasurementReset();
    if (ok) {
        serialLink_ = !replay;
        replayLines_ = 0;
        replayReadFailed_ = false;
        replayName_.clear();
        replayPath_ = replay && lastReplayChoice_ ? *lastReplayChoice_ : std::string();
        if (replay && lastReplayChoice_)
            replayName_ = QFileInfo(QString::fromLocal8Bit(lastReplayChoice_->c_str()))
                              .fileName()
                              .toLocal8Bit()
                              .toStdString();
        backup_.replaying = replay;
        if (replay && gate) ShowStrip(std::move(gate));
        SetStale(false);
        if (serialLink_) hwnd->SetTimer(kSilenceTimer, options_.silenceMs);
        backup_.linkOpen = 1;
        backup_.commandsReach = session_->CommandsReachReceiver();
        EnableDlgItem(panel, IDC_START_GPS, true);
        EnableDlgItem(panel, IDC_PORT_LIST, false);
        EnableDlgItem(panel, IDC_BAUD_LIST, false);
        if (network) backup_.NoteOpened(chosen);
        return 1;
    }
    std::string why;
    if (replay)
        why = lastReplayChoice_ ? DescribeReplayFailure(*lastReplayChoice_)
                                : "No replay file was chosen.";
    else if (auto device = fixscope::DeviceName(text))
        why = DescribeOpenFailure(*device, openError);
    else
        why = "The port name gives no device.";
    backup_.SetFailureReason(QString::fromLocal8Bit(why.c_str()));
    EnableDlgItem(panel, IDC_START_GPS, true);
    return 0;
}

void CBaseWnd::SetTimeFromGps() {
    const fixscope::SystemTime& t = session_->State().localTime;
    if (t.year == 0) return; // no $GPRMC decoded yet
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) return;
    timespec ts{when, static_cast<long>(t.milliseconds) * 1000000L};
    ::clock_settime(CLOCK_REALTIME, &ts); // needs the right to set the clock; not reported
}

void CBaseWnd::ShowTimeToFix() {
    const fixscope::ReceiverState& s = session_->State();
    if (!s.fixReached || s.ttffText[0] == 0) return;
    std::u16string_view ttff(s.ttffText, fixscope::kTtffWidth);
    ttff = ttff.substr(0, ttff.find(u'\0'));
    const QString title = QString::fromUtf16(ttff.data(), static_cast<qsizetype>(ttff.size()));
    if (GetWindowText(hwnd) != title) SetWindowText(hwnd, title);
}

void CBaseWnd::NoteReceived(HWND frame) {
    if (!serialLink_) return;
    frame->SetTimer(kSilenceTimer, options_.silenceMs); // restarts it
    SetStale(false);
}

void CBaseWnd::SetStale(bool stale) {
    if (stale_ == stale) return;
    stale_ = stale;
    restore_.Invalidate();
}

void CBaseWnd::OnLinkLost(HWND frame, const std::string& port) {
    // A loss reported by a reader whose link the user closed meanwhile is old news.
    if (!session_->IsLinkOpen() || !serialLink_) return;
    frame->KillTimer(kSilenceTimer);
    SetStale(false); // blank now, not stale
    session_->LinkLost(ToU16(port));
}

void CBaseWnd::OnLinkRestored(HWND frame, const std::string& port) {
    if (!session_->IsLinkOpen() || !serialLink_) return;
    session_->LinkRestored(ToU16(port));
    frame->SetTimer(kSilenceTimer, options_.silenceMs);
}

void CBaseWnd::OnReplayReadFailed(const std::string& reason) {
    if (!session_->IsLinkOpen() || serialLink_ || replayName_.empty()) return;
    replayReadFailed_ = true;
    const std::string text = "Cannot read " + replayName_ + " after " +
                             std::to_string(replayLines_) +
                             (replayLines_ == 1 ? " line: " : " lines: ") + reason;
    effects_.SetLogColour(fixscope::kRed);
    effects_.AppendLog(ToU16(text + "\r\n"));
}

void CBaseWnd::OnRateFound(const std::string& rate) {
    if (!session_->IsLinkOpen() || !serialLink_) return;
    effects_.AppendLog(ToU16("Receiver found at " + rate + " bit/s\r\n"));
    const unsigned long baud = std::stoul(rate);
    for (int i = 0; i < static_cast<int>(std::size(fixscope::kBaudRates)); ++i)
        if (fixscope::kBaudRates[i] == baud) ComboSetCurSel(backup_.hwnd, IDC_BAUD_LIST, i);
}

void CBaseWnd::OnReplayEnded() {
    // An end reported by a reader whose replay the user closed meanwhile is old news.
    if (!session_->IsLinkOpen() || serialLink_ || replayName_.empty()) return;
    // A read that failed was said in red: the file did not end there.
    if (std::exchange(replayReadFailed_, false)) return;
    const std::string text = "End of file: " + replayName_ + ", " + std::to_string(replayLines_) +
                             (replayLines_ == 1 ? " line" : " lines");
    effects_.SetLogColour(fixscope::kBlack);
    effects_.AppendLog(ToU16(text + "\r\n"));
}

void CBaseWnd::OnCommand(HWND frame, unsigned id) {
    switch (id) {
    case IDM_ABOUT: {
        CAbout about;
        DialogBoxParam(IDD_ABOUT, frame, &about);
        break;
    }
    case IDM_QUIT:
        if (creating_) break;
        frame->KillTimer(kArrivalTimer);
        arrivalTimerArmed_ = false;
        PostMessage(frame, WM_CLOSE, 0, 0);
        break;
    case IDM_SETTIME:
        SetTimeFromGps();
        break;
    case IDM_EXPORT_TRACK:
        ExportTrack();
        break;
    case IDM_SATELLITES:
        ShowSatellites();
        break;
    case IDM_COPY_POSITION:
        CopyToClipboard(PositionClipboardText(session_->State(), positionFormat_));
        break;
    case IDM_COPY_GEO_URI:
        CopyToClipboard(GeoUriClipboardText(session_->State(), AltitudeMsl(session_->State())));
        break;
    default:
        if (id >= static_cast<unsigned>(IDM_POSITION_FORMAT) &&
            id <= static_cast<unsigned>(IDM_POSITION_FORMAT_LAST))
            SetPositionFormat(frame, static_cast<fixscope::PositionFormat>(static_cast<int>(id) -
                                                                           IDM_POSITION_FORMAT));
        break;
    }
}

LRESULT CBaseWnd::HandleMessage(HWND frame, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        return OnCreate(frame);
    case WM_DESTROY:
        OnDestroy(frame);
        return 0;
    case WM_ACTIVATE:
        if (LowWord(wParam) == WA_ACTIVE && !creating_) restore_.Invalidate();
        return 0;
    case WM_PAINT:
    case WM_SETTINGCHANGE:
    case WM_HELP:
    case WM_NOTIFY:
        return 0;
    case WM_COMMAND:
        OnCommand(frame, LowWord(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == static_cast<WPARAM>(kArrivalTimer)) {
            frame->KillTimer(kArrivalTimer);
            arrivalTimerArmed_ = false;
        } else if (wParam == static_cast<WPARAM>(kAutoSendTimer)) {
            session_->OnTimer(kAutoSendTimer);
        } else if (wParam == static_cast<WPARAM>(kSilenceTimer)) {
            frame->KillTimer(kSilenceTimer);
            if (session_->IsLinkOpen() && serialLink_) SetStale(true);
        }
        return 0;
    case WM_DEVICECHANGE:
        if (wParam == DBT_DEVICEARRIVAL && !creating_) {
            if (options_.sleep)
                options_.sleep(kArrivalPauseMs);
            else
                QThread::msleep(kArrivalPauseMs);
            if (!arrivalTimerArmed_) {
                arrivalTimerArmed_ = true;
                frame->SetTimer(kArrivalTimer, kArrivalTimerMs);
            }
        }
        return 1;
    case kMsgStartClose:
        return StartOrClose();
    case kMsgLinkLost:
        OnLinkLost(frame, *reinterpret_cast<const std::string*>(wParam));
        return 0;
    case kMsgLinkRestored:
        OnLinkRestored(frame, *reinterpret_cast<const std::string*>(wParam));
        return 0;
    case kMsgReplayEnded:
        OnReplayEnded();
        return 0;
    case kMsgReplayReadFailed:
        OnReplayReadFailed(*reinterpret_cast<const std::string*>(wParam));
        return 0;
    case kMsgRateFound:
        OnRateFound(*reinterpret_cast<const std::string*>(wParam));
        return 0;
    case kMsgLine: {
        const auto* line = reinterpret_cast<const char16_t*>(wParam);
        if (line[0] == 0 && !serialLink_) {
            // The replay starts again (a seek): what was decoded and shown
            // goes, as when a replay is opened, and comes back as the
            // checkpoint the replay goes on from left it (none at the start).
            session_->ClearDisplay();
            session_->MeasurementReset();
            effects_.ClearLog();
            replayLines_ = 0;
            const std::size_t from = fixscope::ReplayRestartFrom(line);
            const auto& gate = strip_ ? strip_->Gate() : nullptr;
            if (const auto checkpoint =
                    from != 0 && gate ? gate->CheckpointAt(from) : std::nullopt) {
                session_->RestoreCheckpoint(*checkpoint);
                replayLines_ = checkpoint->decodedLines;
                ShowTimeToFix();
            }
            restore_.Invalidate();
            return 0;
        }
        if (!serialLink_) ++replayLines_;
        const int result = session_->DecodeLine(reinterpret_cast<const char16_t*>(wParam));
        ShowTimeToFix();
        NoteReceived(frame);
        return result;
    }
    case kMsgColdStart:
    case kMsgPowerSaveOn:
    case kMsgPowerSaveOff:
    case kMsgWaasOn:
    case kMsgWaasOff:
    case kMsgVtgOn:
    case kMsgVtgOff:
    case kMsgGetStatus:
    case kMsgRecordOn:
    case kMsgRecordOff:
    case kMsgSendText:
    case kMsgAutoSendOn:
    case kMsgAutoSendOff:
    case kMsgFactoryReset:
        return session_->HandleCommand(static_cast<int>(msg));
    default:
        return DefWindowProc(frame, msg, wParam, lParam);
    }
}

} // namespace fixui
