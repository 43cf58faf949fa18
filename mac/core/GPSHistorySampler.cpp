#include "GPSHistorySampler.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr int kSecondsPerDay = 24 * 3600;
// A time of day this far before the last one is the next day (a receiver's
// clock does not step back twelve hours).
constexpr int kMidnightJump = 12 * 3600;
} // namespace

std::optional<GPSHistorySystem> GPSHistorySystemOf(GPSSatelliteSystem system) {
    switch (system) {
    case GPSSatelliteSystem::gps:
        return GPSHistorySystem::gps;
    case GPSSatelliteSystem::glonass:
        return GPSHistorySystem::glonass;
    case GPSSatelliteSystem::galileo:
        return GPSHistorySystem::galileo;
    case GPSSatelliteSystem::beidou:
        return GPSHistorySystem::beidou;
    case GPSSatelliteSystem::qzss:
        return GPSHistorySystem::qzss;
    case GPSSatelliteSystem::navic:
        return GPSHistorySystem::navic;
    case GPSSatelliteSystem::sbas:
        return GPSHistorySystem::sbas;
    case GPSSatelliteSystem::unknown:
        break;
    }
    return std::nullopt;
}

std::optional<int> GPSHistorySampler::secondOfDay(const std::string& utc) {
    if (utc.size() < 6) return std::nullopt;
    for (int i = 0; i < 6; ++i)
        if (!std::isdigit(static_cast<unsigned char>(utc[static_cast<std::size_t>(i)])))
            return std::nullopt;
    auto two = [&](int at) {
        return (utc[static_cast<std::size_t>(at)] - '0') * 10 +
               (utc[static_cast<std::size_t>(at) + 1] - '0');
    };
    const int h = two(0), m = two(2), s = two(4);
    // 60: a leap second, kept as the minute's last.
    if (h > 23 || m > 59 || s > 60) return std::nullopt;
    return h * 3600 + m * 60 + std::min(s, 59);
}

std::optional<GPSHistorySample> GPSHistorySampler::sample(const GPSHistoryEpoch& epoch) {
    const auto ofDay = secondOfDay(epoch.utc);
    if (!ofDay) return std::nullopt;
    if (lastOfDay_ && *ofDay + kMidnightJump < *lastOfDay_) dayOffset_ += kSecondsPerDay;
    lastOfDay_ = *ofDay;

    GPSHistorySample s;
    s.second = dayOffset_ + *ofDay;
    if (epoch.sky) {
        std::array<int, kHistorySystems> signalSum{}, signalCount{};
        for (int i = 0; i < epoch.sky->count(); ++i) {
            const GPSSkySatellite& sat = epoch.sky->at(i);
            const auto system = GPSHistorySystemOf(sat.system);
            if (!system) continue;
            const auto k = static_cast<std::size_t>(*system);
            if (s.inView[k] < 0xFF) ++s.inView[k];
            if (sat.used && s.used[k] < 0xFF) ++s.used[k];
            // An untracked satellite (no signal) does not pull the mean down.
            if (sat.strength > 0) {
                signalSum[k] += sat.strength;
                ++signalCount[k];
            }
            if (picked_ && picked_->system == sat.system && picked_->number == sat.number &&
                sat.strength > 0)
                s.pickedSignal = GPSHistorySample::signalOf(sat.strength);
        }
        for (std::size_t k = 0; k < kHistorySystems; ++k)
            if (signalCount[k] > 0)
                s.meanSignal[k] = GPSHistorySample::signalOf(double(signalSum[k]) / signalCount[k]);
    } else {
        const auto gps = static_cast<std::size_t>(GPSHistorySystem::gps);
        s.inView[gps] = static_cast<std::uint8_t>(std::clamp(epoch.gpsInView, 0, 0xFF));
        s.used[gps] = static_cast<std::uint8_t>(std::clamp(epoch.gpsUsed, 0, 0xFF));
    }
    s.hdop = GPSHistorySample::dopOf(epoch.hdop);
    s.pdop = GPSHistorySample::dopOf(epoch.pdop);
    if (epoch.quality) s.quality = static_cast<std::uint8_t>(*epoch.quality);
    s.altitude = GPSHistorySample::altitudeOf(epoch.altitude);
    s.speed = GPSHistorySample::speedOf(epoch.speed);
    return s;
}
