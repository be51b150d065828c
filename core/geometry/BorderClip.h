#pragma once
// Where a stroke (x1, y1)-(x2, y2) meets one edge of the 0..255 square, for the text players
// that cut their strokes at the border. The line's slope and intercept are held in single
// precision, as the text layout has always computed them; results truncate toward zero.
// A stroke parallel to the edge, or of a single point, gives its end (x2, y2).
#include <cstdint>
#include <cstdlib>

#include "core/geometry/Coordinates.h"

namespace vantoro {

namespace geometry_detail {

struct TLineFit {
    float M;  // slope dy/dx
    float C;  // y at x = 0
};

// Only for strokes that are neither horizontal nor vertical.
inline TLineFit FitLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const float m = static_cast<float>(int64_t{y2} - y1) / static_cast<float>(int64_t{x2} - x1);
    const float c = static_cast<float>(y1) - static_cast<float>(x1) * m;
    return {m, c};
}

}  // namespace geometry_detail

// The crossing with the left edge x = 0.
inline TPointI ClipToBorderX0(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2) return {x2, y2};
    if (y1 == y2) return {0, y2};
    const auto f = geometry_detail::FitLine(x1, y1, x2, y2);
    return {0, TruncToInt(f.C)};
}

// The crossing with the right edge x = 255.
inline TPointI ClipToBorderX255(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2) return {x2, y2};
    if (y1 == y2) return {255, y2};
    const auto f = geometry_detail::FitLine(x1, y1, x2, y2);
    return {255, TruncToInt(255.0f * f.M + f.C)};
}

// The crossing with the top edge y = 0.
inline TPointI ClipToBorderY0(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (y1 == y2) return {x2, y2};
    if (x1 == x2) return {x2, 0};
    const auto f = geometry_detail::FitLine(x1, y1, x2, y2);
    return {TruncToInt(-f.C / f.M), 0};
}

// The crossing with the bottom edge y = 255.
inline TPointI ClipToBorderY255(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (y1 == y2) return {x2, y2};
    if (x1 == x2) return {x2, 255};
    const auto f = geometry_detail::FitLine(x1, y1, x2, y2);
    return {TruncToInt((255.0f - f.C) / f.M), 255};
}

}  // namespace vantoro
