#include "GPSReceiverSetUp.h"

#include "Quorlin.h"

#include <array>

namespace GPSReceiverSetUp {
namespace {

// In SiRF's numbering of $PSRF103 messages and u-blox's NMEA message ids
// (class F0): GGA 0, GLL 1, GSA 2, GSV 3, RMC 4, VTG 5, the bit order above.
constexpr std::array<std::string_view, 6> kTypes{"GGA", "GLL", "GSA", "GSV", "RMC", "VTG"};
constexpr unsigned char kUbxClassCfg = 0x06, kUbxCfgMsg = 0x01, kUbxClassNmea = 0xF0;

std::string nmeaLine(std::string_view body) {
    return std::string(body) + Quorlin::nmeaTrailer(body);
}

std::string ubxFrame(unsigned char cls, unsigned char id, std::string_view payload) {
    std::string f;
    f += static_cast<char>(0xB5);
    f += static_cast<char>(0x62);
    f += static_cast<char>(cls);
    f += static_cast<char>(id);
    f += static_cast<char>(payload.size() & 0xFF);
    f += static_cast<char>(payload.size() >> 8);
    f += payload;
    unsigned char a = 0, b = 0;
    for (std::size_t i = 2; i < f.size(); ++i) {
        a = static_cast<unsigned char>(a + static_cast<unsigned char>(f[i]));
        b = static_cast<unsigned char>(b + a);
    }
    f += static_cast<char>(a);
    f += static_cast<char>(b);
    return f;
}

} // namespace

std::uint32_t sentenceBit(std::string_view line) {
    const auto dollar = line.find('$');
    if (dollar == std::string_view::npos || line.size() < dollar + 7) return 0;
    const auto type = line.substr(dollar + 3, 3);
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (type == kTypes[i] && line[dollar + 6] == ',') return 1u << i;
    return 0;
}

std::vector<std::string> commands(GPSReceiverFamily family, std::uint32_t seen) {
    std::vector<std::string> out;
    switch (family) {
    case GPSReceiverFamily::mediatek:
        // GLL, RMC, VTG, GGA, GSA, GSV once a fix; the other fields off.
        if ((seen & all) != all)
            out.push_back(nmeaLine("$PMTK314,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0"));
        break;
    case GPSReceiverFamily::ublox:
        for (std::size_t i = 0; i < kTypes.size(); ++i)
            if (!(seen & (1u << i))) {
                const char payload[] = {static_cast<char>(kUbxClassNmea), static_cast<char>(i), 1};
                out.push_back(ubxFrame(kUbxClassCfg, kUbxCfgMsg, std::string_view(payload, 3)));
            }
        break;
    case GPSReceiverFamily::sirf:
    case GPSReceiverFamily::unknown:
        // A receiver not known to be of another family is taken for SiRF.
        for (int message = 0; message < static_cast<int>(kTypes.size()); ++message)
            out.push_back(nmeaLine(Quorlin::messageRateBody(message)));
        break;
    }
    return out;
}

} // namespace GPSReceiverSetUp
