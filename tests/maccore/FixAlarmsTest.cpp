// The alarms as a state machine: each case is a short session of epochs,
// silences and skies with the alarms it must give, in order, and no others.
#include "FixAlarms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Kind = FixAlarmKind;

struct Step {
    std::function<std::vector<FixAlarmEvent>(FixAlarms&)> run;
};

Step Gga(double t, int quality, std::optional<double> hdop = {}, std::optional<int> used = {},
         std::optional<double> lat = {}, std::optional<double> lon = {}) {
    return {[=](FixAlarms& a) { return a.epoch({t, quality, hdop, used, lat, lon}); }};
}
FixEpoch Epoch(double t, int quality) {
    FixEpoch e;
    e.seconds = t;
    e.quality = quality;
    return e;
}
Step Tick(double t) {
    return {[=](FixAlarms& a) { return a.tick(t); }};
}
Step Other(double t) {
    return {[=](FixAlarms& a) { return a.sentence(t); }};
}
// Satellites G1 to G<n> in view at these strengths (none: not tracked).
Step Sky(double t, std::vector<std::optional<double>> snr) {
    return {[=](FixAlarms& a) {
        std::vector<std::string> inView;
        std::map<std::string, double> strengths;
        for (std::size_t i = 0; i < snr.size(); ++i) {
            inView.push_back("G" + std::to_string(i + 1));
            if (snr[i]) strengths[inView.back()] = *snr[i];
        }
        return a.sky(t, inView, strengths);
    }};
}

FixAlarmSettings Only(std::function<void(FixAlarmSettings&)> set) {
    FixAlarmSettings s;
    s.fixLost = false;
    set(s);
    return s;
}

