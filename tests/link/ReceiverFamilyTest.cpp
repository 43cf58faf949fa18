// Receiver families: recognising one from what it sends, its commands as
// bytes on the wire, and binary frames left out of the lines.
#include "ReceiverFamily.h"
#include "FamilyCommands.h"
#include "FrameNotice.h"
#include "HeadlessDecode.h"
#include "LineFramer.h"
#include "LinkSession.h"

#include "FakeWindow.h"
#include "FixedText.h"
#include "LineCollector.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fixscope;
using namespace std::chrono_literals;
using fixtest::FakeWindow;
using fixtest::LineCollector;
using fixtest::PtyPair;
using fixtest::U16;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (const int b : bytes)
        s += static_cast<char>(b);
    return s;
}

std::u16string Widened(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

TEST(FamilyCommands, FramesAndSentencesAgainstHandWorkedBytes) {
    struct Row {
        const char* legend;
        std::string built;
        std::string expected;
    };
    const Row rows[] = {
        {"MON-VER poll: no payload", UbxFrame(0x0A, 0x04),
         Bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x34})},
        {"CFG-RST cold", UbxFrame(0x06, 0x04, {0xFF, 0xFF, 0x02, 0x00}),
         Bytes({0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61})},
        {"ACK-ACK of CFG-RST", UbxFrame(0x05, 0x01, {0x06, 0x04}),
         Bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x04, 0x12, 0x3B})},
        {"length of 300 is little-endian",
         UbxFrame(0x01, 0x02, std::string(300, '\0')).substr(0, 6),
         Bytes({0xB5, 0x62, 0x01, 0x02, 0x2C, 0x01})},
        {"PMTK103", NmeaSentence("PMTK103"), "$PMTK103*30\r\n"},
        {"PMTK605", NmeaSentence("PMTK605"), "$PMTK605*31\r\n"},
        {"PMTK251 at 115200", NmeaSentence("PMTK251,115200"), "$PMTK251,115200*1F\r\n"},
        {"checksum in upper-case hex", NmeaSentence("PMTK001,103,3"), "$PMTK001,103,3*32\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(r.built, r.expected);
    }
}

TEST(FamilyCommands, EachControlInEachFamily) {
    struct Row {
        ReceiverFamily family;
        int message;
        std::string wire;
    };
    const Row rows[] = {
        // SiRF (and a receiver not yet known) as fixscope always sent.
        {ReceiverFamily::Sirf, kMsgColdStart, "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n"},
        {ReceiverFamily::Unknown, kMsgFactoryReset, "$PSRF104,0,0,0,96000,237759,1946,12,8*11\r\n"},
        {ReceiverFamily::Sirf, kMsgGetStatus, "$PSRF153,1*3D\r\n"},
        {ReceiverFamily::Mediatek, kMsgColdStart, "$PMTK103*30\r\n"},
        {ReceiverFamily::Mediatek, kMsgFactoryReset, "$PMTK104*37\r\n"},
        {ReceiverFamily::Mediatek, kMsgPowerSaveOn, "$PMTK225,8*23\r\n"},
        {ReceiverFamily::Mediatek, kMsgPowerSaveOff, "$PMTK225,0*2B\r\n"},
        {ReceiverFamily::Mediatek, kMsgWaasOn, "$PMTK313,1*2E\r\n$PMTK301,2*2E\r\n"},
        {ReceiverFamily::Mediatek, kMsgWaasOff, "$PMTK313,0*2F\r\n$PMTK301,0*2C\r\n"},
        {ReceiverFamily::Mediatek, kMsgVtgOn,
         "$PMTK314,0,1,1,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0*2D\r\n"},
        {ReceiverFamily::Mediatek, kMsgVtgOff,
         "$PMTK314,0,1,0,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0*2C\r\n"},
        {ReceiverFamily::Mediatek, kMsgGetStatus, "$PMTK605*31\r\n"},
        {ReceiverFamily::Ublox, kMsgColdStart,
         Bytes({0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61})},
        {ReceiverFamily::Ublox, kMsgWaasOn,
         Bytes({0xB5, 0x62, 0x06, 0x16, 0x08, 0x00, 0x01, 0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                0x2B, 0xB9})},
        {ReceiverFamily::Ublox, kMsgVtgOff,
         Bytes({0xB5, 0x62, 0x06, 0x01, 0x03, 0x00, 0xF0, 0x05, 0x00, 0xFF, 0x19})},
        {ReceiverFamily::Ublox, kMsgGetStatus,
         Bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x34})},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(FamilyName(r.family)) + " " + std::to_string(r.message));
        const auto wire = FamilyCommand(r.family, r.message);
        ASSERT_TRUE(wire.has_value());
        EXPECT_EQ(*wire, r.wire);
    }
    EXPECT_FALSE(FamilyCommand(ReceiverFamily::Ublox, kMsgSendText).has_value());
    // The factory reset of a u-blox: CFG-CFG clear and load, then the cold start.
    const std::string reset = *FamilyCommand(ReceiverFamily::Ublox, kMsgFactoryReset);
    EXPECT_EQ(reset.substr(0, 6), Bytes({0xB5, 0x62, 0x06, 0x09, 0x0D, 0x00}));
    EXPECT_EQ(reset.substr(reset.size() - 12),
              *FamilyCommand(ReceiverFamily::Ublox, kMsgColdStart));
}

