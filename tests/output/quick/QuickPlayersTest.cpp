// Quick play's drawing and ILDA players on simulated controllers through the play controller,
// with the test standing in for the window: the live sliders as seen in the request log, the
// ILDA file's frames one per tick, and the natural end by play mode, dropped by a Stop or a
// newer Play, with and without a controller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "output/chain/ColorIndex.h"
#include "output/chain/PointChain.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayTestSupport.h"
#include "output/quick/QuickPlayers.h"
#include "support/NeutralOutput.h"

namespace vantoro::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void SetSliders(const QuickEffectValues& v) {
    QuickEffects.Rotation.store(v.Rotation);
    QuickEffects.SlowDraw.store(v.SlowDraw);
    QuickEffects.HStretch.store(v.HStretch);
    QuickEffects.VStretch.store(v.VStretch);
    QuickEffects.HRotate.store(v.HRotate);
    QuickEffects.VRotate.store(v.VRotate);
    QuickEffects.HMove.store(v.HMove);
    QuickEffects.VMove.store(v.VMove);
    QuickEffects.Zoom.store(v.Zoom);
    QuickEffects.ColorSpeed.store(v.ColorSpeed);
}

// The colour byte a point of palette index `index` leaves the neutral chain with.
std::uint8_t ColourByteOf(int index) {
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 0);
    return chain.FinishInverted({0, 0}, TPointRecord{0, 0, 0, 1, 0, 0}, index, 0).Packet.Colour;
}

class QuickPlayersTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        UseNeutralOutput();
        LoopPlay.store(0);
        PausePlay.store(0);
        ForcePointFlag.store(0);
        QuickColorMode.store(kColorModeAuto);
        QuickEffectPhases.Store({});
        SetSliders({});
        drawing.clear();
        ilda.clear();
        RegisterQuickPlayers(drawing, ilda, [this] { NaturalEnd(); });
        devices.ClearLog(0);
    }

    // The frames (bulk writes of whole points) the master took, after the header.
    std::vector<Bytes> Frames() const {
        std::vector<Bytes> frames;
        for (const LoggedRequest& r : devices.Requests(0))
            if (r.Kind == 'W' && r.Bytes.size() % 4 == 0) frames.push_back(r.Bytes);
        return frames;
    }

    // Plays the drawing until the master took a frame; returns the first.
    Bytes FirstDrawingFrame() {
        devices.ClearLog(0);
        EXPECT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
        EXPECT_TRUE(WaitProcessingEvents([&] { return !Frames().empty(); }));
        Players().Stop();
        EXPECT_TRUE(WaitForEnd());
        const auto frames = Frames();
        return frames.empty() ? Bytes{} : frames.front();
    }

    // The window's part: the next ILDA file by play mode, prepared and played.
    void NaturalEnd() {
        ++naturalEnds;
        const std::optional<int> next = NextPlayItem(mode, selected, static_cast<int>(files.size()));
        if (!next) return;
        selected = *next;
        StartIlda();
    }

    // The ticks come every `period`, the first after the same time.
    void StartIlda(std::chrono::milliseconds period = std::chrono::milliseconds(2)) {
        played.push_back(selected);
        ilda = files[selected];
        const auto ticket = Players().BeginPlay();
        ASSERT_TRUE(ticket);
        mythread& worker = Players().CreatePlayThread(*ticket);
        worker.PlayJob = PlayJobCode::QuickIlda;
        QuickFrameTick.store(0);
        Players().StartFrameTicks(worker, QuickFrameTick, period, period);
        ASSERT_TRUE(Players().Resume(worker));
    }

    TDrawing drawing;
    std::vector<TDrawObject> ilda;
    std::vector<std::vector<TDrawObject>> files;
    int mode = QuickPlayMode::Single;
    int selected = 0;
    std::vector<int> played;
    int naturalEnds = 0;
};

