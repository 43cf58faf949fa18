#include "CompassTape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Fixed text sizes: 6 points per character at every font size, 12 high.
SizeF fixedMeasure(const QString& text, const Font&) {
    return SizeF{6.0f * float(text.size()), 12.0f};
}

// A 180 x 30 tape: with a range of 90 each degree is 2 points wide.
constexpr RectF kTape{0, 0, 180, 30};

template <class T> std::vector<T> only(const DrawList& list) {
    std::vector<T> out;
    for (const Primitive& p : list)
        if (const T* v = std::get_if<T>(&p)) out.push_back(*v);
    return out;
}

struct Tick {
    float x;
    float top;
    bool operator==(const Tick&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tick& t) {
    return out << "tick at " << t.x << " to " << t.top;
}

// The ticks of a draw list: open black paths of two points standing on the bottom.
std::vector<Tick> ticks(const DrawList& list) {
    std::vector<Tick> out;
    for (const Path& p : only<Path>(list))
        if (!p.closed && p.points.size() == 2) out.push_back({p.points[0].x, p.points[1].y});
    return out;
}

CompassTape tapeAt(unsigned heading, int range) {
    CompassTape tape;
    tape.setRange(range);
    tape.setHeading(heading);
    return tape;
}

TEST(CompassTape, HeadingZeroRange90LabelsAndTicks) {
    const DrawList list = tapeAt(0, 90).draw(kTape, fixedMeasure);

    // Labels: "330" at -30 degrees (x = 15 * 2), "-N-" at 0 (x = 45 * 2), "030" at 30.
    // A bearing's font is 6 points smaller than the tape and stands 3 points up; a
    // cardinal letter's 3 smaller, 1 up.
    const std::vector<Text> expected = {
        {"330", {30 - 9, 3}, {Font::Face::Label, 24}, Colour::text()},
        {"-N-", {90 - 9, 1}, {Font::Face::Label, 27}, Colour::text()},
        {"030", {150 - 9, 3}, {Font::Face::Label, 24}, Colour::text()},
    };
    EXPECT_EQ(only<Text>(list), expected);

    // Angles -45 .. 40 in steps of 5, written out by bearing: long ticks (a third
    // of the height) at the multiples of 10 that are not multiples of 30, short
    // ones (a sixth) elsewhere, so 330 and 0 under their labels are short.
    const std::vector<Tick> want = {
        {0, 5},    // 315
        {10, 10},  // 320
        {20, 5},   // 325
        {30, 5},   // 330
        {40, 5},   // 335
        {50, 10},  // 340
        {60, 5},   // 345
        {70, 10},  // 350
        {80, 5},   // 355
        {90, 5},   // 0
        {100, 5},  // 5
        {110, 10}, // 10
        {120, 5},  // 15
        {130, 10}, // 20
        {140, 5},  // 25
        {150, 5},  // 30
        {160, 5},  // 35
        {170, 10}, // 40
    };
    EXPECT_EQ(ticks(list), want);

    // Ticks are black and 2 wide.
    for (const Path& p : only<Path>(list))
        if (!p.closed) {
            EXPECT_EQ(p.paint, Paint::stroked(Colour::text(), 2)) << p;
        }
}

TEST(CompassTape, OrderBackgroundThenTapeThenPointerAndFrame) {
    const DrawList list = tapeAt(0, 90).draw(kTape, fixedMeasure);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list.front(), Primitive(FillRect{kTape, Colour::background()}));

    const Path pointer{{{82.5f, 0}, {90, 10}, {97.5f, 0}}, true, Paint::filled(Colour::text())};
    EXPECT_EQ(list[list.size() - 2], Primitive(pointer));

    const Path frame{
        {{0, 0}, {180, 0}, {180, 30}, {0, 30}}, true, Paint::stroked(Colour::controlShadow(), 2)};
    EXPECT_EQ(list.back(), Primitive(frame));
}

TEST(CompassTape, HeadingUnderThePointerIsCentred) {
    struct Case {
        const char* legend;
        unsigned heading;
        float variation;
        QString label;
    };
    const Case cases[] = {
        {"south", 180, 0, "-S-"},
        {"east", 90, 0, "-E-"},
        {"west", 270, 0, "-W-"},
        {"bearing 120", 120, 0, "120"},
        {"variation 10.7 counts as 10", 130, 10.7f, "120"},
        {"negative variation", 110, -10.2f, "120"},
    };
    for (const Case& c : cases) {
        CompassTape tape = tapeAt(c.heading, 90);
        tape.setVariation(c.variation);
        const DrawList list = tape.draw(kTape, fixedMeasure);
        const auto labels = only<Text>(list);
        const auto centre = std::find_if(labels.begin(), labels.end(),
                                         [](const Text& t) { return t.at.x == 90 - 9; });
        ASSERT_NE(centre, labels.end()) << c.legend;
        EXPECT_EQ(centre->text, c.label) << c.legend;
    }
}

