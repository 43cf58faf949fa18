// u-blox and MediaTek receivers: their start-up text, their answers to their
// own commands, what the commands change, and the UBX NAV-PVT frames between
// the sentences. The expected bytes are written out here, not built with
// gpssim's own framing code.
#include "NmeaCheck.h"
#include "ReceiverModel.h"
#include "UbxFrame.h"

#include <gtest/gtest.h>

using namespace gpssim;

namespace {

constexpr std::int64_t k20110323 = 1300883719; // 2011-03-23 12:35:19 UTC

ReceiverModel receiver(Family family, int ttff = 0) {
    ReceiverConfig c;
    c.startUtc = k20110323;
    c.ttffSeconds = ttff;
    c.family = family;
    return ReceiverModel(c);
}

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

std::string hexOf(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : s) {
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Feeds one input to the model as gpssim's loop does: NMEA lines to
// handleSentence, UBX frames (cut by UbxFramer) to handleUbx.
std::string answer(ReceiverModel& m, const std::string& input) {
    if (input.front() == '$') return m.handleSentence(input);
    UbxFramer framer;
    std::vector<UbxMessage> frames;
    framer.feed(input, frames);
    std::string out;
    for (const auto& f : frames)
        out += m.handleUbx(f.cls, f.id, f.payload);
    return out;
}

const std::string kUbloxBanner = "$GPTXT,01,01,02,u-blox ag - www.u-blox.com*50\r\n"
                                 "$GPTXT,01,01,02,HW  UBX-M8030  00080000*7E\r\n";
const std::string kMtkBanner = "$PMTK011,MTKGPS*08\r\n$PMTK010,001*2E\r\n";

} // namespace

TEST(ReceiverFamily, StartupTextNamesTheFamily) {
    EXPECT_EQ(receiver(Family::Ublox).startupText().substr(0, kUbloxBanner.size()), kUbloxBanner);
    const std::string mtk = receiver(Family::Mtk).startupText();
    EXPECT_EQ(mtk, kMtkBanner + "$PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0*6B\r\n");
    for (const auto& line : gpssimtest::linesOf(receiver(Family::Ublox).startupText())) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(gpssimtest::wellFormed(line));
        EXPECT_EQ(line.rfind("$GPTXT,01,01,02,", 0), 0u);
    }
    EXPECT_EQ(receiver(Family::Sirf).startupText().rfind("$Version:", 0), 0u) << "SiRF as before";
}