TEST_F(QuickPlayersTest, LiveSlidersShapeTheFrameSent) {
    // "facing" is H-rotate and V-rotate at 64: the folds at amount 128 leave the picture as
    // stored within one unit; at 0 they turn it over about both centre lines.
    QuickEffectValues facing;
    facing.HRotate = facing.VRotate = 64;
    struct Case {
        const char* Name;
        QuickEffectValues Sliders;
        int Mode;
        Bytes Expected;  // x, y of each point, then the colour bytes' palette indices
        std::vector<int> Indices;
    };
    auto with = [&](auto change) {
        QuickEffectValues v = facing;
        change(v);
        return v;
    };
    const std::vector<Case> cases = {
        {"sliders at 0 turn the picture by half a turn", {}, kColorModeAuto, {153, 202, 133, 222}, {5, 6}},
        {"facing as stored", facing, kColorModeAuto, {101, 50, 121, 30}, {5, 6}},
        {"rotation 127 is a whole turn", with([](auto& v) { v.Rotation = 127; }), kColorModeAuto,
         {101, 50, 121, 30}, {5, 6}},
        {"h-rotate alone mirrors x", with([](auto& v) { v.HRotate = 0; }), kColorModeAuto, {153, 50, 133, 30},
         {5, 6}},
        {"slow draw sends the first point first", with([](auto& v) { v.SlowDraw = 128; }), kColorModeAuto,
         {101, 50}, {5}},
        {"Rnd2 with CH speed 255 steps the cycle at every point",
         with([](auto& v) { v.ColorSpeed = 255; }), kColorModeRnd2, {101, 50, 121, 30}, {2, 3}},
        {"Rnd1 shifts each colour along the cycle", with([](auto& v) { v.ColorSpeed = 255; }), kColorModeRnd1,
         {101, 50, 121, 30}, {7, 9}},
        // The low halves of the stretches and moves set fixed amounts (4 x v), the zoom a fixed
        // scale v / 127 about the centre, taken before the folds.
        {"h-strech 10 stretches x by 40", with([](auto& v) { v.HStretch = 10; }), kColorModeAuto,
         {61, 50, 81, 30}, {5, 6}},
        {"v-strech 5 stretches y by 20", with([](auto& v) { v.VStretch = 5; }), kColorModeAuto,
         {101, 30, 121, 10}, {5, 6}},
        {"h-move 12 moves x by 48", with([](auto& v) { v.HMove = 12; }), kColorModeAuto, {53, 50, 73, 30},
         {5, 6}},
        {"v-move 10 moves y by 40, mirrored at 0", with([](auto& v) { v.VMove = 10; }), kColorModeAuto,
         {101, 10, 121, 10}, {5, 6}},
        {"zoom 64 about halves the picture", with([](auto& v) { v.Zoom = 64; }), kColorModeAuto,
         {115, 90, 125, 80}, {5, 6}},
        {"a fixed colour", facing, 4, {101, 50, 121, 30}, {4, 4}},
        {"a mode no rule covers gives unlit points", facing, 300, {101, 50, 121, 30}, {0, 0}},
    };
    drawing = {{TPointRecord{100, 50, 0, 5, 5, 0}, TPointRecord{120, 30, 0, 6, 6, 0}}};
    for (const Case& c : cases) {
        SetSliders(c.Sliders);
        QuickColorMode.store(c.Mode);
        const Bytes frame = FirstDrawingFrame();
        ASSERT_EQ(frame.size(), c.Indices.size() * 4) << c.Name;
        for (size_t i = 0; i < c.Indices.size(); ++i) {
            EXPECT_EQ(frame[4 * i + 2], c.Expected[2 * i]) << c.Name << " x of point " << i;
            EXPECT_EQ(frame[4 * i + 3], c.Expected[2 * i + 1]) << c.Name << " y of point " << i;
            EXPECT_EQ(frame[4 * i], ColourByteOf(c.Indices[i])) << c.Name << " colour of point " << i;
        }
    }

    // The inversion comes before the live effects: mirrored, then turned by 90 degrees.
    SetSliders(with([](auto& v) { v.Rotation = 32; }));  // 90 degrees
    QuickColorMode.store(kColorModeAuto);
    InvertX.store(1);
    const Bytes frame = FirstDrawingFrame();
    InvertX.store(0);
    ASSERT_EQ(frame.size(), 8u);
    EXPECT_EQ((Bytes{frame[2], frame[3], frame[6], frame[7]}), (Bytes{205, 153, 225, 133}));
}

