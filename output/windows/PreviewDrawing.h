#pragma once
// The 256 x 256 live pictures of the segment players: the preview text a worker hands over,
// drawn as the beam went.
#include <QImage>
#include <array>
#include <cstdint>

#include "core/render/PixelSurface.h"
#include "platform/StringList.h"

namespace vantoro {

// The pixel of every palette index under the channel levels of the settings in force.
std::array<uint32_t, 256> PreviewPens();

// Draws one point as the previews do: with `ringPoints` ("Point") a small ring, a blanked point
// as a dot, any other as a line from the pen position (penX, penY), which moves to the point.
void DrawPreviewPoint(PixelSurface& surface, int64_t& penX, int64_t& penY, int64_t x, int64_t y, bool blank,
                      bool ringPoints, uint32_t pen);

// Draws the points of every line of `lines` (preview text) onto `picture`, reflected through
// the centre (x, y -> 255 - x, 255 - y, clamped): a blanked point as a dot, any other as a
// line from the previous point; with `ringPoints` every point as a small ring.
void DrawPreviewText(QImage& picture, const StringList& lines, const std::array<uint32_t, 256>& pens,
                     bool ringPoints);

}  // namespace vantoro
