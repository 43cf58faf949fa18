#include "Serial.h"

#include "PtyPair.h"
#include "SerialDevice.h"
#include "SerialWake.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using fixtest::PtyPair;

// readPortChar() waits 10 times half a second; anything well short of that means
// it gave up early or spun.
constexpr auto kByteTimeoutFloor = 4500ms;

int openDescriptors() {
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++n;
        ::closedir(dir);
    }
    return n;
}

// Waits until `fd` has input, so a test acts on bytes that really arrived.
bool waitForInput(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 2000) == 1 && (p.revents & POLLIN);
}

class SerialOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
    }
    PtyPair pty;
    Serial serial;
};

// The rate search moves an open device to another rate and keeps it raw.
TEST(SerialOpen, SetRateMovesTheOpenDeviceToAnotherRate) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Serial serial;
    EXPECT_FALSE(serial.setRate("9600")) << "closed";
    ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
    ASSERT_TRUE(serial.setRate("115200"));
    termios tio = pty.slaveSettings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B115200));
    EXPECT_EQ(tio.c_lflag, 0u) << "still raw";
    ASSERT_TRUE(serial.setRate("9600"));
    tio = pty.slaveSettings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
}

TEST(SerialOpen, RawEightNOneAtTheTableRate) {
    struct Case {
        std::optional<std::string> rate;
        speed_t speed;
    };
    const Case cases[] = {
        {"1200", B1200},   {"4800", B4800},     {"9600", B9600},     {"19200", B19200},
        {"38400", B38400}, {"57600", B57600},   {"", B4800},         {std::nullopt, B4800},
        {"9600 ", B4800},  {"115200", B115200}, {"230400", B230400}, {"460800", B460800},
        {"56000", B4800},
    };
    for (const auto& c : cases) {
        const std::string legend = c.rate ? "\"" + *c.rate + "\"" : "no rate";
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        Serial serial;
        ASSERT_TRUE(serial.openPort(pty.slavePath(), c.rate)) << legend;
        const termios tio = pty.slaveSettings();
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << legend;
        EXPECT_EQ(cfgetispeed(&tio), c.speed) << legend;
        EXPECT_EQ(tio.c_cflag & ~(CBAUD | CIBAUD), tcflag_t(CS8 | CREAD | CLOCAL)) << legend;
        EXPECT_EQ(tio.c_iflag, 0u) << legend;
        EXPECT_EQ(tio.c_oflag, 0u) << legend;
        EXPECT_EQ(tio.c_lflag, 0u) << legend;
        EXPECT_EQ(tio.c_cc[VMIN], 0) << legend;
        EXPECT_EQ(tio.c_cc[VTIME], 5) << legend;
        EXPECT_EQ(::fcntl(serial.fd(), F_GETFL) & O_NONBLOCK, 0) << legend << ": reads block";
    }
}

TEST(SerialOpen, FailuresLeaveNothingOpen) {
    const int before = openDescriptors();
    Serial missing;
    EXPECT_FALSE(missing.openPort("/nonexistent/ttyUSB9", std::string("4800")));
    EXPECT_FALSE(missing.isOpen());
    Serial notATerminal; // opens, but cannot be claimed or configured
    EXPECT_FALSE(notATerminal.openPort("/dev/null", std::string("4800")));
    EXPECT_FALSE(notATerminal.isOpen());
    EXPECT_EQ(notATerminal.fd(), -1);
    EXPECT_EQ(openDescriptors(), before);
}

TEST(SerialOpen, ExclusiveUse) {
    if (::geteuid() == 0) GTEST_SKIP() << "exclusive use does not bind root";
    PtyPair pty;
    Serial first, second;
    ASSERT_TRUE(first.openPort(pty.slavePath(), std::string("4800")));
    EXPECT_FALSE(second.openPort(pty.slavePath(), std::string("4800")));
}

TEST(SerialOpen, DescriptorZeroIsAnOpenPort) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const int savedStdin = ::dup(0);
    ::close(0); // the next open gets descriptor 0
    {
        Serial serial;
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        EXPECT_EQ(serial.fd(), 0);
        EXPECT_TRUE(serial.isOpen());
        ASSERT_TRUE(pty.send("$GPGGA,1*47\n"));
        EXPECT_EQ(serial.readPortUntilChar('\n', 256), "$GPGGA,1*47\n");
        EXPECT_EQ(serial.writePort(std::string_view("ok")), 2);
        EXPECT_EQ(pty.receiveUntil("ok", 2s), "ok");
        serial.closePort();
        EXPECT_FALSE(serial.isOpen());
        EXPECT_EQ(::fcntl(0, F_GETFD), -1) << "descriptor 0 must be closed, not leaked";
    }
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
}

