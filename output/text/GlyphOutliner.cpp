/*
 * Turns character outlines into blanked and drawn points inside a cell, optionally thinned by
 * distance. OutlineTextToPoints measures the reference character once, so all characters of a text
 * share one scale, then sends each outline coordinate through MapGlyphPoint and collects one
 * contour at a time in a temporary run before appending it to the output. GlyphToStrokes does this
 * for one character and then calls ThinStrokes, which needs the Blank marks set in the first step
 * to keep contours apart.
 */
#include "output/text/GlyphOutliner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/text/TextCharacters.h"

namespace vantoro {

namespace {

// Truncation toward zero that stays defined for every value: beyond the 32-bit range it gives
// the nearest end of it, and a value that is no number gives 0.
int32_t TruncateToInt(float value) {
    // NaN fails both range comparisons below, so it must be caught before the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The coordinate a fixed-point number stands for, shifted by half a pixel, in single precision.
float FixedCoordinate(FixedValue v) {
    // The fraction counts upward even for negative numbers: Value -1 with Fract 32768 is -0.5,
    // which gives 0 after the half-pixel shift.
    return static_cast<float>(static_cast<double>(v.Value) + static_cast<double>(v.Fract) / 65536.0 + 0.5);
}

// A point of a contour's run, before it becomes a point record.
struct RunPoint {
    int32_t X;
    int32_t Y;
    bool Anchor;
};

int32_t HalfSum(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2); }

}  // namespace

ReferenceExtent ReferenceExtentOf(const std::optional<GlyphMetrics>& metrics, int32_t pixelSize) {
    const int32_t size = std::max<int32_t>(pixelSize, 1);
    if (!metrics) return {size, size};
    // Summed in 64 bits because the width is unsigned and the origin may be negative: width 15
    // with origin 1 gives 16.
    const int64_t extent = static_cast<int64_t>(metrics->BlackBoxX) + metrics->OriginX;
    const int64_t height = metrics->BlackBoxY;
    // Pixel sizes of fonts stay far below 32768; anything else is no usable measure.
    if (extent <= 0 || height <= 0 || extent > 32767 || height > 32767) return {size, size};
    return {static_cast<int32_t>(extent), static_cast<int32_t>(height)};
}

ReferenceExtent ReadReferenceExtent(GlyphSource& source) {
    return ReferenceExtentOf(source.Metrics(kReferenceCharacter), source.PixelSize());
}

CellPoint MapGlyphPoint(FixedValue x, FixedValue y, const CellRect& cell, const ReferenceExtent& reference) {
    const float fx = FixedCoordinate(x);
    const float fy = FixedCoordinate(y);
    // Guarded again here for callers that build the extent themselves.
    const double extent = reference.Extent > 0 ? reference.Extent : 1;
    const double width = static_cast<double>(cell.Right) - cell.Left;
    const double height = static_cast<double>(cell.Bottom) - cell.Top;
    const auto X = static_cast<float>(width * fx / extent + cell.Left);
    // Both axes divide by Extent, so a square box keeps the glyph's proportions. With a 100 x 100
    // box at 0,0, extent 16 and height 14, the point (8, 8) becomes 8.5 in each axis and lands at
    // X 53 (53.125) and Y 34 (34.375).
    const auto Y = static_cast<float>(height * (reference.Height - static_cast<double>(fy)) / extent + cell.Top);
    return {TruncateToInt(X), TruncateToInt(Y)};
}

void OutlineTextToPoints(GlyphSource& source, const CellRect& cell, std::string_view text, uint8_t colorIndex,
                         TDrawObject& out) {
    if (text.empty()) return;
    // Whole division: a width of 100 over 3 bytes gives 33 per byte, and the remainder stays
    // unused at the right.
    const int64_t byteWidth = (static_cast<int64_t>(cell.Right) - cell.Left) / static_cast<int64_t>(text.size());
    const ReferenceExtent reference = ReadReferenceExtent(source);

    std::vector<RunPoint> run;
    // ForEachCharacter cannot be stopped early, so this flag turns the remaining visits into
    // no-ops; points already appended stay.
    bool outlined = true;
    ForEachCharacter(text, [&](std::string_view character, size_t position) {
        if (!outlined) return;
        const std::optional<GlyphOutline> outline = source.Outline(CharacterCode(character));
        if (!outline) {
            outlined = false;  // the rest of the text is not outlined
            return;
        }
        const int64_t left = static_cast<int64_t>(position) * byteWidth + cell.Left;
        const auto clamp = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        };
        const CellRect box{clamp(left), cell.Top, clamp(left + 2 * byteWidth), cell.Bottom};
        const auto map = [&](const FixedPoint& p) { return MapGlyphPoint(p.X, p.Y, box, reference); };

        for (const GlyphContour& contour : *outline) {
            run.clear();
            const CellPoint start = map(contour.Start);
            run.push_back({start.X, start.Y, true});
            for (const GlyphCurve& curve : contour.Curves) {
                if (curve.Type == kGlyphLine) {
                    for (const FixedPoint& p : curve.Points) {
                        const CellPoint m = map(p);
                        run.push_back({m.X, m.Y, true});
                    }
                    continue;
                }
                // A quadratic spline: each piece from the last position to the midpoint of two
                // consecutive control points; only its two ends are positions.
                if (curve.Points.empty()) continue;
                CellPoint control = map(curve.Points[0]);
                // In the last round `next` is the spline's end point, not a control point. From
                // (0,0) with control (10,20) and end (20,0), the run gains (0,0) and (15,10) as
                // non-anchors, then (20,0) as an anchor.
                for (size_t j = 0; j + 1 < curve.Points.size(); ++j) {
                    const CellPoint next = map(curve.Points[j + 1]);
                    const RunPoint last = run.back();
                    run.push_back({last.X, last.Y, false});
                    run.push_back({HalfSum(control.X, next.X), HalfSum(control.Y, next.Y), false});
                    control = next;
                }
                run.push_back({control.X, control.Y, true});
            }
            // After a curve that already ends at the start, this repeats the same position;
            // ThinStrokes drops the repeat when its factor is positive.
            run.push_back({start.X, start.Y, true});  // closes the contour

            for (size_t i = 0; i < run.size(); ++i) {
                TPointRecord point;
                point.X = run[i].X;
                point.Y = run[i].Y;
                point.Kind = run[i].Anchor ? kKindAnchor : kKindOther;
                point.Color = colorIndex;
                point.State = 0;
                point.Blank = i == 0 ? 1 : 0;
                out.push_back(point);
            }
        }
    });
}

