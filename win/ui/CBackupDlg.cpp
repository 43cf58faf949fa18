#include "CBackupDlg.h"

#include "Controls.h"
#include "DialogLayout.h"
#include "LogView.h"
#include "NetworkSource.h"
#include "PortList.h"
#include "PortListRecent.h"
#include "ResourceIds.h"
#include "Window.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace fixui {
namespace {

using namespace fixres;

const QString kLogFileEntry = QStringLiteral("Log File:");
const char* const kBaudNames[] = {"1200",  "2400",  "4800",  "9600",  "14400",
                                  "19200", "38400", "57600", "115200"};
constexpr int kDefaultBaudIndex = 2;     // 4800, the NMEA rate
constexpr int kEngineeringLogMargin = 8; // pixels under the log view

// Controls that only make sense while the link is open.
constexpr int kLinkControls[] = {IDC_VTG,        IDC_POWER_SAVE, IDC_WAAS,
                                 IDC_GET_STATUS, IDC_SEND,       IDC_SEND_TEXT};

// Why the command controls are off while fixscope reads a receiver through gpsd.
const QString kGpsdCommandsTip =
    QStringLiteral("Commands cannot reach a receiver read through gpsd: gpsd passes on what "
                   "the receiver sends, not what is sent to it.");

// Why the command controls are off while fixscope replays a file.
const QString kReplayCommandsTip =
    QStringLiteral("Commands cannot reach a receiver during a replay: the lines come from a "
                   "file, and nothing is sent anywhere.");

// What a screen reader adds to the port list's description: it can be typed in.
const QString kTypedPortNote =
    QStringLiteral("A port can also be typed: a device path, gpsd://HOST[:PORT] or "
                   "tcp://HOST:PORT; network ports that opened are offered again after the "
                   "serial ports");

// Home and End choose the first and last entry, as in a list that takes no
// typing, while the field shows an entry or nothing; in a port being typed
// they move the cursor.
class PortListKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo) return false;
        // Keys that come to the list (Tab, or the window made active) replace
        // what the field shows, as they chose an entry by its first letters in
        // a list that takes no typing; a click places the cursor instead.
        if (event->type() == QEvent::FocusIn && combo->lineEdit() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            combo->lineEdit()->selectAll();
        if (event->type() != QEvent::KeyPress || combo->count() == 0) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::NoModifier ||
            (key->key() != Qt::Key_Home && key->key() != Qt::Key_End))
            return false;
        const QString shown = combo->currentText();
        if (!shown.isEmpty() && combo->findText(shown, Qt::MatchExactly) < 0) return false;
        combo->setCurrentIndex(key->key() == Qt::Key_Home ? 0 : combo->count() - 1);
        return true;
    }
};

// A network receiver's entry, also a mistyped one: it has no line rate either.
bool IsNetworkEntry(const QString& entry) {
    const std::string text = entry.toLocal8Bit().toStdString();
    return fixscope::ParseNetworkSource(text) || fixscope::LooksLikeNetworkSource(text);
}

} // namespace

void CBackupDlg::SetLogColour(const QColor& colour) {
    if (logView) logView->SetColour(colour);
}
void CBackupDlg::AppendLog(const QString& text) {
    if (logView) logView->Append(text);
}
void CBackupDlg::ClearLog() {
    if (!logView) return;
    // The log is told, not given, the focus: a keyboard user who started the
    // link stays on its button, and Tab goes on through the panel from there.
    logView->Clear();
}
int CBackupDlg::LogLineCount() const {
    return logView ? logView->LineCount() : 0;
}
void CBackupDlg::ReplaceLog(const QString& text) {
    if (logView) logView->ReplaceText(text);
}

void CBackupDlg::SetGpsdProbe(std::function<bool()> probe) {
    gpsdProbe_ = std::make_unique<GpsdProbe>(std::move(probe),
                                             [this](bool answers) { OnGpsdAnswer(answers); });
}

void CBackupDlg::FillPortList(bool askGpsd) {
    ComboResetContent(hwnd, IDC_PORT_LIST);
    std::vector<std::string> ports = listPorts_ ? listPorts_() : ListSerialPorts(localGpsd_);
    if (listPorts_ && localGpsd_) ports.emplace_back(fixscope::kLocalGpsdEntry);
    for (const QString& e : networkEntries_) {
        const std::string entry = e.toLocal8Bit().toStdString();
        // "gpsd (localhost)" named by --port before the answer came is there once.
        if (std::find(ports.begin(), ports.end(), entry) == ports.end()) ports.push_back(entry);
    }
    // The network ports typed earlier, after the ports found, each once.
    for (const std::string& entry : recentPorts_)
        if (std::find(ports.begin(), ports.end(), entry) == ports.end()) ports.push_back(entry);
    int count = 0;
    for (const std::string& p : ports) {
        if (count == INT8_MAX) break; // the count is 8-bit
        ComboAddString(hwnd, IDC_PORT_LIST, QString::fromLocal8Bit(p.c_str()));
        ++count;
    }
    portCount = static_cast<std::int8_t>(count);
    ComboAddString(hwnd, IDC_PORT_LIST, kLogFileEntry);
    ComboSetCurSel(hwnd, IDC_PORT_LIST, 0);
    EnableRateForChoice();
    if (askGpsd && gpsdProbe_) gpsdProbe_->Start();
}

