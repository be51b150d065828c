// Quick play II's quick-frame player: each frame is sent again and again until its frame ticks
// are counted, then the next; the colour cycle steps every third tick; the preview shows the
// last frame published.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "live_play/QuickFramePlayer.h"
#include "live_play/QuickPlay2State.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"

namespace vantoro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One lone point per frame, at a place of its own: frame k leaves as a packet with x = 255 - 10k.
TFrameList Frames(int count) {
    TFrameList frames;
    for (int k = 0; k < count; ++k) frames.push_back(TDrawing{TDrawObject{{10 * k, 50, 0, 2, 0, 128}}});
    return frames;
}

class QuickFramePlayerTest : public ::testing::Test {
protected:
    QuickFramePlayerTest()
        : devices([](std::chrono::nanoseconds) { std::this_thread::sleep_for(std::chrono::microseconds(100)); }) {}

    void SetUp() override {
        devices.AddController(0);
        test::UseNeutralOutput();
        PausePlay.store(0);
        LoopPlay.store(0);
        FrameTick.store(0);
        QuickPlay2ColorMode.store(257);
    }

    void TearDown() override {
        StopPlay.store(1);
        if (worker.joinable()) worker.join();
        SetMasterDeviceName("");
        PausePlay.store(0);
        LoopPlay.store(0);
        QuickPlay2FadeHold.store(2);
    }

    void Start(TFrameList list) {
        frames = std::move(list);
        ended = false;
        StopPlay.store(0);
        worker = std::thread([this] {
            naturalEnd = QuickPlay2PlayerRun(frames);
            ended = true;
        });
    }

    static bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // One frame tick, as the window's tick timer gives it; returns once the player took it.
    bool Tick() {
        FrameTick.store(1);
        return WaitUntil([] { return FrameTick.load() == 0; });
    }

    // The writes the controller has logged so far; its last line may be half written while
    // the player writes, then the log is read again a moment later.
    size_t WritesSoFar() {
        for (int attempt = 0;; ++attempt) {
            try {
                return devices.Writes(0).size();
            } catch (const std::runtime_error&) {
                if (attempt == 1000) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    // A tick once the player has sent a frame since `sent` writes (the header is write 1).
    bool TickAfterASend(size_t sent) {
        return WaitUntil([&] { return WritesSoFar() > sent; }) && Tick();
    }

    // The frames that were sent, as the x of their point, one entry per run of equal writes.
    std::vector<int> SentRuns() {
        std::vector<int> runs;
        std::vector<Bytes> writes;
        for (int attempt = 0;; ++attempt) {
            try {
                writes = devices.Writes(0);
                break;
            } catch (const std::runtime_error&) {
                if (attempt == 1000) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        for (size_t i = 1; i < writes.size(); ++i) {
            if (writes[i].size() != 4) continue;
            const int x = writes[i][2];
            if (runs.empty() || runs.back() != x) runs.push_back(x);
        }
        return runs;
    }

    test::SimulatedDevices devices;
    TFrameList frames;
    std::thread worker;
    std::atomic<bool> ended{false};
    bool naturalEnd = false;
};

TEST_F(QuickFramePlayerTest, EachFrameIsHeldForTimeFadePlusOneTicksAndTheListEndsByItself) {
    for (const int fade : {0, 3}) {
        SCOPED_TRACE(fade);
        devices.ClearLog(0);
        QuickPlay2FadeHold.store(fade);
        Start(Frames(2));
        // Every tick is taken; the list has ended only after the last one.
        const int ticks = 2 * (fade + 1);
        for (int i = 0; i < ticks; ++i) {
            // Each tick comes once the player has sent a frame since the last one.
            const size_t sent = i == 0 ? 1 : WritesSoFar();
            ASSERT_FALSE(ended) << "tick " << i;
            ASSERT_TRUE(TickAfterASend(sent)) << "tick " << i;
        }
        ASSERT_TRUE(WaitUntil([&] { return ended.load(); }));
        worker.join();
        EXPECT_TRUE(naturalEnd);
        const auto writes = devices.Writes(0);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0], (Bytes{7, 30}));
        EXPECT_EQ(SentRuns(), (std::vector<int>{255, 245}));
    }
}

TEST_F(QuickFramePlayerTest, APausedPlayHoldsItsFrameAndAStopEndsItWithoutANaturalEnd) {
    QuickPlay2FadeHold.store(0);
    PausePlay.store(1);
    Start(Frames(2));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Tick());
    ASSERT_TRUE(WaitUntil([&] { return devices.Writes(0).size() > 3; }));
    EXPECT_EQ(QuickPlay2PreviewFrame.load(), 0);
    EXPECT_FALSE(ended);
    PausePlay.store(0);
    ASSERT_TRUE(Tick());
    ASSERT_TRUE(WaitUntil([] { return QuickPlay2PreviewFrame.load() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return SentRuns().size() >= 2; }));
    StopPlay.store(1);
    worker.join();
    EXPECT_FALSE(naturalEnd);
    EXPECT_EQ(SentRuns(), (std::vector<int>{255, 245}));
}

TEST_F(QuickFramePlayerTest, AFrameWithoutObjectsIsHeldElevenTicksAtMost) {
    QuickPlay2FadeHold.store(50);
    Start(TFrameList{TDrawing{}});
    // Ticks one at a time, each counted once the player took it, until the list has ended: a
    // tick still standing then was never taken.
    int ticks = 0;
    while (ticks < 60) {
        FrameTick.store(1);
        ASSERT_TRUE(WaitUntil([&] { return FrameTick.load() == 0 || ended.load(); }));
        if (FrameTick.load() != 0) break;
        ++ticks;
    }
    ASSERT_TRUE(WaitUntil([&] { return ended.load(); }));
    worker.join();
    EXPECT_TRUE(naturalEnd);
    EXPECT_EQ(ticks, kEmptyFrameTicks + 1);
}

TEST_F(QuickFramePlayerTest, TheColourCycleStepsEveryThirdTickAndLoopStartsTheListAgain) {
    QuickPlay2FadeHold.store(50);
    LoopPlay.store(1);
    Start(Frames(2));
    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(Tick());
        ASSERT_TRUE(WaitUntil([&] { return QuickPlay2ColorCycle.load() == i / 3; })) << "tick " << i;
    }
    QuickPlay2FadeHold.store(0);  // takes effect on the frame being output
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(TickAfterASend(WritesSoFar()));
    ASSERT_TRUE(WaitUntil([&] { return SentRuns().size() >= 4; }));
    EXPECT_FALSE(ended);
    StopPlay.store(1);
    worker.join();
    EXPECT_FALSE(naturalEnd);
    const std::vector<int> runs = SentRuns();
    EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 4), (std::vector<int>{255, 245, 255, 245}));
}