TEST_F(QuickPlayersTest, IldaFramesFollowTheTicksUprightAndTheFileEnds) {
    files = {{{TPointRecord{10, 200, 0, 1, 1, 0}}, {TPointRecord{20, 100, 0, 1, 1, 0}}}};
    SetSliders({0, 0, 0, 0, 64, 64, 0, 0, 0, 0});
    // The tick source stays quiet; the test gives each tick once the frame before it was sent.
    StartIlda(std::chrono::hours(1));
    const auto sentRuns = [&] {
        std::vector<Bytes> runs;
        for (const Bytes& f : Frames())
            if (runs.empty() || runs.back() != f) runs.push_back(f);
        return runs;
    };
    for (size_t frame = 1; frame <= 2; ++frame) {
        ASSERT_TRUE(WaitProcessingEvents([&] { return sentRuns().size() >= frame; })) << "frame " << frame;
        ASSERT_EQ(sentRuns().size(), frame) << "no frame goes on without its tick";
        QuickFrameTick.store(1);
    }
    ASSERT_TRUE(WaitForEnd());
    Players().RunQueuedInterfaceWork();
    const std::vector<Bytes> seen = sentRuns();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0][2], 10);
    EXPECT_EQ(seen[0][3], 55);  // y grows downward: 255 - 200
    EXPECT_EQ(seen[1][2], 20);
    EXPECT_EQ(seen[1][3], 154);  // 255 - 100, folded at amount 128
    EXPECT_EQ(naturalEnds, 1);
}

// A scan rate changed while an ILDA frame plays goes out with the next frame: the frame goes on
// under the header it started with, and the new header comes just before the next frame's
// first packet.
TEST_F(QuickPlayersTest, ANewScanRateGoesOutWithTheNextIldaFrame) {
    const size_t first = 4, second = 8;  // the frames' sizes: one point and two
    files = {{{TPointRecord{10, 200, 0, 1, 1, 0}}, {TPointRecord{20, 100, 0, 1, 1, 0}, TPointRecord{30, 90, 0, 1, 1, 0}}}};
    ilda = files[0];
    // No tick source: the first frame plays until the test raises the tick.
    QuickFrameTick.store(0);
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickIlda));
    auto framesOfSize = [&](size_t size) {
        size_t n = 0;
        for (const Bytes& f : Frames()) n += f.size() == size ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(WaitWithoutEvents([&] { return framesOfSize(first) >= 3; }));
    OutputSettings.ScanSpeed.store(50);
    const size_t before = framesOfSize(first);
    // The first frame goes on for a while under the new setting.
    ASSERT_TRUE(WaitWithoutEvents([&] { return framesOfSize(first) >= before + 5; }));
    QuickFrameTick.store(1);
    ASSERT_TRUE(WaitWithoutEvents([&] { return framesOfSize(second) >= 3; }));
    Players().Stop();
    ASSERT_TRUE(WaitForEnd());
    Players().RunQueuedInterfaceWork();

    std::vector<Bytes> writes;
    for (const LoggedRequest& r : devices.Requests(0))
        if (r.Kind == 'W') writes.push_back(r.Bytes);
    std::vector<size_t> newHeaders;
    size_t lastOfFirst = 0, firstOfSecond = writes.size();
    for (size_t i = 0; i < writes.size(); ++i) {
        if (writes[i] == Header(50)) newHeaders.push_back(i);
        if (writes[i].size() == first) lastOfFirst = i;
        if (writes[i].size() == second && firstOfSecond == writes.size()) firstOfSecond = i;
    }
    // The new header once, right between the last write of the first frame and the second's.
    ASSERT_EQ(newHeaders.size(), 1u);
    EXPECT_EQ(lastOfFirst + 1, newHeaders[0]);
    EXPECT_EQ(newHeaders[0] + 1, firstOfSecond);
}