TEST(FamilyCommands, RateChange) {
    EXPECT_EQ(RateCommand(ReceiverFamily::Mediatek, 115200), "$PMTK251,115200*1F\r\n");
    EXPECT_EQ(RateCommand(ReceiverFamily::Sirf, 9600), "$PSRF100,1,9600,8,1,0*0D\r\n");
    // CFG-PRT, UART 1, 8N1, 9600 = 0x2580, UBX+NMEA+RTCM in, UBX+NMEA out.
    EXPECT_EQ(RateCommand(ReceiverFamily::Ublox, 9600),
              Bytes({0xB5, 0x62, 0x06, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00,
                     0xD0, 0x08, 0x00, 0x00, 0x80, 0x25, 0x00, 0x00, 0x07, 0x00,
                     0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA2, 0xB5}));
}

TEST(FamilyRecogniser, FromWhatTheReceiverSends) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        ReceiverFamily family;
        std::string version;
        const char* logged; // the last report's log text
    };
    const Row rows[] = {
        {"u-blox banner, then its version",
         {"$GNTXT,01,01,02,u-blox AG - www.u-blox.com*4E\r\n",
          "$GNTXT,01,01,02,ROM CORE 3.01 (107888)*2B\r\n"},
         ReceiverFamily::Ublox,
         "ROM CORE 3.01 (107888)",
         "Receiver: u-blox ROM CORE 3.01 (107888)\r\n"},
        {"$PUBX alone",
         {"$PUBX,00,120000.00,4807.038,N,01131.000,E*0B\r\n"},
         ReceiverFamily::Ublox,
         "",
         "Receiver: u-blox\r\n"},
        {"MediaTek release answer",
         {"$PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0*6B\r\n"},
         ReceiverFamily::Mediatek,
         "AXN_2.31_3339_13101700 PA6H",
         "Receiver: MediaTek AXN_2.31_3339_13101700 PA6H\r\n"},
        {"Quectel's $PQTM",
         {"$PQTMVERNO,L76LNR01A06S,2021/01/01,12:00:00*7E\r\n"},
         ReceiverFamily::Mediatek,
         "",
         "Receiver: MediaTek\r\n"},
        {"SiRF version text",
         {"junk$PSRFTXT,Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*69\r\n"},
         ReceiverFamily::Sirf,
         "GSW3.2.4_3.1.00.12-SDK003P1.00a",
         "Receiver: SiRF GSW3.2.4_3.1.00.12-SDK003P1.00a\r\n"},
        {"a family once known stays",
         {"$PMTK001,103,3*32\r\n", "$PSRFTXT,Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*69\r\n"},
         ReceiverFamily::Mediatek,
         "",
         "Receiver: MediaTek\r\n"},
        {"plain sentences and a text of no family tell nothing",
         {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
          "$GPTXT,01,01,02,ANTSTATUS=OK*3B\r\n"},
         ReceiverFamily::Unknown,
         "",
         ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FamilyRecogniser recogniser;
        std::u16string logged;
        for (const auto& line : r.lines)
            if (const auto report = recogniser.FeedLine(Widened(line)))
                logged = ReceiverText(*report);
        EXPECT_EQ(recogniser.Family(), r.family);
        EXPECT_EQ(recogniser.Report().version, r.version);
        EXPECT_EQ(logged, Widened(r.logged));
    }
}

