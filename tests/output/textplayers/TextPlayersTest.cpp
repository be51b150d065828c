// The scrolling and vertical-roll text players on simulated controllers through the play
// controller, with the test standing in for the Text edit and play window: the frames of each
// step in the request log, the depth packet of the roll, the same plays with no controller,
// and the steps that send nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

#include "output/chain/ChannelLevels.h"
#include "output/chain/ColorIndex.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayTestSupport.h"
#include "output/quick/QuickEffects.h"
#include "output/text/TextPlayState.h"
#include "output/text/TextPlayers.h"
#include "support/NeutralOutput.h"

namespace vantoro::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The depth packet at the neutral levels: no point packet starts with 100 (colour bits 0..15).
const Bytes kNeutralDepths{100, 100, 100, 100};

std::chrono::nanoseconds ProcessCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class TextPlayersTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        UseNeutralOutput();
        LoopPlay.store(0);
        PausePlay.store(0);
        ForcePointFlag.store(0);
        QuickEffects.SlowDraw.store(0);
        QuickColorMode.store(kColorModeAuto);
        OutputSettings.QuickTextLargeSize.store(1);
        TextWindowChars.store(4);
        TextRollStep.store(5);
        TextStayTime.store(1);
        TextHeightFactor.store(4);
        TextWindowFrame.Clear();
        RegisterTextPlayers();
        devices.ClearLog(0);
    }

    void TearDown() override {
        PlayFixture::TearDown();
        TextGlyphs.clear();
        TextWindowFrame.Clear();
    }

    // Starts job `code` over TextGlyphs with frame ticks every millisecond.
    static void StartText(std::uint8_t code) {
        const auto ticket = Players().BeginPlay();
        ASSERT_TRUE(ticket);
        mythread& worker = Players().CreatePlayThread(*ticket);
        worker.PlayJob = code;
        QuickFrameTick.store(0);
        Players().StartFrameTicks(worker, QuickFrameTick, std::chrono::milliseconds(1), std::chrono::milliseconds(1));
        ASSERT_TRUE(Players().Resume(worker));
    }

    std::vector<Bytes> Writes() const { return devices.Writes(0); }

    // The frames written after the packets of the job start, each step's frame once.
    static std::vector<Bytes> Steps(const std::vector<Bytes>& writes, size_t startPackets) {
        std::vector<Bytes> steps;
        for (size_t i = startPackets; i < writes.size(); ++i)
            if (steps.empty() || steps.back() != writes[i]) steps.push_back(writes[i]);
        return steps;
    }
};

// A vertical stroke 50 high at x = 100, from a dark start.
const TDrawObject kStroke{TPointRecord{100, 0, 2, 1, 0, 1}, TPointRecord{100, 50, 2, 1, 0, 0}};

TEST_F(TextPlayersTest, ScrollSendsEachStepOfTheWindowWithoutDepths) {
    TextGlyphs = {kStroke};
    StartText(PlayJobCode::TextScroll);
    ASSERT_TRUE(WaitForEnd());
    const std::vector<Bytes> writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0], Header(30));
    for (const Bytes& w : writes) EXPECT_NE(w, kNeutralDepths) << "the scroll sends no depth packet";

    // Offsets 0, 5, .. 60: x = 100 - offset, sent mirrored (255 - x); y = 96 + y, mirrored.
    const std::vector<Bytes> steps = Steps(writes, 1);
    ASSERT_EQ(steps.size(), 13u);
    const std::uint8_t white = ColorBitsTable(LevelSettings{})[1];
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto x = static_cast<std::uint8_t>(255 - (100 - 5 * static_cast<int>(i)));
        EXPECT_EQ(steps[i], (Bytes{white, 3, x, 159, white, 2, x, 109})) << "step " << i;
    }
    EXPECT_EQ(QuickFramePointTotal.load(), 2);
    EXPECT_EQ(QuickSlowDrawCount.load(), 2);
}

