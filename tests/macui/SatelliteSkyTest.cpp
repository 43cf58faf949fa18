#include "SatelliteSky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// Satellite labels are two characters: 14 x 15 points.
SizeF fixedMeasure(const QString& text, const Font&) {
    return SizeF{7.0f * float(text.size()), 15.0f};
}

// A view 216 high: the plot's diameter H is 180.
constexpr SizeF kView{480, 216};
constexpr float H = 180;
const SatelliteLabels kLabels{"HDOP", "HPE", "ALT"};

template <class T> std::vector<T> only(const DrawList& list) {
    std::vector<T> out;
    for (const Primitive& p : list)
        if (const T* v = std::get_if<T>(&p)) out.push_back(*v);
    return out;
}

DrawList draw(const SatelliteTable& table) {
    return drawSatelliteSky(table, kView, kLabels, fixedMeasure);
}

constexpr std::size_t kFixed = 9;  // 3 texts, 2 rings, 4 letters
constexpr std::size_t kLegend = 7; // 3 swatches (one framed) and their names, last

// The list drawn for one satellite: what stands between the fixed part of the
// picture and the legend.
DrawList satelliteOnly(const DrawList& list) {
    if (list.size() < kFixed + kLegend) return {};
    return DrawList(list.begin() + kFixed, list.end() - kLegend);
}

Text plain(QString text, PointF at) {
    return Text{std::move(text), at, Font{}, Colour::text()};
}
Text label(QString text, PointF at) {
    return Text{std::move(text), at, Font{Font::Face::Label, 12}, Colour::black()};
}

TEST(SatelliteSky, EmptyTableDrawsTextsRingsAndLetters) {
    const SatelliteTable table;
    // No dilution or altitude came yet: the labels stand without a value.
    const DrawList want = {
        plain("HDOP", {H + 20, H + 20}),
        plain("HPE", {H + 90, H + 20}),
        plain("ALT", {H + 160, H + 20}),
        Oval{{16 + H / 4, 18 + H / 4, H / 2, H / 2}, Paint::stroked(Colour::text(), 1)},
        Oval{{16, 18, H, H}, Paint::stroked(Colour::text(), 1)},
        plain("N", {H / 2 + 12, H + 18}),
        plain("S", {H / 2 + 12, 0}),
        plain("W", {0, H / 2 + 12}),
        plain("E", {H + 20, H / 2 + 12}),
    };
    const DrawList list = draw(table);
    ASSERT_EQ(list.size(), kFixed + kLegend);
    EXPECT_EQ(DrawList(list.begin(), list.begin() + kFixed), want);
}

// The two colours of the GPS-only form are named above the columns, inside
// the view, below the texts.
TEST(SatelliteSky, LegendNamesTheColoursOfTheTwelveSlots) {
    SatelliteTable table;
    table.satellite(0)->set(5, 45, 90, 30);
    const DrawList list = draw(table);
    const DrawList legend(list.end() - kLegend, list.end());
    const Font small{Font::Face::Label, 9};
    const DrawList want = {
        FillRect{{H + 30, H + 3, 9, 9}, Colour::green()},
        Text{"signal", {H + 30 + 11, H}, small, Colour::text()},
        FillRect{{H + 30 + 11 + 42 + 8, H + 3, 9, 9}, Colour::red()},
        Text{"no signal", {H + 30 + 11 + 42 + 8 + 11, H}, small, Colour::text()},
        FillRect{{H + 30 + 61 + 11 + 63 + 8 - 2, H + 3 - 2, 13, 13}, Colour::white()},
        Path{{{H + 30 + 61 + 11 + 63 + 8, H + 3},
              {H + 30 + 61 + 11 + 63 + 8 + 9, H + 3},
              {H + 30 + 61 + 11 + 63 + 8 + 9, H + 12},
              {H + 30 + 61 + 11 + 63 + 8, H + 12}},
             true,
             Paint::stroked(Colour::black(), 2)},
        Text{"used", {H + 30 + 61 + 11 + 63 + 8 + 11, H}, small, Colour::text()},
    };
    EXPECT_EQ(legend, want);
}

