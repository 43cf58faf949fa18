#include "SkyTable.h"

namespace fixscope {

SkySatellite* SkyTable::Find(SatelliteSystem system, std::int32_t number) {
    for (int i = 0; i < count_; ++i)
        if (satellites_[i].number == number && satellites_[i].system == system)
            return &satellites_[i];
    return nullptr;
}

void SkyTable::BeginCycle(std::uint32_t source) {
    for (int i = 0; i < count_; ++i)
        if (satellites_[i].source == source) satellites_[i].reported = false;
}

bool SkyTable::Report(std::uint32_t source, const SkySatellite& satellite) {
    SkySatellite* slot = Find(satellite.system, satellite.number);
    bool used = false;
    if (slot != nullptr) {
        used = slot->used; // stays marked until the next GSA says otherwise
    } else {
        if (count_ >= kCapacity) return false;
        slot = &satellites_[count_++];
    }
    *slot = satellite;
    slot->source = source;
    slot->used = used;
    slot->reported = true;
    return true;
}

void SkyTable::EndCycle(std::uint32_t source) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        const SkySatellite& s = satellites_[i];
        if (s.source == source && !s.reported) continue;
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

int SkyTable::UsedCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        n += satellites_[i].used ? 1 : 0;
    return n;
}

} // namespace fixscope