TEST(ReceiverFamily, AnswersItsOwnCommandsAndIgnoresTheOthers) {
    const std::string ackMsg = bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x01, 0x0F, 0x38});
    const std::string ackSbas = bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x16, 0x24, 0x4D});
    const std::string ackRate = bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x08, 0x16, 0x3F});
    const std::string ackRst = bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x04, 0x12, 0x3B});
    const std::string nak77 = bytes({0xB5, 0x62, 0x05, 0x00, 0x02, 0x00, 0x06, 0x77, 0x84, 0xA9});
    const std::string vtgOff =
        bytes({0xB5, 0x62, 0x06, 0x01, 0x03, 0x00, 0xF0, 0x05, 0x00, 0xFF, 0x19});
    const std::string sbasOn = bytes({0xB5, 0x62, 0x06, 0x16, 0x08, 0x00, 0x01, 0x03, 0x03, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x2B, 0xB9});
    const std::string rate2s =
        bytes({0xB5, 0x62, 0x06, 0x08, 0x06, 0x00, 0xD0, 0x07, 0x01, 0x00, 0x01, 0x00, 0xED, 0xBD});
    const std::string coldRst =
        bytes({0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61});
    const std::string unknownCfg = bytes({0xB5, 0x62, 0x06, 0x77, 0x00, 0x00, 0x7D, 0x7D});
    std::string badSum = vtgOff;
    badSum.back() = 0x18;

    struct Case {
        const char* legend;
        Family family;
        std::string input;
        std::string expectedPrefix; // the answer starts with this; "" = no answer at all
        std::string state;          // a part of stateText() afterwards
    };
    const Case cases[] = {
        {"u-blox VTG off", Family::Ublox, vtgOff, ackMsg, "rates=1,1,1,1,1,0"},
        {"u-blox SBAS on", Family::Ublox, sbasOn, ackSbas, "waas=1"},
        {"u-blox 2 s rate", Family::Ublox, rate2s, ackRate, "interval=2"},
        {"u-blox cold start", Family::Ublox, coldRst, ackRst + kUbloxBanner, "fix=0"},
        {"u-blox unknown CFG", Family::Ublox, unknownCfg, nak77, "rates=1,1,1,1,1,1"},
        {"u-blox wrong checksum", Family::Ublox, badSum, "", "rates=1,1,1,1,1,1"},
        {"u-blox takes no $PSRF", Family::Ublox, "$PSRF103,05,00,00,01*21\r\n", "",
         "rates=1,1,1,1,1,1"},
        {"u-blox takes no $PMTK", Family::Ublox, "$PMTK103*30\r\n", "", "fix=1"},
        {"MTK cold start", Family::Mtk, "$PMTK103*30\r\n", "$PMTK001,103,3*32\r\n" + kMtkBanner,
         "fix=0"},
        {"MTK VTG off", Family::Mtk, "$PMTK314,0,1,0,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0*2C\r\n",
         "$PMTK001,314,3*36\r\n", "rates=1,0,1,5,1,0"},
        {"MTK SBAS on", Family::Mtk, "$PMTK313,1*2E\r\n", "$PMTK001,313,3*31\r\n", "waas=1"},
        {"MTK 2 s rate", Family::Mtk, "$PMTK220,2000*1C\r\n", "$PMTK001,220,3*30\r\n",
         "interval=2"},
        {"MTK standby", Family::Mtk, "$PMTK161,0*28\r\n", "$PMTK001,161,3*36\r\n", "powersave=1"},
        {"MTK line rate", Family::Mtk, "$PMTK251,9600*17\r\n", "$PMTK001,251,3*36\r\n",
         "baud=9600"},
        {"MTK version query", Family::Mtk, "$PMTK605*31\r\n",
         "$PMTK705,AXN_2.31_3339_13101700,5632,PA6H,1.0*6B\r\n", "fix=1"},
        {"MTK unknown command", Family::Mtk, "$PMTK999*3B\r\n", "$PMTK001,999,1*3B\r\n",
         "rates=1,1,1,1,1,1"},
        {"MTK wrong checksum", Family::Mtk, "$PMTK103*31\r\n", "", "fix=1"},
        {"MTK takes no $PSRF", Family::Mtk, "$PSRF103,05,00,00,01*21\r\n", "", "rates=1,1,1,1,1,1"},
        {"MTK takes no UBX", Family::Mtk, coldRst, "", "fix=1"},
        {"SiRF takes no $PMTK", Family::Sirf, "$PMTK103*30\r\n", "", "fix=1"},
        {"SiRF takes no UBX", Family::Sirf, coldRst, "", "fix=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        auto m = receiver(c.family, 5);
        for (int i = 0; i < 6; ++i)
            m.nextBurst(); // past the 5 s to the fix
        ASSERT_TRUE(m.hasFix());
        const std::string got = answer(m, c.input);
        if (c.expectedPrefix.empty())
            EXPECT_EQ(hexOf(got), "");
        else
            EXPECT_EQ(hexOf(got.substr(0, c.expectedPrefix.size())), hexOf(c.expectedPrefix));
        EXPECT_NE(m.stateText().find(c.state), std::string::npos) << m.stateText();
    }
}

TEST(ReceiverFamily, MonVerPollIsAnsweredWithTheVersions) {
    auto m = receiver(Family::Ublox);
    const std::string got = answer(m, bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x34}));
    ASSERT_EQ(got.size(), 8u + 100u);
    EXPECT_EQ(hexOf(got.substr(0, 6)), "b5620a046400");
    EXPECT_EQ(got.substr(6, 22), "ROM CORE 3.01 (107888)");
    EXPECT_EQ(got.substr(36, 8), "00080000");
    EXPECT_EQ(got.substr(46, 14), "FWVER=SPG 3.01");
}

