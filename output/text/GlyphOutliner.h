#pragma once
// The glyph outliner: turns the outlines of characters into runs of points in a character
// cell. Every contour becomes one closed run: its start point blanked (the beam moves there
// dark), the points of its straight parts and the ends of its curved parts as anchors (Kind 2),
// each quadratic piece drawn as the straight step to the midpoint of its control points, and
// the start point once more at the end.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/model/Point.h"
#include "output/text/GlyphSource.h"

namespace vantoro {

// A rectangle in cell coordinates (y downward): left, top, right, bottom.
struct CellRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct CellPoint {
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// The character whose size sets the scale of every character of a text: the first ideograph
// of GB2312, so all characters share the scale of one full-width ideograph.
inline constexpr uint32_t kReferenceCharacter = 0xB0A1;

// The reference character's horizontal extent (black-box width plus origin x) and black-box
// height, in pixels; both at least 1.
struct ReferenceExtent {
    int32_t Extent = 1;
    int32_t Height = 1;

    friend bool operator==(const ReferenceExtent&, const ReferenceExtent&) = default;
};

// The extent of the reference character's metrics. A font without the reference character,
// or one whose metrics give no width or height, takes the font's size in pixels for both.
ReferenceExtent ReferenceExtentOf(const std::optional<GlyphMetrics>& metrics, int32_t pixelSize);

// The reference extent of the source's font.
ReferenceExtent ReadReferenceExtent(GlyphSource& source);

// One outline point in the cell: x scaled from 0..extent onto left..right, y from the
// reference's top (height) down onto top..bottom with the same scale as x. Computed in single
// precision and truncated toward zero (beyond the 32-bit range: the nearest end of it).
CellPoint MapGlyphPoint(FixedValue x, FixedValue y, const CellRect& cell, const ReferenceExtent& reference);

// Appends the points of every character of the text to `out`. The rectangle is shared by the
// characters by bytes: c = its width / the text's byte length; the character at byte i is
// outlined in the box from left + i x c, 2 x c wide (so a one-byte and a two-byte character
// get the same scale), as high as the rectangle. A character whose outline cannot be had ends
// the outlining of the text there; a blank character adds nothing.
void OutlineTextToPoints(GlyphSource& source, const CellRect& cell, std::string_view text, uint8_t colorIndex,
                         TDrawObject& out);

// Removes the points of `points` that lie closer than `fineFactor` to the last point kept,
// walking from the second point on; the first point is always kept, and so is every blanked
// point (a contour keeps the dark move to its start). A factor of 0 or less removes nothing.
void ThinStrokes(TDrawObject& points, int32_t fineFactor);

// One character (one or two bytes) outlined into `out` as OutlineTextToPoints does, then
// thinned by the fine/coarse factor.
void GlyphToStrokes(GlyphSource& source, const CellRect& cell, std::string_view character, uint8_t colorIndex,
                    int32_t fineFactor, TDrawObject& out);

}  // namespace vantoro
