#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>

#include "core/geometry/BorderClip.h"

using namespace vantoro;

namespace {

struct ClipCase {
    int x1, y1, x2, y2;
    TPointI x0, x255, y0, y255;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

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

// Strokes whose crossings move by one when the intercept c = y1 - x1·m is rounded twice (x1·m
// to single precision, then the difference) instead of once; the old values are noted.
INSTANTIATE_TEST_SUITE_P(
    InterceptRoundedOnce, BorderClipTest,
    ::testing::Values(
        ClipCase{121, 205, 340, 132, {0, 245}, {255, 160}, {735, 0}, {-29, 255}},    // was 736, -28
        ClipCase{201, 438, 165, 36, {0, -1806}, {255, 1040}, {161, 0}, {184, 255}},  // was 1041
        ClipCase{466, 450, 15, 0, {0, -14}, {255, 239}, {15, 0}, {270, 255}},        // was 14
        ClipCase{83, 142, 428, 257, {0, 114}, {255, 199}, {-343, 0}, {421, 255}},    // was -342, 422
        ClipCase{123, 204, 164, 291, {0, -56}, {255, 484}, {26, 0}, {147, 255}},     // was -57
        // c is 16777219 less about 3e-11, just below halfway between the floats 16777218 and
        // 16777220; rounding it through double first lands on halfway and goes to 16777220.
        ClipCase{-1073747968, 16777218, 1073748025, 16777220, {0, 16777218}, {255, 16777218},
                 {INT32_MIN, 0}, {INT32_MIN, 255}}));

// Reference: m and c in long double, each rounded once to single precision. Up to 2^18 the
// long double arithmetic is exact, so this is the once-rounded value by another route.
struct ReferenceFit {
    float m, c;
};

ReferenceFit FitInLongDouble(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const auto m = static_cast<float>(static_cast<long double>(y2 - y1) / static_cast<long double>(x2 - x1));
    const auto c = static_cast<float>(static_cast<long double>(y1) - static_cast<long double>(x1) * m);
    return {m, c};
}

TEST(BorderClip, ManyStrokesMatchTheLongDoubleReference) {
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> near(-100, 400);
    std::uniform_int_distribution<int> far(-150000, 150000);
    for (int i = 0; i < 200000; ++i) {
        auto& pick = i % 2 ? near : far;
        const int x1 = pick(rng), y1 = pick(rng), x2 = pick(rng), y2 = pick(rng);
        if (x1 == x2 || y1 == y2) continue;
        const auto [m, c] = FitInLongDouble(x1, y1, x2, y2);
        const std::array<TPointI, 4> expected = {TPointI{0, TruncToInt(c)}, TPointI{255, TruncToInt(255.0f * m + c)},
                                                 TPointI{TruncToInt(-c / m), 0}, TPointI{TruncToInt((255.0f - c) / m), 255}};
        const std::array<TPointI, 4> got = {ClipToBorderX0(x1, y1, x2, y2), ClipToBorderX255(x1, y1, x2, y2),
                                            ClipToBorderY0(x1, y1, x2, y2), ClipToBorderY255(x1, y1, x2, y2)};
        ASSERT_EQ(got, expected) << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
    }
}

TEST(BorderClip, AnAlmostFlatStrokeOfHugeExtentSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(ClipToBorderY0(-2000000000, 1, 2000000000, 2), (TPointI{INT32_MIN, 0}));
    EXPECT_EQ(ClipToBorderY255(-2000000000, 1, 2000000000, 2), (TPointI{INT32_MAX, 255}));
}

}  // namespace
