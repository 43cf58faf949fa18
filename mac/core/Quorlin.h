#pragma once
// The receiver's command set: SiRF's $PSRF input sentences with an NMEA checksum,
// two packets of SiRF's binary protocol, and the reading of reply lines up to the
// receiver's "$Version" line. Everything goes through a Serial the caller opened.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Serial;

class Quorlin {
  public:
    // Reply lines waitForInitialize() and ident() read at most.
    static constexpr int kInitializeLines = 15;
    static constexpr int kIdentLines = 25;

    Quorlin() = default;

    // setPort::: - the link (not owned; may be null), the port's device path (used
    // only by ident) and the rate as decimal text.
    void setPort(Serial* serialPort, std::string portString, std::string rateString);
    Serial* serialPort() const { return serialPort_; }

    // sendNMEACommand: - `body` starts with "$" and has no "*": writes it, then
    // "*hh\r\n". False when either write was short or there is no link.
    bool sendNMEACommand(std::string_view body);
    // sendCommand: - one binary packet around `payload`, written with one call.
    bool sendCommand(std::string_view payload);

    // $PSRF100: NMEA at the current rate.
    void initialize();
    // Reads reply lines until one holds "$Version" (at most kInitializeLines),
    // dropping them. The controller does not use it: it decodes every line
    // while it waits for the reply (see GPSController::noteSetUpReply).
    void waitForInitialize();
    // $PSRF103 for GGA, GLL, GSA, GSV, RMC and VTG: once a second, checksum on.
    void setNMEA();
    // To SiRF binary, DGPS source SBAS (or none), then back to NMEA.
    void setWAAS(bool enable);
    // $PSRF105,1: development data on.
    void setDebug();
    // Opens a link of its own on the port, asks for NMEA at the rate and answers
    // the version line from "Version" to its line end, or no value. Leaves the
    // object without a link.
    std::optional<std::string> ident();

    // The pure parts, for the operations above and their tests.
    // "*hh\r\n" for a body starting with "$".
    static std::string nmeaTrailer(std::string_view body);
    // "$PSRF100,<protocol>,<rate>,8,1,0"
    static std::string serialPortBody(int protocol, std::string_view rate);
    // "$PSRF103,<nn>,00,01,01"
    static std::string messageRateBody(int message);
    // A0 A2, length, payload, checksum, B0 B3; no value for a payload too long
    // for the 16-bit length field.
    static std::optional<std::string> binaryPacket(std::string_view payload);
    // Binary message 133 (DGPS source): SBAS when `enable`, else none.
    static std::string dgpsSourcePayload(bool enable);
    // Binary message 129 (switch to NMEA) at the rate given as decimal text.
    static std::string switchToNMEAPayload(std::string_view rate);
    // The receiver's version reply: a line (up to a NUL) that holds "$Version".
    static bool isVersionReply(std::string_view line);
    // The integer value of a decimal text as a number reader takes its prefix:
    // leading blanks, a sign, digits; 0 when there are none.
    static std::int32_t rateValue(std::string_view rate);

  private:
    // Reads reply lines until one holds "$Version"; answers that line.
    std::optional<std::string> readUntilVersion(int maxLines);

    Serial* serialPort_ = nullptr;
    std::string portString_;
    std::string rateString_;
};