TEST(SerialOpen, CloseAndDestroyReleaseTheDescriptor) {
    PtyPair pty;
    const int before = openDescriptors();
    {
        Serial serial;
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before) << "destruction closes";
    Serial serial;
    ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
    ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("9600"))) << "a second open";
    EXPECT_EQ(openDescriptors(), before + 1) << "a second open replaces the first descriptor";
    serial.closePort();
    serial.closePort();
    EXPECT_EQ(openDescriptors(), before);
}

TEST(SerialClosed, EveryOperationAnswersNeutrally) {
    Serial serial;
    EXPECT_FALSE(serial.isOpen());
    char c = 'x';
    EXPECT_FALSE(serial.readPortChar(c));
    const auto line = serial.readPortUntilChar('\n', 256);
    ASSERT_TRUE(line.has_value()) << "a closed object answers an empty buffer, not nothing";
    EXPECT_EQ(*line, "");
    EXPECT_EQ(serial.readPortLength(4), "");
    EXPECT_EQ(serial.writePort(std::string_view("abc")), 0);
    serial.flushPort();
    serial.closePort();
    EXPECT_EQ(serial.fd(), -1);
}

// readPortUntilChar(terminator, 256) over what the receiver sent: each row's
// reads in turn, on a port of its own. A line is returned with its terminator
// when it fits in 255 bytes; a longer one is dropped (nothing) and the read
// after it starts where the dropped part ended.
TEST(SerialReadUntil, LinesAtTheLimitOverLongLinesAndTerminatorZero) {
    using Read = std::pair<char, std::optional<std::string>>; // terminator, answer
    const std::string b299 = std::string(299, 'b') + "\n";
    struct Case {
        const char* legend;
        std::string sent;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"short line",
         std::string(11, 'a') + "\n$next\n",
         {{'\n', std::string(11, 'a') + "\n"}, {'\n', "$next\n"}}},
        {"255 bytes",
         std::string(254, 'a') + "\n$next\n",
         {{'\n', std::string(254, 'a') + "\n"}, {'\n', "$next\n"}}},
        {"the terminator is the 256th byte: dropped, the next line intact",
         std::string(255, 'a') + "\n$next\n",
         {{'\n', std::nullopt}, {'\n', "$next\n"}}},
        {"an over-long line: dropped, its last 44 bytes follow",
         b299,
         {{'\n', std::nullopt}, {'\n', std::string(43, 'b') + "\n"}}},
        {"terminator zero reads nothing", "$A\n", {{'\0', ""}, {'\n', "$A\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        Serial serial;
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        ASSERT_TRUE(pty.send(c.sent));
        ASSERT_TRUE(waitForInput(serial.fd()));
        for (const Read& r : c.reads)
            EXPECT_EQ(serial.readPortUntilChar(r.first, 256), r.second);
    }
}

TEST_F(SerialOnPty, ReadPortLengthReturnsWhatCame) {
    serial.setReadAttempts(2); // the byte time-out in a second
    ASSERT_TRUE(pty.send(std::string("\xA0\xA2\x00\x02xy", 6)));
    EXPECT_EQ(serial.readPortLength(4), std::string("\xA0\xA2\x00\x02", 4));
    EXPECT_EQ(serial.readPortLength(5), "xy") << "short after the byte time-out";
}

TEST_F(SerialOnPty, ByteTimeOutWaitsTheTenAttempts) {
    const auto started = Clock::now();
    const auto line = serial.readPortUntilChar('\n', 256);
    EXPECT_EQ(line, std::nullopt);
    EXPECT_GE(Clock::now() - started, kByteTimeoutFloor);
}

// The last attempt still takes a byte (two attempts here; ten by default,
// whose whole wait ByteTimeOutWaitsTheTenAttempts measures).
TEST_F(SerialOnPty, ByteDuringTheLastWaitIsReturned) {
    serial.setReadAttempts(2);
    // Every attempt takes at least half a second, so the second one is still
    // waiting at 0.7 s whatever the load.
    std::thread receiver([this] {
        std::this_thread::sleep_for(700ms);
        pty.send("Z");
    });
    char c = 0;
    const bool got = serial.readPortChar(c);
    receiver.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(c, 'Z');
}

// A vanished device is reported at once (the reader closes the link on it)
// instead of being read for the whole wait; a silent one is not.
TEST_F(SerialOnPty, VanishedDeviceIsReportedAtOnce) {
    EXPECT_FALSE(serial.gone());
    pty.releaseSlave();
    pty.hangUp(); // from now on a read answers at once with nothing, or fails
    const auto started = Clock::now();
    char c = 0;
    EXPECT_FALSE(serial.readPortChar(c));
    EXPECT_LT(Clock::now() - started, 1s) << "a vanished device was waited on";
    EXPECT_TRUE(serial.gone());
    EXPECT_TRUE(serial.isOpen()) << "the reader closes it, not the read";
    EXPECT_EQ(serial.readPortUntilChar('\n', 256), std::nullopt);
    EXPECT_EQ(serial.writePort(std::string_view("$PSRF")), 0) << "nothing can be written";
}

TEST(SerialGone, HangUpsAndDeviceErrorsAreGoneAnEmptyWaitIsNot) {
    const struct {
        const char* legend;
        short revents;
        long readResult;
        int readErrno;
        bool gone;
    } rows[] = {
        {"a byte", POLLIN, 1, 0, false},
        {"a byte that came with the hang-up", POLLIN | POLLHUP, 1, 0, false},
        {"pty whose other end closed: hang-up, nothing read", POLLIN | POLLERR | POLLHUP, 0, 0,
         true},
        {"pulled USB adapter: error, EIO", POLLERR, -1, EIO, true},
        {"node removed: ENODEV", POLLIN, -1, ENODEV, true},
        {"descriptor no longer valid", POLLNVAL, -1, EBADF, true},
        {"another reader took the byte: nothing within VTIME", POLLIN, 0, 0, false},
        {"interrupted by a signal", POLLIN, -1, EINTR, false},
        {"no byte yet on a non-blocking read", POLLIN, -1, EAGAIN, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(Serial::deviceGone(row.revents, row.readResult, row.readErrno), row.gone);
    }
}

TEST(SerialDeviceName, StableNameWhenUdevMadeOneElseThePathItself) {
    char pattern[] = "/tmp/fixwatch-names-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    PtyPair pty, other;
    const std::string stable = folder + "/usb-Maker_Receiver_123-if00-port0";
    const std::string own = folder + "/gps0";
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), stable.c_str()), 0);
    ASSERT_EQ(::symlink(other.slavePath().c_str(), (folder + "/usb-Maker_Other-if00").c_str()), 0);
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), own.c_str()), 0);
    const struct {
        const char* legend;
        std::string path, byId, expected;
    } rows[] = {
        {"the device node has a stable name", pty.slavePath(), folder, stable},
        {"the stable name is its own", stable, folder, stable},
        {"no such folder: the path as given", pty.slavePath(), "/nonexistent", pty.slavePath()},
        {"a path that leads nowhere stays", "/dev/pts/none", folder, "/dev/pts/none"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(SerialDevice::stableName(row.path, row.byId), row.expected);
    }
    std::filesystem::remove_all(folder);
}

