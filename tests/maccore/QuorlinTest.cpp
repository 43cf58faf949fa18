#include "Quorlin.h"
#include "ByteString.h"
#include "Serial.h"

#include "PtyPair.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using fixtest::PtyPair;

using fixtest::bytes;

const std::string kPacket133On =
    bytes({0xA0, 0xA2, 0x00, 0x07, 0x85, 0x01, 0, 0, 0, 0, 0, 0x00, 0x86, 0xB0, 0xB3});
const std::string kPayload129At4800 =
    bytes({0x81, 0x02, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0x12, 0xC0});

TEST(QuorlinFraming, Sentences) {
    struct Case {
        std::string body;
        const char* wire;
    };
    const Case cases[] = {
        {Quorlin::serialPortBody(1, "4800"), "$PSRF100,1,4800,8,1,0*0E\r\n"},
        {Quorlin::serialPortBody(0, "4800"), "$PSRF100,0,4800,8,1,0*0F\r\n"},
        {Quorlin::serialPortBody(1, "38400"), "$PSRF100,1,38400,8,1,0*3D\r\n"},
        {Quorlin::serialPortBody(1, "fast"), "$PSRF100,1,fast,8,1,0*02\r\n"},
        {Quorlin::messageRateBody(0), "$PSRF103,00,00,01,01*25\r\n"},
        {Quorlin::messageRateBody(5), "$PSRF103,05,00,01,01*20\r\n"},
        {"$PSRF105,1", "$PSRF105,1*3E\r\n"},
        {"$", "$*00\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.body + Quorlin::nmeaTrailer(c.body), c.wire) << c.body;
}

TEST(QuorlinFraming, BinaryPackets) {
    struct Case {
        const char* legend;
        std::string payload;
        std::string packet;
    };
    const Case cases[] = {
        {"DGPS source SBAS", Quorlin::dgpsSourcePayload(true), kPacket133On},
        {"DGPS source none", Quorlin::dgpsSourcePayload(false),
         bytes({0xA0, 0xA2, 0x00, 0x07, 0x85, 0, 0, 0, 0, 0, 0, 0x00, 0x85, 0xB0, 0xB3})},
        {"switch to NMEA at 4800", Quorlin::switchToNMEAPayload("4800"),
         bytes({0xA0, 0xA2, 0x00, 0x18}) + kPayload129At4800 + bytes({0x01, 0x63, 0xB0, 0xB3})},
        {"empty payload", "", bytes({0xA0, 0xA2, 0, 0, 0, 0, 0xB0, 0xB3})},
        {"checksum keeps 15 bits", std::string(300, '\xFF'),
         bytes({0xA0, 0xA2, 0x01, 0x2C}) + std::string(300, '\xFF') +
             bytes({0x2A, 0xD4, 0xB0, 0xB3})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quorlin::binaryPacket(c.payload), c.packet) << c.legend;
    EXPECT_EQ(Quorlin::binaryPacket(std::string(0x10000, 'x')), std::nullopt)
        << "a payload the length field cannot hold";
}

TEST(QuorlinFraming, RateFieldOfTheSwitchToNMEA) {
    const std::pair<const char*, unsigned> cases[] = {
        {"4800", 0x12C0}, {"38400", 0x9600}, {"1200", 0x04B0}, {"fast", 0},
        {"", 0},          {" 9600", 0x2580}, {"96oo", 96},
    };
    for (const auto& [rate, field] : cases) {
        const auto payload = Quorlin::switchToNMEAPayload(rate);
        ASSERT_EQ(payload.size(), 24u) << rate;
        EXPECT_EQ(static_cast<unsigned char>(payload[22]) << 8 |
                      static_cast<unsigned char>(payload[23]),
                  field)
            << rate;
    }
    EXPECT_EQ(Quorlin::rateValue("-12"), -12);
    EXPECT_EQ(Quorlin::rateValue("99999999999"), 2147483647);
}

// The receiver end of a link opened at 4800, and a Quorlin on it.
class QuorlinOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        quorlin.setPort(&serial, pty.slavePath(), "4800");
    }
    // Everything the commands put on the line, once `last` has arrived.
    std::string wire(std::string_view last) { return pty.receiveUntil(last, 3s); }

    PtyPair pty;
    Serial serial;
    Quorlin quorlin;
};

TEST_F(QuorlinOnPty, CommandsOnTheWire) {
    quorlin.initialize();
    EXPECT_EQ(wire("\n"), "$PSRF100,1,4800,8,1,0*0E\r\n");

    quorlin.setNMEA();
    EXPECT_EQ(wire("$PSRF103,05,00,01,01*20\r\n"), "$PSRF103,00,00,01,01*25\r\n"
                                                   "$PSRF103,01,00,01,01*24\r\n"
                                                   "$PSRF103,02,00,01,01*27\r\n"
                                                   "$PSRF103,03,00,01,01*26\r\n"
                                                   "$PSRF103,04,00,01,01*21\r\n"
                                                   "$PSRF103,05,00,01,01*20\r\n");
    quorlin.setDebug();
    EXPECT_EQ(wire("\n"), "$PSRF105,1*3E\r\n");

    quorlin.setWAAS(true);
    const std::string packet129 =
        bytes({0xA0, 0xA2, 0x00, 0x18}) + kPayload129At4800 + bytes({0x01, 0x63, 0xB0, 0xB3});
    EXPECT_EQ(wire(packet129), "$PSRF100,0,4800,8,1,0*0F\r\n" + kPacket133On + packet129);
}

TEST_F(QuorlinOnPty, AnswersWhetherTheCommandWentOut) {
    EXPECT_TRUE(quorlin.sendNMEACommand("$PSRF105,1"));
    EXPECT_TRUE(quorlin.sendCommand(Quorlin::dgpsSourcePayload(false)));
    pty.drain();
    Quorlin unlinked;
    EXPECT_FALSE(unlinked.sendNMEACommand("$PSRF105,1"));
    EXPECT_FALSE(unlinked.sendCommand("x"));
    serial.closePort();
    EXPECT_FALSE(quorlin.sendNMEACommand("$PSRF105,1"));
    EXPECT_FALSE(quorlin.sendCommand("x"));
}

// The link's descriptor is replaced by a pipe with room for `room` more bytes,
// so that the line refuses what follows; `taken()` answers what it accepted.
class LineThatFills {
  public:
    LineThatFills(Serial& serial, std::size_t room) {
        if (::pipe2(fds_, O_NONBLOCK) != 0) return;
        const int capacity = ::fcntl(fds_[1], F_SETPIPE_SZ, 4096);
        fill_ = static_cast<std::size_t>(capacity) - room;
        const std::string filler(fill_, 'f');
        ok_ = ::write(fds_[1], filler.data(), fill_) == static_cast<ssize_t>(fill_) &&
              ::dup2(fds_[1], serial.fd()) == serial.fd();
    }
    ~LineThatFills() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    bool ok() const { return ok_; }
    std::string taken() {
        std::string all(8192, '\0');
        const ssize_t n = ::read(fds_[0], all.data(), all.size());
        return n > static_cast<ssize_t>(fill_) ? all.substr(fill_, n - fill_) : std::string();
    }

  private:
    int fds_[2] = {-1, -1};
    std::size_t fill_ = 0;
    bool ok_ = false;
};

// A Quorlin on a link of its own at 4800, for one row of a table.
struct LinkedQuorlin {
    LinkedQuorlin() {
        ok = pty.ok() && serial.openPort(pty.slavePath(), std::string("4800"));
        quorlin.setPort(&serial, pty.slavePath(), "4800");
    }
    PtyPair pty;
    Serial serial;
    Quorlin quorlin;
    bool ok = false;
};

// A line that takes only part of a command: nothing follows the bytes that did
// not go out, and a command cut short is answered as a failure.
TEST(QuorlinOnAFullLine, NothingFollowsWhatTheLineRefused) {
    const std::string toBinary = "$PSRF100,0,4800,8,1,0*0F\r\n";
    struct Case {
        const char* legend;
        std::size_t room;
        // The command; its answer, or nothing for one that answers nothing.
        std::function<std::optional<bool>(Quorlin&)> send;
        std::optional<bool> answer;
        std::string taken;
    };
    const auto debugOn = [](Quorlin& q) -> std::optional<bool> {
        return q.sendNMEACommand("$PSRF105,1");
    };
    const Case cases[] = {
        {"a body cut short gets no trailer", 4, debugOn, false, "$PSR"},
        {"a trailer written short is a failure", 12, debugOn, false, "$PSRF105,1*3"},
        {"WAAS stays binary when message 133 fails, and no 129 follows", toBinary.size() + 5,
         [](Quorlin& q) -> std::optional<bool> {
             q.setWAAS(true);
             return std::nullopt;
         },
         std::nullopt, toBinary + kPacket133On.substr(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        LinkedQuorlin linked;
        ASSERT_TRUE(linked.ok);
        LineThatFills line(linked.serial, c.room);
        ASSERT_TRUE(line.ok());
        EXPECT_EQ(c.send(linked.quorlin), c.answer);
        EXPECT_EQ(line.taken(), c.taken);
    }
}

// The wait for the receiver after the switch to NMEA ends at its version
// line, after fifteen lines, or at an over-long line; the next read gets
// what follows.
TEST(QuorlinWaitForInitialize, StopsAtTheVersionLineOrAfterFifteenLines) {
    std::string twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += "$GPGSV,line" + std::to_string(i) + "\r\n";
    struct Case {
        const char* legend;
        std::string sent;
        std::string next;
    };
    const Case cases[] = {
        {"the version line, after noise and a sentence",
         "$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n"
         "\xA0\xA2 binary start-up noise\r\n"
         "junk $Version 2.3.2-GSW2-2.05.024\r\n"
         "$GPRMC,after\r\n",
         "$GPRMC,after\r\n"},
        {"fifteen lines at most", twenty, "$GPGSV,line16\r\n"},
        {"an over-long line: the version line is not reached",
         std::string(300, 'x') + "\n$Version 1\r\n", std::string(44, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        LinkedQuorlin linked;
        ASSERT_TRUE(linked.ok);
        ASSERT_TRUE(linked.pty.send(c.sent));
        linked.quorlin.waitForInitialize();
        EXPECT_EQ(linked.serial.readPortUntilChar('\n', 256), c.next);
    }
}

TEST(QuorlinIdent, AsksOnALinkOfItsOwnAndAnswersTheVersion) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    std::string heard;
    std::thread receiver([&] {
        heard = pty.receiveUntil("\r\n", 5s);
        pty.send("$GPGGA,,,,,,0,00,,,M,,M,,*66\r\n"
                 "$PSRF150,1*3E\r\n"
                 "$Version 2.3.2-GSW2-2.05.024-C1Prod1.1\r\n"
                 "$GPRMC,later\r\n");
    });
    Serial other;
    Quorlin quorlin;
    quorlin.setPort(&other, pty.slavePath(), "4800");
    const auto version = quorlin.ident();
    receiver.join();
    EXPECT_EQ(heard, "$PSRF100,1,4800,8,1,0*0E\r\n");
    EXPECT_EQ(version, "Version 2.3.2-GSW2-2.05.024-C1Prod1.1\r\n");
    EXPECT_EQ(quorlin.serialPort(), nullptr) << "ident leaves the object without a link";
    // Its own link is closed again: the port can be opened afresh.
    Serial again;
    EXPECT_TRUE(again.openPort(pty.slavePath(), std::string("4800")));
}

TEST(QuorlinIdent, PortThatCannotBeOpened) {
    Serial link;
    Quorlin quorlin;
    quorlin.setPort(&link, "/nonexistent/ttyUSB9", "4800");
    EXPECT_EQ(quorlin.ident(), std::nullopt);
    EXPECT_EQ(quorlin.serialPort(), nullptr);
}

} // namespace
