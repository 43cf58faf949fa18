// The receiver set-up in each family's own commands, and none where the
// receiver already sends all that fixwatch reads.
#include "GPSReceiverSetUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string hexOf(const std::vector<std::string>& commands) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const auto& c : commands) {
        if (!out.empty()) out += ' ';
        for (char ch : c) {
            const auto b = static_cast<unsigned char>(ch);
            if (b >= 0x20 && b < 0x7F && b != ' ')
                out += ch;
            else {
                out += '<';
                out += kHex[b >> 4];
                out += kHex[b & 15];
                out += '>';
            }
        }
    }
    return out;
}

} // namespace

TEST(ReceiverSetUp, EachFamilyGetsItsOwnCommands) {
    using F = GPSReceiverFamily;
    namespace S = GPSReceiverSetUp;
    const std::string sirfSix = "$PSRF103,00,00,01,01*25<0d><0a> $PSRF103,01,00,01,01*24<0d><0a> "
                                "$PSRF103,02,00,01,01*27<0d><0a> $PSRF103,03,00,01,01*26<0d><0a> "
                                "$PSRF103,04,00,01,01*21<0d><0a> $PSRF103,05,00,01,01*20<0d><0a>";
    const struct {
        const char* legend;
        F family;
        std::uint32_t seen;
        std::string expected;
    } cases[] = {
        {"SiRF: six $PSRF103 as always", F::sirf, S::all, sirfSix},
        {"unknown: taken for SiRF", F::unknown, 0, sirfSix},
        {"MediaTek missing VTG: one $PMTK314", F::mediatek, S::all & ~S::vtg,
         "$PMTK314,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0*28<0d><0a>"},
        {"MediaTek sending all: nothing", F::mediatek, S::all, ""},
        {"u-blox missing GSA and VTG: CFG-MSG for each", F::ublox, S::all & ~(S::gsa | S::vtg),
         "<b5>b<06><01><03><00><f0><02><01><fd><14> <b5>b<06><01><03><00><f0><05><01><00><1a>"},
        {"u-blox sending all: nothing", F::ublox, S::all, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(hexOf(S::commands(c.family, c.seen)), c.expected);
    }
}

TEST(ReceiverSetUp, SentenceBitsOfEachTalker) {
    namespace S = GPSReceiverSetUp;
    EXPECT_EQ(S::sentenceBit("$GPGGA,1*00\r\n"), S::gga);
    EXPECT_EQ(S::sentenceBit("$GNRMC,1*00\r\n"), S::rmc);
    EXPECT_EQ(S::sentenceBit("$GLGSV,1*00\r\n"), S::gsv);
    EXPECT_EQ(S::sentenceBit("$GPTXT,1*00\r\n"), 0u);
    EXPECT_EQ(S::sentenceBit("$PMTK001,1*00\r\n"), 0u);
}
