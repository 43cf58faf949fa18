// The receiver's history: folding seconds into ten-second samples, the spans,
// the bound on what is kept, gaps, and the sampler that turns the controller's
// state into samples (midnight, counts and signals per system, the picked
// satellite).
#include "GPSHistory.h"
#include "GPSHistorySampler.h"

#include <gtest/gtest.h>

namespace {

constexpr auto kGps = static_cast<std::size_t>(GPSHistorySystem::gps);
constexpr auto kGlonass = static_cast<std::size_t>(GPSHistorySystem::glonass);

GPSHistorySample at(std::int64_t second, std::uint8_t gpsInView = 8, std::uint8_t quality = 1) {
    GPSHistorySample s;
    s.second = second;
    s.inView[kGps] = gpsInView;
    s.used[kGps] = gpsInView / 2;
    s.quality = quality;
    s.hdop = 90;
    return s;
}

GPSHistory filled(std::int64_t first, std::int64_t last) {
    GPSHistory h;
    for (std::int64_t s = first; s <= last; ++s)
        h.add(at(s));
    return h;
}

TEST(GPSHistoryFold, EachFigureFoldsItsOwnWay) {
    struct Case {
        const char* legend;
        std::vector<GPSHistorySample> in;
        std::function<void(const GPSHistorySample&)> check;
    };
    GPSHistorySample a = at(10, 8, 4), b = at(11, 11, 5), c = at(12, 9, 4);
    a.hdop = 80;
    b.hdop = 250;
    c.hdop = GPSHistorySample::kNoDop;
    a.meanSignal[kGps] = 40;
    b.meanSignal[kGps] = 45;
    a.altitude = 5000;
    c.altitude = 5100;
    GPSHistorySample none = at(13, 0, 0), unknown = at(14, 0, GPSHistorySample::kNoQuality);
    unknown.hdop = GPSHistorySample::kNoDop;
    const Case cases[] = {
        {"counts: rounded means",
         {a, b, c},
         [](const GPSHistorySample& f) {
             EXPECT_EQ(f.inView[kGps], 9); // (8 + 11 + 9) / 3 = 9.33
             EXPECT_EQ(f.used[kGps], 4);   // (4 + 5 + 4) / 3 = 4.33
         }},
        {"dilution: the worst of the known",
         {a, b, c},
         [](const GPSHistorySample& f) { EXPECT_EQ(f.hdop, 250); }},
        {"quality: RTK float is worse than RTK fixed",
         {a, b, c},
         [](const GPSHistorySample& f) { EXPECT_EQ(f.quality, 5); }},
        {"quality: a second without a fix shows",
         {a, none, c},
         [](const GPSHistorySample& f) { EXPECT_EQ(f.quality, 0); }},
        {"signal: mean of the seconds that had one",
         {a, b, c},
         [](const GPSHistorySample& f) {
             EXPECT_EQ(f.meanSignal[kGps], 43); // 42.5 rounds up
             EXPECT_EQ(f.meanSignal[kGlonass], GPSHistorySample::kNoSignal);
         }},
        {"altitude: mean of the known",
         {a, b, c},
         [](const GPSHistorySample& f) { EXPECT_EQ(f.altitude, 5050); }},
        {"nothing known stays unknown",
         {unknown},
         [](const GPSHistorySample& f) {
             EXPECT_EQ(f.hdop, GPSHistorySample::kNoDop);
             EXPECT_EQ(f.quality, GPSHistorySample::kNoQuality);
             EXPECT_EQ(f.altitude, GPSHistorySample::kNoAltitude);
             EXPECT_EQ(f.speed, GPSHistorySample::kNoSpeed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const GPSHistorySample folded = GPSHistory::fold(c.in, 10);
        EXPECT_EQ(folded.second, 10);
        c.check(folded);
    }
}

TEST(GPSHistorySpans, EachSpanShowsItsSecondsAtItsStep) {
    // Two hours of 1 Hz input ending at second 10,000.
    const GPSHistory h = filled(10'000 - 7'199, 10'000);
    struct Case {
        const char* legend;
        GPSHistorySpan span;
        std::size_t count;
        std::int64_t first;
        std::int64_t step;
    };
    const Case cases[] = {
        {"ten minutes at 1 Hz", GPSHistorySpan::tenMinutes, 600, 9'401, 1},
        {"an hour at 1 Hz", GPSHistorySpan::hour, 3'600, 6'401, 1},
        // Buckets from 2,800 (the first input second 2,801 falls in it) to 10,000.
        {"a day in ten-second samples", GPSHistorySpan::day, 721, 2'800, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto s = h.samples(c.span);
        ASSERT_EQ(s.size(), c.count);
        EXPECT_EQ(s.front().second, c.first);
        EXPECT_EQ(s.back().second, 10'000 / c.step * c.step);
        for (std::size_t i = 1; i < s.size(); ++i)
            ASSERT_EQ(s[i].second - s[i - 1].second, c.step) << "at " << i;
    }
}

TEST(GPSHistorySpans, TheDayViewFoldsTheLastHourLikeTheOlderSeconds) {
    // The same bucket must read the same whether it was folded on leaving the
    // hour or on the fly for the day view.
    GPSHistory h;
    for (std::int64_t s = 0; s < 5'000; ++s)
        h.add(at(s, std::uint8_t(s % 13)));
    const auto day = h.samples(GPSHistorySpan::day);
    std::vector<GPSHistorySample> bucket;
    for (std::int64_t s = 4'980; s < 4'990; ++s)
        bucket.push_back(at(s, std::uint8_t(s % 13)));
    const auto it = std::find_if(day.begin(), day.end(), [](auto& x) { return x.second == 4'980; });
    ASSERT_NE(it, day.end());
    EXPECT_EQ(*it, GPSHistory::fold(bucket, 4'980));
    bucket.clear();
    for (std::int64_t s = 100; s < 110; ++s)
        bucket.push_back(at(s, std::uint8_t(s % 13)));
    const auto old = std::find_if(day.begin(), day.end(), [](auto& x) { return x.second == 100; });
    ASSERT_NE(old, day.end());
    EXPECT_EQ(*old, GPSHistory::fold(bucket, 100));
}

TEST(GPSHistoryBound, AWeekAtOneHertzKeepsAnHourAndADay) {
    constexpr std::int64_t kWeek = 7 * 24 * 3600;
    const GPSHistory h = filled(0, kWeek - 1);
    EXPECT_EQ(h.fineCount(), 3'600u);
    // The ten-second tier holds the 23 hours before the last one.
    EXPECT_LE(h.coarseCount(), 8'281u);
    EXPECT_GE(h.coarseCount(), 8'279u);
    const auto day = h.samples(GPSHistorySpan::day);
    EXPECT_EQ(day.size(), 8'640u);
    ASSERT_FALSE(day.empty());
    EXPECT_GT(day.front().second, kWeek - 1 - 24 * 3600 - 10) << "older than a day is gone";
    EXPECT_LT(h.memoryBytes(), 2'000'000u);
}

TEST(GPSHistoryGaps, ASilentStretchHasNoSamples) {
    GPSHistory h;
    for (std::int64_t s = 0; s < 100; ++s)
        h.add(at(s));
    for (std::int64_t s = 400; s < 500; ++s)
        h.add(at(s)); // 300 s of silence
    const auto ten = h.samples(GPSHistorySpan::tenMinutes);
    ASSERT_EQ(ten.size(), 200u);
    EXPECT_EQ(ten[99].second, 99);
    EXPECT_EQ(ten[100].second, 400);
    // The day view: buckets 0..90 and 400..490, none in between.
    const auto day = h.samples(GPSHistorySpan::day);
    ASSERT_EQ(day.size(), 20u);
    EXPECT_EQ(day[9].second, 90);
    EXPECT_EQ(day[10].second, 400);
}

TEST(GPSHistoryGaps, ASecondAgainOrEarlierIsDropped) {
    GPSHistory h;
    EXPECT_TRUE(h.add(at(50)));
    EXPECT_FALSE(h.add(at(50, 3)));
    EXPECT_FALSE(h.add(at(20)));
    EXPECT_TRUE(h.add(at(51)));
    const auto s = h.samples(GPSHistorySpan::tenMinutes);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].inView[kGps], 8) << "the first sample of second 50 stays";
}

TEST(GPSHistorySampler, TimeOfDayRunsOnAcrossMidnight) {
    struct Case {
        const char* legend;
        std::vector<std::string> utc;
        std::vector<std::optional<std::int64_t>> seconds;
    };
    const Case cases[] = {
        {"plain", {"123519", "123520.00"}, {45'319, 45'320}},
        {"midnight", {"235959", "000000", "000001"}, {86'399, 86'400, 86'401}},
        {"unreadable times give no sample",
         {"", "12351", "2a3519", "246000", "126100"},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"a leap second stays in its minute", {"235960"}, {86'399}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        GPSHistorySampler sampler;
        for (std::size_t i = 0; i < c.utc.size(); ++i) {
            GPSHistoryEpoch e;
            e.utc = c.utc[i];
            const auto s = sampler.sample(e);
            ASSERT_EQ(s.has_value(), c.seconds[i].has_value()) << c.utc[i];
            if (s) {
                EXPECT_EQ(s->second, *c.seconds[i]) << c.utc[i];
            }
        }
    }
}

TEST(GPSHistorySampler, CountsAndSignalsPerSystemFromTheSky) {
    GPSSkyTable sky;
    const std::uint32_t gp = GPSSkyTable::sourceOf('G', 'P', 0);
    const std::uint32_t gl = GPSSkyTable::sourceOf('G', 'L', 0);
    auto sat = [](GPSSatelliteSystem sys, int n, int snr) {
        GPSSkySatellite s;
        s.system = sys;
        s.number = n;
        s.strength = snr;
        s.elevation = 30;
        s.placed = true;
        return s;
    };
    sky.beginCycle(gp);
    sky.report(gp, sat(GPSSatelliteSystem::gps, 3, 40));
    sky.report(gp, sat(GPSSatelliteSystem::gps, 7, 45));
    sky.report(gp, sat(GPSSatelliteSystem::gps, 9, 0)); // not tracked: no part of the mean
    sky.endCycle(gp);
    sky.beginCycle(gl);
    sky.report(gl, sat(GPSSatelliteSystem::glonass, 66, 31));
    sky.endCycle(gl);
    sky.clearUsed();
    sky.markUsed(GPSSatelliteSystem::gps, 3);
    sky.markUsed(GPSSatelliteSystem::glonass, 66);

    GPSHistorySampler sampler;
    sampler.setPicked(GPSPickedSatellite{GPSSatelliteSystem::gps, 7});
    GPSHistoryEpoch e;
    e.utc = "000010";
    e.sky = &sky;
    e.hdop = 0.9;
    e.pdop = 1.61;
    e.quality = GPSFixQuality::kRtkFloat;
    e.altitude = 545.44;
    e.speed = 12.345;
    const auto s = sampler.sample(e);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->inView[kGps], 3);
    EXPECT_EQ(s->used[kGps], 1);
    EXPECT_EQ(s->meanSignal[kGps], 43); // (40 + 45) / 2 = 42.5
    EXPECT_EQ(s->inView[kGlonass], 1);
    EXPECT_EQ(s->used[kGlonass], 1);
    EXPECT_EQ(s->meanSignal[kGlonass], 31);
    EXPECT_EQ(s->pickedSignal, 45);
    EXPECT_EQ(s->hdop, 90);
    EXPECT_EQ(s->pdop, 161);
    EXPECT_EQ(s->quality, 5);
    EXPECT_EQ(s->altitude, 5454);
    EXPECT_EQ(s->speed, 1235);

    // A picked satellite that left the sky has no signal.
    sampler.setPicked(GPSPickedSatellite{GPSSatelliteSystem::galileo, 7});
    e.utc = "000011";
    EXPECT_EQ(sampler.sample(e)->pickedSignal, GPSHistorySample::kNoSignal);
}

TEST(GPSHistorySampler, AGpsOnlyReceiverCountsFromGsvAndGga) {
    GPSHistorySampler sampler;
    GPSHistoryEpoch e;
    e.utc = "101010";
    e.gpsInView = 11;
    e.gpsUsed = 7;
    const auto s = sampler.sample(e);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->inView[kGps], 11);
    EXPECT_EQ(s->used[kGps], 7);
    EXPECT_EQ(s->hdop, GPSHistorySample::kNoDop);
    EXPECT_EQ(s->quality, GPSHistorySample::kNoQuality);
}

} // namespace
