#include "GPSSkyTable.h"

GPSSkySatellite* GPSSkyTable::find(GPSSatelliteSystem system, std::int32_t number) {
    // A satellite is in the table at most once, so the guess and the full
    // walk find the same one.
    if (next_ < count_) {
        GPSSkySatellite& s = satellites_[static_cast<std::size_t>(next_)];
        if (s.number == number && s.system == system) {
            ++next_;
            return &s;
        }
    }
    for (int i = 0; i < count_; ++i) {
        GPSSkySatellite& s = satellites_[static_cast<std::size_t>(i)];
        if (s.number == number && s.system == system) {
            next_ = i + 1;
            return &s;
        }
    }
    return nullptr;
}

void GPSSkyTable::beginCycle(std::uint32_t source) {
    for (int i = 0; i < count_; ++i) {
        GPSSkySatellite& s = satellites_[static_cast<std::size_t>(i)];
        if (s.source == source) s.reported = false;
    }
}

bool GPSSkyTable::report(std::uint32_t source, const GPSSkySatellite& satellite) {
    GPSSkySatellite* slot = find(satellite.system, satellite.number);
    bool used = false;
    if (slot != nullptr) {
        used = slot->used; // stays marked until the next GSA says otherwise
    } else {
        if (count_ >= kCapacity) return false;
        slot = &satellites_[static_cast<std::size_t>(count_++)];
    }
    *slot = satellite;
    slot->source = source;
    slot->used = used;
    slot->reported = true;
    return true;
}

void GPSSkyTable::endCycle(std::uint32_t source) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        const GPSSkySatellite& s = satellites_[static_cast<std::size_t>(i)];
        if (s.source == source && !s.reported) continue;
        if (kept != i) satellites_[static_cast<std::size_t>(kept)] = s;
        ++kept;
    }
    count_ = kept;
}

void GPSSkyTable::clearUsed() {
    for (int i = 0; i < count_; ++i)
        satellites_[static_cast<std::size_t>(i)].used = false;
}

bool GPSSkyTable::markUsed(GPSSatelliteSystem system, std::int32_t number) {
    GPSSkySatellite* s = find(system, number);
    if (s == nullptr) return false;
    s->used = true;
    return true;
}

int GPSSkyTable::usedCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        n += satellites_[static_cast<std::size_t>(i)].used ? 1 : 0;
    return n;
}
