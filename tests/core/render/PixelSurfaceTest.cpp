/*
 * Checks the drawing of lines, boxes, small ellipses and overlays straight into image memory,
 * along with two helpers that compare pictures and ready them for reuse. Most tests draw on a
 * black image and compare the set of changed pixels with one written out by hand or obtained
 * another way: a larger image, another pixel format or a QPainter. Exact pixels matter because a
 * line may take different routes through the code depending on format and clipping, and the routes
 * must agree. The last test follows memory addresses instead of colours, since it is about which
 * image owns which buffer.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <climits>
#include <cstdlib>

#include "RenderTestSupport.h"
#include "core/render/PixelSurface.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

TEST(PixelSurfaceLine, CoversBothEndsWithOnePixelPerStepOfTheLongerAxis) {
    struct Case {
        int x0, y0, x1, y1;
        PixelSet pixels;
    };
    // A line has max(|dx|, |dy|) + 1 pixels, and halves on the shorter axis round away from the
    // start in these cases: from (0, 0) to (4, 2) the heights 0, 0.5, 1, 1.5, 2 become 0, 1, 1, 2,
    // 2. A line of zero length is the exception and draws nothing.
    const Case cases[] = {
        {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {6, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {5, 5, 5, 5, {}},  // zero length: nothing
    };
    for (const auto& c : cases) {
        QImage image = FilledImage(10, 10);
        PixelSurface(image).Line(c.x0, c.y0, c.x1, c.y1, kWhite);
        EXPECT_EQ(Changed(image), c.pixels) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(PixelSurfaceLine, ClippingKeepsThePixelsTheWholeLineWouldHave) {
    // The same lines drawn whole into a big image, offset by 100, and clipped into a small one.
    struct Case {
        int x0, y0, x1, y1;
    };
    // The ends lie outside the small image on different sides, with shallow and steep slopes.
    // Clipping has to keep the rounding of the original line; starting afresh from the point where
    // it enters the image could shift pixels by one.
    for (const Case c : {Case{-30, -10, 60, 20}, Case{70, -45, -20, 50}, Case{-7, 63, 40, -90},
                         Case{63, 0, -200, 13}, Case{5, -300, 9, 300}}) {
        QImage small = FilledImage(64, 64);
        QImage big = FilledImage(400, 400);
        PixelSurface(small).Line(c.x0, c.y0, c.x1, c.y1, kWhite);
        PixelSurface(big).Line(c.x0 + 100, c.y0 + 100, c.x1 + 100, c.y1 + 100, kWhite);
        // Pixel (x, y) of the small image corresponds to (x + 100, y + 100) of the big one, so the
        // copied window lines up with it.
        EXPECT_EQ(Changed(small), Changed(big.copy(100, 100, 64, 64)))
            << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

// The distance from INT_MIN to INT_MAX is 2^32 - 1, which does not fit in an int, so the
// arithmetic of the slope and the clipping needs a wider type. Walking such a line from its far
// end would also take billions of steps.
TEST(PixelSurfaceLine, FarAwayEndsAreClippedWithoutOverflow) {
    QImage image = FilledImage(64, 64);
    PixelSurface s(image);
    s.Line(INT_MIN, 5, INT_MAX, 5, kWhite);           // crosses the whole image on row 5
    s.Line(INT_MIN, INT_MIN, INT_MAX, INT_MIN, kWhite);  // far above: nothing
    s.Line(INT_MAX, INT_MAX, INT_MIN, INT_MIN, kWhite);  // the diagonal through the image
    // Row 5 and the diagonal share (5, 5), which the set holds once, so 127 pixels are expected.
    PixelSet expected = Box(0, 5, 64, 6);
    for (int i = 0; i < 64; ++i) expected.emplace(i, i);
    EXPECT_EQ(Changed(image), expected);
}

TEST(PixelSurfaceMarks, BoxesLeaveOutTheirRightColumnAndBottomRow) {
    QImage image = FilledImage(20, 20);
    PixelSurface s(image);
    // Right and bottom are exclusive: this fills columns 2 to 4 and rows 3 to 4, six pixels. The
    // frame below is the 4 x 4 square less its inner 2 x 2, twelve pixels.
    s.FillBox(2, 3, 5, 5, kWhite);
    s.FrameBox(10, 10, 14, 14, 0xFF00FF00u);
    EXPECT_EQ(OfColour(image, kWhite), Box(2, 3, 5, 5));
    EXPECT_EQ(OfColour(image, 0xFF00FF00u), Minus(Box(10, 10, 14, 14), Box(11, 11, 13, 13)));
}

// The shapes are 2, 4 and 6 pixels wide, so they have no middle pixel: they reach one pixel
// further left and up from the given point than right and down. The dot at (3, 3) covers 2 to 3
// and the round one at (23, 4) covers columns 20 to 25.
TEST(PixelSurfaceMarks, SmallEllipses) {
    QImage image = FilledImage(30, 10);
    PixelSurface s(image);
    s.EllipseDot(3, 3, kWhite);
    s.EllipseRing4(12, 4, kWhite);
    s.EllipseRound6(23, 4, kWhite);
    const PixelSet dot = Box(2, 2, 4, 4);
    const PixelSet ring = {{11, 2}, {12, 2}, {10, 3}, {13, 3}, {10, 4}, {13, 4}, {11, 5}, {12, 5}};
    // The outline of the 6 x 6 square has 20 pixels; dropping the four corners rounds it to 16.
    PixelSet round = Minus(Box(20, 1, 26, 7), Box(21, 2, 25, 6));
    round = Minus(round, {{20, 1}, {25, 1}, {20, 6}, {25, 6}});
    EXPECT_EQ(Changed(image), Union(Union(dot, ring), round));
}

TEST(PixelSurfaceMarks, DashedLineIsEighteenOnSixOff) {
    QImage image = FilledImage(60, 3);
    // The end point is included, so the line has 60 positions: two full periods of 24 and a last
    // dash cut to 12 pixels, 48 to 59.
    PixelSurface(image).DashedLine(0, 1, 59, 1, kWhite);
    EXPECT_EQ(Changed(image), Union(Union(Box(0, 1, 18, 2), Box(24, 1, 42, 2)), Box(48, 1, 60, 2)));
}

TEST(PixelSurface, OtherImageFormatsGetTheSamePixels) {
    for (auto format : {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_RGBA8888}) {
        QImage direct = FilledImage(32, 32);
        QImage other = FilledImage(32, 32, 0xFF000000u, format);
        for (QImage* image : {&direct, &other}) {
            PixelSurface s(*image);
            // The line starts and ends outside the image, so clipping is exercised too. Its red,
            // green and blue bytes all differ, which would expose channels written in the wrong
            // order for a format.
            s.Line(-3, 2, 40, 29, 0xFF123456u);
            s.DashedLine(0, 30, 31, 30, 0xFF808080u);
            s.EllipseRound6(16, 16, 0xFFFF0000u);
            s.FillBox(0, 0, 3, 3, 0xFF00FF00u);
        }
        // Comparison needs a common format, because images of different formats are unequal even
        // when they show the same colours.
        EXPECT_EQ(other.convertToFormat(QImage::Format_RGB32), direct) << format;
    }
}

TEST(PixelSurfaceLine, EverySlopeGivesTheSamePixelsInEveryFormat) {
    // Lines wholly inside a 32-bit image take the scanline path; the same lines in a 24-bit image
    // are walked pixel by pixel with clipping. Both ways from the centre to every border pixel,
    // so every octant and slope is covered.
    std::vector<std::pair<int, int>> ends;
    // The four runs go round the border and take each corner once, 4 * 31 = 124 ends.
    for (int i = 0; i < 31; ++i) {
        ends.emplace_back(i, 0);
        ends.emplace_back(31, i);
        ends.emplace_back(31 - i, 31);
        ends.emplace_back(0, 31 - i);
    }
    for (const auto& [ex, ey] : ends) {
        // Rounding of halves can depend on the direction, so both are tried. The two formats are
        // compared for the same direction; the directions are not compared with each other.
        for (const bool outward : {true, false}) {
            QImage fast = FilledImage(32, 32);
            QImage walked = FilledImage(32, 32, 0xFF000000u, QImage::Format_RGB888);
            for (QImage* image : {&fast, &walked}) {
                if (outward)
                    PixelSurface(*image).Line(13, 18, ex, ey, kWhite);
                else
                    PixelSurface(*image).Line(ex, ey, 13, 18, kWhite);
            }
            const PixelSet pixels = Changed(fast);
            ASSERT_EQ(pixels, Changed(walked.convertToFormat(QImage::Format_RGB32))) << ex << "," << ey;
            // The count rules out gaps and doubled steps that both routes might share: to (0, 0)
            // it is max(13, 18) + 1 = 19. The start lies inside the border, so no line has zero
            // length.
            ASSERT_EQ(static_cast<int>(pixels.size()), std::max(std::abs(ex - 13), std::abs(ey - 18)) + 1);
        }
    }
}

// Laying a picture over: what a painter gives with source-over, within one step of rounding,
// for clear, half-clear and opaque pixels on every ground, and only where the picture reaches.
TEST(PixelSurface, DrawOverBlendsLikeAPainter) {
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    const QRgb pixels[] = {qRgba(0, 0, 0, 0),     qRgba(128, 128, 128, 128), qRgba(255, 255, 255, 255),
                           qRgba(40, 0, 10, 64),  qRgba(0, 200, 0, 200),     qRgba(1, 1, 1, 1)};
    for (int i = 0; i < 6; ++i) picture.setPixel(i % 3, i / 3, pixels[i]);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        // The ground is one column and one row larger than the picture, which leaves pixels that
        // must stay as they were. Its colour varies with x and y so that a picture laid at the
        // wrong place shows.
        QImage ground(4, 3, format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) ground.setPixelColor(x, y, QColor(x * 80, 255 - y * 100, 90));
        QImage expected = ground;
        {
            // The inner scope ends the painter before its image is read.
            QPainter painter(&expected);
            painter.drawImage(0, 0, picture);
        }
        PixelSurface(ground).DrawOver(picture);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const QColor got = ground.pixelColor(x, y), want = expected.pixelColor(x, y);
                // The limit applies to the three channel differences added together, which allows
                // one step of rounding in each.
                EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                              std::abs(got.blue() - want.blue()),
                          3)
                    << x << "," << y << " format " << format;
            }
    }
}

// A null image has no memory to write to, so the calls must return without touching pixels and
// without giving the image a size.
TEST(PixelSurface, ANullImageIsLeftAlone) {
    QImage image;
    PixelSurface s(image);
    s.Line(0, 0, 10, 10, kWhite);
    s.FillBox(0, 0, 10, 10, kWhite);
    s.EllipseRound6(3, 3, kWhite);
    s.DrawOver(FilledImage(4, 4));
    EXPECT_TRUE(image.isNull());
}

// SamePicture answers as QImage's == does, also where the bytes differ and the pictures do not
// (the unused alpha byte of RGB32) and where the bytes agree and the images do not.
TEST(SamePicture, AnswersAsTheImagesEquality) {
    // Draws afresh at each call, so two equal pictures have separate memory and the comparison has
    // to look at the pixels.
    auto drawn = [](QImage::Format format, int size) {
        QImage image(size, size, format);
        image.fill(Qt::black);
        PixelSurface s(image);
        s.Line(0, 0, size - 1, size / 2, kWhite);
        return image;
    };
    // The image is taken by value and scanLine detaches it, so the caller's picture keeps its
    // pixel. Writing the raw 32-bit word stores the alpha byte exactly as given, and it requires a
    // format with 32 bits per pixel.
    auto withPixel = [](QImage image, int x, int y, uint32_t argb) {
        reinterpret_cast<uint32_t*>(image.scanLine(y))[x] = argb;
        return image;
    };
    const QImage rgb = drawn(QImage::Format_RGB32, 256);
    const QImage argb = drawn(QImage::Format_ARGB32, 256);
    // The changed pixel is the last one of the last row, which a comparison stopping short would
    // miss. The line ends at (255, 128), so that pixel was black, 0xFF000000, and differs by one
    // step of red in one case and by alpha alone in others.
    const struct {
        const char* name;
        QImage a, b;
        bool same;
    } cases[] = {
        {"equal pictures", rgb, drawn(QImage::Format_RGB32, 256), true},
        {"the last pixel differs", rgb, withPixel(rgb, 255, 255, 0xFF010000u), false},
        {"only the unused alpha byte differs", rgb, withPixel(rgb, 255, 255, 0x00000000u), true},
        {"an alpha that counts differs", argb, withPixel(argb, 255, 255, 0x00000000u), false},
        {"other sizes", rgb, drawn(QImage::Format_RGB32, 128), false},
        {"other formats", rgb, argb, false},
        {"two null images", QImage(), QImage(), true},
        {"a null image", QImage(), rgb, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.same) << c.name;  // the case is what it says
        EXPECT_EQ(SamePicture(c.a, c.b), c.same) << c.name;
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(SamePicture(c.b, c.a), c.same) << c.name;
    }
}

// A picture readied to be drawn over never writes into memory a holder still shows: a shared
// picture trades places with a free spare of its size and format, or else becomes a new one; a
// picture nobody else holds stays where it is.
TEST(TakeUnsharedPicture, NeverDrawsIntoAPictureStillHeld) {
    const auto filled = [](QSize size, QImage::Format format, Qt::GlobalColor colour) {
        QImage image(size, format);
        image.fill(colour);
        return image;
    };
    const QSize size(64, 64);
    struct Case {
        const char* name;
        bool pictureShared;
        QImage spare;
        bool spareShared;
        bool usesSpare;  // the picture becomes the spare's memory
    };
    const Case cases[] = {
        {"shared, the spare free", true, filled(size, QImage::Format_RGB32, Qt::red), false, true},
        {"shared, the spare held too", true, filled(size, QImage::Format_RGB32, Qt::red), true, false},
        {"shared, the spare of another size", true, filled(QSize(32, 32), QImage::Format_RGB32, Qt::red), false, false},
        {"shared, the spare of another format", true, filled(size, QImage::Format_ARGB32, Qt::red), false, false},
        {"shared, no spare yet", true, QImage(), false, false},
        {"not shared", false, filled(size, QImage::Format_RGB32, Qt::red), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = filled(size, QImage::Format_RGB32, Qt::green);
        QImage spare = c.spare;
        // A QImage copy shares its memory until one side is written to, so holding this copy is
        // what makes the picture shared. A null holder leaves the picture as sole owner.
        const QImage pictureHolder = c.pictureShared ? picture : QImage();
        const QImage spareHolder = c.spareShared ? spare : QImage();
        // The copy above still shares its memory with the table entry, which would count as a
        // holder. Detaching gives the spare a buffer of its own, so that it is free.
        if (!c.spareShared) spare.detach();
        // Addresses are read through constBits because bits would detach a shared image and so
        // change the very state under test.
        const uchar* pictureMemory = picture.constBits();
        const uchar* spareMemory = spare.isNull() ? nullptr : spare.constBits();
        TakeUnsharedPicture(picture, spare);
        // This must be checked before the fill, since writing to a shared QImage detaches it by
        // itself and would hide the failure.
        ASSERT_TRUE(picture.isDetached());
        EXPECT_EQ(picture.size(), size);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        picture.fill(Qt::blue);  // drawn over whole
        if (c.pictureShared) {
            EXPECT_NE(picture.constBits(), pictureMemory);
            EXPECT_EQ(pictureHolder.pixelColor(0, 0), QColor(Qt::green));
            // The old memory moves to the spare even when the earlier spare was unusable, so it
            // can serve a later call once its holder lets go.
            EXPECT_EQ(spare.constBits(), pictureMemory) << "the spare keeps the shown picture";
        } else {
            EXPECT_EQ(picture.constBits(), pictureMemory);
        }
        // With no spare the address is null, which no filled picture has, so the comparison is
        // false as that case expects.
        EXPECT_EQ(picture.constBits() == spareMemory, c.usesSpare);
        if (c.spareShared) {
            EXPECT_EQ(spareHolder.pixelColor(0, 0), QColor(Qt::red));
        }
    }
}

}  // namespace
