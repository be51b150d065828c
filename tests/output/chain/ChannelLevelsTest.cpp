// The channel-level stage and the packet colour bits it leads to.
#include <gtest/gtest.h>

#include "output/chain/ChannelLevels.h"

namespace vantoro {
namespace {

// Checks how a colour index and four level settings become three channel bytes, and how those
// bytes become packet colour bits. Each table row goes through the stage first, and its result
// feeds the bit conversion. The prebuilt table must give the same bits directly from the index.
// Later tests compare both routes over all 256 indexes and check the packed preview colour.
struct LevelCase {
    const char* name;
    uint8_t index;
    // Red, green and blue depth, then brightness, with 100 leaving a channel unchanged.
    LevelSettings levels;
    ChannelLevels expected;
    // Red adds 8, green 4, blue 2, and any lit channel adds 1, so yellow is 8 + 4 + 1 = 13.
    uint8_t colorBits;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes.
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

class ChannelLevelTable : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ChannelLevelTable, ScalesEachChannelAndClampsIt) {
    const LevelCase& c = GetParam();
    const ChannelLevels l = ChannelLevelStage(c.index, c.levels);
    // The int conversions make the bytes print as numbers, not characters.
    EXPECT_EQ(l, c.expected) << c.name << ": " << int{l.Red} << "," << int{l.Green} << "," << int{l.Blue};
    EXPECT_EQ(PointColourBits(l.Red, l.Green, l.Blue), c.colorBits) << c.name;
    EXPECT_EQ(ColorBitsTable(c.levels)[c.index], c.colorBits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelLevelTable,
    ::testing::Values(
        // 255 x 200 x 100 / 10000 = 510, clamped to 255; green stays dark
        LevelCase{"blue at depth 200", 6, {100, 100, 200, 100}, {0, 0, 255}, 3},
        LevelCase{"red at depth 0", 2, {0, 100, 100, 100}, {0, 0, 0}, 0},
        LevelCase{"white at full", 1, {100, 100, 100, 100}, {255, 255, 255}, 15},
        LevelCase{"white, each channel clamped by itself", 1, {200, 100, 50, 100}, {255, 255, 127}, 15},
        // (255, 96, 96) at half depth: 127.5 and 48 truncate
        LevelCase{"salmon at half", 230, {50, 50, 50, 100}, {127, 48, 48}, 15},
        LevelCase{"brightness 0", 1, {100, 100, 100, 0}, {0, 0, 0}, 0},
        // grey 245: 245 x 1 x 100 / 10000 = 2.45 -> 2, lit; 245 x 1 x 1 / 10000 -> 0, dark
        LevelCase{"faint grey still lit", 232, {1, 1, 1, 100}, {2, 2, 2}, 15},
        LevelCase{"fainter grey goes dark", 232, {1, 1, 1, 1}, {0, 0, 0}, 0},
        LevelCase{"yellow", 3, {100, 100, 100, 100}, {255, 255, 0}, 13},
        LevelCase{"cyan", 5, {100, 100, 100, 100}, {0, 255, 255}, 7},
        LevelCase{"magenta with green off", 7, {100, 0, 100, 100}, {255, 0, 255}, 11},
        LevelCase{"index 0 is black", 0, {200, 200, 200, 200}, {0, 0, 0}, 0},
        LevelCase{"index 255 is black", 255, {200, 200, 200, 200}, {0, 0, 0}, 0}));

TEST(ColorBitsTable, AgreesWithTheStageForEveryIndex) {
    // The third set truncates even a full channel to dark: 255 x 3 x 9 / 10000 = 0.69 -> 0.
    for (const LevelSettings& s : {LevelSettings{100, 100, 100, 100}, LevelSettings{0, 37, 200, 55},
                                   LevelSettings{3, 2, 1, 9}, LevelSettings{200, 200, 200, 200}}) {
        const ColorBitsTable table(s);
        // An int counter, since a uint8_t would wrap at 255 and never end the loop.
        for (int i = 0; i < 256; ++i) {
            const ChannelLevels l = ChannelLevelStage(static_cast<uint8_t>(i), s);
            ASSERT_EQ(table[static_cast<uint8_t>(i)], PointColourBits(l.Red, l.Green, l.Blue)) << i;
        }
    }
}

TEST(PreviewPenColor, ComposesRedGreenBlueLowToHigh) {
    // Three different values expose swapped channels.
    EXPECT_EQ(PreviewPenColor({1, 2, 3}), 1u + 256u * 2 + 65536u * 3);
    EXPECT_EQ(PreviewPenColor(ChannelLevelStage(6, {100, 100, 200, 100})), 0xFF0000u);
}

}  // namespace
}  // namespace vantoro
