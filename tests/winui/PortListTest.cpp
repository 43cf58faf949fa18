// Which ttys the port list offers and how it names them; why an open failed.
#include "OpenFailure.h"
#include "PortList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using fixui::TtyCandidate;

TEST(PortList, ConsolesParsedFromProcConsoles) {
    const auto names = fixui::ParseConsoles("ttyS0                -W- (EC p a)    4:64\n"
                                            "tty0                 -WU (E  p  )    4:1\n\n");
    EXPECT_EQ(names, (std::set<std::string>{"ttyS0", "tty0"}));
}

TEST(PortList, ChoosesRealSerialPortsAndNamesThem) {
    const std::vector<TtyCandidate> ttys = {
        {"ttyS0", "", "serial8250", true, "4"},            // the console
        {"ttyS1", "", "serial8250", true, "4"},            // a UART that exists
        {"ttyS2", "", "serial8250", true, "0"},            // nothing at that address
        {"tty0", "", "", false, ""},                       // a virtual console
        {"ttyUSB0", "USB-Serial_Controller", "pl2303", true, ""},
        {"ttyACM0", "", "cdc_acm", true, ""},
        {"rfcomm0", "", "", false, ""},
        {"ptmx", "", "", false, ""},
    };
    const auto entries = fixui::BuildPortEntries(ttys, {"ttyS0", "tty0"}, "/tmp/a:/dev/pts/7:");
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "serial8250 (ttyS1)", "USB-Serial Controller (ttyUSB0)",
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
}

} // namespace
