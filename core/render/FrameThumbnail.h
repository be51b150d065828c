#pragma once
// Thumbnails of frames (0..255) at a quarter of their size, 64 x 64 on black, the red grid
// that marks the selected one, and the frame pictures of the small previews.
#include <QImage>
#include <QFont>
#include <QPoint>
#include <unordered_map>

#include "core/model/Ilda.h"
#include "core/model/Point.h"

namespace vantoro {

// A frame drawn with DrawPointList (divisor 4, blanked moves not drawn, a 2 x 2 dot in its
// colour where the beam turns dark): the thumbnails of Segment Edit's frame list.
QImage FrameThumbnail(const TDrawing& frame);

// A thumbnail of Picture edit's frame-list pages. Each object is drawn point by point at
// (X / 4, Y / 4) (division toward zero): its first point and every blanked point move the pen,
// every other point draws a line from the previous one in its own colour. A blanked point then
// gets a small circle in the box (x - 1, y - 1)..(x + 1, y + 1): the four pixels beside its
// centre in its colour, the centre black. `number` is written in white in the top left corner.
QImage FrameListPageThumbnail(const TDrawing& frame, int number);

// A black `size` x `size` picture of the frame's objects at 1/`divisor` of their size, drawn as
// the thumbnails are (DrawPointList with blanked moves not drawn).
QImage FramePicture(const TDrawing& frame, int size, int divisor);
// Writes `number` in white, in the small font of the previews (5 points), at the picture's top
// left corner.
void DrawFrameNumber(QImage& picture, int number);

// DrawFrameNumber for a live preview, which writes a number on every frame, with the same
// pixels. DrawFrameNumber writes inside the box of the top 16 rows, and what it writes there
// depends only on the number, the box's pixels and the look (font, resolution, format): when a
// number comes again on the same box, the pixels it left there last time are copied. A preview
// that plays the same frames again (a looping file) writes each number with a painter once.
// Interface thread only.
class FrameNumberWriter {
public:
    void Draw(QImage& picture, int number);

private:
    struct Look {
        int Width = 0;
        QImage::Format Format = QImage::Format_Invalid;
        int DotsPerMeterX = 0;
        int DotsPerMeterY = 0;
        qreal PixelRatio = 1;
        QFont Font;
        bool operator==(const Look&) const = default;
    };
    // A number written last: the box it was written on, and the pixels of the smallest
    // rectangle holding what writing changed (none when nothing changed).
    struct Written {
        QImage Box;
        QPoint At;
        QImage Pixels;
    };
    Look look_;
    std::unordered_map<int, Written> written_;
};

// Frame `frame` of an ILDA image on a 128 x 128 black picture: points at ((X + 128) / 2,
// (128 - Y) / 2), each joined to the previous one in its palette colour unless it is the
// first or blanked, a blanked point marked by a small dot; `number` written in white at the
// top left corner.
QImage IldaPreviewPicture(const TILDAframe& frame, int number);

// Lays a red cross-hatch over the whole thumbnail; the lines under it stay visible.
void MarkThumbnail(QImage& thumbnail);

}  // namespace vantoro
