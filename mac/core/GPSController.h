#pragma once
// The centre of fixwatch: the connection lifecycle, the reader thread that owns
// the serial input, the dispatch of verified lines to the sentence handlers, and
// the fix state those handlers show.
//
// Two threads. The user-interface thread (this object's thread) runs the
// actions, the timer and every handler. The reader thread opens, reads and
// closes the link and hands each verified line to its handler on the
// user-interface thread, waiting until it ran. Commands go the other way
// through the one word threadCommand.
#include "GPSAccuracyOutlet.h"
#include "GPSFixAccuracy.h"
#include "GPSHistoryOutlet.h"
#include "GPSNetworkSource.h"
#include "GPSOutlets.h"
#include "GPSReceiverFamily.h"
#include "GPSSentenceScanner.h"
#include "GPSSkyTable.h"
#include "GPSSocket.h"
#include "GPSUiHandOff.h"
#include "NMEA.h"

#include <QObject>
#include <QSizeF>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class NMEAFields;
class Serial;
class SerialWake;

// The controller's waits. The defaults are the receiver monitor's; tests
// shorten them so that a 90-second warning takes milliseconds.
struct GPSControllerTiming {
    using Clock = std::chrono::steady_clock;
    // Before the reader thread asks for the automatic connection at start.
    std::chrono::milliseconds startDelay{2000};
    // Between two looks at threadCommand while there is no link.
    std::chrono::milliseconds unconnectedPoll{1000};
    // A serial receiver that sends bytes but no valid sentence this long
    // after the link opened is looked for at the other rates, each listened
    // to this long (a receiver sends at least once a second).
    std::chrono::milliseconds rateSearchSilence{2000};
    std::chrono::milliseconds rateSearchDwell{1500};
    // Between two looks for a receiver that went away: a stat() of its name,
    // so it is found again well within two seconds of its return.
    std::chrono::milliseconds returnCheck{500};
    // Between two connection attempts to a network receiver (gpsd://, tcp://)
    // that went away or did not answer.
    std::chrono::milliseconds networkRetry = kNetworkRetry;
    // How a network receiver is reached: the time-out of each attempt (name
    // look-up included) and the resolver.
    GPSNetworkAccess network;
    // No sentence for this long while connected: the receiver is silent and
    // the data-ready lamp turns red at once.
    std::chrono::milliseconds silence{5000};
    // After the rate switch went out over the old link, before it is closed.
    std::chrono::milliseconds switchDelay{1000};
    // Period of positionTimer().
    std::chrono::milliseconds positionTimerInterval{15000};
    // positionTimer() warns when no valid position came for longer than this.
    std::chrono::milliseconds noPositionTimeout{90000};
    // The clock of positionDate.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
};

class GPSController : public QObject {
    Q_OBJECT
  public:
    // Values of threadCommand.
    static constexpr std::uint32_t kCommandNone = 0;
    static constexpr std::uint32_t kCommandConnect = 1;
    static constexpr std::uint32_t kCommandDisconnect = 2;
    // readPortUntilChar's terminator and maximum: lines of at most 255 bytes.
    static constexpr char kLineTerminator = '\n';
    static constexpr std::uint32_t kMaxLineLength = 256;
    // The rates the search for a receiver's line rate tries, in this order.
    static constexpr std::array<int, 8> kSearchRates{4800,  9600,   19200,  38400,
                                                     57600, 115200, 230400, 460800};
    // The compass shows this many degrees across its width.
    static constexpr int kCompassRange = 90;

    // init. The outlets must outlive the controller.
    explicit GPSController(const GPSOutlets& outlets, GPSControllerTiming timing = {},
                           QObject* parent = nullptr);
    // Stops and joins the reader thread before anything it uses goes away.
    ~GPSController() override;

    // awakeFromNib: sets up the window, starts the reader thread and the timer.
    void awakeFromNib();
    // Stops the reader thread and waits for it: wakes its sleeps and its serial
    // reads and releases a hand-off it is blocked in; the reader then closes and
    // destroys its link itself. Idempotent; the controller cannot be started
    // again afterwards.
    void stopReader();

    // Actions of the user interface.
    void onGPSConnect();
    void onGPSSettingsChange();
    void closeConnection();
    void releaseSerial();
    // The connect menu item is enabled only when a port exists.
    bool validateConnectMenuItem() const;
    // Window delegate.
    QSizeF windowWillResize(QSizeF proposedSize) const;
    void windowDidResize();
    void windowWillClose();
    void saveSettings() {}
    void loadSettings() {}

    // A port object exists and is open. Safe on any thread.
    bool hasConnection() const;
    // How often the reader thread has woken up (one pass of its loop: a read,
    // a wait or a command). Tests count these to see that a wait for a
    // receiver or a retry does not spin. Safe on any thread.
    std::uint64_t readerWakeUps() const { return readerWakeUps_.load(); }

