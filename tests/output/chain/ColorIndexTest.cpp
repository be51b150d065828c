// The colour-index stage: every colour mode, the cycle arithmetic and unlit points.
#include <gtest/gtest.h>

#include "output/chain/ColorIndex.h"

namespace vantoro {
namespace {

struct IndexCase {
    int mode;
    uint8_t color;
    int cycle;
    int rnd3;
    uint8_t expected;
    friend void PrintTo(const IndexCase& c, std::ostream* os) {
        *os << "mode " << c.mode << " colour " << int{c.color} << " cycle " << c.cycle << " rnd3 " << c.rnd3;
    }
};

class ColorModeTable : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ColorModeTable, GivesTheIndexOfTheMode) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(ColorIndexStage(c.mode, c.color, c.cycle, c.rnd3), c.expected)
        << "mode " << c.mode << " colour " << int{c.color} << " cycle " << c.cycle << " rnd3 " << c.rnd3;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ColorModeTable,
    ::testing::Values(
        // fixed colours, the mode as one byte
        IndexCase{0, 7, 0, 0, 0}, IndexCase{1, 7, 0, 0, 1}, IndexCase{5, 7, 100, 50, 5},
        IndexCase{5, 255, 0, 0, 5}, IndexCase{255, 7, 0, 0, 255}, IndexCase{256, 7, 0, 0, 0},
        IndexCase{256, 255, 17, 3, 0},
        // Auto: the point's own colour
        IndexCase{257, 7, 99, 99, 7}, IndexCase{257, 255, 0, 0, 255}, IndexCase{257, 1, 0, 0, 1},
        // Rnd1: (colour + cycle) mod 232, plus 1
        IndexCase{258, 7, 0, 0, 8}, IndexCase{258, 231, 0, 0, 232}, IndexCase{258, 232, 0, 0, 1},
        IndexCase{258, 255, 10, 0, 34}, IndexCase{258, 1, 231, 0, 1}, IndexCase{258, 100, 131, 77, 232},
        // Rnd2: cycle + 1, whatever the colour
        IndexCase{259, 7, 0, 0, 1}, IndexCase{259, 200, 0, 0, 1}, IndexCase{259, 7, 231, 0, 232},
        IndexCase{259, 7, 57, 3, 58},
        // Rnd3: the Rnd3 counter + 1, whatever colour and cycle
        IndexCase{260, 7, 0, 0, 1}, IndexCase{260, 7, 100, 231, 232}, IndexCase{260, 99, 5, 42, 43},
        // counters outside 0..231 are wrapped onto the cycle
        IndexCase{259, 7, 232, 0, 1}, IndexCase{260, 7, 0, 232, 1}, IndexCase{260, 7, 0, 464 + 5, 6},
        // modes no rule covers keep the point's own colour
        IndexCase{-1, 9, 0, 0, 9}, IndexCase{261, 9, 0, 0, 9}, IndexCase{1000, 200, 5, 5, 200}));

TEST(ColorIndexStage, UnlitPointsStayUnlitInEveryMode) {
    for (int mode = -2; mode <= 262; ++mode)
        for (int cycle : {0, 1, 115, 231})
            EXPECT_EQ(ColorIndexStage(mode, 0, cycle, cycle), 0) << "mode " << mode << " cycle " << cycle;
}

TEST(ColorIndexStage, RndModesStayOnTheCycleColours) {
    for (int k = 1; k < 256; ++k)
        for (int cycle = 0; cycle < kColorCycleLength; ++cycle)
            for (int mode : {kColorModeRnd1, kColorModeRnd2, kColorModeRnd3}) {
                const int index = ColorIndexStage(mode, static_cast<uint8_t>(k), cycle, cycle);
                ASSERT_GE(index, 1);
                ASSERT_LE(index, 232);
            }
}

TEST(ModeInForce, WindowModeRulesUnlessAuto) {
    struct Case {
        int window, object, expected;
    };
    for (const Case& c : {Case{257, 5, 5}, Case{257, 260, 260}, Case{257, 257, 257}, Case{5, 260, 5},
                          Case{258, 0, 258}, Case{0, 257, 0}})
        EXPECT_EQ(ModeInForce(c.window, c.object), c.expected) << c.window << "/" << c.object;
}

}  // namespace
}  // namespace vantoro