// Another thread ends a reader's wait without touching its descriptor: in the
// wait for a byte, and in the pause after a read of a vanished device. The
// object stays open for its reader to close.
TEST(SerialWakeUp, EndsTheWaitAtOnceAndLeavesThePortOpen) {
    const struct {
        const char* legend;
        bool vanished;
    } cases[] = {{"silent receiver", false}, {"vanished receiver", true}};
    for (const auto& c : cases) {
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        auto wake = std::make_shared<SerialWake>();
        ASSERT_GE(wake->fd(), 0);
        Serial serial;
        serial.setWake(wake);
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        if (c.vanished) {
            pty.releaseSlave();
            pty.hangUp();
        }
        std::thread stopper([&] {
            std::this_thread::sleep_for(300ms);
            wake->signal();
        });
        const auto started = Clock::now();
        EXPECT_EQ(serial.readPortUntilChar('\n', 256), std::nullopt) << c.legend;
        const auto took = Clock::now() - started;
        stopper.join();
        EXPECT_LT(took, 2s) << c.legend << ": the wake did not end the wait";
        EXPECT_TRUE(serial.isOpen()) << c.legend;
        // Signalled for good: later reads return at once.
        const auto again = Clock::now();
        char byte = 0;
        EXPECT_FALSE(serial.readPortChar(byte)) << c.legend;
        EXPECT_LT(Clock::now() - again, 200ms) << c.legend;
        EXPECT_TRUE(wake->signalled()) << c.legend;
    }
}

