#include "NMEA.h"

#include "DecimalText.h"

#include <algorithm>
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

// Field `index` of the comma-separated text, empty ones counted; no value when
// the text has fewer fields. Walks the text without splitting all of it: the
// handlers ask for a dozen fields of every line.
std::optional<std::string_view> fieldAt(std::string_view text, std::uint32_t index) {
    for (std::uint32_t i = 0; i < index; ++i) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        text.remove_prefix(comma + 1);
    }
    return text.substr(0, text.find(','));
}

// The value of a hex digit, or -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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
    return DecimalTextValue(text.substr(0, n));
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
    // Only the address field's first bytes matter: the line as a C string is
    // looked at no further than the end of the type.
    const std::string_view head = std::string_view(line).substr(0, kTypeOffset + kTypeLength);
    const std::string_view text = head.substr(0, head.find('\0'));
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
        const std::string_view after = text.substr(star + 1);
        const int high = after.size() >= 2 ? hexValue(after[0]) : -1;
        const int low = after.size() >= 2 ? hexValue(after[1]) : -1;
        if (high >= 0 && low >= 0) {
            // Two hex digits, as nearly every line has: what the scan reads.
            transmitted = static_cast<unsigned int>(high * 16 + low);
        } else {
            const std::string rest(after);
            std::sscanf(rest.c_str(), "%02x", &transmitted);
        }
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
    const auto field = fieldAt(cString(line), static_cast<std::uint32_t>(index));
    if (!field) return std::nullopt;
    return std::string(*field);
}

std::uint32_t NMEA::count(const std::string& line) {
    const std::string_view text = cString(line);
    return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), ',')) + 1;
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
