#pragma once
// FreeType's outline of a loaded glyph turned into the outliner's contour records.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "output/text/GlyphSource.h"

namespace vantoro {

// The contours of a FreeType outline (26.6 pixel coordinates, y upward, on-curve, conic and
// cubic points) as contour records. Each contour starts at an on-curve point (at the midpoint
// of its last and first points when it has none); runs of straight segments become one line
// record, each run of conic control points with the on-curve point that ends it one spline
// record; a cubic piece becomes the spline of its nearest quadratic. The straight segment that
// closes a contour is implied, a closing curve is given (it ends at the start point).
GlyphOutline NativeOutlineOf(const FT_Outline& outline);

// A 26.6 coordinate as a 16.16 fixed-point number (the nearest end beyond 16 bits).
FixedValue FixedFrom26Dot6(FT_Pos value);

}  // namespace vantoro
