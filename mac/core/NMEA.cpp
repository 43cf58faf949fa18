#include "NMEA.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// The line as a C string: up to its first NUL, never past the buffer's end.
std::string_view cString(const std::string& line) {
    const auto nul = line.find('\0');
    return std::string_view(line).substr(0, nul);
}

// The comma-separated fields of a line, empty ones kept.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return fields;
}

// The value of the number at the start of `text` as a decimal reader takes a
// prefix: digits with an optional fraction, 0 when there is no number.
float leadingNumber(std::string_view text) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    std::size_t digits = n;
    if (n < text.size() && text[n] == '.') {
        std::size_t f = n + 1;
        while (f < text.size() && isDigit(text[f]))
            ++f;
        digits += f - n - 1;
        n = f;
    }
    if (digits == 0) return 0.0f;
    const std::string number(text.substr(0, n));
    return std::strtof(number.c_str(), nullptr);
}

} // namespace

NMEA::NMEA(NMEASelector selector, std::string type)
    : nmeaString_(std::move(type)), selector_(selector) {}

std::unique_ptr<NMEA> NMEA::nmeaWithSelector(NMEASelector selector, std::string type) {
    return std::make_unique<NMEA>(selector, std::move(type));
}

// $GPRMC,123519,A,4807.038,N,...  and  $GNRMC,...  both answer to "RMC".
NMEASelector NMEA::selectorWithNMEA(const std::string& line) const {
    constexpr std::size_t kTypeOffset = 3; // after "$" and the two-letter talker
    constexpr std::size_t kTypeLength = 3;
    const std::string_view text = cString(line);
    const std::string_view type =
        text.size() > kTypeOffset ? text.substr(kTypeOffset, kTypeLength) : std::string_view{};
    if (type == std::string_view(nmeaString_).substr(0, kTypeLength)) return selector_;
    if (nmeaString_ == kAnyType) return selector_;
    return NMEASelector::none;
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47<CR><LF>
bool NMEA::checkSumValid(std::string& line) {
    if (line.empty()) return false;
    if (line[0] != '$' && line[0] != '!') return false;
    const std::string_view text = cString(line);
    const auto star = text.find('*');
    if (star != std::string_view::npos) {
        // The transmitted value as the scan format "%02x" reads it; 0 when no hex
        // digit can be read.
        unsigned int transmitted = 0;
        const std::string after(text.substr(star + 1));
        std::sscanf(after.c_str(), "%02x", &transmitted);
        unsigned int sum = 0;
        for (std::size_t i = 1; i < star; ++i)
            sum ^= static_cast<unsigned char>(text[i]);
        line[star] = '\0';
        return sum == transmitted;
    }
    // Some receivers send no checksum; such a line is taken when it ends in CR.
    const auto cr = text.find('\r');
    if (cr == std::string_view::npos) return false;
    line[cr] = '\0';
    return true;
}

// $GPRMC,123519,A  - field 0 "$GPRMC", field 2 "A", field 3 absent.
// $GPRMC,,A        - field 1 "".
std::optional<std::string> NMEA::parse(const std::string& line, std::int32_t index) {
    const auto fields = splitFields(cString(line));
    const auto i = static_cast<std::uint32_t>(index);
    if (i >= fields.size()) return std::nullopt;
    return std::string(fields[i]);
}

std::uint32_t NMEA::count(const std::string& line) {
    return static_cast<std::uint32_t>(splitFields(cString(line)).size());
}

// 4807.038,N  -> 48.1173;  12311.12,W  -> -123.1853
float NMEA::position(const std::optional<std::string>& coordinate,
                     const std::optional<std::string>& hemisphere) {
    constexpr std::size_t kMinuteDigits = 2;
    if (!coordinate || coordinate->size() <= 2) return kInvalidPosition;
    const std::string_view text(*coordinate);
    const auto point = text.find('.');
    // Receivers always send two minute digits before the point; anything else
    // cannot be read as a coordinate.
    if (point == std::string_view::npos || point < kMinuteDigits) return kInvalidPosition;
    const float fraction = leadingNumber(text.substr(point));
    const float minutes = leadingNumber(text.substr(point - kMinuteDigits, kMinuteDigits));
    const float degrees = leadingNumber(text.substr(0, point - kMinuteDigits));
    float result = degrees + (minutes + fraction) / 60.0f;
    if (hemisphere && !hemisphere->empty() && ((*hemisphere)[0] == 'S' || (*hemisphere)[0] == 'W'))
        result = -result;
    return result;
}

std::uint8_t NMEA::sixBitToBinary(std::uint8_t c) {
    // Armouring maps "0".."W" to 0..39 and "`".."w" to 40..63.
    auto v = static_cast<std::uint8_t>(c + 40);
    v = static_cast<std::uint8_t>(v > 128 ? v + 32 : v + 40);
    return static_cast<std::uint8_t>(v & 63);
}

std::uint8_t NMEA::binaryToAscii(std::uint8_t value) {
    return value <= 31 ? static_cast<std::uint8_t>(value + 64) : value;
}

std::uint32_t NMEA::getUnsignedBits(const Bits& bits, std::uint32_t start, std::uint32_t count) {
    // Widened, so that start + count cannot wrap and let an index run past the end.
    const std::uint64_t end = std::uint64_t{start} + count;
    if (count == 0 || bits.size() <= end) return 0;
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t weight = count - 1 - i;
        if (weight < 32 && bits[start + i]) value |= std::uint32_t{1} << weight;
    }
    return value;
}

std::string NMEA::getAsciiBits(const Bits& bits, std::uint32_t start, std::uint32_t count) {
    constexpr std::uint32_t kCharBits = 6;
    std::string text;
    if (bits.size() > std::uint64_t{start} + count) {
        for (std::uint64_t i = 0; i < count; i += kCharBits) {
            const auto at = static_cast<std::uint32_t>(start + i);
            char c = static_cast<char>(
                binaryToAscii(static_cast<std::uint8_t>(getUnsignedBits(bits, at, kCharBits))));
            if (c == '@') c = ' ';
            text.push_back(c);
        }
    }
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
