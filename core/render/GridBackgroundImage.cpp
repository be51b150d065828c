/*
 * Decodes a background picture from a file, and paints the canvas background from a picture held
 * in memory. Painting goes through one PixelSurface in layers, each covering what lies under it:
 * fill, picture, dots, cross. Loading is separate, so one decoded picture can serve many redraws.
 */
#include "core/render/GridBackgroundImage.h"

#include <QBuffer>
#include <QImageReader>

#include "core/render/ColorTable.h"
#include "core/render/PixelSurface.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace vantoro {

namespace {

constexpr uint32_t kGridGrey = 0xFF808080u;
constexpr int64_t kCanvasSize = 512;
constexpr int64_t kGridLast = 510;
constexpr int64_t kCentre = 256;

}  // namespace

QImage LoadBackgroundPicture(const std::string& path) {
    QByteArray bytes = QByteArray::fromStdString(ReadWholeFile(path));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage picture;
    if (!reader.read(&picture)) throw PlatformError("Bitmap image is not valid");
    // Kept in the canvas's own format, so a redraw copies it without converting.
    return picture.convertToFormat(QImage::Format_RGB32);
}

void DrawGridBackground(QImage& bitmap, const QImage* picture, int gridStepX, int gridStepY,
                        uint8_t backgroundColorIndex) {
    PixelSurface surface(bitmap);
    surface.FillBox(0, 0, kCanvasSize, kCanvasSize, PaletteRgb(backgroundColorIndex));
    if (picture && !picture->isNull()) surface.CopyImage(*picture);

    // Both steps must be at least 1, as a step of 0 would never end its loop. With a step of 16
    // the dots sit at 0, 16 and so on to 496; the next, 512, is past 510.
    if (gridStepX >= 1 && gridStepY >= 1)
        for (int64_t x = 0; x <= kGridLast; x += gridStepX)
            for (int64_t y = 0; y <= kGridLast; y += gridStepY) surface.EllipseDot(x, y, kGridGrey);

    surface.DashedLine(kCentre, 0, kCentre, kGridLast, kGridGrey);
    surface.DashedLine(0, kCentre, kGridLast, kCentre, kGridGrey);
}

}  // namespace vantoro
