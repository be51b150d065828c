/*
 * Renders frames as small black-backed pictures and writes frame numbers into them. Points are
 * scaled down by integer division, then each polyline is drawn either through the shared
 * point-list routine or directly on a pixel surface, and the number goes on last, over the
 * strokes. Writing text is the step that gets cached: FrameNumberWriter keeps, for a number, the
 * background it was drawn on and the pixels that changed, and replays them when the same
 * background comes back.
 */
#include "core/render/FrameThumbnail.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cstring>

#include "core/render/ColorTable.h"
#include "core/render/PixelSurface.h"
#include "core/render/PointListDrawing.h"

namespace vantoro {

namespace {

constexpr int kThumbnailSize = 64;
// Brings file coordinates 0..255 into the 64 pixel thumbnail: 255 / 4 = 63, the last column or
// row.
constexpr int kDivisor = 4;
constexpr int kIldaPreviewSize = 128;
constexpr uint32_t kBlack = 0xFF000000u;

QImage BlackThumbnail() {
    QImage image(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}  // namespace

QImage FramePicture(const TDrawing& frame, int size, int divisor) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (const TDrawObject& object : frame) {
        TDrawObject copy = object;  // the drawing routine may drop erased points from it
        DrawPointList(image, copy, 0, divisor);
    }
    return image;
}

QImage FrameThumbnail(const TDrawing& frame) { return FramePicture(frame, kThumbnailSize, kDivisor); }

namespace {

void UsePreviewNumberLook(QPainter& painter) {
    QFont font = painter.font();
    font.setPointSize(5);
    painter.setFont(font);
    painter.setPen(Qt::white);
}

}  // namespace

void DrawFrameNumber(QImage& picture, int number) {
    QPainter painter(&picture);
    UsePreviewNumberLook(painter);
    painter.drawText(QRect(0, 0, picture.width(), 16), Qt::AlignLeft | Qt::AlignTop, QString::number(number));
}

namespace {

// The box DrawFrameNumber writes in: the top 16 rows.
constexpr int kNumberBoxRows = 16;

// Compares raw rows at 4 bytes a pixel, so both images must be 32-bit and equally wide, and the
// picture at least as high as the box. Draw checks format, height and look before calling it.
bool SameBox(const QImage& picture, const QImage& box) {
    const size_t bytes = static_cast<size_t>(picture.width()) * 4;
    for (int y = 0; y < box.height(); ++y)
        if (std::memcmp(picture.constScanLine(y), box.constScanLine(y), bytes) != 0) return false;
    return true;
}

}  // namespace

void FrameNumberWriter::Draw(QImage& picture, int number) {
    // 256 numbers of a 256 pixel wide preview keep 4 MB.
    constexpr size_t kKeptNumbers = 256;
    Look look{picture.width(),         picture.format(),           picture.dotsPerMeterX(),
              picture.dotsPerMeterY(), picture.devicePixelRatio(), QGuiApplication::font()};
    // Resolution, pixel ratio and font all alter how the digits come out, so pixels kept under
    // another look are dropped. This has to precede the lookup below, because clearing would
    // invalidate its iterator.
    if (!(look == look_)) {
        written_.clear();
        look_ = std::move(look);
    }
    if (picture.format() != QImage::Format_RGB32 || picture.height() < kNumberBoxRows)
        return DrawFrameNumber(picture, number);
    const auto kept = written_.find(number);
    // The number alone is not enough: smoothed glyph edges blend with what lies beneath, so kept
    // pixels fit only an identical background.
    if (kept != written_.end() && SameBox(picture, kept->second.Box)) {
        const Written& w = kept->second;
        const size_t bytes = static_cast<size_t>(w.Pixels.width()) * 4;
        for (int y = 0; y < w.Pixels.height(); ++y)
            std::memcpy(picture.scanLine(w.At.y() + y) + qsizetype{w.At.x()} * 4, w.Pixels.constScanLine(y), bytes);
        return;
    }
    // Taken before drawing, since the text overwrites the background that later calls must match.
    QImage box = picture.copy(0, 0, picture.width(), kNumberBoxRows);
    DrawFrameNumber(picture, number);
    // At the limit new numbers are still drawn but not kept, while a number already held may have
    // its entry replaced.
    if (kept == written_.end() && written_.size() >= kKeptNumbers) return;
    // Grows to the bounding rectangle of the differing pixels; if none differ it stays empty, a
    // null image is stored, and replaying it copies no rows.
    QRect changed;
    for (int y = 0; y < kNumberBoxRows; ++y) {
        const auto* before = reinterpret_cast<const uint32_t*>(box.constScanLine(y));
        const auto* after = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (before[x] != after[x]) changed |= QRect(x, y, 1, 1);
    }
    Written w{std::move(box), changed.topLeft(), changed.isEmpty() ? QImage() : picture.copy(changed)};
    if (kept != written_.end())
        kept->second = std::move(w);
    else
        written_.emplace(number, std::move(w));
}

QImage FrameListPageThumbnail(const TDrawing& frame, int number) {
    QImage image = BlackThumbnail();
    {
        PixelSurface surface(image);
        for (const TDrawObject& object : frame) {
            int64_t penX = 0, penY = 0;
            bool first = true;
            for (const TPointRecord& p : object) {
                const int64_t x = p.X / kDivisor;
                const int64_t y = p.Y / kDivisor;
                const uint32_t colour = PaletteRgb(p.Color);
                // A segment takes the colour of the point it ends at; the first point has no
                // predecessor, so it only sets the pen position.
                if (!first && p.Blank == 0) surface.Line(penX, penY, x, y, colour);
                first = false;
                penX = x;
                penY = y;
                if (p.Blank == 0) continue;
                // The small circle where the beam turns dark: outlined in the point's colour,
                // filled black.
                surface.Plot(x, y - 1, colour);
                surface.Plot(x - 1, y, colour);
                surface.Plot(x + 1, y, colour);
                surface.Plot(x, y + 1, colour);
                surface.Plot(x, y, kBlack);
            }
        }
    }
    QPainter painter(&image);
    QFont font = painter.font();
    // A pixel size keeps the digits within the 10 pixel strip whatever the image's resolution,
    // unlike a point size.
    font.setPixelSize(7);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kThumbnailSize, 10), Qt::AlignLeft | Qt::AlignTop, QString::number(number));
    return image;
}

void MarkThumbnail(QImage& thumbnail) {
    QPainter painter(&thumbnail);
    // The pattern paints only its red grid lines, so the thumbnail stays visible between them.
    painter.fillRect(thumbnail.rect(), QBrush(QColor(255, 0, 0), Qt::CrossPattern));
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
            // Flipped because ILDA's y grows upward: Y 127 gives (128 - 127) / 2 = 0, the top row,
            // and Y 0 gives 64.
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

}  // namespace vantoro
