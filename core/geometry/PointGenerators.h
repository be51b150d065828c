#pragma once
// Point generators: turn a line, an ellipse, an arc or a regular polygon into points spaced for
// the laser (Picture edit's drawing tools and rubber bands, the Converter's point filling).
//
// Each appends to `list` new points with X and Y set and every other field 0; the caller gives
// them their Kind, Color, State and Blank. Only the points appended by the call are thinned or
// closed, so points already in the list are left alone. The list is normally empty on entry.
//
// A spacing below 1 is taken as 1 and fewer than 3 polygon sides as 3: those values never come
// from the editor's controls, only from a damaged settings file, and must not hang the editor.
#include <cstdint>

#include "core/model/Point.h"

namespace vantoro {

// Points strictly between (x1, y1) and (x2, y2), about `spacing` apart; the ends themselves are
// never appended, and a stroke not longer than the spacing along its longer axis gives nothing.
void LinePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t spacing, TDrawObject& list);

// Closed outline of the ellipse inscribed in the box (x1, y1)-(x2, y2), starting at the right end
// of the horizontal axis and running through the bottom, the left end and the top; the last
// point repeats the first. A box of zero width or height gives nothing.
void EllipsePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t spacing, TDrawObject& list);

// Arc about (cx, cy) through (sx, sy), from the start's direction to the direction of (ex, ey),
// turning toward the larger angle when the end's angle is larger and back otherwise (angles as
// atan2 gives them, except that straight up counts as 3/2 pi). Not closed.
void ArcPoints(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t spacing,
               TDrawObject& list);

// Closed regular polygon inscribed in the circle about (cx, cy) through (px, py); the last point
// repeats the first corner.
void PolygonPoints(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sides, TDrawObject& list);

}  // namespace vantoro
