// Segment Edit's players on a simulated controller, with the test standing in for the
// window's tick timer and preview timer: row durations in ticks, the preview handshake
// between frames, effects found by name, and the single-frame play until stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PointChain.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"
#include "segment_editor/SegmentPlayers.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"

namespace vantoro {
namespace {

using Bytes = std::vector<std::uint8_t>;

TSectionRecord Row(int32_t time, TDrawing frame, std::string effect = "null", int32_t color = kColorModeAuto) {
    TSectionRecord r;
    r.Num = "1";
    r.Time = time;
    r.EffectName = std::move(effect);
    r.Color = color;
    r.FrameDrawing = SharedDrawing(std::move(frame));
    return r;
}

// The frame as the chain sends it without effects, under the neutral settings of the fixture.
Bytes PlainFrame(const TDrawing& frame, int mode) {
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 0);
    for (const TDrawObject& o : frame)
        for (const TPointRecord& p : o) chain.Run(p, mode, 0);
    return Bytes(chain.Frame().Data(), chain.Frame().Data() + chain.Frame().Length());
}

class SegmentPlayersTest : public ::testing::Test {
protected:
    SegmentPlayersTest() : devices([](std::chrono::nanoseconds) { std::this_thread::sleep_for(std::chrono::microseconds(50)); }) {}

    void SetUp() override {
        devices.AddController(0);
        test::UseNeutralOutput();
        LoopPlay.store(0);
        PausePlay.store(0);
        FrameTick.store(0);
        SegmentColorMode.store(kColorModeAuto);
        PreviewFrameIndex.store(0);
        SegmentEffects.Publish({});
    }

    void TearDown() override {
        StopPlay.store(1);
        for (std::thread* t : {&worker, &ticker, &previewer})
            if (t->joinable()) t->join();
        SetMasterDeviceName("");
    }

