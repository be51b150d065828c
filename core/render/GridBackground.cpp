/*
 * Draws the canvas background for callers that name a picture file: it loads the file on each call
 * and hands the decoded image, or null when no picture is wanted, to the overload that paints from
 * memory.
 */
#include "core/render/GridBackground.h"

#include "core/render/ColorTable.h"
#include "core/render/GridBackgroundImage.h"
#include "core/render/PixelSurface.h"

namespace vantoro {

void DrawGridBackground(QImage& bitmap, bool showPicture, const std::string& picturePath, int gridStepX,
                        int gridStepY, uint8_t backgroundColorIndex) {
    if (!showPicture) {
        DrawGridBackground(bitmap, nullptr, gridStepX, gridStepY, backgroundColorIndex);
        return;
    }
    // The fill comes first whether or not the picture can be read.
    QImage picture;
    try {
        picture = LoadBackgroundPicture(picturePath);
    } catch (...) {
        PixelSurface(bitmap).FillBox(0, 0, 512, 512, PaletteRgb(backgroundColorIndex));
        // Rethrown unchanged, so the caller can still tell a file that cannot be opened from one
        // that does not decode.
        throw;
    }
    DrawGridBackground(bitmap, &picture, gridStepX, gridStepY, backgroundColorIndex);
}

}  // namespace vantoro
