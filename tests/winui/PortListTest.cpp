// Which ttys the port list offers and how it names them; why an open failed.
#include "PortList.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "OpenFailure.h"
#include "PtyPair.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using fixui::TtyCandidate;

TEST(PortList, ConsolesParsedFromProcConsoles) {
    const auto names = fixui::ParseConsoles("ttyS0                -W- (EC p a)    4:64\n"
                                            "tty0                 -WU (E  p  )    4:1\n\n");
    EXPECT_EQ(names, (std::set<std::string>{"ttyS0", "tty0"}));
}

TEST(PortList, ChoosesRealSerialPortsAndNamesThem) {
    const std::vector<TtyCandidate> ttys = {
        {"ttyS0", "", "serial8250", true, "4"}, // the console
        {"ttyS1", "", "serial8250", true, "4"}, // a UART that exists
        {"ttyS2", "", "serial8250", true, "0"}, // nothing at that address
        {"tty0", "", "", false, ""},            // a virtual console
        {"ttyUSB0", "USB-Serial_Controller", "pl2303", true, ""},
        {"ttyACM0", "", "cdc_acm", true, ""},
        {"rfcomm0", "", "", false, ""},
        {"ptmx", "", "", false, ""},
    };
    const auto entries = fixui::BuildPortEntries(ttys, {"ttyS0", "tty0"}, "/tmp/a:/dev/pts/7:");
    EXPECT_EQ(entries,
              (std::vector<std::string>{"serial8250 (ttyS1)", "USB-Serial Controller (ttyUSB0)",
                                        "cdc_acm (ttyACM0)", "Bluetooth serial (rfcomm0)", "/tmp/a",
                                        "/dev/pts/7"}));
}

TEST(PortList, NothingFoundGivesAnEmptyList) {
    EXPECT_TRUE(fixui::BuildPortEntries({}, {}, nullptr).empty());
    EXPECT_TRUE(fixui::BuildPortEntries({}, {}, "").empty());
}

TEST(OpenFailure, SaysWhy) {
    EXPECT_EQ(fixui::DescribeOpenFailure("/nonexistent/ttyUSB9"),
              "/nonexistent/ttyUSB9: no such device (is the receiver plugged in?)");
    const auto file = std::filesystem::temp_directory_path() / "fixscope-openfailure-test";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(fixui::DescribeOpenFailure(file.string()), file.string() + ": not a serial device");
    std::filesystem::remove(file);
    // A character device that is no terminal: the link's open refused it.
    EXPECT_EQ(fixui::DescribeOpenFailure("/dev/null", ENOTTY), "/dev/null: not a serial device");
}

// With mode 000 on a root-owned device no group helps: the owner is named.
TEST(OpenFailure, PermissionDeniedNamesTheOwnerWhenNoGroupHelps) {
    EXPECT_EQ(fixui::PermissionDenied(020000, "root", "root"),
              "permission denied; only its owner \"root\" may use it (mode 000)");
    EXPECT_EQ(fixui::PermissionDenied(020660, "dialout", "root"),
              "permission denied; the user must be in the group \"dialout\" that owns the device");
}

TEST(PortList, PortOptionNamesAnEntryByItsTextOrItsDevice) {
    const std::vector<std::string> entries = {"serial8250 (ttyS1)",
                                              "USB-Serial Controller (ttyUSB0)", "/tmp/gpssim-pty"};
    // by-id names are symlinks to the device; the gpssim link points at a pty.
    const std::map<std::string, std::string> links = {
        {"/dev/serial/by-id/usb-Prolific_USB-Serial_Controller-if00-port0", "/dev/ttyUSB0"},
        {"/tmp/gpssim-pty", "/dev/pts/4"},
    };
    auto resolve = [&links](const std::string& p) {
        const auto it = links.find(p);
        return it == links.end() ? p : it->second;
    };
    struct Row {
        const char* legend;
        std::string request;
        int expected;
    };
    const Row rows[] = {
        {"the entry's own text", "USB-Serial Controller (ttyUSB0)", 1},
        {"the device path of an entry in parentheses", "/dev/ttyUSB0", 1},
        {"a by-id symlink to that device",
         "/dev/serial/by-id/usb-Prolific_USB-Serial_Controller-if00-port0", 1},
        {"the first entry by its device", "/dev/ttyS1", 0},
        {"an extra port by the device its link points at", "/dev/pts/4", 2},
        {"a device not in the list", "/dev/ttyUSB1", -1},
        {"a bare device name is not a path", "ttyUSB0", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(fixui::FindPortEntry(entries, r.request, resolve), r.expected);
    }
}

TEST(PortList, ResolvedPathFollowsSymlinks) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("fixscope-resolve-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/dev/null", folder / "by-id-link");
    EXPECT_EQ(fixui::ResolvedPath((folder / "by-id-link").string()), "/dev/null");
    EXPECT_EQ(fixui::ResolvedPath("/nonexistent/ttyUSB3"), "/nonexistent/ttyUSB3");
    std::filesystem::remove_all(folder);
}

