#pragma once
// Per-point effect primitives in the 0..255 output space (Y grows downward). Each takes the
// coordinates by value and returns the moved ones; nothing is kept between calls, so players on
// several threads and the previews call them freely. All are inline (the moves always, so
// that loops over many points keep their fixed amounts out of the loop): the output chain runs
// several of them for every point it sends.
//
// Centre conventions: scale, size and rotation turn about 128; stretch and fold work about the
// line between 127 and 128.
#include <cmath>
#include <cstdint>

#include "core/geometry/Coordinates.h"

namespace vantoro {

namespace geometry_detail {

// Each half moves away from the centre line by `a`; what passes a border comes back mirrored
// with a period of 510.
[[gnu::always_inline]] constexpr double Stretch(int a, double v) {
    if (v > 127) {
        const double w = v + a;
        if (w <= 255) return w;
        if (w <= 510) return 510 - w;
        return w - 510;
    }
    if (a <= v) return v - a;
    if (a <= v + 255) return a - v;
    if (a <= 510) return v + (510.0 - a);  // in double: exact, and no overflow for any int a
    return v;
}

// Moves by -a, mirrored at 0 with a period of 510; an amount of 0 leaves v >= 0 in place.
[[gnu::always_inline]] constexpr double Bounce(int a, double v) {
    if (0 < a && a <= v) return v - a;
    if (v < a && a <= v + 255) return a - v;
    if (v + 255 < a && a <= 510) return v + (510.0 - a);  // in double, as above
    return v;
}

inline double ScaleCoord(int a, double v) {
    if (v > 128) {
        double d = std::trunc((v - 128) * a / 127);
        if (d > 127) d = 127;
        return 128 + d;
    }
    double d = std::trunc((128 - v) * a / 127);
    if (d > 128) d = 128;
    return 128 - d;
}

constexpr int32_t SizeCoord(int32_t v, int32_t size) {
    // 64-bit so that no product of two 32-bit values can overflow.
    int64_t r;
    if (v > 128) {
        int64_t d = (int64_t{v} - 128) * size / 20;
        if (d > 127) d = 127;
        r = 128 + d;
    } else {
        int64_t d = (128 - int64_t{v}) * size / 20;
        if (d > 128) d = 128;
        r = 128 - d;
    }
    if (r < 0) r = 0;
    if (r > 255) r = 255;
    return static_cast<int32_t>(r);
}

// Integer steps carried in doubles: e is a whole number and the quotients truncate toward zero,
// exactly as integer arithmetic would for any coordinate a picture can hold, and without
// undefined conversions for one it cannot.
[[gnu::always_inline]] inline double Fold(int a, double v) {
    const int64_t k = a >= 128 ? int64_t{a} - 128 : 127 - int64_t{a};
    // Below 2^20 in size, e and its products with k are whole numbers far below 2^53, so the
    // integer quotients are exactly what the double expressions below give (a negative zero
    // there only ever meets 127 or 128), without their slow division.
    if (v > -1048576.0 && v < 1048576.0) {
        if (v >= 128) {
            const int64_t e = static_cast<int64_t>(v - 128);
            if (k < 64) return 127 + static_cast<double>(e * (64 - k) / 64);
            return 128 - static_cast<double>(e * (k - 64) / 63);
        }
        const int64_t e = static_cast<int64_t>(127 - v);
        if (k < 64) return 128 - static_cast<double>(e * (64 - k) / 63);
        return 127 + static_cast<double>(e * (k - 64) / 64);
    }
    if (v >= 128) {
        const double e = std::trunc(v - 128);
        if (k < 64) return 127 + std::trunc(e * static_cast<double>(64 - k) / 64);
        return 128 - std::trunc(e * static_cast<double>(k - 64) / 63);
    }
    const double e = std::trunc(127 - v);
    if (k < 64) return 128 - std::trunc(e * static_cast<double>(64 - k) / 63);
    return 127 + std::trunc(e * static_cast<double>(k - 64) / 64);
}

}  // namespace geometry_detail

// Horizontal stretch with folding (effect step "hs", H-stretch slider). amount 0..510.
[[gnu::always_inline]] constexpr double StretchCoordX(int amount, double x) { return geometry_detail::Stretch(amount, x); }
// Vertical stretch, the same rule on y ("vs", V-stretch slider).
[[gnu::always_inline]] constexpr double StretchCoordY(int amount, double y) { return geometry_detail::Stretch(amount, y); }

// Move left by amount, mirrored at 0 ("hb", H-move slider). amount 0..510.
[[gnu::always_inline]] constexpr double BounceMoveX(int amount, double x) { return geometry_detail::Bounce(amount, x); }
// Move up by amount, mirrored at 0 ("vb", V-move slider).
[[gnu::always_inline]] constexpr double BounceMoveY(int amount, double y) { return geometry_detail::Bounce(amount, y); }

// Scaling about (128, 128), 127 = 1.0, each result a whole number clamped to 0..255 (zoom slider).
inline TPointD ScaleAboutCentre(int amount, double x, double y) {
    return {geometry_detail::ScaleCoord(amount, x), geometry_detail::ScaleCoord(amount, y)};
}

// Scaling about (cx, cy), 128 = 1.0, neither rounded nor clamped ("zoom" step).
constexpr TPointD ZoomAbout(int factor, int cx, int cy, double x, double y) {
    return {cx + (x - cx) * factor / 128, cy + (y - cy) * factor / 128};
}

// Output size about 128, 20 = 1.0, integer arithmetic, result clamped to 0..255 (SizeX, SizeY).
constexpr int32_t SizeAboutCentreX(int32_t v, int32_t size) { return geometry_detail::SizeCoord(v, size); }
constexpr int32_t SizeAboutCentreY(int32_t v, int32_t size) { return geometry_detail::SizeCoord(v, size); }

// Rotation by `angle` degrees about (cx, cy); with Y downward a positive angle turns clockwise
// on the screen. The centre itself is returned unchanged. Not rounded ("ro" step, Rotation dialog).
inline TPointD RotateAbout(double angle, int cx, int cy, double x, double y) {
    if (x == cx && y == cy) return {x, y};
    const double r = angle * 3.1415926 / 180;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return {x * c - y * s + cx * (1 - c) + cy * s, x * s + y * c + cy * (1 - c) - cx * s};
}

// Rotation about (128, 128) (LocateAngle output setting, rotation slider).
inline TPointD RotateAboutCentre(int angle, double x, double y) { return RotateAbout(angle, 128, 128, x, y); }

// Fold toward the horizontal centre line, so the picture seems to turn about it: amounts 127
// and 128 keep its full height, 64 steps either way flatten it onto 127/128, and further amounts
// open it again upside down. Whole-number results ("vr", V-rotate slider).
[[gnu::always_inline]] inline double FoldCoordY(int amount, double y) { return geometry_detail::Fold(amount, y); }
// The same on x ("hr", H-rotate slider).
[[gnu::always_inline]] inline double FoldCoordX(int amount, double x) { return geometry_detail::Fold(amount, x); }

}  // namespace vantoro
