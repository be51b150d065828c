#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "core/geometry/Coordinates.h"
#include "core/geometry/PointGenerators.h"

using namespace vantoro;

namespace {

using Positions = std::vector<std::pair<int, int>>;

Positions PositionsOf(const TDrawObject& list) {
    Positions out;
    for (const auto& p : list) out.emplace_back(p.X, p.Y);
    return out;
}

// Every generated point carries only its position.
void ExpectPositionOnly(const TDrawObject& list) {
    for (const auto& p : list) {
        EXPECT_EQ(p.Kind, 0);
        EXPECT_EQ(p.Color, 0);
        EXPECT_EQ(p.State, 0);
        EXPECT_EQ(p.Blank, 0);
    }
}

double Distance(const TPointRecord& a, const TPointRecord& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Angle of (x, y) about the centre in [0, 2 pi), growing clockwise on the screen (y down).
double ScreenAngle(const TPointRecord& p, double cx, double cy) {
    const double a = std::atan2(p.Y - cy, p.X - cx);
    return a < 0 ? a + 2 * M_PI : a;
}

struct LineCase {
    int x1, y1, x2, y2, spacing;
    Positions expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") spacing " << c.spacing;
}

class LinePointsTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePointsTest, AppendsPointsStrictlyBetweenTheEnds) {
    const auto& c = GetParam();
    TDrawObject list;
    LinePoints(c.x1, c.y1, c.x2, c.y2, c.spacing, list);
    EXPECT_EQ(PositionsOf(list), c.expected);
    ExpectPositionOnly(list);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinePointsTest,
    ::testing::Values(
        LineCase{0, 0, 100, 0, 20, {{20, 0}, {40, 0}, {60, 0}, {80, 0}}},
        LineCase{0, 0, 100, 0, 100, {}},  // not longer than the spacing
        LineCase{100, 7, 0, 7, 30, {{70, 7}, {40, 7}, {10, 7}}},  // counts down
        LineCase{5, 0, 5, 50, 20, {{5, 20}, {5, 40}}},
        LineCase{5, 50, 5, 0, 25, {{5, 25}}},
        LineCase{0, 0, 100, 50, 20, {{20, 10}, {40, 20}, {60, 30}, {80, 40}}},
        LineCase{0, 0, 50, 100, 20, {{10, 20}, {20, 40}, {30, 60}, {40, 80}}},  // steep
        LineCase{50, 100, 0, 0, 20, {{40, 80}, {30, 60}, {20, 40}, {10, 20}}},  // steep, backwards
        LineCase{0, 0, 30, 10, 3, {{3, 1}, {6, 2}, {9, 3}, {12, 4}, {15, 5}, {18, 6}, {21, 7}, {24, 8}, {27, 9}}},
        LineCase{0, 0, 20, 5, 20, {}},   // the longer axis is not longer than the spacing
        LineCase{0, 0, 3, 10, 10, {}},   // steep and not longer
        // Spacing 1 near 45 degrees: the step f / n is 0; the generator steps by 1 instead of
        // looping for ever.
        LineCase{0, 0, 10, 10, 1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        LineCase{0, 0, 5, 10, 1, {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}, {4, 8}, {4, 9}}},
        LineCase{10, 0, 0, 10, 1, {{9, 1}, {8, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {2, 8}, {1, 9}}},
        // A spacing below 1 (only from a damaged settings file) is taken as 1.
        LineCase{0, 0, 5, 0, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        LineCase{0, 3, 0, 0, -7, {{0, 2}, {0, 1}}},
        LineCase{0, 0, 4, 4, 0, {{1, 1}, {2, 2}, {3, 3}}}));

// Lines whose points move by one pixel when the intercept c = y1 - x1·m is rounded twice (x1·m
// to single precision, then the difference) instead of once; the old points are noted.
INSTANTIATE_TEST_SUITE_P(
    InterceptRoundedOnce, LinePointsTest,
    ::testing::Values(
        // was (122, 14), (102, 12)
        LineCase{162, 19, 82, 11, 20, {{142, 17}, {122, 15}, {102, 13}}},
        // was (420, 32)
        LineCase{471, 49, 402, 26, 16, {{454, 43}, {437, 37}, {420, 31}, {403, 26}}},
        // was (373, 297)
        LineCase{368, 308, 378, 286, 11, {{372, 297}}},
        // steep: every x was one more
        LineCase{19, 377, 40, 223, 20, {{21, 355}, {24, 333}, {27, 311}, {30, 289}, {33, 267}, {36, 245}}},
        LineCase{87, 166, 37, 256, 19, {{77, 184}, {67, 202}, {57, 220}, {47, 238}}},
        // falling: every y was one more
        LineCase{440, 265, 349, 342, 17, {{427, 275}, {414, 286}, {401, 297}, {388, 308}, {375, 319}, {362, 330}}}));

// Reference: the same walk with m and c computed in long double and each rounded once to
// single precision (exact for coordinates below 2^18), the points then in single precision.
Positions ReferenceLinePoints(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t e) {
    const int64_t dx = x2 - x1, dy = y2 - y1, g = std::llabs(dx), f = std::llabs(dy);
    Positions out;
    if (f <= e && g <= e) return out;
    const auto m = static_cast<float>(static_cast<long double>(dy) / static_cast<long double>(dx));
    const auto c = static_cast<float>(static_cast<long double>(y1) - static_cast<long double>(x1) * m);
    const auto n = static_cast<int64_t>(static_cast<double>(dy) /
                                        std::sin(std::atan2(static_cast<double>(dy), static_cast<double>(dx))) /
                                        static_cast<double>(e));
    if (f > g) {
        const int64_t u = std::max<int64_t>(f / n, 1) * (dy > 0 ? 1 : -1);
        for (int64_t y = y1 + u; dy > 0 ? y < y2 : y > y2; y += u)
            out.emplace_back(static_cast<int>(std::trunc((static_cast<float>(y) - c) / m)), static_cast<int>(y));
    } else {
        const int64_t w = std::max<int64_t>(g / n, 1) * (dx > 0 ? 1 : -1);
        for (int64_t x = x1 + w; dx > 0 ? x < x2 : x > x2; x += w)
            out.emplace_back(static_cast<int>(x), static_cast<int>(std::trunc(m * static_cast<float>(x) + c)));
    }
    return out;
}

TEST(LinePoints, ManySlopedLinesMatchTheLongDoubleReference) {
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> canvas(0, 511);
    std::uniform_int_distribution<int> far(-100000, 100000);
    std::uniform_int_distribution<int> reach(-600, 600);
    std::uniform_int_distribution<int> spacing(1, 40);
    for (int i = 0; i < 40000; ++i) {
        const bool onCanvas = i % 2 == 0;
        const int x1 = onCanvas ? canvas(rng) : far(rng), y1 = onCanvas ? canvas(rng) : far(rng);
        const int x2 = onCanvas ? canvas(rng) : x1 + reach(rng), y2 = onCanvas ? canvas(rng) : y1 + reach(rng);
        const int e = spacing(rng);
        if (x1 == x2 || y1 == y2) continue;
        TDrawObject list;
        LinePoints(x1, y1, x2, y2, e, list);
        ASSERT_EQ(PositionsOf(list), ReferenceLinePoints(x1, y1, x2, y2, e))
            << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") spacing " << e;
    }
}

TEST(LinePoints, AppendsAfterWhatTheListAlreadyHolds) {
    TDrawObject list(1);
    list[0].X = 999;
    list[0].Kind = 2;
    LinePoints(0, 0, 0, 30, 10, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].X, 999);
    EXPECT_EQ(list[0].Kind, 2);
    EXPECT_EQ(PositionsOf(list)[2], std::make_pair(0, 20));
}

TEST(EllipsePoints, AFlatBoxGivesNothing) {
    for (const auto& box : {std::vector<int>{0, 5, 100, 5}, {7, 0, 7, 90}, {3, 3, 3, 3}}) {
        TDrawObject list;
        EllipsePoints(box[0], box[1], box[2], box[3], 5, list);
        EXPECT_TRUE(list.empty());
    }
}

TEST(EllipsePoints, RunsOnceRoundFromTheRightThroughBottomLeftAndTopAndCloses) {
    struct Case {
        int x1, y1, x2, y2, spacing;
    };
    for (const Case c : {Case{0, 0, 100, 60, 10}, Case{100, 60, 0, 0, 10}, Case{20, 300, 420, 40, 7},
                         Case{-40, -40, 40, 40, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        TDrawObject list;
        EllipsePoints(c.x1, c.y1, c.x2, c.y2, c.spacing, list);
        ASSERT_GE(list.size(), 4u);
        ExpectPositionOnly(list);
        const double cx = c.x1 + (c.x2 - c.x1) / 2, cy = c.y1 + (c.y2 - c.y1) / 2;
        const double ha = std::abs(c.x2 - c.x1) / 2.0, hb = std::abs(c.y2 - c.y1) / 2.0;

        // Starts at the right end of the horizontal axis and ends on its first point.
        EXPECT_EQ(list.front().Y, static_cast<int>(cy));
        EXPECT_GE(list.front().X, cx + ha - 1);
        EXPECT_EQ(list.back(), list.front());

        const double spacing = std::max(c.spacing, 1);
        for (size_t i = 0; i < list.size(); ++i) {
            // On the outline, up to the truncation of each coordinate.
            const double u = (list[i].X - cx) / ha, v = (list[i].Y - cy) / hb;
            EXPECT_NEAR(std::hypot(u, v), 1.0, 2.0 / std::min(ha, hb)) << i;
            if (i == 0) continue;
            // Thinned to the spacing (the closing point may be nearer), never repeated.
            EXPECT_FALSE(list[i].X == list[i - 1].X && list[i].Y == list[i - 1].Y) << i;
            if (i + 1 < list.size()) {
                EXPECT_GE(Distance(list[i], list[i - 1]), spacing) << i;
                // Clockwise on the screen: right, bottom, left, top (truncation can put two
                // points on one axis line, at the same angle).
                EXPECT_GE(ScreenAngle(list[i], cx, cy), ScreenAngle(list[i - 1], cx, cy)) << i;
            }
        }
    }
}

TEST(EllipsePoints, ThinsTruncatedRepeatsOfATinyBox) {
    // 3 x 2 box, centre (1, 1): two quarter steps give the raw outline
    // (2,1) (1,1) (1,2) | (0,1) (0,1) | (0,1) (0,0) (1,0) | (1,0) (2,1); the repeats go and the
    // outline already ends on its first point.
    TDrawObject list;
    EllipsePoints(0, 0, 3, 2, 1, list);
    EXPECT_EQ(PositionsOf(list), (Positions{{2, 1}, {1, 1}, {1, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 1}}));
}

TEST(EllipsePoints, ReversedCornersGiveTheSameOutline) {
    TDrawObject a, b;
    EllipsePoints(0, 0, 100, 60, 10, a);
    EllipsePoints(100, 60, 0, 0, 10, b);
    EXPECT_EQ(a, b);
}

TEST(EllipsePoints, LeavesPointsAlreadyInTheListAlone) {
    TDrawObject list(2);  // two equal points that thinning would merge if it reached them
    EllipsePoints(0, 0, 100, 60, 10, list);
    ASSERT_GT(list.size(), 4u);
    EXPECT_EQ(list[0], TPointRecord{});
    EXPECT_EQ(list[1], TPointRecord{});
    EXPECT_EQ(PositionsOf(list)[2], std::make_pair(100, 30));
    EXPECT_EQ(list.back(), list[2]);  // closed on its own first point
}

TEST(ArcPoints, SweepsFromTheStartDirectionToTheEndDirection) {
    struct Case {
        int ex, ey;
        double fromAngle, toAngle;  // screen angles swept, counting clockwise from the start at 0
    };
    // About (100, 100) from (150, 100). Straight up counts as 3/2 pi, so the arc turns the long
    // way through the bottom and the left; just right of straight up (atan2 about -1.55) it
    // turns back through the upper right.
    TDrawObject up, nearUp;
    ArcPoints(100, 100, 150, 100, 100, 50, 10, up);
    ArcPoints(100, 100, 150, 100, 101, 50, 10, nearUp);
    for (const auto* list : {&up, &nearUp}) {
        ASSERT_GE(list->size(), 2u);
        EXPECT_EQ(PositionsOf(*list).front(), std::make_pair(150, 100));
        ExpectPositionOnly(*list);
        for (size_t i = 1; i < list->size(); ++i) {
            EXPECT_GE(Distance((*list)[i], (*list)[i - 1]), 10) << i;
            EXPECT_NEAR(std::hypot((*list)[i].X - 100, (*list)[i].Y - 100), 50, 1.5) << i;
        }
    }
    // Long way: angles grow from 0 to about 3/2 pi, passing the bottom (100, 150) and left (50, 100).
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_GT(ScreenAngle(up[i], 100, 100), ScreenAngle(up[i - 1], 100, 100) - 1e-9) << i;
    EXPECT_NEAR(ScreenAngle(up.back(), 100, 100), 1.5 * M_PI, 10.0 / 50);
    EXPECT_NEAR(static_cast<double>(up.size()), 0.75 * 2 * M_PI * 50 / 10, 1.5);  // 3/4 turn, every 10
    // Short way: every point in the upper right quarter, angles falling from 2 pi to 3/2 pi.
    for (size_t i = 1; i < nearUp.size(); ++i) {
        EXPECT_GE(nearUp[i].X, 100);
        EXPECT_LE(nearUp[i].Y, 100);
    }
    EXPECT_LT(nearUp.size(), 10u);
}

TEST(ArcPoints, LeftStartTurnsBackToTheBottom) {
    // From straight left (pi) to straight down (pi / 2): the angle falls, through the lower left.
    TDrawObject list;
    ArcPoints(100, 100, 60, 100, 100, 180, 5, list);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(PositionsOf(list).front(), std::make_pair(60, 100));
    for (const auto& p : list) {
        EXPECT_LE(p.X, 100);
        EXPECT_GE(p.Y, 100);
    }
    EXPECT_NEAR(list.back().X, 100, 5);
    EXPECT_NEAR(list.back().Y, 140, 1);
}

TEST(ArcPoints, GivesNothingWithoutARadiusOrAnEndDirectionOrAnAngle) {
    TDrawObject list;
    ArcPoints(10, 10, 10, 10, 50, 50, 5, list);    // start on the centre
    ArcPoints(10, 10, 50, 10, 10, 10, 5, list);    // end on the centre
    ArcPoints(10, 10, 50, 10, 90, 10, 5, list);    // same direction: nothing to sweep
    EXPECT_TRUE(list.empty());
}

TEST(PolygonPoints, TakesEachCornerWhenTheChordComesWithinOneOfTheSide) {
    struct Case {
        int sides;
        Positions expected;
    };
    const Case cases[] = {
        {4, {{101, 149}, {50, 102}, {95, 50}, {149, 94}, {101, 149}}},
        {3, {{76, 144}, {71, 58}, {149, 94}, {76, 144}}},
        {6, {{125, 142}, {76, 144}, {50, 103}, {71, 59}, {120, 54}, {149, 93}, {125, 142}}},
        // Fewer than 3 sides (only from a damaged settings file) are taken as 3.
        {2, {{76, 144}, {71, 58}, {149, 94}, {76, 144}}},
        {-5, {{76, 144}, {71, 58}, {149, 94}, {76, 144}}},
    };
    for (const auto& c : cases) {
        TDrawObject list;
        PolygonPoints(100, 100, 150, 100, c.sides, list);
        EXPECT_EQ(PositionsOf(list), c.expected) << c.sides << " sides";
        ExpectPositionOnly(list);
    }
}

// Every step of the walk evaluated, as the corners are defined.
TDrawObject PolygonByEveryStep(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sides) {
    TDrawObject list;
    sides = std::max<int32_t>(sides, 3);
    const double r2 = std::pow(double(cx) - px, 2) + std::pow(double(cy) - py, 2);
    if (r2 == 0) return list;
    const double r = std::sqrt(r2);
    const double side = 2 * r * std::sin(3.1416 / sides);
    double lastX = cx + r, lastY = cy;
    for (double t = 0; t <= 6.2832; t += 0.001) {
        const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
        const double d = std::sqrt((x - lastX) * (x - lastX) + (y - lastY) * (y - lastY));
        if (TruncToInt(side - d) == 0) {
            lastX = x;
            lastY = y;
            TPointRecord p;
            p.X = TruncToInt(x);
            p.Y = TruncToInt(y);
            list.push_back(p);
        }
    }
    if (!list.empty()) list.push_back(list.front());
    return list;
}

TEST(PolygonPoints, SteppingOverAnglesThatCannotBeCornersChangesNoCorner) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> centre(-600, 1200), radius(1, 700), sides(3, 60);
    std::uniform_real_distribution<double> angle(0, 6.3);
    for (int i = 0; i < 3000; ++i) {
        const int32_t cx = centre(rng), cy = centre(rng), r = radius(rng), n = sides(rng);
        const double a = angle(rng);
        const int32_t px = cx + static_cast<int32_t>(r * std::cos(a)), py = cy + static_cast<int32_t>(r * std::sin(a));
        TDrawObject list;
        PolygonPoints(cx, cy, px, py, n, list);
        ASSERT_EQ(PositionsOf(list), PositionsOf(PolygonByEveryStep(cx, cy, px, py, n)))
            << cx << "," << cy << " " << px << "," << py << " " << n << " sides";
    }
    // Far from the origin, where the corners' coordinates round coarsely.
    for (const auto& [cx, cy, px, n] : {std::array<int32_t, 4>{2000000000, -2000000000, 2000000040, 5},
                                        std::array<int32_t, 4>{-1900000000, 5, -1899999000, 7}}) {
        TDrawObject list;
        PolygonPoints(cx, cy, px, cy, n, list);
        EXPECT_EQ(PositionsOf(list), PositionsOf(PolygonByEveryStep(cx, cy, px, cy, n)));
    }
}

TEST(PolygonPoints, ARadiusOfZeroGivesNothing) {
    TDrawObject list;
    PolygonPoints(40, 40, 40, 40, 5, list);
    EXPECT_TRUE(list.empty());
}

TEST(PolygonPoints, ManySidesOnASmallCircleStillEndAfterOneTurn) {
    TDrawObject list;
    PolygonPoints(100, 100, 103, 100, 1000000, list);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front(), list.back());
    for (const auto& p : list) EXPECT_NEAR(std::hypot(p.X - 100, p.Y - 100), 3, 1.5);
}

}  // namespace
