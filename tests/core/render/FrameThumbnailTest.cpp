// The thumbnails of Picture edit's frame-list pages: a quarter of the frame on black, blanked
// points reached by a move and marked by a small circle filled black, the number in white.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "core/render/FrameThumbnail.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

constexpr uint8_t kRed = 2, kGreen = 4, kBlue = 6;
constexpr uint32_t kBlack = 0xFF000000u;

// The number is text, which needs the fonts of a GUI application (offscreen).
class GuiApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QGuiApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "test_render";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kGui = ::testing::AddGlobalTestEnvironment(new GuiApplication);

TEST(FrameThumbnail, IldaFramePictureJoinsLitPointsAndMarksBlankedOnes) {
    TILDAframe frame;
    // (-128, 127) -> (0, 0); (0, 127) -> (64, 0); a blanked move to (0, 0) -> (64, 64).
    frame.Points = {{-128, 127, 0, 2, 0, 0}, {0, 127, 0, 2, 0, 0}, {0, 0, 0, 3, 0, 1}};
    const QImage picture = IldaPreviewPicture(frame, 1);
    EXPECT_EQ(picture.size(), QSize(128, 128));
    EXPECT_EQ(picture.pixel(32, 0), PaletteRgb(2));   // the line along the top
    EXPECT_EQ(picture.pixel(64, 32), qRgb(0, 0, 0));  // no line into the blanked point
    EXPECT_EQ(picture.pixel(64, 64), PaletteRgb(3));  // its dot
    EXPECT_EQ(picture.pixel(100, 100), qRgb(0, 0, 0));
}

// What lies under the number: a black picture, lines of changing colours across the top rows
// (where the number goes), or lines only below the number's box; `seed` shifts the lines.
enum class Under { Black, LinesOnTop, LinesBelow };

QImage PreviewUnderNumber(int width, Under under, unsigned seed) {
    QImage picture = FilledImage(width, width);
    if (under == Under::Black) return picture;
    const int top = under == Under::LinesOnTop ? 0 : 16;
    for (int y = top; y < top + 20; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y + seed % 5) % 3 != 0)
                picture.setPixel(x, y, PaletteRgb(static_cast<uint8_t>(1 + (x * 7 + y + seed % 7) % 7)));
    return picture;
}

// The live previews write a number on every frame: what they write is DrawFrameNumber's
// picture to the pixel, for numbers of every length, on black, on lines and with lines just
// below, written again and again on the same pictures and on changed ones, and after the
// application's font changed.
TEST(FrameNumberWriter, WritesTheSamePixelsAsDrawFrameNumber) {
    FrameNumberWriter writer;
    const auto compare = [&](int width, Under under, int number, unsigned seed) {
        QImage expected = PreviewUnderNumber(width, under, seed);
        QImage written = expected.copy();
        DrawFrameNumber(expected, number);
        writer.Draw(written, number);
        ASSERT_NE(expected, PreviewUnderNumber(width, under, seed)) << number;  // something was written
        ASSERT_EQ(written, expected) << "number " << number << ", width " << width << ", under "
                                     << static_cast<int>(under) << ", seed " << seed;
    };
    const int numbers[] = {1, 7, 10, 11, 19, 20, 99, 100, 123, 808, 1000, 4096, 65535, 123456, 2147483647, 0, -1};
    const Under unders[] = {Under::Black, Under::LinesOnTop, Under::LinesBelow};
    for (const int width : {128, 256, 128})
        for (unsigned pass = 0; pass < 4; ++pass)
            for (const Under under : unders)
                for (const int number : numbers) {
                    // The same picture under each number at every pass, then one that changes.
                    compare(width, under, number, static_cast<unsigned>(number));
                    compare(width, under, number, static_cast<unsigned>(number) + pass);
                }
    for (int pass = 0; pass < 3; ++pass)
        for (int number = 1; number <= 300; ++number) compare(256, Under::LinesOnTop, number, pass == 2 ? 1u : 0u);

    // The same pictures under the same numbers, before and after the font changed.
    for (const Under under : unders)
        for (const int number : numbers) compare(256, under, number, 0);
    const QFont before = QGuiApplication::font();
    QFont other = before;
    other.setFamily(QStringLiteral("DejaVu Serif"));
    other.setBold(true);
    QGuiApplication::setFont(other);
    for (const Under under : unders)
        for (const int number : numbers) compare(256, under, number, 0);
    QGuiApplication::setFont(before);
    for (const Under under : unders)
        for (const int number : numbers) compare(256, under, number, 0);
}

}  // namespace

TEST(FrameListPageThumbnail, BlankedPointsAreMovesMarkedBySmallBlackFilledCircles) {
    const TDrawing frame{
        // A line right, a move down to a blanked point, a line back left from it.
        {Pt(40, 80, kRed), Pt(160, 80, kGreen), Pt(160, 200, kBlue, 1), Pt(40, 200, kRed)},
        // A move to a blanked last point: its circle keeps its black centre.
        {Pt(200, 240, kGreen), Pt(240, 240, kGreen, 1)},
        // A line across the thumbnail, then a lone blanked point on it: the circle's black
        // centre covers the line.
        {Pt(0, 120, kRed), Pt(252, 120, kRed)},
        {Pt(120, 120, kBlue, 1)},
    };
    const QImage image = FrameListPageThumbnail(frame, 7);
    ASSERT_EQ(image.size(), QSize(64, 64));

    const PixelSet green = Union(Box(10, 20, 41, 21), PixelSet{{60, 59}, {59, 60}, {61, 60}, {60, 61}});
    const PixelSet blue{{40, 49}, {41, 50}, {40, 51}, {30, 29}, {29, 30}, {31, 30}, {30, 31}};
    const PixelSet red = Union(Box(10, 50, 41, 51), Minus(Box(0, 30, 64, 31), PixelSet{{29, 30}, {30, 30}, {31, 30}}));
    EXPECT_EQ(OfColour(image, PaletteRgb(kGreen)), green);
    EXPECT_EQ(OfColour(image, PaletteRgb(kBlue)), blue);
    EXPECT_EQ(OfColour(image, PaletteRgb(kRed)), red);
    EXPECT_EQ(image.pixel(60, 60), kBlack);
    EXPECT_EQ(image.pixel(30, 30), kBlack);
    // The move down to the blanked point draws nothing.
    EXPECT_EQ(image.pixel(40, 35), kBlack);

    // The number, in white, takes the top left corner; nothing else is drawn.
    const PixelSet number = Minus(Changed(image), Union(Union(green, blue), red));
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(Minus(number, Box(0, 0, 10, 10)), PixelSet{});
}

TEST(FrameListPageThumbnail, AnEmptyFrameShowsOnlyItsNumber) {
    const QImage image = FrameListPageThumbnail(TDrawing{TDrawObject{}}, 12);
    EXPECT_EQ(Minus(Changed(image), Box(0, 0, 16, 10)), PixelSet{});
    EXPECT_FALSE(Changed(image).empty());
}
