// What u-blox and MediaTek receivers say at start-up, and how they take and
// answer their own commands: UBX configuration frames (acknowledged with
// ACK-ACK, or ACK-NAK when not taken) and $PMTK sentences (acknowledged with
// $PMTK001,cmd,flag: 1 not taken, 3 done).
#include "InputCommand.h"
#include "NmeaChecksum.h"
#include "ReceiverModel.h"
#include "UbxFrame.h"

#include <charconv>
#include <vector>

namespace gpssim {
namespace {

constexpr std::string_view kUbloxSoftware = "ROM CORE 3.01 (107888)";
constexpr std::string_view kUbloxHardware = "00080000";
constexpr std::string_view kUbloxFirmware = "FWVER=SPG 3.01";
constexpr std::string_view kUbloxProtocol = "PROTVER=18.00";
constexpr std::string_view kMtkRelease = "AXN_2.31_3339_13101700,5632,PA6H,1.0";

// UBX-CFG message ids this receiver takes.
constexpr std::uint8_t kCfgPrt = 0x00;
constexpr std::uint8_t kCfgMsg = 0x01;
constexpr std::uint8_t kCfgRst = 0x04;
constexpr std::uint8_t kCfgRate = 0x08;
constexpr std::uint8_t kCfgCfg = 0x09;
constexpr std::uint8_t kCfgRxm = 0x11;
constexpr std::uint8_t kCfgSbas = 0x16;
// The NMEA class of CFG-MSG, and its ids of the six sentences in the order of
// NmeaMessage (GGA, GLL, GSA, GSV, RMC, VTG).
constexpr std::uint8_t kClassNmea = 0xF0;

std::string gptxt(std::string_view text) {
    return frameSentence("GPTXT,01,01,02," + std::string(text));
}

std::uint32_t little(std::span<const std::uint8_t> p, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[at + static_cast<std::size_t>(i)];
    return v;
}

void appendText(std::vector<std::uint8_t>& p, std::string_view text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        p.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

std::vector<std::string_view> fieldsOf(std::string_view body) {
    std::vector<std::string_view> f;
    std::size_t start = 0;
    while (true) {
        const auto comma = body.find(',', start);
        f.push_back(body.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return f;
}

std::optional<int> intOf(std::string_view s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string mtkAck(std::string_view command, int flag) {
    return frameSentence("PMTK001," + std::string(command) + "," + std::to_string(flag));
}

} // namespace

std::string ReceiverModel::familyStartupText() const {
    if (config_.family == Family::Ublox)
        return gptxt("u-blox ag - www.u-blox.com") +
               gptxt("HW  UBX-M8030  " + std::string(kUbloxHardware)) + gptxt(kUbloxSoftware) +
               gptxt(kUbloxFirmware) + gptxt(kUbloxProtocol);
    return frameSentence("PMTK011,MTKGPS") + frameSentence("PMTK010,001") +
           frameSentence("PMTK705," + std::string(kMtkRelease));
}

std::string ReceiverModel::handleMtk(std::string_view line) {
    const auto body = checkedBody(line);
    if (!body || body->substr(0, 4) != "PMTK" || body->size() < 7) return {};
    const auto f = fieldsOf(*body);
    const std::string_view command = f[0].substr(4);
    const auto arg = [&](std::size_t i) { return i < f.size() ? intOf(f[i]) : std::nullopt; };
    if (command == "101" || command == "102" || command == "103" || command == "104") {
        // Hot and warm starts keep the fix; cold and full cold starts lose it.
        if (command == "103" || command == "104") coldStart(command == "104");
        return mtkAck(command, 3) + familyStartupText();
    }
    if (command == "605") return frameSentence("PMTK705," + std::string(kMtkRelease));
    if (command == "000") return mtkAck(command, 3);
    if (command == "161") { // standby
        powerSave_ = true;
        return mtkAck(command, 3);
    }
    if (command == "313" || command == "301") { // SBAS on/off; DGPS source, 2 = SBAS
        const auto v = arg(1);
        if (!v) return mtkAck(command, 1);
        waas_ = command == "313" ? *v == 1 : *v == 2;
        return mtkAck(command, 3);
    }
    if (command == "220") { // fix interval, milliseconds
        const auto ms = arg(1);
        if (!ms || *ms < 100 || *ms > 10000) return mtkAck(command, 1);
        fixInterval_ = std::max(1, *ms / 1000);
        return mtkAck(command, 3);
    }
    if (command == "251") { // line rate; the answer goes out at the old rate
        const auto b = arg(1);
        if (!b || !isSupportedBaud(*b)) return mtkAck(command, 1);
        if (*b != baud_) pendingBaud_ = baud_ = *b;
        return mtkAck(command, 3);
    }
    if (command == "314") { // GLL, RMC, VTG, GGA, GSA, GSV, then others not simulated
        if (f.size() == 2 && f[1] == "-1") {
            resetMessageRates();
            return mtkAck(command, 3);
        }
        constexpr int kOrder[] = {kGll, kRmc, kVtg, kGga, kGsa, kGsv};
        if (f.size() < 7) return mtkAck(command, 1);
        std::array<int, kMessageCount> rates{};
        for (std::size_t i = 0; i < 6; ++i) {
            const auto r = arg(i + 1);
            if (!r || *r < 0 || *r > 5) return mtkAck(command, 1);
            rates[static_cast<std::size_t>(kOrder[i])] = *r;
        }
        rates_ = rates;
        return mtkAck(command, 3);
    }
    return mtkAck(command, 1);
}

std::string ReceiverModel::handleUbx(std::uint8_t cls, std::uint8_t id,
                                     std::span<const std::uint8_t> payload) {
    if (config_.family != Family::Ublox) return {};
    if (cls == kUbxClassMon && id == kUbxMonVer && payload.empty()) {
        std::vector<std::uint8_t> p;
        appendText(p, kUbloxSoftware, 30);
        appendText(p, kUbloxHardware, 10);
        appendText(p, kUbloxFirmware, 30);
        appendText(p, kUbloxProtocol, 30);
        return encodeUbx(kUbxClassMon, kUbxMonVer, p);
    }
    if (cls != kUbxClassCfg) return {};
    bool known = false;
    std::string after = ubxConfig(id, payload, known);
    const std::uint8_t acked[] = {cls, id};
    return encodeUbx(kUbxClassAck, known ? kUbxAckAck : kUbxAckNak, acked) + after;
}

// Carries out one CFG frame; `known` tells whether it was taken. Returns what
// the receiver says after the acknowledgement (its start-up text after a reset).
std::string ReceiverModel::ubxConfig(std::uint8_t id, std::span<const std::uint8_t> p,
                                     bool& known) {
    known = true;
    switch (id) {
    case kCfgRst: {
        if (p.size() != 4) break;
        const auto mask = little(p, 0, 2);
        // navBbrMask: 0 hot, 1 warm, FFFF cold.
        if (mask == 0xFFFF) coldStart(false);
        return familyStartupText();
    }
    case kCfgCfg: // clear, save, load: a clear of everything is a factory reset
        if (p.size() < 12) break;
        if (little(p, 0, 4) == 0xFFFF || little(p, 0, 4) == 0x1F1F) coldStart(true);
        return {};
    case kCfgMsg: {
        if (p.size() != 3 && p.size() != 8) break;
        // Eight bytes: a rate per port; the receiver's UART is port 1.
        const int rate = p.size() == 3 ? p[2] : p[3];
        if (p[0] == kUbxClassNav && p[1] == kUbxNavPvt) {
            navPvtRate_ = rate;
            return {};
        }
        if (p[0] != kClassNmea) break;
        constexpr std::uint8_t kIds[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
        for (std::size_t m = 0; m < std::size(kIds); ++m)
            if (p[1] == kIds[m]) {
                rates_[m] = rate;
                return {};
            }
        break;
    }
    case kCfgRate: {
        if (p.size() != 6) break;
        const auto ms = little(p, 0, 2);
        if (ms < 25) break;
        fixInterval_ =
            std::max<int>(1, static_cast<int>(ms / 1000) * std::max<int>(1, little(p, 2, 2)));
        return {};
    }
    case kCfgSbas:
        if (p.size() != 8) break;
        waas_ = (p[0] & 0x01) != 0;
        return {};
    case kCfgRxm:
        if (p.size() != 2) break;
        powerSave_ = p[1] == 1;
        return {};
    case kCfgPrt: {
        if (p.size() != 20) break;
        const auto b = static_cast<int>(little(p, 8, 4));
        if (!isSupportedBaud(b)) break;
        if (b != baud_) pendingBaud_ = baud_ = b;
        return {};
    }
    default:
        break;
    }
    known = false;
    return {};
}

std::string ReceiverModel::navPvtFrame(const NavSolution& s) const {
    return encodeUbx(kUbxClassNav, kUbxNavPvt, navPvtPayload(s));
}

} // namespace gpssim