TEST_F(SerialOnPty, AnUnsignalledWakeChangesNothing) {
    auto wake = std::make_shared<SerialWake>();
    serial.setWake(wake);
    serial.setReadAttempts(2);
    ASSERT_TRUE(pty.send("$GPGLL\n"));
    EXPECT_EQ(serial.readPortUntilChar('\n', 256), "$GPGLL\n");
    const auto started = Clock::now();
    EXPECT_EQ(serial.readPortUntilChar('\n', 256), std::nullopt);
    EXPECT_GE(Clock::now() - started, 900ms) << "the two attempts were not waited";
    EXPECT_FALSE(wake->signalled());
    EXPECT_FALSE(serial.gone()) << "a silent receiver is not a vanished one";
}

TEST_F(SerialOnPty, WritesEveryByteInOrder) {
    const std::string bytes("$PSRF100,1,4800,8,1,0\x00\xA0\xB3", 24);
    EXPECT_EQ(serial.writePort(std::string_view(bytes)), 24);
    EXPECT_EQ(pty.receiveUntil(std::string_view("\xB3", 1), 2s), bytes);
    EXPECT_EQ(serial.writePort(std::nullopt), 0);
    EXPECT_EQ(serial.writePort(std::string_view()), 0);
}

TEST_F(SerialOnPty, ShortWriteCountsTheBytesTaken) {
    // A line that takes two more bytes and then refuses: a full pipe in place of
    // the device, behind the same descriptor.
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0);
    const int capacity = ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacity, 2);
    const std::string fill(static_cast<std::size_t>(capacity) - 2, 'f');
    ASSERT_EQ(::write(pipeFds[1], fill.data(), fill.size()), static_cast<ssize_t>(fill.size()));
    ASSERT_EQ(::dup2(pipeFds[1], serial.fd()), serial.fd());
    EXPECT_EQ(serial.writePort(std::string_view("abcd")), 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST_F(SerialOnPty, FlushDropsPendingInput) {
    ASSERT_TRUE(pty.send("stale line\n"));
    ASSERT_TRUE(waitForInput(serial.fd()));
    serial.flushPort();
    ASSERT_TRUE(pty.send("$fresh\n"));
    EXPECT_EQ(serial.readPortUntilChar('\n', 256), "$fresh\n");
}

// A burst is taken in one read, so the bytes after the first line are already
// out of the device when the port is flushed or reopened: they must go as the
// device's own waiting input goes, not come back as the next line.
TEST(SerialReadAhead, FlushAndReopenDropTheBytesReadAhead) {
    const struct {
        const char* legend;
        bool reopen;
    } cases[] = {{"flush", false}, {"close and open again", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        Serial serial;
        ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        ASSERT_TRUE(pty.send("$first\n$stale\n"));
        ASSERT_TRUE(waitForInput(serial.fd()));
        EXPECT_EQ(serial.readPortUntilChar('\n', 256), "$first\n");
        if (c.reopen) {
            serial.closePort();
            ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
        } else {
            serial.flushPort();
        }
        ASSERT_TRUE(pty.send("$fresh\n"));
        EXPECT_EQ(serial.readPortUntilChar('\n', 256), "$fresh\n");
    }
}

TEST(SerialOpen, OpenDropsInputThatWasWaiting) {
    PtyPair pty;
    ASSERT_TRUE(pty.send("old\n"));
    const int probe = ::open(pty.slavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(probe, 0);
    ASSERT_TRUE(waitForInput(probe));
    ::close(probe);
    Serial serial;
    ASSERT_TRUE(serial.openPort(pty.slavePath(), std::string("4800")));
    ASSERT_TRUE(pty.send("new\n"));
    EXPECT_EQ(serial.readPortUntilChar('\n', 256), "new\n");
}

} // namespace
