// fixwatch's serial port on network receivers, against the real programs on
// loopback: a gpsd of the test's own reading gpssim's pseudo-terminal, and
// gpssim --tcp. The lines read must be the serial line's, and the headless
// decoder must show the same from both; faults give their reason at once.
#include "GPSDecode.h"
#include "GPSHostLookup.h"
#include "GPSNetworkSource.h"
#include "GPSSilentResolver.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "Serial.h"
#include "SerialPortList.h"
#include "SerialWake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFile(const char* name) {
    return "/tmp/fixwatch-net-" + std::to_string(::getpid()) + "-" + name;
}

// Lines as the reader takes them from a serial line's bytes: up to the line feed.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        line.push_back(c);
        if (c == '\n') lines.push_back(std::exchange(line, {}));
    }
    return lines;
}

long FindRun(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
    if (part.empty() || part.size() > whole.size()) return -1;
    for (std::size_t i = 0; i + part.size() <= whole.size(); ++i)
        if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<long>(i)))
            return static_cast<long>(i);
    return -1;
}

// The last JSON object `fixwatch --decode` writes for these lines: what the
// window shows after them.
std::string Decoded(const std::vector<std::string>& lines) {
    const std::string in = TempFile("decode-in");
    {
        std::ofstream out(in, std::ios::binary);
        for (const auto& l : lines)
            out << l;
    }
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunFixwatchDecode(in.c_str(), SpeedUnits::kMiles, out, err), 0);
    std::fclose(out);
    std::fclose(err);
    std::string all(text, size);
    std::free(text);
    std::remove(in.c_str());
    const auto lastLine = all.rfind('\n', all.size() >= 2 ? all.size() - 2 : 0);
    return lastLine == std::string::npos ? all : all.substr(lastLine + 1);
}

// Reads lines from `port` until `count` came (or a read fails).
std::vector<std::string> ReadLines(Serial& port, std::size_t count) {
    std::vector<std::string> got;
    for (int misses = 0; got.size() < count && misses < 10;) {
        auto line = port.readPortUntilChar('\n', 256);
        if (!line || line->empty()) {
            ++misses;
            continue;
        }
        if ((*line)[0] == '{') continue; // gpsd's own reports, refused by the checksum test
        got.push_back(*line);
    }
    return got;
}

fixtest::GpsSimOptions SimOptions(const std::string& record) {
    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 0;
    options.recordOutputFile = record;
    return options;
}

} // namespace

TEST(GPSNetworkSourceTest, NamesAndPortListsOfNetworkReceivers) {
    ::unsetenv("FIX_GPSD_PROBE");
    using K = GPSNetworkSource::Kind;
    EXPECT_EQ(parseNetworkSource("gpsd://gpsbox"), (GPSNetworkSource{K::Gpsd, "gpsbox", 2947}));
    EXPECT_EQ(parseNetworkSource("tcp://10.0.0.5:10110"),
              (GPSNetworkSource{K::Tcp, "10.0.0.5", 10110}));
    EXPECT_EQ(parseNetworkSource("gpsd (localhost)"),
              (GPSNetworkSource{K::Gpsd, "localhost", 2947}));
    EXPECT_FALSE(parseNetworkSource("tcp://host"));
    EXPECT_FALSE(parseNetworkSource("/dev/ttyUSB0"));
    // FIX_EXTRA_PORTS keeps network receivers whole in the port list.
    EXPECT_EQ(SerialPortList::selectPorts({}, {}, "/dev/pts/3:gpsd://127.0.0.1:2947:tcp://h:5000"),
              (std::vector<std::string>{"/dev/pts/3", "gpsd://127.0.0.1:2947", "tcp://h:5000"}));
}

