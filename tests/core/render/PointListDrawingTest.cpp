/*
 * Checks which pixels two drawing functions change when they trace a point list onto an image.
 * Each test fills an image with one colour, draws a short list and compares the exact set of
 * coloured or changed pixels with sets built from half-open boxes, so a pixel too many fails as
 * surely as a missing one. Later strokes cover earlier ones, so an expected set often lacks the
 * pixels where the next line begins. Both functions also take erased points out of the list they
 * are given.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RenderTestSupport.h"
#include "core/render/PointListDrawing.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

constexpr uint8_t kRed = 2, kGreen = 4, kBlue = 6, kMagenta = 7;

// Three points, the second blanked: a move right, then a line down.
TDrawObject ThreePointsSecondBlanked() {
    return {Pt(10, 10, kRed), Pt(40, 10, kGreen, 1), Pt(40, 40, kBlue)};
}

TEST(DrawPointList, BlankColourZeroLeavesTheMoveIntoABlankedPointUndrawn) {
    QImage image = FilledImage(64, 64);
    TDrawObject object = ThreePointsSecondBlanked();
    DrawPointList(image, object, 0, 1);
    // The dot where the beam turns dark, in the point's own colour; the line to the third point
    // starts on the dot's corner pixel.
    EXPECT_EQ(OfColour(image, PaletteRgb(kGreen)), (PixelSet{{39, 9}, {40, 9}, {39, 10}}));
    EXPECT_EQ(OfColour(image, PaletteRgb(kBlue)), Box(40, 10, 41, 41));
    // 31 is rows 10 to 40 of the blue line, both ends included. Together with the three dot pixels
    // this leaves no room for a trace of the move.
    EXPECT_EQ(Changed(image).size(), 3u + 31u);
}

TEST(DrawPointList, ANonZeroBlankColourDrawsTheMoveInThatColour) {
    QImage image = FilledImage(64, 64);
    TDrawObject object = ThreePointsSecondBlanked();
    DrawPointList(image, object, kMagenta, 1);
    // The move runs from x = 10 to 40, but the dot then covers 39 and 40, so magenta is left on 10
    // to 38.
    EXPECT_EQ(OfColour(image, PaletteRgb(kMagenta)), Box(10, 10, 39, 11));
    EXPECT_EQ(OfColour(image, PaletteRgb(kGreen)), (PixelSet{{39, 9}, {40, 9}, {39, 10}}));
    EXPECT_EQ(OfColour(image, PaletteRgb(kBlue)), Box(40, 10, 41, 41));
}

TEST(DrawPointList, OnlyTheLowByteOfTheBlankColourIndexIsThePaletteIndex) {
    // The fill is white because the second half draws in black, which the default black fill would
    // hide.
    QImage image = FilledImage(64, 64, 0xFFFFFFFFu);
    TDrawObject object = {Pt(10, 10, kRed), Pt(40, 10, kGreen, 1)};
    DrawPointList(image, object, 0x100 + kMagenta, 1);
    EXPECT_EQ(OfColour(image, PaletteRgb(kMagenta)), Box(10, 10, 39, 11));
    // 256 is not 0, so the move is drawn, in palette colour 0 (black).
    image = FilledImage(64, 64, 0xFFFFFFFFu);
    DrawPointList(image, object, 0x100, 1);
    EXPECT_EQ(OfColour(image, 0xFF000000u), Box(10, 10, 39, 11));
}

TEST(DrawPointList, EachLineTakesTheColourOfThePointItReaches) {
    QImage image = FilledImage(64, 64);
    TDrawObject object = {Pt(0, 5, kRed), Pt(10, 5, kGreen), Pt(10, 20, kBlue)};
    DrawPointList(image, object, 0, 1);
    // The green line ends at (10, 5), but the blue one starts there and is drawn later, so green
    // keeps x = 0 to 9.
    EXPECT_EQ(OfColour(image, PaletteRgb(kGreen)), Box(0, 5, 10, 6));
    EXPECT_EQ(OfColour(image, PaletteRgb(kBlue)), Box(10, 5, 11, 21));
    EXPECT_TRUE(OfColour(image, PaletteRgb(kRed)).empty());  // the first point is only a move
}

TEST(DrawPointList, DividesEveryCoordinateTowardZero) {
    struct Case {
        int x, y, divisor;
        int cx, cy;  // where the point lands
    };
    const Case cases[] = {{255, 255, 4, 63, 63}, {510, 510, 2, 255, 255}, {101, 51, 2, 50, 25}, {7, 7, 4, 1, 1},
                          {-3, 9, 4, 0, 2},  // toward zero, not down
                          {30, 40, 1, 30, 40},
                          {30, 40, 0, 30, 40}, {30, 40, -3, 30, 40}};  // a divisor below 1 is taken as 1
    for (const auto& c : cases) {
        QImage image = FilledImage(256, 256);
        // A single blanked point has no line, only its 2 by 2 dot, which shows where the divided
        // point landed.
        TDrawObject object = {Pt(c.x, c.y, kRed, 1)};
        DrawPointList(image, object, 0, c.divisor);
        // The dot covers cx - 1 to cx and cy - 1 to cy; max drops what falls left of or above the
        // image. 255 / 4 gives 63, so columns 62 and 63, while -3 / 4 gives 0 and column 0 alone.
        // Rounding down would give -1 and no pixel at all.
        EXPECT_EQ(Changed(image), Box(std::max(c.cx - 1, 0), std::max(c.cy - 1, 0), c.cx + 1, c.cy + 1))
            << c.x << "," << c.y << " / " << c.divisor;
    }
}

TEST(DrawPointList, RemovesErasedPointsForGoodAndDrawsTheRest) {
    QImage image = FilledImage(64, 64);
    TDrawObject object = {Pt(5, 5, kRed), Pt(30, 30, kRed, 0, 0, kStateErased), Pt(5, 20, kGreen, 0, 0, kStateSelected)};
    DrawPointList(image, object, 0, 1);
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object[0].Y, 5);
    EXPECT_EQ(object[1].Y, 20);
    EXPECT_EQ(Changed(image), Box(5, 5, 6, 21));  // straight from the first to the third

    QImage untouched = FilledImage(64, 64);
    // The first point is blanked and the blank colour below is not 0, so a dot or a move would
    // show if the points were removed only after drawing.
    TDrawObject allErased = {Pt(1, 1, kRed, 1, 0, kStateErased), Pt(9, 9, kRed, 0, 0, kStateErased)};
    DrawPointList(untouched, allErased, kMagenta, 1);
    EXPECT_TRUE(allErased.empty());
    EXPECT_TRUE(Changed(untouched).empty());
}

TEST(DrawPointList, CoordinatesFarOutsideTheImageAreClipped) {
    QImage image = FilledImage(64, 64);
    // The X distance here is 2^32 - 1, too large for a 32-bit int. The non-zero blank colour makes
    // the blanked move visible across row 8. The last line is far above the image by the time x is
    // between 0 and 63, so it adds nothing.
    TDrawObject object = {Pt(INT_MIN, 8, kRed), Pt(INT_MAX, 8, kRed, 1), Pt(INT_MIN, INT_MIN, kRed)};
    DrawPointList(image, object, kRed, 1);
    EXPECT_EQ(Changed(image), Box(0, 8, 64, 9));
}

TEST(DrawEditorPointList, DrawsAtFullScaleWithoutBlankDots) {
    QImage image = FilledImage(512, 512);
    TDrawObject object = {Pt(300, 300, kRed), Pt(400, 300, kGreen, 1), Pt(400, 310, kBlue)};
    DrawEditorPointList(image, object, true, false, 0);
    EXPECT_EQ(Changed(image), Box(400, 300, 401, 311));  // only the line into the third point
    EXPECT_EQ(OfColour(image, PaletteRgb(kBlue)).size(), 11u);
}

TEST(DrawEditorPointList, MarksEachPointByStateKindAndSwitches) {
    // Each case draws a single point (no line) at (20, 20) in green.
    const PixelSet square = Minus(Box(18, 18, 22, 22), Box(19, 19, 21, 21));
    const PixelSet ring = {{19, 18}, {20, 18}, {18, 19}, {21, 19}, {18, 20}, {21, 20}, {19, 21}, {20, 21}};
    const PixelSet round = Minus(Minus(Box(17, 17, 23, 23), Box(18, 18, 22, 22)), {{17, 17}, {22, 17}, {17, 22}, {22, 22}});
    const PixelSet selected = Box(17, 17, 23, 23);
    const PixelSet none;
    struct Case {
        int kind;
        uint8_t state;
        bool markSelection, showPoints;
        const PixelSet* pixels;
        bool red;  // the selection colour rather than the point's own
    };
    // Kinds 0, 1 and -4 give the ring, 2 the square, 3 and 9 the round mark. A selected point gets
    // the filled red box instead, but only while selection marks are on.
    const Case cases[] = {
        {0, kStateSelected, true, false, &selected, true},
        {3, kStateSelected, true, true, &selected, true},
        {2, kStateSelected, false, true, &square, false},  // selection marks off: the Kind's mark
        {2, kStateNormal, true, true, &square, false},
        {0, kStateNormal, true, true, &ring, false},
        {1, kStateNormal, false, true, &ring, false},
        {-4, kStateNormal, false, true, &ring, false},
        {0, kStateNormal, true, false, &none, false},
        {2, kStateNormal, true, false, &none, false},
        {3, kStateNormal, true, false, &round, false},  // whatever showPoints says
        {3, kStateNormal, true, true, &round, false},
        {9, kStateSelected, false, false, &round, false},
    };
    for (const auto& c : cases) {
        QImage image = FilledImage(40, 40);
        TDrawObject object = {Pt(20, 20, kGreen, 0, c.kind, c.state)};
        DrawEditorPointList(image, object, c.markSelection, c.showPoints, 0);
        EXPECT_EQ(OfColour(image, c.red ? 0xFFFF0000u : PaletteRgb(kGreen)), *c.pixels)
            << "kind " << c.kind << " state " << int{c.state} << " select " << c.markSelection << " show "
            << c.showPoints;
        // The check above finds the mark in its own colour; this one makes sure no pixel of
        // another colour was added.
        EXPECT_EQ(Changed(image), *c.pixels);
    }
}

TEST(DrawEditorPointList, TheNextLineIsDrawnOverTheMarkOfThePointBefore) {
    QImage image = FilledImage(40, 40);
    TDrawObject object = {Pt(10, 10, kGreen, 0, 0, kStateSelected), Pt(30, 10, kBlue)};
    DrawEditorPointList(image, object, true, false, 0);
    EXPECT_EQ(OfColour(image, PaletteRgb(kBlue)), Box(10, 10, 31, 11));
    // The red box has 36 pixels, and the blue line takes the three at x = 10 to 12 in row 10.
    // Drawing all marks after the lines would leave the box whole.
    EXPECT_EQ(OfColour(image, 0xFFFF0000u), Minus(Box(7, 7, 13, 13), Box(10, 10, 13, 11)));
}

TEST(DrawEditorPointList, RemovesErasedPoints) {
    QImage image = FilledImage(40, 40);
    TDrawObject object = {Pt(10, 10, kGreen, 0, 3, kStateErased), Pt(5, 5, kGreen, 0, 0, kStateErased)};
    DrawEditorPointList(image, object, true, true, kMagenta);
    EXPECT_TRUE(object.empty());
    EXPECT_TRUE(Changed(image).empty());
}

}  // namespace
