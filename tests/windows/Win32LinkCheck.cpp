// Checks of fixscope's Win32 link, built for Windows and run under Wine by
// scripts/test-windows: a tcp:// receiver reached through Winsock (a local
// server plays the receiver), the serial port list from the registry, and the
// port-list entries' device names. No test framework is built for Windows
// here, so the cases are tables checked by hand; the last line is the count,
// "N passed, N failed".
#include "CommandSet.h"
#include "DeviceName.h"
#include "SerialLink.h"
#include "SerialPorts.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

std::string Utf8(std::u16string_view text) {
    return std::string(text.begin(), text.end()); // ASCII in these cases
}

class NoReplay : public fixscope::ReplayFileChooser {
  public:
    std::optional<std::string> ChooseReplayFile() override { return std::nullopt; }
};

// Collects what the reader hands over.
class Collector : public fixscope::LineHandOff {
  public:
    int HandOverLine(const char16_t* line) override {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
        wake_.notify_all();
        return 0;
    }
    void LinkLost(const std::string& port) override {
        std::lock_guard lock(mutex_);
        lost_.push_back(port);
        wake_.notify_all();
    }
    // Waits (at most 10 s) until `done` holds; answers whether it does.
    template <class Done> bool WaitFor(Done done) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, std::chrono::seconds(10), [&] { return done(*this); });
    }
    std::vector<std::u16string> lines_;
    std::vector<std::string> lost_;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
};

// A tcp:// receiver: the link connects, sends the cold-start line, and the
// lines the receiver sends arrive whole, in order. When the receiver closes
// the connection the window hears that the link was lost.
void CheckTcpReceiver() {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET server = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    const bool listening =
        ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(server, 1) == 0 &&
        ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    Check(listening, "a local server listens");
    if (!listening) return;
    const int port = ntohs(address.sin_port);

    std::string received;
    std::thread receiver([&] {
        const SOCKET client = ::accept(server, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;
        // The cold-start line comes first, CR LF ended.
        char buffer[256];
        while (received.find("\r\n") == std::string::npos) {
            const int n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        const char lines[] =
            "$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4E\r\n"
            "$GPRMC,120000.00,A,4807.038,N,01131.000,E,0.0,0.0,010125,,,A*6A\r\n";
        ::send(client, lines, sizeof lines - 1, 0);
        // Closed once both lines were taken: the receiver goes away.
        char rest[64];
        ::shutdown(client, SD_SEND);
        while (::recv(client, rest, sizeof rest, 0) > 0) {
        }
        ::closesocket(client);
    });

    NoReplay chooser;
    fixscope::NetworkAccess network;
    network.retry = std::chrono::milliseconds(200);
    fixscope::CSerialLink link(chooser, network);
    Collector window;
    const std::u16string entry = u"tcp://127.0.0.1:" + [&] {
        const std::string digits = std::to_string(port);
        return std::u16string(digits.begin(), digits.end());
    }();
    Check(link.OpenLink(window, entry, 2), "the tcp:// link opens");
    Check(window.WaitFor([](const Collector& c) { return c.lines_.size() >= 2; }),
          "both lines arrive within 10 s");
    if (window.lines_.size() >= 2) {
        Check(Utf8(window.lines_[0]).rfind("$GPGGA,120000.00", 0) == 0 &&
                  Utf8(window.lines_[0]).back() == '\n',
              "the first line is the GGA, whole: " + Utf8(window.lines_[0]));
        Check(Utf8(window.lines_[1]).rfind("$GPRMC,120000.00", 0) == 0,
              "the second line is the RMC: " + Utf8(window.lines_[1]));
    }
    Check(window.WaitFor([](const Collector& c) { return !c.lost_.empty(); }),
          "a closed connection is a lost link");
    link.CloseLink();
    receiver.join();
    ::closesocket(server);
    Check(received.rfind(Utf8(fixscope::kColdStartLine) + "\r\n", 0) == 0,
          "the receiver got the cold-start line first: " + received);
}

// Values written under SERIALCOMM come back as port names, COM2 before COM10;
// they are removed again afterwards.
void CheckRegistryPorts() {
    HKEY key = nullptr;
    const LONG made =
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                          REG_OPTION_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    Check(made == ERROR_SUCCESS, "the SERIALCOMM key can be written (Wine runs as administrator)");
    if (made != ERROR_SUCCESS) return;
    const wchar_t ten[] = L"COM10";
    const wchar_t two[] = L"COM2";
    ::RegSetValueExW(key, L"\\Device\\FixCheck10", 0, REG_SZ, reinterpret_cast<const BYTE*>(ten),
                     sizeof ten);
    ::RegSetValueExW(key, L"\\Device\\FixCheck2", 0, REG_SZ, reinterpret_cast<const BYTE*>(two),
                     sizeof two);
    const auto ports = fixscope::RegistrySerialPorts();
    ::RegDeleteValueW(key, L"\\Device\\FixCheck10");
    ::RegDeleteValueW(key, L"\\Device\\FixCheck2");
    ::RegCloseKey(key);
    std::optional<std::size_t> at2, at10;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] == u"COM2") at2 = i;
        if (ports[i] == u"COM10") at10 = i;
    }
    Check(at2 && at10, "COM2 and COM10 are listed from the registry");
    Check(at2 && at10 && *at2 < *at10, "COM2 comes before COM10");
}

