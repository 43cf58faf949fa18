// The accuracy drawer's pure logic: the local east/north plane, the scatter's
// statistics, the receiver's error ellipse, the ring radii, the number texts
// and the deviation map's draw list.
#include "AccuracyTexts.h"
#include "DeviationMap.h"
#include "DeviationRings.h"
#include "DeviationStatistics.h"
#include "ErrorEllipse.h"
#include "GPSFixAccuracy.h"
#include "LocalEastNorth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Metres per degree on WGS84 from the radii of curvature (worked out apart
// from GeographicLib): east N cos(lat), north M.
constexpr double kEastPerDegreeAt0 = 111319.4908;
constexpr double kNorthPerDegreeAt0 = 110574.2758;
constexpr double kEastPerDegreeAt60 = 55800.0016;
constexpr double kNorthPerDegreeAt60 = 111412.2875;

TEST(LocalEastNorth, SmallStepsAreTheEllipsoidsRadii) {
    const struct {
        const char* legend;
        double refLat, refLon, lat, lon;
        double east, north;
    } rows[] = {
        {"the reference itself", 48.1, 11.5, 48.1, 11.5, 0.0, 0.0},
        {"1e-5 degrees north at the equator", 0, 0, 1e-5, 0, 0.0, kNorthPerDegreeAt0 * 1e-5},
        {"1e-5 degrees east at the equator", 0, 0, 0, 1e-5, kEastPerDegreeAt0 * 1e-5, 0.0},
        {"west and south are negative", 0, 0, -1e-5, -1e-5, -kEastPerDegreeAt0 * 1e-5,
         -kNorthPerDegreeAt0 * 1e-5},
        {"at 60 degrees a degree east is half as long", 60, 10, 60, 10 + 1e-5,
         kEastPerDegreeAt60 * 1e-5, 0.0},
        {"north at 60 degrees", 60, 10, 60 + 1e-5, 10, 0.0, kNorthPerDegreeAt60 * 1e-5},
        {"across the date line", 0, 179.99999, 0, -179.99999, kEastPerDegreeAt0 * 2e-5, 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const LocalEastNorth plane(r.refLat, r.refLon);
        const EastNorth p = plane.project(r.lat, r.lon);
        EXPECT_NEAR(p.east, r.east, 1e-5);
        EXPECT_NEAR(p.north, r.north, 1e-5);
        double lat = 0, lon = 0;
        plane.reverse(p, &lat, &lon);
        EXPECT_NEAR(lat, r.lat, 1e-10);
        EXPECT_NEAR(std::remainder(lon - r.lon, 360.0), 0.0, 1e-10);
    }
}

TEST(DeviationStatistics, NearestRankPercentile) {
    const struct {
        const char* legend;
        std::vector<double> values;
        double p, expected;
    } rows[] = {
        {"median of an odd count", {3, 1, 2}, 0.5, 2},
        {"median of an even count is the lower middle", {4, 1, 3, 2}, 0.5, 2},
        {"95th of twenty is the nineteenth",
         {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         0.95,
         19},
        {"95th of ten is the largest", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.95, 10},
        {"one value", {7}, 0.95, 7},
        {"none", {}, 0.5, 0},
    };
    for (auto r : rows) {
        SCOPED_TRACE(r.legend);
        EXPECT_DOUBLE_EQ(DeviationStatistics::percentile(r.values, r.p), r.expected);
    }
}

TEST(DeviationStatistics, FiguresOfTheScatter) {
    std::vector<EastNorth> pairs;
    for (int k = 1; k <= 10; ++k) {
        pairs.push_back({double(k), 0.0});
        pairs.push_back({-double(k), 0.0});
    }
    const struct {
        const char* legend;
        std::vector<EastNorth> points;
        EastNorth mean;
        double cep50, cep95, twoDrms;
    } rows[] = {
        {"one fix", {{3, 4}}, {3, 4}, 0, 0, 0},
        {"a cross of four", {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {0, 0}, 1, 1, 2},
        {"measured from the mean, not the origin", {{10, 10}, {12, 10}}, {11, 10}, 1, 1, 2},
        // Distances 1,1,2,2,...,10,10: the 10th is 5, the 19th 10; var_e 38.5.
        {"twenty along east", pairs, {0, 0}, 5, 10, 2 * std::sqrt(38.5)},
        {"north and east both count",
         {{3, 0}, {-3, 0}, {0, 4}, {0, -4}},
         {0, 0},
         3,
         4,
         2 * std::sqrt(4.5 + 8.0)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        DeviationStatistics s;
        for (std::size_t i = 0; i < r.points.size(); ++i)
            s.add(double(i), r.points[i]);
        const auto f = s.figures();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->count, r.points.size());
        EXPECT_NEAR(f->mean.east, r.mean.east, 1e-12);
        EXPECT_NEAR(f->mean.north, r.mean.north, 1e-12);
        EXPECT_NEAR(f->cep50, r.cep50, 1e-12);
        EXPECT_NEAR(f->cep95, r.cep95, 1e-12);
        EXPECT_NEAR(f->twoDrms, r.twoDrms, 1e-12);
    }
}

TEST(DeviationStatistics, KeepsTheLastHourAndClears) {
    DeviationStatistics s;
    EXPECT_FALSE(s.figures());
    s.add(0.0, {100, 0});
    s.add(1800.0, {1, 0});
    s.add(3600.0, {-1, 0});
    EXPECT_EQ(s.samples().size(), 3u); // exactly an hour old: still in
    s.add(3600.5, {1, 0});
    ASSERT_EQ(s.samples().size(), 3u); // the fix of 0 s is forgotten
    EXPECT_DOUBLE_EQ(s.samples().front().seconds, 1800.0);
    EXPECT_NEAR(s.figures()->mean.east, 1.0 / 3.0, 1e-12);
    s.clear();
    EXPECT_FALSE(s.figures());
    for (std::size_t i = 0; i < DeviationStatistics::kMaxSamples + 5; ++i)
        s.add(double(i) * 0.01, {0, 0});
    EXPECT_EQ(s.samples().size(), DeviationStatistics::kMaxSamples);
}

TEST(ErrorEllipse, OutlineFollowsAxesAndOrientation) {
    const struct {
        const char* legend;
        ErrorEllipse e;
        double scale;
        EastNorth first;   // the end of the semi-major axis
        EastNorth quarter; // a quarter turn on: the semi-minor axis
    } rows[] = {
        {"north-south major axis", {2, 1, 0}, 1, {0, 2}, {-1, 0}},
        {"east-west major axis", {2, 1, 90}, 1, {2, 0}, {0, 1}},
        {"north-east",
         {2, 1, 45},
         1,
         {std::sqrt(2.0), std::sqrt(2.0)},
         {-std::sqrt(0.5), std::sqrt(0.5)}},
        {"95 % is 2.4477 times 1 sigma", {2, 1, 0}, kEllipse95Scale, {0, 2 * 2.4477}, {-2.4477, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto points = r.e.outline({10, 20}, r.scale, 8);
        ASSERT_EQ(points.size(), 8u);
        EXPECT_NEAR(points[0].east, 10 + r.first.east, 1e-9);
        EXPECT_NEAR(points[0].north, 20 + r.first.north, 1e-9);
        EXPECT_NEAR(points[2].east, 10 + r.quarter.east, 1e-9);
        EXPECT_NEAR(points[2].north, 20 + r.quarter.north, 1e-9);
        EXPECT_NEAR(points[4].east, 10 - r.first.east, 1e-9); // symmetric
    }
}

TEST(ErrorEllipse, FromTheReceiversEstimate) {
    const struct {
        const char* legend;
        GPSErrorEstimate estimate;
        std::optional<ErrorEllipse> expected;
    } rows[] = {
        {"axes and orientation",
         {"1.5", "0.012", "0.008", "35.2", "0.010", "0.009", "0.020"},
         ErrorEllipse{0.012, 0.008, 35.2}},
        {"sigmas only, latitude larger",
         {"46", {}, {}, {}, "4.7", "1.9", "5.3"},
         ErrorEllipse{4.7, 1.9, 0}},
        {"sigmas only, longitude larger",
         {{}, {}, {}, {}, "1.0", "3.0", {}},
         ErrorEllipse{3.0, 1.0, 90}},
        {"an axis without orientation falls back on the sigmas",
         {{}, "5", "4", {}, "2", "1", {}},
         ErrorEllipse{2, 1, 0}},
        {"nothing to draw", {"0.0000", {}, {}, {}, {}, {}, {}}, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto e = ErrorEllipse::fromEstimate(r.estimate);
        ASSERT_EQ(e.has_value(), r.expected.has_value());
        if (!e) continue;
        EXPECT_DOUBLE_EQ(e->semiMajor, r.expected->semiMajor);
        EXPECT_DOUBLE_EQ(e->semiMinor, r.expected->semiMinor);
        EXPECT_DOUBLE_EQ(e->orientation, r.expected->orientation);
    }
}

TEST(DeviationRings, RoundStepsThatCoverTheFarthestFix) {
    const struct {
        const char* legend;
        double farthest;
        std::vector<double> radii;
    } rows[] = {
        {"no scatter: one centimetre ring", 0, {0.01}},
        {"centimetres", 0.03, {0.01, 0.02, 0.03}},
        {"a tenth of the decade", 0.3, {0.1, 0.2, 0.3}},
        {"four metre steps", 3.7, {1, 2, 3, 4}},
        {"just over four: steps of two", 4.1, {2, 4, 6}},
        {"eight in steps of two", 8, {2, 4, 6, 8}},
        {"steps of five", 17, {5, 10, 15, 20}},
        {"a kilometre", 1000, {500, 1000}},
        {"not a number", std::nan(""), {0.01}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const auto radii = DeviationRingRadii(r.farthest);
        ASSERT_EQ(radii.size(), r.radii.size());
        for (std::size_t i = 0; i < radii.size(); ++i)
            EXPECT_NEAR(radii[i], r.radii[i], 1e-12);
        EXPECT_LE(int(radii.size()), kMaxRings);
    }
    const struct {
        double metres;
        const char* label;
    } labels[] = {{0.02, "2 cm"}, {0.5, "50 cm"}, {0.3, "30 cm"},
                  {1, "1 m"},     {20, "20 m"},   {1500, "1.5 km"}};
    for (const auto& l : labels)
        EXPECT_EQ(DeviationRingLabel(l.metres), QString::fromUtf8(l.label)) << l.metres;
}

TEST(AccuracyTexts, DistancesAndTypedDegrees) {
    const struct {
        double metres;
        const char* text;
    } distances[] = {{0.0123, "1.23 cm"}, {0.42, "42.0 cm"}, {2.345, "2.35 m"},
                     {0.0, "0.00 cm"},    {123.4, "123 m"},  {1234.4, "1234 m"}};
    for (const auto& d : distances)
        EXPECT_EQ(AccuracyDistanceText(d.metres), QString::fromUtf8(d.text)) << d.metres;

    const struct {
        const char* legend;
        const char* text;
        double limit;
        std::optional<double> degrees;
    } typed[] = {
        {"decimal degrees", "48.1173", 90, 48.1173},
        {"negative", "-11.5", 180, -11.5},
        {"a decimal comma", "48,1173", 90, 48.1173},
        {"N suffix", "48.1173 N", 90, 48.1173},
        {"S suffix", "33.9s", 90, -33.9},
        {"blanks", "  7.25  ", 90, 7.25},
        {"beyond the limit", "91", 90, std::nullopt},
        {"a sign and a letter", "-10 S", 90, std::nullopt},
        {"the other axis's letter", "10 E", 90, std::nullopt},
        {"letters", "abc", 90, std::nullopt},
        {"empty", "", 90, std::nullopt},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.legend);
        const auto d = AccuracyDegreesOfText(QString::fromUtf8(t.text), t.limit, QLatin1Char('N'),
                                             QLatin1Char('S'));
        ASSERT_EQ(d.has_value(), t.degrees.has_value());
        if (d) {
            EXPECT_DOUBLE_EQ(*d, *t.degrees);
        }
    }
}

// Texts as wide as 6 points a character and 12 high, so positions are known.
TextMeasure fixedMeasure() {
    return [](const QString& text, const Font&) { return SizeF{6.0f * float(text.size()), 12.0f}; };
}

DeviationMapState mapState(std::vector<EastNorth> points, std::optional<ErrorEllipse> ellipse) {
    DeviationMapState s;
    s.points = std::move(points);
    s.ellipse = ellipse;
    s.texts = {"N", "E", "estimate", "fixes %1", "no fix"};
    return s;
}

template <typename T> std::vector<T> all(const DrawList& list) {
    std::vector<T> out;
    for (const Primitive& p : list)
        if (const T* t = std::get_if<T>(&p)) out.push_back(*t);
    return out;
}

bool hasText(const DrawList& list, const QString& text) {
    for (const Text& t : all<Text>(list))
        if (t.text == text) return true;
    return false;
}

TEST(DeviationMap, FixesRingsAndTheReceiversEllipse) {
    const SizeF size{300, 330};
    const struct {
        const char* legend;
        DeviationMapState state;
        std::size_t dots;     // fix dots (the legend's swatch not counted)
        std::size_t outlines; // closed paths: the ellipses
        std::vector<QString> texts;
    } rows[] = {
        {"nothing yet", mapState({}, std::nullopt), 0, 0, {"no fix", "1 cm", "N", "E"}},
        {"three fixes",
         mapState({{1, 0}, {0, -1}, {-3.5, 0}}, std::nullopt),
         3,
         0,
         {"fixes 3", "1 m", "2 m", "3 m", "4 m"}},
        {"the ellipse is labelled as the receiver's estimate",
         mapState({{0.01, 0}}, ErrorEllipse{0.02, 0.01, 30}),
         1,
         2,
         {"estimate", "fixes 1", "2 cm", "4 cm", "6 cm"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        const DrawList list = DeviationMap::draw(r.state, size, fixedMeasure());
        std::size_t dots = 0;
        for (const FillRect& f : all<FillRect>(list))
            if (f.colour == DeviationMap::kFixColour && f.rect.width == DeviationMap::kDotSize)
                ++dots;
        EXPECT_EQ(dots, r.dots);
        std::size_t outlines = 0;
        for (const Path& p : all<Path>(list))
            if (p.closed && p.paint.colour == DeviationMap::kEllipseColour) ++outlines;
        EXPECT_EQ(outlines, r.outlines);
        for (const QString& text : r.texts)
            EXPECT_TRUE(hasText(list, text)) << text.toStdString();
        EXPECT_EQ(hasText(list, "estimate"), r.state.ellipse.has_value());
    }
}

// A fix a metre east is drawn a metre's points right of the centre, and the
// outer ring touches the plot's edge.
TEST(DeviationMap, PlacesFixesInMetresEastAndNorth) {
    const SizeF size{300, 330};
    const DeviationMapState state = mapState({{2, 0}, {0, 4}}, std::nullopt);
    const DrawList list = DeviationMap::draw(state, size, fixedMeasure());
    const auto rings = DeviationMap::ringsFor(state);
    ASSERT_EQ(rings.back(), 4.0);
    const float legend = 2 * 12.0f + 2.0f;
    const auto frame = DeviationMap::frameFor(size, legend, rings.back());
    const float plotHeight = size.height - 2 * DeviationMap::kMargin - legend;
    EXPECT_FLOAT_EQ(frame.pointsPerMetre * 4.0f,
                    std::min(size.width - 2 * DeviationMap::kMargin, plotHeight) / 2);
    std::vector<PointF> centres;
    for (const FillRect& f : all<FillRect>(list))
        if (f.colour == DeviationMap::kFixColour && f.rect.width == DeviationMap::kDotSize)
            centres.push_back({f.rect.x + f.rect.width / 2, f.rect.y + f.rect.height / 2});
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_FLOAT_EQ(centres[0].x, frame.centre.x + 2 * frame.pointsPerMetre);
    EXPECT_FLOAT_EQ(centres[0].y, frame.centre.y);
    EXPECT_FLOAT_EQ(centres[1].x, frame.centre.x);
    EXPECT_FLOAT_EQ(centres[1].y, frame.centre.y + 4 * frame.pointsPerMetre); // north is up
}

// The rings grow to hold the 95 % ellipse, however small the scatter.
TEST(DeviationMap, RingsHoldTheNinetyFivePercentEllipse) {
    const DeviationMapState state = mapState({{0.001, 0}}, ErrorEllipse{3.0, 1.0, 0});
    const auto rings = DeviationMap::ringsFor(state);
    EXPECT_GE(rings.back(), 3.0 * kEllipse95Scale);
    const DrawList list = DeviationMap::draw(state, {300, 330}, fixedMeasure());
    const auto frame = DeviationMap::frameFor({300, 330}, 26.0f, rings.back());
    float farthest = 0;
    for (const Path& p : all<Path>(list))
        if (p.closed)
            for (const PointF& q : p.points)
                farthest =
                    std::max(farthest, std::hypot(q.x - frame.centre.x, q.y - frame.centre.y));
    EXPECT_NEAR(farthest, 3.0f * float(kEllipse95Scale) * frame.pointsPerMetre, 0.01f);
    EXPECT_LE(farthest, float(rings.back()) * frame.pointsPerMetre);
}

} // namespace
