/*
 * Paints what the running tracks output now, at most once per raise of PreviewDirty. The pens for
 * all palette indexes are worked out first, then the tracks are drawn in order, each through its
 * own PointPen into the shared picture and its small one. Frame-list rows go point by point
 * through inversion, rotation, offset, size and colour mode, while segment rows come as text whose
 * points are only mirrored. The row and frame numbers come from the track state, and a number
 * outside its list draws nothing for that track.
 */
#include "output/show/ShowPreview.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>


#include "core/geometry/EffectPrimitives.h"
#include "core/render/ColorTable.h"
#include "core/render/PixelSurface.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "core/settings/OutputSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PointStages.h"
#include "output/chain/PreviewLine.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"

namespace vantoro {

namespace {

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// The pen colour of every palette index under the current levels, as image pixels.
using PenTable = std::array<uint32_t, 256>;

PenTable PensOfLevels() {
    // Only the levels are kept from these settings, so the inversion arguments play no part in the
    // pens.
    const LevelSettings levels = ReadChainSettings(false, false).Levels;
    PenTable pens;
    for (int i = 0; i < 256; ++i) {
        // Swaps the outer colour bytes and sets full opacity: 0x00112233 becomes 0xFF332211, the
        // middle byte staying in place.
        const uint32_t c = PreviewPenColor(ChannelLevelStage(static_cast<uint8_t>(i), levels));
        pens[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    return pens;
}

// Where a picture's pen stands: where the last point was drawn.
struct PenPlace {
    int X = 0, Y = 0;
};

// Draws points on the 256 picture and a track's 64 picture, the pen carried from point to
// point: a blanked point is a dot, any other point a line from the pen's place. The 256
// picture is one canvas for all tracks, so its pen goes on from the track drawn before.
class PointPen {
public:
    // The surfaces, the shared pen place and the pen table are held by reference and must outlive
    // this object.
    PointPen(PixelSurface& all, PenPlace& allPen, PixelSurface& track, const PenTable& pens)
        : all_(all), allPen_(allPen), track_(track), pens_(pens) {}

    void Point(int x, int y, int index, bool blank) {
        // The cast keeps the lookup inside the 256 pens: an index of 256 would take pen 0.
        const uint32_t pen = pens_[static_cast<uint8_t>(index)];
        // A quarter of the coordinate, cut to a whole number, fits the small picture: 255 gives
        // 63.75 and so 63.
        const int sx = static_cast<int>(x * 0.25), sy = static_cast<int>(y * 0.25);
        if (blank) {
            all_.EllipseDot(x, y, pen);
            track_.EllipseDot(sx, sy, pen);
        } else {
            all_.Line(allPen_.X, allPen_.Y, x, y, pen);
            track_.Line(trackPen_.X, trackPen_.Y, sx, sy, pen);
        }
        // The pen moves after a blanked point too, so the next visible line starts at that dot and
        // not at the last visible point.
        allPen_ = {x, y};
        trackPen_ = {sx, sy};
        ++count_;
    }

    int32_t Count() const { return count_; }

private:
    PixelSurface& all_;
    PenPlace& allPen_;
    PixelSurface& track_;
    const PenTable& pens_;
    // Begins at (0, 0) for each track, unlike the shared pen, because every track gets a new
    // PointPen.
    PenPlace trackPen_;
    int32_t count_ = 0;
};

void DrawFrameList(const TDrawing& frame, int cycle, PointPen& pen) {
    // The settings are read once before the loops, so a change made while drawing cannot place one
    // half of a frame differently from the other.
    const bool ix = InvertX.load() != 0, iy = InvertY.load() != 0;
    const int angle = OutputSettings.LocateAngle.load();
    const int ox = OutputSettings.OffsetX.load(), oy = OutputSettings.OffsetY.load();
    const int sx = OutputSettings.SizeX.load(), sy = OutputSettings.SizeY.load();
    const int mode = ShowColorMode.load();
    // The rotation's cosine and sine once per frame, with RotateAboutCentre's own results.
    PlacementSettings rotation;
    // Only the angle is set here; offset and size are applied per point below, after the turn.
    rotation.LocateAngle = angle;
    const Placement place(rotation);
    int rnd3 = cycle;
    for (const TDrawObject& object : frame) {
        for (const TPointRecord& p : object) {
            double x = p.X, y = p.Y;
            // The order matters, since inversion comes before the turn and the offset after it.
            // With InvertX, no turn and an OffsetX of 5, a stored 10 becomes 245, then 250, and
            // only then is sized about the centre.
            if (ix) x = 255 - x;
            if (iy) y = 255 - y;
            const TPointD r = place.Rotate({x, y});
            // Clamping comes last, as offset and size can push a point outside 0..255, and the
            // small picture's quarter scale relies on that range.
            const int px = Clamp255(SizeAboutCentreX(static_cast<int32_t>(r.X + ox), sx));
            const int py = Clamp255(SizeAboutCentreY(static_cast<int32_t>(r.Y + oy), sy));
            // The frame's cycle stays fixed for all its points, while rnd3 starts there and moves
            // on by one per point, across objects as well.
            const int index = ColorIndexStage(mode, static_cast<uint8_t>(p.Color), cycle, WrapCycle(rnd3));
            ++rnd3;
            pen.Point(px, py, index, p.Blank != 0);
        }
    }
}

}  // namespace

ShowPreviewResult DrawShowPreview(QImage& all, std::array<QImage, kShowTrackCount>& tracks) {
    ShowPreviewResult result;
    // Set before the early return, so the caller learns whether a track still runs even when no
    // new frame waits.
    result.Running = AnyTrackRunning();
    if (!PreviewDirtyRaised()) return result;
    // Lowered before the tracks are read: a frame raised during the drawing sets the flag again
    // and is drawn next time, where clearing afterwards would lose it.
    ClearPreviewDirty();
    result.Drawn = true;
    all.fill(Qt::black);
    PixelSurface allSurface(all);
    const PenTable pens = PensOfLevels();
    std::vector<PreviewPoint> points;
    PenPlace allPen;
    for (int t = 0; t < kShowTrackCount; ++t) {
        // Blackened before the running test, so a track that has ended shows an empty picture
        // instead of its last frame.
        tracks[t].fill(Qt::black);
        const ShowTrackState& s = ShowTracks[t];
        if (s.Running.load() == 0) continue;
        PixelSurface trackSurface(tracks[t]);
        PointPen pen(allSurface, allPen, trackSurface, pens);
        const TSequenceTrack& rows = PlayingShow.Track(t + 1);
        // Loaded once, so the number that is checked is the one used, even if the track's worker
        // moves on meanwhile. Track numbers start at 1 in the show but at 0 in ShowTracks.
        const int32_t row = s.RowIndex.load();
        if (row < 0 || row >= static_cast<int32_t>(rows.size())) continue;
        const TSequenceRecord& r = rows[static_cast<size_t>(row)];
        // Takes the last four characters in lower case, so "Logo.ILF" counts as ".ilf". A name
        // shorter than four characters gives an empty ending and draws nothing.
        std::string ext = r.FileName.size() >= 4 ? r.FileName.substr(r.FileName.size() - 4) : std::string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".ilf") {
            const int32_t frame = s.FrameIndex.load();
            if (frame >= 0 && frame < static_cast<int32_t>(r.IlfFrames.size()))
                DrawFrameList(r.IlfFrames[static_cast<size_t>(frame)], s.ColorCycle.load(), pen);
        } else if (ext == ".sec") {
            StringList text;
            // Taken before the row number is tested, because taking also clears the ready byte. A
            // track waiting for that would otherwise be held up whenever its row number is out of
            // range.
            TakeTrackPreview(t, text);
            const int32_t k = s.SegmentRowIndex.load();
            if (k >= 0 && k < static_cast<int32_t>(r.Sections.size())) {
                for (int i = 0; i < text.Count(); ++i) {
                    ParsePreviewLine(text[i], points);
                    for (const PreviewPoint& p : points)
                        pen.Point(Clamp255(255 - p.X), Clamp255(255 - p.Y), p.Index, p.Blank);
                }
            }
        }
        result.PointCount += pen.Count();
    }
    return result;
}

}  // namespace vantoro
