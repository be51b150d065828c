#include "live_play/QuickGrid.h"

#include <QPainter>
#include <QPen>

#include "core/files/DrawingFile.h"
#include "core/files/FileNames.h"
#include "core/render/ColorTable.h"
#include "core/render/FrameThumbnail.h"
#include "core/render/PixelSurface.h"
#include "platform/Paths.h"

namespace vantoro {

namespace {

constexpr int kThumbnailSize = 64;
constexpr int kThumbnailDivisor = 4;
constexpr int kIldaPreviewSize = 128;

}  // namespace

void BuildDrawingThumbnails(const std::string& folder, const std::vector<std::string>& names,
                            TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts) {
    thumbnails.clear();
    pointCounts.Clear();
    thumbnails.reserve(names.size());
    pointCounts.Lines().reserve(names.size());
    for (const std::string& name : names) {
        const std::string path = LibraryFilePath(folder, name);
        // A file that is gone or cannot be read gives an empty drawing, so its cell shows
        // nothing rather than the drawing read before it.
        if (path.empty() || !ReadDrawingFile(path, drawingObjects, 1)) drawingObjects.clear();
        size_t points = 0;
        for (const TDrawObject& object : drawingObjects) points += object.size();
        thumbnails.push_back(FramePicture(drawingObjects, kThumbnailSize, kThumbnailDivisor));
        pointCounts.Add(std::to_string(points));
    }
}

std::string GridCaption(const std::string& name, const std::string& pointCount) {
    return WithoutLastFour(name) + ":" + pointCount;
}

void DrawSelectionFrame(QImage& cell) {
    QPainter painter(&cell);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    const QPoint corners[] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}, {0, 0}};
    painter.drawPolyline(corners, 5);
}

QImage IldaPreviewPicture(const TILDAframe& frame, int number) {
    QImage picture(kIldaPreviewSize, kIldaPreviewSize, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        PixelSurface surface(picture);
        int64_t lastX = 0;
        int64_t lastY = 0;
        for (size_t i = 0; i < frame.Points.size(); ++i) {
            const TPointRecord& p = frame.Points[i];
            // Division toward zero, as the points are placed on the half-scale picture.
            const int64_t px = (int64_t{p.X} + 128) / 2;
            const int64_t py = (128 - int64_t{p.Y}) / 2;
            const uint32_t colour = PaletteRgb(p.Color);
            if (i > 0 && p.Blank == 0) surface.Line(lastX, lastY, px, py, colour);
            if (p.Blank != 0) surface.EllipseDot(px, py, colour);
            lastX = px;
            lastY = py;
        }
    }
    DrawFrameNumber(picture, number);
    return picture;
}

int NeighbourAfterDeletion(int deleted, int count) {
    if (count <= 1 || deleted < 0 || deleted >= count) return -1;
    return deleted == count - 1 ? deleted - 1 : deleted + 1;
}

}  // namespace vantoro
