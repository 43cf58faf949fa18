// GPSSkyTable against a plain list kept alongside it: cycles that report
// their satellites in changing orders, satellites that leave, used marks
// and emptying must leave both holding the same satellites, in the same order.
#include "GPSSkyTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Model {
    std::vector<GPSSkySatellite> sats;

    GPSSkySatellite* find(GPSSatelliteSystem system, std::int32_t number) {
        for (auto& s : sats)
            if (s.system == system && s.number == number) return &s;
        return nullptr;
    }
    void beginCycle(std::uint32_t source) {
        for (auto& s : sats)
            if (s.source == source) s.reported = false;
    }
    void report(std::uint32_t source, GPSSkySatellite sat) {
        GPSSkySatellite* slot = find(sat.system, sat.number);
        const bool used = slot != nullptr && slot->used;
        if (slot == nullptr) {
            if (static_cast<int>(sats.size()) >= GPSSkyTable::kCapacity) return;
            sats.push_back({});
            slot = &sats.back();
        }
        *slot = sat;
        slot->source = source;
        slot->used = used;
        slot->reported = true;
    }
    void endCycle(std::uint32_t source) {
        std::vector<GPSSkySatellite> kept;
        for (const auto& s : sats)
            if (s.source != source || s.reported) kept.push_back(s);
        sats = kept;
    }
};

std::string Describe(const GPSSkyTable& t) {
    std::string out;
    for (int i = 0; i < t.count(); ++i) {
        const auto& s = t.at(i);
        out += std::to_string(static_cast<int>(s.system)) + ":" + std::to_string(s.number) + "/" +
               std::to_string(s.elevation) + (s.used ? "u" : "") + " ";
    }
    return out;
}
std::string Describe(const Model& m) {
    std::string out;
    for (const auto& s : m.sats)
        out += std::to_string(static_cast<int>(s.system)) + ":" + std::to_string(s.number) + "/" +
               std::to_string(s.elevation) + (s.used ? "u" : "") + " ";
    return out;
}

TEST(GPSSkyTableTest, MatchesAPlainListThroughChangingCycles) {
    using S = GPSSatelliteSystem;
    const std::uint32_t gp = GPSSkyTable::sourceOf('G', 'P', 0),
                        gl = GPSSkyTable::sourceOf('G', 'L', 0);
    struct Cycle {
        std::uint32_t source;
        S system;
        std::vector<int> numbers; // in the order the cycle reports them
        std::vector<int> used;    // marked by the GSA that follows
        bool clearAfter;
    };
    const Cycle cycles[] = {
        {gp, S::gps, {3, 4, 6, 13, 17}, {4, 6}, false},
        {gl, S::glonass, {66, 67, 68}, {67}, false},
        {gp, S::gps, {3, 4, 6, 13, 17}, {3}, false},     // same order
        {gp, S::gps, {17, 13, 6, 4, 3}, {13, 3}, false}, // reversed
        {gp, S::gps, {4, 17, 21}, {21, 4}, false},       // 3, 6, 13 leave, 21 comes
        {gl, S::glonass, {68, 66}, {66, 68, 99}, false}, // 67 leaves; 99 is not in view
        {gp, S::gps, {21, 4, 17, 3, 6}, {6, 6}, true},   // then the link closes
        {gp, S::gps, {1, 2, 3, 4, 5}, {}, false},        // a fresh table
        {gp, S::gps, {1, 2}, {3, 5, 2}, false},          // 3, 4, 5 leave, right after 2
        {gp, S::gps, {6, 3}, {3}, false},
        {gl, S::glonass, {66, 66, 67}, {66}, false}, // one satellite twice in a cycle
    };
    GPSSkyTable table;
    Model model;
    int step = 0;
    for (const Cycle& c : cycles) {
        ++step;
        table.beginCycle(c.source);
        model.beginCycle(c.source);
        for (const int n : c.numbers) {
            GPSSkySatellite sat;
            sat.number = n;
            sat.system = c.system;
            sat.elevation = n + step;
            EXPECT_TRUE(table.report(c.source, sat));
            model.report(c.source, sat);
        }
        table.endCycle(c.source);
        model.endCycle(c.source);
        table.clearUsed();
        for (auto& s : model.sats)
            s.used = false;
        for (const int n : c.used) {
            GPSSkySatellite* m = model.find(c.system, n);
            EXPECT_EQ(table.markUsed(c.system, n), m != nullptr)
                << "step " << step << " number " << n;
            if (m != nullptr) m->used = true;
        }
        EXPECT_EQ(Describe(table), Describe(model)) << "step " << step;
        if (c.clearAfter) {
            table.clear();
            model.sats.clear();
            // Nothing is found once the table is empty, wherever the last
            // look-up ended.
            EXPECT_FALSE(table.markUsed(c.system, c.numbers.back()));
        }
    }
}

} // namespace
