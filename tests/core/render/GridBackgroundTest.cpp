/*
 * Checks how the editor's background is painted into an image: a fill of a 512 x 512 canvas, an
 * optional picture at the origin, then grid dots and a dashed centre cross on top. The tests draw
 * into a fresh image and read single pixels or sets of pixels by colour. The order of the stages
 * matters to the failure tests: a picture that cannot be loaded raises after the fill and before
 * the grid, so the image is left in the plain background colour. The picture tests work with files
 * in a temporary directory of their own.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "core/render/GridBackground.h"
#include "core/render/GridBackgroundImage.h"
#include "platform/Errors.h"
#include "support/SpecialFiles.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint8_t kBackground = 140;  // dark red (128, 0, 0)

bool IsGrey(const QImage& image, int x, int y) { return image.pixel(x, y) == kGrey; }

// Grid dots lie at multiples of the steps; away from the centre cross, a dot is a grey 2 x 2
// block over (x-1..x, y-1..y) and the pixel right-below it keeps the background.
void ExpectDotsAt(const QImage& image, const std::vector<int>& xs, const std::vector<int>& ys) {
    const uint32_t bg = PaletteRgb(kBackground);
    for (int x : xs)
        for (int y : ys) {
            // The pixels examined span x-1 to x+1, so they touch column 256 just when x is within
            // one of it, and likewise for rows. There the cross may be grey or in a gap, so such
            // dots are skipped.
            if (std::abs(x - 256) <= 1 || std::abs(y - 256) <= 1) continue;
            for (int dx : {-1, 0})
                for (int dy : {-1, 0})
                    if (x + dx >= 0 && y + dy >= 0) {
                        EXPECT_TRUE(IsGrey(image, x + dx, y + dy)) << x << "," << y;
                    }
            if (x + 1 < 512 && y + 1 < 512) {
                EXPECT_EQ(image.pixel(x + 1, y + 1), bg) << x << "," << y;
            }
        }
}

// Both 0 and a multiple equal to last are included. The step must be at least 1, since the loop
// would not advance on 0.
std::vector<int> Multiples(int step, int last) {
    std::vector<int> out;
    for (int v = 0; v <= last; v += step) out.push_back(v);
    return out;
}

TEST(DrawGridBackground, DotsAtEveryStepUpTo510AndADashedCross) {
    QImage image = FilledImage(512, 512);
    DrawGridBackground(image, false, "", 16, 32, kBackground);
    ExpectDotsAt(image, Multiples(16, 510), Multiples(32, 510));
    EXPECT_EQ(Multiples(16, 510).back(), 496);
    EXPECT_EQ(Multiples(32, 510).back(), 480);
    // Nothing between the rows of dots (y = 16 lies halfway between rows 0 and 32).
    for (int x = 0; x < 512; ++x) {
        // Column 256 is left out because the vertical arm is grey at y = 16, within its first dash
        // of 18 pixels.
        if (x != 256) {
            EXPECT_FALSE(IsGrey(image, x, 16)) << x;
        }
    }
    // Below the last row (480) only the vertical arm of the cross is grey.
    for (int y = 481; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            if (x != 256) {
                // An assertion ends the test at the first wrong pixel instead of reporting
                // thousands of them.
                ASSERT_FALSE(IsGrey(image, x, y)) << x << "," << y;
            }
        }
    // The fill covers the whole 512 x 512 canvas.
    EXPECT_EQ(image.pixel(511, 511), PaletteRgb(kBackground));
    // This point lies between dots: 100 falls between the columns at 96 and 112, 300 between the
    // rows at 288 and 320.
    EXPECT_EQ(image.pixel(100, 300), PaletteRgb(kBackground));
}

TEST(DrawGridBackground, TheCrossIsDashedAlongBothCentreLines) {
    QImage image = FilledImage(512, 512);
    // A step beyond 510 leaves just the multiple 0 on both axes, which keeps the arms clear of
    // dots so that their dashes can be counted exactly.
    DrawGridBackground(image, false, "", 1000, 1000, kBackground);  // only the dot at (0, 0)
    for (int i = 0; i <= 510; ++i) {
        // The dash pattern repeats every 24 pixels from the image edge, 18 on and 6 off. At the
        // centre 256 % 24 is 16, so both arms are on where they meet.
        const bool on = i % 24 < 18;
        EXPECT_EQ(IsGrey(image, 256, i), on) << i;
        EXPECT_EQ(IsGrey(image, i, 256), on || i == 256) << i;
    }
    // The arms end at 510. As 511 % 24 is 7, a line one pixel longer would be grey here.
    EXPECT_FALSE(IsGrey(image, 256, 511));
    EXPECT_FALSE(IsGrey(image, 511, 256));
    const PixelSet grey = OfColour(image, kGrey);
    // An arm has 511 positions, 21 whole periods and 7 more pixels that are all on, so 21 * 18 + 7
    // = 385 grey ones. Two arms less the shared centre give 769, and the dot makes 770.
    EXPECT_EQ(grey.size(), 1u + 2 * (21 * 18 + 7) - 1);  // the dot's one visible pixel, two arms sharing (256, 256)
}

TEST(DrawGridBackground, AStepOf510GivesDotsOnlyAtBothEnds) {
    QImage image = FilledImage(512, 512);
    DrawGridBackground(image, false, "", 510, 510, kBackground);
    // The dots at 510 cover 509 and 510, while those at 0 are cut to a single column or row, so
    // the four corners hold 1, 2, 2 and 4 pixels.
    const PixelSet dots = Union(Union(Box(0, 0, 1, 1), Box(509, 0, 511, 1)), Union(Box(0, 509, 1, 511), Box(509, 509, 511, 511)));
    PixelSet grey = OfColour(image, kGrey);
    for (int i = 0; i < 512; ++i) grey.erase({256, i}), grey.erase({i, 256});  // the cross
    EXPECT_EQ(grey, dots);
}

// One bad step is enough to suppress the dots on both axes. Returning at all is part of the check,
// since a loop advancing by 0 would hang.
TEST(DrawGridBackground, AStepBelowOneDrawsNoDotsAndEnds) {
    for (auto steps : {std::pair{0, 16}, std::pair{16, 0}, std::pair{-3, -3}}) {
        QImage image = FilledImage(512, 512);
        DrawGridBackground(image, false, "", steps.first, steps.second, kBackground);
        EXPECT_EQ(image.pixel(0, 0), PaletteRgb(kBackground));
        EXPECT_EQ(image.pixel(16, 16), PaletteRgb(kBackground));
        EXPECT_TRUE(IsGrey(image, 256, 0));  // the cross is still drawn
    }
}

TEST(DrawGridBackground, LeavesPixelsBeyondTheCanvasAndCopesWithSmallerImages) {
    QImage big = FilledImage(600, 600, 0xFF0000FFu);
    DrawGridBackground(big, false, "", 16, 16, kBackground);
    EXPECT_EQ(big.pixel(512, 0), 0xFF0000FFu);
    EXPECT_EQ(big.pixel(0, 512), 0xFF0000FFu);
    EXPECT_EQ(big.pixel(511, 511), PaletteRgb(kBackground));

    QImage small = FilledImage(100, 100);
    DrawGridBackground(small, false, "", 16, 16, kBackground);
    // The dot at (16, 16) covers 15 and 16 on both axes, so this is its upper left pixel.
    EXPECT_TRUE(IsGrey(small, 15, 15));
    EXPECT_EQ(small.pixel(99, 99), PaletteRgb(kBackground));
}

// Gives a test its own directory, named after the test so that two of them running at once do not
// touch each other's files, and removes it with its contents afterwards.
class BackgroundPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantoro-grid-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(BackgroundPictureTest, IsCopiedUnscaledAtTheOriginUnderTheGrid) {
    // BMP stores the pixels without loss, so the colour can be compared exactly after loading. The
    // unequal sides would reveal swapped width and height.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const std::string path = (dir / "back.bmp").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));

    QImage image = FilledImage(512, 512);
    DrawGridBackground(image, true, path, 16, 16, kBackground);
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 200, 30));
    EXPECT_EQ(image.pixel(39, 29), qRgb(10, 200, 30));
    EXPECT_EQ(image.pixel(40, 5), PaletteRgb(kBackground));  // beyond the picture
    EXPECT_EQ(image.pixel(5, 30), PaletteRgb(kBackground));
    // This pixel lies inside the 40 x 30 picture, so grey here shows that the dots are drawn after
    // the picture is copied.
    EXPECT_TRUE(IsGrey(image, 16, 16));  // the grid lies over it
}

TEST_F(BackgroundPictureTest, AMissingPictureRaisesAfterTheFillAndDrawsNoGrid) {
    const std::string path = (dir / "missing.bmp").string();
    QImage image = FilledImage(512, 512);
    try {
        DrawGridBackground(image, true, path, 16, 16, kBackground);
        FAIL() << "no error";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\".");
    }
    // An empty set means that no pixel differs from the background: the fill was complete and
    // neither dots nor cross were begun.
    EXPECT_EQ(Changed(image, PaletteRgb(kBackground)), PixelSet{});
}

// A FIFO or a device chosen as the picture is a file that cannot be opened; a FIFO with no
// writer must not keep the editor waiting.
TEST_F(BackgroundPictureTest, AFifoOrADeviceCannotBeOpened) {
    for (const SpecialFile kind : kSpecialFiles) {
        SCOPED_TRACE(SpecialFileName(kind));
        const std::string path = (dir / (std::string(SpecialFileName(kind)) + ".bmp")).string();
        ASSERT_TRUE(MakeSpecialFile(kind, path));
        try {
            LoadBackgroundPicture(path);
            // A non-fatal failure lets the loop go on to the remaining kinds of file, where FAIL
            // would leave the test.
            ADD_FAILURE() << "no error";
        } catch (const FileOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\".");
        }
        QImage image = FilledImage(512, 512);
        EXPECT_THROW(DrawGridBackground(image, true, path, 16, 16, kBackground), FileOpenError);
        EXPECT_EQ(Changed(image, PaletteRgb(kBackground)), PixelSet{});
    }
}

TEST_F(BackgroundPictureTest, AFileThatIsNoPictureRaisesAfterTheFill) {
    const std::string path = (dir / "broken.bmp").string();
    // The temporary stream is destroyed at the end of this statement, so the bytes are on disk
    // before the drawing opens the file. They begin with the bitmap signature but no valid header
    // follows.
    std::ofstream(path, std::ios::binary) << "BM this is not a bitmap";
    QImage image = FilledImage(512, 512);
    try {
        DrawGridBackground(image, true, path, 16, 16, kBackground);
        // The handlers below separate two outcomes: a file that cannot be opened and one that
        // opens but holds no bitmap. The narrower error is caught first so that it is not taken
        // for the expected one.
        FAIL() << "no error";
    } catch (const FileOpenError&) {
        FAIL() << "the file exists";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Bitmap image is not valid");
    }
    EXPECT_EQ(Changed(image, PaletteRgb(kBackground)), PixelSet{});
}

TEST_F(BackgroundPictureTest, ThePictureSwitchOffIgnoresThePath) {
    QImage image = FilledImage(512, 512);
    // The same kind of path raises when the switch is on, so the absence of an error shows that
    // the file is not consulted.
    EXPECT_NO_THROW(DrawGridBackground(image, false, (dir / "missing.bmp").string(), 16, 16, kBackground));
    EXPECT_TRUE(IsGrey(image, 16, 16));
}

}  // namespace
