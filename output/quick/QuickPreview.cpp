/*
 * Supplies the timing, closing texts and point positions for Quick play's preview. The play kind
 * selects the tick period, from which the preview period may be derived. Positions are computed
 * from a settings snapshot and, except for text, the phases the player published; both paths end
 * in the same placement and clamp.
 */
#include "output/quick/QuickPreview.h"

#include <algorithm>

#include "core/geometry/EffectPrimitives.h"
#include "core/settings/OutputSettings.h"
#include "output/play/PlayState.h"

namespace vantoro {

using std::chrono::milliseconds;

milliseconds QuickTickPeriod(int playKind, milliseconds current, int ildaFrameInterval) {
    switch (playKind) {
        case QuickPlayKind::Drawing:
        case QuickPlayKind::Text: return milliseconds(10);
        // The lower bound of 2 ms keeps the halved preview period at 1 ms or more.
        case QuickPlayKind::Ilda: return milliseconds(std::clamp(ildaFrameInterval, 2, 1000));
        default: return current;
    }
}

TickPeriodSource QuickTickPeriods(int playKind) {
    return [playKind]() -> std::chrono::nanoseconds {
        // The interval is loaded at every call, so a changed setting reaches a play already
        // running.
        return QuickTickPeriod(playKind, kQuickStartPeriod, OutputSettings.IldaFrameInterval.load());
    };
}

milliseconds QuickPreviewPeriod(int playKind, milliseconds tickPeriod, milliseconds current) {
    switch (playKind) {
        case QuickPlayKind::Drawing: return milliseconds(5);
        case QuickPlayKind::Ilda:
        // Whole milliseconds: a tick of 25 gives 12.
        case QuickPlayKind::Text: return tickPeriod / 2;
        case QuickPlayKind::Section: return milliseconds(1);
        default: return current;
    }
}

std::optional<std::string_view> QuickPlayOverText(int playKind) {
    switch (playKind) {
        case QuickPlayKind::Drawing: return "drawing over";
        case QuickPlayKind::Ilda: return "ILDA image over";
        case QuickPlayKind::Section: return "section over.....";
        case QuickPlayKind::Text: return "Text over";
        default: return std::nullopt;
    }
}

QuickPreviewSettings ReadQuickPreviewSettings() {
    QuickPreviewSettings s;
    s.InvertX = InvertX.load() != 0;
    s.InvertY = InvertY.load() != 0;
    s.LocateAngle = OutputSettings.LocateAngle.load();
    s.OffsetX = OutputSettings.OffsetX.load();
    s.OffsetY = OutputSettings.OffsetY.load();
    s.SizeX = OutputSettings.SizeX.load();
    s.SizeY = OutputSettings.SizeY.load();
    return s;
}

namespace {

// The range is tested before the cast, which drops the fraction: 254.9 gives 254.
int32_t Clamp255(double v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int32_t>(v); }

// Inversion was applied; the placement of the preview, then the clamp.
TPointI Place(TPointD p, const QuickPreviewSettings& s) {
    // Order matters: the offset is added after the rotation, so it is not turned, and before the
    // sizing, which therefore acts on the moved point.
    p = RotateAboutCentre(s.LocateAngle, p.X, p.Y);
    p.X += s.OffsetX;
    p.Y += s.OffsetY;
    const double x = SizeAboutCentreX(static_cast<int32_t>(p.X), s.SizeX);
    const double y = SizeAboutCentreY(static_cast<int32_t>(p.Y), s.SizeY);
    return {Clamp255(x), Clamp255(y)};
}

TPointD Invert(TPointD p, const QuickPreviewSettings& s) {
    if (s.InvertX) p.X = 255 - p.X;
    if (s.InvertY) p.Y = 255 - p.Y;
    return p;
}

}  // namespace

TPointI QuickPreviewPosition(TPointI stored, const QuickEffectPhaseValues& ph, const QuickPreviewSettings& s) {
    // Both axes start mirrored, so an inversion flag cancels that: stored X 40 becomes 215, and 40
    // again with InvertX.
    TPointD p = Invert({255.0 - stored.X, 255.0 - stored.Y}, s);
    p = ScaleAboutCentre(ph.ZoomAmount, p.X, p.Y);
    p = RotateAboutCentre(ph.RotationAngle, p.X, p.Y);
    p.X = FoldCoordX(ph.HRotatePhase, p.X);
    p.Y = FoldCoordY(ph.VRotatePhase, p.Y);
    // The player passes the move phase itself; on the mirrored axes it counts backward here, so 0
    // gives 510 and 100 gives 410.
    p.X = BounceMoveX(510 - ph.HMovePhase, p.X);
    p.Y = BounceMoveY(510 - ph.VMovePhase, p.Y);
    p.X = StretchCoordX(ph.HStretchPhase, p.X);
    p.Y = StretchCoordY(ph.VStretchPhase, p.Y);
    return Place(p, s);
}

TPointI QuickTextPreviewPosition(TPointI stored, const QuickPreviewSettings& s) {
    // Text starts from its stored position, unmirrored, and takes no live effects.
    return Place(Invert({static_cast<double>(stored.X), static_cast<double>(stored.Y)}, s), s);
}

}  // namespace vantoro
