// The satellite drawer of a receiver of several systems: every satellite in
// the plot (a label where it is free, a dot where it would cover one), the
// system's colour on every mark, used ones framed, the columns used first and
// as many as fit, the counts and the legend.
#include "SatelliteSky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

SizeF fixedMeasure(const QString& text, const Font& font) {
    return SizeF{0.6f * font.size * float(text.size()), font.size};
}

constexpr SizeF kView{570, 330};
const SatelliteLabels kLabels{"HDOP", "HPE", "ALT"};

template <class T> std::vector<T> only(const DrawList& list) {
    std::vector<T> out;
    for (const Primitive& p : list)
        if (const T* v = std::get_if<T>(&p)) out.push_back(*v);
    return out;
}

bool hasText(const DrawList& list, const QString& text) {
    const auto texts = only<Text>(list);
    return std::any_of(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; });
}

bool overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

SatelliteTable crowdedSky(int count) {
    const char systems[] = {'G', 'R', 'E', 'C'};
    std::vector<SkySatellite> sky;
    for (int i = 0; i < count; ++i)
        sky.push_back({systems[i % 4], i + 1, 20 + (i % 8) * 8, (i * 37) % 360,
                       i % 5 == 0 ? 0 : 20 + i % 25, true, i % 3 == 0});
    SatelliteTable table;
    table.setSky(std::move(sky));
    return table;
}

TEST(SatelliteSkySystems, EverySatelliteMarkedAndNoLabelsOverlap) {
    const SatelliteTable table = crowdedSky(64);
    const DrawList list = drawSatelliteSky(table, kView, kLabels, fixedMeasure);
    const float h = kView.height - 36;

    // Labels ("G05", "R66", ...) are the texts with a system letter and a
    // number; dots are ovals of six points.
    std::vector<RectF> labels;
    for (const FillRect& f : only<FillRect>(list))
        if (f.rect.x < h + 20 && f.rect.height == 12) labels.push_back(f.rect);
    int dots = 0;
    for (const Oval& o : only<Oval>(list))
        dots += o.rect.width == 6 && o.paint.fill;
    EXPECT_EQ(static_cast<int>(labels.size()) + dots, 64) << "one mark per satellite";
    EXPECT_GT(labels.size(), 8u);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(overlap(labels[i], labels[j])) << i << ", " << j;

    EXPECT_TRUE(hasText(list, "In view 64  Used 22"));
    for (const char* name : {"G GPS", "R GLONASS", "E Galileo", "C BeiDou"})
        EXPECT_TRUE(hasText(list, name)) << name;
    EXPECT_FALSE(hasText(list, "J QZSS")) << "the legend names only the systems in view";
}

TEST(SatelliteSkySystems, ColumnsUsedFirstAsManyAsFit) {
    const struct {
        const char* legend;
        int satellites;
        SizeF view;
    } rows[] = {
        {"a few: all of them", 5, kView},
        {"more than fit", 64, kView},
        {"a narrow drawer", 64, {360, 330}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        std::vector<SkySatellite> sky;
        for (int i = 0; i < r.satellites; ++i)
            sky.push_back({'G', i + 1, 45, 90, 30, true, i == r.satellites - 1});
        SatelliteTable table;
        table.setSky(std::move(sky));
        const DrawList list = drawSatelliteSky(table, r.view, kLabels, fixedMeasure);
        const float h = r.view.height - 36;
        const float pitch = 0.6f * 9 * 3 + 2;
        const int fits = int((r.view.width - (h + 30)) / pitch);
        // The numbers under the columns, left to right.
        std::vector<QString> numbers;
        for (const Text& t : only<Text>(list))
            if (t.at.x >= h + 30 && t.font.size == 9 && t.text.toInt() > 0 && t.at.y < h - 20)
                numbers.push_back(t.text);
        ASSERT_EQ(static_cast<int>(numbers.size()), std::min(fits, r.satellites));
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.front(), QString::number(r.satellites))
            << "the used satellite comes first";
    }
}

