#include "ReceiverModel.h"

#include "BinaryPacket.h"
#include "InputCommand.h"
#include "NmeaChecksum.h"

#include <cstdio>
#include <random>

namespace gpssim {
namespace {

// GPS time began at 1980-01-06 00:00:00 UTC and is ahead of UTC by the leap
// seconds since then.
constexpr std::int64_t kGpsEpochUnix = 315964800;
constexpr std::int64_t kGpsLeapSeconds = 18;
constexpr std::int64_t kSecondsPerWeek = 604800;
constexpr int kChannels = 12;

// Sentence type of a message number, as the address field spells it.
constexpr std::array<std::string_view, kMessageCount> kTypes{"GGA", "GLL", "GSA",
                                                             "GSV", "RMC", "VTG"};

std::string text(std::string_view body) {
    return frameSentence("PSRFTXT," + std::string(body));
}

// The message number of a captured line of one of the six types, or -1.
int messageOf(std::string_view line) {
    const auto dollar = line.find('$');
    if (dollar == std::string_view::npos || line.size() < dollar + 6) return -1;
    const auto type = line.substr(dollar + 3, 3);
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (type == kTypes[i]) return static_cast<int>(i);
    return -1;
}

} // namespace

// The receiver powers up cold, with no almanac and no position: its first
// burst (second 0, sent when a program first opens the device) has no fix, and
// the fix comes `ttffSeconds` later, as after a cold start.
ReceiverModel::ReceiverModel(ReceiverConfig config)
    : config_(std::move(config)), baud_(config_.baud), fixAt_(config_.ttffSeconds),
      route_(config_.latitude, config_.longitude) {
    resetMessageRates();
}

void ReceiverModel::resetMessageRates() {
    rates_.fill(1);
    checksums_.fill(true);
}

// The receiver's start-up output: its software version, then the state it
// came up in, as SiRF receivers print it after power-on and every reset.
std::string ReceiverModel::startupText() const {
    if (config_.family != Family::Sirf) return familyStartupText();
    const std::int64_t gps = config_.startUtc + second_ - kGpsEpochUnix + kGpsLeapSeconds;
    char buf[64];
    std::string out = frameSentence("Version:" + std::string(kSoftwareVersion));
    out += text("Version2:" + std::string(kFirmwareVersion));
    out += text(waas_ ? "WAAS Enable" : "WAAS Disable");
    std::snprintf(buf, sizeof buf, "TOW:  %lld", static_cast<long long>(gps % kSecondsPerWeek));
    out += text(buf);
    std::snprintf(buf, sizeof buf, "WK:   %lld", static_cast<long long>(gps / kSecondsPerWeek));
    out += text(buf);
    std::snprintf(buf, sizeof buf, "CHNL: %d", kChannels);
    out += text(buf);
    std::snprintf(buf, sizeof buf, "Baud rate: %d", baud_);
    out += text(buf);
    return out;
}

std::string ReceiverModel::handleSentence(std::string_view line) {
    // $PSRF means nothing to the other families.
    if (config_.family == Family::Mtk) return handleMtk(line);
    if (config_.family == Family::Ublox) return {};
    if (protocol_ != Protocol::Nmea) return {};
    const auto parsed = parseInputSentence(line);
    if (parsed.status != InputStatus::Ok) return {};
    const InputCommand& c = parsed.command;
    switch (c.id) {
    case CommandId::SetSerialPort:
        if (c.protocol == 0) protocol_ = Protocol::SirfBinary;
        if (c.baud != baud_) pendingBaud_ = baud_ = c.baud;
        return {};
    case CommandId::SetMessageRate: {
        if (c.message >= kMessageCount) return {}; // MSS, ZDA and the rest: not simulated
        const auto m = static_cast<std::size_t>(c.message);
        if (c.mode == 1) {
            std::string out;
            for (const auto& s :
                 messageSentences(c.message, solution(second_ > 0 ? second_ - 1 : 0), c.checksum))
                out += s;
            return out;
        }
        rates_[m] = c.rate;
        checksums_[m] = c.checksum;
        return {};
    }
    case CommandId::Reset:
        if (c.resetConfig & (kResetClearMemory | kResetFactory))
            coldStart((c.resetConfig & kResetFactory) != 0);
        return startupText();
    case CommandId::DevelopmentData:
        developmentData_ = c.on;
        return {};
    case CommandId::PowerSave:
        powerSave_ = c.on;
        return {};
    case CommandId::Waas:
        waas_ = c.on;
        return text(waas_ ? "WAAS Enable" : "WAAS Disable");
    case CommandId::Status:
        return text("Version:" + std::string(kSoftwareVersion)) +
               text("FW Version : " + std::string(kFirmwareVersion));
    }
    return {};
}

std::string ReceiverModel::handleBinary(std::span<const std::uint8_t> payload) {
    if (protocol_ != Protocol::SirfBinary) return {};
    const auto c = parseBinaryPayload(payload);
    if (!c) return {};
    if (c->kind == BinaryCommand::Kind::DgpsSource) {
        waas_ = c->source == kDgpsSourceSbas;
        return {};
    }
    protocol_ = Protocol::Nmea;
    for (std::size_t i = 0; i < rates_.size(); ++i) {
        rates_[i] = c->rates[i];
        checksums_[i] = c->checksums[i];
    }
    // A bit rate the port cannot run at (0 from a rate text that was not a
    // number) leaves the line at its rate rather than silencing the receiver.
    if (isSupportedBaud(c->baud) && c->baud != baud_) pendingBaud_ = baud_ = c->baud;
    return {};
}

void ReceiverModel::coldStart(bool factory) {
    if (factory) {
        resetMessageRates();
        waas_ = false;
        powerSave_ = false;
        developmentData_ = false;
        fixInterval_ = 1;
        navPvtRate_ = 1;
    }
    coldAt_ = second_;
    fixAt_ = second_ + config_.ttffSeconds;
    replayIndex_ = 0;
}

std::optional<int> ReceiverModel::takeBaudChange() {
    auto b = pendingBaud_;
    pendingBaud_.reset();
    return b;
}

NavSolution ReceiverModel::solution(std::int64_t second) const {
    NavSolution s;
    s.utc = config_.startUtc + second;
    s.point = route_.current();
    const bool tracking = second >= fixAt_;
    std::size_t acquired = SkyModel::kMaxInView;
    if (!tracking && config_.ttffSeconds > 0)
        acquired = static_cast<std::size_t>(
            (second - coldAt_) * std::int64_t(SkyModel::kMaxInView) / config_.ttffSeconds);
    s.satellites = config_.allSystems ? SkyModel::inViewAllSystems(second, tracking, acquired)
                                      : SkyModel::inView(second, tracking, acquired);
    int used = 0;
    for (const auto& sat : s.satellites)
        used += sat.used;
    s.valid = tracking && used >= 4;
    s.rtk = config_.rtk;
    fillDops(s);
    fillErrorEstimate(s);
    if (s.valid && (s.rtk != RtkMode::None || config_.still)) {
        // An RTK fix, or a still receiver's, wanders about the route by its
        // error estimate. Drawn
        // from the second alone, so a second's sentences (and a query's
        // answer) agree, and a test knows what comes.
        std::mt19937 random(static_cast<std::uint32_t>(second) * 2654435761u + 1);
        std::normal_distribution<double> normal;
        const double major = normal(random), minor = normal(random), up = normal(random);
        applyPositionError(s, major, minor, up);
    }
    return s;
}

std::vector<std::string> ReceiverModel::messageSentences(int message, const NavSolution& s,
                                                         bool checksum) const {
    if (config_.allSystems) {
        switch (message) {
        case kGga:
            return {ggaSentence(s, checksum, "GN")};
        case kGll:
            return {gllSentence(s, checksum, "GN")};
        case kGsa:
            return gsaSentencesAllSystems(s, checksum);
        case kGsv:
            return gsvSentencesAllSystems(s, checksum, config_.dualBand);
        case kRmc:
            return {rmcSentence(s, checksum, "GN")};
        case kVtg:
            return {vtgSentence(s, checksum, "GN")};
        default:
            return {};
        }
    }
    switch (message) {
    case kGga:
        return {ggaSentence(s, checksum)};
    case kGll:
        return {gllSentence(s, checksum)};
    case kGsa:
        return {gsaSentence(s, checksum)};
    case kGsv:
        return gsvSentences(s, checksum);
    case kRmc:
        return {rmcSentence(s, checksum)};
    case kVtg:
        return {vtgSentence(s, checksum)};
    default:
        return {};
    }
}

Burst ReceiverModel::synthesise() {
    const NavSolution s = solution(second_);
    Burst burst;
    for (int m = 0; m < kMessageCount; ++m) {
        const int rate = rates_[static_cast<std::size_t>(m)];
        if (rate > 0 && second_ % rate == 0)
            for (auto& line : messageSentences(m, s, checksums_[static_cast<std::size_t>(m)]))
                burst.push_back(std::move(line));
        // The error estimate follows GGA every second; no message rate
        // switches it off.
        if (m == kGga) burst.push_back(gstSentence(s, true, config_.allSystems ? "GN" : "GP"));
    }
    if (developmentData_) {
        char buf[96];
        int used = 0;
        for (const auto& sat : s.satellites)
            used += sat.used;
        std::snprintf(buf, sizeof buf, "DEV,SEC:%lld,SVS:%zu,USED:%d,PS:%d",
                      static_cast<long long>(second_), s.satellites.size(), used,
                      powerSave_ ? 1 : 0);
        burst.push_back(text(buf));
    }
    return burst;
}

Burst ReceiverModel::replayed() {
    const auto& bursts = config_.replay;
    if (replayIndex_ >= bursts.size()) {
        if (!config_.replayLoop) return {};
        replayIndex_ = 0;
    }
    Burst burst;
    for (const auto& line : bursts[replayIndex_]) {
        const int m = messageOf(line);
        if (m >= 0) {
            const int rate = rates_[static_cast<std::size_t>(m)];
            if (rate == 0 || second_ % rate != 0) continue;
        }
        burst.push_back(line);
    }
    ++replayIndex_;
    return burst;
}

Burst ReceiverModel::nextBurst() {
    Burst burst;
    if (protocol_ == Protocol::Nmea && second_ % fixInterval_ == 0) {
        burst = config_.replay.empty() ? synthesise() : replayed();
        // u-blox puts its binary solution between the sentences, on the line
        // of the next sentence: text after it starts at its "$".
        if (config_.family == Family::Ublox && navPvtRate_ > 0 &&
            (second_ / fixInterval_) % navPvtRate_ == 0 && !burst.empty())
            burst.front().insert(0, navPvtFrame(solution(second_)));
    }
    ++second_;
    if (!config_.still) route_.step();
    return burst;
}

std::string ReceiverModel::stateText() const {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "protocol=%s baud=%d fix=%d waas=%d powersave=%d devdata=%d "
                  "rates=%d,%d,%d,%d,%d,%d second=%lld",
                  protocol_ == Protocol::Nmea ? "nmea" : "sirf", baud_, hasFix() ? 1 : 0,
                  waas_ ? 1 : 0, powerSave_ ? 1 : 0, developmentData_ ? 1 : 0, rates_[0], rates_[1],
                  rates_[2], rates_[3], rates_[4], rates_[5], static_cast<long long>(second_));
    std::string out = buf;
    if (config_.family != Family::Sirf)
        out += std::string(" family=") + (config_.family == Family::Ublox ? "ublox" : "mtk") +
               " interval=" + std::to_string(fixInterval_) + " pvt=" + std::to_string(navPvtRate_);
    return out;
}

} // namespace gpssim
