// The frame ticks of a play: the tick source on a clock the test sets (first delay, period,
// deadlines on a fixed grid, a period that follows a setting from the next tick on, the end
// with its play or a stop), and the play controller's one
// tick source following only the play it was started for.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "output/play/FrameTicks.h"
#include "PlayTestSupport.h"
#include "support/ManualTickClock.h"

namespace vantoro::test {
namespace {

using namespace std::chrono_literals;
using TimePoint = TickClock::TimePoint;

const TimePoint kStart = TimePoint{} + 1h;

TEST(NextTickDeadline, TicksStayOnTheGridOfTheFirstDeadlineAndThePeriod) {
    const TimePoint first = kStart + 100ms;
    struct Case {
        std::chrono::milliseconds now;
        std::chrono::milliseconds next;
    };
    const Case cases[] = {
        {0ms, 100ms},    // before the first deadline: the first
        {100ms, 105ms},  // on a deadline: the one after it
        {101ms, 105ms},  // a little late: the same grid
        {117ms, 120ms},  // late by more than a period: missed ticks are not made up
        {120ms, 125ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.count());
        EXPECT_EQ(NextTickDeadline(first, 5ms, kStart + c.now), kStart + c.next);
    }
}

class FrameTickSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualTickClock> clock = std::make_shared<ManualTickClock>(kStart);
    FrameTickSource source{clock};
    std::atomic<std::uint8_t> flag{0};
    std::atomic<bool> ended{false};

    void Start(std::chrono::milliseconds firstDelay) {
        ASSERT_TRUE(source.Start(flag, firstDelay, 5ms, [this] { return ended.load(); }));
    }
};

TEST_F(FrameTickSourceTest, TheFirstTickComesAfterTheFirstDelayThenOneEveryPeriodOnItsDeadlines) {
    Start(100ms);
    auto deadlines = clock->Deadlines(1);
    ASSERT_TRUE(deadlines);
    EXPECT_EQ(deadlines->at(0), kStart + 100ms);
    EXPECT_EQ(flag.load(), 0);

    clock->Set(kStart + 100ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(2));
    EXPECT_EQ(flag.exchange(0), 1);
    EXPECT_EQ(deadlines->at(1), kStart + 105ms);

    // A wake late by more than a period raises one tick and keeps to the grid.
    clock->Set(kStart + 117ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(3));
    EXPECT_EQ(flag.exchange(0), 1);
    EXPECT_EQ(deadlines->at(2), kStart + 120ms);
    EXPECT_TRUE(source.Running());
}

// A period that is not above zero would raise the flag again and again without a pause.
TEST_F(FrameTickSourceTest, APeriodOfZeroOrLessStartsNoTicks) {
    for (const std::chrono::nanoseconds period : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(-5ms)}) {
        SCOPED_TRACE(period.count());
        EXPECT_FALSE(source.Start(flag, 0ms, period, [this] { return ended.load(); }));
        EXPECT_FALSE(source.Running());
        EXPECT_EQ(flag.load(), 0);
    }
}

// A period asked at every tick: a new value takes effect from the tick after it was set, on
// the grid of that tick; an answer that is not above zero keeps the period in force.
TEST_F(FrameTickSourceTest, APeriodReadAtEveryTickPacesTheTicksFromTheNextTickOn) {
    std::atomic<int> periodMs{1000};
    std::atomic<int> asked{0};
    ASSERT_TRUE(source.Start([this] { flag.store(1); }, 100ms,
                             [&]() -> std::chrono::nanoseconds {
                                 ++asked;
                                 return std::chrono::milliseconds(periodMs.load());
                             },
                             [this] { return ended.load(); }));
    auto deadlines = clock->Deadlines(1);
    ASSERT_TRUE(deadlines);
    EXPECT_EQ(deadlines->at(0), kStart + 100ms);

    clock->Set(kStart + 100ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(2));
    EXPECT_EQ(flag.exchange(0), 1);
    EXPECT_EQ(deadlines->at(1), kStart + 1100ms);

    // Set while the source sleeps to a deadline one second away: that deadline stays, and
    // from its tick on the ticks come at the new period.
    periodMs.store(20);
    clock->Set(kStart + 1100ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(3));
    EXPECT_EQ(flag.exchange(0), 1);
    EXPECT_EQ(deadlines->at(2), kStart + 1120ms);
    clock->Set(kStart + 1120ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(4));
    EXPECT_EQ(deadlines->at(3), kStart + 1140ms);

    // A late wake keeps to the grid of the period in force.
    periodMs.store(5);
    clock->Set(kStart + 1140ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(5));
    EXPECT_EQ(deadlines->at(4), kStart + 1145ms);
    clock->Set(kStart + 1157ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(6));
    EXPECT_EQ(deadlines->at(5), kStart + 1160ms);

    // Nothing above zero: the period stays 5 ms.
    periodMs.store(0);
    clock->Set(kStart + 1160ms);
    ASSERT_TRUE(deadlines = clock->Deadlines(7));
    EXPECT_EQ(deadlines->at(6), kStart + 1165ms);
    EXPECT_GE(asked.load(), 6);  // once at the start, then at every tick
    EXPECT_TRUE(source.Running());
}

