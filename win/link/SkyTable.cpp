#include "SkyTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fixscope {

namespace {

constexpr double kPlotCentre = 77;
constexpr double kPixelsPerDegree = 0.7;
constexpr double kPi = 3.14159;

std::int32_t ClampToInt(double v) {
    if (!(v > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v); // truncates toward zero
}

} // namespace

void SkyTable::PlotPlace(double elevation, double azimuth, std::int32_t& x, std::int32_t& y) {
    const double angle = (azimuth - 90) * kPi / 180;
    const double radius = (90 - elevation) * kPixelsPerDegree;
    x = ClampToInt(std::cos(angle) * radius + kPlotCentre);
    y = ClampToInt(std::sin(angle) * radius + kPlotCentre);
}

void SkyTable::PlotAngles(std::int32_t x, std::int32_t y, int& elevation, int& azimuth) {
    const double dx = double(x) - kPlotCentre, dy = double(y) - kPlotCentre;
    const double radius = std::hypot(dx, dy);
    elevation = static_cast<int>(std::lround(std::max(0.0, 90 - radius / kPixelsPerDegree)));
    if (radius < 0.5) {
        azimuth = 0; // the zenith has no direction
        return;
    }
    const long a = std::lround(std::atan2(dy, dx) * 180 / kPi + 90);
    azimuth = static_cast<int>(((a % 360) + 360) % 360);
}

SkySatellite* SkyTable::Find(SatelliteSystem system, std::int32_t number) {
    for (int i = 0; i < count_; ++i)
        if (satellites_[i].number == number && satellites_[i].system == system)
            return &satellites_[i];
    return nullptr;
}

int SkySatellite::BandCount() const {
    int n = 0;
    for (int i = 0; i < signalCount; ++i)
        n += bands[i].id != 0 ? 1 : 0;
    return n;
}

namespace {

// The satellite's own figure: its strongest signal.
std::int32_t StrongestSignal(const SkySatellite& s) {
    std::int32_t best = 0;
    for (int i = 0; i < s.signalCount; ++i)
        best = std::max(best, s.bands[i].snr);
    return best;
}

char SignalIdOf(std::uint32_t source) {
    return static_cast<char>(source & 0xFFu);
}

} // namespace

void SkyTable::BeginCycle(std::uint32_t source) {
    for (int i = 0; i < count_; ++i) {
        SkySatellite& s = satellites_[i];
        for (int k = 0; k < s.signalCount; ++k)
            if (s.bands[k].source == source) s.bands[k].reported = false;
        if (s.source == source) s.reported = false;
    }
}

bool SkyTable::Report(std::uint32_t source, const SkySatellite& satellite) {
    SkySatellite* slot = Find(satellite.system, satellite.number);
    bool used = false;
    bool moved = true;
    std::int32_t x = 0, y = 0;
    SkySatellite kept;
    if (slot != nullptr) {
        used = slot->used; // stays marked until the next GSA says otherwise
        moved = slot->elevation != satellite.elevation || slot->azimuth != satellite.azimuth;
        x = slot->plotX;
        y = slot->plotY;
        kept.signalCount = slot->signalCount;
        std::copy(slot->bands, slot->bands + slot->signalCount, kept.bands);
    } else {
        if (count_ >= kCapacity) return false;
        slot = &satellites_[count_++];
    }
    if (moved) PlotPlace(satellite.elevation, satellite.azimuth, x, y);
    *slot = satellite;
    slot->plotX = x;
    slot->plotY = y;
    slot->source = source;
    slot->used = used;
    slot->reported = true;
    slot->signalCount = kept.signalCount;
    std::copy(kept.bands, kept.bands + kept.signalCount, slot->bands);

    // This cycle's signal: replaced in place, or added in the order of ids.
    const char id = SignalIdOf(source);
    if (id != 0) signalIdsSeen_ = true;
    SkySignal* signal = nullptr;
    for (int k = 0; k < slot->signalCount; ++k)
        if (slot->bands[k].source == source) signal = &slot->bands[k];
    if (signal == nullptr && slot->signalCount < SkySatellite::kMaxSignals) {
        int at = slot->signalCount;
        while (at > 0 && slot->bands[at - 1].id > id) {
            slot->bands[at] = slot->bands[at - 1];
            --at;
        }
        ++slot->signalCount;
        signal = &slot->bands[at];
        signal->source = source;
        signal->id = id;
    }
    if (signal != nullptr) {
        signal->snr = satellite.snr;
        signal->reported = true;
    }
    slot->snr = StrongestSignal(*slot);
    return true;
}

void SkyTable::EndCycle(std::uint32_t source) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        SkySatellite& s = satellites_[i];
        int left = 0;
        bool dropped = false;
        for (int k = 0; k < s.signalCount; ++k) {
            if (s.bands[k].source == source && !s.bands[k].reported) {
                dropped = true;
                continue;
            }
            if (left != k) s.bands[left] = s.bands[k];
            ++left;
        }
        if (dropped) {
            s.signalCount = static_cast<std::uint8_t>(left);
            if (left == 0) continue; // no band left: out of view
            s.snr = StrongestSignal(s);
        }
        if (kept != i) satellites_[kept] = s;
        ++kept;
    }
    count_ = kept;
}

void SkyTable::ClearUsed() {
    for (int i = 0; i < count_; ++i)
        satellites_[i].used = false;
}

bool SkyTable::MarkUsed(SatelliteSystem system, std::int32_t number) {
    SkySatellite* s = Find(system, number);
    if (s == nullptr) return false;
    s->used = true;
    return true;
}

int SkyTable::SignalCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        n += satellites_[i].signalCount;
    return n;
}

int SkyTable::UsedCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        n += satellites_[i].used ? 1 : 0;
    return n;
}

} // namespace fixscope