// One colour per system, the same as fixscope's: the satellite's label box,
// its column and its legend swatch.
TEST(SatelliteSkySystems, EachSystemHasItsOwnColour) {
    const struct {
        char letter;
        const char* name;
        Colour colour;
    } rows[] = {
        {'G', "G GPS", {0, 90, 255, 255}},    {'R', "R GLONASS", {255, 140, 0, 255}},
        {'E', "E Galileo", {0, 170, 0, 255}}, {'C', "C BeiDou", {210, 0, 210, 255}},
        {'J', "J QZSS", {0, 180, 180, 255}},  {'I', "I NavIC", {150, 100, 40, 255}},
        {'S', "S SBAS", {130, 90, 200, 255}}, {'?', "? other", {128, 128, 128, 255}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SatelliteTable table;
        table.setSky({{r.letter, 7, 45, 90, 40, true, false}});
        const DrawList list = drawSatelliteSky(table, kView, kLabels, fixedMeasure);
        EXPECT_TRUE(hasText(list, r.name));
        int coloured = 0;
        for (const FillRect& f : only<FillRect>(list))
            coloured += f.colour == r.colour;
        // Label box, number and letter cells, bar, legend swatch.
        EXPECT_EQ(coloured, 5);
    }
}

// The legend names the used mark too, and wraps to more rows rather than
// run out of a narrow drawer; the columns stand above it.
TEST(SatelliteSkySystems, LegendShowsTheUsedMarkAndStaysInsideTheView) {
    const char systems[] = {'G', 'R', 'E', 'C', 'J', 'I', 'S', '?'};
    std::vector<SkySatellite> sky;
    for (int i = 0; i < 8; ++i)
        sky.push_back({systems[i], i + 1, 30, i * 40, 30, true, i == 0});
    SatelliteTable table;
    table.setSky(std::move(sky));
    for (const SizeF view : {kView, SizeF{420, 330}, SizeF{360, 300}}) {
        SCOPED_TRACE(view.width);
        const DrawList list = drawSatelliteSky(table, view, kLabels, fixedMeasure);
        ASSERT_TRUE(hasText(list, "used"));
        const auto texts = only<Text>(list);
        // The legend's names: the small texts of more than one letter below
        // the counts line.
        float legendTop = 0;
        for (const Text& t : texts) {
            if (t.font.size != 9 || t.text.size() < 2 || t.at.y >= view.height - 56) continue;
            EXPECT_LE(t.at.x + fixedMeasure(t.text, t.font).width, view.width + 0.01f)
                << t.text.toStdString();
            legendTop = std::max(legendTop, t.at.y + t.font.size);
        }
        EXPECT_GT(legendTop, 0);
        // The used swatch: white, framed in black.
        const auto used = std::find_if(texts.begin(), texts.end(),
                                       [](const Text& t) { return t.text == "used"; });
        bool framed = false;
        for (const Path& p : only<Path>(list))
            framed |= p.paint.colour == Colour::black() && !p.points.empty() &&
                      p.points[0].x + 9 + 2 == used->at.x;
        EXPECT_TRUE(framed);
        // Number cells of the columns stand above the legend's rows.
        for (const Text& t : texts)
            if (t.text == "1") {
                EXPECT_GE(t.at.y, legendTop - 0.01f);
            }
    }
}

TEST(SatelliteSkySystems, GpsOnlyTableDrawsTheTwelveSlotsAsBefore) {
    SatelliteTable gpsOnly;
    gpsOnly.satellite(0)->set(5, 45, 90, 30);
    SatelliteTable same = gpsOnly;
    // A table that never received the sky of several systems draws exactly
    // as before: nothing of the legend or counts appears.
    const DrawList list = drawSatelliteSky(gpsOnly, kView, kLabels, fixedMeasure);
    EXPECT_EQ(list, drawSatelliteSky(same, kView, kLabels, fixedMeasure));
    EXPECT_FALSE(hasText(list, "G GPS"));
    EXPECT_TRUE(hasText(list, "05"));
    // Once it did, even an empty sky shows the counts.
    gpsOnly.setSky({});
    EXPECT_TRUE(
        hasText(drawSatelliteSky(gpsOnly, kView, kLabels, fixedMeasure), "In view 0  Used 0"));
}

} // namespace

namespace {

// The small marks of satellites on two or more bands: squares of the text colour.
int bandMarks(const DrawList& list) {
    int n = 0;
    for (const FillRect& f : only<FillRect>(list))
        n += f.rect.width == 4 && f.rect.height == 4 && f.colour == Colour::text();
    return n;
}

} // namespace

// A satellite received on two or more bands has a mark over its bar, the
// legend names the mark and the counts line counts the signals apart; a sky
// of one band each draws none of it, exactly as before.
TEST(SatelliteSkySystems, SatellitesOnSeveralBandsAreMarkedAndSignalsCounted) {
    const struct {
        const char* legend;
        std::vector<std::int32_t> bands; // per satellite G1, R66, E11
        int marks;
        const char* counts;
    } rows[] = {
        {"one band each", {1, 1, 1}, 0, "In view 3  Used 1"},
        {"GPS 1 on two bands", {2, 1, 1}, 1, "In view 3  Used 1  Signals 4"},
        {"two satellites on two and three bands", {2, 1, 3}, 2, "In view 3  Used 1  Signals 6"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.legend);
        std::vector<SkySatellite> sky = {{'G', 1, 40, 100, 38, true, true, r.bands[0]},
                                         {'R', 66, 20, 200, 30, true, false, r.bands[1]},
                                         {'E', 11, 60, 300, 44, true, false, r.bands[2]}};
        SatelliteTable table;
        table.setSky(std::move(sky));
        const DrawList list = drawSatelliteSky(table, kView, kLabels, fixedMeasure);
        EXPECT_EQ(bandMarks(list), r.marks);
        EXPECT_TRUE(hasText(list, QString::fromLatin1(r.counts)));
        EXPECT_EQ(hasText(list, QStringLiteral("2+ bands")), r.marks > 0);
    }
}
