// Quorlin against the simulated receiver gpssim: what gpssim records of its
// input is exactly what the commands put on the wire, gpssim understands them,
// and its version line ends the reading of reply lines.
#include "ByteString.h"
#include "Quorlin.h"
#include "Serial.h"

#include "GpsSimProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using fixtest::bytes;
using fixtest::GpsSimProcess;

// A hot reset: gpssim answers it with its start-up text, version line first.
const std::string kHotReset = "$PSRF104,0,0,0,96000,237759,1946,12,0";

TEST(QuorlinWithGpssim, BytesOnTheWireAsTheReceiverRecordsThem) {
    GpsSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    Serial serial;
    ASSERT_TRUE(serial.openPort(sim.devicePath(), std::string("4800")));
    ASSERT_TRUE(sim.clearInputRecord());
    Quorlin quorlin;
    quorlin.setPort(&serial, sim.devicePath(), "4800");
    quorlin.initialize();
    quorlin.setNMEA();
    quorlin.setWAAS(true);
    quorlin.setDebug();

    const std::string expected =
        "$PSRF100,1,4800,8,1,0*0E\r\n"
        "$PSRF103,00,00,01,01*25\r\n$PSRF103,01,00,01,01*24\r\n$PSRF103,02,00,01,01*27\r\n"
        "$PSRF103,03,00,01,01*26\r\n$PSRF103,04,00,01,01*21\r\n$PSRF103,05,00,01,01*20\r\n"
        "$PSRF100,0,4800,8,1,0*0F\r\n" +
        bytes({0xA0, 0xA2, 0x00, 0x07, 0x85, 0x01, 0, 0, 0, 0, 0, 0x00, 0x86, 0xB0, 0xB3}) +
        bytes({0xA0, 0xA2, 0x00, 0x18, 0x81, 0x02, 1, 1, 1, 1,    1,    1,    1,    1,    1,   1, 1,
               1,    1,    1,    0,    0,    0,    0, 0, 0, 0x12, 0xC0, 0x01, 0x63, 0xB0, 0xB3}) +
        "$PSRF105,1*3E\r\n";
    ASSERT_TRUE(sim.waitForInput("$PSRF105,1*3E\r\n", 5s));
    EXPECT_EQ(sim.inputRecord(), expected);
    // The receiver understood them: back in NMEA at 4800, SBAS on, debug data on.
    EXPECT_EQ(sim.stateValue("protocol"), "nmea");
    EXPECT_EQ(sim.stateValue("baud"), "4800");
    EXPECT_EQ(sim.stateValue("waas"), "1");
    EXPECT_EQ(sim.stateValue("devdata"), "1");
    EXPECT_EQ(sim.stateValue("rates"), "1,1,1,1,1,1");
}

TEST(QuorlinWithGpssim, WaitForInitializeStopsAtTheVersionLine) {
    GpsSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    Serial serial;
    ASSERT_TRUE(serial.openPort(sim.devicePath(), std::string("4800")));
    Quorlin quorlin;
    quorlin.setPort(&serial, sim.devicePath(), "4800");
    ASSERT_TRUE(quorlin.sendNMEACommand(kHotReset));
    quorlin.waitForInitialize();
    // The line after gpssim's version line is the second line of its start-up text.
    const auto next = serial.readPortUntilChar('\n', 256);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->rfind("$PSRFTXT,Version2:", 0), 0u) << *next;
}

TEST(QuorlinWithGpssim, IdentAnswersTheVersionLine) {
    GpsSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    // A second way onto the line, opened before ident claims the port, to have
    // the receiver reset once ident has asked for NMEA.
    const int other = ::open(sim.devicePath().c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(other, 0);
    std::thread resetter([&] {
        if (sim.waitForInput("$PSRF100,1,4800,8,1,0*0E\r\n", 10s)) {
            const std::string reset = kHotReset + Quorlin::nmeaTrailer(kHotReset);
            (void)!::write(other, reset.data(), reset.size());
        }
    });
    Quorlin quorlin;
    quorlin.setPort(nullptr, sim.devicePath(), "4800");
    const auto version = quorlin.ident();
    resetter.join();
    ::close(other);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->rfind("Version:GSW", 0), 0u) << *version;
    EXPECT_EQ(version->substr(version->size() - 2), "\r\n");
    EXPECT_EQ(quorlin.serialPort(), nullptr);
}

} // namespace