// A GSA of a GPS-only receiver frames the satellites the fix uses, in the
// plot and in the columns; the others keep no frame.
TEST(SatelliteSky, UsedSatellitesOfTheTwelveSlotsAreFramed) {
    SatelliteTable table;
    table.satellite(0)->set(5, 90, 0, 45);
    table.satellite(1)->set(9, 30, 90, 30);
    EXPECT_TRUE(table.setUsed({5}));
    EXPECT_FALSE(table.setUsed({5})) << "the same numbers again change nothing";
    std::vector<RectF> frames;
    for (const Path& p : only<Path>(satelliteOnly(draw(table))))
        if (p.paint == Paint::stroked(Colour::black(), 2))
            frames.push_back({p.points[0].x, p.points[0].y, p.points[1].x - p.points[0].x,
                              p.points[2].y - p.points[1].y});
    const std::vector<RectF> want = {{H / 2 + 7, H / 2 + 7.5f, 14, 15}, {H + 30, 0, 14, 15}};
    EXPECT_EQ(frames, want);
    table.reset();
    EXPECT_FALSE(table.used(5));
}

TEST(SatelliteSky, FiguresThatNeverCameShowNoValue) {
    SatelliteTable table;
    auto texts = [&] {
        const auto all = only<Text>(draw(table));
        return std::vector<QString>{all[0].text, all[1].text, all[2].text};
    };
    EXPECT_EQ(texts(), (std::vector<QString>{"HDOP", "HPE", "ALT"}));
    table.setAltitude(0);
    EXPECT_EQ(texts(), (std::vector<QString>{"HDOP", "HPE", "ALT 0'"})) << "0 m is an altitude";
    table.setDop(2.0f, 1.0f, 1.5f);
    EXPECT_EQ(texts(), (std::vector<QString>{"HDOP  1.0", "HPE 24'", "ALT 0'"}));
    table.reset();
    EXPECT_EQ(texts(), (std::vector<QString>{"HDOP", "HPE", "ALT"}));
}

TEST(SatelliteSky, TextsInFeetAndMetres) {
    struct Case {
        const char* legend;
        float hDop;
        float altitudeFeet;
        bool meters;
        QString hdop, hpe, alt;
    };
    const float feet100m = 100 * kFeetPerMetre; // 328.083984 in floats
    const Case cases[] = {
        {"HDOP 1.2 in feet", 1.2f, 0, false, "HDOP  1.2", "HPE 29'", "ALT 0'"},
        {"HDOP 1.2 in metres", 1.2f, 0, true, "HDOP  1.2", "HPE 8m", "ALT 0m"},
        {"100 m in feet", 0, feet100m, false, "HDOP", "HPE", "ALT 328'"},
        {"100 m in metres", 0, feet100m, true, "HDOP", "HPE", "ALT 100m"},
        {"below sea level", 0, -50.7f, false, "HDOP", "HPE", "ALT -50'"},
        {"two-digit HDOP", 12.34f, 0, false, "HDOP 12.3", "HPE 302'", "ALT 0'"},
        {"absurd altitude saturates", 0, 1e30f, false, "HDOP", "HPE", "ALT 2147483520'"},
    };
    for (const Case& c : cases) {
        SatelliteTable table;
        table.setDop(0, c.hDop, 0);
        table.setAltitude(c.altitudeFeet);
        table.setMeters(c.meters);
        const auto texts = only<Text>(draw(table));
        ASSERT_GE(texts.size(), 3u) << c.legend;
        EXPECT_EQ(texts[0].text, c.hdop) << c.legend;
        EXPECT_EQ(texts[1].text, c.hpe) << c.legend;
        EXPECT_EQ(texts[2].text, c.alt) << c.legend;
    }
}