// FIX_EXTRA_PORTS: network receivers stay whole although their port follows a
// colon; a mistyped one, or an IPv6 address without brackets, stays one entry
// (refused with its fault when opened) instead of falling apart into devices.
TEST(GPSNetworkSourceTest, SplitsAPortListKeepingNetworkEntriesWhole) {
    struct Case {
        const char* legend;
        const char* list;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"paths only", "/dev/pts/3:/tmp/gps", {"/dev/pts/3", "/tmp/gps"}},
        {"gpsd with port between paths",
         "/dev/pts/3:gpsd://127.0.0.1:2947:/tmp/gps",
         {"/dev/pts/3", "gpsd://127.0.0.1:2947", "/tmp/gps"}},
        {"gpsd without port before a path",
         "gpsd://gpsbox:/dev/pts/3",
         {"gpsd://gpsbox", "/dev/pts/3"}},
        {"IPv6 in brackets", "tcp://[::1]:5000:/dev/x", {"tcp://[::1]:5000", "/dev/x"}},
        {"empty entries dropped", "::/dev/x::", {"/dev/x"}},
        {"IPv6 without brackets, last", "/dev/x:tcp://::1:10110", {"/dev/x", "tcp://::1:10110"}},
        {"IPv6 without brackets, then a path",
         "tcp://fe80::1:10110:/dev/x",
         {"tcp://fe80::1:10110", "/dev/x"}},
        {"IPv6 without brackets nor port", "gpsd://2001:db8::7", {"gpsd://2001:db8::7"}},
        {"IPv6 with a scope", "tcp://fe80::1%eth0:10110", {"tcp://fe80::1%eth0:10110"}},
        {"one slash", "gpsd:/localhost:/dev/x", {"gpsd:/localhost", "/dev/x"}},
        {"no colon", "tcp//host:1:/dev/x", {"tcp//host:1", "/dev/x"}},
        {"no port", "tcp://host:/dev/x", {"tcp://host", "/dev/x"}},
        {"port too big", "tcp://host:99999", {"tcp://host:99999"}},
        {"no host", "gpsd://:2947:/dev/x", {"gpsd://:2947", "/dev/x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(splitPortList(c.list), c.want);
        EXPECT_EQ(SerialPortList::selectPorts({}, {}, c.list), c.want);
    }
}

// A text that starts like a network receiver's name but names none is refused
// with what is wrong, never opened as a device path; devices and valid names
// have no fault.
TEST(GPSNetworkSourceTest, NamesWhatIsWrongWithAMistypedNetworkPort) {
    struct Case {
        const char* legend;
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"one slash", "gpsd:/localhost", "write gpsd:// (a colon and two slashes) before the host"},
        {"no colon", "tcp//host:1", "write tcp:// (a colon and two slashes) before the host"},
        {"capitals", "TCP://host:1", "write \"TCP\" in small letters"},
        {"another scheme", "udp://host:1",
         "\"udp\" is no kind of receiver: write gpsd://HOST or tcp://HOST:PORT"},
        {"tcp without port", "tcp://host", "no port: write tcp://HOST:PORT"},
        {"port too big", "tcp://host:99999", "port 99999 is not between 1 and 65535"},
        {"port not a number", "tcp://host:12ab", "port \"12ab\" is no number"},
        {"no host", "gpsd://:2947", "no host"},
        {"IPv6 without brackets", "tcp://::1:10110",
         "write IPv6 addresses in brackets: tcp://[::1]:10110"},
        {"unclosed bracket", "tcp://[::1:5000", "no ']' after the IPv6 address"},
        {"valid tcp", "tcp://10.0.0.5:10110", ""},
        {"valid IPv6", "tcp://[::1]:10110", ""},
        {"the local gpsd", "gpsd (localhost)", ""},
        {"a device path", "/dev/ttyUSB0", ""},
        {"a device named like a scheme", "gpsd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(networkSourceFault(c.text), c.fault);
        const bool named = *c.fault != '\0' ||
                           (parseNetworkSource(c.text) && c.text != std::string(kLocalGpsdEntry));
        EXPECT_EQ(looksLikeNetworkSource(c.text), named) << "a device taken for a network name";
    }
}

// The serial port refuses such a text untouched and says why, where a device
// path that is not there would fail with no reason at all.
TEST(NetworkSerialTest, AMistypedNetworkPortIsRefusedWithWhatIsWrong) {
    for (const char* text : {"gpsd:/localhost", "tcp//host:1", "tcp://host", "tcp://host:99999",
                             "gpsd://:2947", "tcp://::1:10110"}) {
        SCOPED_TRACE(text);
        Serial serial;
        EXPECT_FALSE(serial.openPort(text, std::nullopt));
        EXPECT_FALSE(serial.isOpen());
        EXPECT_FALSE(serial.openFailure().empty()) << "refused without a reason";
        EXPECT_EQ(serial.openFailure(), networkSourceFault(text));
    }
}

// gpsd://: the lines read are an unbroken run of the serial line's, gpsd's JSON
// aside, the decoder shows the same for both, and nothing is written to gpsd.
TEST(NetworkSerialTest, GpsdGivesTheSerialLinesAndTakesNoCommand) {
    const std::string record = TempFile("gpsd-out");
    fixtest::GpsSimProcess sim(SimOptions(record));
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    fixtest::GpsdProcess gpsd(port, sim.slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();

    Serial serial;
    ASSERT_TRUE(serial.openPort("gpsd://127.0.0.1:" + std::to_string(port), std::nullopt))
        << serial.openFailure();
    EXPECT_TRUE(serial.throughGpsd());
    const auto got = ReadLines(serial, 40);
    ASSERT_EQ(got.size(), 40u);
    EXPECT_EQ(serial.writePort("$PSRF125*21\r\n"), 0) << "a command pretended to go out over gpsd";
    serial.closePort();
    std::this_thread::sleep_for(300ms);
    sim.stop();

    const auto lines = Lines(ReadFile(record));
    const long at = FindRun(lines, got);
    ASSERT_GE(at, 0) << "the lines from gpsd are no run of the serial line's";
    const std::vector<std::string> same(lines.begin() + at,
                                        lines.begin() + at + static_cast<long>(got.size()));
    const std::string shown = Decoded(got);
    EXPECT_EQ(shown, Decoded(same));
    EXPECT_NE(shown.find("48"), std::string::npos) << shown;
    std::remove(record.c_str());
}

// tcp://: the serial line's lines, and a command written reaches the receiver.
TEST(NetworkSerialTest, TcpGivesTheSerialLinesAndCarriesCommands) {
    const std::string record = TempFile("tcp-out");
    const int port = fixtest::FreeLoopbackPort();
    auto options = SimOptions(record);
    options.extraArgs = {"--tcp", std::to_string(port)};
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();

    Serial serial;
    ASSERT_TRUE(serial.openPort("tcp://127.0.0.1:" + std::to_string(port), std::string("9600")))
        << serial.openFailure();
    EXPECT_TRUE(serial.isNetwork());
    EXPECT_FALSE(serial.throughGpsd());
    const std::string command = "$PSRF103,05,00,01,01*20\r\n";
    EXPECT_EQ(serial.writePort(command), static_cast<std::int32_t>(command.size()));
    EXPECT_TRUE(sim.waitForInput(command, 3s));
    const auto got = ReadLines(serial, 30);
    ASSERT_EQ(got.size(), 30u);
    serial.closePort();
    std::this_thread::sleep_for(300ms);
    sim.stop();

    const auto lines = Lines(ReadFile(record));
    const long at = FindRun(lines, got);
    ASSERT_GE(at, 0) << "the lines over TCP are no run of the serial line's";
    const std::vector<std::string> same(lines.begin() + at,
                                        lines.begin() + at + static_cast<long>(got.size()));
    EXPECT_EQ(Decoded(got), Decoded(same));
    std::remove(record.c_str());
}

TEST(NetworkSerialTest, RefusedUnknownAndClosedAreToldApart) {
    const int free = fixtest::FreeLoopbackPort();
    struct Case {
        const char* legend;
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {"nobody listens", "tcp://127.0.0.1:" + std::to_string(free), "connection refused"},
        {"no gpsd", "gpsd://127.0.0.1:" + std::to_string(free), "connection refused"},
        {"unknown host", "gpsd://no-such-host.invalid", "unknown host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        Serial serial;
        EXPECT_FALSE(serial.openPort(c.path, std::nullopt));
        EXPECT_EQ(serial.openFailure(), c.why);
        EXPECT_FALSE(serial.isOpen());
    }

    // A gpsd killed under a reader: the read ends at once and the port is gone.
    fixtest::GpsSimProcess sim(SimOptions(TempFile("killed-out")));
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    fixtest::GpsdProcess gpsd(port, sim.slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();
    Serial serial;
    ASSERT_TRUE(serial.openPort("gpsd://127.0.0.1:" + std::to_string(port), std::nullopt));
    ASSERT_EQ(ReadLines(serial, 5).size(), 5u);
    gpsd.kill();
    const auto started = std::chrono::steady_clock::now();
    while (serial.readPortUntilChar('\n', 256) && !serial.gone()) {
    }
    EXPECT_TRUE(serial.gone());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    std::remove(TempFile("killed-out").c_str());
}

// A connection that takes long is ended by the controller's wake, as a serial read is.
TEST(NetworkSerialTest, TheWakeEndsAConnectionAttempt) {
    auto wake = std::make_shared<SerialWake>();
    wake->signal();
    Serial serial;
    serial.setWake(wake);
    const auto started = std::chrono::steady_clock::now();
    // A documentation-only address: nothing answers, the connect would wait.
    EXPECT_FALSE(serial.openPort("tcp://192.0.2.1:10110", std::nullopt));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
}

// The name look-up counts against the connection's time-out: a resolver that
// never answers fails the open as "no answer" when the time is up, and the
// controller's wake ends the wait for it at once.
TEST(NetworkSerialTest, ALookUpThatNeverAnswersEndsWithTheTimeOutOrTheWake) {
    GPSSilentResolver dns;
    Serial serial;
    serial.setNetworkAccess(GPSNetworkAccess{300ms, dns.resolver()});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(serial.openPort("gpsd://gps.never.answers", std::nullopt));
    EXPECT_EQ(serial.openFailure(), "no answer within 300 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the look-up was waited for";
    EXPECT_FALSE(serial.isOpen());

    auto wake = std::make_shared<SerialWake>();
    Serial woken;
    woken.setWake(wake);
    woken.setNetworkAccess(GPSNetworkAccess{60s, dns.resolver()});
    std::thread waker([&] {
        while (dns.calls() < 2)
            std::this_thread::sleep_for(5ms);
        wake->signal();
    });
    const auto second = std::chrono::steady_clock::now();
    EXPECT_FALSE(woken.openPort("tcp://gps.never.answers:10110", std::nullopt));
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - second, 2s) << "the wake waited for the look-up";
}
