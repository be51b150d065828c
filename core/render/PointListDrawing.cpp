/*
 * Draws one polyline onto a bitmap, reduced for small pictures or at full scale with the editor's
 * marks. Both entry points strip erased points from the caller's object, then share DrawPolyline,
 * which walks the points in order and calls back a mark routine after each line. A mark therefore
 * lies over the line into its point, while the next line may cross it.
 */
#include "core/render/PointListDrawing.h"

#include <algorithm>

#include "core/render/ColorTable.h"
#include "core/render/PixelSurface.h"

namespace vantoro {

namespace {

constexpr uint32_t kSelectionRed = 0xFFFF0000u;

void RemoveErased(TDrawObject& object) {
    std::erase_if(object, [](const TPointRecord& p) { return p.State == kStateErased; });
}

// Walks the object as the pen does; `mark(point, x, y)` runs after the line into each point.
template <class Mark>
void DrawPolyline(PixelSurface& surface, const TDrawObject& object, int blankColorIndex, int divisor, Mark mark) {
    const bool blankDrawn = blankColorIndex != 0;
    const uint32_t blankRgb = PaletteRgb(static_cast<uint8_t>(blankColorIndex & 0xFF));
    int64_t penX = 0, penY = 0;
    bool first = true;
    for (const TPointRecord& p : object) {
        const int64_t x = p.X / divisor;
        const int64_t y = p.Y / divisor;
        uint32_t pen = PaletteRgb(p.Color);
        if (p.Blank != 0) {
            if (blankDrawn)
                pen = blankRgb;
            else
                penX = x, penY = y;  // a move: the line below has zero length
        }
        // No line leads into the first point, which only sets the pen; its mark is still drawn.
        if (!first) surface.Line(penX, penY, x, y, pen);
        first = false;
        penX = x;
        penY = y;
        mark(p, x, y);
    }
}

}  // namespace

void DrawPointList(QImage& bitmap, TDrawObject& object, int blankColorIndex, int divisor) {
    if (object.empty()) return;
    RemoveErased(object);
    PixelSurface surface(bitmap);
    // The clamp to 1 keeps a divisor of 0 from reaching the divisions in DrawPolyline. If removing
    // the erased points left the object empty, the walk draws nothing.
    DrawPolyline(surface, object, blankColorIndex, std::max(divisor, 1),
                 [&](const TPointRecord& p, int64_t x, int64_t y) {
                     if (p.Blank != 0) surface.EllipseDot(x, y, PaletteRgb(p.Color));
                 });
}

void DrawEditorPointList(QImage& bitmap, TDrawObject& object, bool markSelection, bool showPoints,
                         int blankColorIndex) {
    if (object.empty()) return;
    RemoveErased(object);
    PixelSurface surface(bitmap);
    DrawPolyline(surface, object, blankColorIndex, 1, [&](const TPointRecord& p, int64_t x, int64_t y) {
        if (markSelection && p.State == kStateSelected) {
            surface.FillBox(x - 3, y - 3, x + 3, y + 3, kSelectionRed);
            // A selected point gets the red square alone; returning here skips the marks for its
            // Kind.
            return;
        }
        const uint32_t rgb = PaletteRgb(p.Color);
        if (showPoints) {
            if (p.Kind == kKindAnchor)
                surface.FrameBox(x - 2, y - 2, x + 2, y + 2, rgb);
            else if (p.Kind < kKindAnchor)
                surface.EllipseRing4(x, y, rgb);
        }
        if (p.Kind >= kKindLone) surface.EllipseRound6(x, y, rgb);
    });
}

}  // namespace vantoro
