#pragma once
// The coordinate stages of the output chain, in the order a point passes them:
// start orientation, (effects), inversion, placement (rotation, offset, size) and clamp.
// x and y are real numbers up to the size step of the placement and whole numbers from there.
#include <cmath>
#include <cstdint>

#include "core/geometry/Coordinates.h"
#include "core/geometry/EffectPrimitives.h"
#include "core/model/Point.h"

namespace vantoro {

// Start orientation of drawings, segment rows, quick frames and text: the stored point
// mirrored on both axes (255 - X, 255 - Y).
constexpr TPointD StartOrientation(const TPointRecord& p) {
    return {255.0 - p.X, 255.0 - p.Y};
}

// Inversion stage: the operator's mirror flags, each v := 255 - v.
constexpr TPointD InversionStage(TPointD p, bool invertX, bool invertY) {
    if (invertX) p.X = 255 - p.X;
    if (invertY) p.Y = 255 - p.Y;
    return p;
}

// The placement values of the output settings.
struct PlacementSettings {
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t LocateAngle = 0;  // whole degrees about (128, 128)
    int32_t SizeX = 20;       // 20 = unchanged
    int32_t SizeY = 20;
    friend constexpr bool operator==(const PlacementSettings&, const PlacementSettings&) = default;
};

// Placement stage with its settings prepared once: rotation by LocateAngle about (128, 128),
// then x - OffsetX, y - OffsetY, then SizeX / SizeY on the values truncated toward zero.
// The rotation's cosine and sine are worked out here, once, with the very expression
// RotateAboutCentre uses per call, so every result is the same as calling it for each point.
// At angle 0 the rotation is the identity for every finite coordinate and is left out.
class Placement {
public:
    constexpr Placement() = default;
    explicit Placement(const PlacementSettings& s) : settings_(s), rotate_(s.LocateAngle != 0) {
        const double r = static_cast<double>(s.LocateAngle) * 3.1415926 / 180;
        cos_ = std::cos(r);
        sin_ = std::sin(r);
    }

    const PlacementSettings& Settings() const { return settings_; }

    // The rotated point (the first step alone).
    TPointD Rotate(TPointD p) const {
        if (!rotate_ || (p.X == kCentre && p.Y == kCentre)) return p;
        const double c = cos_, s = sin_;
        return {p.X * c - p.Y * s + kCentre * (1 - c) + kCentre * s,
                p.X * s + p.Y * c + kCentre * (1 - c) - kCentre * s};
    }

    // The whole placement stage. SizeAboutCentre already keeps its result in 0..255.
    TPointI Apply(TPointD p) const {
        p = Rotate(p);
        p.X -= settings_.OffsetX;
        p.Y -= settings_.OffsetY;
        return {SizeAboutCentreX(TruncToInt(p.X), settings_.SizeX),
                SizeAboutCentreY(TruncToInt(p.Y), settings_.SizeY)};
    }

private:
    static constexpr int kCentre = 128;
    PlacementSettings settings_{};
    bool rotate_ = false;
    double cos_ = 1;
    double sin_ = 0;
};

// Clamp stage: each coordinate into 0..255.
struct OutputXY {
    uint8_t X = 0;
    uint8_t Y = 0;
    friend constexpr bool operator==(const OutputXY&, const OutputXY&) = default;
};

constexpr uint8_t ClampCoord(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

constexpr OutputXY ClampStage(TPointI p) { return {ClampCoord(p.X), ClampCoord(p.Y)}; }

}  // namespace vantoro
