#pragma once
// The 64 x 64 thumbnail of one frame (0..255) in Picture edit's frame-list pages, and the red
// grid that marks the selected one.
#include <QImage>

#include "core/model/Point.h"

namespace vantoro {

// Black, the frame's objects at a quarter of their size (blanked moves not drawn, a small dot
// where the beam turns dark) and `number` in white in the top left corner.
QImage FrameThumbnail(const TDrawing& frame, int number);
// The same picture without the number.
QImage FrameThumbnail(const TDrawing& frame);

// Lays a red cross-hatch over the whole thumbnail; the lines under it stay visible.
void MarkThumbnail(QImage& thumbnail);

}  // namespace vantoro
