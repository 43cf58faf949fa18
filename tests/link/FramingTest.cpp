#include "DeviceName.h"
#include "LineFramer.h"
#include "SentenceFields.h"

#include "FakeWindow.h"
#include "FixedText.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace fixscope;
using fixtest::U16;

namespace {

std::vector<std::u16string> Frame(std::string_view bytes) {
    LineFramer framer;
    std::vector<std::u16string> lines;
    for (const char c : bytes)
        if (framer.Push(static_cast<std::uint8_t>(c)) == LineFramer::Result::Line)
            lines.emplace_back(framer.Line(), framer.Size());
    return lines;
}

TEST(LineFramer, CutsAtLineFeedKeepingCarriageReturn) {
    struct Row {
        const char* legend;
        std::string input;
        std::vector<std::u16string> expected;
    };
    const Row rows[] = {
        {"line feed alone", "\n", {u"\n"}},
        {"CR kept", "$GPGSA*3A\r\n", {u"$GPGSA*3A\r\n"}},
        {"two lines, partial tail dropped", "a\nb\r\nc", {u"a\n", u"b\r\n"}},
        {"NUL bytes dropped, the line and its end kept",
         std::string("a\0\0b\n\0c\n", 8),
         {u"ab\n", u"c\n"}},
        {"a NUL does not count toward the longest line",
         std::string(510, 'x') + std::string(3, '\0') + "\n",
         {std::u16string(510, u'x') + u"\n"}},
        {"510 characters and LF",
         std::string(510, 'x') + "\n",
         {std::u16string(510, u'x') + u"\n"}},
        {"511 characters then LF: nothing", std::string(511, 'x') + "\n", {}},
        {"framing starts again after an overflow", std::string(511, 'x') + "\nab\n", {u"ab\n"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(Frame(r.input), r.expected);
    }
}

// Over gpsd: its JSON reports are left out up to their line feed, however
// long; a report longer than a line used to leave its tail to be framed as a
// line of its own (and decoded, when it held "$GPRMC").
TEST(LineFramer, GpsdReportsAreLeftOutWhateverTheirLength) {
    // A report quotes the sentence it holds, without its line end.
    const std::string rmc = "$GPRMC,123519,A,4807.0381,N,01131.0000,E,022.4,x,230311,,*hh";
    const std::string longReport =
        "{\"class\":\"SKY\",\"satellites\":[" + std::string(600, ' ') + rmc + "]}\n";
    struct Row {
        const char* legend;
        std::string input;
        std::vector<std::u16string> expected;
    };
    const Row rows[] = {
        {"a short report", "{\"class\":\"VERSION\"}\n$GPGSA*00\r\n", {u"$GPGSA*00\r\n"}},
        {"a report longer than a line, holding a sentence",
         longReport + "$GPGSA*00\r\n",
         {u"$GPGSA*00\r\n"}},
        {"two long reports in a row", longReport + longReport + "a\n", {u"a\n"}},
        {"a report cut by NULs", std::string("{\"class\"\0\0:1}\nb\n", 16), {u"b\n"}},
        {"a brace inside a sentence is no report", "$X,{\"class\":1}\n", {u"$X,{\"class\":1}\n"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        LineFramer framer(true);
        std::vector<std::u16string> lines;
        for (const char c : r.input) {
            const auto pushed = framer.Push(static_cast<std::uint8_t>(c));
            if (pushed == LineFramer::Result::Line)
                lines.emplace_back(framer.Line(), framer.Size());
            // The reader starts a new attempt after every end of one.
            if (pushed != LineFramer::Result::More) framer.Reset();
        }
        EXPECT_EQ(lines, r.expected);
    }
    // A gap inside a report ends the reader's attempt; the report is still left
    // out up to its line feed. A new connection forgets it.
    LineFramer framer(true);
    for (const char c : std::string("{\"class\":\"TPV\",\"mode\""))
        framer.Push(static_cast<std::uint8_t>(c));
    framer.Reset();
    for (const char c : std::string(":3,$GPRMC,1,A*hh"))
        EXPECT_EQ(framer.Push(static_cast<std::uint8_t>(c)), LineFramer::Result::More);
    EXPECT_EQ(framer.Push('\n'), LineFramer::Result::Skipped);
    framer.Push('{');
    framer.Restart();
    framer.Push('c');
    ASSERT_EQ(framer.Push('\n'), LineFramer::Result::Line);
    EXPECT_EQ(std::u16string(framer.Line()), u"c\n");
    // Without gpsd a brace is a line's first character like any other.
    EXPECT_EQ(Frame("{\"class\":1}\n"), std::vector<std::u16string>{u"{\"class\":1}\n"});
}

TEST(LineFramer, WidensBySignExtension) {
    EXPECT_EQ(LineFramer::Widen(0xB0), u'\xFFB0');
    EXPECT_EQ(LineFramer::Widen(0x80), u'\xFF80');
    EXPECT_EQ(LineFramer::Widen(0x7F), u'\x7F');
    const auto lines = Frame("\xB0\xFF\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::u16string{0xFFB0, 0xFFFF, u'\n'}));
}

TEST(DeviceName, FromPortEntry) {
    struct Row {
        const char16_t* entry;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {u"Prolific USB-to-Serial Comm Port (ttyUSB3)", "/dev/ttyUSB3"},
        {u"u-blox (7) GNSS (ttyACM0)", "/dev/ttyACM0"},
        {u"ttyS1", "/dev/ttyS1"},
        {u"Simulated receiver (pts/3)", "/dev/pts/3"},
        {u"/tmp/gpssim/pty", "/tmp/gpssim/pty"},
        {u"Broken (ttyUSB0", std::nullopt},
        {u"Empty ()", std::nullopt},
        {u"Escape (../../etc/passwd)", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(fixscope::ToUtf8(r.entry));
        EXPECT_EQ(DeviceName(r.entry), r.expected);
    }
}

TEST(FieldNumber, ReadsLikePercentD) {
    struct Row {
        const char16_t* text;
        int from;
        std::int32_t expected;
    };
    const Row rows[] = {
        {u"4807.0381", 1, 4807},
        {u"4807.0381", 3, 7},
        {u"4807.0381", 6, 381},
        {u"  -12x", 1, -12},
        {u"+7", 1, 7},
        {u"", 1, 0},
        {u"abc", 1, 0},
        {u"12", 5, 0},
        {u"99999999999", 1, 2147483647},
        {u"-99999999999", 1, -2147483647 - 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(fixscope::ToUtf8(r.text));
        EXPECT_EQ(FieldNumberFrom(r.text, r.from), r.expected);
    }
}

// Receivers send one to seven decimals of a minute; the display shows four.
TEST(MinutesFraction, PadsOrCutsToFourDigits) {
    struct Row {
        const char16_t* text;
        int from;
        std::int32_t expected;
    };
    const Row rows[] = {
        {u"4807.0381", 6, 381},    {u"4807.038", 6, 380},
        {u"4807.5", 6, 5000},      {u"02730.04479", 7, 447},
        {u"08802.041110", 7, 411}, {u"4807.", 6, 0},
        {u"4807", 6, 0},           {u"", 6, 0},
        {u"4807.03x9", 6, 300},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(fixscope::ToUtf8(r.text));
        EXPECT_EQ(MinutesFraction(r.text, r.from), r.expected);
    }
}

TEST(SplitFields, StopRulesOfTheThreeTables) {
    char16_t slots[5][kFieldWidth] = {};
    const std::u16string rmc = u"$A,1,,2*7F\r\n";
    EXPECT_EQ(SplitFieldsStopAtNext(rmc.c_str(), rmc.size(), slots, 5), 4);
    EXPECT_EQ(std::u16string(slots[3]), u"2");
    EXPECT_EQ(std::u16string(slots[4]), u"7F") << "checksum digits are one more field";
    const std::u16string full = u"$A,1,2,3,4,5,6\r\n";
    EXPECT_EQ(SplitFieldsStopAtNext(full.c_str(), full.size(), slots, 5), 4) << "table full";
    const std::u16string gsv = u"$B,1,2\n";
    EXPECT_EQ(SplitFieldsStopAtEnd(gsv.c_str(), gsv.size(), slots, 5), 2);
    EXPECT_EQ(std::u16string(slots[2]), u"2\n");
    const std::u16string longField = u"$C," + std::u16string(100, u'9');
    SplitFieldsStopAtEnd(longField.c_str(), longField.size(), slots, 5);
    EXPECT_EQ(std::u16string(slots[1]).size(), kFieldWidth - 1);
}

} // namespace
