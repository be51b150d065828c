// Turning a drawing into ILDA frame points, and the drawing -> ILDA -> drawing round trip.
#include <gtest/gtest.h>

#include "core/files/DrawingToIlda.h"
#include "core/files/IldaFile.h"

namespace vantoro {
namespace {

// Takes blank before state, while the struct holds State before Blank, so the last two arguments
// swap places in the initialiser.
TPointRecord P(int32_t x, int32_t y, int32_t kind = 0, uint8_t color = 0, uint8_t blank = 0,
               uint8_t state = 0) {
    return TPointRecord{x, y, kind, color, state, blank};
}

struct MapCase {
    int32_t x, y;
    int32_t ildaX, ildaY;
};

class DrawingToIlda : public ::testing::TestWithParam<MapCase> {};

TEST_P(DrawingToIlda, MapsThePoint) {
    const MapCase c = GetParam();
    TILDAframe frame;
    // State goes in as 1 and must come out as 0, while Kind, Color and Blank pass through
    // unchanged.
    DrawingToIldaFrame({{P(c.x, c.y, 2, 9, 1, 1)}}, frame);
    ASSERT_EQ(frame.Points.size(), 1u);
    EXPECT_EQ(frame.Points[0], P(c.ildaX, c.ildaY, 2, 9, 1, 0));
}

// X becomes X - 128 and Y becomes 127 - Y, which turns the vertical axis over. Nothing is clamped
// to a byte here: 300, -5 gives 172, 132.
INSTANTIATE_TEST_SUITE_P(Cases, DrawingToIlda,
                         ::testing::Values(MapCase{0, 0, -128, 127}, MapCase{0, 1, -128, 126},
                                           MapCase{255, 255, 127, -128}, MapCase{128, 127, 0, 0},
                                           MapCase{300, -5, 172, 132}),
                         [](const auto& info) {
                             const MapCase& c = info.param;
                             // Test names can't hold a minus sign, so -5 is spelt m5 and the last
                             // case is named x300_ym5.
                             auto n = [](int v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v); };
                             return "x" + n(c.x) + "_y" + n(c.y);
                         });

TEST(DrawingToIldaFrame, FlattensObjectsAndKeepsTheHeader) {
    TILDAframe frame;
    frame.Name = "keep";
    frame.FrameNumber = 5;
    frame.Points = {P(1, 1), P(2, 2)};
    const TDrawing drawing{{P(10, 20), P(30, 40)}, {}, {P(50, 60, 3, 4)}};
    DrawingToIldaFrame(drawing, frame);
    // The two stale points are gone, the empty object adds nothing, and the rest keep their order:
    // 10, 20 becomes 10 - 128 = -118 and 127 - 20 = 107.
    EXPECT_EQ(frame.Points, (std::vector<TPointRecord>{P(-118, 107), P(-98, 87), P(-78, 67, 3, 4)}));
    EXPECT_EQ(frame.Name, "keep");
    EXPECT_EQ(frame.FrameNumber, 5);

    DrawingToIldaFrame({}, frame);
    EXPECT_TRUE(frame.Points.empty());
}

TEST(DrawingToIldaFrame, ExtremeCoordinatesDoNotOverflow) {
    TILDAframe frame;
    DrawingToIldaFrame({{P(INT32_MIN, INT32_MIN)}}, frame);
    // INT32_MIN - 128 and 127 - INT32_MIN both fall outside 32 bits, so the results are held at
    // the nearest limit instead of wrapping.
    EXPECT_EQ(frame.Points.at(0).X, INT32_MIN);
    EXPECT_EQ(frame.Points.at(0).Y, INT32_MAX);
}

// Every row and every column of the 0..255 drawing space comes back where it was after
// drawing -> ILDA file -> drawing, with the players' mapping (X + 128, 127 - Y).
TEST(DrawingToIldaFrame, RoundTripThroughAnIldaFileIsExact) {
    TDrawing drawing(1);
    for (int v = 0; v < 256; ++v) {
        // Each v adds a point on either diagonal, 512 in all, so both axes meet each value from 0
        // to 255. Blank alternates along the first diagonal.
        drawing[0].push_back(P(v, v, 0, static_cast<uint8_t>(v), static_cast<uint8_t>(v & 1)));
        drawing[0].push_back(P(255 - v, v, 0, 1));
    }
    TILDAimage image;
    image.IldaFrames.resize(1);
    DrawingToIldaFrame(drawing, image.IldaFrames[0]);
    TILDAimage back;
    ASSERT_EQ(ParseIldaFile(BuildIldaFile(image), back), IldaReadResult::Ok);
    const auto& pts = back.IldaFrames.at(0).Points;
    ASSERT_EQ(pts.size(), drawing[0].size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const TPointRecord& want = drawing[0][i];
        // Undoes the mapping by hand. It is exact because -128..127 fits the signed high byte that
        // the ILDA reader keeps.
        EXPECT_EQ(pts[i].X + 128, want.X) << i;
        EXPECT_EQ(127 - pts[i].Y, want.Y) << i;
        EXPECT_EQ(pts[i].Color, want.Color) << i;
        EXPECT_EQ(pts[i].Blank, want.Blank) << i;
    }
}

}  // namespace
}  // namespace vantoro
