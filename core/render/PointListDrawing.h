#pragma once
// Drawing one object (one polyline) onto a bitmap: reduced for thumbnails and previews, or at
// full scale with Picture edit's point marks. Pixels follow PixelSurface's rules.
//
// Both routines first remove, for good, the points that the editor has marked erased (State 2)
// from the object they are given; the caller owns the object and the bitmap.
//
// The pen moves to the first point and a line joins each later point in the colour of that
// point. A blanked point is reached by a line in the colour of the blank colour index, or, when
// that index is 0, by a move without a line. Where the blank colour index is used as a colour,
// its low byte is the palette index.
#include <QImage>
#include <cstdint>

#include "core/model/Point.h"

namespace vantoro {

// Every coordinate is divided by `divisor` (integer division toward zero: 2 or 4 shrinks 0..510
// or 0..255 material into small images); every blanked point also gets a 2 x 2 dot in its own
// colour where the beam turns dark. A divisor below 1 is taken as 1.
void DrawPointList(QImage& bitmap, TDrawObject& object, int blankColorIndex, int divisor);

// Full scale (Picture edit's 0..510), no blank dots. After the line into each point comes its
// mark: with markSelection, a selected point (State 1) gets a filled red 6 x 6 square; any other
// point gets, in its colour, when showPoints is on a 4 x 4 square outline (Kind 2) or a 4 x 4 ring
// (Kind below 2), and whatever showPoints says a 6 x 6 round outline when its Kind is 3 or more.
void DrawEditorPointList(QImage& bitmap, TDrawObject& object, bool markSelection, bool showPoints,
                         int blankColorIndex);

}  // namespace vantoro
