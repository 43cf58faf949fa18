#pragma once
// u-blox UBX frames: B5 62, class, id, a little-endian 16-bit payload length,
// the payload, and two checksum bytes (8-bit Fletcher over class to payload).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gpssim {

struct NavSolution;

inline constexpr std::uint8_t kUbxClassNav = 0x01;
inline constexpr std::uint8_t kUbxClassAck = 0x05;
inline constexpr std::uint8_t kUbxClassCfg = 0x06;
inline constexpr std::uint8_t kUbxClassMon = 0x0A;
inline constexpr std::uint8_t kUbxNavPvt = 0x07;
inline constexpr std::uint8_t kUbxMonVer = 0x04;
inline constexpr std::uint8_t kUbxAckNak = 0x00;
inline constexpr std::uint8_t kUbxAckAck = 0x01;
inline constexpr std::size_t kUbxNavPvtLength = 92;

// The whole frame around `payload`, as bytes in a string.
std::string encodeUbx(std::uint8_t cls, std::uint8_t id, std::span<const std::uint8_t> payload);

struct UbxMessage {
    std::uint8_t cls = 0;
    std::uint8_t id = 0;
    std::vector<std::uint8_t> payload;
};

// Cuts UBX frames with a good checksum out of a byte stream; every other byte
// (NMEA text, noise, frames with a wrong checksum) is passed over. Feeding may
// stop anywhere: the state carries over.
class UbxFramer {
  public:
    // Longer payloads are taken for noise: input frames are a few dozen bytes.
    static constexpr std::size_t kMaxPayload = 1024;
    void feed(std::string_view bytes, std::vector<UbxMessage>& out);

  private:
    std::string buffer_;
};

// The 92-byte NAV-PVT payload of a solution: time, fix type, position,
// velocity and accuracies, as the receiver puts it out once a second.
std::vector<std::uint8_t> navPvtPayload(const NavSolution& s);

} // namespace gpssim
