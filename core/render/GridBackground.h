#pragma once
// Picture edit's canvas background: the background colour over (0, 0)-(512, 512), the optional
// background picture, grey grid dots and the dashed grey centre cross.
#include <QImage>
#include <cstdint>
#include <string>

namespace vantoro {

// Grid dots are 2 x 2 dots (see PixelSurface) at every multiple of the steps up to 510 on both
// axes; the cross runs along x = 256 and y = 256 from 0 to 510. A step below 1 draws no dots.
//
// With showPicture the file at picturePath is loaded at every call and copied unscaled at
// (0, 0). A file that cannot be opened raises FileOpenError, one that is no readable picture
// PlatformError("Bitmap image is not valid"); either way the background colour has been filled
// and the grid and cross are not drawn.
void DrawGridBackground(QImage& bitmap, bool showPicture, const std::string& picturePath, int gridStepX,
                        int gridStepY, uint8_t backgroundColorIndex);

}  // namespace vantoro
