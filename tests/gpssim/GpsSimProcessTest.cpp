// The real gpssim program, driven through the harness, seen from the slave
// side of its pty as fixscope and fixwatch see it.
#include "GpsSimProcess.h"
#include "NmeaCheck.h"
#include "ReceiverReplies.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using fixtest::GpsSimOptions;
using fixtest::GpsSimProcess;
using gpssimtest::fieldsOf;
using gpssimtest::linesOf;
using gpssimtest::wellFormed;
using Clock = std::chrono::steady_clock;

namespace {

using gpssimtest::kVersionLine;

// The program's side: the slave opened as both programs open a serial port.
class Device {
  public:
    explicit Device(const std::string& path, speed_t speed = B4800) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return;
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~Device() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool write(std::string_view bytes) {
        return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until `needle` is seen (when given) or `timeout` passes.
    std::string readUntil(std::string_view needle, std::chrono::milliseconds timeout) {
        std::string got;
        const auto deadline = Clock::now() + timeout;
        while (needle.empty() || got.find(needle) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (left <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
            else
                std::this_thread::sleep_for(10ms); // hung up: do not spin
        }
        return got;
    }
    std::string readFor(std::chrono::milliseconds d) { return readUntil({}, d); }
    // Discards what waits, then everything up to the next line end, so that
    // reading afterwards starts at a sentence.
    void resync() {
        readFor(0ms);
        readUntil("\n", 2s);
    }

  private:
    int fd_ = -1;
};

GpsSimOptions fast(double speed = 10) {
    GpsSimOptions o;
    o.speed = speed;
    o.utc = "2011-03-23T12:35:19";
    return o;
}

std::vector<std::string> sentencesOfType(const std::string& stream, std::string_view type) {
    std::vector<std::string> out;
    for (const auto& l : linesOf(stream))
        if (l.rfind(type, 0) == 0) out.push_back(l);
    return out;
}

} // namespace

TEST(GpsSimProcess, StartsWithItsVersionThenStreamsWellFormedPacedBursts) {
    GpsSimProcess sim(fast(10));
    ASSERT_TRUE(sim.ok()) << sim.error();
    EXPECT_EQ(sim.slavePath().rfind("/dev/pts/", 0), 0u) << sim.slavePath();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());

    // gpssim holds the slave open, so what it sent before we opened is kept:
    // the start-up text comes first.
    const std::string head = dev.readUntil("$GPRMC", 2s);
    EXPECT_EQ(head.rfind(kVersionLine, 0), 0u) << head.substr(0, 80);

