#pragma once
// Runs the settings drawer: fills its combo boxes, restores and stores the
// chosen port, rate and speed unit, and keeps the port and rate that the link
// is to use. User-interface thread, except canConnect(), port() and rate(),
// which the reader thread may call at any time.
#include "GPSGpsdProbe.h"
#include "GPSOutlets.h"
#include "GPSPositionText.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class PortListSink;
class SettingsDrawer;

class GPSSettingsController : public QObject, public GPSSettingsOutlet {
    Q_OBJECT
  public:
    // Fills the sink with the device paths of the serial ports, in a stable
    // order, and answers how many there are: Serial::listPorts by default.
    using PortLister = std::function<int32_t(PortListSink*)>;

    // The drawer is not owned (the main window holds it). The first form
    // lists the machine's ports and asks whether a gpsd answers on it
    // (SerialPortList::localGpsdAnswers); the second asks about no gpsd
    // unless setGpsdProbe() gives a probe.
    explicit GPSSettingsController(SettingsDrawer* drawer, QObject* parent = nullptr);
    GPSSettingsController(SettingsDrawer* drawer, PortLister listPorts, QObject* parent = nullptr);

    // Whether a gpsd answers on this machine, asked off the window thread by
    // awakeFromNib(): "gpsd (localhost)" joins the port list when the answer
    // comes, and "NSNoGPS" waits for it when there is no other port. Set
    // before awakeFromNib().
    void setGpsdProbe(std::function<bool()> probe);

    // How the program ends when the machine has no serial port; by default a
    // quit of the application as soon as its event loop runs.
    void setTerminator(std::function<void()> terminate) { terminate_ = std::move(terminate); }

    // Start-up, once the drawer exists: fills the combo boxes, restores the
    // stored settings; with no port at all beeps, shows "NSNoGPS" and quits.
    void awakeFromNib();

    void open() override;
    void close();

    // A network port that opened (gpsd://..., tcp://...; not "gpsd
    // (localhost)") goes first among the recent ports: at most
    // kMaxRecentPorts, each once, stored as "recentPorts" and offered after
    // the serial ports. The chosen port stays chosen.
    void portOpened(const QString& port) override;
    // The rate search found the receiver: its rate is selected (added to the
    // list when the list lacks it) and accepted.
    void rateFound(const QString& rate) override;
    static constexpr int kMaxRecentPorts = 5;
    // `recent` with `port` first, an older copy dropped, cut to kMaxRecentPorts.
    static QStringList rememberRecentPort(QStringList recent, const QString& port);
    const QStringList& recentPorts() const { return recentPorts_; }

    // Accepts the port in the port list's field (the selected one, or one the
    // user typed) and the selected rate as port() and rate(); false (and the
    // accepted values unchanged) when the field is empty or no rate is selected.
    bool getGPSSettingsSelection() override;
    // The accepted port (device path) and rate (decimal text), if any.
    std::optional<QString> port() const override;
    std::optional<QString> rate() const override;
    // The selected units item (its index); the all-ones code 0xFFFFFFFF when
    // nothing is selected.
    SpeedUnits units() const override;
    // True when the port list holds at least one port.
    bool canConnect() const override { return portCount_.load() > 0; }

    // The format of the position fields and of a copy, chosen in the drawer's
    // Position list and stored as "positionFormat" ("ddm", the default, "dd",
    // "dms", "utm", "mgrs" or "maidenhead").
    GPSPositionFormat positionFormat() const;

    void loadSettings();
    // Stores port, rate (when accepted), units and the position format;
    // Settings::save() writes them.
    void saveSettings();

    SettingsDrawer* drawer() const { return drawer_; }

  signals:
    // The user picked another port or rate in the drawer.
    void settingsChanged();
    // Another position format is chosen (by the user or the stored settings).
    void positionFormatChanged(GPSPositionFormat format);

  private:
    void onGpsdAnswer(bool answers);
    // Puts the recent ports after the others in the port list.
    void listRecentPorts();
    // No port at all: beeps, shows "NSNoGPS" and ends the program.
    void noPort();

    SettingsDrawer* drawer_;
    PortLister listPorts_;
    std::function<void()> terminate_;
    std::atomic<int> portCount_{0};
    std::unique_ptr<GPSGpsdProbe> gpsdProbe_;
    // The list was empty at start: "NSNoGPS" waits for the gpsd's answer.
    bool noPortUnlessGpsd_ = false;
    // The reader thread reads the accepted strings while the user-interface
    // thread may replace them.
    mutable QMutex acceptedMutex_;
    std::optional<QString> portString_;
    std::optional<QString> rateString_;
    // Network ports that opened, newest first; those of them in the port list.
    QStringList recentPorts_;
    QStringList listedRecentPorts_;
    // A position format was read from the settings: it is written back.
    bool positionFormatStored_ = false;
};
