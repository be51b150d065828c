#include "output/show/ShowPreview.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QPainter>

#include "core/geometry/EffectPrimitives.h"
#include "core/render/ColorTable.h"
#include "core/settings/OutputSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PreviewLine.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"

namespace vantoro {

namespace {

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Draws points on the 256 picture and a track's 64 picture, the pen carried from point to point.
class PointPen {
public:
    PointPen(QPainter& all, QPainter& track) : all_(all), track_(track) {}

    void Point(int x, int y, int index, bool blank) {
        const uint32_t c = PaletteColor(static_cast<uint8_t>(index));
        const int64_t bright = OutputSettings.Brightness.load();
        const auto level = [&](uint32_t v, int64_t depth) {
            return static_cast<int>(std::clamp<int64_t>(v * depth * bright / 10000, 0, 255));
        };
        const QColor colour(level(c & 0xFF, OutputSettings.RedDepth.load()),
                            level((c >> 8) & 0xFF, OutputSettings.GreenDepth.load()),
                            level((c >> 16) & 0xFF, OutputSettings.BlueDepth.load()));
        all_.setPen(colour);
        track_.setPen(colour);
        const QPoint big(x, y), small(static_cast<int>(x * 0.25), static_cast<int>(y * 0.25));
        if (blank) {
            all_.drawEllipse(QRect(big - QPoint(1, 1), big + QPoint(1, 1)));
            track_.drawEllipse(QRect(small - QPoint(1, 1), small + QPoint(1, 1)));
        } else {
            all_.drawLine(lastAll_, big);
            track_.drawLine(lastTrack_, small);
        }
        lastAll_ = big;
        lastTrack_ = small;
        ++count_;
    }

    int32_t Count() const { return count_; }

private:
    QPainter& all_;
    QPainter& track_;
    QPoint lastAll_, lastTrack_;
    int32_t count_ = 0;
};

void DrawFrameList(const TDrawing& frame, int cycle, PointPen& pen) {
    const bool ix = InvertX.load() != 0, iy = InvertY.load() != 0;
    const int angle = OutputSettings.LocateAngle.load();
    const int ox = OutputSettings.OffsetX.load(), oy = OutputSettings.OffsetY.load();
    const int sx = OutputSettings.SizeX.load(), sy = OutputSettings.SizeY.load();
    const int mode = ShowColorMode.load();
    int rnd3 = cycle;
    for (const TDrawObject& object : frame) {
        for (const TPointRecord& p : object) {
            double x = p.X, y = p.Y;
            if (ix) x = 255 - x;
            if (iy) y = 255 - y;
            const TPointD r = RotateAboutCentre(angle, x, y);
            const int px = Clamp255(SizeAboutCentreX(static_cast<int32_t>(r.X + ox), sx));
            const int py = Clamp255(SizeAboutCentreY(static_cast<int32_t>(r.Y + oy), sy));
            const int index = ColorIndexStage(mode, static_cast<uint8_t>(p.Color), cycle, WrapCycle(rnd3));
            ++rnd3;
            pen.Point(px, py, index, p.Blank != 0);
        }
    }
}

}  // namespace

ShowPreviewResult DrawShowPreview(QImage& all, std::array<QImage, kShowTrackCount>& tracks) {
    ShowPreviewResult result;
    result.Running = AnyTrackRunning();
    if (!PreviewDirtyRaised()) return result;
    ClearPreviewDirty();
    result.Drawn = true;
    all.fill(Qt::black);
    QPainter allPainter(&all);
    std::vector<PreviewPoint> points;
    for (int t = 0; t < kShowTrackCount; ++t) {
        tracks[t].fill(Qt::black);
        const ShowTrackState& s = ShowTracks[t];
        if (s.Running.load() == 0) continue;
        QPainter trackPainter(&tracks[t]);
        PointPen pen(allPainter, trackPainter);
        const TSequenceTrack& rows = PlayingShow.Track(t + 1);
        const int32_t row = s.RowIndex.load();
        if (row < 0 || row >= static_cast<int32_t>(rows.size())) continue;
        const TSequenceRecord& r = rows[static_cast<size_t>(row)];
        std::string ext = r.FileName.size() >= 4 ? r.FileName.substr(r.FileName.size() - 4) : std::string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".ilf") {
            const int32_t frame = s.FrameIndex.load();
            if (frame >= 0 && frame < static_cast<int32_t>(r.IlfFrames.size()))
                DrawFrameList(r.IlfFrames[static_cast<size_t>(frame)], s.ColorCycle.load(), pen);
        } else if (ext == ".sec") {
            StringList text;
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
