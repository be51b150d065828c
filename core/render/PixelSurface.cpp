/*
 * Rasterises lines, boxes, small outlines and whole pictures into a QImage, clipped to its edges.
 * The constructor picks between two ways of writing: a raw pointer into the scanlines for three
 * 32-bit formats, or setPixelColor for the rest. Put checks no bounds, so its callers clip first:
 * Walk, FillBox and the picture loops limit their ranges, and Plot tests each pixel. The pointer
 * is taken once, so the image must outlive the surface and must not be reallocated while the
 * surface is in use.
 */
#include "core/render/PixelSurface.h"

#include <QColor>
#include <QColorSpace>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vantoro {

namespace {

// Steps 0 to 17 of each 24 are lit; 18 to 23 leave the pixels as they were.
constexpr int64_t kDashOn = 18;
constexpr int64_t kDashPeriod = 24;

// Outlines of the small ellipses, one string per row, 'X' for a lit pixel.
constexpr const char* kRing4[] = {".XX.", "X..X", "X..X", ".XX."};
constexpr const char* kRound6[] = {".XXXX.", "X....X", "X....X", "X....X", "X....X", ".XXXX."};

}  // namespace

PixelSurface::PixelSurface(QImage& image) : image_(&image) {
    // A null image leaves the width and height at 0, so later drawing calls clip to nothing.
    if (image.isNull()) return;
    width_ = image.width();
    height_ = image.height();
    const auto f = image.format();
    direct_ = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    if (direct_) {
        bits_ = image.bits();  // detaches a shared image once, here
        bytesPerLine_ = image.bytesPerLine();
    }
}

void PixelSurface::PutSlow(int x, int y, uint32_t argb) { image_->setPixelColor(x, y, QColor::fromRgb(argb)); }

