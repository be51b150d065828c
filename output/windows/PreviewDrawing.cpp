/*
 * Draws preview text as the path of the beam: each line is parsed into points, and each point is
 * mirrored, clamped to the square and drawn in the pixel value found for its palette index.
 * PreviewPens works that table out from the levels read at the call, so a table kept by the caller
 * does not follow later changes.
 */
#include "output/windows/PreviewDrawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/PreviewLine.h"

namespace vantoro {

std::array<uint32_t, 256> PreviewPens() {
    const LevelSettings levels = ReadChainSettings(false, false).Levels;
    std::array<uint32_t, 256> pens{};
    for (int i = 0; i < 256; ++i) {
        const ChannelLevels l = ChannelLevelStage(static_cast<uint8_t>(i), levels);
        pens[static_cast<size_t>(i)] = qRgb(l.Red, l.Green, l.Blue);
    }
    return pens;
}

void DrawPreviewPoint(PixelSurface& surface, int64_t& penX, int64_t& penY, int64_t x, int64_t y, bool blank,
                      bool ringPoints, uint32_t pen) {
    if (ringPoints) {
        surface.EllipseRing4(x, y, pen);
    } else if (blank) {
        surface.EllipseDot(x, y, pen);
    } else {
        surface.Line(penX, penY, x, y, pen);
    }
    // The pen moves for rings and blanked points too, so the next line starts where the beam was
    // taken.
    penX = x;
    penY = y;
}

void DrawPreviewText(QImage& picture, const StringList& lines, const std::array<uint32_t, 256>& pens,
                     bool ringPoints) {
    PixelSurface surface(picture);
    std::vector<PreviewPoint> points;
    // Declared outside the loops, so the path runs on from one text line to the next.
    int64_t penX = 0, penY = 0;
    for (const std::string& line : lines.Lines()) {
        ParsePreviewLine(line, points);
        for (const PreviewPoint& p : points) {
            const int64_t x = std::clamp<int64_t>(255 - int64_t{p.X}, 0, 255);
            const int64_t y = std::clamp<int64_t>(255 - int64_t{p.Y}, 0, 255);
            DrawPreviewPoint(surface, penX, penY, x, y, p.Blank, ringPoints, pens[static_cast<uint8_t>(p.Index)]);
        }
    }
}

}  // namespace vantoro
