// Which ttys the port list offers and how it names them; why an open failed.
#include "PortList.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "OpenFailure.h"
#include "PortListRecent.h"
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

// The group is named only when joining it helps (it may read and write);
// otherwise only the owner may use the device, named when it is known.
TEST(OpenFailure, PermissionDeniedNamesTheGroupOnlyWhenJoiningItHelps) {
    struct Row {
        const char* legend;
        unsigned mode;
        const char* group;
        const char* owner; // "": not known
        const char* expected;
    };
    const Row rows[] = {
        {"serial adapter: group dialout may read and write", 020660, "dialout", "",
         "permission denied; the user must be in the group \"dialout\" that owns the device"},
        {"the same, its owner known: the group still helps", 020660, "dialout", "root",
         "permission denied; the user must be in the group \"dialout\" that owns the device"},
        {"a terminal: the group may only write", 020620, "dialout", "",
         "permission denied; only its owner may use it (mode 620)"},
        {"owner only", 020600, "dialout", "",
         "permission denied; only its owner may use it (mode 600)"},
        {"mode 000 on a root-owned device: no group helps, the owner is named", 020000, "root",
         "root", "permission denied; only its owner \"root\" may use it (mode 000)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(fixui::PermissionDenied(r.mode, r.group, r.owner), r.expected);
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

// The recent ports: a port put first, an older copy dropped, five at most.
TEST(RecentPorts, NewestFirstEachOnceAtMostFive) {
    using List = std::vector<std::string>;
    const struct {
        const char* legend;
        List before;
        std::string port;
        List after;
    } rows[] = {
        {"first", {}, "tcp://a:1", {"tcp://a:1"}},
        {"newest first", {"tcp://a:1"}, "gpsd://b", {"gpsd://b", "tcp://a:1"}},
        {"again moves up", {"tcp://a:1", "gpsd://b"}, "gpsd://b", {"gpsd://b", "tcp://a:1"}},
        {"the oldest goes",
         {"tcp://a:1", "tcp://a:2", "tcp://a:3", "tcp://a:4", "tcp://a:5"},
         "tcp://a:6",
         {"tcp://a:6", "tcp://a:1", "tcp://a:2", "tcp://a:3", "tcp://a:4"}},
        {"again when full",
         {"tcp://a:1", "tcp://a:2", "tcp://a:3", "tcp://a:4", "tcp://a:5"},
         "tcp://a:5",
         {"tcp://a:5", "tcp://a:1", "tcp://a:2", "tcp://a:3", "tcp://a:4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(fixui::RememberRecentPort(row.before, row.port), row.after);
    }
    EXPECT_TRUE(fixui::IsRecentPortCandidate("tcp://[::1]:10110"));
    for (const char* no : {"gpsd (localhost)", "/dev/ttyUSB0", "tcp://host", "gpsd:/host", ""})
        EXPECT_FALSE(fixui::IsRecentPortCandidate(no)) << no;
}

// A file that holds no such list is ignored whole.
TEST(RecentPorts, ADamagedFileIsIgnored) {
    const struct {
        const char* legend;
        std::string text;
        std::vector<std::string> read;
    } rows[] = {
        {"good", "gpsd://b\ntcp://a:1\n", {"gpsd://b", "tcp://a:1"}},
        {"no last newline", "tcp://a:1", {"tcp://a:1"}},
        {"empty", "", {}},
        {"a device path", "tcp://a:1\n/dev/ttyUSB0\n", {}},
        {"mistyped", "tcp://a\n", {}},
        {"twice", "tcp://a:1\ntcp://a:1\n", {}},
        {"six", "tcp://a:1\ntcp://a:2\ntcp://a:3\ntcp://a:4\ntcp://a:5\ntcp://a:6\n", {}},
        {"binary", std::string("tcp://a:1\0\xff\n", 12), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(fixui::ParseRecentPorts(row.text), row.read);
    }
}

// Kept under $XDG_CONFIG_HOME/fixscope (~/.config without it), its folder
// made when missing, written whole with no temporary file left; a file too
// large to be a list is not read.
TEST(RecentPorts, StoredUnderTheConfigFolderAtomically) {
    char dirTemplate[] = "/tmp/fixscope-recent-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::filesystem::path dir(dirTemplate);
    const std::string oldConfig =
        std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const std::string path = fixui::RecentPortsPath();
    EXPECT_EQ(path, (dir / "fixscope" / "recent-ports").string());
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(fixui::RecentPortsPath(), "/home/someone/.config/fixscope/recent-ports");
    ::setenv("HOME", oldHome.c_str(), 1);

    EXPECT_TRUE(fixui::LoadRecentPorts(path).empty()) << "no file yet";
    const std::vector<std::string> list = {"gpsd://b", "tcp://a:1"};
    ASSERT_TRUE(fixui::SaveRecentPorts(path, list));
    EXPECT_EQ(fixui::LoadRecentPorts(path), list);
    ASSERT_TRUE(fixui::SaveRecentPorts(path, {"tcp://c:2"}));
    EXPECT_EQ(fixui::LoadRecentPorts(path), std::vector<std::string>{"tcp://c:2"});
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "fixscope"))
        ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left";

    {
        std::FILE* big = std::fopen(path.c_str(), "w");
        ASSERT_NE(big, nullptr);
        std::fputs("tcp://a:1\n", big);
        for (int i = 0; i < 5000; ++i)
            std::fputc('\n', big);
        std::fclose(big);
    }
    EXPECT_TRUE(fixui::LoadRecentPorts(path).empty()) << "a file too large to be a list";

    // A folder that cannot be written: false, the old file as it was.
    if (::geteuid() != 0) {
        ASSERT_TRUE(fixui::SaveRecentPorts(path, list));
        std::filesystem::permissions(dir / "fixscope", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
        EXPECT_FALSE(fixui::SaveRecentPorts(path, {"tcp://c:2"}));
        EXPECT_EQ(fixui::LoadRecentPorts(path), list);
        std::filesystem::permissions(dir / "fixscope", std::filesystem::perms::owner_all);
    }
    if (oldConfig.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    std::filesystem::remove_all(dir);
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
