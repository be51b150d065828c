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

// c ? a : b with both values worked out beforehand, which the compiler makes a masked select
// rather than a branch: the moves run over many points whose side of a border changes from one
// point to the next, where a branch would often be mispredicted.
[[gnu::always_inline]] constexpr double Pick(bool c, double a, double b) {
    return c ? a : b;
}

// Each half moves away from the centre line by `a`; what passes a border comes back mirrored
// with a period of 510. Below the line: v - a while a <= v, then a - v while a <= v + 255,
// then v + (510 - a) (in double: exact, and no overflow for any int a) up to 510, else v.
[[gnu::always_inline]] constexpr double Stretch(int a, double v) {
    const double w = v + a;
    const double high = Pick(w <= 255, w, Pick(w <= 510, 510 - w, w - 510));
    const double low = Pick(a <= v, v - a, Pick(a <= v + 255, a - v, Pick(a <= 510, v + (510.0 - a), v)));
    return Pick(v > 127, high, low);
}

// Moves by -a, mirrored at 0 with a period of 510; an amount of 0 leaves v >= 0 in place.
// The three cases exclude each other.
[[gnu::always_inline]] constexpr double Bounce(int a, double v) {
    const bool down = (0 < a) & (a <= v);
    const bool mirrored = (v < a) & (a <= v + 255);
    const bool around = (v + 255 < a) & (a <= 510);
    return Pick(down, v - a, Pick(mirrored, a - v, Pick(around, v + (510.0 - a), v)));  // in double, as above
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
    // Both halves are worked out and one is chosen, so that a picture whose points cross the
    // centre line often costs no mispredicted branches: e >= 0 on either side, and with
    // by64 the result is 127 + quotient, else 128 - quotient.
    if (v > -1048576.0 && v < 1048576.0) {
        // The choices are made with masks, which the compiler cannot turn back into branches.
        const uint64_t highMask = uint64_t{0} - static_cast<uint64_t>(v >= 128);
        const auto eHigh = static_cast<uint64_t>(static_cast<int64_t>(v - 128));
        const auto eLow = static_cast<uint64_t>(static_cast<int64_t>(127 - v));
        const uint64_t e = (eHigh & highMask) | (eLow & ~highMask);
        const bool rising = k < 64;
        const uint64_t m = e * static_cast<uint64_t>(rising ? 64 - k : k - 64);
        const uint64_t by64 = rising ? highMask : ~highMask;  // all ones: 127 + m / 64, else 128 - m / 63
        const uint64_t q = ((m / 64) & by64) | ((m / 63) & ~by64);
        const auto negate = static_cast<int64_t>(~by64);      // -1 when the quotient is taken away
        const int64_t signedQ = (static_cast<int64_t>(q) ^ negate) - negate;
        return static_cast<double>(127 - negate) + static_cast<double>(signedQ);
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
    // No turn (the usual case of the players' rotation slider and placement): the formula below
    // gives the point itself, without the cosine and sine of every point.
    if (angle == 0 || (x == cx && y == cy)) return {x, y};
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