void CBackupDlg::OnGpsdAnswer(bool answers) {
    if (!hwnd || answers == localGpsd_) return;
    localGpsd_ = answers;
    const QString chosen = ChosenPort();
    FillPortList(false);
    if (const int at = ComboFindString(chosen); at >= 0)
        ComboSetCurSel(hwnd, IDC_PORT_LIST, at);
    else
        SetDlgItemText(hwnd, IDC_PORT_LIST, chosen); // a port being typed stays in the field
    EnableRateForChoice();
}

void CBackupDlg::AddNetworkEntry(const QString& entry) {
    networkEntries_.push_back(entry);
    FillPortList(false);
}

QString CBackupDlg::ChosenPort() const {
    if (auto* ports = qobject_cast<QComboBox*>(hwnd ? hwnd->Control(IDC_PORT_LIST) : nullptr))
        return ports->currentText().trimmed();
    return {};
}

void CBackupDlg::NoteOpened(const QString& port) {
    const std::string text = port.toLocal8Bit().toStdString();
    if (!IsRecentPortCandidate(text)) return;
    // A port the list offers by itself (FIX_EXTRA_PORTS, --port) is no typed one.
    const bool recent =
        std::find(recentPorts_.begin(), recentPorts_.end(), text) != recentPorts_.end();
    const int at = ComboFindString(port);
    if (at >= 0 && !recent) return;
    recentPorts_ = RememberRecentPort(std::move(recentPorts_), text);
    SaveRecentPorts(RecentPortsPath(), recentPorts_);
    FillPortList(false);
    if (const int chosen = ComboFindString(port); chosen >= 0)
        ComboSetCurSel(hwnd, IDC_PORT_LIST, chosen);
}

int CBackupDlg::ComboFindString(const QString& text) const {
    for (int i = 0; i < ComboGetCount(hwnd, IDC_PORT_LIST); ++i)
        if (ComboGetItemText(hwnd, IDC_PORT_LIST, i) == text) return i;
    return -1;
}

void CBackupDlg::EnableRateForChoice() {
    if (linkOpen) return; // both lists stay off while a link is open
    EnableDlgItem(hwnd, IDC_BAUD_LIST, !IsNetworkEntry(ChosenPort()));
}

void CBackupDlg::Initialise(HWND dialog) {
    logView = nullptr;
    portCount = 0;
    ComboResetContent(dialog, IDC_BAUD_LIST);
    ComboResetContent(dialog, IDC_PORT_LIST);
    ComboResetContent(dialog, IDC_FILTER_FIELD);
    ComboResetContent(dialog, IDC_FILTER_OP);
    for (const char* b : kBaudNames)
        ComboAddString(dialog, IDC_BAUD_LIST, QString::fromLatin1(b));
    for (const char* f : {"Speed", "Height"})
        ComboAddString(dialog, IDC_FILTER_FIELD, f);
    for (const char* o : {"=", ">", "<"})
        ComboAddString(dialog, IDC_FILTER_OP, o);
    ComboSetCurSel(dialog, IDC_FILTER_FIELD, 0);
    ComboSetCurSel(dialog, IDC_FILTER_OP, 0);
    ComboSetCurSel(dialog, IDC_BAUD_LIST, kDefaultBaudIndex);
    recentPorts_ = LoadRecentPorts(RecentPortsPath());
    if (auto* ports = qobject_cast<QComboBox*>(dialog->Control(IDC_PORT_LIST))) {
        // A port can be typed as well as chosen; what is typed stays out of
        // the list until it has opened (then among the recent ports).
        ports->setEditable(true);
        ports->setInsertPolicy(QComboBox::NoInsert);
        ports->installEventFilter(new PortListKeys(ports));
        ports->lineEdit()->setAccessibleName(ports->accessibleName());
        DescribeControl(*ports, IDD_SETUP, IDC_PORT_LIST, kTypedPortNote);
        ports->lineEdit()->setAccessibleDescription(ports->accessibleDescription());
        // Enter in the field starts the typed port, as Start GPS does.
        QObject::connect(ports->lineEdit(), &QLineEdit::returnPressed, ports, [this] {
            if (!linkOpen && IsDlgItemEnabled(hwnd, IDC_START_GPS)) StartOrClose();
        });
        QObject::connect(ports, &QComboBox::currentTextChanged, ports,
                         [this] { EnableRateForChoice(); });
    }
    FillPortList(true);

    logView = new LogView(dialog->Client());
    logView->setObjectName(QStringLiteral("logView"));
    DescribeControl(*logView, IDD_SETUP, IDC_LOG_VIEW);
    logView->setGeometry(20, 130, 500, 140);
    logView->Clear();
    logView->show();
    if (engineering_) {
        PlaceEngineeringControls(*dialog, EngineeringPlacements(IDD_SETUP));
        ShowEngineeringControls(*dialog);
    }
}

