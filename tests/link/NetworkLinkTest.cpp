// Receivers on the network, against the real programs on loopback: a gpsd
// daemon of the test's own reading gpssim's pseudo-terminal, and gpssim
// serving its line over TCP. What the link hands to the window from either
// must be exactly what a serial port carries; faults are reported with their
// reason, waited out without spinning, and end when the receiver is back.
#include "Decoder.h"
#include "FakeWindow.h"
#include "GpsSimProcess.h"
#include "GpsdProcess.h"
#include "LineCollector.h"
#include "LineFramer.h"
#include "NetworkSource.h"
#include "SerialLink.h"
#include "SocketConnection.h"
#include "WakeUps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sstream>
#include <thread>

using namespace fixscope;
using namespace std::chrono_literals;
using fixtest::FakeWindow;
using fixtest::LineCollector;
using fixtest::U16;

namespace {

// A link that tries a lost network receiver again every 300 ms instead of
// every two seconds.
NetworkAccess QuickRetry() {
    NetworkAccess access;
    access.retry = 300ms;
    return access;
}

// The lines a serial link would hand over from these bytes (gpssim's record of
// everything it put on the line), cut by the same framer.
std::vector<std::u16string> FramedLines(const std::string& bytes) {
    std::vector<std::u16string> lines;
    LineFramer framer;
    for (const char c : bytes)
        if (framer.Push(static_cast<std::uint8_t>(c)) == LineFramer::Result::Line)
            lines.emplace_back(framer.Line());
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where `part` stands as one unbroken run inside `whole`, or -1.
long FindRun(const std::vector<std::u16string>& whole, const std::vector<std::u16string>& part) {
    if (part.empty() || part.size() > whole.size()) return -1;
    for (std::size_t i = 0; i + part.size() <= whole.size(); ++i)
        if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<long>(i)))
            return static_cast<long>(i);
    return -1;
}

// What the status panel shows after the lines: every display text and satellite.
std::u16string Shown(const std::vector<std::u16string>& lines) {
    FakeWindow window;
    CDecoder decoder(window, nullptr);
    for (const auto& l : lines)
        decoder.DecodeLine(l.c_str());
    const DisplayState& d = decoder.State();
    std::u16string out;
    for (const char16_t* t :
         {d.dateText, d.timeText, d.courseText, d.speedText, d.fixText, d.hdopText, d.pdopText,
          d.latHemisphere, d.latText, d.lonHemisphere, d.lonText})
        out += std::u16string(t) + u"|";
    for (const auto& s : d.satellites)
        out += std::u16string(s.prn, s.prn + kPrnWidth) + (s.used ? u"+" : u"-") +
               U16(std::to_string(s.snr)) + u"@" + U16(std::to_string(s.plotX)) + u"," +
               U16(std::to_string(s.plotY)) + u" ";
    return out + U16(std::to_string(d.satsInView));
}

std::string TempFile(const char* name) {
    return "/tmp/fixscope-net-" + std::to_string(::getpid()) + "-" + name;
}

} // namespace

