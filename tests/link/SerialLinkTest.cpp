#include "SerialLink.h"

#include "CommandSet.h"
#include "FakeWindow.h"
#include "LineCollector.h"
#include "PortSettings.h"
#include "PtyPair.h"
#include "WakeUps.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace fixscope;
using namespace std::chrono_literals;
using fixtest::FakeWindow;
using fixtest::LineCollector;
using fixtest::PtyPair;
using fixtest::U16;

namespace {

const std::string kColdStartBytes = "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n";

class SerialLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    bool Open(int baudIndex = 2) { return link.OpenLink(lines, U16(pty.slavePath()), baudIndex); }

    PtyPair pty;
    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window};
};

TEST_F(SerialLinkTest, OpenSendsColdStartAndDeliversLines) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(pty.receiveUntil("\n", 2s), kColdStartBytes);
    pty.send("$GPGSA,A,3*3A\r\n\n\xB0x\n");
    ASSERT_TRUE(lines.WaitForLines(3));
    const auto got = lines.Lines();
    EXPECT_EQ(got[0], u"$GPGSA,A,3*3A\r\n");
    EXPECT_EQ(got[1], u"\n");
    EXPECT_EQ(got[2], (std::u16string{0xFFB0, u'x', u'\n'}));
}

// The lines one read completes go over together; a line is never held back
// for bytes that have not come yet (the start of the next one).
TEST_F(SerialLinkTest, LinesOfOneReadGoOverTogetherAndNoneWaitsForTheNext) {
    ASSERT_TRUE(Open());
    pty.receiveUntil("\n", 2s);
    pty.send("$GPGGA,1*00\r\n$GPGSA,2*00\r\n$GPRMC,3*00\r\n");
    ASSERT_TRUE(lines.WaitForLines(3));
    EXPECT_EQ(lines.Batches(), std::vector<std::size_t>{3});

    pty.send("$GPVTG,4*00\r\n$GPG");
    ASSERT_TRUE(lines.WaitForLines(4, 2s)) << "a whole line waited for the partial one after it";
    EXPECT_EQ(lines.Lines().back(), u"$GPVTG,4*00\r\n");
    pty.send("LL,5*00\r\n");
    ASSERT_TRUE(lines.WaitForLines(5));
    EXPECT_EQ(lines.Lines().back(), u"$GPGLL,5*00\r\n");
    EXPECT_EQ(lines.Lines().size(), 5u);
}

// NUL bytes (receivers pad with them) are dropped: the sentence after them
// arrives whole, with its line end, and the next line stays a line of its own.
TEST_F(SerialLinkTest, NulBytesNeitherCutALineNorGlueTheNextOn) {
    ASSERT_TRUE(Open());
    pty.receiveUntil("\n", 2s);
    constexpr char kBytes[] = "\0\0\0$GPGSA,A,3*3A\r\n$GPGLL,5\0*00\r\n";
    pty.send(std::string_view(kBytes, sizeof kBytes - 1));
    ASSERT_TRUE(lines.WaitForLines(2));
    EXPECT_EQ(lines.Lines(),
              (std::vector<std::u16string>{u"$GPGSA,A,3*3A\r\n", u"$GPGLL,5*00\r\n"}));
}