void CBackupDlg::EmptyVersionFields() {
    for (int id : {IDC_SIRF_VERSION, IDC_FW_VERSION, IDC_P_VERSION})
        SetDlgItemText(hwnd, id, {});
}

void CBackupDlg::StartOrClose() {
    failureReason_.clear();
    const LRESULT ok = SendMessage(mainWindow, kMsgStartClose, 0, 0);
    if (!ok) {
        QString text = QStringLiteral("ComPort ERROR!!");
        if (!failureReason_.isEmpty()) text += QStringLiteral("\r\n") + failureReason_;
        SetLogColour(Qt::black);
        if (logView) logView->ShowMessage(text);
        return;
    }
    const bool open = linkOpen != 0;
    if (open) {
        EmptyVersionFields();
        ClearLog();
    }
    // Over gpsd, or from a replayed file, no command reaches a receiver: the
    // controls stay off and say why.
    const bool commands = open && commandsReach && !replaying;
    const QString tip = !open            ? QString()
                        : replaying      ? kReplayCommandsTip
                        : !commandsReach ? kGpsdCommandsTip
                                         : QString();
    // A screen reader reads the description, not the tip: it says why too.
    auto offOrOn = [this, commands, &tip](int id) {
        EnableDlgItem(hwnd, id, commands);
        SetDlgItemToolTip(hwnd, id, tip);
        if (QWidget* control = hwnd->Control(id)) DescribeControl(*control, IDD_SETUP, id, tip);
    };
    for (int id : {IDC_COLD_START, IDC_FACTORY_RESET})
        offOrOn(id);
    EnableDlgItem(hwnd, IDC_SCAN_PORTS, !open);
    SetDlgItemText(hwnd, IDC_START_GPS,
                   open ? QStringLiteral("Close GPS") : QStringLiteral("Start GPS"));
    for (int id : kLinkControls)
        offOrOn(id);
    EnableRateForChoice();
}

void CBackupDlg::PostCheck(int boxId, UINT checkedMsg, UINT uncheckedMsg) {
    PostMessage(mainWindow, IsDlgButtonChecked(hwnd, boxId) ? checkedMsg : uncheckedMsg, 0, 0);
}

void CBackupDlg::RescanPorts() {
    if (linkOpen || scanning) return;
    EnableDlgItem(hwnd, IDC_START_GPS, false);
    scanning = 1;
    FillPortList(true);
    scanning = 0;
    EnableDlgItem(hwnd, IDC_START_GPS, true);
}

LRESULT CBackupDlg::HandleMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        Initialise(dialog);
        return 1;
    case WM_SIZE: {
        const int w = static_cast<int>(lParam & 0xFFFF);
        const int h = static_cast<int>((lParam >> 16) & 0xFFFF);
        if (!logView) return 0;
        if (engineering_) {
            // Below the engineering rows, down to the panel's bottom margin.
            const int top = kEngineeringLogTop * kDialogUnitY;
            logView->setGeometry(30, top, w - 60, h - top - kEngineeringLogMargin);
        } else {
            logView->setGeometry(30, h / 2, w - 60, h - 180);
        }
        return 0;
    }
    case WM_PAINT:
    case WM_DESTROY:
        return 0;
    case WM_COMMAND:
        switch (LowWord(wParam)) {
        case IDC_START_GPS:
            StartOrClose();
            break;
        case IDC_COLD_START:
            SendMessage(mainWindow, kMsgColdStart, 0, 0);
            EmptyVersionFields();
            break;
        case IDC_FACTORY_RESET:
            SendMessage(mainWindow, kMsgFactoryReset, 0, 0);
            EmptyVersionFields();
            break;
        case IDC_GET_STATUS:
            SendMessage(mainWindow, kMsgGetStatus, 0, 0);
            break;
        case IDC_SEND:
            SendMessage(mainWindow, kMsgSendText, 0, 0);
            break;
        case IDC_VTG:
            PostCheck(IDC_VTG, kMsgVtgOn, kMsgVtgOff);
            break;
        case IDC_POWER_SAVE:
            PostCheck(IDC_POWER_SAVE, kMsgPowerSaveOn, kMsgPowerSaveOff);
            break;
        case IDC_WAAS:
            PostCheck(IDC_WAAS, kMsgWaasOn, kMsgWaasOff);
            break;
        case IDC_LOG_FILE:
            PostCheck(IDC_LOG_FILE, kMsgRecordOn, kMsgRecordOff);
            break;
        case IDC_AUTO:
            PostCheck(IDC_AUTO, kMsgAutoSendOn, kMsgAutoSendOff);
            break;
        case IDC_SCAN_PORTS:
            EnableDlgItem(hwnd, IDC_SCAN_PORTS, false);
            RescanPorts();
            EnableDlgItem(hwnd, IDC_SCAN_PORTS, true);
            break;
        default:
            break;
        }
        return 0;
    default:
        return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

} // namespace fixui
