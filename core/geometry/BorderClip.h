#pragma once
// Where a stroke (x1, y1)-(x2, y2) meets one edge of the 0..255 square, for the text players
// that cut their strokes at the border. The line's slope and intercept are held in single
// precision, each rounded once from its exact value, and the crossings are computed from them
// in single precision; results truncate toward zero.
// A stroke parallel to the edge, or of a single point, gives its end (x2, y2).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/geometry/Coordinates.h"

namespace vantoro {

namespace geometry_detail {

struct TLineFit {
    float M;  // slope dy/dx
    float C;  // y at x = 0
};

// y - x·m rounded once to single precision. m is M·2^k with M a whole number below 2^24, so
// the exact value is a whole number n times 2^k (n = y·2^-k - x·M when k < 0), and n, at most
// 88 bits for 32-bit coordinates and a slope made of them, is held exactly. Converting n to
// float is the one rounding; the scaling by 2^k is exact.
inline float InterceptRoundedOnce(int64_t x, int64_t y, float m) {
    __extension__ using Wide = __int128;
    int e = 0;
    const auto M = static_cast<int64_t>(std::ldexp(std::frexp(m, &e), 24));
    const int k = e - 24;
    const Wide n = k >= 0 ? Wide{y} - Wide{x} * M * (Wide{1} << k) : Wide{y} * (Wide{1} << -k) - Wide{x} * M;
    return std::ldexp(static_cast<float>(n), k);
}

// Only for strokes that are neither horizontal nor vertical. The slope and the intercept are
// each the exact value rounded once to single precision, as a compiler that evaluates
// m = dy / dx and c = y1 - x1·m in higher precision and stores them in single precision gives
// them (c from the stored m). Rounding the slope through long double is still one rounding: a
// quotient of integers below 2^33 that is not exactly halfway between two floats lies at least
// 2^-58 (relative) away from halfway, far beyond the 2^-64 of the long double quotient.
inline TLineFit FitLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    static_assert(std::numeric_limits<long double>::digits >= 64);
    const auto dy = static_cast<long double>(int64_t{y2} - y1);
    const auto dx = static_cast<long double>(int64_t{x2} - x1);
    const auto m = static_cast<float>(dy / dx);
    return {m, InterceptRoundedOnce(x1, y1, m)};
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