TEST(FamilyRecogniser, UbxFramesAndMonVer) {
    FamilyRecogniser recogniser;
    EXPECT_TRUE(recogniser.FeedUbx({0x01, 0x07, {}}).has_value()); // NAV-PVT: u-blox
    std::vector<std::uint8_t> payload(40, 0);
    const std::string sw = "ROM SPG 5.10 (7b202e)", hw = "000A0000";
    std::copy(sw.begin(), sw.end(), payload.begin());
    std::copy(hw.begin(), hw.end(), payload.begin() + 30);
    const auto report = recogniser.FeedUbx({0x0A, 0x04, payload});
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(ReceiverText(*report),
              u"Receiver: u-blox ROM SPG 5.10 (7b202e) (hardware 000A0000)\r\n");
    EXPECT_FALSE(recogniser.FeedUbx({0x0A, 0x04, payload}).has_value()) << "told once";
}

// Every line and frame the framer makes of `bytes`: lines as text, frames as "<UBX cc-ii>",
// "<SiRF>" or "<RTCM>".
std::vector<std::string> Framed(const std::string& bytes) {
    LineFramer framer;
    std::vector<std::string> out;
    for (const char c : bytes) {
        const auto r = framer.Push(static_cast<std::uint8_t>(c));
        if (r == LineFramer::Result::Line) {
            std::string line;
            for (const char16_t* p = framer.Line(); *p; ++p)
                line += *p < 0x80 ? static_cast<char>(*p) : '?';
            out.push_back(line);
        } else if (r == LineFramer::Result::Frame) {
            const auto& f = framer.Frame();
            char text[32];
            if (f.kind == LineFramer::BinaryFrame::Kind::Ubx)
                std::snprintf(text, sizeof text, "<UBX %02X-%02X%s>", f.ubxClass, f.ubxId,
                              f.checksumGood ? "" : " bad");
            else
                std::snprintf(text, sizeof text, "%s",
                              f.kind == LineFramer::BinaryFrame::Kind::Sirf ? "<SiRF>" : "<RTCM>");
            out.push_back(text);
        }
        if (r != LineFramer::Result::More) framer.Reset();
    }
    return out;
}

// A UBX frame whose payload holds NULs, a line feed and a '$'.
std::string AwkwardUbx() {
    std::string payload(92, '\0');
    payload[10] = '\n';
    payload[11] = '$';
    payload[20] = '\r';
    return UbxFrame(0x01, 0x07, payload);
}

// A navigation frame as a receiver sends it each second: mostly non-zero
// bytes, some NULs, no line feed.
std::string DenseUbx() {
    std::string payload(92, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i)
        if (i % 4 != 3) payload[i] = static_cast<char>(0x80 + i);
    return UbxFrame(0x01, 0x07, payload);
}