// After a change of the period, the ticks keep to the grid of the tick at which the change
// was seen (its deadline, also when that tick woke late), not to the grid of the first
// deadline: no tick comes sooner than the new period after the one before it. The periods
// are chosen so that the first deadline's grid and the changing tick's grid differ.
TEST_F(FrameTickSourceTest, AfterAPeriodChangeTheTicksKeepToTheGridOfTheTickThatSawIt) {
    struct Case {
        const char* name;
        std::chrono::milliseconds before, after;
        std::chrono::milliseconds late;  // how late the changing tick wakes
    };
    const Case cases[] = {
        {"1,000 to 30 ms", 1000ms, 30ms, 0ms},
        {"1,000 to 30 ms, the tick late", 1000ms, 30ms, 7ms},
        {"20 to 30 ms", 20ms, 30ms, 0ms},
        {"30 to 20 ms", 30ms, 20ms, 0ms},
        {"7 to 5 ms, the tick late by more than the new period", 7ms, 5ms, 6ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto caseClock = std::make_shared<ManualTickClock>(kStart);
        FrameTickSource ticks(caseClock);
        std::atomic<std::int64_t> periodMs{c.before.count()};
        std::atomic<int> raised{0};
        ASSERT_TRUE(ticks.Start([&raised] { ++raised; }, 100ms,
                                [&periodMs]() -> std::chrono::nanoseconds {
                                    return std::chrono::milliseconds(periodMs.load());
                                },
                                [] { return false; }));
        ASSERT_TRUE(caseClock->Deadlines(1));
        caseClock->Set(kStart + 100ms);
        auto deadlines = caseClock->Deadlines(2);
        ASSERT_TRUE(deadlines);
        const TimePoint changing = kStart + 100ms + c.before;
        ASSERT_EQ(deadlines->at(1), changing);

        // Changed while the source sleeps to `changing`: from that tick on, the grid of
        // `changing` and the new period.
        periodMs.store(c.after.count());
        caseClock->Set(changing + c.late);
        ASSERT_TRUE(deadlines = caseClock->Deadlines(3));
        // In milliseconds from the start, to read in a failure.
        const auto ms = [](TimePoint t) { return std::chrono::duration_cast<std::chrono::milliseconds>(t - kStart).count(); };
        const TimePoint next = changing + c.after * ((c.late / c.after) + 1);
        EXPECT_EQ(ms(deadlines->at(2)), ms(next));
        caseClock->Set(next);
        ASSERT_TRUE(deadlines = caseClock->Deadlines(4));
        EXPECT_EQ(ms(deadlines->at(3)), ms(next + c.after));
        EXPECT_EQ(raised.load(), 3);
        ticks.Stop();
    }
}

// A period source without an answer above zero at the start starts nothing.
TEST_F(FrameTickSourceTest, APeriodSourceWithoutAPeriodAtTheStartStartsNoTicks) {
    EXPECT_FALSE(source.Start([this] { flag.store(1); }, 0ms, TickPeriodSource{}, [this] { return ended.load(); }));
    EXPECT_FALSE(source.Start([this] { flag.store(1); }, 0ms, TickPeriodSource([] { return std::chrono::nanoseconds(0); }),
                              [this] { return ended.load(); }));
    EXPECT_FALSE(source.Running());
    EXPECT_EQ(flag.load(), 0);
}

TEST_F(FrameTickSourceTest, TheTicksEndWithTheirPlayOrAStopAndRaiseNothingAfter) {
    // The play ends: its next deadline finds it ended and raises nothing.
    Start(10ms);
    ASSERT_TRUE(clock->Deadlines(1));
    ended.store(true);
    clock->Set(kStart + 10ms);
    ASSERT_TRUE(WaitWithoutEvents([&] { return !source.Running(); }));
    EXPECT_EQ(flag.load(), 0);

    // A stop ends a source that sleeps to its first deadline, and nothing is raised later.
    ended.store(false);
    clock->Set(kStart);
    Start(10ms);
    ASSERT_TRUE(clock->Deadlines(2));
    source.Stop();
    EXPECT_FALSE(source.Running());
    clock->Set(kStart + 1s);
    EXPECT_EQ(flag.load(), 0);
}

// The play controller's tick source over the test's clock, with plays whose workers run until
// stopped or until the test lets them end.
class PlayFrameTicksTest : public PlayFixture {
protected:
    std::shared_ptr<ManualTickClock> clock = std::make_shared<ManualTickClock>(kStart);
    std::atomic<bool> endNow{false};  // the QuickPlay2 job's material is over

    void SetUp() override {
        PlayFixture::SetUp();
        Players().SetTickClock(clock);
        FrameTick.store(0);
        RegisterPlayJob(PlayJobCode::Segment, [](const PlayJobContext&) {
            while (!StopRequested()) std::this_thread::sleep_for(1ms);
        });
        RegisterPlayJob(PlayJobCode::QuickPlay2, [this](const PlayJobContext&) {
            while (!StopRequested() && !endNow.load()) std::this_thread::sleep_for(1ms);
        });
    }

    void TearDown() override {
        PlayFixture::TearDown();
        Players().SetTickClock(nullptr);
        FrameTick.store(0);
    }

    // Starts a play of `code` with frame ticks, as a window's Play does.
    TickedPlay PlayWithTicks(std::uint8_t code, std::chrono::milliseconds firstDelay) {
        const auto ticket = Players().BeginPlay();
        if (!ticket) return {};
        return StartWithTicks(*ticket, code, firstDelay);
    }

    // The rest of such a Play, once it has begun.
    TickedPlay StartWithTicks(const PlayTicket& ticket, std::uint8_t code, std::chrono::milliseconds firstDelay) {
        mythread& worker = Players().CreatePlayThread(ticket);
        worker.PlayJob = code;
        FrameTick.store(0);
        TickedPlay ticked = Players().StartFrameTicks(worker, FrameTick, firstDelay);
        if (!Players().Resume(worker)) return {};
        return ticked;
    }

    // Moves the time to `at` and waits until the source sleeps to its next deadline.
    bool TickAt(std::chrono::milliseconds at, std::size_t deadlinesBefore) {
        clock->Set(kStart + at);
        return clock->Deadlines(deadlinesBefore + 1).has_value();
    }
};

TEST_F(PlayFrameTicksTest, TicksFollowOnlyThePlayTheyWereStartedFor) {
    const TickedPlay first = PlayWithTicks(PlayJobCode::Segment, 100ms);
    EXPECT_TRUE(first.Current());
    ASSERT_TRUE(clock->Deadlines(1));
    ASSERT_TRUE(TickAt(100ms, 1));
    EXPECT_EQ(FrameTick.exchange(0), 1);

    // Another play begins: the first play's ticks are over before it starts, so none of them
    // reaches the new play, and the first play is no longer the one to follow.
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    EXPECT_FALSE(Players().FrameTicksRunning());
    EXPECT_FALSE(first.Current());
    const TickedPlay second = StartWithTicks(*ticket, PlayJobCode::Segment, 300ms);
    EXPECT_TRUE(second.Current());
    const auto deadlines = clock->Deadlines(3);
    ASSERT_TRUE(deadlines);
    EXPECT_EQ(deadlines->back(), kStart + 100ms + 300ms) << "the new play's own first delay";
    EXPECT_EQ(FrameTick.load(), 0);
    ASSERT_TRUE(TickAt(400ms, 3));
    EXPECT_EQ(FrameTick.exchange(0), 1);

    // The end the first play's window shows stops nothing of the second.
    first.StopTicks();
    EXPECT_TRUE(Players().FrameTicksRunning());
    second.StopTicks();
    EXPECT_FALSE(Players().FrameTicksRunning());
}

TEST_F(PlayFrameTicksTest, TicksStopWithTheirPlayWhileThePlayStaysTheOneToFollow) {
    struct Case {
        const char* name;
        std::function<void()> end;
        bool current;
    };
    const Case cases[] = {
        {"natural end", [&] { endNow.store(true); }, true},
        {"Stop", [] { Players().Stop(); }, true},
        {"stopping of all workers", [] { Players().StopAll(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock->Set(kStart);
        endNow.store(false);
        const TickedPlay ticked = PlayWithTicks(PlayJobCode::QuickPlay2, 100ms);
        ASSERT_TRUE(Players().FrameTicksRunning());
        c.end();
        ASSERT_TRUE(WaitWithoutEvents([] { return !Players().Running(); }));
        clock->Set(kStart + 1s);
        ASSERT_TRUE(WaitWithoutEvents([] { return !Players().FrameTicksRunning(); }));
        EXPECT_EQ(FrameTick.load(), 0) << "no tick after the play's end";
        EXPECT_EQ(ticked.Current(), c.current);
        Players().RunQueuedInterfaceWork();
    }
}

TEST_F(PlayFrameTicksTest, APlayOfSeveralWorkersRaisesAllTheirFlagsUntilTheLastOfThemHasEnded) {
    // Three workers, each with its own flag, that end one by one when the test says.
    std::array<std::atomic<bool>, kShowTrackCount> endTrack{};
    std::array<std::atomic<std::uint8_t>, kShowTrackCount> flags{};
    for (std::uint8_t t = 1; t <= kShowTrackCount; ++t) {
        RegisterShowJob(t, [&endTrack](const PlayJobContext& context) {
            while (!StopRequested() && !endTrack[context.PlayJob - 1].load()) std::this_thread::sleep_for(1ms);
        });
    }
    const auto raiseAll = [&flags] {
        for (auto& f : flags) f.store(1);
    };
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    const auto workers = Players().CreateShowThreads(*ticket);
    const std::array<PlayWorker*, kShowTrackCount> played{workers[0], workers[1], workers[2]};
    const TickedPlay ticked = Players().StartFrameTicks(played, raiseAll, 100ms);
    EXPECT_TRUE(ticked.Current());
    for (TCustomMyThread* worker : workers) ASSERT_TRUE(Players().Resume(*worker));
    ASSERT_TRUE(clock->Deadlines(1));
    EXPECT_EQ(clock->Deadlines(1)->at(0), kStart + 100ms);
    for (auto& f : flags) EXPECT_EQ(f.load(), 0);

    // Every deadline raises every flag; the ticks go on while any worker still runs.
    std::size_t deadlines = 1;
    std::chrono::milliseconds at = 100ms;
    for (std::size_t ending = 0; ending < kShowTrackCount; ++ending) {
        ASSERT_TRUE(TickAt(at, deadlines++));
        for (auto& f : flags) EXPECT_EQ(f.exchange(0), 1) << "after " << ending << " workers ended";
        endTrack[ending].store(true);
        ASSERT_TRUE(WaitWithoutEvents([&] { return workers[ending]->Finished(); }));
        at += 5ms;
        if (ending + 1 < kShowTrackCount) {
            EXPECT_TRUE(Players().FrameTicksRunning());
        }
    }
    // The last has ended: its next deadline raises nothing and the source stops.
    clock->Set(kStart + 1s);
    ASSERT_TRUE(WaitWithoutEvents([] { return !Players().FrameTicksRunning(); }));
    for (auto& f : flags) EXPECT_EQ(f.load(), 0);
    for (std::uint8_t t = 1; t <= kShowTrackCount; ++t) RegisterShowJob(t, {});
}

TEST_F(PlayFrameTicksTest, APlayOfSeveralWorkersGetsNoTicksUnlessAllAreOfTheCurrentPlay) {
    std::atomic<int> raised{0};
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    const auto workers = Players().CreateShowThreads(*ticket);
    const std::array<PlayWorker*, 2> withStranger{workers[0], nullptr};
    EXPECT_FALSE(Players().StartFrameTicks(withStranger, [&] { ++raised; }, 100ms).Current());
    EXPECT_FALSE(Players().StartFrameTicks(std::span<PlayWorker* const>{}, [&] { ++raised; }, 100ms).Current());
    Players().Stop();  // the play is given up before its workers start
    const std::array<PlayWorker*, kShowTrackCount> played{workers[0], workers[1], workers[2]};
    EXPECT_FALSE(Players().StartFrameTicks(played, [&] { ++raised; }, 100ms).Current());
    EXPECT_FALSE(Players().FrameTicksRunning());
    EXPECT_EQ(raised.load(), 0);
}

TEST_F(PlayFrameTicksTest, APlayGivenUpBeforeItsWorkerStartsGetsNoTicks) {
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::Segment;
    Players().Stop();  // before the worker was resumed: the play is given up
    const TickedPlay ticked = Players().StartFrameTicks(worker, FrameTick, 100ms);
    EXPECT_FALSE(ticked.Current());
    EXPECT_FALSE(Players().FrameTicksRunning());
    EXPECT_FALSE(Players().Resume(worker));
    EXPECT_FALSE(Players().FrameTicksRunning());
}

}  // namespace
}  // namespace vantoro::test
