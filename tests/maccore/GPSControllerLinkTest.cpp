// The connection states of GPSController with its real reader thread, on
// pseudo-terminals: the test plays the receiver on the master side and sees
// every byte the controller sends. The waits are shortened through the timing.
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "GPSHostLookup.h"
#include "GPSSilentResolver.h"
#include "PtyPair.h"
#include "Quorlin.h"
#include "SerialDevice.h"
#include "WakeUps.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "GpsSimProcess.h"
#include "GpsdProcess.h"

namespace {

using namespace std::chrono_literals;

const std::string kSixRates = framed("$PSRF103,00,00,01,01") + framed("$PSRF103,01,00,01,01") +
                              framed("$PSRF103,02,00,01,01") + framed("$PSRF103,03,00,01,01") +
                              framed("$PSRF103,04,00,01,01") + framed("$PSRF103,05,00,01,01");

GPSControllerTiming shortTiming() {
    GPSControllerTiming t;
    t.startDelay = 200ms;
    t.unconnectedPoll = 50ms;
    t.switchDelay = 100ms;
    return t;
}

// A command is taken between two reads. A live receiver ends a line every
// second; this line end, dropped by the checksum test, ends the reader's wait
// on the silent test receiver so the command is taken at once.
constexpr const char* kLineEnd = "\r\n";

QString openLine(const std::string& port, const char* rate) {
    return QString::fromStdString("#### Open " + port + " at " + rate);
}

class Link : public ::testing::Test {
  protected:
    Link() { testApp(); }

    void start(const std::string& port, const char* rate,
               GPSControllerTiming timing = shortTiming()) {
        fake.settings.acceptedPort = QString::fromStdString(port);
        fake.settings.acceptedRate = rate;
        gps = std::make_unique<GPSController>(fake.outlets(), std::move(timing));
        gps->awakeFromNib();
    }

    // Plays the receiver through the connection: the version line ends the
    // wait for start-up output, then the six message rates must arrive.
    void expectInitialised(fixtest::PtyPair& pty, const std::string& port, const char* rate) {
        ASSERT_TRUE(pumpUntil([&] { return fake.monitor.contains(openLine(port, rate)); }));
        ASSERT_TRUE(pty.send("$Version 2.3.2-GSW2-2.05.024-C1Prod1.1\r\n"));
        const std::string wire = pty.receiveUntil(kSixRates, 10s);
        EXPECT_NE(wire.find(kSixRates), std::string::npos) << wire;
        EXPECT_TRUE(gps->hasConnection());
    }

    FakeOutlets fake;
    std::unique_ptr<GPSController> gps;
};

TEST_F(Link, ConnectsByItselfThenDecodesVerifiedLinesOnly) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    start(pty.slavePath(), "4800");
    EXPECT_EQ(fake.window.centers, 1);
    EXPECT_EQ(fake.compass.range, GPSController::kCompassRange);
    expectInitialised(pty, pty.slavePath(), "4800");
    // The status line is shown as not decoded, followed by its line end.
    EXPECT_EQ(fake.monitor.entries.front(),
              (FakeMonitor::Entry{openLine(pty.slavePath(), "4800"), false}));