TEST(LineFramer, BinaryFramesAreLeftOutOfTheLines) {
    const std::string rmc =
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    const std::string sirf =
        Bytes({0xA0, 0xA2, 0x00, 0x03, 0x84, 0x00, 0x0A, 0x00, 0x8E, 0xB0, 0xB3});
    const std::string rtcm = Bytes({0xD3, 0x00, 0x02, 0x0A, 0x24, 0x11, 0x22, 0x33});
    struct Row {
        const char* legend;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"UBX with NULs, LF and '$' in it, then a sentence",
         AwkwardUbx() + AwkwardUbx() + AwkwardUbx() + rmc,
         {"<UBX 01-07>", "<UBX 01-07>", "<UBX 01-07>", rmc}},
        {"UBX whose checksum is wrong is still left out",
         AwkwardUbx().substr(0, 98) + "\x01\x02" + rmc,
         {"<UBX 01-07 bad>", rmc}},
        {"SiRF binary between two sentences", rmc + sirf + rmc, {rmc, "<SiRF>", rmc}},
        {"RTCM 3 with a '$' in it", rtcm + rmc, {"<RTCM>", rmc}},
        {"junk before a frame goes with it", "\x7f\x7f" + AwkwardUbx() + rmc, {"<UBX 01-07>", rmc}},
        {"no frame inside a sentence", "$GPTXT,\xb5\x62,x\r\n", {"$GPTXT,?b,x\r\n"}},
        {"a text line without '$' stays", "...OK\r\n", {"...OK\r\n"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_EQ(Framed(r.bytes), r.expected);
    }
}

TEST(FrameNotice, CarriesClassIdAndPayloadWithNuls) {
    LineFramer framer;
    LineFramer::Result last = LineFramer::Result::More;
    for (const char c : UbxFrame(0x05, 0x01, {0x06, 0x00, 0x00}))
        last = framer.Push(static_cast<std::uint8_t>(c));
    ASSERT_EQ(last, LineFramer::Result::Frame);
    const std::u16string line = FrameNoticeLine(framer.Frame());
    const auto notice = ReadFrameNotice(line.c_str());
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->ubxClass, 0x05);
    EXPECT_EQ(notice->ubxId, 0x01);
    EXPECT_EQ(notice->payload, (std::vector<std::uint8_t>{0x06, 0x00, 0x00}));
    EXPECT_FALSE(ReadFrameNotice(u"$GPRMC,1\r\n").has_value());
}

// A u-blox stream that puts UBX frames (NULs in them) before the sentences of
// each second, on the same line: the date and the position are decoded.
TEST(BinaryBetweenSentences, UbxFramesWithNulsBeforeTheSentencesOfALine) {
    char path[] = "/tmp/fixscope-ubx-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string stream;
    const std::string rmc =
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231226,003.1,W*63\r\n";
    for (int second = 0; second < 3; ++second)
        stream += AwkwardUbx() + DenseUbx() + DenseUbx() + DenseUbx() + rmc;
    ASSERT_EQ(::write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    ::close(fd);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(RunHeadlessDecode(path, out, err, std::nullopt), 0);
    ::unlink(path);
    std::rewind(out);
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
        text.append(buf, n);
    std::fclose(out);
    std::fclose(err);
    EXPECT_NE(text.find("\"date\":\"2026/12/23\""), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\"lat\":\"48`07.0380'\""), std::string::npos)
        << text.substr(text.size() - 800);
}

// A live receiver on a pty: its family found from what it sends, its own cold
// start sent once, its commands and acknowledgements.
class FamilyOnThePty : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(session.OpenLink(U16(pty.slavePath()), 2));
        ASSERT_EQ(pty.receiveUntil("\n", 2s), "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n");
    }
    // Sends the bytes and decodes the lines (and notices) they make.
    void Receive(const std::string& bytes, std::size_t lineCount) {
        const std::size_t before = lines.Lines().size();
        ASSERT_TRUE(pty.send(bytes));
        ASSERT_TRUE(lines.WaitForLines(before + lineCount, 5s));
        const auto all = lines.Lines();
        for (std::size_t i = before; i < all.size(); ++i)
            session.DecodeLine(all[i].c_str());
    }
    PtyPair pty;
    FakeWindow window;
    LineCollector lines;
    CLinkSession session{window, lines};
};

