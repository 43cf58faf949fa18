// The connection states of GPSController with its real reader thread, on
// pseudo-terminals: the test plays the receiver on the master side and sees
// every byte the controller sends. The waits are shortened through the timing.
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <poll.h>
#include <thread>

#ifdef FIX_HAVE_GPSSIM
#include "GpsSimProcess.h"
#endif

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

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TEST_F(Link, APulledReceiverCostsNoCpuAndTheNoDataWarningFollows) {
    fixtest::PtyPair pty;
    GPSControllerTiming timing = shortTiming();
    timing.positionTimerInterval = 50ms;
    timing.noPositionTimeout = 1500ms;
    start(pty.slavePath(), "4800", timing);
    expectInitialised(pty, pty.slavePath(), "4800");
    pty.releaseSlave();
    pty.hangUp(); // every read now returns at once

    const double cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for(1s); // no events pumped: only the reader could spin
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.25);

    ASSERT_TRUE(pumpUntil([&] { return !fake.window.sheets.empty(); }));
    EXPECT_EQ(fake.window.sheets.front().first, "NSNoGPSPositionData");
    EXPECT_EQ(fake.window.beeps, 1);
    EXPECT_EQ(fake.dataReady.state(), 0);
    EXPECT_TRUE(gps->hasConnection()); // the link stays open until the user acts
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

#ifdef FIX_HAVE_GPSSIM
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
#endif

} // namespace