TEST_F(QuickPlayersTest, NaturalEndChoosesTheNextFileByPlayMode) {
    const TDrawObject frame{TPointRecord{1, 1, 0, 1, 1, 0}};
    struct Case {
        int Mode, Selected;
        std::vector<int> Played;  // the first plays, in order
        bool Controller;
    };
    const Case cases[] = {
        {QuickPlayMode::Single, 1, {1}, true},           {QuickPlayMode::Single, 2, {2}, false},
        {QuickPlayMode::SingleLoop, 1, {1, 1, 1}, true}, {QuickPlayMode::SingleLoop, 2, {2, 2, 2}, false},
        {QuickPlayMode::InOrder, 1, {1, 2}, true},       {QuickPlayMode::InOrder, 2, {2}, false},
        {QuickPlayMode::LoopInOrder, 1, {1, 2, 0}, true}, {QuickPlayMode::LoopInOrder, 2, {2, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SetMasterDeviceName(c.Controller ? "ezusb-0" : "");
        files = {{frame}, {frame, frame}, {frame}};
        mode = c.Mode;
        selected = c.Selected;
        played.clear();
        StartIlda();
        RunPlays(played, c.Played.size());
        Players().Stop();
        ASSERT_TRUE(WaitForEnd());
        Players().RunQueuedInterfaceWork();
        ASSERT_GE(played.size(), c.Played.size()) << "mode " << c.Mode;
        if (c.Mode == QuickPlayMode::Single || c.Mode == QuickPlayMode::InOrder)
            EXPECT_EQ(played.size(), c.Played.size()) << "mode " << c.Mode;
        played.resize(c.Played.size());
        EXPECT_EQ(played, c.Played) << "mode " << c.Mode << " from " << c.Selected;
    }
}

TEST_F(QuickPlayersTest, AStopOrANewerPlayDropsAQueuedNaturalEnd) {
    const TDrawObject frame{TPointRecord{1, 1, 0, 1, 1, 0}};
    for (bool controller : {true, false}) {
        SetMasterDeviceName(controller ? "ezusb-0" : "");
        files = {{frame}, {frame}};
        mode = QuickPlayMode::LoopInOrder;

        // A Stop after the play ended by itself, before the interface ran its next step.
        selected = 0;
        played.clear();
        StartIlda();
        ASSERT_TRUE(WaitWithoutEvents([] { return !Players().Running(); }));
        Players().Stop();
        Players().RunQueuedInterfaceWork();
        EXPECT_EQ(played, std::vector<int>{0}) << "controller " << controller;

        // A newer Play (the drawing) after the ILDA play ended by itself.
        selected = 0;
        played.clear();
        StartIlda();
        ASSERT_TRUE(WaitWithoutEvents([] { return !Players().Running(); }));
        EXPECT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
        Players().RunQueuedInterfaceWork();
        EXPECT_EQ(played, std::vector<int>{0}) << "controller " << controller;
        Players().Stop();
        ASSERT_TRUE(WaitForEnd());
        Players().RunQueuedInterfaceWork();
        EXPECT_EQ(played, std::vector<int>{0});
    }
}

TEST_F(QuickPlayersTest, WhilePausedTheTicksAreTakenAndTheFrameStays) {
    files = {{{TPointRecord{10, 200, 0, 1, 1, 0}}, {TPointRecord{20, 100, 0, 1, 1, 0}}}};
    mode = QuickPlayMode::SingleLoop;
    selected = 0;
    PausePlay.store(1);
    StartIlda();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // about 30 ticks
    // Each tick is taken: the flag goes down again soon after a raise (a tick left standing
    // would keep it up for good). Looked at until it is seen down, since a new tick may have
    // just been raised at any moment.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    bool seenDown = false;
    while (!seenDown && std::chrono::steady_clock::now() < deadline) {
        seenDown = QuickFrameTick.load() == 0;
        if (!seenDown) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(seenDown);
    EXPECT_TRUE(Players().Running());
    Players().Stop();
    ASSERT_TRUE(WaitForEnd());
    Players().RunQueuedInterfaceWork();
    PausePlay.store(0);
    const std::vector<Bytes> frames = Frames();
    ASSERT_FALSE(frames.empty());
    for (const Bytes& f : frames) EXPECT_EQ(f[2], 242);  // the first frame only (10, folded at amount 0)
    EXPECT_EQ(played, std::vector<int>{0});
}

TEST_F(QuickPlayersTest, WithoutFramesThePlayEndsWithoutGoingOn) {
    files = {{}, {}};
    mode = QuickPlayMode::LoopInOrder;
    selected = 0;
    played.clear();
    StartIlda();
    ASSERT_TRUE(WaitForEnd());
    Players().RunQueuedInterfaceWork();
    EXPECT_EQ(played, std::vector<int>{0});
    EXPECT_EQ(naturalEnds, 0);
}

}  // namespace
}  // namespace vantoro::test
