#pragma once
// SiRF binary protocol packets: A0 A2, a 15-bit big-endian payload length, the
// payload, a 15-bit big-endian sum of the payload bytes, B0 B3.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace gpssim {

// Payloads longer than this are not SiRF messages; a length field above it
// means the framer latched onto noise.
inline constexpr std::size_t kMaxBinaryPayload = 1023;

// The two input messages this receiver acts on.
inline constexpr std::uint8_t kMsgSwitchToNmea = 0x81; // 129
inline constexpr std::uint8_t kMsgDgpsSource = 0x85;   // 133
inline constexpr std::uint8_t kDgpsSourceSbas = 0x01;

std::uint16_t binaryChecksum(std::span<const std::uint8_t> payload);
// The whole packet around `payload`, as bytes in a string.
std::string encodeBinaryPacket(std::span<const std::uint8_t> payload);

struct BinaryCommand {
    enum class Kind { SwitchToNmea, DgpsSource } kind = Kind::SwitchToNmea;
    // SwitchToNmea: output period in seconds of GGA, GLL, GSA, GSV, RMC, VTG,
    // and the bit rate to continue at.
    std::array<int, 6> rates{};
    std::array<bool, 6> checksums{};
    int baud = 0;
    // DgpsSource: 0 none, 1 SBAS, 2 external RTCM, 3 internal beacon.
    int source = 0;
    bool operator==(const BinaryCommand&) const = default;
};

// A payload of message 129 (24 bytes) or 133 (7 bytes); nothing for any other.
std::optional<BinaryCommand> parseBinaryPayload(std::span<const std::uint8_t> payload);

} // namespace gpssim
