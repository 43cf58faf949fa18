#pragma once
// The receiver itself, without any I/O: what it sends each second, how it
// answers the input sentences and binary packets, and the state they change
// (protocol, line rate, message rates, fix, WAAS, power save, development
// data). The program around it moves bytes and keeps time.
#include "NmeaSynth.h"
#include "ReplayBurster.h"
#include "RouteModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gpssim {

enum class Protocol { Nmea, SirfBinary };

// Whose receiver it is: the start-up text, the commands it takes and the
// answers it gives. SiRF speaks $PSRF and SiRF binary; u-blox UBX frames (and
// puts NAV-PVT frames between its sentences); MediaTek $PMTK.
enum class Family { Sirf, Ublox, Mtk };

// SiRF's message numbers for the six standard sentences.
enum NmeaMessage { kGga = 0, kGll, kGsa, kGsv, kRmc, kVtg, kMessageCount };

struct ReceiverConfig {
    int baud = 4800;
    int ttffSeconds = 30;      // receiver seconds from power-up or a cold start to the 3D fix
    std::int64_t startUtc = 0; // UTC of the first burst, seconds since 1970
    double latitude = 48.1173; // where the route starts
    double longitude = 11.5167;
    std::vector<Burst> replay;   // when not empty, bursts come from a capture
    bool replayLoop = true;      // start the capture again at its end
    bool allSystems = false;     // a receiver of GPS, GLONASS, Galileo and BeiDou
    bool dualBand = false;       // with allSystems: GSV per system and signal, two bands
    RtkMode rtk = RtkMode::None; // --rtk: an RTK receiver's fix, fixed or float
    // --still: the receiver stands where the route starts, its fixes
    // scattered by its error estimate (a receiver on a tripod).
    bool still = false;
    Family family = Family::Sirf; // --family
};

class ReceiverModel {
  public:
    explicit ReceiverModel(ReceiverConfig config);

    // What the receiver prints when it starts and after every reset.
    std::string startupText() const;

    // The answer to one line received in NMEA mode (empty when there is none,
    // for a wrong checksum, or while the receiver speaks SiRF binary).
    std::string handleSentence(std::string_view line);
    // The answer to one checked binary payload (SiRF binary mode only).
    std::string handleBinary(std::span<const std::uint8_t> payload);
    // The answer to one UBX frame with a good checksum (u-blox only): ACK-ACK
    // or ACK-NAK for a configuration frame, MON-VER for its poll.
    std::string handleUbx(std::uint8_t cls, std::uint8_t id, std::span<const std::uint8_t> payload);

    // The sentences of the next second, and the clock moves on one second.
    // Nothing while the receiver speaks SiRF binary.
    Burst nextBurst();

    // A line rate the receiver switched to since the last call.
    std::optional<int> takeBaudChange();

    Protocol protocol() const { return protocol_; }
    int baud() const { return baud_; }
    bool hasFix() const { return second_ >= fixAt_; }
    bool waas() const { return waas_; }
    bool powerSave() const { return powerSave_; }
    bool developmentData() const { return developmentData_; }
    int messageRate(int message) const { return rates_.at(static_cast<std::size_t>(message)); }
    std::int64_t second() const { return second_; }
    // One line, "protocol=nmea baud=4800 ...", for the control interface.
    std::string stateText() const;
    Family family() const { return config_.family; }
    // Seconds between fixes, as a rate command set them (1 by default).
    int fixInterval() const { return fixInterval_; }
    // NAV-PVT frames per fix (u-blox; 1 by default, 0 off).
    int navPvtRate() const { return navPvtRate_; }

    static constexpr std::string_view kSoftwareVersion = "GSW3.2.4_3.1.00.12-SDK003P1.00a";
    static constexpr std::string_view kFirmwareVersion = "F-GPS-03-0701301";

  private:
    NavSolution solution(std::int64_t second) const;
    Burst synthesise();
    Burst replayed();
    std::vector<std::string> messageSentences(int message, const NavSolution& s,
                                              bool checksum) const;
    void coldStart(bool factory);
    // The start-up text and command answers of u-blox and MediaTek receivers
    // (ReceiverFamilies.cpp).
    std::string familyStartupText() const;
    std::string handleMtk(std::string_view line);
    std::string ubxConfig(std::uint8_t id, std::span<const std::uint8_t> payload, bool& known);
    std::string navPvtFrame(const NavSolution& s) const;
    void resetMessageRates();

    ReceiverConfig config_;
    Protocol protocol_ = Protocol::Nmea;
    int baud_;
    std::optional<int> pendingBaud_;
    std::array<int, kMessageCount> rates_{};
    std::array<bool, kMessageCount> checksums_{};
    std::int64_t second_ = 0;
    std::int64_t coldAt_ = 0;
    std::int64_t fixAt_ = 0;
    bool waas_ = false;
    bool powerSave_ = false;
    bool developmentData_ = false;
    int fixInterval_ = 1;
    int navPvtRate_ = 1;
    std::size_t replayIndex_ = 0;
    RouteModel route_;
};

} // namespace gpssim
