#pragma once
// fixscope's main window: the hub of the program. It receives the lines of the
// reader (message 2726), the setup panel's commands, its two timers and the
// menu and keyboard commands, and holds the two panels.
#include "CBackupDlg.h"
#include "CRestoreDlg.h"
#include "CWnd.h"
#include "LineBridge.h"
#include "LinkSession.h"
#include "MainWindowEffects.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fixscope {
class SatellitesWindow;
}

namespace fixui {

class DeviceMonitor;
class ReplayStrip;

struct MainWindowOptions {
    bool engineering = false; // show the panel's engineering controls
    // The serial ports to list; null: udev and FIX_EXTRA_PORTS.
    std::function<std::vector<std::string>()> listPorts;
    // Whether a gpsd answers on this machine, asked off the window thread;
    // null: LocalGpsdAnswers, unless listPorts is given (then none is asked).
    std::function<bool()> probeLocalGpsd;
    // The replay file choice; null: the file dialog.
    std::function<std::optional<std::string>()> chooseReplay;
    // The answer to the first replay file choice, instead of asking (--replay).
    std::optional<std::string> firstReplayFile;
    // Replays of a file get the player strip. Off: every replay goes through
    // at once, without a strip (as the widget tests drive it).
    bool player = false;
    // Where File > Export track... writes (a path ending .gpx, .kml or .csv);
    // null: the save dialog. Given the file whose track is exported.
    std::function<std::optional<std::string>(const std::string& source)> chooseExportFile;
    // The pace of the first replay file (--pace; 0: at once).
    int firstReplayPace = 0;
    // The pace a replay chosen in the file dialog starts at.
    int chosenReplayPace = 1;
    // Lines between two of a replay's checkpoints (a seek decodes at most
    // about this many lines); tests make it small.
    std::size_t replayCheckpointInterval = fixscope::CheckpointBuilder::kDefaultInterval;
    bool quitOnDestroy = true;              // end the event loop when the window goes
    bool watchDevices = true;               // follow udev's device arrivals
    std::function<void(unsigned ms)> sleep; // null: block the thread
    // A receiver sends every second; this long without a line is silence, and
    // the values are shown as stale. Tests shorten it.
    unsigned silenceMs = 5000;
    fixscope::LinkOptions link;
};

class CBaseWnd : public CWnd {
  public:
    explicit CBaseWnd(MainWindowOptions options = {});
    ~CBaseWnd() override;

    // Creates the main window (WM_CREATE makes the panels); false on failure.
    bool Create();
    // As if the user chose "Log File:" and pressed Start GPS.
    void StartReplay();
    // As if the user chose the port-list entry `entry` (its text, or the path
    // of its device, symlinks followed) and pressed Start GPS; false when the
    // list has no such entry.
    bool StartPort(const QString& entry);
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    CBackupDlg& Setup() { return backup_; }
    CRestoreDlg& Status() { return restore_; }
    fixscope::CLinkSession& Session() { return *session_; }
    bool ArrivalTimerArmed() const { return arrivalTimerArmed_; }
    // The receiver has sent nothing for MainWindowOptions::silenceMs: the values are shown as
    // stale.
    bool Stale() const { return stale_; }
    std::optional<std::string> ChooseReplayFile();
    // The player of the replay file just opened under `fd`; none when the
    // window has no player or the file cannot be indexed.
    std::shared_ptr<fixscope::ReplayGate> ReplayGateFor(int fd);
    // The player strip; null before the window is created.
    ReplayStrip* Strip() const { return strip_; }
    // View > Position format: what the status panel shows and Ctrl+C copies.
    fixscope::PositionFormat PositionFormat() const { return positionFormat_; }

  private:
    friend class MainWindowEffects;
    LRESULT OnCreate(HWND hwnd);
    void OnDestroy(HWND hwnd);
    void OnCommand(HWND hwnd, unsigned id);
    LRESULT StartOrClose();
    void SetTimeFromGps();
    void ShowTimeToFix();
    // A line came: the status panel is live again, and the silence watch restarts.
    void NoteReceived(HWND frame);
    void SetStale(bool stale);
    void OnLinkLost(HWND frame, const std::string& port);
    void OnLinkRestored(HWND frame, const std::string& port);
    // The replayed file has no more lines: the log says so, with how many it held.
    void OnReplayEnded();
    // The replayed file could not be read on (`reason`): the log says so in
    // red, where the end of the file would have been named.
    void OnReplayReadFailed(const std::string& reason);
    // The reader found the serial receiver at `rate` bit/s: the log says so and
    // the Baud Rate list shows it (when it holds that rate).
    void OnRateFound(const std::string& rate);
    // The strip shows under the log view while a replay with a player is
    // open; the window grows by its height meanwhile.
    void ShowStrip(std::shared_ptr<fixscope::ReplayGate> gate);
    void HideStrip();
    // File > Export track...: the track of the replayed file, or else of the
    // recording being made, into a file the user names; the log says how it went.
    void ExportTrack();
    // View > Position format: the panel shows `format` at once, and the
    // choice is kept for the next run.
    void SetPositionFormat(HWND frame, fixscope::PositionFormat format);

  public:
    // View > Satellites (Ctrl+T): opens the satellite table, or brings it to
    // the front; the table follows the receiver while it is shown.
    void ShowSatellites();
    void UpdateSatellites();
    fixscope::SatellitesWindow* Satellites() const { return satellites_; }

  private:
    fixscope::SatellitesWindow* satellites_ = nullptr;

    MainWindowOptions options_;
    CBackupDlg backup_;
    CRestoreDlg restore_;
    LineBridge bridge_;
    MainWindowEffects effects_;
    std::unique_ptr<fixscope::CLinkSession> session_;
    std::unique_ptr<DeviceMonitor> devices_;
    QImage background_;
    std::int32_t creating_ = 0;
    bool arrivalTimerArmed_ = false;
    bool serialLink_ = false; // the open link is a serial port, not a replay
    bool stale_ = false;      // the status panel's values are old (receiver silent)
    std::optional<std::string> lastReplayChoice_;
    std::string replayName_;        // the file of the open replay; empty: none
    std::uint64_t replayLines_ = 0; // lines handled from it so far
    bool replayReadFailed_ = false; // it ended on a failed read, not at its end
    bool choiceFromCommandLine_ = false;
    std::string replayPath_;                            // the open replay's file, as opened
    std::shared_ptr<fixscope::ReplayGate> openingGate_; // of the replay being opened
    ReplayStrip* strip_ = nullptr;
    int setupHeight_ = 0; // where the strip goes, under the setup panel and its log
    fixscope::PositionFormat positionFormat_ = fixscope::PositionFormat::Ddm;
};

} // namespace fixui