// A gpsd of the test's own on loopback: it answers the watch request with a
// report longer than a line, which holds a sentence of its own, and then a
// sentence relayed from the receiver. Only the relayed sentence is a line.
TEST(GpsdLinkTest, LongReportsLeaveNoTailBehind) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string relayed = "$GPGSA,A,3,,,,,,,,,,,,,1.0,1.0,1.0*33\r\n";
    const std::string report =
        "{\"class\":\"SKY\",\"device\":\"/dev/ttyUSB0\",\"satellites\":[" + std::string(600, ' ') +
        "\"$GPRMC,123519,A,4807.0381,N,01131.0000,E,022.4,x,230311,,*00\"]}\r\n";
    std::thread gpsd([&] {
        const int client = ::accept(server, nullptr, nullptr);
        if (client < 0) return;
        char request[256];
        [[maybe_unused]] const ssize_t got = ::read(client, request, sizeof request);
        const std::string answer = "{\"class\":\"VERSION\"}\n" + report + relayed;
        [[maybe_unused]] const ssize_t sent = ::write(client, answer.data(), answer.size());
        // Held open until the link has read everything and closes.
        [[maybe_unused]] const ssize_t end = ::read(client, request, sizeof request);
        ::close(client);
    });

    FakeWindow window;
    LineCollector lines;
    {
        CSerialLink link{window};
        EXPECT_TRUE(link.OpenLink(
            lines, U16("gpsd://127.0.0.1:" + std::to_string(ntohs(address.sin_port))), 2));
        // The relayed sentence comes last: once it is there, so is everything
        // that came before it.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        auto arrived = [&] {
            const auto got = lines.Lines();
            return std::find(got.begin(), got.end(), U16(relayed)) != got.end();
        };
        while (!arrived() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(lines.Lines(), std::vector<std::u16string>{U16(relayed)});
    }
    ::shutdown(server, SHUT_RDWR); // ends the accept should the link never have come
    gpsd.join();
    ::close(server);
}

// Between lines the reader waits without a time-out; closing the link must
// still end that wait at once, so that the link's owner can join its reader.
TEST_F(SerialLinkTest, CloseEndsAnIdleReaderAtOnce) {
    const auto started = [&] {
        CSerialLink own{window};
        EXPECT_TRUE(own.OpenLink(lines, U16(pty.slavePath()), 2));
        pty.receiveUntil("\n", 2s);
        pty.send("$GPGGA,1*00\r\n");
        EXPECT_TRUE(lines.WaitForLines(1));
        std::this_thread::sleep_for(300ms); // the reader is back in its wait
        EXPECT_TRUE(own.CloseLink());
        return std::chrono::steady_clock::now();
    }(); // the link goes here and joins its reader
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
}

TEST_F(SerialLinkTest, PortEntryWithParenthesesAndAbsolutePath) {
    // The entry names the device inside its last parentheses, under /dev.
    const std::string path = pty.slavePath(); // /dev/pts/N
    ASSERT_EQ(path.rfind("/dev/", 0), 0u);
    const std::u16string entry = u"Simulated receiver (" + U16(path.substr(5)) + u")";
    ASSERT_TRUE(link.OpenLink(lines, entry, 2));
    EXPECT_EQ(pty.receiveUntil("\n", 2s), kColdStartBytes);
    EXPECT_FALSE(link.OpenLink(lines, u"Nothing here (ttyNONE9)", 2));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.OpenLink(lines, U16(path), 9)) << "no such baud-rate index";
}

TEST_F(SerialLinkTest, PortSettingsRawAt8N1WithTheChosenRate) {
    struct Row {
        int index;
        speed_t constant; // B0: set through the arbitrary-rate interface
        std::uint32_t rate;
    };
    const Row rows[] = {{2, B4800, 4800}, {8, B115200, 115200}, {7, B57600, 57600}, {4, B0, 14400}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rate);
        ASSERT_TRUE(Open(r.index));
        const termios tio = pty.slaveSettings();
        if (r.constant != B0) {
            EXPECT_EQ(cfgetospeed(&tio), r.constant);
        }
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(ReadBaudRate(fd), r.rate);
        ::close(fd);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(tio.c_cc[VMIN], 0);
        EXPECT_EQ(tio.c_cc[VTIME], 1);
        link.CloseLink();
    }
}

TEST_F(SerialLinkTest, GapOfMoreThan100msDropsThePartialLine) {
    ASSERT_TRUE(Open());
    pty.receiveUntil("\n", 2s);
    pty.send("$GPRMC,lost");
    std::this_thread::sleep_for(300ms);
    pty.send("tail\r\n$GPGSA\r\n");
    ASSERT_TRUE(lines.WaitForLines(2));
    EXPECT_EQ(lines.Lines()[0], u"tail\r\n");
    EXPECT_EQ(lines.Lines()[1], u"$GPGSA\r\n");
}

