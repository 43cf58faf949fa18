// gpssim --family and --baud on a real pty: the family's answers reach the
// device, and a device at another rate than the receiver's reads garbage.
#include "GpsSimProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using fixtest::GpsSimOptions;
using fixtest::GpsSimProcess;
using Clock = std::chrono::steady_clock;

namespace {

class Port {
  public:
    Port(const std::string& path, speed_t speed) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0) setSpeed(speed);
    }
    ~Port() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void setSpeed(speed_t speed) {
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        ::tcsetattr(fd_, TCSANOW, &tio);
        ::tcflush(fd_, TCIFLUSH);
    }
    bool write(std::string_view b) {
        return ::write(fd_, b.data(), b.size()) == static_cast<ssize_t>(b.size());
    }
    // Reads until `needle` came or `timeout` passed; with an empty needle,
    // until at least `atLeast` bytes came.
    std::string readUntil(std::string_view needle, std::chrono::milliseconds timeout,
                          std::size_t atLeast = 0) {
        std::string got;
        const auto deadline = Clock::now() + timeout;
        while (needle.empty() ? got.size() < atLeast : got.find(needle) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

  private:
    int fd_ = -1;
};

GpsSimOptions options(std::vector<std::string> extra) {
    GpsSimOptions o;
    o.speed = 10;
    o.ttffSeconds = 0;
    o.utc = "2011-03-23T12:35:19";
    o.extraArgs = std::move(extra);
    return o;
}

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

} // namespace

TEST(GpsSimFamily, MediaTekAnswersOnTheLine) {
    GpsSimProcess sim(options({"--family", "mtk"}));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Port port(sim.devicePath(), B4800);
    ASSERT_TRUE(port.ok());
    EXPECT_NE(port.readUntil("$PMTK010,001*2E\r\n", 3s).find("$PMTK011,MTKGPS*08\r\n"),
              std::string::npos);
    ASSERT_TRUE(port.write("$PMTK103*30\r\n"));
    EXPECT_NE(port.readUntil("$PMTK001,103,3*32\r\n", 3s).find("$PMTK001,103,3*32\r\n"),
              std::string::npos);
    ASSERT_TRUE(port.write("$PMTK605*31\r\n"));
    EXPECT_NE(port.readUntil("$PMTK705,", 3s).find("$PMTK705,"), std::string::npos);
    EXPECT_EQ(sim.stateValue("family"), "mtk");
}

TEST(GpsSimFamily, UbloxAcknowledgesUbxAndSendsNavPvtBeforeTheSentences) {
    GpsSimProcess sim(options({"--family", "ublox"}));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Port port(sim.devicePath(), B4800);
    ASSERT_TRUE(port.ok());
    const std::string pvtHead = bytes({0xB5, 0x62, 0x01, 0x07, 0x5C, 0x00});
    const std::string got = port.readUntil("$GPRMC", 3s);
    EXPECT_NE(got.find("$GPTXT,01,01,02,u-blox ag - www.u-blox.com*50\r\n"), std::string::npos);
    const auto pvt = got.find(pvtHead);
    ASSERT_NE(pvt, std::string::npos);
    EXPECT_EQ(got[pvt + 100], '$') << "a sentence follows the frame on its line";

    // CFG-MSG VTG off: ACK-ACK, and no more VTG.
    ASSERT_TRUE(
        port.write(bytes({0xB5, 0x62, 0x06, 0x01, 0x03, 0x00, 0xF0, 0x05, 0x00, 0xFF, 0x19})));
    const std::string ack = bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x01, 0x0F, 0x38});
    EXPECT_NE(port.readUntil(ack, 3s).find(ack), std::string::npos);
    EXPECT_EQ(sim.stateValue("rates"), "1,1,1,1,1,0");
}

// The receiver runs at 9600; a device at 4800 reads bytes, but no sentence,
// until the program sets it to 9600.
TEST(GpsSimFamily, WrongDeviceRateReadsGarbageUntilTheRateMatches) {
    GpsSimProcess sim(options({"--baud", "9600"}));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Port port(sim.devicePath(), B4800);
    ASSERT_TRUE(port.ok());
    const std::string garbage = port.readUntil({}, 3s, 600);
    EXPECT_GE(garbage.size(), 600u);
    EXPECT_EQ(garbage.find('$'), std::string::npos);

    port.setSpeed(B9600);
    EXPECT_NE(port.readUntil("$GPRMC", 3s).find("$GPRMC"), std::string::npos);
    EXPECT_EQ(sim.stateValue("line"), "9600");
}

// Without --baud (--rate only sets where the line starts) any rate reads text.
TEST(GpsSimFamily, RateOptionAloneKeepsTextAtAnyRate) {
    GpsSimProcess sim(options({"--rate", "9600"}));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Port port(sim.devicePath(), B4800);
    ASSERT_TRUE(port.ok());
    EXPECT_NE(port.readUntil("$GPRMC", 3s).find("$GPRMC"), std::string::npos);
}