    dev.resync();
    const auto start = Clock::now();
    const std::string stream = dev.readFor(2s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto lines = linesOf(stream);
    ASSERT_GT(lines.size(), 20u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(wellFormed(lines[i])) << lines[i];

    // Receiver seconds at ten per real second, each RMC one second later.
    const auto rmc = sentencesOfType(stream, "$GPRMC");
    const double expected = seconds * 10;
    EXPECT_GT(double(rmc.size()), expected * 0.5) << "bursts come about ten times a second";
    EXPECT_LT(double(rmc.size()), expected * 1.5 + 2);
    for (std::size_t i = 1; i < rmc.size(); ++i) {
        const int a = std::stoi(fieldsOf(rmc[i - 1])[1]), b = std::stoi(fieldsOf(rmc[i])[1]);
        EXPECT_EQ((b - a + 100) % 100 % 40, 1) << rmc[i - 1] << rmc[i]; // seconds wrap at a minute
    }
    EXPECT_TRUE(sim.stop());
    EXPECT_EQ(sim.exitStatus(), 0);
}

TEST(GpsSimProcess, AnswersEachCommandByteForByteAndRecordsIt) {
    GpsSimProcess sim(fast(20));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    dev.resync();
    ASSERT_TRUE(sim.clearInputRecord());

    std::string sent;
    for (const auto& r : gpssimtest::kAnsweredCommands) {
        ASSERT_TRUE(dev.write(r.command)) << r.legend;
        sent += r.command;
        const std::string got = dev.readUntil(r.answer, 3s);
        // Whole lines, never inside a sentence of a burst.
        const auto at = got.find(r.answer);
        ASSERT_NE(at, std::string::npos) << r.legend << ": " << got;
        EXPECT_TRUE(at == 0 || got[at - 1] == '\n') << r.legend << ": " << got;
    }
    EXPECT_TRUE(sim.waitForInput(std::end(gpssimtest::kAnsweredCommands)[-1].command, 2s));
    EXPECT_EQ(sim.inputRecord(), sent) << "every byte received, nothing else";

    // A wrong checksum gets no answer; it is still recorded.
    dev.readFor(0ms);
    ASSERT_TRUE(dev.write("$PSRF151,01*0E\r\n"));
    EXPECT_EQ(dev.readFor(500ms).find("WAAS"), std::string::npos);
    EXPECT_EQ(sim.inputRecord(), sent + "$PSRF151,01*0E\r\n");
}

TEST(GpsSimProcess, ColdStartLosesTheFixUntilTheTtff) {
    auto options = fast(20);
    options.ttffSeconds = 10;
    GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    dev.resync();
    ASSERT_TRUE(dev.write("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n"));
    // Read up to the first RMC with a fix after the reset's version line.
    std::string stream = dev.readUntil(kVersionLine, 2s);
    const auto version = stream.find(kVersionLine);
    ASSERT_NE(version, std::string::npos);
    std::vector<std::string> rmc;
    const auto until = Clock::now() + 4s;
    while (Clock::now() < until && (rmc.empty() || fieldsOf(rmc.back())[2] != "A")) {
        stream += dev.readUntil("\n", 1s);
        rmc = sentencesOfType(stream.substr(version), "$GPRMC");
    }
    // Every RMC after the version line is void until the fix comes back.
    ASSERT_GE(rmc.size(), 10u) << "about ten void seconds";
    EXPECT_LE(rmc.size(), 12u);
    for (std::size_t i = 0; i + 1 < rmc.size(); ++i)
        EXPECT_EQ(fieldsOf(rmc[i])[2], "V") << rmc[i];
    EXPECT_EQ(fieldsOf(rmc.back())[2], "A");
}

TEST(GpsSimProcess, VtgGoesOffAndComesBack) {
    GpsSimProcess sim(fast(20));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    dev.resync();
    ASSERT_TRUE(dev.write("$PSRF103,05,00,00,01*21\r\n"));
    ASSERT_TRUE(sim.waitForInput("$PSRF103,05,00,00,01*21\r\n", 2s));
    EXPECT_EQ(sim.stateValue("rates"), "1,1,1,1,1,0");
    dev.readUntil("$GPRMC", 2s); // the burst in flight may still carry one
    dev.readUntil("\n", 1s);
    const std::string off = dev.readFor(500ms);
    EXPECT_FALSE(sentencesOfType(off, "$GPRMC").empty());
    EXPECT_TRUE(sentencesOfType(off, "$GPVTG").empty()) << off;

    ASSERT_TRUE(dev.write("$PSRF103,05,00,01,01*20\r\n"));
    EXPECT_NE(dev.readUntil("$GPVTG", 2s).find("$GPVTG"), std::string::npos);
}

TEST(GpsSimProcess, RateSwitchSetsThePtySpeedAndKeepsTalking) {
    GpsSimProcess sim(fast(20));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    EXPECT_EQ(sim.stateValue("line"), "4800");
    ASSERT_TRUE(dev.write("$PSRF100,1,9600,8,1,0*0D\r\n"));
    ASSERT_TRUE(sim.waitForInput("*0D\r\n", 2s));
    EXPECT_EQ(sim.stateValue("baud"), "9600");
    EXPECT_EQ(sim.stateValue("line"), "9600");
    termios tio{};
    ASSERT_EQ(::tcgetattr(dev.fd(), &tio), 0);
    EXPECT_EQ(::cfgetispeed(&tio), B9600);
    EXPECT_EQ(::cfgetospeed(&tio), B9600);

    // fixwatch then closes the port and opens it again at the new rate.
    dev.close();
    Device again(sim.devicePath(), B9600);
    ASSERT_TRUE(again.ok());
    again.resync();
    EXPECT_NE(again.readUntil("$GPRMC", 2s).find("$GPRMC"), std::string::npos) << "still NMEA";

    // The line's rate is whatever the program set last, also a wrong one.
    again.close();
    Device wrong(sim.devicePath(), B4800);
    ASSERT_TRUE(wrong.ok());
    EXPECT_EQ(sim.stateValue("line"), "4800");
    EXPECT_EQ(sim.stateValue("baud"), "9600");
}

TEST(GpsSimProcess, BinaryWaasSequenceSilencesNmeaUntilMessage129) {
    GpsSimProcess sim(fast(20));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    // The start-up text and the first burst come a moment after the open:
    // they are read before the switch to binary.
    ASSERT_NE(dev.readUntil("$GPRMC", 3s).find("$GPRMC"), std::string::npos);
    ASSERT_TRUE(sim.clearInputRecord());
    const std::string toBinary = "$PSRF100,0,4800,8,1,0*0F\r\n";
    const std::string waasOn("\xA0\xA2\x00\x07\x85\x01\x00\x00\x00\x00\x00\x00\x86\xB0\xB3", 15);
    std::string backToNmea("\xA0\xA2\x00\x18\x81\x02", 6);
    for (int i = 0; i < 7; ++i)
        backToNmea += "\x01\x01";
    backToNmea += std::string(6, '\0') + std::string("\x12\xC0\x01\x63\xB0\xB3", 6);

    ASSERT_TRUE(dev.write(toBinary));
    ASSERT_TRUE(sim.waitForInput(toBinary, 2s));
    EXPECT_EQ(sim.stateValue("protocol"), "sirf");
    dev.readFor(100ms);
    EXPECT_EQ(dev.readFor(500ms).find("$GP"), std::string::npos) << "no NMEA in binary mode";

    ASSERT_TRUE(dev.write(waasOn));
    ASSERT_TRUE(sim.waitForInput(waasOn, 2s));
    EXPECT_EQ(sim.stateValue("waas"), "1");
    ASSERT_TRUE(dev.write(backToNmea));
    EXPECT_NE(dev.readUntil("$GPVTG", 2s).find("$GPVTG"), std::string::npos);
    EXPECT_EQ(sim.stateValue("protocol"), "nmea");
    EXPECT_EQ(sim.inputRecord(), toBinary + waasOn + backToNmea);
}

TEST(GpsSimProcess, SilenceHangUpAndReturn) {
    GpsSimProcess sim(fast(20));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());

    ASSERT_TRUE(sim.silent());
    dev.readFor(100ms);
    EXPECT_EQ(dev.readFor(400ms), "");
    ASSERT_TRUE(dev.write("$PSRF151,01*0F\r\n"));
    EXPECT_TRUE(sim.waitForInput("$PSRF151,01*0F\r\n", 2s)) << "a silent receiver still listens";
    EXPECT_EQ(dev.readFor(300ms), "") << "but does not answer";
    ASSERT_TRUE(sim.talk());
    EXPECT_NE(dev.readUntil("$GPRMC", 2s).find("$GPRMC"), std::string::npos);

    const std::string oldPath = sim.slavePath();
    ASSERT_TRUE(sim.hangUp());
    EXPECT_EQ(sim.stateValue("hungup"), "1");
    pollfd p{dev.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_TRUE(p.revents & POLLHUP) << "the program sees the receiver vanish";
    char c;
    dev.readFor(0ms);
    EXPECT_LE(::read(dev.fd(), &c, 1), 0);
    struct stat st {};
    EXPECT_NE(::lstat(sim.devicePath().c_str(), &st), 0)
        << "the device name is gone while pulled out";
    dev.close();

    ASSERT_TRUE(sim.comeBack());
    EXPECT_FALSE(sim.slavePath().empty());
    Device back(sim.devicePath());
    ASSERT_TRUE(back.ok()) << "same name again, perhaps another pts than " << oldPath;
    EXPECT_EQ(back.readUntil("$GPRMC", 2s).rfind(kVersionLine, 0), 0u) << "powered up again";
    EXPECT_TRUE(sim.stop());
}

TEST(GpsSimProcess, InjectedFaultsReachTheWire) {
    GpsSimProcess sim(fast(10));
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    dev.resync();

    ASSERT_TRUE(sim.inject("checksum"));
    bool sawBad = false;
    for (const auto& l : linesOf(dev.readFor(400ms)))
        sawBad |= l.back() == '\n' && !wellFormed(l);
    EXPECT_TRUE(sawBad);

    ASSERT_TRUE(sim.inject("longline"));
    std::size_t longest = 0;
    for (const auto& l : linesOf(dev.readFor(400ms)))
        longest = std::max(longest, l.size());
    EXPECT_GT(longest, 511u);

    // The pause: a sentence whose bytes arrive in two reads at least 100 ms apart.
    dev.resync();
    ASSERT_TRUE(sim.inject("pause"));
    auto last = Clock::now();
    std::string partial;
    bool sawPause = false;
    const auto until = Clock::now() + 1s;
    while (Clock::now() < until && !sawPause) {
        const std::string got = dev.readFor(20ms);
        const auto now = Clock::now();
        if (got.empty()) continue;
        if (!partial.empty() && partial.back() != '\n' && now - last >= 100ms) sawPause = true;
        partial = got;
        last = now;
    }
    EXPECT_TRUE(sawPause);
}

TEST(GpsSimProcess, ReplaysACaptureOncePacedAndExactly) {
    char dir[] = "/tmp/gpssim-replay-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/capture.pgl";
    const std::string capture = "$GPGGA,120000.000,x*00\r\n$GPRMC,120000.000,A*00\r\n"
                                "$GPGGA,120001.000,x*00\n\x01junk\n$GPRMC,120001.000,A*00\n"
                                "$GPGGA,120002.000,x*00\r\n$GPRMC,120002.000,A*00\r\n";
    std::ofstream(file, std::ios::binary) << capture;
    auto options = fast(5);
    options.replayFile = file;
    options.replayOnce = true;
    {
        GpsSimProcess sim(options);
        ASSERT_TRUE(sim.ok()) << sim.error();
        Device dev(sim.devicePath());
        ASSERT_TRUE(dev.ok());
        const std::string got = dev.readUntil("$GPRMC,120002.000,A*00\r\n", 3s);
        ASSERT_EQ(got.rfind(kVersionLine, 0), 0u);
        EXPECT_EQ(got.substr(got.find("$GPGGA")), capture);
        EXPECT_EQ(dev.readFor(500ms), "") << "--once: silent after the end";
    }
    ::unlink(file.c_str());
    ::rmdir(dir);
}

TEST(GpsSimProcess, KeepsRunningIdleWithoutSpinning) {
    GpsSimProcess sim(fast(10));
    ASSERT_TRUE(sim.ok()) << sim.error();
    {
        Device dev(sim.devicePath());
        ASSERT_TRUE(dev.ok());
        dev.readFor(200ms);
    } // the program closed the device; only gpssim holds it now
    // gpssim wakes for each burst (ten a second here) and, while no program
    // has the device open, every 25 ms to see whether one opened it; a loop
    // that spins on the hang-up wakes without end. (Its CPU share idle is no
    // test's business: bench/ measures CPU.)
    const auto wakeUps = [&] { return std::stoull(sim.stateValue("wakeups")); };
    const auto before = wakeUps();
    std::this_thread::sleep_for(500ms);
    const auto woken = wakeUps() - before;
    // 20 rechecks and 5 bursts, with room for the control commands and a late timer.
    EXPECT_LT(woken, 60u) << "wake-ups of gpssim's loop in 500 ms while idle";
    EXPECT_EQ(sim.stateValue("hungup"), "0");
    Device again(sim.devicePath());
    EXPECT_NE(again.readUntil("$GPRMC", 2s).find("$GPRMC"), std::string::npos);
}

// What the receiver sends while no program has the device open is lost, and
// so is what a program left unread when it closed, as on a real serial port: a
// program that opens later reads the present second, never a backlog (old
// fixes would fake a time to first fix of zero after a reset).
TEST(GpsSimProcess, NothingPilesUpWhileTheDeviceIsClosed) {
    GpsSimProcess sim(fast(10));
    ASSERT_TRUE(sim.ok()) << sim.error();
    {
        Device dev(sim.devicePath());
        ASSERT_TRUE(dev.ok());
        dev.readUntil("$GPRMC", 2s);
        std::this_thread::sleep_for(300ms); // three bursts left unread at the close
    }
    // Five bursts more while nobody has the device open.
    const int secondsAtClose = std::stoi(sim.stateValue("second"));
    int secondsSent = secondsAtClose;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((secondsSent = std::stoi(sim.stateValue("second"))) < secondsAtClose + 5 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_GE(secondsSent, secondsAtClose + 5);
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    std::string got = dev.readUntil("$GPRMC", 2s);
    got += dev.readUntil("\n", 1s);
    const auto rmc = sentencesOfType(got.substr(got.find("$GPRMC")), "$GPRMC");
    ASSERT_FALSE(rmc.empty()) << got;
    const int hhmmss = std::stoi(fieldsOf(rmc[0])[1]);
    const int second =
        (hhmmss / 10000 - 12) * 3600 + (hhmmss / 100 % 100 - 35) * 60 + hhmmss % 100 - 19;
    EXPECT_GE(second, secondsSent - 1) << "first RMC after reopening: " << rmc[0];
}

TEST(GpsSimProcess, EndsCleanlyOnSigtermAndOnEndOfControlInput) {
    {
        GpsSimProcess sim(fast(10));
        ASSERT_TRUE(sim.ok()) << sim.error();
        const std::string link = sim.devicePath();
        ASSERT_EQ(::kill(sim.pid(), SIGTERM), 0);
        EXPECT_TRUE(sim.stop());
        EXPECT_EQ(sim.exitStatus(), 0);
        struct stat st {};
        EXPECT_NE(::lstat(link.c_str(), &st), 0) << "the link is removed on exit";
    }
    {
        // End of the control input alone, without "quit".
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(GPSSIM_BINARY, GPSSIM_BINARY, "--control", "--speed", "10",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        char buf[64];
        EXPECT_GT(::read(out[0], buf, sizeof buf), 0) << "the slave path";
        ::close(in[1]);
        int status = -1;
        const auto until = Clock::now() + 3s;
        while (::waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < until)
            std::this_thread::sleep_for(10ms);
        if (Clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "gpssim kept running after the end of its control input";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(out[0]);
    }
}

TEST(GpsSimProcess, RecordInputFileMatchesTheRecord) {
    char dir[] = "/tmp/gpssim-record-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/input.bin";
    auto options = fast(10);
    options.recordInputFile = file;
    {
        GpsSimProcess sim(options);
        ASSERT_TRUE(sim.ok()) << sim.error();
        Device dev(sim.devicePath());
        const std::string bytes = std::string("$PSRF105,1*3E\r\n\x00\xFFnoise", 22);
        ASSERT_TRUE(dev.write(bytes));
        ASSERT_TRUE(sim.waitForInput("noise", 2s));
        EXPECT_EQ(sim.inputRecord(), bytes);
        EXPECT_EQ(sim.stateValue("devdata"), "1");
        EXPECT_TRUE(sim.stop());
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
    ::unlink(file.c_str());
    ::rmdir(dir);
}

TEST(GpsSimProcess, ControlErrorsAndHelp) {
    GpsSimProcess sim(fast(10));
    ASSERT_TRUE(sim.ok()) << sim.error();
    EXPECT_EQ(sim.command("bogus").value_or(""), "error unknown command: bogus");
    EXPECT_EQ(sim.command("inject thunder").value_or("").rfind("error", 0), 0u);
    EXPECT_EQ(sim.command("path").value_or(""), "ok " + sim.slavePath());
    FILE* help = ::popen((std::string(GPSSIM_BINARY) + " --help").c_str(), "r");
    ASSERT_NE(help, nullptr);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, help))
        text += buf;
    EXPECT_EQ(::pclose(help), 0);
    for (const char* needle :
         {"--control", "--link", "--ttff", "hangup", "record", "FIX_EXTRA_PORTS"})
        EXPECT_NE(text.find(needle), std::string::npos) << needle;
}

// The real program with --rtk fixed: its GGA says quality 4 with the
// corrections, and a GST with centimetre sigmas follows each GGA on the line.
TEST(GpsSimProcess, RtkFixedReceiverSendsQualityFourAndItsErrorEstimate) {
    GpsSimOptions o = fast(10);
    o.ttffSeconds = 0;
    o.extraArgs = {"--rtk", "fixed"};
    GpsSimProcess sim(o);
    ASSERT_TRUE(sim.ok()) << sim.error();
    Device dev(sim.devicePath());
    ASSERT_TRUE(dev.ok());
    dev.resync();
    // Six whole GSTs, or what came within the deadline.
    std::string stream;
    const auto deadline = Clock::now() + 5s;
    auto gstLines = [&] { return sentencesOfType(stream, "$GPGST,").size(); };
    while (Clock::now() < deadline && (gstLines() < 6 || stream.back() != '\n'))
        stream += dev.readUntil("\n", 1s);
    const auto lines = linesOf(stream);
    int pairs = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("$GPGGA,", 0) != 0) continue;
        SCOPED_TRACE(lines[i]);
        const auto gga = fieldsOf(lines[i]);
        ASSERT_EQ(gga.size(), 15u);
        EXPECT_EQ(gga[6], "4");
        EXPECT_EQ(gga[13], "1.0");
        EXPECT_EQ(gga[14], "0042");
        ASSERT_EQ(lines[i + 1].rfind("$GPGST,", 0), 0u) << lines[i + 1];
        const auto gst = fieldsOf(lines[i + 1]);
        ASSERT_EQ(gst.size(), 9u);
        EXPECT_LT(std::stod(gst[6]), 0.05) << "sigma of latitude";
        EXPECT_GT(std::stod(gst[6]), 0.0);
        ++pairs;
    }
    EXPECT_GE(pairs, 5) << "bursts at ten a second";
}
