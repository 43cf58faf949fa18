#pragma once
// The setup panel (dialog 106): port and baud-rate lists, Start GPS / Close
// GPS, the receiver command controls and the coloured log view. It turns the
// user's actions into the main window's messages: buttons send theirs at once,
// check boxes post theirs, so those run after the click has been handled.
#include "CWnd.h"
#include "GpsdProbe.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fixui {

class LogView;

class CBackupDlg : public CWnd {
  public:
    using PortLister = std::function<std::vector<std::string>()>;

    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Set before the panel is created.
    void SetPortLister(PortLister lister) { listPorts_ = std::move(lister); }
    // Whether a gpsd answers on this machine (LocalGpsdAnswers; tests give
    // their own), asked off the window thread whenever the list is filled:
    // "gpsd (localhost)" joins the list when the answer comes, the chosen
    // entry staying chosen. Without one no gpsd is offered.
    void SetGpsdProbe(std::function<bool()> probe);
    void SetEngineering(bool show) { engineering_ = show; }

    // The log view, for the decoder's effects.
    void SetLogColour(const QColor& colour);
    void AppendLog(const QString& text);
    void ClearLog();
    int LogLineCount() const;
    void ReplaceLog(const QString& text);
    LogView* Log() const { return logView; }

    // Why the last start failed: the line shown under "ComPort ERROR!!".
    void SetFailureReason(const QString& reason) { failureReason_ = reason; }

    // Port rescan (button 1002).
    void RescanPorts();
    // Adds a network receiver's entry (gpsd://..., tcp://...) after the ports
    // found, for good, and fills the list again.
    void AddNetworkEntry(const QString& entry);

    // What Start GPS opens: the text in the port list's field, the chosen
    // entry's or one the user typed (a device path, gpsd://..., tcp://...).
    QString ChosenPort() const;
    // A port that opened: a typed network port (or a recent one chosen again)
    // goes first in the recent ports, which are stored (RecentPortsPath) and
    // offered after the serial ports; the list is filled again, the port
    // staying chosen.
    void NoteOpened(const QString& port);

    HWND mainWindow = nullptr; // receives the panel's messages
    LogView* logView = nullptr;
    std::int32_t linkOpen = 0;
    // False while the open link is a gpsd one: its receiver cannot be sent commands.
    bool commandsReach = true;
    // True while the open link replays a file: there is no receiver to command.
    bool replaying = false;
    std::int32_t scanning = 0;
    // Serial ports found by the last scan; "Log File:" is not counted.
    std::int8_t portCount = 0;

  private:
    void Initialise(HWND hwnd);
    // Fills the list again; `askGpsd`: and asks again whether a gpsd answers.
    void FillPortList(bool askGpsd);
    void OnGpsdAnswer(bool answers);
    void StartOrClose();
    void EmptyVersionFields();
    void PostCheck(int boxId, UINT checkedMsg, UINT uncheckedMsg);
    // The rate list applies to serial ports only, not to network receivers.
    void EnableRateForChoice();
    // The index of the port list's entry with this text, or -1.
    int ComboFindString(const QString& text) const;

    PortLister listPorts_;
    std::vector<QString> networkEntries_;
    // Typed network ports that opened, newest first (PortListRecent).
    std::vector<std::string> recentPorts_;
    std::unique_ptr<GpsdProbe> gpsdProbe_;
    bool localGpsd_ = false; // the last answer of gpsdProbe_
    bool engineering_ = false;
    QString failureReason_;
};

} // namespace fixui
