#include "BinaryPacket.h"

namespace gpssim {
namespace {

constexpr std::size_t kSwitchToNmeaLength = 24;
constexpr std::size_t kDgpsSourceLength = 7;

} // namespace

std::uint16_t binaryChecksum(std::span<const std::uint8_t> payload) {
    unsigned sum = 0;
    for (auto b : payload)
        sum += b;
    return static_cast<std::uint16_t>(sum & 0x7FFF);
}

std::string encodeBinaryPacket(std::span<const std::uint8_t> payload) {
    const auto n = payload.size();
    const auto sum = binaryChecksum(payload);
    std::string out;
    out.reserve(n + 8);
    out += '\xA0';
    out += '\xA2';
    out += static_cast<char>((n >> 8) & 0x7F);
    out += static_cast<char>(n & 0xFF);
    for (auto b : payload)
        out += static_cast<char>(b);
    out += static_cast<char>(sum >> 8);
    out += static_cast<char>(sum & 0xFF);
    out += '\xB0';
    out += '\xB3';
    return out;
}

// Message 129: 81, mode, ten (period, checksum) pairs in the order GGA, GLL,
// GSA, GSV, RMC, VTG, MSS, unused, ZDA, unused, then the bit rate (16-bit BE).
// Message 133: 85, source, four bytes of beacon frequency, one of beacon rate.
std::optional<BinaryCommand> parseBinaryPayload(std::span<const std::uint8_t> payload) {
    if (payload.empty()) return std::nullopt;
    BinaryCommand c;
    if (payload[0] == kMsgSwitchToNmea && payload.size() == kSwitchToNmeaLength) {
        c.kind = BinaryCommand::Kind::SwitchToNmea;
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            c.rates[i] = payload[2 + 2 * i];
            c.checksums[i] = payload[3 + 2 * i] != 0;
        }
        c.baud = payload[22] << 8 | payload[23];
        return c;
    }
    if (payload[0] == kMsgDgpsSource && payload.size() == kDgpsSourceLength) {
        c.kind = BinaryCommand::Kind::DgpsSource;
        c.source = payload[1];
        return c;
    }
    return std::nullopt;
}

} // namespace gpssim
