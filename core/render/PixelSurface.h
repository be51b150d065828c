#pragma once
// Pixel-exact drawing into a QImage with the platform canvas's rules, writing straight into the
// image's scanlines (32-bit formats) so that thumbnails of large drawings stay cheap.
//
// Rules, in image pixels:
// - a line covers every pixel from its start to its end, both included, one pixel per step along
//   its longer axis (Bresenham); a line of zero length draws nothing;
// - a box (left, top, right, bottom) covers columns left..right-1 and rows top..bottom-1, as the
//   platform's rectangles and ellipses do;
// - a dashed line is 18 pixels on, 6 off, counted from its start;
// - everything is clipped to the image, for any 32-bit coordinates: the work is bounded by the
//   image size, not by how far away the ends are.
// Colours are opaque 0xAARRGGBB values (see PaletteRgb). Other image formats are written pixel
// by pixel through QImage and get the same pixels, only more slowly.
#include <QImage>
#include <cstdint>

namespace vantoro {

class PixelSurface {
public:
    explicit PixelSurface(QImage& image);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Plot(int64_t x, int64_t y, uint32_t argb) {
        if (static_cast<uint64_t>(x) < static_cast<uint64_t>(width_) &&
            static_cast<uint64_t>(y) < static_cast<uint64_t>(height_))
            Put(x, y, argb);
    }

    void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t argb);
    void DashedLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t argb);

    void FillBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t argb);
    void FrameBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t argb);

    // The small ellipses the canvas draws with a one-pixel pen, in the square boxes about (x, y)
    // of half-width 1, 2 and 3: a solid 2 x 2 dot over x-1..x, y-1..y; a 4 x 4 ring; a 6 x 6
    // round outline (corners left out).
    void EllipseDot(int64_t x, int64_t y, uint32_t argb) { FillBox(x - 1, y - 1, x + 1, y + 1, argb); }
    void EllipseRing4(int64_t x, int64_t y, uint32_t argb);
    void EllipseRound6(int64_t x, int64_t y, uint32_t argb);

    // Copies `picture` unscaled with its top-left corner at (0, 0); alpha is not blended.
    void CopyImage(const QImage& picture);
    // Lays `picture` unscaled over the image with its top-left corner at (0, 0), blended by its
    // alpha (source over, as a painter draws it on an opaque image); the image's pixels are
    // taken as opaque and stay so.
    void DrawOver(const QImage& picture);

private:
    void Put(int64_t x, int64_t y, uint32_t argb) {
        if (direct_)
            reinterpret_cast<uint32_t*>(bits_ + y * bytesPerLine_)[x] = argb;
        else
            PutSlow(static_cast<int>(x), static_cast<int>(y), argb);
    }
    void PutSlow(int x, int y, uint32_t argb);

    void Stencil(int64_t left, int64_t top, const char* const* rows, int size, uint32_t argb);

    template <class Pixel>
    void Walk(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Pixel pixel);

    QImage* image_;
    uchar* bits_ = nullptr;
    int64_t bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool direct_ = false;
};

// Whether `a` and `b` are the same picture, as QImage's == tells (an RGB32 image's unused alpha
// byte does not count). Identical bytes of a 32-bit image answer at once; == is asked otherwise,
// so the usual case of a preview that is asked again for an unchanged picture costs one memcmp
// and not a masked comparison of every pixel.
bool SamePicture(const QImage& a, const QImage& b);

// Readies `picture` to be drawn over whole, in memory nothing else holds, without copying the
// pixels about to be painted over. While it is still shared (a pixmap shown, another window's
// copy), it trades places with `spare` when that is free and of the same size and format, else
// it becomes a new picture; `spare` then keeps the shared one, which is free again once the
// windows have moved on to the next. Its pixels afterwards are those of whichever picture it is.
void TakeUnsharedPicture(QImage& picture, QImage& spare);

}  // namespace vantoro