TEST(NetworkSourceTest, ParsesTheNamesOfNetworkReceivers) {
    ::unsetenv("FIX_GPSD_PROBE");
    struct Case {
        const char* legend;
        const char* text;
        std::optional<NetworkSource> want;
    };
    using K = NetworkSource::Kind;
    const Case cases[] = {
        {"gpsd with its port", "gpsd://127.0.0.1:2948", NetworkSource{K::Gpsd, "127.0.0.1", 2948}},
        {"gpsd takes 2947 by default", "gpsd://gpsbox", NetworkSource{K::Gpsd, "gpsbox", 2947}},
        {"a trailing slash", "gpsd://gpsbox/", NetworkSource{K::Gpsd, "gpsbox", 2947}},
        {"tcp with its port", "tcp://10.0.0.5:10110", NetworkSource{K::Tcp, "10.0.0.5", 10110}},
        {"IPv6 in brackets", "tcp://[::1]:5000", NetworkSource{K::Tcp, "::1", 5000}},
        {"the offered local gpsd", "gpsd (localhost)", NetworkSource{K::Gpsd, "localhost", 2947}},
        {"tcp needs a port", "tcp://host", std::nullopt},
        {"empty port", "gpsd://host:", std::nullopt},
        {"no host", "tcp://:10110", std::nullopt},
        {"port zero", "tcp://host:0", std::nullopt},
        {"port too big", "tcp://host:65536", std::nullopt},
        {"port not a number", "tcp://host:12ab", std::nullopt},
        {"unclosed bracket", "tcp://[::1:5000", std::nullopt},
        {"a serial device", "/dev/ttyUSB0", std::nullopt},
        {"a list entry", "USB-Serial Controller (ttyUSB0)", std::nullopt},
        {"another scheme", "http://host:80", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(ParseNetworkSource(c.text), c.want);
    }
    EXPECT_EQ((NetworkSource{K::Tcp, "::1", 5000}).Name(), "tcp://[::1]:5000");
    EXPECT_EQ((NetworkSource{K::Gpsd, "host", 2947}).Name(), "gpsd://host:2947");
}

TEST(NetworkSourceTest, TheProbedGpsdComesFromTheEnvironmentForTests) {
    ::setenv("FIX_GPSD_PROBE", "127.0.0.1:40001", 1);
    EXPECT_EQ(ParseNetworkSource("gpsd (localhost)"),
              (NetworkSource{NetworkSource::Kind::Gpsd, "127.0.0.1", 40001}));
    ::setenv("FIX_GPSD_PROBE", "not a port:x", 1);
    EXPECT_EQ(LocalGpsd().host, "localhost");
    ::unsetenv("FIX_GPSD_PROBE");
}

TEST(NetworkSourceTest, SplitsAPortListKeepingNetworkEntriesWhole) {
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
        {"tcp last", "/dev/pts/3:tcp://10.0.0.5:10110", {"/dev/pts/3", "tcp://10.0.0.5:10110"}},
        {"IPv6", "tcp://[::1]:5000:/dev/x", {"tcp://[::1]:5000", "/dev/x"}},
        {"empty entries dropped", "::/dev/x::", {"/dev/x"}},
        {"a device after a port", "tcp://h:1:/dev/x", {"tcp://h:1", "/dev/x"}},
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
        EXPECT_EQ(SplitPortList(c.list), c.want);
    }
}

// A text that starts like a network receiver's name but names none is refused
// with what is wrong, never taken for a device; devices and valid names have no fault.
TEST(NetworkSourceTest, NamesWhatIsWrongWithAMistypedNetworkPort) {
    struct Case {
        const char* legend;
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"one slash", "gpsd:/localhost", "write gpsd:// (a colon and two slashes) before the host"},
        {"no colon", "tcp//host:1", "write tcp:// (a colon and two slashes) before the host"},
        {"only a colon", "tcp:host:1", "write tcp:// (a colon and two slashes) before the host"},
        {"capitals", "TCP://host:1", "write \"TCP\" in small letters"},
        {"another scheme", "udp://host:1",
         "\"udp\" is no kind of receiver: write gpsd://HOST or tcp://HOST:PORT"},
        {"tcp without port", "tcp://host", "no port: write tcp://HOST:PORT"},
        {"empty port", "tcp://host:", "no port after ':'"},
        {"port too big", "tcp://host:99999", "port 99999 is not between 1 and 65535"},
        {"port far too big", "tcp://host:4294967297", "port 4294967297 is not between 1 and 65535"},
        {"port zero", "gpsd://host:0", "port 0 is not between 1 and 65535"},
        {"port not a number", "tcp://host:12ab", "port \"12ab\" is no number"},
        {"no host", "gpsd://:2947", "no host"},
        {"nothing after the scheme", "tcp://", "no host"},
        {"a path in the host", "tcp://host/x:1", "\"host/x\" is no host name"},
        {"IPv6 without brackets", "tcp://::1:10110",
         "write IPv6 addresses in brackets: tcp://[::1]:10110"},
        {"IPv6 without brackets nor port", "gpsd://fe80::1",
         "write IPv6 addresses in brackets: gpsd://[fe80::1]"},
        {"unclosed bracket", "tcp://[::1:5000", "no ']' after the IPv6 address"},
        {"text after the bracket", "tcp://[::1]5000", "\"5000\" after the address"},
        {"valid tcp", "tcp://10.0.0.5:10110", ""},
        {"valid gpsd", "gpsd://gpsbox/", ""},
        {"valid IPv6", "tcp://[::1]:10110", ""},
        {"the local gpsd", "gpsd (localhost)", ""},
        {"a device path", "/dev/ttyUSB0", ""},
        {"a device name", "ttyS1", ""},
        {"a device under /dev", "pts/3", ""},
        {"a list entry", "USB-Serial Controller (ttyUSB0)", ""},
        {"a device named like a scheme", "gpsd", ""},
        {"the replay entry", "Log File:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(NetworkSourceFault(c.text), c.fault);
        const bool named = *c.fault != '\0' ||
                           (ParseNetworkSource(c.text) && c.text != std::string(kLocalGpsdEntry));
        EXPECT_EQ(LooksLikeNetworkSource(c.text), named) << "a device taken for a network name";
    }
}

