// A receiver that goes away and comes back, on real pseudo-terminals: how the
// link tells a vanished device from a silent one, waits for it without
// spinning, finds it again under its stable name and reopens it at the same
// rate; and which other process holds a device.
#include "DeviceHolders.h"
#include "FakeWindow.h"
#include "LineCollector.h"
#include "LinkChannel.h"
#include "PtyPair.h"
#include "ReceiverIdentity.h"
#include "SerialLink.h"
#include "WakeUps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace fixscope;
using namespace std::chrono_literals;
using fixtest::FakeWindow;
using fixtest::LineCollector;
using fixtest::PtyPair;

namespace {

constexpr const char* kColdStart = "$PSRF104";
constexpr int kBaud9600 = 3; // index into kBaudRates

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// A folder of the test's own that stands in for /dev/serial/by-id.
class ByIdFolder {
  public:
    ByIdFolder() {
        char pattern[] = "/tmp/fixscope-by-id-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~ByIdFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // (Re)points the link `name` at `target`; returns the link's path.
    std::string Link(const std::string& name, const std::string& target) const {
        const std::string link = path_ + "/" + name;
        ::unlink(link.c_str());
        return ::symlink(target.c_str(), link.c_str()) == 0 ? link : std::string();
    }
    void Unlink(const std::string& name) const { ::unlink((path_ + "/" + name).c_str()); }

  private:
    std::string path_;
};

speed_t SlaveSpeed(const PtyPair& pty) {
    const termios settings = pty.slaveSettings();
    return cfgetospeed(&settings);
}

// How a read on a descriptor ends, for each way a device can be there or not.
TEST(LinkChannelLoss, ReadOutcomeOfLiveSilentAndVanishedDevices) {
    struct Row {
        const char* legend;
        // Makes the pty behave as the row says; returns the descriptor the
        // channel reads (owned by the channel), or -1 to skip.
        int (*prepare)(PtyPair& pty);
        LinkChannel::ReadResult expected;
    };
    const Row rows[] = {
        {"a byte waiting",
         [](PtyPair& pty) {
             pty.send("$");
             return ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
         },
         LinkChannel::ReadResult::Byte},
        {"a silent receiver: nothing within 100 ms",
         [](PtyPair& pty) {
             return ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
         },
         LinkChannel::ReadResult::Timeout},
        {"hang-up: the other end closed and the node went with it",
         [](PtyPair& pty) {
             const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
             const std::string node = pty.slavePath();
             pty.releaseSlave();
             pty.hangUp();
             EXPECT_NE(::access(node.c_str(), F_OK), 0) << "the pty's node outlived its master";
             return fd;
         },
         LinkChannel::ReadResult::Failed},
        {"I/O error: reads fail with EIO (a pty's master once its slave closed)",
         [](PtyPair& pty) {
             const int fd = ::dup(pty.masterFd());
             pty.releaseSlave();
             char c;
             const int probe = ::dup(pty.masterFd());
             const bool eio = ::read(probe, &c, 1) < 0 && errno == EIO;
             ::close(probe);
             EXPECT_TRUE(eio) << "this row no longer exercises EIO";
             return fd;
         },
         LinkChannel::ReadResult::Failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        const int fd = row.prepare(pty);
        ASSERT_GE(fd, 0);
        LinkChannel channel(fd, false);
        std::uint8_t byte = 0;
        EXPECT_EQ(channel.ReadByte(byte), row.expected);
    }
}

class LinkLoss : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(byId.ok()); }

    ByIdFolder byId;
    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window};
};