TEST_F(SerialLinkTest, SendLineCutsAt253UnitsAndLowBytes) {
    ASSERT_TRUE(Open());
    pty.receiveUntil("\n", 2s);
    link.SendLine(std::u16string(300, u'A'));
    EXPECT_EQ(pty.receiveUntil("\n", 2s), std::string(253, 'A') + "\r\n");
    link.SendLine(u"\x0124x");
    EXPECT_EQ(pty.receiveUntil("\n", 2s), "$x\r\n");
    link.CloseLink();
    EXPECT_TRUE(link.SendLine(u"closed")) << "a write to a closed link is not reported";
}

TEST_F(SerialLinkTest, LineInFlightDuringCloseIsStillHandledAndNoOtherFollows) {
    ASSERT_TRUE(Open());
    pty.receiveUntil("\n", 2s);
    lines.Hold(true);
    pty.send("one\r\ntwo\r\n");
    ASSERT_TRUE(lines.WaitForLines(1));
    // The reader waits inside the hand-off; the close must not wait for it.
    EXPECT_TRUE(link.CloseLink());
    EXPECT_FALSE(link.IsOpen());
    // Re-opening at once works, and the old reader never reads the new link.
    ASSERT_TRUE(Open());
    EXPECT_EQ(pty.receiveUntil("\n", 2s), kColdStartBytes);
    lines.Hold(false);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(lines.Lines().size(), 1u) << "'two' belonged to the closed link's reader";
    pty.send("three\r\n");
    ASSERT_TRUE(lines.WaitForLines(2));
    EXPECT_EQ(lines.Lines()[1], u"three\r\n");
}

TEST_F(SerialLinkTest, OldReaderNeverReadsAReusedDescriptor) {
    // Open, close and open again many times while the receiver talks: every
    // line must arrive exactly once, whole.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Open());
        link.CloseLink();
    }
    ASSERT_TRUE(Open());
    pty.drain();
    pty.send("last\r\n");
    ASSERT_TRUE(lines.WaitForLines(1));
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Lines()[0], u"last\r\n");
}

TEST_F(SerialLinkTest, VanishedDeviceDoesNotSpin) {
    pty.releaseSlave();
    ASSERT_TRUE(Open());
    pty.receiveUntil("\n", 2s);
    pty.hangUp();
    std::this_thread::sleep_for(100ms);
    // A reader retrying without a pause would wake thousands of times; this
    // one looks for the device twice a second.
    const auto wakeUps = fixtest::WakeUpsOver([&] { return link.ReaderWakeUps(); }, 800ms);
    EXPECT_LE(wakeUps, fixtest::MostWakeUps(800ms, 500ms));
    EXPECT_TRUE(link.CloseLink());
}

// Only a terminal is a receiver: anything else given as the port is refused
// with ENOTTY before a byte is written or a setting changed.
TEST_F(SerialLinkTest, NonTerminalPortIsRefusedAndLeftUntouched) {
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "port-is-a-capture.pgl";
    const std::string fifo = dir + "port-is-a.fifo";
    const std::string capture =
        "$GPGGA,120000.000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,*00\r\n";
    std::ofstream(file, std::ios::binary) << capture;
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader on the FIFO: whatever the link wrote into it would be readable here.
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);

    struct Row {
        const char* legend;
        std::string path;
    };
    for (const Row& row :
         {Row{"regular file", file}, Row{"/dev/null", "/dev/null"}, Row{"FIFO", fifo}}) {
        SCOPED_TRACE(row.legend);
        struct stat before {};
        ASSERT_EQ(::stat(row.path.c_str(), &before), 0);
        errno = 0;
        EXPECT_FALSE(link.OpenLink(lines, U16(row.path), 2));
        EXPECT_EQ(errno, ENOTTY);
        EXPECT_FALSE(link.IsOpen());
        struct stat after {};
        ASSERT_EQ(::stat(row.path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), capture);
    char byte = 0;
    EXPECT_EQ(::read(fifoReader, &byte, 1), 0) << "nothing was written into the FIFO";
    ::close(fifoReader);
    ::unlink(fifo.c_str());
    ::unlink(file.c_str());
}

