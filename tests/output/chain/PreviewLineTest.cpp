// The preview text: the exact line format, and reading it back.
#include <gtest/gtest.h>

#include "output/chain/PreviewLine.h"

namespace vantoro {
namespace {

TEST(PreviewLine, PointsAreWrittenInTheirFixedFormat) {
    struct Case {
        int x, y;
        int32_t kind;
        int index;
        bool blank;
        const char* text;
    };
    for (const Case& c : {Case{255, 255, 2, 3, true, "255,255,2,3,0,1|"}, Case{0, 0, 0, 0, false, "0,0,0,0,0,0|"},
                          Case{7, 128, 3, 232, false, "7,128,3,232,0,0|"},
                          Case{1, 2, -5, 17, true, "1,2,-5,17,0,1|"},
                          // Around the lengths of one, two and three digits and beyond.
                          Case{9, 10, 99, 100, false, "9,10,99,100,0,0|"},
                          Case{254, 255, 256, 257, false, "254,255,256,257,0,0|"},
                          Case{999, 1000, INT32_MAX, INT32_MIN, false, "999,1000,2147483647,-2147483648,0,0|"}}) {
        std::string line = "x";
        AppendPreviewPoint(line, c.x, c.y, c.kind, c.index, c.blank);
        EXPECT_EQ(line, std::string("x") + c.text);
    }
}

TEST(PreviewLine, ChainOutputGivesClampedCoordinatesAndTheIndex) {
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 230);
    std::string line;
    TPointRecord a{0, 0, 2, 9, 0, 1};
    TPointRecord b{10, 20, 0, 0, 0, 0};
    TPointRecord c{300, -50, 3, 4, 0, 0};
    for (const TPointRecord& p : {a, b, c}) AppendPreviewPoint(line, chain.Run(p, 260, 230), p);
    // Rnd3 from 230: 231 for the first point, 0 for the unlit one, 1 for the third.
    EXPECT_EQ(line, "255,255,2,231,0,1|245,235,0,0,0,0|0,255,3,1,0,0|");
}

TEST(PreviewLine, ReadsBackWhatWasWritten) {
    std::string line;
    AppendPreviewPoint(line, 255, 0, 2, 3, true);
    AppendPreviewPoint(line, 10, 20, 0, 232, false);
    EXPECT_EQ(ParsePreviewLine(line),
              (std::vector<PreviewPoint>{{255, 0, 2, 3, true}, {10, 20, 0, 232, false}}));
    EXPECT_TRUE(ParsePreviewLine("").empty());
}

TEST(PreviewLine, ReadingSkipsWhatIsNoPoint) {
    struct Case {
        const char* line;
        std::vector<PreviewPoint> points;
    };
    for (const Case& c : {
             Case{"1,2,0,5,0,0|3,4,0,6,0,1", {{1, 2, 0, 5, false}}},        // text after the last "|"
             Case{"1,2,0,5,0,1|||", {{1, 2, 0, 5, true}}},                  // empty pieces
             Case{"1,2,0,5,0,2|", {{1, 2, 0, 5, false}}},                   // only "1" is blanked
             Case{"1,2,0,5,0,|", {{1, 2, 0, 5, false}}},                    // empty blank field
             Case{"1,2,0,5|6,7,0,8,0,1|", {{6, 7, 0, 8, true}}},            // too few fields
             Case{"1,x,0,5,0,0|1, 2,0,5,0,0|+1,2,0,5,0,0|", {}},            // not decimal integers
             Case{"99999999999,2,0,5,0,0|4,5,0,6,0,0|", {{4, 5, 0, 6, false}}},  // out of range
             Case{"-2147483648,2147483647,007,-0,0,1|", {{INT32_MIN, INT32_MAX, 7, 0, true}}},  // the 32-bit ends
             Case{"2147483648,2,0,5,0,0|1,-2147483649,0,5,0,0|-,2,0,5,0,0|", {}},  // just past them; a lone "-"
         })
        EXPECT_EQ(ParsePreviewLine(c.line), c.points) << c.line;
}

}  // namespace
}  // namespace vantoro
