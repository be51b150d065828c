#pragma once
// The 64 x 64 thumbnail of one frame (0..255) in Picture edit's frame-list pages, the red
// grid that marks the selected one, and the frame pictures of the small previews.
#include <QImage>

#include "core/model/Point.h"

namespace vantoro {

// Black, the frame's objects at a quarter of their size (blanked moves not drawn, a small dot
// where the beam turns dark) and `number` in white in the top left corner.
QImage FrameThumbnail(const TDrawing& frame, int number);
// The same picture without the number.
QImage FrameThumbnail(const TDrawing& frame);

// A black `size` x `size` picture of the frame's objects at 1/`divisor` of their size, drawn as
// the thumbnails are (DrawPointList with blanked moves not drawn).
QImage FramePicture(const TDrawing& frame, int size, int divisor);
// Writes `number` in white, in the small font of the previews (5 points), at the picture's top
// left corner.
void DrawFrameNumber(QImage& picture, int number);

// Lays a red cross-hatch over the whole thumbnail; the lines under it stay visible.
void MarkThumbnail(QImage& thumbnail);

}  // namespace vantoro