// A mistyped network port is refused before anything is opened: the open
// fails with EINVAL, where a device path that is not there fails with ENOENT.
TEST(NetworkLinkTest, AMistypedNetworkPortIsNeverOpenedAsADevice) {
    for (const char* text : {"gpsd:/localhost", "tcp//host:1", "tcp://host", "tcp://host:99999",
                             "gpsd://:2947", "tcp://::1:10110"}) {
        SCOPED_TRACE(text);
        FakeWindow window;
        LineCollector lines;
        CSerialLink link{window};
        errno = 0;
        EXPECT_FALSE(link.OpenLink(lines, U16(text), 2));
        EXPECT_EQ(errno, EINVAL) << std::strerror(errno);
        EXPECT_FALSE(link.IsOpen());
    }
}

// gpsd://: the lines handed to the window are an unbroken run of the lines the
// pseudo-terminal carried (gpsd's own JSON reports left out), and decoding them
// shows what decoding the serial line shows. No command goes out over gpsd.
TEST(NetworkLinkTest, GpsdDeliversTheSerialLinesExactly) {
    const std::string record = TempFile("gpsd-out");
    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 0;
    options.recordOutputFile = record;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    fixtest::GpsdProcess gpsd(port, sim.slavePath());
    ASSERT_TRUE(gpsd.ok()) << gpsd.error();

    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window};
    ASSERT_TRUE(link.OpenLink(lines, U16("gpsd://127.0.0.1:" + std::to_string(port)), 2));
    EXPECT_FALSE(link.CommandsReachReceiver());
    ASSERT_TRUE(lines.WaitForLines(40, 15s));
    sim.clearInputRecord();
    link.SendLine(u"$PSRF125*21"); // must not reach gpsd, nor the receiver
    ASSERT_TRUE(link.CloseLink());
    std::this_thread::sleep_for(300ms);
    const auto got = lines.Lines();
    sim.stop();

    for (const auto& l : got)
        ASSERT_EQ(l.front(), u'$') << "not a receiver line";
    const auto serial = FramedLines(ReadFile(record));
    const long at = FindRun(serial, got);
    ASSERT_GE(at, 0) << got.size() << " lines from gpsd are no run of the " << serial.size()
                     << " serial lines";
    const std::vector<std::u16string> same(serial.begin() + at,
                                           serial.begin() + at + static_cast<long>(got.size()));
    EXPECT_EQ(Shown(got), Shown(same));
    const std::u16string shown = Shown(got);
    EXPECT_NE(shown.find(u"48`07."), std::u16string::npos)
        << "no position decoded: " << std::string(shown.begin(), shown.end());
    EXPECT_EQ(sim.inputRecord().find("$PSRF125"), std::string::npos);
    std::remove(record.c_str());
}