// The preview's look against the worker's publications, step by step: a frame published in
// the middle of a look (after the preview has seen the news, before it has cleared it under the
// old order) is shown by the next look, with its own point count; frames published between
// looks show the last one; no look shows news that was not published.
TEST(QuickPlay2Preview, AFramePublishedDuringALookIsShownByTheNext) {
    auto publish = [](int frame, int points) {
        QuickPlay2PointTotal.store(points);
        QuickPlay2PreviewFrame.store(frame);
        RaisePreviewDirty();
    };
    struct Case {
        const char* name;
        std::vector<int> publishedBefore;  // frames published before the first look
        int publishedDuring;               // the frame published during the first look
    };
    const Case cases[] = {
        {"the next frame of a play", {0}, 1},
        {"a play that has gone on by two", {0, 1}, 3},
    };
    for (const Case& c : cases) {
        ClearPreviewDirty();
        EXPECT_FALSE(TakeQuickPlay2Shown()) << c.name;
        for (int f : c.publishedBefore) publish(f, 10 + f);
        std::vector<QuickPlay2Shown> shown;
        auto look = [&](const std::function<void()>& during) {
            if (const std::optional<QuickPlay2Shown> s = TakeQuickPlay2Shown(during)) shown.push_back(*s);
        };
        look([&] { publish(c.publishedDuring, 10 + c.publishedDuring); });
        for (int i = 0; i < 3; ++i) look({});
        ASSERT_FALSE(shown.empty()) << c.name;
        EXPECT_EQ(shown.back().Frame, c.publishedDuring) << c.name;
        EXPECT_EQ(shown.back().PointTotal, 10 + c.publishedDuring) << c.name;
        EXPECT_LE(shown.size(), 2u) << c.name;  // the news is taken, not seen again and again
        EXPECT_FALSE(PreviewDirtyRaised()) << c.name;
    }
}

}  // namespace
}  // namespace vantoro