class FailingStart : public CSerialLink {
  public:
    using CSerialLink::CSerialLink;

  protected:
    bool StartReader(const std::shared_ptr<LinkChannel>&, LineHandOff&,
                     std::optional<SerialTarget>) override {
        return false;
    }
};

TEST_F(SerialLinkTest, ReaderThatCannotStartClosesTheLink) {
    FailingStart failing(window);
    EXPECT_FALSE(failing.OpenLink(lines, U16(pty.slavePath()), 2));
    EXPECT_FALSE(failing.IsOpen());
    // The descriptor was closed: the slave can be opened again by the real link.
    ASSERT_TRUE(Open());
}

class ReplayTest : public ::testing::Test {
  protected:
    std::string Capture(const std::string& bytes) {
        // One file per test process: ctest runs the cases of this class side by side.
        const std::string path =
            ::testing::TempDir() + "replay_test_" + std::to_string(::getpid()) + ".pgl";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window};
};

TEST_F(ReplayTest, ReplaysLinesUntilEndOfFileReadOnly) {
    const std::string path = Capture("$GPGSA,1\r\n$GPRMC,2\n$GPGSV,no line feed");
    window.replayFile = path;
    struct stat before {};
    ::stat(path.c_str(), &before);
    ASSERT_TRUE(link.OpenLink(lines, kReplayEntry, 2));
    ASSERT_TRUE(lines.WaitForEnd());
    link.SendLine(u"$PSRF151,01*0F"); // fails on the read-only file
    EXPECT_EQ(lines.Lines(), (std::vector<std::u16string>{u"$GPGSA,1\r\n", u"$GPRMC,2\n"}));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(lines.Ended(), 1) << "the end is reported once";
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_size, before.st_size);
    link.CloseLink();
}

TEST_F(ReplayTest, CancelledChoiceFails) {
    window.replayFile.reset();
    EXPECT_FALSE(link.OpenLink(lines, kReplayEntry, 2));
    EXPECT_FALSE(link.IsOpen());
}

// fixscope's own recording (UTF-16LE behind a byte-order mark) replays as the
// lines it recorded.
TEST_F(ReplayTest, RecordingReplaysAsTheLinesItHolds) {
    auto wide = [](std::string_view ascii) {
        std::string out;
        for (const char c : ascii)
            out += std::string{c, '\0'};
        return out;
    };
    struct Row {
        const char* legend;
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    const Row rows[] = {
        {"two lines",
         "\xFF\xFE" + wide("$GPGSA,1\r\n$GPRMC,2\n"),
         {u"$GPGSA,1\r\n", u"$GPRMC,2\n"}},
        {"a unit above 255 is no received byte",
         "\xFF\xFE" + wide("$A") + "\x30\x01" + wide("\n"),
         {u"$A?\n"}},
        {"a cut last unit is dropped", "\xFF\xFE" + wide("$B\n") + "\n", {u"$B\n"}},
        {"the mark alone", "\xFF\xFE", {}},
        {"a line feed as the first unit", "\xFF\xFE" + wide("\n$C\n"), {u"\n", u"$C\n"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        window.replayFile = Capture(r.bytes);
        LineCollector collected;
        CSerialLink replay{window};
        ASSERT_TRUE(replay.OpenLink(collected, kReplayEntry, 0));
        ASSERT_TRUE(collected.WaitForEnd());
        EXPECT_EQ(collected.Lines(), r.lines);
        replay.CloseLink();
    }
}

TEST_F(ReplayTest, CorpusCaptureDeliversItsLines) {
    const std::string path = std::string(FIX_CORPUS_DIR) + "/bu353s4.pgl";
    ASSERT_EQ(::access(path.c_str(), R_OK), 0) << "no capture at " << path;
    window.replayFile = path;
    ASSERT_TRUE(link.OpenLink(lines, kReplayEntry, 0));
    ASSERT_TRUE(lines.WaitForEnd());
    EXPECT_EQ(lines.Lines().size(), 90u); // CORPUS.tsv: 90 lines, all LF-ended
}

} // namespace