    // Main-thread side of the link, queued by the reader thread.
    void connectionClosed();
    void openPortFail(const QString& port);
    // A network receiver (gpsd://, tcp://) did not answer: `why` names it and
    // the reason; the reader tries again by itself.
    void networkFail(const QString& why);
    // The link is a gpsd one: the monitor says that the receiver set-up is skipped.
    void gpsdSetUpSkipped();
    // The device of the link went away (after connectionClosed): a monitor
    // line names the port; no alert, the reader looks for the receiver's return.
    void linkLost(const QString& port);
    // No sentence came for timing.silence while connected: the lamp turns red.
    void receiverSilent();

    // Verified-line dispatch: the entry of the table that takes the line.
    NMEASelector selectorForLine(const std::string& line) const;
    // Runs the handler for `selector` on the calling thread.
    void runHandler(NMEASelector selector, const std::string& line);
    // What the reader does with one received line, on the calling thread:
    // checksum test, dispatch and handler. The headless decoder drives this.
    // Returns the handler that ran, or NMEASelector::none for a dropped line.
    NMEASelector handleReceivedLine(std::string line);

    // The sentence handlers. `line` is the reader's buffer after the checksum
    // test: cut at the '*' (or the CR) and ended by a NUL.
    void updatePositionRMC(const std::string& line);
    void updatePositionGGA(const std::string& line);
    void updatePositionGLL(const std::string& line);
    void updateCourseVTG(const std::string& line);
    void updateSatelliteGSV(const std::string& line);
    void updateSatelliteGSA(const std::string& line);
    void updateUnknown(const std::string& line);

    using Field = std::optional<std::string>;
    // The shared setters of the handlers.
    void setPosition(const Field& utc, const Field& latitude, const Field& northSouth,
                     const Field& longitude, const Field& eastWest, const Field& status,
                     const Field& altitude);
    void setCogSog(const Field& course, const Field& speed);
    // The receiver says it has no fix (RMC or GLL status V, GGA quality 0,
    // GSA fix type 1): true until the next valid fix.
    void setStale(bool stale);
    bool stale() const { return stale_; }

    void positionTimer();
    void resetPositionDate();
    // "hhmmss..." to "hh:mm:ss" (UTC, fraction dropped); "" for no text and for
    // a time that does not exist.
    static QString formatUtcToLocal(const Field& utc);
    void clearFields();
    // A status line of the program itself, shown as not decoded.
    void updateMonitor(const std::optional<QString>& text);
    // A received line, shown up to its NUL with the decoded flag.
    void updateMonitor(const std::string& line, bool recognised);

    std::int32_t fix() const { return fix_; }
    float sog() const { return sog_; }
    float cog() const { return cog_; }
    GPSControllerTiming::Clock::time_point positionDate() const { return positionDate_; }
    std::uint32_t threadCommand() const { return threadCommand_.load(); }
    // Every satellite of every system in view, and whether a talker other
    // than GP was decoded (then the drawer and the decoded output show it).
    // The table is kept from that sentence on: a GPS-only receiver pays
    // nothing for it, and GPS satellites join at their next GSV cycle.
    const GPSSkyTable& sky() const { return sky_; }
    bool multiSystem() const { return multiSystem_; }
    const std::vector<std::unique_ptr<NMEA>>& nmeaArray() const { return nmeaArray_; }
    // The fix quality, corrections, heights and error estimate of GGA, RMC,
    // GNS and GST.
    const GPSFixAccuracy& accuracy() const { return accuracy_; }
    // The accuracy drawer, told of every change of accuracy(); null: none.
    // It must outlive the controller or be unset first.
    void setAccuracyOutlet(GPSAccuracyOutlet* outlet) { accuracyOutlet_ = outlet; }
    // The history drawer, told at every GGA; null: none. It must outlive the
    // controller or be unset first.
    void setHistoryOutlet(GPSHistoryOutlet* outlet) { historyOutlet_ = outlet; }
    // Told every verified line before its handler runs (the session report),
    // on the thread that runs the handlers; the line is cut at its '*'.
    void setLineObserver(std::function<void(std::string_view line)> observer) {
        lineObserver_ = std::move(observer);
    }

  private:
    // The port and rate a connect command carries to the reader thread, read
    // from the settings on this thread when the command is given.
    struct LinkChoice {
        std::string port;
        std::optional<std::string> rate;
    };

