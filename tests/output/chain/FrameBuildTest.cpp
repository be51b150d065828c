// Whole frames through the chain without effects, with their preview lines.
#include <gtest/gtest.h>

#include <atomic>

#include "output/chain/FrameBuild.h"

namespace vantoro {
namespace {

// The fifth field of the record is fixed at 0; in the preview text it is the number before the
// blank flag.
TPointRecord Pt(int x, int y, int kind, uint8_t color, uint8_t blank) { return {x, y, kind, color, 0, blank}; }

TEST(BuildFrame, PacketsAndOnePreviewLinePerObject) {
    const TDrawing frame = {
        {Pt(0, 0, 2, 3, 1), Pt(10, 20, 0, 0, 0)},
        {},
        {Pt(255, 255, 3, 6, 0)},
    };
    PointChain chain;
    // The pass start hands the chain its settings, so it comes before the first frame is built.
    chain.BeginPass(ChainSettings{}, 0);
    StringList preview;
    EXPECT_TRUE(BuildFrame(chain, frame, 257, 0, &preview));
    // Both axes come out as 255 minus the input, so (10, 20) reads 245,235. Mode 257 leaves the
    // colours 3, 0 and 6 as they were, and the empty object still gets its own blank line, keeping
    // line numbers equal to object numbers.
    EXPECT_EQ(preview.Lines(),
              (std::vector<std::string>{"255,255,2,3,0,1|245,235,0,0,0,0|", "", "0,0,3,6,0,0|"}));
    const std::vector<uint8_t> bytes(chain.Frame().Bytes().begin(), chain.Frame().Bytes().end());
    // Each point takes four bytes, the last two being X and Y; three points make 12, and the empty
    // object adds none.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{13, 3, 255, 255, 0, 0, 245, 235, 3, 2, 0, 0}));
}

TEST(BuildFrame, FrameOfEmptyObjectsIsAnEmptyWrite) {
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 0);
    StringList preview;
    EXPECT_TRUE(BuildFrame(chain, TDrawing{{}, {}}, 257, 0, &preview));
    EXPECT_EQ(chain.Frame().Length(), 0u);
    EXPECT_EQ(preview.Count(), 2);
    // The preview is optional, and a frame with no objects at all also counts as a successful
    // build.
    EXPECT_TRUE(BuildFrame(chain, TDrawing{}, 257, 0));
    EXPECT_EQ(chain.Frame().Length(), 0u);
}

TEST(BuildFrame, StopEndsTheWalkBeforeTheNextObject) {
    const TDrawing frame = {{Pt(0, 0, 0, 1, 0)}, {Pt(0, 0, 0, 1, 0)}};
    // Raised before the walk begins, so not even the first object may reach the frame.
    std::atomic<uint8_t> stop{1};
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 0);
    EXPECT_FALSE(BuildFrame(chain, frame, 257, 0, nullptr, &stop));
    EXPECT_EQ(chain.Frame().Length(), 0u);
    stop = 0;
    EXPECT_TRUE(BuildFrame(chain, frame, 257, 0, nullptr, &stop));
    // The same chain works again once the flag is cleared, with no new pass start: two points of
    // four bytes make 8.
    EXPECT_EQ(chain.Frame().Length(), 8u);
}

TEST(BuildFrame, ModeAndCycleApplyToEveryPoint) {
    const TDrawing frame = {{Pt(0, 0, 0, 6, 0), Pt(0, 0, 0, 0, 0)}, {Pt(0, 0, 0, 200, 0)}};
    PointChain chain;
    StringList preview;
    chain.BeginPass(ChainSettings{}, 3);
    // Colours 6 and 200 both become 4, while colour 0 stays 0.
    BuildFrame(chain, frame, 259, 3, &preview);  // Rnd2: cycle 3 + 1 = green
    EXPECT_EQ(preview.Lines(), (std::vector<std::string>{"255,255,0,4,0,0|255,255,0,0,0,0|", "255,255,0,4,0,0|"}));
}

}  // namespace
}  // namespace vantoro
