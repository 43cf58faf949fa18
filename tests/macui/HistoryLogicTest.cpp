// The history drawer's pure parts: the strip charts' draw list (lines broken
// at gaps, the quality ribbon, the shared time axis, the cursor), the readout
// a screen reader gets, and the CSV of the shown span.
#include "HistoryChart.h"
#include "HistoryTexts.h"
#include "QStringPrinter.h"
#include "SkyPick.h"

#include <gtest/gtest.h>

namespace {

constexpr auto kGps = static_cast<std::size_t>(GPSHistorySystem::gps);
constexpr auto kGalileo = static_cast<std::size_t>(GPSHistorySystem::galileo);
constexpr SizeF kSize{600, 400};

TextMeasure fixedMeasure() {
    return [](const QString& text, const Font& font) {
        return SizeF{float(text.size()) * font.size * 0.5f, font.size};
    };
}

GPSHistorySample sample(std::int64_t second, std::uint8_t quality = 1) {
    GPSHistorySample s;
    s.second = second;
    s.inView[kGps] = 9;
    s.used[kGps] = 7;
    s.meanSignal[kGps] = 41;
    s.hdop = 90;
    s.pdop = 160;
    s.quality = quality;
    s.altitude = 5454;
    s.speed = 12;
    return s;
}

HistoryChartState stateOf(std::vector<GPSHistorySample> samples, std::int64_t end) {
    HistoryChartState state;
    state.samples = std::move(samples);
    state.endSecond = end;
    state.spanSeconds = 600;
    state.titles = {QStringLiteral("sat"), QStringLiteral("dop"), QStringLiteral("sig"),
                    QStringLiteral("fix"), QStringLiteral("alt"), QStringLiteral("spd")};
    return state;
}

std::vector<Path> pathsIn(const DrawList& list, Colour colour, float width) {
    std::vector<Path> out;
    for (const auto& p : list)
        if (const auto* path = std::get_if<Path>(&p))
            if (!path->paint.fill && path->paint.colour == colour && path->paint.lineWidth == width)
                out.push_back(*path);
    return out;
}

TEST(HistoryChart, LinesBreakWhereSecondsAreMissing) {
    struct Case {
        const char* legend;
        std::vector<std::int64_t> seconds;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"no gap: one line", {100, 101, 102, 103}, 1},
        {"one missing second: two lines", {100, 101, 103, 104}, 2},
        {"two gaps", {100, 102, 104, 105}, 3},
    };
    const Colour gps = HistoryChart::systemColour(GPSHistorySystem::gps);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        std::vector<GPSHistorySample> samples;
        for (auto s : c.seconds)
            samples.push_back(sample(s));
        const DrawList list = HistoryChart::draw(stateOf(samples, 105), kSize, fixedMeasure());
        // The thick GPS line is the used count; one per unbroken run.
        EXPECT_EQ(pathsIn(list, gps, 2.5f).size(), c.pieces);
    }
}

TEST(HistoryChart, OnlyTheSystemsSeenGetLinesInTheirColours) {
    auto s = sample(100);
    s.inView[kGalileo] = 5;
    s.used[kGalileo] = 4;
    const DrawList list = HistoryChart::draw(stateOf({s, sample(101)}, 101), kSize, fixedMeasure());
    EXPECT_FALSE(pathsIn(list, Colour{0, 170, 0, 255}, 2.5f).empty()) << "Galileo, green";
    EXPECT_FALSE(pathsIn(list, Colour{0, 90, 255, 255}, 2.5f).empty()) << "GPS, blue";
    EXPECT_TRUE(pathsIn(list, Colour{255, 140, 0, 255}, 2.5f).empty()) << "no GLONASS";
}

