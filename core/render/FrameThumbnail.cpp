#include "core/render/FrameThumbnail.h"

#include <QFont>
#include <QPainter>

#include "core/render/PointListDrawing.h"

namespace vantoro {

QImage FrameThumbnail(const TDrawing& frame) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (const TDrawObject& object : frame) {
        TDrawObject copy = object;  // the drawing routine may drop erased points from it
        DrawPointList(image, copy, 0, 4);
    }
    return image;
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