TEST_F(TextPlayersTest, RollSendsTheDepthPacketAtItsStartAndAfterEachChange) {
    // A line of one horizontal stroke at y = 10.
    TextGlyphs = {{TPointRecord{100, 10, 2, 1, 0, 1}, TPointRecord{150, 10, 2, 1, 0, 0}}};
    LoopPlay.store(1);
    StartText(PlayJobCode::VerticalRoll);
    ASSERT_TRUE(WaitProcessingEvents([&] { return Steps(Writes(), 2).size() >= 4; }));
    OutputSettings.RedDepth.store(50);
    const Bytes changed{50, 100, 100, 100};
    ASSERT_TRUE(WaitProcessingEvents([&] {
        const auto w = Writes();
        return std::find(w.begin(), w.end(), changed) != w.end();
    }));
    // Another value of the scan settings sends the header again, not the depths.
    OutputSettings.ScanSpeed.store(40);
    ASSERT_TRUE(WaitProcessingEvents([&] {
        const auto w = Writes();
        return std::find(w.begin(), w.end(), Header(40)) != w.end() && w.back() != Header(40);
    }));
    Players().Stop();
    ASSERT_TRUE(WaitForEnd());
    OutputSettings.RedDepth.store(100);

    const std::vector<Bytes> writes = Writes();
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], Header(30));
    EXPECT_EQ(writes[1], kNeutralDepths);
    size_t depthPackets = 0;
    for (size_t i = 2; i < writes.size(); ++i) {
        if (writes[i].size() == 4 && writes[i][0] >= 16) {
            ++depthPackets;
            EXPECT_EQ(writes[i], changed);
        }
    }
    EXPECT_EQ(depthPackets, 1u) << "the depths go again only after a change";

    // The first steps: offsets 64, 59, ..: y = 10 + offset, sent mirrored.
    const std::vector<Bytes> steps = Steps(writes, 2);
    ASSERT_GE(steps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto y = static_cast<std::uint8_t>(255 - (10 + 64 - 5 * static_cast<int>(i)));
        EXPECT_EQ(steps[i][3], y) << "step " << i;
        EXPECT_EQ(steps[i][2], 155) << "step " << i;
    }
}