TEST(HistoryChart, TheRibbonHasOneBandPerRunOfAQuality) {
    // GPS for 10 s, no fix for 5 s, RTK fixed for 5 s, on a ten-minute axis.
    std::vector<GPSHistorySample> samples;
    for (int s = 0; s < 10; ++s)
        samples.push_back(sample(1000 + s, 1));
    for (int s = 10; s < 15; ++s)
        samples.push_back(sample(1000 + s, 0));
    for (int s = 15; s < 20; ++s)
        samples.push_back(sample(1000 + s, 4));
    const DrawList list = HistoryChart::draw(stateOf(samples, 1019), kSize, fixedMeasure());
    struct Band {
        Colour colour;
        float width;
    };
    std::vector<Band> bands;
    for (const auto& p : list)
        if (const auto* r = std::get_if<FillRect>(&p))
            if (r->colour.role == Colour::Role::Fixed) bands.push_back({r->colour, r->rect.width});
    ASSERT_EQ(bands.size(), 3u);
    const float secondWidth =
        (kSize.width - HistoryChart::kLeftMargin - HistoryChart::kRightMargin) / 599;
    const struct {
        const char* legend;
        std::uint8_t quality;
        float seconds;
    } expected[] = {{"GPS", 1, 10}, {"no fix", 0, 5}, {"RTK fixed", 4, 4}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].legend);
        EXPECT_EQ(bands[i].colour, HistoryChart::qualityColour(expected[i].quality));
        // The last band ends at the axis' right end: one second short.
        EXPECT_NEAR(bands[i].width, expected[i].seconds * secondWidth, 0.01);
    }
}

TEST(HistoryChart, AllStripsShareOneTimeAxisAndTheCursorCrossesThem) {
    auto state = stateOf({sample(700), sample(1000), sample(1299)}, 1299);
    state.cursor = 1;
    const DrawList list = HistoryChart::draw(state, kSize, fixedMeasure());
    const float plotWidth = kSize.width - HistoryChart::kLeftMargin - HistoryChart::kRightMargin;
    const float x = HistoryChart::kLeftMargin + plotWidth * float(1000 - 700) / 599;
    const auto cursor = pathsIn(list, Colour{220, 0, 0, 255}, 1);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_NEAR(cursor[0].points[0].x, x, 0.01);
    // Every strip's line has a point at the cursor's x: the same axis.
    int atCursor = 0;
    for (const auto& p : list)
        if (const auto* path = std::get_if<Path>(&p))
            for (const auto& pt : path->points)
                if (std::abs(pt.x - x) < 0.01 && path->paint.colour != Colour{220, 0, 0, 255})
                    ++atCursor;
    // in view, used, signal, PDOP, HDOP, altitude, speed; nothing else is at 1000.
    EXPECT_EQ(atCursor, 7);
    EXPECT_EQ(HistoryChart::sampleAt(state, x + 3, kSize.width), std::optional<std::size_t>(1));
}

TEST(HistoryChart, WithoutSamplesItSaysSo) {
    auto state = stateOf({}, 600);
    state.noData = QStringLiteral("none yet");
    const DrawList list = HistoryChart::draw(state, kSize, fixedMeasure());
    const bool said = std::any_of(list.begin(), list.end(), [](const Primitive& p) {
        const auto* t = std::get_if<Text>(&p);
        return t && t->text == QStringLiteral("none yet");
    });
    EXPECT_TRUE(said);
}

QString english(const QString& key) {
    if (key == QStringLiteral("NSHistReadout"))
        return QStringLiteral("%1 UTC. In view/used: %2. HDOP %3, PDOP %4. Signal (dB-Hz): %5. "
                              "Fix: %6. Altitude %7 m, speed %8 kn");
    if (key == QStringLiteral("NSHistPicked")) return QStringLiteral("picked %1");
    if (key == QStringLiteral("NSRTKFloat")) return QStringLiteral("RTK float");
    if (key == QStringLiteral("NSGPS")) return QStringLiteral("GPS");
    return key;
}

