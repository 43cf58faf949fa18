// Sentences between binary protocol bytes: the line as the reader and the
// decoder take it starts at the sentence's "$", and UBX, SiRF binary and
// RTCM 3 frames between sentences are skipped whole, whatever bytes they hold.
#include "GPSSentenceScanner.h"
#include "GPSLineFramer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::string, std::uint64_t>>;

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

// A UBX frame around `payload`, its Fletcher sum worked out here.
std::string ubx(int cls, int id, const std::string& payload) {
    std::string f = bytes({0xB5, 0x62, cls, id, static_cast<int>(payload.size() & 0xFF),
                           static_cast<int>(payload.size() >> 8)}) +
                    payload;
    unsigned a = 0, b = 0;
    for (std::size_t i = 2; i < f.size(); ++i) {
        a = (a + static_cast<unsigned char>(f[i])) & 0xFF;
        b = (b + a) & 0xFF;
    }
    return f + bytes({static_cast<int>(a), static_cast<int>(b)});
}

std::string sirf(const std::string& payload) {
    unsigned sum = 0;
    for (char c : payload)
        sum += static_cast<unsigned char>(c);
    sum &= 0x7FFF;
    return bytes({0xA0, 0xA2, static_cast<int>(payload.size() >> 8),
                  static_cast<int>(payload.size() & 0xFF)}) +
           payload + bytes({static_cast<int>(sum >> 8), static_cast<int>(sum & 0xFF), 0xB0, 0xB3});
}

// An RTCM 3 message, its CRC-24Q worked out bit by bit here.
std::string rtcm3(const std::string& payload) {
    std::string f = bytes({0xD3, static_cast<int>(payload.size() >> 8),
                           static_cast<int>(payload.size() & 0xFF)}) +
                    payload;
    std::uint32_t crc = 0;
    for (char c : f)
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((static_cast<unsigned char>(c) >> bit) & 1) != 0;
            const bool top = (crc & 0x800000) != 0;
            crc = (crc << 1) & 0xFFFFFF;
            if (in != top) crc ^= 0x864CFB;
        }
    return f + bytes({static_cast<int>(crc >> 16), static_cast<int>((crc >> 8) & 0xFF),
                      static_cast<int>(crc & 0xFF)});
}

Lines frame(const std::string& stream, std::size_t chunk) {
    Lines lines;
    GPSLineFramer framer('\n', 256, [&](std::string&& line, std::uint64_t n) {
        lines.emplace_back(std::move(line), n);
    });
    for (std::size_t at = 0; at < stream.size(); at += chunk)
        framer.feed(std::string_view(stream).substr(at, chunk));
    framer.finish();
    return lines;
}

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

} // namespace

TEST(SentenceScanner, SentencesBetweenBinaryFramesAreFoundWhateverTheChunks) {
    // NUL bytes, a line feed and a "$" inside the frames' payloads.
    const std::string pvt = ubx(0x01, 0x07, std::string(40, '\0') + "\n$x" + std::string(49, '\0'));
    const std::string sirfPacket = sirf(bytes({0x29, 0x00, 0x0A, 0x24, 0x00}));
    const std::string rtcm = rtcm3(bytes({0x3E, 0xD0, 0x0A, 0x24, 0x00, 0x00}));
    // Line feeds inside a frame still count as the file's lines.
    const auto feeds = [](const std::string& f) {
        return static_cast<std::uint64_t>(std::count(f.begin(), f.end(), '\n'));
    };
    const struct {
        const char* legend;
        std::string stream;
        Lines expected;
    } cases[] = {
        {"UBX NAV-PVT before a sentence on its line", pvt + kRmc, {{kRmc, feeds(pvt) + 1}}},
        {"SiRF binary packet",
         kGga + sirfPacket + kRmc,
         {{kGga, 1}, {kRmc, feeds(sirfPacket) + 2}}},
        {"RTCM 3 message", rtcm + kGga, {{kGga, feeds(rtcm) + 1}}},
        {"frames back to back",
         pvt + rtcm + sirfPacket + kGga,
         {{kGga, feeds(pvt + rtcm + sirfPacket) + 1}}},
        {"noise with NUL before the $", bytes({0x01, 0x00, 0xFF}) + kRmc, {{kRmc, 1}}},
        {"a line without a sentence goes on as read", "abc\n" + kRmc, {{"abc\n", 1}, {kRmc, 2}}},
        {"a sync byte without its frame at the end", kRmc + "\xB5", {{kRmc, 1}}},
        {"a lone sync byte before a sentence", "\xD3" + kRmc, {{kRmc, 1}}},
    };
    for (const auto& c : cases)
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, c.stream.size()}) {
            SCOPED_TRACE(std::string(c.legend) + ", chunks of " + std::to_string(chunk));
            EXPECT_EQ(frame(c.stream, chunk), c.expected);
        }
}

// A frame whose checksum fails is not skipped: its bytes are text, cut at
// its line feeds, and the sentence after it is still found.
TEST(SentenceScanner, FrameWithAWrongChecksumIsText) {
    std::string badPvt = ubx(0x01, 0x07, std::string(40, '\0') + "\n$x" + std::string(49, '\0'));
    badPvt[50] = 1;
    const auto feeds = static_cast<std::uint64_t>(std::count(badPvt.begin(), badPvt.end(), '\n'));
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{500}}) {
        SCOPED_TRACE(chunk);
        const Lines got = frame(badPvt + kRmc, chunk);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.front(), Lines::value_type(badPvt.substr(0, badPvt.find('\n') + 1), 1));
        EXPECT_EQ(got.back(), Lines::value_type(kRmc, feeds + 1));
    }
}

TEST(SentenceScanner, BinaryFrameLengthChecksEachFamily) {
    const std::string u = ubx(0x05, 0x01, bytes({0x06, 0x01}));
    const std::string s = sirf(bytes({0x81, 0x02}));
    const std::string r = rtcm3(bytes({0x3E, 0xD0}));
    std::string badR = r;
    badR.back() ^= 1;
    const struct {
        const char* legend;
        std::string input;
        std::size_t expected;
    } cases[] = {
        {"UBX whole", u + "$", u.size()},
        {"UBX short", u.substr(0, 7), GPSSentenceScanner::kNeedMore},
        {"SiRF whole", s, s.size()},
        {"RTCM 3 whole", r, r.size()},
        {"RTCM 3 wrong CRC", badR, 0},
        {"RTCM 3 reserved bits set", bytes({0xD3, 0x40, 0x00}), 0},
        {"B5 then text", "\xB5$", 0},
        {"text", "$GP", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(GPSSentenceScanner::binaryFrameLength(c.input), c.expected);
    }
}
