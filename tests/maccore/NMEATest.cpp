#include "NMEA.h"
#include "NMEAFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A line as the reader thread hands it over: the bytes up to the line feed, one NUL.
std::string readerLine(std::string bytes) {
    bytes.push_back('\0');
    return bytes;
}

// The line as C text, as the handlers see it after the checksum test.
std::string asText(const std::string& line) {
    return std::string(line.c_str());
}

// Line `number` (from 1) of a capture, with its line feed, as the reader frames it.
std::string corpusLine(const std::string& capture, int number) {
    std::ifstream file(std::string(FIX_CORPUS_DIR) + "/" + capture + ".pgl", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    for (int n = 1; n < number && start != std::string::npos; ++n) {
        start = bytes.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos || start >= bytes.size()) return {};
    const auto end = bytes.find('\n', start);
    return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

struct ChecksumCase {
    const char* legend;
    std::string bytes; // without the reader's NUL
    bool valid;
    std::string textAfter;
};

void expectChecksum(const ChecksumCase& c) {
    std::string line = readerLine(c.bytes);
    EXPECT_EQ(NMEA::checkSumValid(line), c.valid) << c.legend;
    EXPECT_EQ(asText(line), c.textAfter) << c.legend;
    EXPECT_EQ(line.size(), c.bytes.size() + 1) << c.legend << ": the buffer keeps its length";
}

TEST(NMEAChecksum, SentencesAndCuts) {
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    const ChecksumCase cases[] = {
        {"right checksum, CR LF", gga + "*47\r\n", true, gga},
        {"wrong checksum: cut all the same", gga + "*48\r\n", false, gga},
        {"checksum, bare LF", "$GPRMB,V,,,,,,,,,,,,V*66\n", true, "$GPRMB,V,,,,,,,,,,,,V"},
        {"AIS line starting with !", "!AIVDM,2,2,7,B,Q1C`8888880,2*63\n", true,
         "!AIVDM,2,2,7,B,Q1C`8888880,2"},
        {"same line starting with #", "#AIVDM,2,2,7,B,Q1C`8888880,2*63\n", false,
         "#AIVDM,2,2,7,B,Q1C`8888880,2*63\n"},
        {"other first byte", "#GPGGA,1*47\r\n", false, "#GPGGA,1*47\r\n"},
        {"leading garbage", "x$GPGGA,1*47\r\n", false, "x$GPGGA,1*47\r\n"},
        {"no checksum, CR LF: cut at the CR", "$GPZDA,222449,25,10,2010,+00,00\r\n", true,
         "$GPZDA,222449,25,10,2010,+00,00"},
        {"no checksum, bare LF", "$GPZDA,222449,25,10,2010,+00,00\n", false,
         "$GPZDA,222449,25,10,2010,+00,00\n"},
        {"star right after $: XOR 0", "$*00\r\n", true, "$"},
        {"star, no digits: value 0", "$A*\r\n", false, "$A"},
        {"star, no digits, empty body", "$*\r\n", true, "$"},
        {"one hex digit only", "$\x07*7\n", true, "$\x07"},
        {"first star counts", "$A*41*00\n", true, "$A"},
        {"NUL before the star hides it and the CR", std::string("$A\0*41\r\n", 8), false, "$A"},
        // Beyond two hex digits the value is what the "%02x" scan reads.
        {"third digit not read", "$A*410\n", true, "$A"},
        {"sign takes a digit place", "$\x04*+4\n", true, "$\x04"},
        {"blank before the digits skipped", "$\x07* 7\n", true, "$\x07"},
        {"0x prefix reads as 0", "$*0x41\n", true, "$"},
        {"digit then a non-digit", "$\x04*4G\n", true, "$\x04"},
    };
    for (const auto& c : cases)
        expectChecksum(c);
}

TEST(NMEAChecksum, EmptyBuffersAreRefused) {
    std::string empty;
    EXPECT_FALSE(NMEA::checkSumValid(empty));
    std::string onlyNul(1, '\0');
    EXPECT_FALSE(NMEA::checkSumValid(onlyNul));
}

TEST(NMEAChecksum, BufferWithoutNulIsReadWithinItsBounds) {
    std::string line = "$GPGGA,1\r"; // no NUL appended
    EXPECT_TRUE(NMEA::checkSumValid(line));
    EXPECT_EQ(asText(line), "$GPGGA,1");
    std::string noEnd = "$GPGGA,1"; // neither '*' nor CR nor NUL
    EXPECT_FALSE(NMEA::checkSumValid(noEnd));
}

// Real lines of the captures, with what they hold that is hard.
TEST(NMEAChecksum, CorpusLines) {
    const auto lowerHex = corpusLine("magellan-ec10", 2);
    ASSERT_FALSE(lowerHex.empty()) << "captures not found in " << FIX_CORPUS_DIR;
    const auto noChecksum = corpusLine("hp58534a", 1); // bare LF
    const auto noChecksumCrLf = noChecksum.substr(0, noChecksum.size() - 1) + "\r\n";
    const ChecksumCase cases[] = {
        {"magellan-ec10:2 lower-case hex", lowerHex, true, "$GPRMC,205150.00,V,,,,,,,,,,,V"},
        {"hp58534a:1 no checksum, LF", noChecksum, false, noChecksum},
        {"hp58534a:1 no checksum, made CR LF", noChecksumCrLf, true,
         "$GPGGA,222449,3349.0337,S,01843.9282,E,1,07,02.31,000115.4,M,0033.3,M,,"},
        {"com-1289:25 bad checksum", corpusLine("com-1289", 25), false,
         "$GPGSV,3,3,11,24,51,098,,110,50,31,60,230,46"},
        {"triton400:12 sentence cut by the next", corpusLine("triton400", 12), false,
         "$GPGGA,030130$GPGLL,2638.1728,N,08011.3893,W,030131.000,A,A"},
        {"garmin48:70 checksum cut to one digit", corpusLine("garmin48", 70), false,
         "$GPGSV,3,1,11,01,78,221,47,03,09,042,00,04,05,242,00,06,04,149,00"},
        {"garmin-geko201:213 ends at the star", corpusLine("garmin-geko201", 213), false,
         "$GPBOD,,T,,M,,"},
    };
    for (const auto& c : cases)
        expectChecksum(c);

    // mtk-3301:7 is a 200-character line with a good checksum.
    std::string longLine = readerLine(corpusLine("mtk-3301", 7));
    ASSERT_GT(longLine.size(), 200u);
    EXPECT_TRUE(NMEA::checkSumValid(longLine));
    EXPECT_EQ(NMEA::count(longLine), 33u);
    EXPECT_EQ(NMEA::parse(longLine, 1), "14001");
    EXPECT_EQ(NMEA::parse(longLine, 32), "32001") << "the last field ends before the checksum";
}

TEST(NMEAFields, EmptyAndMissingFields) {
    struct Case {
        const char* line;
        std::int32_t index;
        std::optional<std::string> field;
    };
    const Case cases[] = {
        {"$GPRMC,123519,A", 0, "$GPRMC"},
        {"$GPRMC,123519,A", 2, "A"},
        {"$GPRMC,123519,A", 3, std::nullopt},
        {"$GPRMC,,A", 1, ""},
        {"$GPRMC,A,", 2, ""},
        {"$GPRMC", 0, "$GPRMC"},
        {"$GPRMC", 1, std::nullopt},
        {"$GPRMC,A", -1, std::nullopt},
        {"", 0, ""},
        {" a , b ", 1, " b "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NMEA::parse(readerLine(c.line), c.index), c.field) << c.line << " #" << c.index;

    const std::pair<const char*, std::uint32_t> counts[] = {
        {"$GPRMC,123519,A", 3}, {"A,,B", 3}, {"A,", 2}, {"A", 1}, {"", 1}, {",,,", 4},
    };
    for (const auto& [line, n] : counts)
        EXPECT_EQ(NMEA::count(readerLine(line)), n) << line;
}

// The handlers split a line once; every field must be what parse() answers.
TEST(NMEAFields, SplitOnceAnswersAsParse) {
    std::string longLine = readerLine(corpusLine("mtk-3301", 7)); // 33 fields
    ASSERT_GT(longLine.size(), 1u) << "captures not found in " << FIX_CORPUS_DIR;
    ASSERT_TRUE(NMEA::checkSumValid(longLine));
    const std::string lines[] = {
        longLine,
        readerLine("$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00"),
        readerLine("$GPRMC,,A,"),
        readerLine(""),
        readerLine(std::string(30, ',')), // 31 fields, more than are kept
        readerLine(std::string(23, ',')), // exactly the kept 24
        readerLine(std::string("$GPGGA,1\0,2,3", 14)),
        std::string("$GPVTG,1,T"), // no NUL
    };
    for (const auto& line : lines) {
        const NMEAFields fields(line);
        for (std::int32_t i = -2; i <= 40; ++i)
            EXPECT_EQ(fields.field(i), NMEA::parse(line, i)) << line.c_str() << " #" << i;
    }
}

TEST(NMEAFields, AfterChecksumCutTheLastFieldIsClean) {
    std::string line = readerLine(corpusLine("magellan-ec10", 2));
    ASSERT_GT(line.size(), 1u) << "captures not found in " << FIX_CORPUS_DIR;
    ASSERT_TRUE(NMEA::checkSumValid(line));
    EXPECT_EQ(NMEA::count(line), 14u);
    EXPECT_EQ(NMEA::parse(line, 13), "V");
    EXPECT_EQ(NMEA::parse(line, 3), "");
    EXPECT_EQ(NMEA::parse(line, 14), std::nullopt);
}

TEST(NMEAPosition, Coordinates) {
    struct Case {
        const char* legend;
        std::optional<std::string> coordinate, hemisphere;
        float degrees;
    };
    const std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {"latitude north", "4807.038", "N", 48.1173f},
        {"longitude east", "01131.000", "E", 11.516667f},
        {"longitude west", "12311.12", "W", -123.18533f},
        {"south, from hp58534a", "3349.0337", "S", -33.817228f},
        {"seven decimals", "4807.0380000", "N", 48.1173f},
        {"lower-case s stays positive", "4807.038", "s", 48.1173f},
        {"absent hemisphere", "4807.038", none, 48.1173f},
        {"empty hemisphere", "4807.038", "", 48.1173f},
        {"hemisphere read by its first letter", "4807.038", "South", -48.1173f},
        {"no degrees", "07.5", "N", 0.125f},
        {"no point", "4807038", "N", NMEA::kInvalidPosition},
        {"two characters", "12", "N", NMEA::kInvalidPosition},
        {"empty", "", "N", NMEA::kInvalidPosition},
        {"absent", none, "N", NMEA::kInvalidPosition},
        {"one digit before the point", "1.5", "N", NMEA::kInvalidPosition},
        {"point first", ".5000", "N", NMEA::kInvalidPosition},
        {"letters read as 0", "ab07.5", "N", 0.125f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NMEA::position(c.coordinate, c.hemisphere), c.degrees, 1e-4f) << c.legend;
}

TEST(NMEADispatch, TypeMatchIgnoresTheTalker) {
    const auto rmc = NMEA::nmeaWithSelector(NMEASelector::updatePositionRMC, "RMC");
    const NMEA any(NMEASelector::updateUnknown, NMEA::kAnyType);
    EXPECT_EQ(rmc->nmeaString(), "RMC");
    struct Case {
        const char* line;
        NMEASelector fromRmc;
    };
    const Case cases[] = {
        {"$GPRMC,123519,A", NMEASelector::updatePositionRMC},
        {"$GNRMC,123519,A", NMEASelector::updatePositionRMC},
        {"!AIRMC", NMEASelector::updatePositionRMC},
        {"$PSRF150,1", NMEASelector::none},
        {"$GPRM", NMEASelector::none},
        {"$GP", NMEASelector::none},
        {"", NMEASelector::none},
        {"$GPGGA,1", NMEASelector::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rmc->selectorWithNMEA(readerLine(c.line)), c.fromRmc) << c.line;
        EXPECT_EQ(any.selectorWithNMEA(readerLine(c.line)), NMEASelector::updateUnknown) << c.line;
    }
    // A line cut short by the checksum test ends at its NUL, whatever bytes follow.
    EXPECT_EQ(rmc->selectorWithNMEA(std::string("$GP\0RMC", 7)), NMEASelector::none);
}

TEST(NMEASixBit, CharacterConversions) {
    const std::pair<char, int> toBinary[] = {{'0', 0}, {'9', 9}, {'W', 39}, {'`', 40}, {'w', 63}};
    for (const auto& [c, v] : toBinary)
        EXPECT_EQ(NMEA::sixBitToBinary(c), v) << c;
    for (int c = 0; c < 256; ++c)
        EXPECT_LT(NMEA::sixBitToBinary(static_cast<std::uint8_t>(c)), 64);

    const std::pair<int, char> toAscii[] = {{0, '@'}, {1, 'A'}, {31, '_'}, {32, ' '}, {48, '0'}};
    for (const auto& [v, c] : toAscii)
        EXPECT_EQ(NMEA::binaryToAscii(v), c) << v;
}

NMEA::Bits bitsOf(const std::string& ones) {
    NMEA::Bits bits;
    for (char c : ones)
        bits.push_back(c == '1');
    return bits;
}

TEST(NMEASixBit, UnsignedBits) {
    struct Case {
        const char* legend;
        std::string bits;
        std::uint32_t start, count, value;
    };
    const Case cases[] = {
        {"field ends on the last bit", "101", 0, 3, 0},
        {"one bit more", "1010", 0, 3, 5},
        {"offset", "0110100", 1, 3, 6},
        {"count 0", "1111", 0, 0, 0},
        {"32 bits", std::string(33, '1'), 0, 32, 0xFFFFFFFFu},
        {"leading bits of a longer count", "1" + std::string(32, '1') + "0", 0, 33, 0xFFFFFFFFu},
        {"start past the end", "1111", 9, 1, 0},
        {"start + count wraps", "1111", 0xFFFFFFFFu, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NMEA::getUnsignedBits(bitsOf(c.bits), c.start, c.count), c.value) << c.legend;
}

TEST(NMEASixBit, AsciiBits) {
    // "@", "A", "@", "B", "@" and one spare bit so the last group is inside.
    const std::string groups = "000000"
                               "000001"
                               "000000"
                               "000010"
                               "000000";
    EXPECT_EQ(NMEA::getAsciiBits(bitsOf(groups + "0"), 0, 30), "A B");
    EXPECT_EQ(NMEA::getAsciiBits(bitsOf(groups), 0, 30), "") << "needs more than start + count";
    // The second group runs past the end of the bits: it reads as a space, trimmed.
    EXPECT_EQ(NMEA::getAsciiBits(bitsOf("000001"
                                        "11"),
                                 0, 7),
              "A");
    EXPECT_EQ(NMEA::getAsciiBits(bitsOf("000001"
                                        "000001"
                                        "1"),
                                 0, 8),
              "AA");
    EXPECT_EQ(NMEA::getAsciiBits(bitsOf("000001"
                                        "100000"
                                        "000001"
                                        "0"),
                                 0, 18),
              "A A");
    EXPECT_EQ(NMEA::getAsciiBits(bitsOf("1"), 0xFFFFFFFFu, 6), "");
}

} // namespace