// tcp://: the same lines as the serial line; the cold-start line and a command
// are written on the socket and reach the receiver.
TEST(NetworkLinkTest, TcpDeliversTheSerialLinesAndCarriesCommands) {
    const std::string record = TempFile("tcp-out");
    const int port = fixtest::FreeLoopbackPort();
    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 0;
    options.recordOutputFile = record;
    options.extraArgs = {"--tcp", std::to_string(port)};
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();

    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window};
    ASSERT_TRUE(link.OpenLink(lines, U16("tcp://127.0.0.1:" + std::to_string(port)), 2));
    EXPECT_TRUE(link.CommandsReachReceiver());
    EXPECT_TRUE(sim.waitForInput("$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n", 5s));
    ASSERT_TRUE(lines.WaitForLines(30, 15s));
    link.SendLine(u"$PSRF103,05,00,01,01*20");
    EXPECT_TRUE(sim.waitForInput("$PSRF103,05,00,01,01*20\r\n", 3s));
    ASSERT_TRUE(link.CloseLink());
    std::this_thread::sleep_for(300ms);
    const auto got = lines.Lines();
    sim.stop();

    const auto serial = FramedLines(ReadFile(record));
    const long at = FindRun(serial, got);
    ASSERT_GE(at, 0) << got.size() << " lines over TCP are no run of the " << serial.size()
                     << " serial lines";
    const std::vector<std::u16string> same(serial.begin() + at,
                                           serial.begin() + at + static_cast<long>(got.size()));
    EXPECT_EQ(Shown(got), Shown(same));
    std::remove(record.c_str());
}

// Nobody listens, or the name is unknown: the open returns at once, the reason
// is reported, the link waits without spinning and closes without a hang.
TEST(NetworkLinkTest, UnreachableReceiversAreReportedAndWaitedForQuietly) {
    struct Case {
        const char* legend;
        std::string entry;
        std::string want;
    };
    const int port = fixtest::FreeLoopbackPort();
    const Case cases[] = {
        {"refused", "tcp://127.0.0.1:" + std::to_string(port),
         "lost tcp://127.0.0.1:" + std::to_string(port) + ": connection refused"},
        {"refused gpsd", "gpsd://127.0.0.1:" + std::to_string(port),
         "lost gpsd://127.0.0.1:" + std::to_string(port) + ": connection refused"},
        {"unknown host", "tcp://no-such-host.invalid:10110",
         "lost tcp://no-such-host.invalid:10110: unknown host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        FakeWindow window;
        LineCollector lines;
        CSerialLink link{window, QuickRetry()};
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(link.OpenLink(lines, U16(c.entry), 2));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 100ms) << "the open waited";
        ASSERT_TRUE(lines.WaitForEvents(1, 5s));
        EXPECT_EQ(lines.Events().front(), c.want);
        // Two retries at least, each one wake-up of the reader.
        const auto wakeUps = fixtest::WakeUpsOver([&] { return link.ReaderWakeUps(); }, 800ms);
        EXPECT_GE(wakeUps, 2u) << "not tried again";
        EXPECT_LE(wakeUps, fixtest::MostWakeUps(800ms, 300ms)) << "the wait spins";
        EXPECT_EQ(lines.Events().size(), 1u) << "a retry reported again";
        const auto closing = std::chrono::steady_clock::now();
        ASSERT_TRUE(link.CloseLink());
        EXPECT_LT(std::chrono::steady_clock::now() - closing, 200ms);
    }
}

namespace {

// A resolver that does not answer until the test lets it (or, so that nothing
// hangs for good, until a limit far beyond any wait of the program), as
// getaddrinfo does with a DNS server that never answers. It owns its state:
// the helpers it runs on may outlive the test.
struct SilentResolver {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> calls{0};
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    HostResolver Resolver() const {
        return [gate = gate](const std::string&, std::uint16_t) {
            gate->calls.fetch_add(1);
            std::unique_lock lock(gate->mutex);
            gate->opened.wait_for(lock, 5s, [&] { return gate->open; });
            return HostAddresses{EAI_AGAIN, {}};
        };
    }
    int Calls() const { return gate->calls.load(); }
    ~SilentResolver() {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        gate->opened.notify_all();
    }
};

} // namespace