// A USB receiver pulled out and plugged back in: the node goes, a new one
// comes (here another /dev/pts/N), and the stable name follows it.
TEST_F(LinkLoss, NodeRemovedAndCreatedAgainUnderItsStableNameIsReopenedAtTheSameRate) {
    auto first = std::make_unique<PtyPair>();
    const std::string port = byId.Link("usb-Test_Receiver-if00-port0", first->slavePath());
    ASSERT_FALSE(port.empty());
    first->releaseSlave(); // only the link holds it, as with a real device
    ASSERT_TRUE(link.OpenLink(lines, U16(port), kBaud9600));
    first->receiveUntil("\n", 2s); // the cold start
    first->send("$GPGGA,1*00\r\n");
    ASSERT_TRUE(lines.WaitForLines(1));

    // Held here, the old number stays taken, so the receiver comes back as
    // another node, as a USB receiver may.
    const int oldNumber = ::open(first->slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(oldNumber, 0);
    first->hangUp();
    byId.Unlink("usb-Test_Receiver-if00-port0");
    ASSERT_TRUE(lines.WaitForEvents(1, 2s)) << "the loss was not noticed within 2 s";
    EXPECT_EQ(lines.Events().front(), "lost " + port);
    EXPECT_TRUE(link.IsOpen()) << "the link stays open while the receiver is away";

    // The link looks for the receiver's name twice a second.
    const auto wakeUps = fixtest::WakeUpsOver([&] { return link.ReaderWakeUps(); }, 800ms);
    EXPECT_LE(wakeUps, fixtest::MostWakeUps(800ms, 500ms)) << "waiting for the receiver spins";
    EXPECT_EQ(lines.Events().size(), 1u);

    PtyPair second;
    ASSERT_TRUE(second.ok());
    ASSERT_NE(second.slavePath(), first->slavePath());
    ASSERT_FALSE(byId.Link("usb-Test_Receiver-if00-port0", second.slavePath()).empty());
    ASSERT_TRUE(lines.WaitForEvents(2, 2s)) << "not reopened within 2 s of its return";
    EXPECT_EQ(lines.Events()[1], "restored " + port);
    EXPECT_EQ(SlaveSpeed(second), B9600) << "reopened at another rate";

    second.send("$GPRMC,2*00\r\n");
    ASSERT_TRUE(lines.WaitForLines(2));
    EXPECT_EQ(lines.Lines().back(), u"$GPRMC,2*00\r\n");
    EXPECT_EQ(second.receiveFor(300ms).find(kColdStart), std::string::npos)
        << "a returning receiver was cold-started";
    link.CloseLink();
    ::close(oldNumber);
}

// A hang-up that leaves the node in place (the device is still there and can
// be opened again at once): lost, then found again on the same path.
TEST_F(LinkLoss, HangUpWithTheNodeInPlaceIsReopenedOnTheSamePath) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(link.OpenLink(lines, U16(pty.slavePath()), 2));
    pty.receiveUntil("\n", 2s);
    const int own = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(own, 0);
    if (::ioctl(own, TIOCVHANGUP) != 0) {
        ::close(own);
        GTEST_SKIP() << "hanging up a terminal needs CAP_SYS_ADMIN";
    }
    ::close(own);
    ASSERT_TRUE(lines.WaitForEvents(2, 3s));
    EXPECT_EQ(lines.Events(),
              (std::vector<std::string>{"lost " + pty.slavePath(), "restored " + pty.slavePath()}));
    pty.send("$GPGSA,3*00\r\n");
    ASSERT_TRUE(lines.WaitForLines(1));
    EXPECT_EQ(lines.Lines().back(), u"$GPGSA,3*00\r\n");
}

TEST_F(LinkLoss, ClosingWhileTheReceiverIsAwayEndsTheWaitAndNothingFollows) {
    auto pty = std::make_unique<PtyPair>();
    const std::string port = byId.Link("receiver", pty->slavePath());
    pty->releaseSlave();
    ASSERT_TRUE(link.OpenLink(lines, U16(port), 2));
    pty->hangUp();
    ASSERT_TRUE(lines.WaitForEvents(1, 2s));
    link.CloseLink();
    EXPECT_FALSE(link.IsOpen());

    PtyPair back;
    byId.Link("receiver", back.slavePath());
    // A link still waiting would find it within one look (every 500 ms).
    std::this_thread::sleep_for(900ms);
    EXPECT_EQ(lines.Events().size(), 1u) << "a closed link was reopened";
    EXPECT_EQ(back.receiveFor(100ms), "") << "something was written to the returned device";
}

TEST(ReceiverIdentityTest, StableNameWhenUdevMadeOneElseThePathItself) {
    ByIdFolder byId;
    PtyPair pty, other;
    ASSERT_TRUE(byId.ok() && pty.ok() && other.ok());
    const std::string stable = byId.Link("usb-Maker_Receiver_123-if00-port0", pty.slavePath());
    byId.Link("usb-Maker_Other_456-if00-port0", other.slavePath());
    ByIdFolder elsewhere;
    const std::string ownLink = elsewhere.Link("gps0", pty.slavePath());
    struct Row {
        const char* legend;
        std::string path, folder, expected;
    } rows[] = {
        {"the device node has a stable name", pty.slavePath(), byId.path(), stable},
        {"a link elsewhere to it has the same stable name", ownLink, byId.path(), stable},
        {"the stable name is its own identity", stable, byId.path(), stable},
        {"no stable name: the path as given", ownLink, "/nonexistent-by-id", ownLink},
        {"a path that leads nowhere stays as it is", "/dev/pts/none", byId.path(), "/dev/pts/none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(ReceiverIdentity(row.path, row.folder), row.expected);
    }
}

// Another process with the device open (as a GPS daemon would have it).
TEST(DeviceHoldersTest, AnotherProcessHoldingTheDeviceIsNamedAndTheLinkRefusesToShareIt) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    struct stat st {};
    ASSERT_EQ(::stat(pty.slavePath().c_str(), &st), 0);
    EXPECT_TRUE(DeviceHolders(st.st_rdev).empty()) << "this process's own descriptors count";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) ::_exit(1);
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    std::vector<DeviceHolder> holders;
    for (int i = 0; i < 100 && holders.empty(); ++i) {
        std::this_thread::sleep_for(20ms);
        holders = DeviceHolders(st.st_rdev);
    }
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0], (DeviceHolder{child, "sleep"}));
    EXPECT_EQ(DescribeHolders(holders), "in use by sleep (process " + std::to_string(child) + ")");

    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window};
    EXPECT_FALSE(link.OpenLink(lines, U16(pty.slavePath()), 2));
    EXPECT_EQ(pty.receiveFor(100ms), "") << "the cold start went to a shared device";

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(link.OpenLink(lines, U16(pty.slavePath()), 2));
    link.CloseLink();
}

} // namespace
