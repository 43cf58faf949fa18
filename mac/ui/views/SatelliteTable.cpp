#include "SatelliteTable.h"

#include <algorithm>

Satellite* SatelliteTable::satellite(int index) {
    // As unsigned, a negative index is out of range too.
    if (static_cast<unsigned>(index) >= slots_.size()) return nullptr;
    return &slots_[static_cast<unsigned>(index)];
}

const Satellite* SatelliteTable::satellite(int index) const {
    return const_cast<SatelliteTable*>(this)->satellite(index);
}

void SatelliteTable::clear() {
    for (Satellite& s : slots_)
        s.set(0, 0, 0, 0);
}

bool SatelliteTable::setDop(float pDop, float hDop, float vDop) {
    if (pDop == pDop_ && hDop == hDop_ && vDop == vDop_) return false;
    pDop_ = pDop;
    hDop_ = hDop;
    vDop_ = vDop;
    return true;
}

bool SatelliteTable::setAltitude(float feet) {
    if (hasAltitude_ && feet == altitude_) return false;
    altitude_ = feet;
    hasAltitude_ = true;
    return true;
}

bool SatelliteTable::setMeters(bool meters) {
    if (meters == meters_) return false;
    meters_ = meters;
    return true;
}

bool SatelliteTable::setUsed(std::vector<std::int32_t> numbers) {
    if (numbers == used_) return false;
    used_ = std::move(numbers);
    return true;
}

bool SatelliteTable::used(std::int32_t number) const {
    return number != 0 && std::find(used_.begin(), used_.end(), number) != used_.end();
}

bool SatelliteTable::setSky(std::vector<SkySatellite> sky) {
    if (multiSystem_ && sky == sky_) return false;
    multiSystem_ = true;
    sky_ = std::move(sky);
    return true;
}

void SatelliteTable::reset() {
    clear();
    sky_.clear();
    used_.clear();
    altitude_ = 0;
    hasAltitude_ = false;
    setDop(0, 0, 0);
}