    // Starts `body` as the worker, a tick timer that raises FrameTick again as soon as it was
    // counted (noting the row it fell in), and a preview timer that takes every frame.
    template <class Body>
    void Play(Body body, bool ticks = true) {
        StopPlay.store(0);
        done.store(false);
        previewsTaken.store(0);
        const int wakesBefore = wakes.load();  // before the worker can wake the preview
        worker = std::thread([this, body] {
            body();
            done.store(true);
        });
        if (ticks)
            ticker = std::thread([this] {
                while (!done.load()) {
                    if (FrameTick.load() == 0) {
                        ++ticksInRow[PreviewFrameIndex.load()];
                        FrameTick.store(1);
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                }
            });
        previewer = std::thread([this, wakesBefore] {
            int seen = wakesBefore;
            while (!done.load()) {
                // Told to look only when woken, the preview never polls the flag on its own.
                const int now = wakes.load();
                const bool look = !previewOnWakeOnly || now != seen;
                seen = now;
                if (look && PreviewDirtyRaised()) {
                    previews.push_back(SegmentPreviewText.Lines());
                    previewsTaken.fetch_add(1);
                    ClearPreviewDirty();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }

    bool WaitDone() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done.load())
            if (std::chrono::steady_clock::now() > deadline) return false;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (std::thread* t : {&worker, &ticker, &previewer})
            if (t->joinable()) t->join();
        return true;
    }

    test::SimulatedDevices devices;
    std::atomic<bool> done{false};
    std::thread worker, ticker, previewer;
    bool previewOnWakeOnly = false;
    std::atomic<int> wakes{0};                           // calls of the players' `published`
    std::map<int, int> ticksInRow;                       // ticker thread until joined
    std::vector<std::vector<std::string>> previews;     // previewer thread until joined
    std::atomic<size_t> previewsTaken{0};               // previews of the play so far
};

const TDrawing kFrameA{TDrawObject{{10, 20, 2, 4, 0, 1}, {30, 40, 0, 4, 0, 0}}};
const TDrawing kFrameB{TDrawObject{{100, 100, 2, 2, 0, 1}}, TDrawObject{{120, 140, 0, 2, 0, 0}, {0, 255, 3, 6, 0, 0}}};

// With a controller, and with none to send to: the rows last as long, and the frames are built
// and previewed all the same.
TEST_F(SegmentPlayersTest, FirstRowLastsTimePlusOneTicksLaterRowsTimeAndFramesWaitForThePreview) {
    const std::vector<TSectionRecord> rows{Row(10, kFrameA), Row(20, kFrameB)};
    for (const bool controller : {true, false}) {
        SCOPED_TRACE(controller ? "controller" : "no controller");
        devices.ClearLog(0);
        ticksInRow.clear();
        previews.clear();
        FrameTick.store(0);  // the last play left its ending tick raised
        PreviewFrameIndex.store(0);
        ClearPreviewDirty();
        SetMasterDeviceName(controller ? "ezusb-0" : "ezusb-9");  // 9: none plugged in
        Play([&] { SegmentPlayerRun(rows, SegmentEffects); });
        ASSERT_TRUE(WaitDone());

        EXPECT_EQ(ticksInRow[0], 11);
        EXPECT_EQ(ticksInRow[1], 20);
        // The preview saw both rows' frames, whole or cut short by the row's end.
        ASSERT_GE(previews.size(), 2u);
        for (const auto& text : previews) EXPECT_LE(text.size(), 2u);
        EXPECT_TRUE(std::any_of(previews.begin(), previews.end(), [](const auto& text) { return text.size() == 2; }))
            << "row 2's whole frame, of two objects";
        if (!controller) {
            EXPECT_TRUE(devices.Writes(0).empty());
            continue;
        }

        const Bytes a = PlainFrame(kFrameA, kColorModeAuto), b = PlainFrame(kFrameB, kColorModeAuto);
        const auto writes = devices.Writes(0);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0], (Bytes{7, 30}));
        size_t sentA = 0, sentB = 0;
        for (size_t i = 1; i < writes.size(); ++i) {
            if (writes[i].empty()) continue;
            if (writes[i] == a) {
                EXPECT_EQ(sentB, 0u) << "row 1's frame after row 2's, write " << i;
                ++sentA;
            } else {
                EXPECT_EQ(writes[i], b) << "write " << i;
                ++sentB;
            }
        }
        EXPECT_GE(sentA, 1u);
        EXPECT_GE(sentB, 1u);
        // Every frame sent was built after the preview took the one before: no more frames
        // than preview cycles.
        EXPECT_LE(sentA + sentB, previews.size());
    }
}

// Each raise of PreviewDirty is announced, so a preview that looks only when woken keeps the
// play going to its end, with the same rows and ticks, for both players.
TEST_F(SegmentPlayersTest, APreviewThatLooksOnlyWhenWokenFollowsEveryFrame) {
    previewOnWakeOnly = true;
    const std::vector<TSectionRecord> rows{Row(10, kFrameA), Row(20, kFrameB)};
    Play([&] { SegmentPlayerRun(rows, SegmentEffects, [&] { wakes.fetch_add(1); }); });
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(ticksInRow[0], 11);
    EXPECT_EQ(ticksInRow[1], 20);
    EXPECT_GE(previews.size(), 2u);
    EXPECT_GE(static_cast<size_t>(wakes.load()), previews.size());

    previews.clear();
    ClearPreviewDirty();  // the frame the first play left untaken
    // The drawing plays for at least 100 writes of its own (the first play's are in the log
    // too, more of them the slower the ticks came) and until the preview has taken 3 frames.
    const size_t writesBefore = devices.WriteCount(0);
    Play([&] { SegmentDrawingPlayerRun(kFrameB, SegmentEffects, [&] { wakes.fetch_add(1); }); }, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((devices.WriteCount(0) < writesBefore + 100 || previewsTaken.load() < 3) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    StopPlay.store(1);
    ASSERT_TRUE(WaitDone());
    EXPECT_GE(previews.size(), 3u);  // the drawing kept being rebuilt for the preview
}

TEST_F(SegmentPlayersTest, RowsFindTheirEffectByNameIgnoringCaseAndTheWindowModeRules) {
    EffectListSnapshot list;
    list.Names = {"drop", "Lift"};
    list.Steps = {{"downm:1"}, {"upm:1", "nonsense", "hb:x"}};
    SegmentEffects.Publish(list);
    const TDrawing one{TDrawObject{{100, 100, 0, 4, 0, 0}}};
    const std::vector<TSectionRecord> rows{Row(3, one, "LIFT", 2), Row(3, one, "null", 2), Row(3, one, "unknown", 3)};
    SegmentColorMode.store(kColorModeAuto);
    Play([&] { SegmentPlayerRun(rows, SegmentEffects); });
    ASSERT_TRUE(WaitDone());

    std::vector<Bytes> frames;
    for (const Bytes& w : devices.Writes(0))
        if (w.size() == 4 && (frames.empty() || frames.back() != w)) frames.push_back(w);
    // LIFT: y = 255 - 100 - 251 clamps to 0; the others pass unchanged (x and y 155).
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0][2], 155);
    EXPECT_EQ(frames[0][3], 0);
    EXPECT_EQ(frames[1][3], 155);
    // The row's own mode colours it on Auto: palette 2 and 3 differ.
    EXPECT_NE(frames[1][0], frames[2][0]);
    EXPECT_EQ(frames[1][0], PlainFrame(one, 2)[0]);
    EXPECT_EQ(frames[2][0], PlainFrame(one, 3)[0]);
}

TEST_F(SegmentPlayersTest, PauseHoldsTheRowAndItsEffectsWhileTheFrameKeepsGoingOut) {
    EffectListSnapshot list;
    list.Names = {"move"};
    list.Steps = {{"hb:191"}};  // one step of HbPhase per point while not paused
    SegmentEffects.Publish(list);
    const TDrawing one{TDrawObject{{100, 100, 0, 4, 0, 0}}};
    const std::vector<TSectionRecord> rows{Row(2, one, "move")};
    PausePlay.store(1);
    Play([&] { SegmentPlayerRun(rows, SegmentEffects); });
    const auto writesSoFar = [&] {
        for (;;) try {
                return devices.Writes(0);
            } catch (const std::runtime_error&) {
            }
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (writesSoFar().size() < 40 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done.load()) << "a paused row never ends";
    std::vector<Bytes> frames;
    for (const Bytes& w : writesSoFar())
        if (w.size() == 4) frames.push_back(w);
    ASSERT_GE(frames.size(), 2u);
    for (const Bytes& f : frames) EXPECT_EQ(f, frames[0]) << "the effect stands still";
    PausePlay.store(0);
    ASSERT_TRUE(WaitDone());
}

// Each walk over the rows starts again at the first row. Every row starts its moving and colour
// phases at 0, the first row of a new walk too, while the zoom phase goes on where it was.
TEST_F(SegmentPlayersTest, LoopStartsAgainAtTheFirstRowUntilStopped) {
    EffectListSnapshot list;
    list.Names = {"sway", "grow"};
    list.Steps = {{"hb:191", "co:255"}, {"zoom:128,128,169"}};  // a step of each phase per point
    SegmentEffects.Publish(list);
    // Row 1's frame has one point and row 2's two, so each frame tells its row. Row 1 is
    // coloured by the colour phase (Rnd2), which its preview shows as the point's index.
    const TDrawing one{TDrawObject{{100, 100, 0, 4, 0, 0}}};
    const TDrawing two{TDrawObject{{0, 0, 0, 4, 0, 0}, {255, 255, 0, 4, 0, 0}}};
    const std::vector<TSectionRecord> rows{Row(3, one, "sway", kColorModeRnd2), Row(3, two, "grow")};
    LoopPlay.store(1);
    SegmentPreviewText = StringList();  // the first row start shows what was there before
    Play([&] { SegmentPlayerRun(rows, SegmentEffects); });

    // The rows of the frames sent, one entry per run of frames of one row.
    const auto rowsSent = [&] {
        std::vector<Bytes> writes;
        for (;;) try {  // the log may hold a line being written
                writes = devices.Writes(0);
                break;
            } catch (const std::runtime_error&) {
            }
        std::vector<int> found;
        for (size_t i = 1; i < writes.size(); ++i) {
            if (writes[i].size() != 4 && writes[i].size() != 8) continue;
            const int row = writes[i].size() == 4 ? 0 : 1;
            if (found.empty() || found.back() != row) found.push_back(row);
        }
        return found;
    };
    // Six runs sent: the preview has taken every frame of the first five (a frame is built only
    // once the last one was taken).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rowsSent().size() < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done.load()) << "a looping segment plays until stopped";
    StopPlay.store(1);
    ASSERT_TRUE(WaitDone());
    LoopPlay.store(0);

    const std::vector<int> sent = rowsSent();
    ASSERT_GE(sent.size(), 6u) << "the rows were not walked again and again";
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], static_cast<int>(i % 2)) << "run " << i;