void ThinStrokes(TDrawObject& points, int32_t fineFactor) {
    if (points.size() <= 1 || fineFactor <= 0) return;
    const int64_t limit = static_cast<int64_t>(fineFactor) * fineFactor;
    size_t kept = 1;
    // Compacts in place, measuring from the last kept point rather than the preceding one, so
    // small steps add up: with factor 3, x positions 0, 1, 2, 3, 4 on one row leave 0 and 3.
    for (size_t i = 1; i < points.size(); ++i) {
        const TPointRecord& reference = points[kept - 1];
        const int64_t dx = std::abs(static_cast<int64_t>(reference.X) - points[i].X);
        const int64_t dy = std::abs(static_cast<int64_t>(reference.Y) - points[i].Y);
        // The single-axis tests come first so that the squares are taken only of small distances
        // and cannot overflow. With factor 5, an offset of (3,4) is kept since 25 is not below 25,
        // while (3,3) is dropped.
        const bool close = dx < fineFactor && dy < fineFactor && dx * dx + dy * dy < limit;
        if (close && points[i].Blank == 0) continue;
        points[kept++] = points[i];
    }
    points.resize(kept);
}

void GlyphToStrokes(GlyphSource& source, const CellRect& cell, std::string_view character, uint8_t colorIndex,
                    int32_t fineFactor, TDrawObject& out) {
    if (character.empty()) return;
    OutlineTextToPoints(source, cell, character, colorIndex, out);
    // Works on the whole of `out`, including points that were there before; those already thinned
    // with the same factor stay unchanged.
    ThinStrokes(out, fineFactor);
}

}  // namespace vantoro