// Calls pixel(x, y, i) for the pixels of the line that lie in the image, i counting steps from
// the start. Step i along the longer axis a lands on b = b0 + floor((2 i db + da) / (2 da))
// on the other; only the steps whose a lies in the image are visited, so the work never
// exceeds the image's width or height however far away the ends are.
template <class Pixel>
void PixelSurface::Walk(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Pixel pixel) {
    if (width_ == 0 || height_ == 0) return;
    const int64_t adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const bool xMajor = adx >= ady;
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int64_t da = xMajor ? adx : ady, db = xMajor ? ady : adx;
    const int64_t sa = (xMajor ? x1 - x0 : y1 - y0) >= 0 ? 1 : -1;
    const int64_t sb = (xMajor ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
    const int64_t aLimit = xMajor ? width_ : height_, bLimit = xMajor ? height_ : width_;

    // Solves for the steps whose a lies in 0..aLimit - 1. For a line from x = -5 to x = 10 in an
    // image 8 wide, lo is 5 and hi is min(15, 12) = 12, so a runs from 0 to 7.
    int64_t lo, hi;
    if (sa > 0) {
        lo = std::max<int64_t>(0, -a0);
        hi = std::min<int64_t>(da, aLimit - 1 - a0);
    } else {
        lo = std::max<int64_t>(0, a0 - (aLimit - 1));
        hi = std::min<int64_t>(da, a0);
    }
    if (lo > hi) return;

    const int64_t twoDa = 2 * da, twoDb = 2 * db;
    // Carrying the remainder along saves a division per pixel. With da = 4 and db = 1, r starts at
    // 4 and grows by 2, reaching 8 at step 2, where b moves by one. Line and DashedLine return
    // early on equal ends, so da is at least 1 and twoDa is not 0.
    int64_t q = 0, r = da;  // quotient and remainder of (2 i db + da) / (2 da) at i = lo
    if (lo > 0) {
        // With ends anywhere in the 32-bit range, db can come near 2^32 and lo near 2^31; twice
        // their product is about 2^64, too large for int64_t.
        const __int128 num = static_cast<__int128>(2) * lo * db + da;
        q = static_cast<int64_t>(num / twoDa);
        r = static_cast<int64_t>(num % twoDa);
    }
    int64_t a = a0 + sa * lo, b = b0 + sb * q;
    for (int64_t i = lo; i <= hi; ++i) {
        // Only a was clipped above, so b can still lie outside. The cast turns a negative b into a
        // huge value, so one comparison rejects both sides.
        if (static_cast<uint64_t>(b) < static_cast<uint64_t>(bLimit)) {
            if (xMajor)
                pixel(a, b, i);
            else
                pixel(b, a, i);
        }
        a += sa;
        r += twoDb;
        if (r >= twoDa) {
            r -= twoDa;
            b += sb;
        }
    }
}

// The same pixels as Walk for a line whose ends both lie in the image (so every pixel does),
// stepping a pointer through the scanlines.
static void FastLine(uchar* bits, int64_t bpl, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t argb) {
    const int64_t adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const bool xMajor = adx >= ady;
    const int64_t da = xMajor ? adx : ady, db = xMajor ? ady : adx;
    const int64_t stepX = x1 >= x0 ? 4 : -4, stepY = y1 >= y0 ? bpl : -bpl;
    const int64_t stepA = xMajor ? stepX : stepY, stepB = xMajor ? stepY : stepX;
    const int64_t twoDa = 2 * da, twoDb = 2 * db;
    // Starts at da, as Walk does when lo is 0, so a line gets the same pixels whichever routine
    // draws it. The loop below tests no bounds and relies on the caller having checked both ends.
    int64_t r = da;
    uchar* p = bits + y0 * bpl + x0 * 4;
    for (int64_t i = 0; i <= da; ++i) {
        *reinterpret_cast<uint32_t*>(p) = argb;
        p += stepA;
        r += twoDb;
        if (r >= twoDa) {
            r -= twoDa;
            p += stepB;
        }
    }
}

void PixelSurface::Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t argb) {
    if (x0 == x1 && y0 == y1) return;
    const auto inside = [this](int64_t x, int64_t y) {
        return static_cast<uint64_t>(x) < static_cast<uint64_t>(width_) &&
               static_cast<uint64_t>(y) < static_cast<uint64_t>(height_);
    };
    // A rectangle that holds both ends of a line holds every pixel between them, so testing the
    // ends replaces a test per pixel.
    if (direct_ && inside(x0, y0) && inside(x1, y1)) {
        FastLine(bits_, bytesPerLine_, x0, y0, x1, y1, argb);
    } else if (direct_) {
        uchar* const bits = bits_;
        const int64_t bpl = bytesPerLine_;
        Walk(x0, y0, x1, y1, [=](int64_t x, int64_t y, int64_t) {
            reinterpret_cast<uint32_t*>(bits + y * bpl)[x] = argb;
        });
    } else {
        Walk(x0, y0, x1, y1, [&](int64_t x, int64_t y, int64_t) { Put(x, y, argb); });
    }
}

void PixelSurface::DashedLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t argb) {
    if (x0 == x1 && y0 == y1) return;
    Walk(x0, y0, x1, y1, [&](int64_t x, int64_t y, int64_t i) {
        // i counts from the line's true start even when Walk skips the steps before the image's
        // edge, so clipping does not shift the dashes.
        if (i % kDashPeriod < kDashOn) Put(x, y, argb);
    });
}

void PixelSurface::FillBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t argb) {
    const int64_t l = std::max<int64_t>(left, 0), t = std::max<int64_t>(top, 0);
    const int64_t r = std::min<int64_t>(right, width_), b = std::min<int64_t>(bottom, height_);
    // Clamping makes a box wholly outside the image come out empty here, just like one given with
    // its edges equal or reversed.
    if (l >= r || t >= b) return;
    for (int64_t y = t; y < b; ++y) {
        if (direct_) {
            uint32_t* row = reinterpret_cast<uint32_t*>(bits_ + y * bytesPerLine_);
            std::fill(row + l, row + r, argb);
        } else {
            for (int64_t x = l; x < r; ++x) Put(x, y, argb);
        }
    }
}

