#include "FaultInjector.h"

#include "NmeaChecksum.h"

namespace gpssim {
namespace {

constexpr double kNoiseChance = 0.25;   // per sentence
constexpr double kChecksumChance = 0.2; // per burst
constexpr double kPauseChance = 0.3;    // per burst
constexpr double kLongLineChance = 0.1; // per burst
constexpr int kMaxNoiseBytes = 8;

} // namespace

void FaultSet::set(Fault f, bool on) {
    switch (f) {
    case Fault::Noise:
        noise = on;
        break;
    case Fault::BadChecksum:
        badChecksum = on;
        break;
    case Fault::Pause:
        pause = on;
        break;
    case Fault::LongLine:
        longLine = on;
        break;
    }
}

bool FaultInjector::chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(rng_) < p;
}

// Random bytes, never a "$", so that noise never looks like a sentence start.
std::string FaultInjector::noise() {
    std::uniform_int_distribution<int> count(1, kMaxNoiseBytes), byte(1, 255);
    std::string out;
    for (int n = count(rng_); n > 0; --n) {
        int b = byte(rng_);
        if (b == '$') b = '#';
        out += static_cast<char>(b);
    }
    return out;
}

std::string FaultInjector::withWrongChecksum(const std::string& line) {
    const auto star = line.rfind('*');
    if (star == std::string::npos || star + 3 > line.size()) return line;
    const auto body = checkedBody(line);
    if (!body) return line;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint8_t wrong = nmeaChecksum(*body) ^ 0x5A;
    std::string out = line;
    out[star + 1] = kHex[wrong >> 4];
    out[star + 2] = kHex[wrong & 0x0F];
    return out;
}

std::string FaultInjector::longLine() {
    std::string body = "PSRFTXT,";
    while (body.size() + 6 < kLongLineBytes)
        body += "0123456789";
    return frameSentence(body);
}

std::vector<OutputChunk> FaultInjector::apply(const Burst& burst) {
    const FaultSet once = once_;
    once_ = {};
    std::vector<OutputChunk> chunks(1);
    if (burst.empty()) return {};

    std::uniform_int_distribution<std::size_t> pick(0, burst.size() - 1);
    std::size_t wrongAt = burst.size(), pauseAt = burst.size();
    if (once.badChecksum)
        wrongAt = 0;
    else if (continuous.badChecksum && chance(kChecksumChance))
        wrongAt = pick(rng_);
    if (once.pause)
        pauseAt = 0;
    else if (continuous.pause && chance(kPauseChance))
        pauseAt = pick(rng_);

    if (once.longLine || (continuous.longLine && chance(kLongLineChance)))
        chunks.back().bytes += longLine();
    for (std::size_t i = 0; i < burst.size(); ++i) {
        if ((once.noise && i == 0) || (continuous.noise && chance(kNoiseChance)))
            chunks.back().bytes += noise();
        const std::string line = i == wrongAt ? withWrongChecksum(burst[i]) : burst[i];
        if (i == pauseAt && line.size() > 1) {
            const auto half = line.size() / 2;
            chunks.back().bytes += line.substr(0, half);
            chunks.push_back({line.substr(half), kPauseMs});
        } else {
            chunks.back().bytes += line;
        }
    }
    return chunks;
}

} // namespace gpssim