    // The previews of whole frames (a frame cut short by its row's end is an empty line), in
    // runs of one row: each run's first frame, with the points' places and colours.
    std::vector<std::string> firsts;
    int lastRow = -1;
    for (const auto& text : previews) {
        if (text.size() != 1 || text[0].empty()) continue;
        const int row = std::count(text[0].begin(), text[0].end(), '|') == 1 ? 0 : 1;
        if (row != lastRow) firsts.push_back(text[0]);
        lastRow = row;
    }
    ASSERT_GE(firsts.size(), 5u);
    // Every walk's first row begins with the frame of the first walk: sway and colour at 0.
    EXPECT_EQ(firsts[2], firsts[0]);
    EXPECT_EQ(firsts[4], firsts[0]);
    // The second row of the second walk is zoomed on from where the first walk left it.
    EXPECT_NE(firsts[3], firsts[1]);
}

TEST_F(SegmentPlayersTest, EmptySegmentSendsItsHeaderAndEnds) {
    const std::vector<TSectionRecord> rows;
    Play([&] { SegmentPlayerRun(rows, SegmentEffects); });
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(devices.Writes(0), (std::vector<Bytes>{{7, 30}}));
}

TEST_F(SegmentPlayersTest, SingleFramePlaysWithTheSelectedEffectUntilStopped) {
    EffectListSnapshot list;
    list.Names = {"a", "b"};
    list.Steps = {{"hb:10"}, {"upm:1"}};
    list.Selected = 1;
    SegmentEffects.Publish(list);
    const TDrawing one{TDrawObject{{100, 100, 0, 4, 0, 0}}};
    Play([&] { SegmentDrawingPlayerRun(one, SegmentEffects); }, false);
    const auto until = [&](auto pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            try {
                if (pred(devices.Writes(0))) return true;
            } catch (const std::runtime_error&) {
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    ASSERT_TRUE(until([](const std::vector<Bytes>& w) { return !w.empty() && w.back().size() == 4 && w.back()[3] == 0; }));
    // The selection changes during play: the next frame plays without effect.
    list.Selected = -1;
    SegmentEffects.Publish(list);
    ASSERT_TRUE(until([](const std::vector<Bytes>& w) { return w.back().size() == 4 && w.back()[3] == 155; }));
    StopPlay.store(1);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(FramePointTotal.load(), 1);
}

TEST(SegmentDrawingPlayList, PointsAreClampedAndCarryTheirColourAsState) {
    const TDrawing in{TDrawObject{{300, -4, 2, 9, 0, 5}, {10, 20, 0, 3, 1, 0}}};
    const TDrawing out = SegmentDrawingPlayListOf(in);
    EXPECT_EQ(out, (TDrawing{TDrawObject{{255, 0, 2, 9, 9, 1}, {10, 20, 0, 3, 3, 0}}}));
    EXPECT_EQ(DrawingPointCount(TDrawing{TDrawObject(3), TDrawObject{}, TDrawObject(2)}), 5);
}

}  // namespace
}  // namespace vantoro
