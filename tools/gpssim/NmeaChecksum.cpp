#include "NmeaChecksum.h"

namespace gpssim {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::uint8_t nmeaChecksum(std::string_view body) {
    std::uint8_t sum = 0;
    for (char c : body)
        sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

std::string frameSentence(std::string_view body, bool withChecksum) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(body.size() + 6);
    out += '$';
    out += body;
    if (withChecksum) {
        const std::uint8_t sum = nmeaChecksum(body);
        out += '*';
        out += kHex[sum >> 4];
        out += kHex[sum & 0x0F];
    }
    out += "\r\n";
    return out;
}

std::optional<std::string_view> checkedBody(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.size() < 4 || line.front() != '$' || line[line.size() - 3] != '*') return std::nullopt;
    const int hi = hexValue(line[line.size() - 2]);
    const int lo = hexValue(line[line.size() - 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const std::string_view body = line.substr(1, line.size() - 4);
    if (body.find('*') != std::string_view::npos) return std::nullopt;
    if (nmeaChecksum(body) != hi * 16 + lo) return std::nullopt;
    return body;
}

} // namespace gpssim
