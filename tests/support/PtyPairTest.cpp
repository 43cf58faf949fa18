#include "PtyPair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace std::chrono_literals;

// The helper must hand over bytes unchanged in both directions (no echo, no CR
// translation), or every serial test built on it would test the line discipline.
TEST(PtyPair, PassesBytesUnchangedBothWays) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);

    const std::string fromReceiver = "$GPRMC,1*3A\r\n\xB0\n";
    ASSERT_TRUE(pty.send(fromReceiver));
    std::string got(64, '\0');
    usleep(50'000);
    ssize_t n = ::read(fd, got.data(), got.size());
    ASSERT_GT(n, 0);
    got.resize(static_cast<size_t>(n));
    EXPECT_EQ(got, fromReceiver);
    EXPECT_EQ(pty.receiveFor(50ms), "") << "the slave must not echo";

    const std::string toReceiver = "$PSRF100,1,4800,8,1,0*0E\r\n";
    ASSERT_EQ(::write(fd, toReceiver.data(), toReceiver.size()), (ssize_t)toReceiver.size());
    EXPECT_EQ(pty.receiveUntil("\n", 1s), toReceiver);
    ::close(fd);
}

TEST(PtyPair, HangUpMakesSlaveReadsEndAtOnce) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    pty.releaseSlave();
    pty.hangUp();
    char c;
    ssize_t n = ::read(fd, &c, 1);
    EXPECT_LE(n, 0);
    ::close(fd);
}
