// gpssim --dual-band: one GSV group per system and signal, the NMEA 4.11
// signal id after the last block, the second band weaker and missing for some
// satellites; refused without --all-systems.
#include "NmeaCheck.h"
#include "Options.h"
#include "ReceiverModel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace gpssim;
using gpssimtest::fieldsOf;
using gpssimtest::wellFormed;

namespace {

// Talker and signal id -> satellite number -> signal ("" not tracked).
using Groups = std::map<std::string, std::map<std::string, std::string>>;

Groups GsvGroups(const Burst& burst) {
    Groups groups;
    std::map<std::string, int> inView, blocks;
    for (const std::string& line : burst) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(wellFormed(line));
        const auto f = fieldsOf(line);
        if (f[0].substr(2) != "GSV") continue;
        EXPECT_EQ((f.size() - 4) % 4, 1u) << "blocks of four, then the signal id";
        const std::string key = f[0].substr(0, 2) + f.back();
        inView[key] = std::stoi(f[3]);
        for (std::size_t b = 4; b + 4 < f.size(); b += 4) {
            groups[key][f[b]] = f[b + 3];
            ++blocks[key];
        }
        if (f[3] == "00") groups[key];
    }
    for (const auto& [key, n] : inView)
        EXPECT_EQ(blocks[key], n) << key << ": the count of a group is its own satellites";
    return groups;
}

TEST(DualBand, OneGsvGroupPerSystemAndSignal) {
    ReceiverConfig config;
    config.ttffSeconds = 0;
    config.allSystems = true;
    config.dualBand = true;
    config.startUtc = 1'300'000'000;
    ReceiverModel model(config);
    const Groups groups = GsvGroups(model.nextBurst());
    std::set<std::string> keys;
    for (const auto& [key, sats] : groups)
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"GP1", "GP8", "GL1", "GA7", "GA1", "GB1", "GB5"}));

    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"GP1", "GP8"}, {"GA7", "GA1"}, {"GB1", "GB5"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.second);
        const auto& first = groups.at(p.first);
        const auto& second = groups.at(p.second);
        EXPECT_FALSE(second.empty());
        EXPECT_LT(second.size(), first.size()) << "missing for some satellites";
        for (const auto& [number, snr] : second) {
            SCOPED_TRACE(number);
            ASSERT_EQ(first.count(number), 1u) << "only satellites of the first band";
            if (first.at(number).empty()) {
                EXPECT_TRUE(snr.empty());
                continue;
            }
            EXPECT_EQ(std::stoi(snr), std::max(0, std::stoi(first.at(number)) - 3));
        }
    }
}

TEST(DualBand, WithoutTheOptionEveryGroupIsTheFirstBandAlone) {
    ReceiverConfig config;
    config.ttffSeconds = 0;
    config.allSystems = true;
    config.startUtc = 1'300'000'000;
    ReceiverModel model(config);
    std::set<std::string> keys;
    for (const auto& [key, sats] : GsvGroups(model.nextBurst()))
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"GP1", "GL1", "GA1", "GB1"}));
}

TEST(DualBand, TheOptionNeedsAllSystems) {
    EXPECT_TRUE(parseOptions({"--all-systems", "--dual-band"}).options->dualBand);
    const auto alone = parseOptions({"--dual-band"});
    EXPECT_FALSE(alone.options.has_value());
    EXPECT_EQ(alone.error, "--dual-band needs --all-systems");
}

} // namespace
