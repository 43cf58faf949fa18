#include "DataReadyLamp.h"

#include <gtest/gtest.h>

namespace {

TEST(DataReadyLamp, GeometryAndColoursOfTheThreeStates) {
    struct Case {
        const char* legend;
        int state;
        Colour disc;
        Colour dot;
    };
    const Case cases[] = {
        {"no data", 0, Colour::red(), Colour::black()},
        {"undecoded", 1, Colour::yellow(), Colour::black()},
        {"decoded", 2, Colour::green(), Colour::white()},
    };
    for (const Case& c : cases) {
        DataReadyLamp lamp;
        lamp.setState(static_cast<DataReady>(c.state));
        // A 20 x 20 view: centre (10, 10), disc inscribed in (2, 2, 18, 18), ring of
        // radius 9 and 3 wide, centre dot of radius 2.25 with a 1-wide white outline.
        const DrawList want = {
            Oval{{2, 2, 18, 18}, Paint::filled(c.disc)},
            Arc{{10, 10}, 9, 0, 359, Paint::stroked(Colour::white(), 3)},
            Arc{{10, 10}, 2.25f, 0, 359, Paint::filled(c.dot)},
            Arc{{10, 10}, 2.25f, 0, 359, Paint::stroked(Colour::white(), 1)},
        };
        EXPECT_EQ(lamp.draw({0, 0, 20, 20}), want) << c.legend;
    }
}

TEST(DataReadyLamp, FractionalOriginIsTruncatedAndRadiiFollowTheHeight) {
    DataReadyLamp lamp;
    // Origin (0.5, 0.5) counts as (0, 0); a wide view keeps round radii from its height.
    const DrawList list = lamp.draw({0.5f, 0.5f, 40, 20});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(std::get<Oval>(list[0]).rect, (RectF{2, 2, 38, 18}));
    const Arc ring = std::get<Arc>(list[1]);
    EXPECT_EQ(ring.centre, (PointF{20, 10}));
    EXPECT_EQ(ring.radius, 9);
    EXPECT_EQ(std::get<Arc>(list[2]).radius, 2.25f);
}

TEST(DataReadyLamp, SameStateTwiceIsNoChange) {
    DataReadyLamp lamp;
    EXPECT_FALSE(lamp.setState(DataReady::kNoData)); // red from the start
    EXPECT_TRUE(lamp.setState(DataReady::kDecoded));
    EXPECT_FALSE(lamp.setState(DataReady::kDecoded));
    EXPECT_TRUE(lamp.setState(DataReady::kUndecoded));
    EXPECT_EQ(lamp.state(), DataReady::kUndecoded);
}

} // namespace