void CheckSortPortNames() {
    struct Case {
        const char* legend;
        std::vector<std::u16string> input;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {"by number, not by text", {u"COM10", u"COM2", u"COM1"}, {u"COM1", u"COM2", u"COM10"}},
        {"a name twice is listed once", {u"COM3", u"COM3"}, {u"COM3"}},
        {"names without a number by text",
         {u"CNCB0", u"CNCA0", u"COM1"},
         {u"CNCA0", u"CNCB0", u"COM1"}},
    };
    for (const Case& c : cases) {
        auto names = c.input;
        fixscope::SortPortNames(names);
        Check(names == c.expected, std::string("SortPortNames: ") + c.legend);
    }
}

void CheckDeviceNames() {
    struct Case {
        const char* legend;
        std::u16string entry;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a bare port", u"COM3", "\\\\.\\COM3"},
        {"a port above 9 goes through the device namespace", u"COM12", "\\\\.\\COM12"},
        {"a friendly name: the port in parentheses", u"USB Serial Port (COM4)", "\\\\.\\COM4"},
        {"a full device path as it is", u"\\\\.\\CNCA0", "\\\\.\\CNCA0"},
        {"empty parentheses", u"USB Serial Port ()", std::nullopt},
        {"no closing parenthesis", u"USB Serial Port (COM4", std::nullopt},
        {"a path is no device name", u"(..\\secret)", std::nullopt},
        {"an empty entry", u"", std::nullopt},
    };
    for (const Case& c : cases)
        Check(fixscope::DeviceName(c.entry) == c.expected, std::string("DeviceName: ") + c.legend);
}

// A COM port, when scripts/test-windows linked one to gpssim's pseudo-
// terminal (FIX_CHECK_COM_PORT=COM5): opened, set and read through the
// Win32 calls, its sentences arrive whole; the close ends the reader at once.
void CheckComPort() {
    const wchar_t* port = ::_wgetenv(L"FIX_CHECK_COM_PORT");
    if (port == nullptr || port[0] == 0) {
        std::printf("(no FIX_CHECK_COM_PORT: the COM port case is not run)\n");
        return;
    }
    NoReplay chooser;
    fixscope::CSerialLink link(chooser);
    Collector window;
    const std::u16string entry(reinterpret_cast<const char16_t*>(port));
    Check(link.OpenLink(window, entry, 2), "the COM port opens: " + Utf8(entry));
    Check(window.WaitFor([](const Collector& c) {
        for (const auto& line : c.lines_)
            if (line.rfind(u"$GP", 0) == 0 && line.back() == u'\n') return true;
        return false;
    }),
          "a whole NMEA sentence arrives from the COM port within 10 s");
    const auto before = std::chrono::steady_clock::now();
    link.CloseLink();
    Check(!link.IsOpen(), "the COM port link closes");
    Check(std::chrono::steady_clock::now() - before < std::chrono::seconds(2),
          "the close does not wait for the port");
}

} // namespace

int wmain() {
    CheckDeviceNames();
    CheckSortPortNames();
    CheckRegistryPorts();
    CheckTcpReceiver();
    CheckComPort();
    std::printf("win32_link_check: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
