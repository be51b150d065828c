#include <gtest/gtest.h>

#include "core/geometry/BorderClip.h"

using namespace vantoro;

namespace {

struct ClipCase {
    int x1, y1, x2, y2;
    TPointI x0, x255, y0, y255;
};

class BorderClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BorderClipTest, FindsTheCrossingWithEachEdge) {
    const auto c = GetParam();
    EXPECT_EQ(ClipToBorderX0(c.x1, c.y1, c.x2, c.y2), c.x0);
    EXPECT_EQ(ClipToBorderX255(c.x1, c.y1, c.x2, c.y2), c.x255);
    EXPECT_EQ(ClipToBorderY0(c.x1, c.y1, c.x2, c.y2), c.y0);
    EXPECT_EQ(ClipToBorderY255(c.x1, c.y1, c.x2, c.y2), c.y255);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, BorderClipTest,
    ::testing::Values(
        // slope 2 through the origin
        ClipCase{10, 20, 30, 60, {0, 0}, {255, 510}, {0, 0}, {127, 255}},
        // slope 10, intercept -800: (255 + 800) / 10 = 105.5
        ClipCase{100, 200, 110, 300, {0, -800}, {255, 1750}, {80, 0}, {105, 255}},
        // falling stroke
        ClipCase{0, 100, 100, 0, {0, 100}, {255, -155}, {100, 0}, {-155, 255}},
        // -1 / 1.5 truncates toward zero (to 0, not -1); 383.5 truncates to 383
        ClipCase{0, 1, 2, 4, {0, 1}, {255, 383}, {0, 0}, {169, 255}},
        // horizontal: x edges keep y2, y edges give the end
        ClipCase{10, 50, 40, 50, {0, 50}, {255, 50}, {40, 50}, {40, 50}},
        // vertical: x edges give the end, y edges keep x2
        ClipCase{70, 10, 70, 90, {70, 90}, {70, 90}, {70, 0}, {70, 255}},
        // a single point gives itself everywhere
        ClipCase{33, 44, 33, 44, {33, 44}, {33, 44}, {33, 44}, {33, 44}}));

TEST(BorderClip, AnAlmostFlatStrokeOfHugeExtentSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(ClipToBorderY0(-2000000000, 1, 2000000000, 2), (TPointI{INT32_MIN, 0}));
    EXPECT_EQ(ClipToBorderY255(-2000000000, 1, 2000000000, 2), (TPointI{INT32_MAX, 255}));
}

}  // namespace