TEST_F(FamilyOnThePty, EachFamilysColdStartOnTheWire) {
    struct Row {
        const char* legend;
        std::string says;
        std::string coldStart;
        const char16_t* logged;
    };
    const Row rows[] = {
        {"u-blox", "$GNTXT,01,01,02,u-blox AG - www.u-blox.com*4E\r\n",
         Bytes({0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61}),
         u"Receiver: u-blox\r\n"},
        {"MediaTek", "$PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0*6B\r\n", "$PMTK103*30\r\n",
         u"Receiver: MediaTek AXN_2.31_3339_13101700 PA6H\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        ASSERT_TRUE(session.OpenLink(U16(pty.slavePath()), 2));
        pty.receiveUntil("\n", 2s); // the opening cold start, SiRF's
        window.log.clear();
        Receive(r.says, 1);
        EXPECT_NE(window.LogText().find(r.logged), std::u16string::npos);
        EXPECT_EQ(pty.receiveUntil(r.coldStart, 2s), r.coldStart) << "its own cold start, once";
        EXPECT_EQ(session.State().startTick, 0u) << "the time to fix is measured again";
        Receive(r.says, 1);
        EXPECT_EQ(pty.receiveFor(200ms), "") << "not twice";
        // The Cold Start button now speaks the family's protocol.
        window.log.clear();
        EXPECT_EQ(session.HandleCommand(kMsgColdStart), 1);
        EXPECT_EQ(pty.receiveUntil(r.coldStart, 2s), r.coldStart);
    }
}

TEST_F(FamilyOnThePty, SirfStaysAsItWas) {
    Receive("$PSRFTXT,Version:GSW3.2.4_3.1.00.12-SDK003P1.00a*69\r\n", 1);
    EXPECT_NE(window.LogText().find(u"Receiver: SiRF GSW3.2.4_3.1.00.12-SDK003P1.00a\r\n"),
              std::u16string::npos);
    EXPECT_EQ(pty.receiveFor(200ms), "") << "no second cold start for SiRF";
    window.log.clear();
    session.HandleCommand(kMsgColdStart);
    EXPECT_EQ(pty.receiveUntil("\n", 2s), "$PSRF104,0,0,0,96000,237759,1946,12,4*1D\r\n");
    EXPECT_EQ(window.LogText(), u"$PSRF\r\n...OK\r\n");
}

TEST_F(FamilyOnThePty, AcknowledgementsInTheLog) {
    // UBX-ACK-ACK of CFG-RST and ACK-NAK of CFG-SBAS, between two sentences.
    const std::string rmc =
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    Receive(UbxFrame(0x05, 0x01, {0x06, 0x04}) + rmc + UbxFrame(0x05, 0x00, {0x06, 0x16}) + rmc, 4);
    const std::u16string log = window.LogText();
    EXPECT_NE(log.find(u"Receiver: u-blox\r\n"), std::u16string::npos);
    EXPECT_NE(log.find(u"UBX 06-04 acknowledged\r\n"), std::u16string::npos);
    EXPECT_NE(log.find(u"UBX 06-16 refused\r\n"), std::u16string::npos);
    Receive("$PMTK001,103,3*32\r\n", 1);
    EXPECT_NE(window.LogText().find(u"PMTK103 done\r\n"), std::u16string::npos);
}

TEST_F(FamilyOnThePty, ASilentReceiverIsAskedOnce) {
    const std::string rmc =
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    std::string many;
    for (int i = 0; i < CLinkSession::kFamilyAskLines; ++i)
        many += rmc;
    Receive(many, CLinkSession::kFamilyAskLines);
    const std::string questions = FamilyQuestions();
    EXPECT_EQ(pty.receiveUntil("$PSRF153,1*3D\r\n", 2s), questions);
    Receive(many, CLinkSession::kFamilyAskLines);
    EXPECT_EQ(pty.receiveFor(200ms), "") << "asked once";
}

} // namespace
