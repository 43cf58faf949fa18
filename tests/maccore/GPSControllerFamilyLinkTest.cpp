// The receiver set-up in the family's own commands, on pseudo-terminals: a
// receiver that tells its family gets that family's message-rate command, or
// none when it already sends what fixwatch reads, and never $PSRF; the
// monitor names the receiver.
#include "GPSController.h"
#include "GPSFakeOutlets.h"
#include "GpsSimProcess.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

GPSControllerTiming shortTiming() {
    GPSControllerTiming t;
    t.startDelay = 200ms;
    t.unconnectedPoll = 50ms;
    t.switchDelay = 100ms;
    return t;
}

class FamilyLink : public ::testing::Test {
  protected:
    FamilyLink() { testApp(); }
    // A new controller with new outlets for each case.
    void start(const std::string& port, GPSControllerTiming timing = shortTiming()) {
        gps.reset();
        fakes = std::make_unique<FakeOutlets>();
        fakes->settings.acceptedPort = QString::fromStdString(port);
        fakes->settings.acceptedRate = "4800";
        gps = std::make_unique<GPSController>(fakes->outlets(), std::move(timing));
        gps->awakeFromNib();
    }
    std::unique_ptr<FakeOutlets> fakes;
    std::unique_ptr<GPSController> gps;
};

fixtest::GpsSimOptions family(const char* name) {
    fixtest::GpsSimOptions o;
    o.speed = 5;
    o.ttffSeconds = 1;
    o.extraArgs = {"--family", name};
    return o;
}

} // namespace

// gpssim's u-blox and MediaTek receivers send all six sentences: the set-up
// sends nothing at all, and the monitor names the receiver with its version.
TEST_F(FamilyLink, AReceiverThatSendsAllGetsNoSetUpAndIsNamed) {
    const struct {
        const char* family;
        QString named;
    } cases[] = {
        {"ublox", "#### Receiver: u-blox ROM CORE 3.01 (107888)"},
        {"mtk", "#### Receiver: MediaTek AXN_2.31_3339_13101700 (PA6H)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        fixtest::GpsSimProcess sim(family(c.family));
        ASSERT_TRUE(sim.ok()) << sim.error();
        start(sim.devicePath());
        ASSERT_TRUE(pumpUntil([&] { return fakes->monitor.contains(c.named); }, 20s));
        ASSERT_TRUE(pumpUntil([&] { return fakes->latitude.value.has_value(); }, 20s));
        // Well past the set-up's wait of 15 lines.
        ASSERT_TRUE(pumpUntil([&] { return std::stoi("0" + sim.stateValue("second")) >= 6; }, 20s));
        pumpUntil([] { return false; }, 300ms);
        EXPECT_EQ(sim.inputRecord(), "") << "nothing is sent to a receiver that sends all";
        gps.reset();
    }
}

// A MediaTek receiver without VTG gets $PMTK314; a u-blox one CFG-MSG for VTG.
TEST_F(FamilyLink, AReceiverMissingASentenceGetsItsFamilysRateCommand) {
    const std::string cfgMsgVtg("\xB5\x62\x06\x01\x03\x00\xF0\x05\x01\x00\x1A", 11);
    const struct {
        const char* legend;
        std::string banner;
        std::string expected;
    } cases[] = {
        {"MediaTek", "$PMTK011,MTKGPS*08\r\n",
         "$PMTK314,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0*28\r\n"},
        {"u-blox", "$GPTXT,01,01,02,u-blox ag - www.u-blox.com*50\r\n", cfgMsgVtg},
    };
    const char* second[] = {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
                            "$GPGLL,4807.038,N,01131.000,E,123519,A",
                            "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
                            "$GPGSV,1,1,04,04,40,083,46,05,17,308,41,09,07,344,39,12,45,112,44",
                            "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        fixtest::PtyPair pty;
        ASSERT_TRUE(pty.ok());
        start(pty.slavePath());
        ASSERT_TRUE(pumpUntil([&] { return !fakes->monitor.entries.empty(); }, 10s));
        ASSERT_TRUE(pty.send(c.banner));
        std::string wire;
        // Four seconds of five sentences: more than the set-up waits for.
        for (int s = 0; s < 4 && wire.find(c.expected) == std::string::npos; ++s) {
            for (const char* body : second)
                ASSERT_TRUE(pty.send(framed(body)));
            pumpUntil(
                [&] {
                    wire += pty.receiveFor(20ms);
                    return wire.find(c.expected) != std::string::npos;
                },
                500ms);
        }
        EXPECT_NE(wire.find(c.expected), std::string::npos) << wire;
        EXPECT_EQ(wire.find("$PSRF"), std::string::npos) << wire;
        gps.reset();
    }
}

// A receiver at 115200 while the list says 4800: its garbage is no sentence,
// so the reader tries the other rates in turn, sending nothing, and keeps
// 115200 once its sentences check out; the monitor and the rate list say so,
// and the set-up then goes out at that rate.
TEST_F(FamilyLink, AReceiverAt115200IsFoundFrom4800WithinFiveSeconds) {
    fixtest::GpsSimOptions options;
    options.speed = 5;
    options.ttffSeconds = 1;
    options.extraArgs = {"--baud", "115200"};
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    GPSControllerTiming timing = shortTiming();
    timing.rateSearchSilence = 800ms;
    timing.rateSearchDwell = 500ms;
    start(sim.devicePath(), std::move(timing));
    ASSERT_TRUE(pumpUntil([&] { return !fakes->monitor.entries.empty(); }, 10s));
    const auto opened = std::chrono::steady_clock::now();
    const bool found = pumpUntil(
        [&] { return fakes->monitor.contains("#### Receiver found at 115200 bit/s"); }, 10s);
    QStringList shown;
    for (const auto& e : fakes->monitor.entries)
        if (e.text.startsWith("####")) shown << e.text;
    ASSERT_TRUE(found) << shown.join(" | ").toStdString() << " " << sim.state();
    EXPECT_LT(std::chrono::steady_clock::now() - opened, 5s);
    EXPECT_EQ(fakes->settings.foundRate, QString("115200"));
    EXPECT_EQ(sim.stateValue("line"), "115200");

    ASSERT_TRUE(pumpUntil([&] { return fakes->latitude.value.has_value(); }, 10s));
    const std::string sixRates = framed("$PSRF103,00,00,01,01") + framed("$PSRF103,01,00,01,01") +
                                 framed("$PSRF103,02,00,01,01") + framed("$PSRF103,03,00,01,01") +
                                 framed("$PSRF103,04,00,01,01") + framed("$PSRF103,05,00,01,01");
    ASSERT_TRUE(pumpUntil([&] { return sim.waitForInput(sixRates, 20ms); }, 10s));
    // Nothing went out before: not while searching, nor at the wrong rate.
    EXPECT_EQ(sim.inputRecord().rfind(sixRates, 0), 0u) << sim.inputRecord();
}