TEST(SatelliteSky, MarkerPlacedByAzimuthAndElevation) {
    struct Case {
        const char* legend;
        int elevation;
        int azimuth;
        PointF box; // lower-left corner of the marker box
    };
    // The box stands half a label up and right of the satellite's point p.
    const Case cases[] = {
        {"zenith, any azimuth", 90, 123, {H / 2 + 7, H / 2 + 7.5f}},
        {"horizon east", 0, 90, {H + 7, H / 2 + 7.5f}},
        {"horizon north", 0, 0, {H / 2 + 7, H + 7.5f}},
        {"horizon west", 0, 270, {0 + 7, H / 2 + 7.5f}},
        {"45 degrees south", 45, 180, {H / 2 + 7, H / 4 + 7.5f}},
    };
    for (const Case& c : cases) {
        SatelliteTable table;
        table.satellite(0)->set(7, c.elevation, c.azimuth, 40);
        const auto boxes = only<FillRect>(satelliteOnly(draw(table)));
        ASSERT_EQ(boxes.size(), 3u) << c.legend; // marker, column label box, bar
        EXPECT_NEAR(boxes[0].rect.x, c.box.x, 1e-3) << c.legend;
        EXPECT_NEAR(boxes[0].rect.y, c.box.y, 1e-3) << c.legend;
        EXPECT_EQ(boxes[0].rect.width, 14) << c.legend;
        EXPECT_EQ(boxes[0].rect.height, 15) << c.legend;
    }
}

TEST(SatelliteSky, MarkerAndColumnOfOneSatellite) {
    SatelliteTable table;
    table.satellite(3)->set(5, 90, 0, 45);
    // Column of slot 3: x = H + 30 + 3 * (14 + 2); a strength of 45 is half the plot.
    const float x = H + 30 + 3 * 16;
    const DrawList want = {
        FillRect{{H / 2 + 7, H / 2 + 7.5f, 14, 15}, Colour::green()},
        label("05", {H / 2 + 7, H / 2 + 7.5f}),
        FillRect{{x, 0, 14, 15}, Colour::green()},
        label("05", {x, 0}),
        FillRect{{x, 17, 14, H / 2}, Colour::green()},
    };
    EXPECT_EQ(satelliteOnly(draw(table)), want);
}

TEST(SatelliteSky, StrengthZeroIsRedWithNoBarAndOneIsGreen) {
    struct Case {
        const char* legend;
        int strength;
        Colour colour;
        float bar;
    };
    const Case cases[] = {
        {"not tracked", 0, Colour::red(), 0},
        {"weakest", 1, Colour::green(), H / 90},
        {"garbled negative", -5, Colour::red(), 0},
    };
    for (const Case& c : cases) {
        SatelliteTable table;
        table.satellite(0)->set(12, 30, 200, c.strength);
        const auto boxes = only<FillRect>(satelliteOnly(draw(table)));
        ASSERT_EQ(boxes.size(), 3u) << c.legend;
        for (const FillRect& b : boxes)
            EXPECT_EQ(b.colour, c.colour) << c.legend << ' ' << b;
        EXPECT_EQ(boxes[2].rect.height, c.bar) << c.legend;
    }
}

// Wild values from the line: the marker stays in the plot and the column's bar
// between its label and the top of the view.
TEST(SatelliteSky, WildElevationAndStrengthStayInsideTheView) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    for (const int elevation : {kMin, -1, 0, 90, 91, kMax}) {
        for (const int strength : {kMin, -1, 0, 50, 99, kMax}) {
            SCOPED_TRACE("elevation " + std::to_string(elevation) + ", strength " +
                         std::to_string(strength));
            SatelliteTable table;
            table.satellite(0)->set(7, elevation, 45, strength);
            for (const FillRect& box : only<FillRect>(satelliteOnly(draw(table)))) {
                EXPECT_GE(box.rect.x, 0);
                EXPECT_GE(box.rect.y, 0);
                EXPECT_GE(box.rect.height, 0);
                EXPECT_LE(box.rect.x + box.rect.width, kView.width);
                EXPECT_LE(box.rect.y + box.rect.height, kView.height);
            }
        }
    }
}

