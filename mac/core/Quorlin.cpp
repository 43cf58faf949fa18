#include "Quorlin.h"

#include "Serial.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int kProtocolSiRFBinary = 0;
constexpr int kProtocolNMEA = 1;
// GGA, GLL, GSA, GSV, RMC and VTG in SiRF's numbering of $PSRF103 messages.
constexpr int kStandardSentences = 6;

constexpr char kLineFeed = '\n';
constexpr std::uint32_t kMaxReplyLine = 256;
constexpr std::string_view kVersionMark = "$Version";

constexpr std::size_t kMaxPayload = 0xFFFF; // the length field has 16 bits
constexpr unsigned kChecksumMask = 0x7FFF;  // the packet checksum keeps 15 bits

constexpr unsigned char kMsgDgpsSource = 0x85; // message 133
constexpr unsigned char kDgpsSourceSBAS = 0x01;
constexpr unsigned char kMsgSwitchToNMEA = 0x81; // message 129
constexpr unsigned char kDebugUnchanged = 0x02;
constexpr int kNMEARatePairs = 10;
constexpr int kNMEARatePairsOn = 7;

void appendBigEndian16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

} // namespace

void Quorlin::setPort(Serial* serialPort, std::string portString, std::string rateString) {
    serialPort_ = serialPort;
    portString_ = std::move(portString);
    rateString_ = std::move(rateString);
}

std::string Quorlin::nmeaTrailer(std::string_view body) {
    unsigned sum = 0;
    for (std::size_t i = 1; i < body.size(); ++i)
        sum ^= static_cast<unsigned char>(body[i]);
    char trailer[8];
    std::snprintf(trailer, sizeof trailer, "*%02X\r\n", sum & 0xFF);
    return trailer;
}

std::string Quorlin::serialPortBody(int protocol, std::string_view rate) {
    return "$PSRF100," + std::to_string(protocol) + "," + std::string(rate) + ",8,1,0";
}

std::string Quorlin::messageRateBody(int message) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", message);
    return std::string("$PSRF103,") + number + ",00,01,01";
}

// A0 A2 | length (2) | payload | checksum (2) | B0 B3
std::optional<std::string> Quorlin::binaryPacket(std::string_view payload) {
    if (payload.size() > kMaxPayload) return std::nullopt;
    std::string packet("\xA0\xA2", 2);
    appendBigEndian16(packet, static_cast<unsigned>(payload.size()));
    packet.append(payload);
    unsigned sum = 0;
    for (const char c : payload)
        sum += static_cast<unsigned char>(c);
    appendBigEndian16(packet, sum & kChecksumMask);
    packet.append("\xB0\xB3", 2);
    return packet;
}

std::string Quorlin::dgpsSourcePayload(bool enable) {
    std::string payload(7, '\0'); // id, source, beacon frequency (4), bit rate (1)
    payload[0] = static_cast<char>(kMsgDgpsSource);
    payload[1] = static_cast<char>(enable ? kDgpsSourceSBAS : 0);
    return payload;
}

std::string Quorlin::switchToNMEAPayload(std::string_view rate) {
    std::string payload;
    payload.push_back(static_cast<char>(kMsgSwitchToNMEA));
    payload.push_back(static_cast<char>(kDebugUnchanged));
    for (int pair = 0; pair < kNMEARatePairs; ++pair) {
        const char on = pair < kNMEARatePairsOn ? 1 : 0; // once a second, checksum on
        payload.push_back(on);
        payload.push_back(on);
    }
    // The field has 16 bits; the rates in use all fit.
    appendBigEndian16(payload, static_cast<unsigned>(rateValue(rate)) & 0xFFFF);
    return payload;
}

std::int32_t Quorlin::rateValue(std::string_view rate) {
    std::size_t i = 0;
    while (i < rate.size() && (rate[i] == ' ' || rate[i] == '\t' || rate[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < rate.size() && (rate[i] == '+' || rate[i] == '-')) negative = rate[i++] == '-';
    long long value = 0;
    for (; i < rate.size() && rate[i] >= '0' && rate[i] <= '9'; ++i) {
        value = value * 10 + (rate[i] - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool Quorlin::sendNMEACommand(std::string_view body) {
    if (!serialPort_) return false;
    if (serialPort_->writePort(body) != static_cast<std::int32_t>(body.size())) return false;
    const std::string trailer = nmeaTrailer(body);
    return serialPort_->writePort(trailer) == static_cast<std::int32_t>(trailer.size());
}

bool Quorlin::sendCommand(std::string_view payload) {
    if (!serialPort_) return false;
    const auto packet = binaryPacket(payload);
    if (!packet) return false;
    return serialPort_->writePort(*packet) == static_cast<std::int32_t>(packet->size());
}

void Quorlin::initialize() {
    sendNMEACommand(serialPortBody(kProtocolNMEA, rateString_));
}

void Quorlin::waitForInitialize() {
    readUntilVersion(kInitializeLines);
}

void Quorlin::setNMEA() {
    for (int message = 0; message < kStandardSentences; ++message)
        sendNMEACommand(messageRateBody(message));
}

void Quorlin::setWAAS(bool enable) {
    sendNMEACommand(serialPortBody(kProtocolSiRFBinary, rateString_));
    // Back to NMEA only once the DGPS message went out whole.
    if (sendCommand(dgpsSourcePayload(enable))) sendCommand(switchToNMEAPayload(rateString_));
}

void Quorlin::setDebug() {
    sendNMEACommand("$PSRF105,1");
}

bool Quorlin::isVersionReply(std::string_view line) {
    // The line as text ends at its first NUL, as the receiver's bytes may hold one.
    return line.substr(0, line.find('\0')).find(kVersionMark) != std::string_view::npos;
}

std::optional<std::string> Quorlin::readUntilVersion(int maxLines) {
    if (!serialPort_) return std::nullopt;
    for (int pass = 0; pass < maxLines; ++pass) {
        auto line = serialPort_->readPortUntilChar(kLineFeed, kMaxReplyLine);
        if (!line || line->empty()) return std::nullopt;
        if (isVersionReply(*line)) return std::string(line->substr(0, line->find('\0')));
    }
    return std::nullopt;
}

std::optional<std::string> Quorlin::ident() {
    auto own = std::make_unique<Serial>();
    serialPort_ = own.get();
    std::optional<std::string> version;
    if (own->openPort(portString_, rateString_)) {
        sendNMEACommand(serialPortBody(kProtocolNMEA, rateString_));
        if (const auto line = readUntilVersion(kIdentLines)) {
            // From the character after the '$' to the end of the line as read.
            version = line->substr(line->find(kVersionMark) + 1);
        }
        own->closePort();
    }
    serialPort_ = nullptr;
    return version;
}
