#pragma once
// Small helpers for the drawing tests: images filled with one colour, points, and the set of
// pixels that differ from the fill.
#include <QImage>
#include <set>
#include <utility>

#include "core/model/Point.h"
#include "core/render/ColorTable.h"

namespace vantoro::test {

using PixelSet = std::set<std::pair<int, int>>;

inline QImage FilledImage(int w, int h, uint32_t argb = 0xFF000000u, QImage::Format f = QImage::Format_RGB32) {
    QImage image(w, h, f);
    image.fill(QColor::fromRgb(argb));
    return image;
}

inline TPointRecord Pt(int x, int y, uint8_t color, uint8_t blank = 0, int kind = 0, uint8_t state = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Color = color;
    p.Blank = blank;
    p.Kind = kind;
    p.State = state;
    return p;
}

// Pixels whose colour is not `background`.
inline PixelSet Changed(const QImage& image, uint32_t background = 0xFF000000u) {
    PixelSet out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) out.emplace(x, y);
    return out;
}

// Pixels of exactly `argb`.
inline PixelSet OfColour(const QImage& image, uint32_t argb) {
    PixelSet out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == argb) out.emplace(x, y);
    return out;
}

inline PixelSet Box(int left, int top, int right, int bottom) {
    PixelSet out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) out.emplace(x, y);
    return out;
}

inline PixelSet Union(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

inline PixelSet Minus(PixelSet a, const PixelSet& b) {
    for (const auto& p : b) a.erase(p);
    return a;
}

}  // namespace vantoro::test