TEST(ReceiverFamily, ColdStartRestartsTheTimeToFix) {
    auto m = receiver(Family::Mtk, 3);
    for (int i = 0; i < 4; ++i)
        m.nextBurst();
    ASSERT_TRUE(m.hasFix());
    m.handleSentence("$PMTK103*30\r\n");
    EXPECT_FALSE(m.hasFix());
    for (int i = 0; i < 3; ++i)
        m.nextBurst();
    EXPECT_TRUE(m.hasFix());
}

TEST(ReceiverFamily, RateChangeLeavesSecondsOut) {
    auto m = receiver(Family::Mtk);
    m.handleSentence("$PMTK220,2000*1C\r\n");
    int withSentences = 0;
    for (int i = 0; i < 6; ++i)
        withSentences += !m.nextBurst().empty();
    EXPECT_EQ(withSentences, 3);
}

// Each second of a u-blox receiver starts with a NAV-PVT frame in front of
// its first sentence: sync, class 01 id 07, 92 bytes, a good Fletcher sum,
// the fix's time and position; NUL bytes in it stand before the "$".
TEST(ReceiverFamily, NavPvtFrameStandsBeforeTheSentencesOfEachSecond) {
    auto m = receiver(Family::Ublox);
    const Burst burst = m.nextBurst();
    ASSERT_FALSE(burst.empty());
    const std::string& first = burst.front();
    ASSERT_GE(first.size(), 100u);
    EXPECT_EQ(hexOf(first.substr(0, 6)), "b56201075c00");
    std::uint8_t a = 0, b = 0;
    for (std::size_t i = 2; i < 6 + 92; ++i) {
        a = static_cast<std::uint8_t>(a + static_cast<std::uint8_t>(first[i]));
        b = static_cast<std::uint8_t>(b + a);
    }
    EXPECT_EQ(static_cast<std::uint8_t>(first[98]), a);
    EXPECT_EQ(static_cast<std::uint8_t>(first[99]), b);
    const std::string sentence = first.substr(100);
    EXPECT_EQ(sentence.front(), '$');
    EXPECT_TRUE(gpssimtest::wellFormed(sentence)) << sentence;
    EXPECT_NE(first.substr(0, 100).find('\0'), std::string::npos);
    EXPECT_EQ(first.substr(0, 100).find('\n'), std::string::npos);
    const auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(first[6 + at]); };
    EXPECT_EQ(u8(4) | (u8(5) << 8), 2011);
    EXPECT_EQ(u8(6), 3);
    EXPECT_EQ(u8(7), 23);
    EXPECT_EQ(u8(8), 12);
    EXPECT_EQ(u8(20), 3) << "3D fix";
    const std::int32_t lat = static_cast<std::int32_t>(u8(28) | (u8(29) << 8) | (u8(30) << 16) |
                                                       (std::uint32_t(u8(31)) << 24));
    EXPECT_NEAR(lat * 1e-7, 48.1173, 0.01);
    for (std::size_t i = 1; i < burst.size(); ++i)
        EXPECT_EQ(burst[i].front(), '$');

    // CFG-MSG NAV-PVT rate 0 leaves the frames out.
    m.handleUbx(0x06, 0x01, std::vector<std::uint8_t>{0x01, 0x07, 0x00});
    EXPECT_EQ(m.nextBurst().front().front(), '$');
    // A SiRF receiver sends none.
    auto sirf = receiver(Family::Sirf);
    EXPECT_EQ(sirf.nextBurst().front().front(), '$');
}

TEST(ReceiverFamily, UbxFramerFindsFramesAcrossReadsAndSkipsNoise) {
    const std::string frame = bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x34});
    const std::string stream = "$GPRMC,x*00\r\n\xB5" + frame +
                               bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x35}) + frame;
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        UbxFramer f;
        std::vector<UbxMessage> out;
        f.feed(std::string_view(stream).substr(0, cut), out);
        f.feed(std::string_view(stream).substr(cut), out);
        ASSERT_EQ(out.size(), 2u) << "the frame with a wrong sum is dropped";
        EXPECT_EQ(out[0].cls, 0x0A);
        EXPECT_EQ(out[0].id, 0x04);
        EXPECT_TRUE(out[0].payload.empty());
    }
}