TEST(OpenFailure, ReplayFileSaysWhy) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("fixscope-replayfailure-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string locked = (folder / "locked.pgl").string();
    std::FILE* f = std::fopen(locked.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    struct Row {
        const char* legend;
        std::string path;
        std::string expected;
    };
    std::vector<Row> rows = {
        {"missing file", (folder / "gone.pgl").string(),
         (folder / "gone.pgl").string() + ": no such file"},
        {"a folder", folder.string(), folder.string() + ": a folder, not a file"},
    };
    // Root reads any file: the rights cannot be shown wrong then.
    if (::geteuid() != 0) rows.push_back({"no read right", locked, locked + ": permission denied"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(fixui::DescribeReplayFailure(r.path), r.expected);
    }
    std::filesystem::remove_all(folder);
}

TEST(OpenFailure, PermissionDeniedNamesTheGroupOnlyWhenJoiningItHelps) {
    struct Row {
        const char* legend;
        unsigned mode;
        const char* expected;
    };
    const Row rows[] = {
        {"serial adapter: group dialout may read and write", 020660,
         "permission denied; the user must be in the group \"dialout\" that owns the device"},
        {"a terminal: the group may only write", 020620,
         "permission denied; only its owner may use it (mode 620)"},
        {"owner only", 020600, "permission denied; only its owner may use it (mode 600)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(fixui::PermissionDenied(r.mode, "dialout"), r.expected);
    }
}

// A device another process has open: the line names that process.
TEST(OpenFailure, NamesTheProcessThatHoldsTheDevice) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) ::_exit(1);
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    const std::string expected =
        pty.slavePath() + ": in use by sleep (process " + std::to_string(child) + ")";
    std::string said;
    for (int i = 0; i < 100 && said != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        said = fixui::DescribeOpenFailure(pty.slavePath());
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(said, expected);
}

} // namespace

// "gpsd (localhost)" is offered when a gpsd answers (here one of the test's
// own, found through FIX_GPSD_PROBE, so a system gpsd on 2947 changes nothing),
// and not when nothing listens there.
TEST(PortListGpsd, OffersTheLocalGpsdOnlyWhenOneAnswers) {
    fixtest::GpsSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    const std::string probe = "127.0.0.1:" + std::to_string(port);
    ::setenv("FIX_GPSD_PROBE", probe.c_str(), 1);
    auto offered = [] {
        const auto ports = fixui::ListSerialPorts(fixui::LocalGpsdAnswers());
        return std::count(ports.begin(), ports.end(), "gpsd (localhost)");
    };
    EXPECT_EQ(offered(), 0) << "offered with nothing listening";
    {
        fixtest::GpsdProcess gpsd(port, sim.slavePath());
        ASSERT_TRUE(gpsd.ok()) << gpsd.error();
        EXPECT_EQ(offered(), 1);
        gpsd.kill();
    }
    EXPECT_EQ(offered(), 0) << "still offered after gpsd ended";
    ::unsetenv("FIX_GPSD_PROBE");
}

TEST(PortListGpsd, ExtraPortsKeepNetworkReceiversWhole) {
    const auto entries =
        fixui::BuildPortEntries({}, {}, "/dev/pts/4:gpsd://127.0.0.1:2948:tcp://h:10110");
    EXPECT_EQ(entries,
              (std::vector<std::string>{"/dev/pts/4", "gpsd://127.0.0.1:2948", "tcp://h:10110"}));
    EXPECT_EQ(fixui::BuildPortEntries({}, {}, nullptr, true),
              (std::vector<std::string>{"gpsd (localhost)"}));
}
