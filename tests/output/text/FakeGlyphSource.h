#pragma once
// A glyph source of hand-made records, and helpers to write them.
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "output/text/GlyphOutliner.h"
#include "output/text/GlyphSource.h"

namespace vantoro::test {

inline FixedValue Fx(double v) { return FixedFromRaw(static_cast<int32_t>(std::lround(v * 65536.0))); }
inline FixedPoint Pt(double x, double y) { return {Fx(x), Fx(y)}; }
inline GlyphCurve Line(std::vector<FixedPoint> points) { return {kGlyphLine, std::move(points)}; }
inline GlyphCurve Spline(std::vector<FixedPoint> points) { return {kGlyphQSpline, std::move(points)}; }

// With the reference extent E and the height both `e`, a square from (-0.5, -0.5) to
// (e - 0.5, e - 0.5) maps exactly onto a character's box: bottom-left, bottom-right, top-right,
// top-left, and back to the start.
inline GlyphOutline ProbeSquare(double e = 100) {
    return {GlyphContour{Pt(-0.5, -0.5), {Line({Pt(e - 0.5, -0.5), Pt(e - 0.5, e - 0.5), Pt(-0.5, e - 0.5)})}}};
}

inline GlyphMetrics ReferenceMetrics(uint32_t width, uint32_t height, int32_t originX = 0) {
    GlyphMetrics m;
    m.BlackBoxX = width;
    m.BlackBoxY = height;
    m.OriginX = originX;
    m.OriginY = static_cast<int32_t>(height);
    return m;
}

class FakeGlyphSource : public GlyphSource {
public:
    std::map<uint32_t, GlyphOutline> Outlines;  // outlines by code
    std::optional<GlyphOutline> AnyOutline;     // the outline of every other code, when set
    std::set<uint32_t> Missing;                 // codes without an outline in any case
    std::optional<GlyphMetrics> Reference = ReferenceMetrics(100, 100);
    int32_t Size = 11;
    std::vector<uint32_t> Asked;  // the codes outlined, in order

    std::optional<GlyphMetrics> Metrics(uint32_t code) override {
        if (code == kReferenceCharacter) return Reference;
        return std::nullopt;
    }
    std::optional<GlyphOutline> Outline(uint32_t code) override {
        Asked.push_back(code);
        if (Missing.count(code)) return std::nullopt;
        if (const auto it = Outlines.find(code); it != Outlines.end()) return it->second;
        return AnyOutline;
    }
    int32_t PixelSize() const override { return Size; }
};

}  // namespace vantoro::test