// Draws the sides as four one-pixel boxes that overlap at the corners. The far sides lie at right
// - 1 and bottom - 1 because the box leaves out its right and bottom edges: a box from 0 to 4 on
// both axes lights 12 of its 16 pixels.
void PixelSurface::FrameBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t argb) {
    if (left >= right || top >= bottom) return;
    FillBox(left, top, right, top + 1, argb);
    FillBox(left, bottom - 1, right, bottom, argb);
    FillBox(left, top, left + 1, bottom, argb);
    FillBox(right - 1, top, right, bottom, argb);
}

// Plot clips each pixel by itself, so an outline near an edge is cut and not dropped. `rows` must
// hold at least `size` strings of at least `size` characters.
void PixelSurface::Stencil(int64_t left, int64_t top, const char* const* rows, int size, uint32_t argb) {
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            if (rows[row][col] == 'X') Plot(left + col, top + row, argb);
}

// With x = 10 the ring covers columns 8 to 11, two before x but only one after it, since the box's
// right edge, 12, is left out.
void PixelSurface::EllipseRing4(int64_t x, int64_t y, uint32_t argb) { Stencil(x - 2, y - 2, kRing4, 4, argb); }

void PixelSurface::EllipseRound6(int64_t x, int64_t y, uint32_t argb) { Stencil(x - 3, y - 3, kRound6, 6, argb); }

void PixelSurface::CopyImage(const QImage& picture) {
    if (picture.isNull() || width_ == 0 || height_ == 0) return;
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(width_, src.width());
    const int h = std::min(height_, src.height());
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        if (direct_) {
            // Copied row by row, since the two images may differ in width and in bytes per line.
            std::memcpy(bits_ + y * bytesPerLine_, from, static_cast<size_t>(w) * sizeof(uint32_t));
        } else {
            for (int x = 0; x < w; ++x) Put(x, y, from[x]);
        }
    }
}

void PixelSurface::DrawOver(const QImage& picture) {
    if (picture.isNull() || width_ == 0 || height_ == 0) return;
    // Premultiplied channels already contain their alpha, so the blend has to scale only the
    // destination.
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = std::min(width_, src.width());
    const int h = std::min(height_, src.height());
    // Per channel: source + destination x (255 - source alpha) / 255, rounded.
    const auto over = [](uint32_t s, uint32_t d) {
        const uint32_t inverse = 255 - (s >> 24);
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            // Adding 128 and folding in t >> 8 gives a rounded division by 255 without dividing.
            // For a destination channel of 200 under a source alpha of 128, inverse is 127, the
            // product 25400 and t 25528; (25528 + 99) >> 8 is 100, as 25400 / 255 = 99.6 rounds
            // to.
            const uint32_t t = (d >> shift & 0xFF) * inverse + 128;
            out |= std::min<uint32_t>(255, (s >> shift & 0xFF) + ((t + (t >> 8)) >> 8)) << shift;
        }
        return out;
    };
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t s = from[x];
            if (s >> 24 == 0) continue;
            if (direct_) {
                uint32_t& d = reinterpret_cast<uint32_t*>(bits_ + y * bytesPerLine_)[x];
                d = over(s, d);
            } else {
                Put(x, y, over(s, image_->pixel(x, y)));
            }
        }
    }
}

bool SamePicture(const QImage& a, const QImage& b) {
    // Equal size, format and bytes per line also keep memcmp inside both buffers. Differing bytes
    // settle nothing, since in RGB32 the difference may be in the unused byte alone, so that case
    // falls through to ==.
    if (!a.isNull() && a.depth() == 32 && a.format() == b.format() && a.size() == b.size() &&
        a.bytesPerLine() == b.bytesPerLine() && a.colorSpace() == b.colorSpace() &&
        std::memcmp(a.constBits(), b.constBits(), static_cast<size_t>(a.sizeInBytes())) == 0)
        return true;
    return a == b;
}

void TakeUnsharedPicture(QImage& picture, QImage& spare) {
    if (picture.isDetached()) return;
    if (spare.isDetached() && spare.size() == picture.size() && spare.format() == picture.format())
        std::swap(picture, spare);
    else
        spare = std::exchange(picture, QImage(picture.size(), picture.format()));
}

}  // namespace vantoro
