#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>

#include "FakeGlyphSource.h"
#include "output/text/GlyphOutliner.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

// X, Y, Kind, Blank of a point (Color and State are checked apart).
struct Expected {
    int32_t X, Y, Kind, Blank;
};

void ExpectPoints(const TDrawObject& points, const std::vector<Expected>& expected, uint8_t color) {
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].X, expected[i].X);
        EXPECT_EQ(points[i].Y, expected[i].Y);
        EXPECT_EQ(points[i].Kind, expected[i].Kind);
        EXPECT_EQ(points[i].Blank, expected[i].Blank);
        EXPECT_EQ(points[i].Color, color);
        EXPECT_EQ(points[i].State, 0);
    }
}

constexpr int32_t A = kKindAnchor;

}  // namespace

TEST(MapGlyphPoint, ScalesByTheReferenceExtentAndTruncatesTowardZero) {
    struct Case {
        FixedValue X, Y;
        CellRect Cell;
        ReferenceExtent Reference;
        CellPoint Expected;
    };
    const Case cases[] = {
        // Half a pixel is added before scaling; y grows downward from the reference's top.
        {Fx(10), Fx(10), {0, 0, 100, 100}, {100, 100}, {10, 89}},
        {Fx(10.5), Fx(10.5), {0, 0, 100, 100}, {100, 100}, {11, 89}},  // the fraction counts
        {Fx(-10), Fx(120), {0, 0, 100, 100}, {100, 100}, {-9, -20}},   // toward zero, not down
        {Fx(-0.75), Fx(-0.75), {0, 0, 100, 100}, {100, 100}, {0, 100}},  // whole part -1, fraction 0.25
        // A cell of another size and place: 128 across for an extent of 11.
        {Fx(5), Fx(0), {0, 0, 128, 64}, {11, 11}, {64, 61}},
        {Fx(5), Fx(11), {32, 10, 96, 74}, {11, 11}, {64, 7}},
        // The vertical scale divides by the extent as well, not by the height.
        {Fx(0), Fx(0), {0, 0, 100, 100}, {20, 10}, {2, 47}},
        // Far beyond the 32-bit range: the nearest end of it.
        {Fx(30000), Fx(-30000), {0, 0, 2000000000, 2000000000}, {1, 1}, {INT32_MAX, INT32_MAX}},
        {Fx(-30000), Fx(30000), {0, 0, 2000000000, 2000000000}, {1, 1}, {INT32_MIN, INT32_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X.Value << "+" << c.X.Fract << ", " << c.Y.Value << "+" << c.Y.Fract);
        EXPECT_EQ(MapGlyphPoint(c.X, c.Y, c.Cell, c.Reference), c.Expected);
    }
}

TEST(ReferenceExtent, MissingOrEmptyMetricsTakeThePixelSize) {
    struct Case {
        std::optional<GlyphMetrics> Metrics;
        int32_t PixelSize;
        ReferenceExtent Expected;
    };
    const Case cases[] = {
        {ReferenceMetrics(10, 11, 1), 16, {11, 11}},  // black-box width + origin x, black-box height
        {std::nullopt, 16, {16, 16}},                 // the font has no reference character
        {GlyphMetrics{}, 16, {16, 16}},               // zero metrics
        {ReferenceMetrics(0, 12), 16, {16, 16}},      // no width
        {ReferenceMetrics(12, 0), 16, {16, 16}},      // no height
        {ReferenceMetrics(4, 12, -6), 16, {16, 16}},  // origin left of the box's width
        {ReferenceMetrics(0xFFFFFFFF, 12), 16, {16, 16}},
        {std::nullopt, 0, {1, 1}},  // never below 1
    };
    for (const Case& c : cases) EXPECT_EQ(ReferenceExtentOf(c.Metrics, c.PixelSize), c.Expected);
}

// A font without the reference character, or with zero metrics for it, scales by its pixel
// size: the outline lands where that scale puts it, with no division by zero on the way.
TEST(OutlineTextToPoints, FontsWithoutAUsableReferenceScaleByThePixelSize) {
    for (const std::optional<GlyphMetrics>& reference : {std::optional<GlyphMetrics>{}, std::optional{GlyphMetrics{}}}) {
        FakeGlyphSource source;
        source.Reference = reference;
        source.Size = 10;
        source.Outlines['a'] = ProbeSquare(10);
        TDrawObject points;
        OutlineTextToPoints(source, {0, 0, 50, 50}, "a", 1, points);
        // The box is 100 wide and 50 high; the square of 10 pixels fills it.
        ExpectPoints(points, {{0, 50, A, 1}, {100, 50, A, 0}, {100, 0, A, 0}, {0, 0, A, 0}, {0, 50, A, 0}}, 1);
    }
}

// With the extent and the height 100 and a box 100 square, a point (x, y) maps to (x, 99 - y).
TEST(OutlineTextToPoints, ContoursBecomeClosedRunsWithSplinesStepToMidpoints) {
    FakeGlyphSource source;
    source.Outlines['g'] = {
        GlyphContour{Pt(0, 0), {Spline({Pt(10, 0), Pt(20, 10), Pt(30, 30)}), Line({Pt(30, 0)})}},
        // Midpoints halve toward zero: (-3 + 0) / 2 is -1.
        GlyphContour{Pt(0, 0), {Spline({Pt(-4, 0), Pt(0, 0)})}},
        // A spline of its end point alone adds just that point.
        GlyphContour{Pt(5, 5), {Spline({Pt(7, 5)})}},
    };
    TDrawObject points;
    OutlineTextToPoints(source, {0, 0, 50, 100}, "g", 9, points);
    ExpectPoints(points,
                 {
                     // start, then per spline piece the last position again and the midpoint,
                     // the spline's end, the line's point, the start again
                     {0, 99, A, 1}, {0, 99, 0, 0}, {15, 94, 0, 0}, {15, 94, 0, 0}, {25, 79, 0, 0},
                     {30, 69, A, 0}, {30, 99, A, 0}, {0, 99, A, 0},
                     {0, 99, A, 1}, {0, 99, 0, 0}, {-1, 99, 0, 0}, {0, 99, A, 0}, {0, 99, A, 0},
                     {5, 94, A, 1}, {7, 94, A, 0}, {5, 94, A, 0},
                 },
                 9);
}

TEST(OutlineTextToPoints, CharactersShareTheRectangleByBytes) {
    FakeGlyphSource source;
    source.AnyOutline = ProbeSquare();
    source.Outlines[' '] = {};  // blank: no points, the text goes on
    source.Missing.insert('x');  // no outline: the text ends there

    TDrawObject points;
    // 64 across and three bytes: 21 each; the character at byte i gets the box from 21 i, 42 wide.
    OutlineTextToPoints(source, {0, 0, 64, 30}, "a b", 0, points);
    ExpectPoints(points,
                 {{0, 30, A, 1}, {42, 30, A, 0}, {42, 0, A, 0}, {0, 0, A, 0}, {0, 30, A, 0},
                  {42, 30, A, 1}, {84, 30, A, 0}, {84, 0, A, 0}, {42, 0, A, 0}, {42, 30, A, 0}},
                 0);

    // A two-byte character takes two bytes of the rectangle; one without an outline ends the text.
    points.clear();
    source.Asked.clear();
    OutlineTextToPoints(source, {10, 5, 74, 35}, "\xB0\xA1xy", 0, points);
    EXPECT_EQ(source.Asked, (std::vector<uint32_t>{0xB0A1, 'x'}));
    ExpectPoints(points, {{10, 35, A, 1}, {42, 35, A, 0}, {42, 5, A, 0}, {10, 5, A, 0}, {10, 35, A, 0}}, 0);

    // Nothing at all for an empty text.
    points.clear();
    OutlineTextToPoints(source, {0, 0, 64, 30}, "", 0, points);
    EXPECT_TRUE(points.empty());
}

TEST(OutlineTextToPoints, StraightGlyphsAreAnchorsOnly) {
    FakeGlyphSource source;
    source.Outlines['H'] = {GlyphContour{Pt(1, 1), {Line({Pt(2, 1), Pt(2, 9)}), Line({Pt(1, 9)})}},
                            GlyphContour{Pt(5, 1), {Line({Pt(6, 1), Pt(6, 9), Pt(5, 9)})}}};
    TDrawObject points;
    OutlineTextToPoints(source, {0, 0, 50, 100}, "H", 3, points);
    ASSERT_EQ(points.size(), 10u);
    for (const TPointRecord& p : points) EXPECT_EQ(p.Kind, kKindAnchor);
    // Each contour ends where it starts, and only its start is blanked.
    EXPECT_EQ(points[0].Blank + points[5].Blank, 2);
    EXPECT_EQ(std::pair(points[4].X, points[4].Y), std::pair(points[0].X, points[0].Y));
    EXPECT_EQ(std::pair(points[9].X, points[9].Y), std::pair(points[5].X, points[5].Y));
}

// The codes asked for: a byte below 0x80 by itself, lead x 256 + trail, and a lead byte that
// ends the text with its missing trail byte taken as 0, read without going past the text.
TEST(OutlineTextToPoints, LeadByteAtTheEndIsOneCharacter) {
    FakeGlyphSource source;
    source.AnyOutline = GlyphOutline{};
    const char bytes[] = {'a', '\xCB', '\xCE', '\xB0'};
    const auto exact = std::make_unique<char[]>(sizeof bytes);  // no byte after the last
    std::copy(std::begin(bytes), std::end(bytes), exact.get());
    TDrawObject points;
    OutlineTextToPoints(source, {0, 0, 64, 64}, std::string_view(exact.get(), sizeof bytes), 0, points);
    EXPECT_EQ(source.Asked, (std::vector<uint32_t>{'a', 0xCBCE, 0xB000}));
}

TEST(ThinStrokes, DropsPointsCloseToTheLastKeptButNeverADarkMove) {
    const auto make = [](std::vector<std::array<int32_t, 3>> xyBlank) {
        TDrawObject points;
        for (const auto& [x, y, blank] : xyBlank) {
            TPointRecord p;
            p.X = x;
            p.Y = y;
            p.Blank = static_cast<uint8_t>(blank);
            points.push_back(p);
        }
        return points;
    };
    const auto xs = [](const TDrawObject& points) {
        std::vector<int32_t> v;
        for (const TPointRecord& p : points) v.push_back(p.X);
        return v;
    };
    const TDrawObject stroke = make({{0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 3, 0}, {10, 0, 0},
                                     {12, 0, 1}, {13, 0, 0}, {20, 0, 0}});
    struct Case {
        int32_t Factor;
        std::vector<int32_t> Kept;
    };
    const Case cases[] = {
        {0, {0, 0, 2, 3, 3, 10, 12, 13, 20}},  // nothing removed, repeats included
        {-5, {0, 0, 2, 3, 3, 10, 12, 13, 20}},
        {1, {0, 2, 3, 3, 10, 12, 13, 20}},  // only the repeat is closer than 1
        // Closer than 3 to the last point kept goes; (3, 0) is exactly 3 from (0, 0) and stays.
        // The dark move to (12, 0) stays although it is 2 from (10, 0), so the next contour does
        // not start with a lit line from the last one.
        {3, {0, 3, 3, 10, 12, 20}},
        {40, {0, 12}},
    };
    for (const Case& c : cases) {
        TDrawObject points = stroke;
        ThinStrokes(points, c.Factor);
        EXPECT_EQ(xs(points), c.Kept) << c.Factor;
    }
    TDrawObject one = make({{5, 5, 0}});
    ThinStrokes(one, 40);
    EXPECT_EQ(one.size(), 1u);

    // On a diagonal: (3, 4) lies exactly 5 from (0, 0), so at a factor of 5 it is not closer and
    // stays; (5, 6) is closer than 5 to it and goes; (7, 12) stays.
    TDrawObject diagonal = make({{0, 0, 1}, {3, 4, 0}, {5, 6, 0}, {7, 12, 0}});
    ThinStrokes(diagonal, 5);
    EXPECT_EQ(xs(diagonal), (std::vector<int32_t>{0, 3, 7}));
}

TEST(GlyphToStrokes, OutlinesOneCharacterThenThinsIt) {
    FakeGlyphSource source;
    // Mapped: start (0, 99), the start again, midpoint (10, 94), spline end (10, 89), line
    // point (0, 89), the start again.
    source.Outlines['o'] = {GlyphContour{Pt(0, 0), {Spline({Pt(10, 0), Pt(10, 10)}), Line({Pt(0, 10)})}}};
    TDrawObject kept;
    GlyphToStrokes(source, {0, 0, 50, 100}, "o", 2, 0, kept);
    EXPECT_EQ(kept.size(), 6u);
    TDrawObject thinned;
    GlyphToStrokes(source, {0, 0, 50, 100}, "o", 2, 6, thinned);
    // The repeated start and the spline end (5 from the midpoint) are closer than 6: gone.
    ExpectPoints(thinned, {{0, 99, A, 1}, {10, 94, 0, 0}, {0, 89, A, 0}, {0, 99, A, 0}}, 2);
    TDrawObject none;
    GlyphToStrokes(source, {0, 0, 50, 100}, "", 2, 0, none);
    EXPECT_TRUE(none.empty());
}
