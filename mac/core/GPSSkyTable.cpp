#include "GPSSkyTable.h"

#include <string_view>

namespace {

// The talker's two letters of a source, without its signal id.
std::uint32_t talkerOf(std::uint32_t source) {
    return source >> 8;
}

void refreshStrength(GPSSkySatellite& s) {
    std::int32_t strongest = 0;
    for (int k = 0; k < s.signalCount; ++k)
        if (s.bands[static_cast<std::size_t>(k)].strength > strongest)
            strongest = s.bands[static_cast<std::size_t>(k)].strength;
    s.strength = strongest;
}

} // namespace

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
        for (int k = 0; k < s.signalCount; ++k) {
            GPSSkySignal& signal = s.bands[static_cast<std::size_t>(k)];
            if (signal.source == source) signal.reported = false;
        }
    }
}

bool GPSSkyTable::report(std::uint32_t source, const GPSSkySatellite& satellite) {
    GPSSkySatellite* slot = find(satellite.system, satellite.number);
    bool used = false;
    std::int32_t signalCount = 0;
    std::array<GPSSkySignal, GPSSkySatellite::kMaxSignals> bands{};
    if (slot != nullptr) {
        used = slot->used; // stays marked until the next GSA says otherwise
        signalCount = slot->signalCount;
        bands = slot->bands;
    } else {
        if (count_ >= kCapacity) return false;
        slot = &satellites_[static_cast<std::size_t>(count_++)];
    }
    const char id = static_cast<char>(source & 0xffu);
    if (id != 0 && id != '0') signalIds_ = true;
    *slot = satellite;
    slot->source = source;
    slot->used = used;
    slot->reported = true;
    slot->signalCount = signalCount;
    slot->bands = bands;
    int k = 0;
    while (k < slot->signalCount && slot->bands[static_cast<std::size_t>(k)].source != source)
        ++k;
    if (k == slot->signalCount && k < GPSSkySatellite::kMaxSignals) ++slot->signalCount;
    if (k < slot->signalCount) {
        GPSSkySignal& signal = slot->bands[static_cast<std::size_t>(k)];
        signal.source = source;
        signal.strength = satellite.strength;
        signal.reported = true;
    }
    refreshStrength(*slot);
    return true;
}

void GPSSkyTable::beginMessage(std::uint32_t source, std::int32_t number) {
    bool talkerOpen = false;
    bool sourceOpen = false;
    int kept = 0;
    for (int i = 0; i < openCount_; ++i) {
        const std::uint32_t open = open_[static_cast<std::size_t>(i)];
        const bool sameTalker = talkerOf(open) == talkerOf(source);
        talkerOpen = talkerOpen || sameTalker;
        sourceOpen = sourceOpen || open == source;
        // Message 1 starts the talker's cycle afresh.
        if (number == 1 && sameTalker) continue;
        open_[static_cast<std::size_t>(kept++)] = open;
    }
    openCount_ = kept;
    if (number != 1 && (!talkerOpen || sourceOpen)) return;
    beginCycle(source);
    if (openCount_ < kOpenSources) open_[static_cast<std::size_t>(openCount_++)] = source;
}

void GPSSkyTable::endCycle(std::uint32_t source) {
    // The sources that end: this one and the talker's other open ones.
    std::array<std::uint32_t, kOpenSources + 1> ending{};
    int endingCount = 0;
    ending[static_cast<std::size_t>(endingCount++)] = source;
    int open = 0;
    for (int i = 0; i < openCount_; ++i) {
        const std::uint32_t s = open_[static_cast<std::size_t>(i)];
        if (talkerOf(s) == talkerOf(source)) {
            if (s != source) ending[static_cast<std::size_t>(endingCount++)] = s;
            continue;
        }
        open_[static_cast<std::size_t>(open++)] = s;
    }
    openCount_ = open;
    const auto ends = [&](std::uint32_t s) {
        for (int e = 0; e < endingCount; ++e)
            if (ending[static_cast<std::size_t>(e)] == s) return true;
        return false;
    };
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        GPSSkySatellite& s = satellites_[static_cast<std::size_t>(i)];
        int signalsKept = 0;
        for (int k = 0; k < s.signalCount; ++k) {
            const GPSSkySignal& signal = s.bands[static_cast<std::size_t>(k)];
            if (!signal.reported && ends(signal.source)) continue;
            s.bands[static_cast<std::size_t>(signalsKept++)] = signal;
        }
        if (signalsKept == 0) continue; // its last band left: the satellite did
        if (signalsKept != s.signalCount) {
            s.signalCount = signalsKept;
            refreshStrength(s);
        }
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

int GPSSkyTable::signalCount() const {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        n += satellites_[static_cast<std::size_t>(i)].signalCount;
    return n;
}

GPSSatelliteSystem GPSSkyTable::bandSystem(const GPSSkySatellite& satellite,
                                           const GPSSkySignal& signal) {
    const char talker[2] = {static_cast<char>((signal.source >> 16) & 0xffu),
                            static_cast<char>((signal.source >> 8) & 0xffu)};
    const GPSSatelliteSystem system = GPSSystemOfTalker(std::string_view(talker, 2));
    return system != GPSSatelliteSystem::unknown ? system : satellite.system;
}