    ASSERT_TRUE(pty.send("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n"));
    ASSERT_TRUE(pty.send(framed("$GPZDA,201530.00,04,07,2002,00,00")));
    ASSERT_TRUE(pty.send(framed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,")));
    ASSERT_TRUE(pumpUntil([&] { return fake.latitude.value.has_value(); }));
    EXPECT_NEAR(*fake.latitude.value, 48.1173f, 1e-4);
    EXPECT_EQ(fake.utc.text, "12:35:19");
    EXPECT_TRUE(fake.monitor.contains("$GPZDA,201530.00,04,07,2002,00,00"));
    for (const auto& e : fake.monitor.entries)
        EXPECT_FALSE(e.text.endsWith(",46.9,M,,")) << "a line with a bad checksum was shown";
}

// Every line after the connection is decoded and shown, also while the
// receiver set-up still waits for the receiver's version reply: a slow
// receiver shows its sentences at once. The set-up goes out at the reply, or
// after as many lines as it waits for.
TEST_F(Link, EveryLineAfterConnectingIsShownWhetherOrNotTheVersionReplyCame) {
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,";
    const std::string zda = "$GPZDA,201530.00,04,07,2002,00,00";
    const std::string version = "$Version 2.3.2-GSW2-2.05.024-C1Prod1.1";
    std::vector<std::string> fifteen;
    for (int i = 0; i < Quorlin::kInitializeLines; ++i)
        fifteen.push_back("$GPZDA,2015" + std::to_string(10 + i) + ".00,04,07,2002,00,00");
    const struct {
        const char* legend;
        std::vector<std::string> lines; // framed unless they start with "$Version"
        bool setUpExpected;             // the six message rates go out
    } rows[] = {
        {"no version reply yet", {gga, zda}, false},
        {"lines before and after the version reply", {zda, version, gga}, true},
        {"as many lines as the set-up waits for, without a reply", fifteen, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        fake.monitor.entries.clear();
        fixtest::PtyPair pty;
        ASSERT_TRUE(pty.ok());
        start(pty.slavePath(), "4800");
        ASSERT_TRUE(
            pumpUntil([&] { return fake.monitor.contains(openLine(pty.slavePath(), "4800")); }));
        for (const std::string& line : row.lines)
            ASSERT_TRUE(pty.send(line.starts_with("$Version") ? line + "\r\n" : framed(line)));
        for (const std::string& line : row.lines) {
            if (line.starts_with("$Version")) continue;
            EXPECT_TRUE(
                pumpUntil([&] { return fake.monitor.contains(QString::fromStdString(line)); }, 10s))
                << line << " was not shown";
        }
        if (row.setUpExpected) {
            const std::string wire = pty.receiveUntil(kSixRates, 10s);
            EXPECT_NE(wire.find(kSixRates), std::string::npos) << wire;
        }
        gps.reset();
    }
}

TEST_F(Link, NoPortMeansNoAutomaticConnection) {
    fake.settings.hasPorts = false;
    start("/dev/null", "4800");
    std::this_thread::sleep_for(400ms); // past the start delay
    pumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(gps->threadCommand(), GPSController::kCommandNone);
    EXPECT_FALSE(gps->hasConnection());
    EXPECT_TRUE(fake.monitor.entries.empty());
}

TEST_F(Link, NewPortAndRateWhileConnectedSwitchesTheReceiverOverTheOldLink) {
    fixtest::PtyPair oldPty, newPty;
    ASSERT_TRUE(oldPty.ok() && newPty.ok());
    start(oldPty.slavePath(), "4800");
    expectInitialised(oldPty, oldPty.slavePath(), "4800");
    ASSERT_TRUE(oldPty.send(framed("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")));
    ASSERT_TRUE(pumpUntil([&] { return fake.compass.enabled; }));
    const int resetsBefore = fake.satellites.resets;

    fake.settings.selectedPort = QString::fromStdString(newPty.slavePath());
    fake.settings.selectedRate = "9600";
    gps->onGPSSettingsChange();
    ASSERT_TRUE(oldPty.send(kLineEnd));
    const std::string rateSwitch = framed("$PSRF100,1,9600,8,1,0");
    const std::string wire = oldPty.receiveUntil(rateSwitch, 10s);
    EXPECT_NE(wire.find(rateSwitch), std::string::npos) << wire;

    expectInitialised(newPty, newPty.slavePath(), "9600");
    // The display was reset when the old link closed.
    EXPECT_GT(fake.satellites.resets, resetsBefore);
    EXPECT_FALSE(fake.compass.enabled);
    EXPECT_FALSE(fake.cog.value);
    EXPECT_EQ(gps->sog(), 0.0f);
    // Nothing more goes out on the old link.
    EXPECT_EQ(oldPty.receiveFor(200ms), "");
}

TEST_F(Link, DisconnectClosesTheLinkAndResetsTheDisplay) {
    fixtest::PtyPair pty;
    start(pty.slavePath(), "4800");
    expectInitialised(pty, pty.slavePath(), "4800");
    const int resetsBefore = fake.satellites.resets;
    gps->closeConnection();
    ASSERT_TRUE(pty.send(kLineEnd));
    ASSERT_TRUE(pumpUntil([&] { return fake.satellites.resets > resetsBefore; }));
    EXPECT_FALSE(gps->hasConnection());
    EXPECT_EQ(fake.dataReady.state(), 0);
    // Closing again is nothing; connecting again works.
    gps->closeConnection();
    EXPECT_EQ(gps->threadCommand(), GPSController::kCommandNone);
    // The reader takes the command as soon as it is given, so only its
    // outcome can be awaited here, not the queued command itself.
    gps->onGPSConnect();
    ASSERT_TRUE(pumpUntil([&] { return gps->hasConnection(); }));
}

TEST_F(Link, APortThatCannotBeOpenedShowsTheSheetAndNoMonitorLine) {
    start("/nonexistent/ttyGPS", "4800");
    ASSERT_TRUE(pumpUntil([&] { return !fake.window.sheets.empty(); }));
    EXPECT_EQ(fake.window.sheets.front(),
              (std::pair<QString, QString>{"NSUnableToOpenPort", "/nonexistent/ttyGPS"}));
    EXPECT_FALSE(gps->hasConnection());
    for (const auto& e : fake.monitor.entries)
        EXPECT_FALSE(e.text.startsWith("#### Open"));
}

// A folder of the test's own that stands in for /dev/serial/by-id: the port
// is given as a link in it, which follows the receiver to its new device.
class ByIdFolder {
  public:
    ByIdFolder() {
        char pattern[] = "/tmp/fixwatch-by-id-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~ByIdFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    bool ok() const { return !path_.empty(); }
    std::string link(const std::string& name, const std::string& target) const {
        const std::string at = path_ + "/" + name;
        ::unlink(at.c_str());
        return ::symlink(target.c_str(), at.c_str()) == 0 ? at : std::string();
    }
    void unlink(const std::string& name) const { ::unlink((path_ + "/" + name).c_str()); }

  private:
    std::string path_;
};

int countOf(const FakeMonitor& monitor, const QString& text) {
    int n = 0;
    for (const auto& e : monitor.entries)
        n += e.text == text;
    return n;
}

constexpr const char* kReceiverName = "usb-Test_Receiver-if00-port0";

// Pulled out: the link closes as a disconnect closes it, a monitor line names
// the port, no alert comes (not even the no-position warning), and waiting for
// the receiver costs nothing. Plugged back in (a new device under the same
// stable name): connected again by itself, receiver commands included.
TEST_F(Link, APulledReceiverIsClosedAndNamedThenReconnectedByItselfWhenItReturns) {
    ByIdFolder byId;
    ASSERT_TRUE(byId.ok());
    auto first = std::make_unique<fixtest::PtyPair>();
    const std::string port = byId.link(kReceiverName, first->slavePath());
    GPSControllerTiming timing = shortTiming();
    timing.positionTimerInterval = 50ms;
    timing.noPositionTimeout = 300ms;
    start(port, "9600", timing);
    expectInitialised(*first, port, "9600");
    const int resetsBefore = fake.satellites.resets;
    first->releaseSlave();
    first->hangUp();
    byId.unlink(kReceiverName);

    const QString gone = QString::fromStdString("#### Receiver disconnected: " + port);
    ASSERT_TRUE(pumpUntil([&] { return fake.monitor.contains(gone); }, 2s))
        << "the loss was not shown within 2 s";
    EXPECT_FALSE(gps->hasConnection());
    EXPECT_EQ(fake.dataReady.state(), 0);
    EXPECT_GT(fake.satellites.resets, resetsBefore);

    // The reader looks for the receiver's name every returnCheck.
    const auto wakeUps = fixtest::WakeUpsOver([&] { return gps->readerWakeUps(); }, 600ms);
    EXPECT_LE(wakeUps, fixtest::MostWakeUps(600ms, timing.returnCheck))
        << "waiting for the receiver spins";
    pumpUntil([] { return false; }, 500ms); // several no-position periods
    EXPECT_TRUE(fake.window.sheets.empty()) << "an alert while the receiver is away";
    EXPECT_EQ(countOf(fake.monitor, gone), 1);

    fixtest::PtyPair second;
    ASSERT_FALSE(byId.link(kReceiverName, second.slavePath()).empty());
    ASSERT_TRUE(pumpUntil([&] { return countOf(fake.monitor, openLine(port, "9600")) == 2; }, 2s))
        << "not reopened within 2 s of its return";
    ASSERT_TRUE(second.send("$Version 2.3.2-GSW2-2.05.024-C1Prod1.1\r\n"));
    const std::string wire = second.receiveUntil(kSixRates, 10s);
    EXPECT_NE(wire.find(kSixRates), std::string::npos) << wire;
    ASSERT_TRUE(second.send(framed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,")));
    ASSERT_TRUE(pumpUntil([&] { return fake.latitude.value.has_value(); }));
    EXPECT_TRUE(gps->hasConnection());
}

// Disconnect while the receiver is away: it is not reopened when it returns,
// until the user connects again.
TEST_F(Link, DisconnectWhileAwayStopsTheReopeningAndConnectReopens) {
    ByIdFolder byId;
    ASSERT_TRUE(byId.ok());
    auto first = std::make_unique<fixtest::PtyPair>();
    const std::string port = byId.link(kReceiverName, first->slavePath());
    start(port, "4800");
    expectInitialised(*first, port, "4800");
    first->releaseSlave();
    first->hangUp();
    byId.unlink(kReceiverName);
    ASSERT_TRUE(pumpUntil([&] { return !gps->hasConnection(); }, 2s));
    gps->closeConnection();

    fixtest::PtyPair second;
    ASSERT_FALSE(byId.link(kReceiverName, second.slavePath()).empty());
    pumpUntil([] { return false; }, 1500ms);
    EXPECT_EQ(countOf(fake.monitor, openLine(port, "4800")), 1) << "reopened after a disconnect";
    EXPECT_EQ(second.receiveFor(100ms), "");

    gps->onGPSConnect();
    ASSERT_TRUE(pumpUntil([&] { return countOf(fake.monitor, openLine(port, "4800")) == 2; }, 3s));
    EXPECT_TRUE(gps->hasConnection());
}

// A receiver that is there but sends nothing turns the lamp red after the
// silence time, long before the no-position warning; the link stays.
TEST_F(Link, ASilentReceiverTurnsTheLampRedAtOnce) {
    fixtest::PtyPair pty;
    GPSControllerTiming timing = shortTiming();
    timing.silence = 400ms;
    start(pty.slavePath(), "4800", timing);
    expectInitialised(pty, pty.slavePath(), "4800");
    ASSERT_TRUE(pty.send(framed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,")));
    ASSERT_TRUE(pumpUntil([&] { return fake.dataReady.state() == 2; }));
    pumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(fake.dataReady.state(), 2) << "red before the silence time";
    EXPECT_TRUE(pumpUntil([&] { return fake.dataReady.state() == 0; }, 1s));
    EXPECT_TRUE(gps->hasConnection());
    EXPECT_TRUE(fake.window.sheets.empty());
    ASSERT_TRUE(pty.send(framed("$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,")));
    EXPECT_TRUE(pumpUntil([&] { return fake.dataReady.state() == 2; }));
}

// Another process holds the device: the alert names it, and the link is not opened.
TEST_F(Link, APortHeldByAnotherProcessNamesItInTheAlert) {
    fixtest::PtyPair pty;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) ::_exit(1);
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    struct stat st {};
    ASSERT_EQ(::stat(pty.slavePath().c_str(), &st), 0);
    for (int i = 0; i < 100 && SerialDevice::holders(st.st_rdev).empty(); ++i)
        std::this_thread::sleep_for(20ms);
    start(pty.slavePath(), "4800");
    const bool shown = pumpUntil([&] { return !fake.window.sheets.empty(); });
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(fake.window.sheets.front().second,
              QString::fromStdString(pty.slavePath() + ": in use by sleep (process " +
                                     std::to_string(child) + ")"));
    EXPECT_FALSE(gps->hasConnection());
    EXPECT_EQ(pty.receiveFor(100ms), "") << "receiver commands went to a shared device";
}

TEST_F(Link, NoPositionWarningComesOncePerTimeOutAndOnlyWhileConnected) {
    auto now = GPSControllerTiming::Clock::now();
    GPSControllerTiming timing = shortTiming();
    timing.positionTimerInterval = std::chrono::hours(1); // ticks are driven by hand
    timing.now = [&] { return now; };
    fixtest::PtyPair pty;

    FakeOutlets unconnected;
    GPSController idle(unconnected.outlets(), timing);
    now += 200s;
    idle.positionTimer();
    EXPECT_TRUE(unconnected.window.sheets.empty());

    start(pty.slavePath(), "4800", timing);
    expectInitialised(pty, pty.slavePath(), "4800");
    pumpUntil([] { return false; }, 100ms); // the connect's display reset
    const auto connected = now;
    const struct {
        std::chrono::seconds at;
        std::size_t warnings;
    } ticks[] = {{15s, 0}, {90s, 0}, {105s, 1}, {120s, 1}, {180s, 1}, {196s, 2}};
    for (const auto& tick : ticks) {
        now = connected + tick.at;
        gps->positionTimer();
        EXPECT_EQ(fake.window.sheets.size(), tick.warnings) << "at " << tick.at.count() << " s";
    }
}

TEST_F(Link, QuitReleasesAReaderBlockedInAHandOff) {
    fixtest::PtyPair pty;
    start(pty.slavePath(), "4800");
    expectInitialised(pty, pty.slavePath(), "4800");
    // No events are processed from here on, so the reader blocks handing this over.
    ASSERT_TRUE(pty.send(framed("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,")));
    std::this_thread::sleep_for(300ms);
    gps.reset(); // joins the reader; a dead-lock here fails the test by its time-out
    pumpUntil([] { return false; }, 100ms);
    EXPECT_FALSE(fake.latitude.value); // the dropped hand-off never ran
}

// True when the master sees the program's side of the pty closed.
bool slaveClosed(const fixtest::PtyPair& pty) {
    pollfd p{pty.masterFd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
}

// Quitting while the reader waits for a byte on a silent receiver. The reader
// must not be left reading a descriptor that another thread closed: the stop
// wakes its wait, and the reader closes its own link before the join returns.
// Sending a partial line first puts the reader at the start of a fresh
// half-second wait, so a stop that only closed the descriptor would have to
// sit that wait out.
TEST_F(Link, QuitWakesAReaderWaitingOnASilentReceiverAndTheReaderClosesItsLink) {
    fixtest::PtyPair pty;
    start(pty.slavePath(), "4800");
    expectInitialised(pty, pty.slavePath(), "4800");
    pty.releaseSlave();
    ASSERT_TRUE(pty.send("$GP"));
    std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(slaveClosed(pty));

    const auto started = std::chrono::steady_clock::now();
    gps->stopReader();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, 250ms) << "the stop waited out the reader's read";
    EXPECT_FALSE(gps->hasConnection());
    EXPECT_TRUE(slaveClosed(pty)) << "the link was not closed";
    // Stopping again, or destroying the controller, touches nothing.
    gps->stopReader();
}

TEST_F(Link, SimulatedReceiverIsInitialisedAndFollowsARateChange) {
    fixtest::GpsSimOptions options;
    options.speed = 5;
    options.ttffSeconds = 1;
    fixtest::GpsSimProcess sim(options);
    // The controller's hand-offs need the event loop while the test waits.
    auto waitForInput = [&](const std::string& bytes, std::chrono::seconds limit) {
        return pumpUntil([&] { return sim.waitForInput(bytes, 20ms); }, limit);
    };
    ASSERT_TRUE(sim.ok()) << sim.error();
    start(sim.devicePath(), "4800");
    ASSERT_TRUE(waitForInput(kSixRates, 30s));
    ASSERT_TRUE(pumpUntil([&] { return fake.latitude.value.has_value(); }, 30s));
    EXPECT_TRUE(fake.monitor.contains(openLine(sim.devicePath(), "4800")));

    fake.settings.selectedPort = QString::fromStdString(sim.devicePath());
    fake.settings.selectedRate = "9600";
    ASSERT_TRUE(sim.clearInputRecord());
    gps->onGPSSettingsChange();
    ASSERT_TRUE(waitForInput(framed("$PSRF100,1,9600,8,1,0"), 10s));
    ASSERT_TRUE(waitForInput(kSixRates, 30s));
    EXPECT_EQ(sim.stateValue("baud"), "9600");
    ASSERT_TRUE(
        pumpUntil([&] { return fake.monitor.contains(openLine(sim.devicePath(), "9600")); }));
}

// A network receiver (tcp://) that does not answer yet: the alert and a
// monitor line say why, and the reader tries again by itself, cheaply and
// without another alert. Once gpssim serves the port the controller connects,
// sets the receiver up and decodes the fix with no call from the test; gpssim
// killed is a lost link named in the monitor, and gpssim started again on the
// same port is found again the same way.
TEST_F(Link, ANetworkReceiverIsTriedUntilItAnswersAndFoundAgainAfterItWentAway) {
    const int tcpPort = fixtest::FreeLoopbackPort();
    ASSERT_GT(tcpPort, 0);
    const std::string source = "tcp://127.0.0.1:" + std::to_string(tcpPort);
    const QString opened = QString::fromStdString("#### Open " + source);
    GPSControllerTiming timing = shortTiming();
    timing.networkRetry = 300ms;
    start(source, "4800", timing);

    const QString refused = QString::fromStdString(source + ": connection refused");
    ASSERT_TRUE(pumpUntil([&] { return !fake.window.sheets.empty(); }, 5s)) << "no alert";
    EXPECT_EQ(fake.window.sheets.front(),
              (std::pair<QString, QString>{"NSUnableToReachReceiver", refused}));
    EXPECT_TRUE(fake.monitor.contains("#### " + refused));
    EXPECT_FALSE(gps->hasConnection());
    const auto retries = fixtest::WakeUpsOver([&] { return gps->readerWakeUps(); }, 700ms);
    EXPECT_GE(retries, 2u) << "not tried again";
    EXPECT_LE(retries, fixtest::MostWakeUps(700ms, timing.networkRetry)) << "the retries spin";
    pumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(fake.window.sheets.size(), 1u) << "a retry raised another alert";

    fixtest::GpsSimOptions options;
    options.speed = 5;
    options.ttffSeconds = 1;
    options.extraArgs = {"--tcp", std::to_string(tcpPort)};
    auto sim = std::make_unique<fixtest::GpsSimProcess>(options);
    ASSERT_TRUE(sim->ok()) << sim->error();
    auto waitForInput = [&](const std::string& bytes, std::chrono::seconds limit) {
        return pumpUntil([&] { return sim->waitForInput(bytes, 20ms); }, limit);
    };
    {
        SCOPED_TRACE("gpssim started");
        EXPECT_TRUE(waitForInput(kSixRates, 10s)) << "not set up: " << sim->inputRecord();
        EXPECT_TRUE(pumpUntil([&] { return fake.latitude.value.has_value(); }, 20s))
            << "no fix decoded";
        EXPECT_EQ(countOf(fake.monitor, opened), 1);
        EXPECT_TRUE(gps->hasConnection());
    }

    ASSERT_EQ(::kill(sim->pid(), SIGKILL), 0);
    sim.reset();
    const QString gone =
        QString::fromStdString("#### Receiver disconnected: " + source + ": connection closed");
    {
        SCOPED_TRACE("gpssim killed");
        ASSERT_TRUE(pumpUntil([&] { return fake.monitor.contains(gone); }, 3s))
            << "the loss was not shown";
        EXPECT_FALSE(gps->hasConnection());
        EXPECT_FALSE(fake.latitude.value.has_value()) << "the old fix stayed on show";
        const auto wakeUps = fixtest::WakeUpsOver([&] { return gps->readerWakeUps(); }, 700ms);
        EXPECT_LE(wakeUps, fixtest::MostWakeUps(700ms, timing.networkRetry))
            << "waiting for its return spins";
        pumpUntil([] { return false; }, 300ms);
        EXPECT_EQ(fake.window.sheets.size(), 1u) << "an alert while the receiver is away";
    }

    sim = std::make_unique<fixtest::GpsSimProcess>(options);
    ASSERT_TRUE(sim->ok()) << sim->error();
    {
        SCOPED_TRACE("gpssim started again");
        EXPECT_TRUE(waitForInput(kSixRates, 10s)) << "not set up: " << sim->inputRecord();
        EXPECT_TRUE(pumpUntil([&] { return fake.latitude.value.has_value(); }, 20s))
            << "no fix decoded after the return";
        EXPECT_EQ(countOf(fake.monitor, opened), 2);
        EXPECT_EQ(countOf(fake.monitor, gone), 1);
        EXPECT_TRUE(gps->hasConnection());
    }
}

// A network receiver whose host name is never answered: the alert says "no
// answer within" the time-out, the reader tries again, and the controller
// quits at once while its reader waits for a look-up.
TEST_F(Link, AHostNameNeverAnsweredIsReportedInTimeAndNeverHoldsTheQuit) {
    GPSSilentResolver dns;
    GPSControllerTiming timing = shortTiming();
    timing.network = GPSNetworkAccess{300ms, dns.resolver()};
    timing.networkRetry = 50ms;
    const std::string source = "tcp://gps.never.answers:10110";
    start(source, "4800", timing);
    const QString why = QString::fromStdString(source + ": no answer within 300 ms");
    ASSERT_TRUE(pumpUntil([&] { return !fake.window.sheets.empty(); }, 3s))
        << "no alert: the look-up held the reader";
    EXPECT_EQ(fake.window.sheets.front(),
              (std::pair<QString, QString>{"NSUnableToReachReceiver", why}));

    ASSERT_TRUE(pumpUntil([&] { return dns.calls() >= 3; }, 5s)) << "not tried again";
    const auto quitting = std::chrono::steady_clock::now();
    gps.reset(); // stops and joins the reader
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, 500ms)
        << "the quit waited for the look-up";
    EXPECT_EQ(fake.window.sheets.size(), 1u) << "a retry raised another alert";
}

// A network receiver whose name is unknown is tried again every networkRetry,
// from the first failure on: the look-ups, one an attempt, come that far apart.
TEST_F(Link, AnUnreachableNetworkReceiverIsTriedAgainEveryRetryInterval) {
    struct Calls {
        std::mutex mutex;
        std::vector<std::chrono::steady_clock::time_point> at;
    };
    auto calls = std::make_shared<Calls>();
    auto count = [calls] {
        std::lock_guard lock(calls->mutex);
        return calls->at.size();
    };
    GPSControllerTiming timing = shortTiming();
    timing.networkRetry = 300ms;
    timing.network.resolver = [calls](const std::string&, std::uint16_t) {
        std::lock_guard lock(calls->mutex);
        calls->at.push_back(std::chrono::steady_clock::now());
        return GPSHostAddresses{EAI_NONAME, {}};
    };
    start("tcp://gps.unknown.name:10110", "4800", timing);
    ASSERT_TRUE(pumpUntil([&] { return count() >= 4; }, 5s)) << "not tried again";
    gps.reset();
    EXPECT_EQ(fake.window.sheets.size(), 1u);
    std::lock_guard lock(calls->mutex);
    for (std::size_t i = 1; i < calls->at.size(); ++i) {
        SCOPED_TRACE("attempt " + std::to_string(i + 1));
        // The reader's sleep may end a little early on a busy machine, never at once.
        EXPECT_GE(calls->at[i] - calls->at[i - 1], 250ms) << "tried again too soon";
    }
}

// A listening socket on 127.0.0.1 at a port the system chose, closed at the end.
class LoopbackListener {
  public:
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            close();
        else
            port_ = ntohs(addr.sin_port);
    }
    ~LoopbackListener() { close(); }
    int port() const { return port_; }
    // The next connection, or -1 when none comes within `timeout` (events
    // are pumped meanwhile: the controller's hand-offs need them).
    int accept(std::chrono::milliseconds timeout) {
        int client = -1;
        pumpUntil(
            [&] {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 0) == 1) client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                return client >= 0;
            },
            timeout);
        return client;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A server that drops the link and goes away a moment later, as a gpsd that
// is killed closes its clients before its listening socket. The reader waits
// one retry interval before it connects again, so it neither catches the
// dying server in that moment nor reports the loss twice.
TEST_F(Link, ANetworkLinkDroppedByADyingServerIsRetriedOnlyAfterTheRetryInterval) {
    LoopbackListener server;
    ASSERT_GT(server.port(), 0);
    const std::string source = "tcp://127.0.0.1:" + std::to_string(server.port());
    GPSControllerTiming timing = shortTiming();
    timing.networkRetry = 1500ms;
    start(source, "4800", timing);
    const int link = server.accept(5s);
    ASSERT_GE(link, 0) << "no connection";
    const std::string version = "$Version 2.3.2-GSW2-2.05.024-C1Prod1.1\r\n";
    ASSERT_EQ(::send(link, version.data(), version.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(version.size()));
    std::string wire;
    ASSERT_TRUE(pumpUntil(
        [&] {
            char buf[256];
            pollfd p{link, POLLIN, 0};
            if (::poll(&p, 1, 0) == 1) {
                const ssize_t n = ::recv(link, buf, sizeof buf, 0);
                if (n > 0) wire.append(buf, static_cast<std::size_t>(n));
            }
            return wire.find(kSixRates) != std::string::npos;
        },
        10s))
        << "not set up: " << wire;

    ::close(link);
    const QString gone =
        QString::fromStdString("#### Receiver disconnected: " + source + ": connection closed");
    ASSERT_TRUE(pumpUntil([&] { return fake.monitor.contains(gone); }, 3s));
    const int caught = server.accept(300ms); // still listening: the server's last moment
    if (caught >= 0) ::close(caught);
    server.close();
    pumpUntil([] { return false; }, 2s); // past the first retry, which is refused
    EXPECT_LT(caught, 0) << "reconnected to the dying server at once";
    EXPECT_EQ(countOf(fake.monitor, gone), 1);
    EXPECT_EQ(countOf(fake.monitor, QString::fromStdString("#### Open " + source)), 1);
    EXPECT_TRUE(fake.window.sheets.empty()) << "an alert for a retry";
    EXPECT_FALSE(gps->hasConnection());
}

} // namespace
