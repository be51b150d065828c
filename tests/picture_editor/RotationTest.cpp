/*
 * Checks the turning of drawing points: first the arithmetic for one point, then the two ways of
 * applying it. Copy mode picks points by their State and appends the turned ones as new objects,
 * while move mode takes object and point indexes and changes the points where they are. The pivot
 * is twice the given centre, so {128, 128} turns about (256, 256).
 */
#include <gtest/gtest.h>

#include "picture_editor/Rotation.h"

using namespace vantoro;

TEST(Rotation, PointsTurnClockwiseAboutTwiceTheCentreAndTruncate) {
    struct Case {
        double angle;
        RotationCentre centre;
        TPointRecord in;
        int x, y;
    };
    const Case cases[] = {
        {90, {128, 128}, {356, 256, 2, 5, 1, 1}, 256, 356},  // 100 right of (256, 256): 100 below
        {-90, {128, 128}, {356, 256, 2, 5, 1, 1}, 256, 156},  // anticlockwise: about 100 above
        {0, {10, 200}, {30, 40}, 30, 40},
        {180, {10, 200}, {30, 400}, 10, 400},       // about (20, 400)
        {90, {128, 128}, {256, 256}, 256, 256},     // the centre stays
        {360, {128, 128}, {300, 300}, 300, 299},    // y comes back a hair below 300: truncated to 299
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const TPointRecord out = RotatedPoint(c.in, c.angle, c.centre);
        EXPECT_EQ(out.X, c.x);
        EXPECT_EQ(out.Y, c.y);
        EXPECT_EQ(out.Kind, c.in.Kind);
        EXPECT_EQ(out.Color, c.in.Color);
        EXPECT_EQ(out.State, c.in.State);
        EXPECT_EQ(out.Blank, c.in.Blank);
    }
    // Far-out points saturate rather than overflow.
    EXPECT_EQ(RotatedPoint({2000000000, 0}, 180, {0, 0}).X, -1999999999);
    // The pivot is (2000, 2000), so the exact x is 4000 + 2147483647, which is 4000 above the
    // largest 32-bit value and is held at that limit.
    EXPECT_EQ(RotatedPoint({-2147483647, -2147483647}, 180, {1000, 1000}).X, 2147483647);
}

TEST(Rotation, CopyModeAppendsOneObjectPerObjectWithSelectedPoints) {
    TDrawing drawing{
        {{100, 100, 2, 1, 1, 0}, {110, 100, 0, 1, 0, 0}, {120, 100, 0, 1, 1, 1}},
        {{300, 300, 0, 2, 0, 0}},
        {{200, 200, 3, 3, 1, 1}},
    };
    const TDrawing before = drawing;
    // Angle 0 leaves the coordinates alone, so the checks show just the filtering: the second
    // object has no point with State 1 and gets no copy, and the copied points have State 0 while
    // the originals stay selected.
    EXPECT_EQ(AppendRotatedCopies(drawing, 0, {128, 128}), 2u);
    ASSERT_EQ(drawing.size(), 5u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(drawing[i], before[i]);
    EXPECT_EQ(drawing[3], (TDrawObject{{100, 100, 2, 1, 0, 0}, {120, 100, 0, 1, 0, 1}}));
    EXPECT_EQ(drawing[4], (TDrawObject{{200, 200, 3, 3, 0, 1}}));

    TDrawing none{{{1, 1, 0, 1, 0, 0}}};
    EXPECT_EQ(AppendRotatedCopies(none, 90, {128, 128}), 0u);
    EXPECT_EQ(none.size(), 1u);
}

TEST(Rotation, MoveModeTurnsTheSelectionInPlace) {
    TDrawing drawing{{{356, 256, 0, 1, 1, 0}, {0, 0, 0, 1, 0, 0}}};
    const TSelection selection{{0, 0}, {5, 5}};  // a stale reference is skipped
    EXPECT_EQ(RotateSelection(drawing, selection, 90, {128, 128}), 1u);
    EXPECT_EQ(drawing[0][0].X, 256);
    EXPECT_EQ(drawing[0][0].Y, 356);
    EXPECT_EQ(drawing[0][1], (TPointRecord{0, 0, 0, 1, 0, 0}));
    // Points are taken by reference, not by State: {0, 1} has State 0 and still counts.
    EXPECT_EQ(RotatedSelection(drawing, {{0, 1}, {0, 0}}, 0, {128, 128}).size(), 2u);
}
