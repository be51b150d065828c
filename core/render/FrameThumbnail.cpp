#include "core/render/FrameThumbnail.h"

#include <QFont>
#include <QPainter>

#include "core/render/PointListDrawing.h"

namespace vantoro {

QImage FramePicture(const TDrawing& frame, int size, int divisor) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (const TDrawObject& object : frame) {
        TDrawObject copy = object;  // the drawing routine may drop erased points from it
        DrawPointList(image, copy, 0, divisor);
    }
    return image;
}

QImage FrameThumbnail(const TDrawing& frame) { return FramePicture(frame, 64, 4); }

void DrawFrameNumber(QImage& picture, int number) {
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPointSize(5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, picture.width(), 16), Qt::AlignLeft | Qt::AlignTop, QString::number(number));
}

QImage FrameThumbnail(const TDrawing& frame, int number) {
    QImage image = FrameThumbnail(frame);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(7);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 64, 10), Qt::AlignLeft | Qt::AlignTop, QString::number(number));
    return image;
}

void MarkThumbnail(QImage& thumbnail) {
    QPainter painter(&thumbnail);
    painter.fillRect(thumbnail.rect(), QBrush(QColor(255, 0, 0), Qt::CrossPattern));
}

}  // namespace vantoro