TEST(CompassTape, OffsetRectangleShiftsEverything) {
    const RectF r{10, 5, 180, 30};
    const DrawList list = tapeAt(0, 90).draw(r, fixedMeasure);
    const auto labels = only<Text>(list);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].at, (PointF{10 + 90 - 9, 5 + 1}));
    const auto t = ticks(list);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), (Tick{10, 5 + 5}));
}

TEST(CompassTape, EmptyOrNegativeRangeDrawsOnlyBackgroundPointerAndFrame) {
    for (int range : {0, -1, -90}) {
        const DrawList list = tapeAt(0, range).draw(kTape, fixedMeasure);
        ASSERT_EQ(list.size(), 3u) << "range " << range;
        EXPECT_TRUE(std::holds_alternative<FillRect>(list[0])) << "range " << range;
        EXPECT_TRUE(only<Text>(list).empty()) << "range " << range;
        EXPECT_TRUE(ticks(list).empty()) << "range " << range;
    }
}

TEST(CompassTape, DrawsNothingUntilEnabled) {
    CompassTape tape;
    EXPECT_TRUE(tape.draw(kTape, fixedMeasure).empty());
    // A range stored while disabled does not enable the tape.
    EXPECT_TRUE(tape.setRange(90));
    EXPECT_TRUE(tape.draw(kTape, fixedMeasure).empty());
    EXPECT_TRUE(tape.setHeading(0)); // equal to the initial heading, but enables
    EXPECT_FALSE(tape.draw(kTape, fixedMeasure).empty());
    EXPECT_TRUE(tape.disable());
    EXPECT_TRUE(tape.draw(kTape, fixedMeasure).empty());
}

TEST(CompassTape, SettersAnswerWhetherThePictureChanged) {
    CompassTape tape;
    EXPECT_TRUE(tape.setHeading(42));
    EXPECT_FALSE(tape.setHeading(42)); // same heading while enabled
    EXPECT_TRUE(tape.setHeading(43));
    EXPECT_FALSE(tape.setVariation(0));
    EXPECT_TRUE(tape.setVariation(1.5f));
    EXPECT_TRUE(tape.disable());
    EXPECT_TRUE(tape.setHeading(43)); // same heading, but it was disabled
    EXPECT_TRUE(tape.enabled());
    EXPECT_TRUE(tape.disable());
    EXPECT_TRUE(tape.setVariation(1.5f)); // same variation re-enables too
    EXPECT_TRUE(tape.enabled());
    EXPECT_FALSE(tape.setRange(CompassTape::kDefaultRange));
    EXPECT_TRUE(tape.setRange(90));
    EXPECT_FALSE(tape.setRange(90));
}

// Every label is a bearing 0..359 (or a cardinal point, "-N-"), whatever the
// heading, range and variation.
TEST(CompassTape, LabelsAreBearingsZeroTo359) {
    struct Case {
        const char* legend;
        unsigned heading;
        int range;
        float variation;
        std::size_t labels;
    };
    const Case cases[] = {
        {"720 degrees from -360: each bearing twice", 0, 720, 0, 24},
        {"a heading above 2^31: no signed overflow", 4294967295u, 90, 0, 3},
        {"a variation that is not a number counts as none", 4294967295u, 90,
         std::numeric_limits<float>::quiet_NaN(), 3},
        {"a variation far beyond a turn", 10, 90, -1e9f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        CompassTape tape = tapeAt(c.heading, c.range);
        tape.setVariation(c.variation);
        const auto labels = only<Text>(tape.draw(kTape, fixedMeasure));
        EXPECT_EQ(labels.size(), c.labels);
        for (const Text& t : labels) {
            const bool cardinal = t.text.startsWith('-') && t.text.endsWith('-');
            const bool bearing = t.text.size() == 3 && t.text.toInt() >= 0 && t.text.toInt() < 360;
            EXPECT_TRUE(cardinal || bearing) << t;
        }
    }
}

} // namespace
