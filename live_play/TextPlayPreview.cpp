/*
 * Copies the settings of the text preview into one value, then paints a frame from that copy. The
 * shared atomics are loaded once per reading, so a setting changed during a draw does not split
 * the picture between two looks. The draw carries its pen position, point number and colour
 * counter on from one object of the frame to the next.
 */
#include "live_play/TextPlayPreview.h"

#include <QColor>

#include "core/render/PixelSurface.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/ColorIndex.h"
#include "output/play/ColorModes.h"
#include "output/quick/QuickEffects.h"
#include "output/quick/QuickPlayers.h"

namespace vantoro {

TextPreviewLook ReadTextPreviewLook() {
    TextPreviewLook look;
    look.Placement = ReadQuickPreviewSettings();
    look.ColorMode = QuickColorMode.load();
    look.Cycle = ColorCycle.load();
    look.SlowDrawCount = QuickSlowDrawCount.load();
    look.ForcePoint = ForcePointFlag.load() != 0;
    return look;
}

void DrawTextPlayFrame(QImage& bitmap, const TDrawing& frame, const TextPreviewLook& look) {
    bitmap.fill(Qt::black);
    const LevelSettings levels = ReadChainSettings(false, false).Levels;
    const int mode = QuickModeInForce(look.ColorMode);
    PixelSurface surface(bitmap);
    int rnd3 = WrapCycle(look.Cycle);
    int64_t penX = 0, penY = 0;
    int64_t number = 0;
    for (const TDrawObject& list : frame) {
        for (const TPointRecord& p : list) {
            // With a count of 3 the points 0 to 3 are drawn, four in all; with 0 the first point
            // still is.
            if (number > look.SlowDrawCount) return;
            ++number;
            const TPointI at = QuickTextPreviewPosition({p.X, p.Y}, look.Placement);
            const uint8_t index = ColorIndexStage(mode, p.Color, look.Cycle, rnd3);
            if (++rnd3 == kColorCycleLength) rnd3 = 0;
            const ChannelLevels l = ChannelLevelStage(index, levels);
            const uint32_t pen = qRgb(l.Red, l.Green, l.Blue);
            if (look.ForcePoint)
                surface.EllipseRing4(at.X, at.Y, pen);
            else if (p.Blank != 0)
                surface.EllipseDot(at.X, at.Y, pen);
            else
                surface.Line(penX, penY, at.X, at.Y, pen);
            // A blanked point moves the pen too, so the next line starts from it.
            penX = at.X;
            penY = at.Y;
        }
    }
}

}  // namespace vantoro