TEST(SatelliteSky, SlotsKeepTheirColumnsAndSkipEmptyOnes) {
    SatelliteTable table;
    table.satellite(0)->set(2, 10, 10, 30);
    table.satellite(1)->set(0, 50, 50, 50);    // empty slot: nothing at all
    table.satellite(2)->set(14, -3, 100, 20);  // below the horizon: a column only
    table.satellite(11)->set(131, 20, 300, 0); // three digits are wider
    const DrawList list = satelliteOnly(draw(table));

    std::vector<std::pair<QString, PointF>> columns;
    for (const Text& t : only<Text>(list))
        if (t.at.y == 0) columns.push_back({t.text, t.at});
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], std::make_pair(QString("02"), PointF{H + 30, 0}));
    EXPECT_EQ(columns[1], std::make_pair(QString("14"), PointF{H + 30 + 2 * 16, 0}));
    // Every column stands at its slot's place, two digits (14) and a gap (2) apart.
    EXPECT_EQ(columns[2], std::make_pair(QString("131"), PointF{H + 30 + 11 * 16, 0}));

    // Markers: slots 0 and 11 only (labels drawn above the bottom edge).
    int markers = 0;
    for (const Text& t : only<Text>(list))
        markers += t.at.y > 0;
    EXPECT_EQ(markers, 2);
}

// The column labels of the twelve slots never cover each other, whatever
// widths their numbers have.
TEST(SatelliteSky, ColumnLabelsDoNotCoverEachOther) {
    const struct {
        const char* legend;
        std::vector<int> numbers; // slot by slot; 0 leaves a slot empty
    } rows[] = {
        {"SBAS and QZSS numbers before two-digit ones", {123, 5, 193, 7, 8}},
        {"three digits in every slot",
         {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131}},
        {"a three-digit number after an empty slot", {1, 0, 138, 2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.legend);
        SatelliteTable table;
        for (std::size_t i = 0; i < row.numbers.size(); ++i)
            table.satellite(int(i))->set(row.numbers[i], -1, 0, 30);
        std::vector<Text> columns;
        for (const Text& t : only<Text>(satelliteOnly(draw(table))))
            if (t.at.y == 0) columns.push_back(t);
        for (std::size_t i = 1; i < columns.size(); ++i)
            EXPECT_GE(columns[i].at.x,
                      columns[i - 1].at.x + fixedMeasure(columns[i - 1].text, Font{}).width)
                << columns[i - 1].text.toStdString() << " and " << columns[i].text.toStdString();
    }
}

TEST(SatelliteTable, SlotsAndValues) {
    SatelliteTable table;
    for (int bad : {-1, 12, 13, -2147483647 - 1})
        EXPECT_EQ(table.satellite(bad), nullptr) << bad;
    ASSERT_NE(table.satellite(0), nullptr);
    ASSERT_NE(table.satellite(11), nullptr);

    table.satellite(11)->set(31, 45, 270, 38);
    EXPECT_EQ(table.satellite(11)->degrees(), 270);
    table.clear();
    EXPECT_EQ(*table.satellite(11), Satellite{});

    EXPECT_TRUE(table.setDop(2.0f, 1.2f, 1.6f));
    EXPECT_FALSE(table.setDop(2.0f, 1.2f, 1.6f));
    EXPECT_FLOAT_EQ(table.epe(), 29.4f);
    EXPECT_TRUE(table.setAltitude(328.1f));
    EXPECT_FALSE(table.setAltitude(328.1f));

    table.satellite(4)->set(9, 1, 2, 3);
    table.reset();
    EXPECT_EQ(*table.satellite(4), Satellite{});
    EXPECT_EQ(table.altitude(), 0);
    EXPECT_EQ(table.pDop(), 0);
    EXPECT_EQ(table.hDop(), 0);
    EXPECT_EQ(table.vDop(), 0);
}

} // namespace
