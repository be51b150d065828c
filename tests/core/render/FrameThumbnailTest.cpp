// The thumbnails of Picture edit's frame-list pages: a quarter of the frame on black, blanked
// points reached by a move and marked by a small circle filled black, the number in white.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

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