    void beginDecodedSentence(const std::string& line);
    // A GST or GNS line: read for the accuracy, while it is still shown as a
    // sentence the window does not decode.
    void readAccuracySentence(const std::string& line);
    void accuracyChanged();
    // At a GGA: the history outlet is told what the receiver says now.
    void historyEpoch(const NMEAFields& gga);
    void updateSkyGSV(const std::string& line, const NMEAFields& fields);
    void updateSkyGSA(const std::string& line, const NMEAFields& fields);
    void setCommand(std::uint32_t command);
    void getRawSentencesThread();
    // `automatic`: a reopening after the device went away: a failed open is
    // not shown (the receiver is looked for again) and the display, reset when
    // the device went, is not reset again.
    void connectLink(const LinkChoice& choice, bool automatic = false);
    void disconnectLink();
    // The reader's side of a device that went away: the link is closed as a
    // disconnect closes it, and its choice kept for the return.
    void loseLink(const std::shared_ptr<Serial>& port);
    // While the receiver set-up waits for the receiver's version reply after
    // a connection: `line` is what the last read gave (no value or empty when
    // the receiver was silent). The set-up goes out at the reply, at the last
    // line waited for, or when the receiver is silent. The line itself is
    // decoded as every other one.
    void noteSetUpReply(Serial& port, const std::optional<std::string>& line);
    // The next line of the link as the scanner cuts it: a sentence from its
    // "$", binary frames skipped. No value on a time-out or an over-long line.
    std::optional<std::string> readLine(Serial& port);
    // Tells the monitor whose receiver it is when a line or frame told more.
    void noteReceiver(const std::optional<GPSReceiverIdentity>& identity);
    // After each read of a serial link: a valid sentence ends the search for
    // the rate; no valid one for long enough starts it or moves it on.
    void searchRate(Serial& port, bool validSentence, bool bytesCame);
    // A sentence was handled: the silence watch starts again.
    void noteSentence();
    // Replaces the live link; the old object lives on while a connection test
    // still holds it.
    void setSerialPort(std::shared_ptr<Serial> port);
    std::shared_ptr<Serial> serialPort() const;
    // Sleeps up to `wait`; returns false when the reader is being stopped.
    bool readerSleep(std::chrono::milliseconds wait);
    bool stopping() const { return stopping_.load(); }

    GPSOutlets out_;
    GPSControllerTiming timing_;
    std::vector<std::unique_ptr<NMEA>> nmeaArray_;

    // Fix state, touched only on the user-interface thread.
    float sog_ = 0.0f;
    float cog_ = 0.0f;
    std::int32_t fix_ = 0;
    bool stale_ = false;
    // The last altitude above sea level a GGA gave, for the geo: URI of the
    // positions that follow it (RMC and GLL carry none).
    std::optional<double> altitudeMetres_;
    GPSControllerTiming::Clock::time_point positionDate_;
    GPSSkyTable sky_;
    GPSFixAccuracy accuracy_;
    GPSAccuracyOutlet* accuracyOutlet_ = nullptr;
    // What the history takes beside the fix: the last GSA's dilutions and a
    // GPS-only receiver's GSV count of satellites in view.
    GPSHistoryOutlet* historyOutlet_ = nullptr;
    std::optional<double> historyHdop_;
    std::optional<double> historyPdop_;
    int historyGpsInView_ = 0;
    std::function<void(std::string_view line)> lineObserver_;
    bool multiSystem_ = false;
    // The last decoded sentence was a GSA: the next one is of the same epoch
    // (one per system) and adds its used satellites.
    bool previousWasGsa_ = false;
    QTimer positionTimer_;

    std::atomic<std::uint32_t> threadCommand_{kCommandNone};
    std::atomic<std::uint64_t> readerWakeUps_{0};
    // A link whose device goes away is reopened when it comes back, from a
    // connect command until the user's disconnect.
    std::atomic<bool> autoReopen_{false};
    // The reader thread's own: the choice of the open link and the name its
    // receiver comes back under, and the choice of a link whose device is away.
    std::optional<LinkChoice> linked_;
    std::string linkedName_;
    std::optional<LinkChoice> lost_;
    std::string lostName_;
    // The monitor said, for the choice of the last connect command, that a
    // gpsd link skips the receiver set-up. Reader thread only.
    bool gpsdSetUpNoted_ = false;
    // Lines the receiver set-up still waits for the version reply; 0: it
    // waits for nothing. Reader thread only.
    int setUpLinesLeft_ = 0;
    // The link's bytes cut into lines, and lines cut but not yet read.
    // Reader thread only.
    GPSSentenceScanner scanner_{kLineTerminator, kMaxLineLength};
    std::deque<std::optional<std::string>> scannedLines_;
    // Whose receiver is on the link, and the sentence types it sent while the
    // set-up waited (GPSReceiverSetUp's bits). Reader thread only.
    GPSReceiverRecognizer recognizer_;
    std::uint32_t setUpSeen_ = 0;
    // The search for the receiver's line rate (serial links only): started
    // when bytes but no valid sentence came for rateSearchSilence after the
    // link opened; it tries kSearchRates in turn. Reader thread only.
    struct RateSearch {
        bool confirmed = false; // a valid sentence came on this link
        bool bytesSeen = false; // anything at all came
        bool active = false;
        std::size_t next = 0;
        GPSControllerTiming::Clock::time_point deadline;
    };
    RateSearch rateSearch_;
    // The last readLine() ended on a read that timed out. Reader thread only.
    bool readTimedOut_ = false;
    // A network link was just lost, or did not answer the user's connect: the
    // first retry waits one networkRetry.
    // Reader thread only.
    bool networkJustLost_ = false;
    QTimer silenceTimer_;
    mutable std::mutex choiceMutex_;
    LinkChoice choice_;

    mutable std::mutex portMutex_;
    std::shared_ptr<Serial> serialPort_;

    GPSUiHandOff handOff_;
    std::atomic<bool> stopping_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;
    // Signalled once, by stopReader(); every link the reader opens waits on it.
    std::shared_ptr<SerialWake> serialWake_;
    std::thread reader_;
};