// A controller that appears while the roll plays gets the header and the depths before its
// first frame, whether it is the master or an extra device.
TEST_F(TextPlayersTest, AControllerThatAppearsGetsTheDepthsBeforeItsFirstFrame) {
    struct Case {
        const char* Name;
        int Appearing;
        bool Extra;
    };
    const Case cases[] = {{"the master", 0, false}, {"an extra device", 3, true}};
    // A stroke that stays inside the square at every offset of the roll: no frame is empty.
    TextGlyphs = {{TPointRecord{100, 100, 2, 1, 0, 1}, TPointRecord{100, 150, 2, 1, 0, 0}}};
    LoopPlay.store(1);
    for (const Case& c : cases) {
        devices.Remove(c.Appearing);
        if (c.Extra) {
            SetSlaveDevices({"Usb-3"});
            MultiDevice.store(1);
        }
        // The play goes on without the controller for a while: its start is over once it has
        // built a frame (what the case before left is cleared first).
        QuickFramePointTotal.store(0);
        ClearPreviewDirty();
        StartText(PlayJobCode::VerticalRoll);
        ASSERT_TRUE(WaitProcessingEvents([&] { return QuickFramePointTotal.load() > 0 && PreviewDirtyRaised(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        devices.AddController(c.Appearing);
        ASSERT_TRUE(WaitProcessingEvents([&] { return devices.Writes(c.Appearing).size() >= 3; })) << c.Name;
        Players().Stop();
        ASSERT_TRUE(WaitForEnd());
        const std::vector<Bytes> writes = devices.Writes(c.Appearing);
        EXPECT_EQ(writes[0], Header(30)) << c.Name;
        EXPECT_EQ(writes[1], kNeutralDepths) << c.Name;
        EXPECT_EQ(writes[2].size(), 8u) << c.Name << ": then the frame";
        SetSlaveDevices({});
        MultiDevice.store(0);
    }
}

TEST_F(TextPlayersTest, TheSamePlaysRunToTheirEndWithoutAController) {
    struct Case {
        const char* Name;
        std::uint8_t Job;
        std::vector<TDrawObject> Glyphs;
        int32_t Points;  // in the last step's frame
    };
    const std::vector<Case> cases = {
        {"scroll", PlayJobCode::TextScroll, {kStroke, kStroke}, 2},
        // The last roll step (offset -61) has moved the whole stroke out at the top.
        {"roll", PlayJobCode::VerticalRoll, {kStroke}, 0},
    };
    for (const Case& c : cases) {
        for (const char* master : {"", "ezusb-9"}) {  // none chosen; one that is not there
            UseNeutralOutput(master);
            TextGlyphs = c.Glyphs;
            TextWindowFrame.Clear();
            PreviewDirty.store(0);
            const auto start = std::chrono::steady_clock::now();
            StartText(c.Job);
            ASSERT_TRUE(WaitForEnd()) << c.Name;
            // Each of the steps was held for its tick.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(13)) << c.Name;
            EXPECT_EQ(PreviewDirty.load(), 1) << c.Name;
            EXPECT_EQ(QuickFramePointTotal.load(), c.Points) << c.Name << " " << master;
            EXPECT_FALSE(TextWindowFrame.Snapshot()->empty()) << c.Name;
        }
    }
    EXPECT_TRUE(devices.Writes(0).empty());
}

// A stay time of 0 holds no step: nothing is sent while the steps run through. With Loop on,
// or with a roll step of 0, the steps never end; they must not keep a core busy meanwhile.
TEST_F(TextPlayersTest, StepsThatSendNothingDoNotSpin) {
    struct Case {
        const char* Name;
        std::uint8_t Job;
        int32_t RollStep;
        bool Loop;
        std::vector<TDrawObject> Glyphs;
    };
    const std::vector<Case> cases = {
        {"stay 0, scroll with Loop", PlayJobCode::TextScroll, 5, true, {kStroke}},
        {"stay 0, roll step 0", PlayJobCode::VerticalRoll, 0, false, {kStroke}},
        {"no text, with Loop", PlayJobCode::TextScroll, 5, true, {}},
    };
    TextStayTime.store(0);
    for (const Case& c : cases) {
        TextRollStep.store(c.RollStep);
        LoopPlay.store(c.Loop ? 1 : 0);
        TextGlyphs = c.Glyphs;
        devices.ClearLog(0);
        StartText(c.Job);
        const auto cpuBefore = ProcessCpuTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const auto cpu = ProcessCpuTime() - cpuBefore;
        EXPECT_TRUE(Players().Running()) << c.Name;
        Players().Stop();
        ASSERT_TRUE(WaitForEnd()) << c.Name;
        // A spinning worker takes the whole 400 ms of one core.
        EXPECT_LT(cpu, std::chrono::milliseconds(200)) << c.Name;
        const std::vector<Bytes> writes = Writes();
        const size_t startPackets = c.Job == PlayJobCode::VerticalRoll ? 2 : 1;
        EXPECT_EQ(writes.size(), startPackets) << c.Name << ": only the job start is sent";
    }
}

TEST_F(TextPlayersTest, PauseHoldsTheWindowWhileTheFrameGoesOn) {
    TextGlyphs = {kStroke};
    PausePlay.store(1);
    StartText(PlayJobCode::TextScroll);
    ASSERT_TRUE(WaitProcessingEvents([&] { return Writes().size() >= 30; }));
    const std::vector<Bytes> paused = Steps(Writes(), 1);
    EXPECT_EQ(paused.size(), 1u) << "the first step is held";
    PausePlay.store(0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Steps(Writes(), 1).size(), 13u);
}

}  // namespace
}  // namespace vantoro::test