TEST(FixAlarms, EachAlarmIsToldOncePerChange) {
    // 11.1 m north of the equator's zero point: a ten-thousandth of a degree.
    constexpr double kTenMetresNorth = 0.0001;
    struct Row {
        const char* legend;
        FixAlarmSettings settings;
        std::vector<Step> steps;
        std::vector<Kind> expected;
    };
    const std::vector<Row> rows = {
        {"fix lost by quality 0, told once, and back",
         FixAlarmSettings{},
         {Gga(0, 1), Gga(1, 0), Gga(2, 0), Gga(3, 2), Gga(4, 2)},
         {Kind::FixLost, Kind::FixBack}},
        {"no fix from the start is not a loss", FixAlarmSettings{}, {Gga(0, 0), Gga(1, 0)}, {}},
        {"fix lost by silence at the silence time, not before",
         FixAlarmSettings{},
         {Gga(0, 1), Tick(4.9), Other(5), Tick(9.9), Tick(10), Tick(11), Gga(12, 1)},
         {Kind::FixLost, Kind::FixBack}},
        {"fix lost is off", Only([](auto&) {}), {Gga(0, 1), Gga(1, 0), Tick(20)}, {}},
        {"quality falls step by step, and not when it rises",
         Only([](auto& s) { s.qualityFalls = true; }),
         {Gga(0, 4), Gga(1, 5), Gga(2, 2), Gga(3, 1), Gga(4, 4), Gga(5, 4)},
         {Kind::QualityFell, Kind::QualityFell, Kind::QualityFell}},
        {"HDOP above the limit and back",
         Only([](auto& s) {
             s.hdopAbove = true;
             s.hdopLimit = 2.0;
         }),
         {Gga(0, 1, 1.0), Gga(1, 1, 2.0), Gga(2, 1, 2.5), Gga(3, 1, 3.0), Gga(4, 1, 1.5)},
         {Kind::HdopHigh, Kind::HdopNormal}},
        {"satellites used below the limit and back",
         Only([](auto& s) {
             s.satellitesBelow = true;
             s.satellitesLimit = 5;
         }),
         {Gga(0, 1, {}, 6), Gga(1, 1, {}, 5), Gga(2, 1, {}, 4), Gga(3, 1, {}, 3), Gga(4, 1, {}, 5)},
         {Kind::SatellitesFew, Kind::SatellitesEnough}},
        {"leaving the circle and coming back",
         Only([](auto& s) {
             s.leftCircle = true;
             s.radiusMetres = 10.0;
         }),
         {Gga(0, 1, {}, {}, 0.0, 0.0), Gga(1, 1, {}, {}, kTenMetresNorth * 0.8, 0.0),
          Gga(2, 1, {}, {}, kTenMetresNorth, 0.0), Gga(3, 1, {}, {}, kTenMetresNorth * 2, 0.0),
          Gga(4, 1, {}, {}, 0.0, 0.0)},
         {Kind::LeftCircle, Kind::BackInCircle}},
        {"every signal falls by 6 dB, same sky: suspected, then over",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 42, 38, 45, 35}), Sky(1, {40, 42, 38, 45, 35}), Sky(2, {34, 36, 31, 39, 29}),
          Sky(3, {30, 30, 30, 30, 30}), Sky(20, {39, 41, 37, 44, 33})},
         {Kind::InterferenceSuspected, Kind::InterferenceOver}},
        {"strengths gone altogether count as fallen",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 42, 38, 45, 35}), Sky(2, {{}, {}, {}, {}, 41})},
         {Kind::InterferenceSuspected}},
        {"one satellite of five keeps its signal: still nearly every",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 42, 38, 45, 35}), Sky(2, {33, 35, 31, 38, 35})},
         {Kind::InterferenceSuspected}},
        {"two of five keep theirs: no alarm",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 42, 38, 45, 35}), Sky(2, {33, 35, 31, 45, 35})},
         {}},
        {"a fall of 5 dB: no alarm",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 42, 38, 45, 35}), Sky(2, {35, 37, 33, 40, 30})},
         {}},
        {"a slow fade over more than the window: no alarm",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 40, 40, 40, 40}), Sky(4, {37, 37, 37, 37, 37}), Sky(8, {34, 34, 34, 34, 34}),
          Sky(12, {31, 31, 31, 31, 31})},
         {}},
        {"the sky changed (a tunnel, a turn): no alarm",
         Only([](auto& s) { s.interference = true; }),
         {Sky(0, {40, 42, 38, 45, 35, 30, 30, 30, 30, 30}), Sky(2, {30, 30, 30, 30, 30})},
         {}},
        {"interference is off",
         Only([](auto&) {}),
         {Sky(0, {40, 42, 38, 45, 35}), Sky(2, {20, 20, 20, 20, 20})},
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        FixAlarms alarms;
        alarms.setSettings(r.settings);
        std::vector<Kind> told;
        for (const Step& step : r.steps)
            for (const FixAlarmEvent& e : step.run(alarms)) {
                told.push_back(e.kind);
                EXPECT_FALSE(e.text.empty());
            }
        EXPECT_EQ(told, r.expected);
    }
}

TEST(FixAlarms, SilenceTimeCanBeShortened) {
    FixAlarms alarms;
    alarms.setSilenceSeconds(0.2);
    EXPECT_TRUE(alarms.epoch(Epoch(0.0, 1)).empty());
    EXPECT_TRUE(alarms.tick(0.1).empty());
    const auto lost = alarms.tick(0.25);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].kind, Kind::FixLost);
    EXPECT_EQ(lost[0].text, "Fix lost: no sentence for 0.2 s");
}

TEST(FixAlarms, TextsNameWhatHappened) {
    FixAlarms alarms;
    FixAlarmSettings s;
    s.qualityFalls = true;
    alarms.setSettings(s);
    alarms.epoch(Epoch(0, 4));
    const auto fell = alarms.epoch(Epoch(1, 5));
    ASSERT_EQ(fell.size(), 1u);
    EXPECT_EQ(fell[0].text, "Fix quality fell: RTK fixed to RTK float");
    const auto lost = alarms.epoch(Epoch(2, 0));
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].text, "Fix lost: no fix (GGA quality 0)");
    const auto back = alarms.epoch(Epoch(3, 2));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, "Fix back: DGPS");
}

} // namespace
