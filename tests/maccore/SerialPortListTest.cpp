#include "SerialPortList.h"
#include "Serial.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TtyDevice virtualTty(const std::string& name) {
    return {name, "/dev/" + name, false, {}};
}
TtyDevice uart(const std::string& name, const std::string& type) {
    return {name, "/dev/" + name, true, type};
}
TtyDevice usb(const std::string& name) {
    return {name, "/dev/" + name, true, {}};
}

TEST(SerialPortList, ParsesConsoleNames) {
    const std::string text = "ttyS0                -W- (EC  p a)    4:64\n"
                             "tty0                 -WU (E  p  )    4:1\n"
                             "\n"
                             "ttyAMA0  -W- (E p a) 204:64";
    EXPECT_EQ(SerialPortList::parseConsoles(text),
              (std::vector<std::string>{"ttyS0", "tty0", "ttyAMA0"}));
    EXPECT_TRUE(SerialPortList::parseConsoles("").empty());
}

TEST(SerialPortList, KeepsRealSerialTtysOnly) {
    struct Case {
        const char* legend;
        TtyDevice tty;
        bool listed;
    };
    const Case cases[] = {
        {"USB adapter", usb("ttyUSB0"), true},
        {"ACM modem", usb("ttyACM0"), true},
        {"UART that answered", uart("ttyS1", "4"), true},
        {"UART nobody answers at", uart("ttyS5", "0"), false},
        {"rfcomm link (virtual in sysfs)", virtualTty("rfcomm0"), true},
        {"virtual terminal", virtualTty("tty3"), false},
        {"console device", virtualTty("console"), false},
        {"pty master device", virtualTty("ptmx"), false},
        {"no device node", {"ttyUSB1", "", true, {}}, false},
    };
    for (const auto& c : cases) {
        const auto ports = SerialPortList::selectPorts({c.tty}, {}, "");
        EXPECT_EQ(ports.size(), c.listed ? 1u : 0u) << c.legend;
    }
}

TEST(SerialPortList, NeverTheConsoleAndAStableOrder) {
    const std::vector<TtyDevice> ttys = {
        usb("ttyUSB10"),     uart("ttyS0", "4"),    virtualTty("tty1"), usb("ttyUSB2"),
        uart("ttyS10", "4"), virtualTty("rfcomm1"), usb("ttyACM0"),     uart("ttyS2", "4"),
        uart("ttyS3", "0"),  usb("ttyUSB2"),
    };
    const std::vector<std::string> expected = {
        "/dev/rfcomm1", "/dev/ttyACM0",  "/dev/ttyS2",    "/dev/ttyS10",
        "/dev/ttyUSB2", "/dev/ttyUSB10", "/tmp/gpssim-a", "/dev/pts/7",
    };
    const auto ports = SerialPortList::selectPorts(ttys, {"ttyS0", "tty0"},
                                                   "/tmp/gpssim-a::/dev/pts/7:/dev/ttyUSB2:");
    EXPECT_EQ(ports, expected);

    std::vector<TtyDevice> reversed(ttys.rbegin(), ttys.rend());
    EXPECT_EQ(SerialPortList::selectPorts(reversed, {"ttyS0", "tty0"},
                                          "/tmp/gpssim-a::/dev/pts/7:/dev/ttyUSB2:"),
              expected)
        << "the order does not depend on udev's";
}

class RecordingSink : public PortListSink {
  public:
    void addItem(const std::string& path) override { items.push_back(path); }
    std::vector<std::string> items;
};

// The machine's own list, with the extra ports of the environment at its end;
// the console of this machine (/proc/consoles) never appears.
TEST(SerialPortList, MachineListEndsWithTheExtraPorts) {
    ASSERT_EQ(::setenv("FIX_EXTRA_PORTS", "/tmp/fix-extra-1:/tmp/fix-extra-2", 1), 0);
    const auto ports = Serial::listPorts();
    ASSERT_TRUE(ports.has_value());
    ASSERT_GE(ports->size(), 2u);
    EXPECT_EQ((*ports)[ports->size() - 2], "/tmp/fix-extra-1");
    EXPECT_EQ(ports->back(), "/tmp/fix-extra-2");
    for (const auto& console : SerialPortList::parseConsoles(SerialPortList::readConsoles()))
        for (const auto& port : *ports)
            EXPECT_NE(port, "/dev/" + console);

    RecordingSink sink;
    EXPECT_EQ(Serial::listPorts(&sink), static_cast<std::int32_t>(ports->size()));
    EXPECT_EQ(sink.items, *ports);
    EXPECT_EQ(Serial::listPorts(nullptr), static_cast<std::int32_t>(ports->size()));
    ::unsetenv("FIX_EXTRA_PORTS");
}

} // namespace
