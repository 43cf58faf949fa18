#include "UbxFrame.h"

#include "NmeaSynth.h"

#include <cmath>
#include <ctime>

namespace gpssim {
namespace {

constexpr std::uint8_t kSync1 = 0xB5;
constexpr std::uint8_t kSync2 = 0x62;
constexpr std::int64_t kGpsEpochUnix = 315964800;
constexpr std::int64_t kGpsLeapSeconds = 18;
constexpr std::int64_t kSecondsPerWeek = 604800;

void put(std::vector<std::uint8_t>& p, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t signedBits(std::int64_t v) {
    return static_cast<std::uint64_t>(v);
}

} // namespace

std::string encodeUbx(std::uint8_t cls, std::uint8_t id, std::span<const std::uint8_t> payload) {
    std::string out;
    out.reserve(payload.size() + 8);
    out += static_cast<char>(kSync1);
    out += static_cast<char>(kSync2);
    const std::uint8_t head[] = {cls, id, static_cast<std::uint8_t>(payload.size() & 0xFF),
                                 static_cast<std::uint8_t>(payload.size() >> 8)};
    std::uint8_t a = 0, b = 0;
    for (std::uint8_t c : head) {
        out += static_cast<char>(c);
        a = static_cast<std::uint8_t>(a + c);
        b = static_cast<std::uint8_t>(b + a);
    }
    for (std::uint8_t c : payload) {
        out += static_cast<char>(c);
        a = static_cast<std::uint8_t>(a + c);
        b = static_cast<std::uint8_t>(b + a);
    }
    out += static_cast<char>(a);
    out += static_cast<char>(b);
    return out;
}

void UbxFramer::feed(std::string_view bytes, std::vector<UbxMessage>& out) {
    buffer_.append(bytes);
    std::size_t at = 0;
    while (true) {
        const auto sync = buffer_.find("\xB5\x62", at);
        if (sync == std::string::npos) {
            // Keep a last B5: its 62 may come with the next read.
            at = !buffer_.empty() && static_cast<std::uint8_t>(buffer_.back()) == kSync1
                     ? buffer_.size() - 1
                     : buffer_.size();
            break;
        }
        if (buffer_.size() < sync + 6) {
            at = sync;
            break;
        }
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer_[i]); };
        const std::size_t length = byte(sync + 4) | (std::size_t(byte(sync + 5)) << 8);
        if (length > kMaxPayload) {
            at = sync + 1;
            continue;
        }
        if (buffer_.size() < sync + 8 + length) {
            at = sync;
            break;
        }
        std::uint8_t a = 0, b = 0;
        for (std::size_t i = sync + 2; i < sync + 6 + length; ++i) {
            a = static_cast<std::uint8_t>(a + byte(i));
            b = static_cast<std::uint8_t>(b + a);
        }
        if (a != byte(sync + 6 + length) || b != byte(sync + 7 + length)) {
            at = sync + 1;
            continue;
        }
        UbxMessage m;
        m.cls = byte(sync + 2);
        m.id = byte(sync + 3);
        m.payload.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(sync + 6),
                         buffer_.begin() + static_cast<std::ptrdiff_t>(sync + 6 + length));
        out.push_back(std::move(m));
        at = sync + 8 + length;
    }
    buffer_.erase(0, at);
}

std::vector<std::uint8_t> navPvtPayload(const NavSolution& s) {
    std::vector<std::uint8_t> p(kUbxNavPvtLength, 0);
    const std::int64_t gps = s.utc - kGpsEpochUnix + kGpsLeapSeconds;
    put(p, 0, static_cast<std::uint64_t>((gps % kSecondsPerWeek) * 1000), 4); // iTOW, ms
    const std::time_t t = static_cast<std::time_t>(s.utc);
    std::tm tm{};
    gmtime_r(&t, &tm);
    put(p, 4, static_cast<std::uint64_t>(tm.tm_year + 1900), 2);
    p[6] = static_cast<std::uint8_t>(tm.tm_mon + 1);
    p[7] = static_cast<std::uint8_t>(tm.tm_mday);
    p[8] = static_cast<std::uint8_t>(tm.tm_hour);
    p[9] = static_cast<std::uint8_t>(tm.tm_min);
    p[10] = static_cast<std::uint8_t>(tm.tm_sec);
    p[11] = s.valid ? 0x07 : 0x00;            // date, time, fully resolved
    put(p, 12, s.valid ? 30 : 0xFFFFFFFF, 4); // tAcc, ns
    int used = 0;
    for (const auto& sat : s.satellites)
        used += sat.used;
    p[20] = s.valid ? 3 : 0; // fix type: 3D or none
    p[21] = s.valid ? 0x01 : 0x00;
    p[23] = static_cast<std::uint8_t>(used);
    if (s.valid) {
        put(p, 24, signedBits(std::llround(s.point.longitude * 1e7)), 4);
        put(p, 28, signedBits(std::llround(s.point.latitude * 1e7)), 4);
        put(p, 32, signedBits(std::llround((s.point.altitude + 47.0) * 1000)), 4);
        put(p, 36, signedBits(std::llround(s.point.altitude * 1000)), 4);
        put(p, 40, static_cast<std::uint64_t>(std::llround(s.error.sigmaLat * 1000)), 4);
        put(p, 44, static_cast<std::uint64_t>(std::llround(s.error.sigmaAlt * 1000)), 4);
        const double speedMm = s.point.speedKnots * 0.514444 * 1000;
        const double course = s.point.course * M_PI / 180;
        put(p, 48, signedBits(std::llround(speedMm * std::cos(course))), 4);
        put(p, 52, signedBits(std::llround(speedMm * std::sin(course))), 4);
        put(p, 60, signedBits(std::llround(speedMm)), 4);
        put(p, 64, signedBits(std::llround(s.point.course * 1e5)), 4);
    } else {
        put(p, 40, 0xFFFFFFFF, 4);
        put(p, 44, 0xFFFFFFFF, 4);
    }
    put(p, 76, static_cast<std::uint64_t>(std::llround(s.pdop * 100)), 2);
    return p;
}

} // namespace gpssim
