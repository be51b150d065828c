// The per-point chain: packets byte for byte, the order of the stages, the colour cycle along
// a frame and the cut of an oversized frame.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/geometry/EffectPrimitives.h"
#include "output/chain/PointChain.h"

namespace vantoro {
namespace {

using Bytes = std::array<uint8_t, 4>;

// The defaults describe a lit, unblanked point of kind 0 with colour index 1, which the packet
// table expects as colour byte 15. A test names just the fields it depends on.
TPointRecord Pt(int x, int y, int kind = 0, uint8_t color = 1, uint8_t blank = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Kind = kind;
    p.Color = color;
    p.Blank = blank;
    p.State = 77;  // never read by the chain
    return p;
}

ChainSettings Neutral() { return ChainSettings{}; }

// Copies one point's four packet bytes out of the frame. There is no range check, so the caller
// has to know that the frame already holds that point.
Bytes FrameBytes(const PointChain& chain, std::size_t point) {
    const uint8_t* d = chain.Frame().Data() + 4 * point;
    return {d[0], d[1], d[2], d[3]};
}

// One row of the packet table: the record, mode, cycle and settings that go in, and the colour
// index and four bytes that must come out. The bytes are colour bits, status, x and y.
struct PacketCase {
    const char* name;
    TPointRecord point;
    int mode;
    int cycle;
    ChainSettings settings;
    uint8_t index;
    Bytes bytes;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in place
    // of a dump of the struct's raw bytes.
    friend void PrintTo(const PacketCase& c, std::ostream* os) { *os << c.name; }
};

class PacketTable : public ::testing::TestWithParam<PacketCase> {};

// BeginPass and Run get the same cycle, so a row means the same whether its mode reads the pass
// start or the current cycle. The packet is checked twice, as returned by Run and as stored in the
// frame.
TEST_P(PacketTable, PointLeavesAsThesePacketBytes) {
    const PacketCase& c = GetParam();
    PointChain chain;
    chain.BeginPass(c.settings, c.cycle);
    const ChainOutput out = chain.Run(c.point, c.mode, c.cycle);
    EXPECT_EQ(out.Index, c.index) << c.name;
    EXPECT_EQ(out.Packet.Bytes(), c.bytes) << c.name;
    // An assertion rather than an expectation: FrameBytes reads four bytes next, so the test has
    // to stop here if the frame is shorter.
    ASSERT_EQ(chain.Frame().Length(), 4u) << c.name;
    EXPECT_EQ(FrameBytes(chain, 0), c.bytes) << c.name;
    EXPECT_TRUE(out.Stored);
}

// The depths are given by position; in the rows that use this helper red is the first and blue the
// third. At depth 0 red loses its colour bits while the reported index stays 2.
ChainSettings WithLevels(LevelSettings l) {
    ChainSettings s;
    s.Levels = l;
    return s;
}

// The row using this passes an unblanked record of kind 2 and expects status 3: 1 for the forced
// blanking plus 2 for the kind.
ChainSettings Forced() {
    ChainSettings s;
    s.ForcePoint = true;
    return s;
}

// Coordinates leave mirrored: a record at (10,20) gives 255 - 10 = 245 and 255 - 20 = 235. Mode
// 258 adds the cycle plus one to the record's colour (5 + 0 + 1 = 6), mode 259 takes the cycle
// plus one (3 + 1 = 4). A record with colour 0 stays dark under modes 5, 257 and 259 alike.
INSTANTIATE_TEST_SUITE_P(
    Examples, PacketTable,
    ::testing::Values(
        PacketCase{"stored (0,0) leaves at (255,255)", Pt(0, 0), 257, 0, Neutral(), 1, {15, 0, 255, 255}},
        PacketCase{"blanked lit point keeps its colour", Pt(0, 0, 0, 1, 1), 257, 0, Neutral(), 1, {15, 1, 255, 255}},
        PacketCase{"blanked anchor has status 3", Pt(0, 0, 2, 1, 1), 257, 0, Neutral(), 1, {15, 3, 255, 255}},
        PacketCase{"kind 1 adds nothing", Pt(10, 20, 1, 2), 257, 0, Neutral(), 2, {9, 0, 245, 235}},
        PacketCase{"unlit lone point", Pt(10, 20, 3, 0), 257, 0, Neutral(), 0, {0, 2, 245, 235}},
        PacketCase{"unlit under a fixed colour", Pt(10, 20, 0, 0), 5, 0, Neutral(), 0, {0, 0, 245, 235}},
        PacketCase{"unlit under Rnd2", Pt(10, 20, 0, 0), 259, 9, Neutral(), 0, {0, 0, 245, 235}},
        PacketCase{"mode 256 darkens every point", Pt(1, 2, 0, 6), 256, 0, Neutral(), 0, {0, 0, 254, 253}},
        PacketCase{"mode 5 paints cyan", Pt(1, 2, 0, 6), 5, 0, Neutral(), 5, {7, 0, 254, 253}},
        PacketCase{"mode 4 paints green", Pt(128, 128, 0, 6), 4, 0, Neutral(), 4, {5, 0, 127, 127}},
        PacketCase{"Rnd1 shifts cyan to blue", Pt(0, 255, 0, 5), 258, 0, Neutral(), 6, {3, 0, 255, 0}},
        PacketCase{"Rnd2 with cycle 3 is green", Pt(255, 0, 0, 200), 259, 3, Neutral(), 4, {5, 0, 0, 255}},
        PacketCase{"blue at depth 200", Pt(0, 0, 0, 6), 257, 0, WithLevels({100, 100, 200, 100}), 6,
                   {3, 0, 255, 255}},
        PacketCase{"red at depth 0 is dark", Pt(0, 0, 0, 2), 257, 0, WithLevels({0, 100, 100, 100}), 2,
                   {0, 0, 255, 255}},
        PacketCase{"forced point marks every packet blanked", Pt(0, 0, 2, 1, 0), 257, 0, Forced(), 1,
                   {15, 3, 255, 255}}));

// Runs one point with an effect that puts it at (x, y) after the start orientation.
OutputXY PlaceAt(const ChainSettings& s, double x, double y) {
    PointChain chain;
    chain.BeginPass(s, 0);
    // The effect overwrites the start orientation, so the stored (0,0) has no influence on the
    // result. Coming before inversion, placement and clamp, it can feed them fractions, which the
    // integer fields of a record cannot hold.
    const ChainOutput out = chain.Run(Pt(0, 0), 257, 0, [&](EffectPoint& e) {
        e.X = x;
        e.Y = y;
    });
    return {out.X, out.Y};
}

// Stored point whose start orientation is (x, y).
TPointRecord OrientedAt(int x, int y) { return Pt(255 - x, 255 - y); }

// The chain should not produce the second position. It is worked out by hand so that the test can
// prove a row would notice swapped stages.
struct OrderCase {
    const char* name;
    TPointRecord point;
    ChainSettings settings;
    OutputXY expected;  // with the stages in their order
    OutputXY otherOrder;  // what the swapped order would give
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

// Size 20 leaves a coordinate unchanged, 40 doubles its distance from 128 and 10 halves it.
// Offsets are subtracted, so a positive one lowers the coordinate.
ChainSettings Make(int offsetX, int offsetY, int angle, int sizeX, int sizeY, bool invertX = false,
                   bool invertY = false) {
    ChainSettings s;
    s.Placement = {offsetX, offsetY, angle, sizeX, sizeY};
    s.InvertX = invertX;
    s.InvertY = invertY;
    return s;
}

// The fixture holds no state. Its rows run under the name Cases/StageOrder, apart from the plain
// StageOrder tests further down.
class StageOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StageOrder, StagesRunInTheirOrder) {
    const OrderCase& c = GetParam();
    PointChain chain;
    chain.BeginPass(c.settings, 0);
    const ChainOutput out = chain.Run(c.point, 257, 0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. The int{} makes the coordinates print as numbers, where a byte-sized type would
    // print as a character.
    EXPECT_EQ((OutputXY{out.X, out.Y}), c.expected) << c.name << ": " << int{out.X} << "," << int{out.Y};
    // A row whose two orders land on the same spot would pass whichever way the stages ran, so
    // such a row fails here.
    EXPECT_NE(c.expected, c.otherOrder) << c.name << " does not tell the orders apart";
}

// In the last row y = 60 is mirrored to 195, and subtracting the offset of -20 gives 215; placing
// first would give 80, mirrored to 175. In the quarter-turn row, offset first would turn (150,128)
// into (128,150).
INSTANTIATE_TEST_SUITE_P(
    Cases, StageOrder,
    ::testing::Values(
        // (200,128) turned a half turn about (128,128) is (56,128); minus 50 gives 6. Offset
        // first would turn (150,128) into (106,128).
        OrderCase{"rotation before offset, 180", OrientedAt(200, 128), Make(50, 0, 180, 20, 20), {6, 128}, {106, 128}},
        // a quarter turn takes (200,128) to (128,200), then minus 50 on x.
        OrderCase{"rotation before offset, 90", OrientedAt(200, 128), Make(50, 0, 90, 20, 20), {78, 200}, {128, 150}},
        // 138 - 5 = 133, doubled about 128 = 138; sizing first would give 148 - 5.
        OrderCase{"offset before size", OrientedAt(138, 100), Make(5, 0, 0, 40, 20), {138, 100}, {143, 100}},
        // x = 200 mirrored to 55, then minus 50; placing first gives 255 - 150.
        OrderCase{"inversion before placement", OrientedAt(200, 128), Make(50, 0, 0, 20, 20, true), {5, 128},
                  {105, 128}},
        OrderCase{"inversion of y before placement", OrientedAt(128, 60), Make(0, -20, 0, 20, 20, false, true),
                  {128, 215}, {128, 175}}));

TEST(StageOrder, ClampComesAfterPlacement) {
    // An effect pushed the point to x = 300; minus 100 brings it back to 200. Clamping before
    // the placement would have given 255 - 100 = 155.
    EXPECT_EQ(PlaceAt(Make(100, 0, 0, 20, 20), 300, 128), (OutputXY{200, 128}));
    // The same below the range: -60 plus 100 is 40, where an early clamp to 0 would have given
    // 100.
    EXPECT_EQ(PlaceAt(Make(-100, 0, 0, 20, 20), -60, 128), (OutputXY{40, 128}));
    // And what stays outside is clamped.
    EXPECT_EQ(PlaceAt(Neutral(), 300, -40), (OutputXY{255, 0}));
    // The clamp follows the sizing as well: x becomes 128 + 122 x 2 = 372 and y becomes 128 - 125
    // x 2 = -122, cut to 255 and 0.
    EXPECT_EQ(PlaceAt(Make(0, 0, 0, 40, 40), 250, 3), (OutputXY{255, 0}));
}

TEST(StageOrder, InversionComesAfterTheEffect) {
    // The effect puts x at 10; inverting afterwards gives 245 (inverting first: 10).
    EXPECT_EQ(PlaceAt(Make(0, 0, 0, 20, 20, true), 10, 128), (OutputXY{245, 128}));
}

TEST(StageOrder, SizeTakesTheValueTruncatedTowardZero) {
    // 130.7 -> 130 -> 128 + 2 x 2 = 132 (rounding would give 134); at half size -1.9 -> -1 ->
    // 128 - 129 / 2 = 64 (flooring to -2 would give 63).
    EXPECT_EQ(PlaceAt(Make(0, 0, 0, 40, 20), 130.7, 100), (OutputXY{132, 100}));
    EXPECT_EQ(PlaceAt(Make(0, 0, 0, 10, 20), -1.9, 255.99), (OutputXY{64, 255}));
}

// Both calls get the same position and settings. FinishInverted takes it as already mirrored and
// sends (10,20), while Finish mirrors it first, giving 245 and 235. Using Finish on a point that
// was inverted beforehand would mirror it back.
TEST(StageOrder, FinishInvertedLeavesOutTheInversion) {
    PointChain chain;
    chain.BeginPass(Make(0, 0, 0, 20, 20, true, true), 0);
    EXPECT_EQ(chain.FinishInverted({10, 20}, Pt(0, 0), 257, 0).Packet.Bytes(), (Bytes{15, 0, 10, 20}));
    EXPECT_EQ(chain.Finish({10, 20}, Pt(0, 0), 257, 0).Packet.Bytes(), (Bytes{15, 0, 245, 235}));
}

// The doubles are compared for equality, without a tolerance. A difference in the last digit could
// cross a whole number, and the later truncation would turn it into a full unit.
TEST(Placement, RotationIsExactlyThatOfRotateAboutCentre) {
    const std::vector<double> coords = {-300, -1.5, 0, 0.25, 17, 127.5, 128, 128.75, 200, 255, 254.9, 510};
    // Steps of 7 from -720 pass over 0, 90, 180, 270 and 360, so the inner list names these angles
    // itself.
    for (int angle = -720; angle <= 720; angle += 7)
        for (int a : {angle, 0, 90, 180, 270, 360, -90}) {
            const Placement placement(PlacementSettings{0, 0, a, 20, 20});
            for (double x : coords)
                for (double y : coords) {
                    const TPointD want = RotateAboutCentre(a, x, y);
                    const TPointD got = placement.Rotate({x, y});
                    ASSERT_EQ(got.X, want.X) << a << " " << x << " " << y;
                    ASSERT_EQ(got.Y, want.Y) << a << " " << x << " " << y;
                }
        }
}

TEST(Placement, WholeStageMatchesTheStepsOneByOne) {
    const PlacementSettings s{-13, 27, 33, 31, 9};
    const Placement placement(s);
    for (int x = -40; x <= 300; x += 11)
        for (int y = -40; y <= 300; y += 13) {
            // The fractions give the truncation something to cut off, and the grid reaches beyond
            // 0 to 255 on both sides.
            TPointD r = RotateAboutCentre(s.LocateAngle, x + 0.3, y - 0.6);
            r.X -= s.OffsetX;
            r.Y -= s.OffsetY;
            // Truncation stands between the offset and the sizing; moving it changes results.
            // There is no clamp here, so Apply has to hand back values outside 0 to 255 as they
            // are.
            const TPointI want{SizeAboutCentreX(TruncToInt(r.X), s.SizeX), SizeAboutCentreY(TruncToInt(r.Y), s.SizeY)};
            ASSERT_EQ(placement.Apply({x + 0.3, y - 0.6}), want) << x << " " << y;
        }
}

// The index is the counter plus one, and the counter wraps at 232. From 230 the counter runs 230,
// 231, 0, 1, 2, so the wrap goes from index 232 to 1 and skips 0, which would be dark.
TEST(PointChain, Rnd3RunsAlongThePointsFromTheCycleAtPassStart) {
    PointChain chain;
    chain.BeginPass(Neutral(), 230);
    std::vector<int> indexes;
    for (int i = 0; i < 5; ++i) indexes.push_back(chain.Run(Pt(i, i, 0, 9), 260, 230).Index);
    EXPECT_EQ(indexes, (std::vector<int>{231, 232, 1, 2, 3}));

    // Unlit points take index 0 but still move the counter on.
    chain.BeginPass(Neutral(), 0);
    chain.Run(Pt(0, 0, 0, 0), 260, 0);
    chain.Run(Pt(0, 0, 0, 0), 260, 0);
    EXPECT_EQ(chain.Run(Pt(0, 0, 0, 9), 260, 0).Index, 3);

    // Each pass starts again from the cycle value it is given.
    chain.BeginPass(Neutral(), 17);
    // Run is given cycle 0 here, yet the index is 17 + 1: mode 260 follows the value from
    // BeginPass.
    EXPECT_EQ(chain.Run(Pt(0, 0, 0, 9), 260, 0).Index, 18);
    EXPECT_EQ(chain.PointNumber(), 1u);
}

// The effect runs before the colouring, so phase 10 is already 11 for the first point. Mode 259
// then gives 11 + 1 = 12 and mode 258 gives 5 + 11 + 1 = 17, while mode 260 ignores e.Cycle and
// starts at 10 + 1 = 11.
TEST(PointChain, Rnd1AndRnd2UseTheCycleWhenColouredRnd3ThePassStart) {
    // A colour-cycling effect steps the cycle on every point.
    PointChain chain;
    int phase = 10;
    // The phase is captured by reference, so its steps carry over from point to point. That is why
    // it is put back to 10 before the second and third pass.
    const auto cycling = [&](EffectPoint& e) {
        phase = (phase + 1) % kColorCycleLength;
        e.Cycle = phase;
    };
    std::vector<int> rnd2, rnd3, rnd1;
    chain.BeginPass(Neutral(), phase);
    for (int i = 0; i < 3; ++i) rnd2.push_back(chain.Run(Pt(0, 0, 0, 5), 259, phase, cycling).Index);
    phase = 10;
    chain.BeginPass(Neutral(), phase);
    for (int i = 0; i < 3; ++i) rnd3.push_back(chain.Run(Pt(0, 0, 0, 5), 260, phase, cycling).Index);
    phase = 10;
    chain.BeginPass(Neutral(), phase);
    for (int i = 0; i < 3; ++i) rnd1.push_back(chain.Run(Pt(0, 0, 0, 5), 258, phase, cycling).Index);
    EXPECT_EQ(rnd2, (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(rnd3, (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(rnd1, (std::vector<int>{17, 18, 19}));
}

TEST(PointChain, EffectSeesPointNumberAndMayReplaceTheMode) {
    PointChain chain;
    chain.BeginPass(Neutral(), 0);
    std::vector<uint32_t> numbers;
    // Mode 0 darkens the third and fourth points but does not drop them: their packets still carry
    // the position, with the colour byte at 0.
    const auto slowDraw = [&](EffectPoint& e) {
        numbers.push_back(e.PointNumber);
        e.ColorMode = e.PointNumber < 2 ? 257 : 0;
    };
    std::vector<Bytes> packets;
    for (int i = 0; i < 4; ++i) packets.push_back(chain.Run(Pt(0, 0, 0, 6), 257, 0, slowDraw).Packet.Bytes());
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(packets, (std::vector<Bytes>{{3, 0, 255, 255}, {3, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}));
}

TEST(PointChain, EffectLearnsWhetherPlayIsPaused) {
    PointChain chain;
    ChainSettings s;
    std::vector<bool> paused;
    const auto effect = [&](EffectPoint& e) { paused.push_back(e.Paused); };
    chain.BeginPass(s, 0);
    chain.Run(Pt(0, 0), 257, 0, effect);
    // The pause flag travels with the settings, so the changed copy is handed over by a new
    // BeginPass.
    s.Paused = true;
    chain.BeginPass(s, 0);
    const ChainOutput out = chain.Run(Pt(0, 0), 257, 0, effect);
    EXPECT_EQ(paused, (std::vector<bool>{false, true}));
    // Paused frames are still built.
    EXPECT_TRUE(out.Stored);
    EXPECT_EQ(out.Packet.Bytes(), (Bytes{15, 0, 255, 255}));
}

// One chain uses Run without an effect, the other StartOrientation followed by Finish. Mode 260
// ties the packets to the counter, so Finish has to advance it exactly as Run does or the two
// drift apart.
TEST(PointChain, NoEffectIsTheIdentity) {
    PointChain a, b;
    const ChainSettings s = Make(7, -9, 23, 25, 17, true, false);
    a.BeginPass(s, 40);
    b.BeginPass(s, 40);
    for (int i = 0; i < 300; ++i) {
        // Both multipliers are odd, so x and y each pass through all 256 values within the 300
        // points. Colour 0 comes up at i = 0 and 256, which brings in unlit points.
        const TPointRecord p = Pt((i * 37) % 256, (i * 91) % 256, i % 4, static_cast<uint8_t>(i % 256), i % 3 == 0);
        const ChainOutput x = a.Run(p, 260, 40);
        const TPointD o = StartOrientation(p);
        const ChainOutput y = b.Finish(o, p, 260, 40);
        ASSERT_EQ(x.Packet, y.Packet) << i;
    }
}

TEST(PointChain, FrameIsCutAt16384PointsWhileTheChainRunsOn) {
    const std::size_t extra = 300;
    PointChain chain;
    chain.BeginPass(Neutral(), 0);
    std::size_t effectCalls = 0;
    // Effects may keep state from point to point, so they must be called for the cut points too,
    // with numbers that go on without a gap.
    const auto counting = [&](EffectPoint& e) {
        EXPECT_EQ(e.PointNumber, effectCalls);
        ++effectCalls;
    };
    ChainOutput last;
    for (std::size_t i = 0; i < kMaxFramePoints + extra; ++i)
        last = chain.Run(Pt(static_cast<int>(i % 256), 0, 0, 1), 257, 0, counting);
    EXPECT_EQ(effectCalls, kMaxFramePoints + extra);
    EXPECT_EQ(chain.Frame().Length(), 65536u);
    EXPECT_EQ(chain.Frame().PointCount(), kMaxFramePoints);
    EXPECT_EQ(chain.Frame().CutPoints(), extra);
    EXPECT_EQ(chain.PointNumber(), kMaxFramePoints + extra);
    // The counter moves on in mode 257 as well and also for cut points: 16684 mod 232 is 212.
    EXPECT_EQ(chain.Rnd3Counter(), static_cast<int>((kMaxFramePoints + extra) % 232));
    EXPECT_FALSE(last.Stored);
    // The last point that was sent is point 16383: x = 255 - 16383 % 256.
    EXPECT_EQ(FrameBytes(chain, kMaxFramePoints - 1), (Bytes{15, 0, 0, 255}));
    // The last point run (16683, x = 255 - 16683 % 256 = 212) still left the chain.
    EXPECT_EQ(last.Packet.Bytes(), (Bytes{15, 0, 212, 255}));

    // The next pass starts an empty frame.
    chain.BeginPass(Neutral(), 0);
    EXPECT_EQ(chain.Frame().Length(), 0u);
    EXPECT_EQ(chain.Frame().CutPoints(), 0u);
    EXPECT_TRUE(chain.Run(Pt(0, 0), 257, 0).Stored);
}

TEST(PointChain, SettingsChangeWithinAPassFromTheNextPoint) {
    PointChain chain;
    chain.BeginPass(Neutral(), 0);
    EXPECT_EQ(chain.Run(Pt(0, 0, 0, 2), 257, 0).Packet.Bytes(), (Bytes{9, 0, 255, 255}));
    ChainSettings s = Make(10, 20, 0, 20, 20);
    s.Levels.RedDepth = 0;
    // Unlike BeginPass, UseSettings leaves the frame alone, hence the three points at the end. The
    // offsets turn (255,255) into (245,235), and red at depth 0 changes colour byte 9 to 0.
    chain.UseSettings(s);
    EXPECT_EQ(chain.Run(Pt(0, 0, 0, 2), 257, 0).Packet.Bytes(), (Bytes{0, 0, 245, 235}));
    chain.UseSettings(Neutral());
    EXPECT_EQ(chain.Run(Pt(0, 0, 0, 2), 257, 0).Packet.Bytes(), (Bytes{9, 0, 255, 255}));
    EXPECT_EQ(chain.Frame().PointCount(), 3u);
}

}  // namespace
}  // namespace vantoro