// The name look-up counts against the connection's time-out: a resolver that
// never answers fails the attempt as "no answer" when the time is up.
TEST(NetworkLinkTest, ALookUpThatNeverAnswersEndsWithTheTimeOut) {
    SilentResolver dns;
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(
        SocketConnection::Connect("gps.never.answers", 10110, 300ms, {}, error, dns.Resolver()),
        -1);
    EXPECT_EQ(error, "no answer within 300 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the look-up was waited for";
    EXPECT_EQ(dns.Calls(), 1);

    // Told to stop, it stops at once, whatever the time-out.
    std::atomic<bool> going{true};
    std::thread stopper([&] {
        while (dns.Calls() < 2)
            std::this_thread::sleep_for(5ms);
        going.store(false);
    });
    const auto second = std::chrono::steady_clock::now();
    EXPECT_EQ(
        SocketConnection::Connect(
            "gps.never.answers", 10110, 60s, [&] { return going.load(); }, error, dns.Resolver()),
        -1);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - second, 2s) << "a stop waited for the look-up";
}

// A network receiver whose name is never answered: the window is told "no
// answer within" the time-out, the link is tried again, and closing or
// destroying the link while the reader waits for a look-up returns at once.
TEST(NetworkLinkTest, AHostNameNeverAnsweredIsGivenUpInTimeAndNeverHoldsTheClose) {
    SilentResolver dns;
    NetworkAccess access;
    access.connectTimeout = 300ms;
    access.retry = 50ms;
    access.resolver = dns.Resolver();
    FakeWindow window;
    LineCollector lines;
    auto link = std::make_unique<CSerialLink>(window, access);
    const std::string name = "tcp://gps.never.answers:10110";
    ASSERT_TRUE(link->OpenLink(lines, U16(name), 2));
    ASSERT_TRUE(lines.WaitForEvents(1, 2s)) << "the look-up held the reader";
    EXPECT_EQ(lines.Events().front(), "lost " + name + ": no answer within 300 ms");

    // The reader tries again, and is inside a look-up once more.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (dns.Calls() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(dns.Calls(), 3) << "not tried again";
    const auto closing = std::chrono::steady_clock::now();
    ASSERT_TRUE(link->CloseLink());
    link.reset(); // joins the reader
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 500ms)
        << "the quit waited for the look-up";
    EXPECT_EQ(lines.Events().size(), 1u) << "a retry reported again";
}

// gpsd killed under the link: the loss is reported, the wait costs nothing,
// and a gpsd started again on its port brings the lines back.
TEST(NetworkLinkTest, AKilledGpsdIsReportedAndFoundAgain) {
    fixtest::GpsSimOptions options;
    options.speed = 4;
    options.ttffSeconds = 0;
    fixtest::GpsSimProcess sim(options);
    ASSERT_TRUE(sim.ok()) << sim.error();
    const int port = fixtest::FreeLoopbackPort();
    auto gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim.slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();

    FakeWindow window;
    LineCollector lines;
    CSerialLink link{window, QuickRetry()};
    const std::string name = "gpsd://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(link.OpenLink(lines, U16(name), 2));
    ASSERT_TRUE(lines.WaitForLines(10, 15s));

    gpsd->kill();
    ASSERT_TRUE(lines.WaitForEvents(1, 3s));
    EXPECT_EQ(lines.Events().front(), "lost " + name + ": gpsd closed the connection");
    const auto wakeUps = fixtest::WakeUpsOver([&] { return link.ReaderWakeUps(); }, 800ms);
    EXPECT_GE(wakeUps, 2u) << "not tried again";
    EXPECT_LE(wakeUps, fixtest::MostWakeUps(800ms, 300ms)) << "the wait spins";

    const std::size_t before = lines.Lines().size();
    gpsd = std::make_unique<fixtest::GpsdProcess>(port, sim.slavePath());
    ASSERT_TRUE(gpsd->ok()) << gpsd->error();
    ASSERT_TRUE(lines.WaitForEvents(2, 5s));
    EXPECT_EQ(lines.Events()[1], "restored " + name);
    EXPECT_TRUE(lines.WaitForLines(before + 10, 10s));
    ASSERT_TRUE(link.CloseLink());
}
