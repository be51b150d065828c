#pragma once
// Picture edit's canvas background with a background picture that is already in memory: the
// editor loads (and checks) the picture once, when it is chosen, and keeps it, instead of
// reading the file at every redraw.
#include <QImage>
#include <cstdint>
#include <string>

namespace vantoro {

// Reads the picture file at `path`. A file that cannot be opened raises FileOpenError, one
// that is no readable picture PlatformError("Bitmap image is not valid").
QImage LoadBackgroundPicture(const std::string& path);

// The same canvas background as DrawGridBackground (GridBackground.h): the background colour
// over (0, 0)-(512, 512), then `picture` unscaled at (0, 0) when it is given and not null,
// then the grid dots and the dashed centre cross.
void DrawGridBackground(QImage& bitmap, const QImage* picture, int gridStepX, int gridStepY,
                        uint8_t backgroundColorIndex);

}  // namespace vantoro
