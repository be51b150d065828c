#pragma once
// Glyph outlines as the text outliner reads them: per character, closed contours made of a
// start point followed by straight-line and quadratic-spline records, every coordinate a 16.16
// fixed-point number in pixels of the font's size, y growing upward from the baseline, with
// the glyph hinted at that size. Character codes are those of the program's 8-bit text: a byte
// below 0x80 by itself, or lead byte x 256 + trail byte of a two-byte GBK character.
#include <cstdint>
#include <optional>
#include <vector>

namespace vantoro {

// A 16.16 fixed-point number: signed whole part and unsigned fraction (value + fract / 65536).
struct FixedValue {
    uint16_t Fract = 0;
    int16_t Value = 0;

    friend bool operator==(const FixedValue&, const FixedValue&) = default;
};

struct FixedPoint {
    FixedValue X;
    FixedValue Y;

    friend bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

// The fixed-point number of a raw 32-bit 16.16 value, and of a whole number of pixels.
constexpr FixedValue FixedFromRaw(int32_t raw) {
    return {static_cast<uint16_t>(static_cast<uint32_t>(raw) & 0xFFFF),
            static_cast<int16_t>(static_cast<uint32_t>(raw) >> 16)};
}
constexpr FixedPoint FixedPointOf(int32_t x, int32_t y) {
    return {FixedFromRaw(static_cast<int32_t>(static_cast<uint32_t>(x) << 16)),
            FixedFromRaw(static_cast<int32_t>(static_cast<uint32_t>(y) << 16))};
}

// Record types of a contour.
inline constexpr uint16_t kGlyphLine = 1;     // straight lines through each point in turn
inline constexpr uint16_t kGlyphQSpline = 2;  // quadratic B-spline: control points, then its end point

// One record: a polyline (every point on the outline) or a quadratic spline (every point but
// the last a control point, the outline passing through the midpoints between consecutive
// control points and ending at the last point).
struct GlyphCurve {
    uint16_t Type = kGlyphLine;
    std::vector<FixedPoint> Points;

    friend bool operator==(const GlyphCurve&, const GlyphCurve&) = default;
};

// One closed contour: its start point and its records in order. The outline closes back to
// the start after the last record.
struct GlyphContour {
    FixedPoint Start;
    std::vector<GlyphCurve> Curves;

    friend bool operator==(const GlyphContour&, const GlyphContour&) = default;
};

// A glyph's contours; a glyph without ink (a space) has none.
using GlyphOutline = std::vector<GlyphContour>;

// The box of a glyph's ink at the font's size, in whole pixels: its width and height and the
// position of its top-left corner relative to the glyph origin (y upward), and the advance.
struct GlyphMetrics {
    uint32_t BlackBoxX = 0;
    uint32_t BlackBoxY = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;
    int16_t CellIncX = 0;
    int16_t CellIncY = 0;

    friend bool operator==(const GlyphMetrics&, const GlyphMetrics&) = default;
};

// Where the outliner gets its glyphs from: one font at one size.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // The metrics of a character; nothing when the font has no such character.
    virtual std::optional<GlyphMetrics> Metrics(uint32_t code) = 0;

    // The outline of a character; nothing when it cannot be had (no such character in GBK
    // or in the font, or a font that cannot be read). A blank character has an empty outline.
    virtual std::optional<GlyphOutline> Outline(uint32_t code) = 0;

    // The font's size: pixels per em, at least 1.
    virtual int32_t PixelSize() const = 0;
};

}  // namespace vantoro
