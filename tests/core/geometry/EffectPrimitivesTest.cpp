/*
 * Checks the coordinate arithmetic of the drawing effects on the square 0 to 255: shifting with
 * mirroring at the borders, scaling, rotating and folding. The expected values are worked out by
 * hand, and many sit where a branch changes, a division truncates or a value would leave the
 * square. Stretch and bounce share one case type and run as parameterised tests, while the others
 * loop over local tables or check single calls. Where an effect has an X and a Y form, both must
 * give the same result for the same input.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/geometry/EffectPrimitives.h"

using namespace vantoro;

namespace {

struct CoordCase {
    int amount;
    double in;
    double out;
};

// GoogleTest finds this by argument-dependent lookup and uses it to label a failing case; without
// it the parameter would be shown as raw bytes.
void PrintTo(const CoordCase& c, std::ostream* os) { *os << "amount " << c.amount << ", " << c.in << " -> " << c.out; }

class StretchTest : public ::testing::TestWithParam<CoordCase> {};

// From 128 up the amount is added, from 127 down it is subtracted, and the result is reflected at
// 0 and 255 until it is back inside. For 400 and 100: 100 - 400 = -300, mirrored at 0 to 300,
// mirrored at 255 to 510 - 300 = 210. A shift of 510 is thus a full trip there and back, and the
// pair 127 and 128 pins the seam between the halves.
TEST_P(StretchTest, MovesEachHalfAwayFromTheCentreAndMirrorsAtTheBorders) {
    const auto c = GetParam();
    EXPECT_DOUBLE_EQ(StretchCoordX(c.amount, c.in), c.out);
    EXPECT_DOUBLE_EQ(StretchCoordY(c.amount, c.in), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchTest,
                         ::testing::Values(CoordCase{100, 200, 210},  // 300 passes 255: 510 - 300
                                           CoordCase{100, 27, 73},    // passes 0: 100 - 27
                                           CoordCase{100, 127, 27}, CoordCase{100, 128, 228},
                                           CoordCase{510, 0, 0}, CoordCase{510, 255, 255},  // 765 - 510
                                           CoordCase{0, 128, 128}, CoordCase{0, 127, 127},
                                           CoordCase{300, 250, 40},    // 550 is beyond 510
                                           CoordCase{400, 100, 210},   // 100 + (510 - 400)
                                           CoordCase{600, 100, 100},   // out of range: unchanged
                                           CoordCase{10, 130.25, 140.25}));  // not rounded

class BounceTest : public ::testing::TestWithParam<CoordCase> {};

// Here the whole square moves one way, with no split at the centre. For 300 and 10: 10 - 300 =
// -290, mirrored at 0 to 290, then at 255 to 510 - 290 = 220. An amount of 600, past the full trip
// of 510, leaves the coordinate as it is.
TEST_P(BounceTest, MovesTowardZeroAndMirrorsThere) {
    const auto c = GetParam();
    EXPECT_DOUBLE_EQ(BounceMoveX(c.amount, c.in), c.out);
    EXPECT_DOUBLE_EQ(BounceMoveY(c.amount, c.in), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, BounceTest,
                         ::testing::Values(CoordCase{0, 37.5, 37.5}, CoordCase{50, 100, 50}, CoordCase{50, 30, 20},
                                           CoordCase{300, 10, 220},  // 10 + (510 - 300)
                                           CoordCase{0, -5, 5},      // a <= 0 with v < a mirrors
                                           CoordCase{255, 0, 255}, CoordCase{600, 10, 10}));

TEST(ScaleAboutCentre, ScalesEachCoordinateAboutTheCentreAndClampsToTheSquare) {
    struct Case {
        int amount;
        double v;
        double out;
    };
    // The distance from 128 is multiplied by amount / 127, truncated and then limited to 127 above
    // the centre and 128 below it, because the square reaches one step further on the low side.
    // For 127 and 55.3 the distance -72.7 becomes -72, which gives 56.
    const Case cases[] = {
        {254, 200, 255},    // d 144 clamped to 127
        {254, 0, 0},        // d 256 clamped to 128
        {254, 128, 128},
        {127, 200, 200},    // 127 is 1.0
        {127, 50, 50},
        {127, 200.7, 200},  // the distance truncates
        {127, 55.3, 56},    // ... toward the centre on both sides
        {0, 17, 128},       // everything collapses onto the centre
        {64, 255, 192},     // 127 * 64 / 127
        {254, -1e300, 0},   // far outside: still clamped, no overflow
    };
    for (const auto& c : cases) {
        // One axis is tested while the other sits on the centre, where the distance is 0, so it
        // must stay at 128 whatever the amount.
        const TPointD p = ScaleAboutCentre(c.amount, c.v, 128);
        EXPECT_DOUBLE_EQ(p.X, c.out) << c.amount << " " << c.v;
        EXPECT_DOUBLE_EQ(p.Y, 128);
        EXPECT_DOUBLE_EQ(ScaleAboutCentre(c.amount, 128, c.v).Y, c.out) << c.amount << " " << c.v;
    }
}

TEST(ZoomAbout, ScalesAboutTheGivenCentreWithoutRoundingOrClamping) {
    // An amount of 128 is a factor of 1 here, not 127 as in ScaleAboutCentre. With 256, 150 lies
    // 50 from the centre 100 and goes to 200. The factors used are exact in binary, so the results
    // can be compared for equality.
    EXPECT_EQ(ZoomAbout(128, 100, 100, 37.25, 300), (TPointD{37.25, 300}));
    EXPECT_EQ(ZoomAbout(256, 100, 100, 150, 80), (TPointD{200, 60}));
    EXPECT_EQ(ZoomAbout(64, 100, 100, 101, 99), (TPointD{100.5, 99.5}));
    EXPECT_EQ(ZoomAbout(1280, 128, 128, 255, 0), (TPointD{1398, -1152}));
}

TEST(SizeAboutCentre, UsesIntegerArithmeticAndClampsTheResult) {
    struct Case {
        int32_t v, size, out;
    };
    // The distance from 128 is multiplied by the size and then divided by 20. For 200 and 30: 72 *
    // 30 / 20 = 108, so 236. The order matters: for 0 and 10, dividing first would make 10 / 20 =
    // 0 and give 128 instead of 64. The extreme cases need more than 32 bits for both the distance
    // and the product.
    const Case cases[] = {
        {255, 20, 255}, {255, 40, 255}, {0, 10, 64},
        {129, 19, 128},  // 19 / 20 truncates to 0
        {128, 1000, 128}, {0, 20, 0}, {100, 20, 100}, {200, 30, 236},
        {200, -100, 0},  // a negative size turns the distance over: clamped
        {0, -100, 255},
        {INT_MAX, INT_MAX, 255}, {INT_MIN, INT_MAX, 0}, {INT_MIN, INT_MIN, 255},  // no overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeAboutCentreX(c.v, c.size), c.out) << c.v << " size " << c.size;
        EXPECT_EQ(SizeAboutCentreY(c.v, c.size), c.out) << c.v << " size " << c.size;
    }
}

TEST(Rotate, TurnsClockwiseOnTheScreenAboutTheCentre) {
    // With y growing downward, a quarter turn takes the point right of the centre to the one below
    // it.
    const TPointD q = RotateAboutCentre(90, 228, 128);
    EXPECT_NEAR(q.X, 128, 1e-4);
    EXPECT_NEAR(q.Y, 228, 1e-4);
    const TPointD h = RotateAboutCentre(180, 228, 150);
    EXPECT_NEAR(h.X, 28, 1e-4);
    EXPECT_NEAR(h.Y, 106, 1e-4);
    // No angle, or a point on the centre itself, must give the input back exactly, so these use
    // equality and not a tolerance.
    EXPECT_EQ(RotateAboutCentre(0, 17.5, 200), (TPointD{17.5, 200}));
    EXPECT_EQ(RotateAboutCentre(45, 128, 128), (TPointD{128, 128}));

    const TPointD a = RotateAbout(90, 100, 100, 110, 100);
    EXPECT_NEAR(a.X, 100, 1e-4);
    EXPECT_NEAR(a.Y, 110, 1e-4);
    const TPointD b = RotateAbout(-30.5, 10, 20, 10, 20);
    EXPECT_EQ(b, (TPointD{10, 20}));
}

TEST(Rotate, UsesTheShortenedPiSoAFullTurnDoesNotQuiteCloseAtLargeRadius) {
    // 360 degrees is 2 x 3.1415926, about 1.07e-7 short of a full turn: at a radius of 1e6 the
    // point ends about 0.107 behind where it started, in the negative (anticlockwise) direction.
    const TPointD p = RotateAbout(360, 0, 0, 1e6, 0);
    // A full-precision pi would leave Y almost at 0 and fail here. X barely changes, since the
    // cosine of so small an angle differs from 1 only in its square.
    EXPECT_NEAR(p.Y, -0.1072, 1e-3);
    EXPECT_NEAR(p.X, 1e6, 1e-3);
}

TEST(Fold, ShrinksTowardTheCentreLineAndOpensAgainMirrored) {
    struct Case {
        int amount;
        double v, out;
    };
    // The amount becomes k, its distance from the middle pair: amount - 128 from 128 up, 127 -
    // amount below. Above the line, k under 64 shrinks the distance v - 128 by (64 - k) / 64 and
    // adds it to 127; from 64 on, the distance times (k - 64) / 63 is taken from 128, so the point
    // crosses over. For 255 and 200: 128 - 72 * 63 / 63 = 56. Results are not clamped, hence the
    // -1.
    const Case cases[] = {
        {128, 200, 199}, {128, 0, -1},  // k 0; the divisor 63 below the line
        {127, 200, 199}, {127, 0, -1},  // 127 and 128 are the same fold
        {192, 200, 128}, {192, 0, 127},  // k 64: flat
        {63, 200, 128}, {63, 0, 127},
        {255, 200, 56}, {255, 0, 252},  // k 127: turned over
        {0, 200, 56}, {0, 0, 252},
        {160, 255, 190},   // k 32: 127 + 127 * 32 / 64
        {160, 200.9, 163}, // e truncates: 72 * 32 / 64 = 36
        {224, 130, 127},   // k 96: 128 - 2 * 32 / 63 = 128 - 1
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FoldCoordY(c.amount, c.v), c.out) << c.amount << " " << c.v;
        EXPECT_DOUBLE_EQ(FoldCoordX(c.amount, c.v), c.out) << c.amount << " " << c.v;
    }
}

}  // namespace