TEST(HistoryTexts, TheReadoutSaysEveryFigureOrADash) {
    struct Case {
        const char* legend;
        GPSHistorySample sample;
        QString expected;
    };
    GPSHistorySample full = sample(45'319, 5);
    full.inView[kGalileo] = 5;
    full.used[kGalileo] = 4;
    full.meanSignal[kGalileo] = 38;
    full.pickedSignal = 44;
    GPSHistorySample empty;
    empty.second = 86'400 + 61;
    const Case cases[] = {
        {"everything", full,
         QStringLiteral("12:35:19 UTC. In view/used: G 9/7, E 5/4. HDOP 0.90, PDOP 1.60. Signal "
                        "(dB-Hz): G 41, E 38, picked 44. Fix: RTK float. Altitude 545.4 m, speed "
                        "0.12 kn")},
        {"nothing known, the next day", empty,
         QStringLiteral("00:01:01 UTC. In view/used: –. HDOP –, PDOP –. Signal (dB-Hz): –. Fix: "
                        "–. Altitude – m, speed – kn")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(HistoryReadout(c.sample, english), c.expected);
    }
}

TEST(HistoryTexts, TheCsvHasAHeaderAndOneRowPerSample) {
    GPSHistorySample unknown;
    unknown.second = 3'601;
    const QString csv = HistoryCsv({sample(3'600), unknown});
    const QStringList lines = csv.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4); // header, two rows, the end of the last line
    EXPECT_EQ(lines[3], QString());
    const QStringList header = lines[0].split(QLatin1Char(','));
    ASSERT_EQ(header.size(), 2 + 7 * 3 + 6);
    EXPECT_EQ(header[2], QStringLiteral("gps_in_view"));
    EXPECT_EQ(header.last(), QStringLiteral("speed_kn"));
    EXPECT_EQ(lines[1],
              QStringLiteral("3600,01:00:00,9,7,41,0,0,,0,0,,0,0,,0,0,,0,0,,0,0,,,0.90,1.60,1,"
                             "545.4,0.12"));
    EXPECT_EQ(lines[2], QStringLiteral("3601,01:00:01,0,0,,0,0,,0,0,,0,0,,0,0,,0,0,,0,0,,,,,,,"));
}

} // namespace

namespace {

TEST(SkyPick, ALabelNamesItsSatellite) {
    struct Case {
        const char* legend;
        QString label;
        std::optional<GPSPickedSatellite> expected;
    };
    const Case cases[] = {
        {"GPS", QStringLiteral("G29"), GPSPickedSatellite{GPSSatelliteSystem::gps, 29}},
        {"GLONASS", QStringLiteral("R70"), GPSPickedSatellite{GPSSatelliteSystem::glonass, 70}},
        {"BeiDou, leading zero", QStringLiteral("C06"),
         GPSPickedSatellite{GPSSatelliteSystem::beidou, 6}},
        {"SBAS", QStringLiteral("S124"), GPSPickedSatellite{GPSSatelliteSystem::sbas, 124}},
        {"GPS-only plain number", QStringLiteral("17"),
         GPSPickedSatellite{GPSSatelliteSystem::gps, 17}},
        {"a compass letter", QStringLiteral("N"), std::nullopt},
        {"a legend word", QStringLiteral("GPS"), std::nullopt},
        {"a figure", QStringLiteral("HDOP  0.8"), std::nullopt},
        {"zero", QStringLiteral("G00"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(SkyPickOfLabel(c.label), c.expected);
    }
    EXPECT_EQ(SkyPickLabel({GPSSatelliteSystem::beidou, 6}), QStringLiteral("C06"));
}

TEST(SkyPick, TheLabelUnderTheClickIsPicked) {
    const Font font{Font::Face::Label, 10};
    const DrawList list = {Text{QStringLiteral("N"), {95, 190}, font, Colour::black()},
                           Text{QStringLiteral("G29"), {40, 100}, font, Colour::black()},
                           Text{QStringLiteral("R70"), {60, 100}, font, Colour::black()}};
    // fixedMeasure: 5 points a character, 10 high: G29 spans x 40-55, R70 60-75.
    struct Case {
        const char* legend;
        PointF at;
        std::optional<GPSPickedSatellite> expected;
    };
    const Case cases[] = {
        {"inside G29", {45, 105}, GPSPickedSatellite{GPSSatelliteSystem::gps, 29}},
        {"inside R70", {70, 101}, GPSPickedSatellite{GPSSatelliteSystem::glonass, 70}},
        {"between the two", {57, 105}, std::nullopt},
        {"above them", {45, 115}, std::nullopt},
        {"on the N", {96, 195}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(SkyPickAt(list, c.at, fixedMeasure()), c.expected);
    }
}

} // namespace
