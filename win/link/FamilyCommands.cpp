#include "FamilyCommands.h"

#include "CommandSet.h"

#include <cstdio>

namespace fixscope {

namespace {

constexpr std::uint8_t kClassCfg = 0x06, kClassMon = 0x0A;
constexpr std::uint8_t kCfgPrt = 0x00, kCfgMsg = 0x01, kCfgRst = 0x04, kCfgCfg = 0x09,
                       kCfgRxm = 0x11, kCfgSbas = 0x16, kMonVer = 0x04;

std::string Line(std::u16string_view text) {
    std::string out(text.begin(), text.end());
    return out + "\r\n";
}

// CFG-RST: every battery-backed datum cleared (navBbrMask 0xFFFF), then a
// controlled restart of the GNSS part (resetMode 0x02): a cold start.
std::string UbxColdStart() {
    return UbxFrame(kClassCfg, kCfgRst, {0xFF, 0xFF, 0x02, 0x00});
}

std::string UbxFactoryReset() {
    // CFG-CFG: clear every section (clearMask 0xFFFF), save none, load every
    // section (loadMask 0xFFFF) from the defaults, in battery-backed RAM,
    // flash, EEPROM and SPI flash (deviceMask 0x17); then the cold start.
    return UbxFrame(
               kClassCfg, kCfgCfg,
               {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x17}) +
           UbxColdStart();
}

std::optional<std::string> UbxCommand(int message) {
    switch (message) {
    case kMsgColdStart:
        return UbxColdStart();
    case kMsgFactoryReset:
        return UbxFactoryReset();
    case kMsgPowerSaveOn: // CFG-RXM: lpMode 1 (power save)
        return UbxFrame(kClassCfg, kCfgRxm, {0x08, 0x01});
    case kMsgPowerSaveOff: // lpMode 0 (continuous)
        return UbxFrame(kClassCfg, kCfgRxm, {0x08, 0x00});
    case kMsgWaasOn: // CFG-SBAS: enabled, ranging and corrections, up to 3 SBAS, any PRN
        return UbxFrame(kClassCfg, kCfgSbas, {0x01, 0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
    case kMsgWaasOff:
        return UbxFrame(kClassCfg, kCfgSbas, {0x00, 0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
    case kMsgVtgOn: // CFG-MSG: NMEA VTG (F0 05) once a fix on this port
        return UbxFrame(kClassCfg, kCfgMsg, {0xF0, 0x05, 0x01});
    case kMsgVtgOff:
        return UbxFrame(kClassCfg, kCfgMsg, {0xF0, 0x05, 0x00});
    case kMsgGetStatus: // MON-VER poll
        return UbxFrame(kClassMon, kMonVer);
    default:
        return std::nullopt;
    }
}

// $PMTK314's rates per sentence (GLL, RMC, VTG, GGA, GSA, GSV, then 13 more):
// what fixscope reads every fix, GSV every fifth, VTG as asked.
std::string MtkSentenceRates(bool vtg) {
    return NmeaSentence(std::string("PMTK314,0,1,") + (vtg ? "1" : "0") +
                        ",1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

std::optional<std::string> MtkCommand(int message) {
    switch (message) {
    case kMsgColdStart:
        return NmeaSentence("PMTK103");
    case kMsgFactoryReset:
        return NmeaSentence("PMTK104");
    case kMsgPowerSaveOn: // AlwaysLocate
        return NmeaSentence("PMTK225,8");
    case kMsgPowerSaveOff: // full power
        return NmeaSentence("PMTK225,0");
    case kMsgWaasOn: // SBAS search on, DGPS from SBAS
        return NmeaSentence("PMTK313,1") + NmeaSentence("PMTK301,2");
    case kMsgWaasOff:
        return NmeaSentence("PMTK313,0") + NmeaSentence("PMTK301,0");
    case kMsgVtgOn:
        return MtkSentenceRates(true);
    case kMsgVtgOff:
        return MtkSentenceRates(false);
    case kMsgGetStatus:
        return NmeaSentence("PMTK605");
    default:
        return std::nullopt;
    }
}

} // namespace

std::string UbxFrame(std::uint8_t ubxClass, std::uint8_t ubxId, std::string_view payload) {
    std::string frame = {'\xB5',
                         '\x62',
                         static_cast<char>(ubxClass),
                         static_cast<char>(ubxId),
                         static_cast<char>(payload.size() & 0xFF),
                         static_cast<char>((payload.size() >> 8) & 0xFF)};
    frame += payload;
    std::uint8_t a = 0, b = 0;
    for (std::size_t i = 2; i < frame.size(); ++i) {
        a = static_cast<std::uint8_t>(a + static_cast<std::uint8_t>(frame[i]));
        b = static_cast<std::uint8_t>(b + a);
    }
    frame += static_cast<char>(a);
    frame += static_cast<char>(b);
    return frame;
}

std::string UbxFrame(std::uint8_t ubxClass, std::uint8_t ubxId,
                     std::initializer_list<std::uint8_t> payload) {
    return UbxFrame(ubxClass, ubxId, std::string(payload.begin(), payload.end()));
}

std::string NmeaSentence(std::string_view body) {
    std::uint8_t sum = 0;
    for (const char c : body)
        sum ^= static_cast<std::uint8_t>(c);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return "$" + std::string(body) + "*" + digits + "\r\n";
}

std::optional<std::string> FamilyCommand(ReceiverFamily family, int message) {
    switch (family) {
    case ReceiverFamily::Ublox:
        return UbxCommand(message);
    case ReceiverFamily::Mediatek:
        return MtkCommand(message);
    case ReceiverFamily::Sirf:
    case ReceiverFamily::Unknown:
        break;
    }
    if (const auto line = CommandLine(message)) return Line(*line);
    return std::nullopt;
}

std::string RateCommand(ReceiverFamily family, std::uint32_t baud) {
    const std::string rate = std::to_string(baud);
    switch (family) {
    case ReceiverFamily::Ublox: {
        // CFG-PRT for UART 1: 8N1 (mode 0x08D0), the rate, UBX+NMEA+RTCM in,
        // UBX+NMEA out.
        std::string payload = {1, 0, 0, 0, '\xD0', '\x08', 0, 0};
        for (int shift = 0; shift < 32; shift += 8)
            payload += static_cast<char>((baud >> shift) & 0xFF);
        payload += std::string{7, 0, 3, 0, 0, 0, 0, 0};
        return UbxFrame(kClassCfg, kCfgPrt, payload);
    }
    case ReceiverFamily::Mediatek:
        return NmeaSentence("PMTK251," + rate);
    case ReceiverFamily::Sirf:
    case ReceiverFamily::Unknown:
        break;
    }
    return NmeaSentence("PSRF100,1," + rate + ",8,1,0");
}

std::string FamilyQuestions() {
    return NmeaSentence("PMTK605") + UbxFrame(kClassMon, kMonVer) +
           Line(*CommandLine(kMsgGetStatus));
}

} // namespace fixscope
