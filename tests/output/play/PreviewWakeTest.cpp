// The previews' wake: news from the players (a raised PreviewDirty, the segment rows'
// handshake, the end of a worker) reaches an armed preview once, on the interface thread, and
// nothing wakes a preview that is not waiting. The preview waiter runs the preview at the
// next news, never sooner than its timer's interval after the last run, unless the news
// presses.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWaiter.h"
#include "output/play/PreviewWake.h"
#include "PlayTestSupport.h"

namespace vantoro::test {
namespace {

// Raises PreviewDirty `times` times on a thread of its own and waits for it.
void RaiseOnAnotherThread(int times) {
    std::thread([times] {
        for (int i = 0; i < times; ++i) RaisePreviewDirty();
    }).join();
}

// Delivers what other threads queued to this one.
void Deliver() { QCoreApplication::processEvents(); }

class PreviewWakeTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ClearPreviewDirty();
    }
    void TearDown() override {
        DisarmPreviewWake(&context);
        Deliver();
        ClearPreviewDirty();
        PlayFixture::TearDown();
    }
    QObject context;
};

TEST_F(PreviewWakeTest, NewsWakesAnArmedPreviewOnceOnTheInterfaceThread) {
    int wakes = 0;
    const auto interfaceThread = std::this_thread::get_id();
    bool onInterfaceThread = true;
    const auto arm = [&] {
        ArmPreviewWake(&context, [&] {
            ++wakes;
            onInterfaceThread = onInterfaceThread && std::this_thread::get_id() == interfaceThread;
        });
    };

    RaiseOnAnotherThread(5);  // nothing armed: nobody to wake
    Deliver();
    EXPECT_EQ(wakes, 0);

    arm();
    EXPECT_TRUE(PreviewWakeArmed(&context));
    RaiseOnAnotherThread(50);  // many raises before the interface thread looks: one wake
    EXPECT_EQ(wakes, 0);        // queued, not called on the raising thread
    Deliver();
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(PreviewWakeArmed(&context));

    RaiseOnAnotherThread(5);  // not armed again: the preview is not waiting
    Deliver();
    EXPECT_EQ(wakes, 1);

    arm();
    RaiseOnAnotherThread(1);
    Deliver();
    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(onInterfaceThread);

    // Disarmed, or gone: nothing is called.
    arm();
    DisarmPreviewWake(&context);
    RaiseOnAnotherThread(1);
    Deliver();
    EXPECT_EQ(wakes, 2);
    {
        auto gone = std::make_unique<QObject>();
        ArmPreviewWake(gone.get(), [&] { ++wakes; });
    }
    RaiseOnAnotherThread(1);
    Deliver();
    EXPECT_EQ(wakes, 2);
}

TEST_F(PreviewWakeTest, TheEndOfAWorkerWakesThePreview) {
    int wakes = 0;
    RegisterPlayJob(PlayJobCode::QuickDrawing, [](const PlayJobContext&) {});  // ends at once, raising nothing
    ArmPreviewWake(&context, [&] { ++wakes; });
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    ASSERT_TRUE(WaitProcessingEvents([&] { return wakes > 0; }));
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(PreviewDirtyRaised());
}

// A preview timer whose runs are counted, with its waiter.
struct WaitedPreview {
    QTimer timer;
    int runs = 0;
    bool news = false;  // what newsWaiting answers
    PreviewWaiter waiter{&timer, [this] { return news; }};

    explicit WaitedPreview(int intervalMs) {
        timer.setInterval(intervalMs);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            timer.stop();
            ++runs;
            ClearPreviewDirty();
        });
    }
};

TEST_F(PreviewWakeTest, TheWaiterRunsThePreviewAtTheNextNewsOnly) {
    WaitedPreview preview(0);
    preview.waiter.Wait();
    EXPECT_TRUE(preview.waiter.Waiting());
    EXPECT_FALSE(preview.timer.isActive());  // nothing to look at: no timer, no poll
    for (int i = 0; i < 20; ++i) Deliver();
    EXPECT_EQ(preview.runs, 0);

    RaiseOnAnotherThread(3);
    ASSERT_TRUE(WaitProcessingEvents([&] { return preview.runs == 1; }));
    RaiseOnAnotherThread(3);  // the preview has not waited again: no run
    for (int i = 0; i < 20; ++i) Deliver();
    EXPECT_EQ(preview.runs, 1);
    EXPECT_FALSE(preview.timer.isActive());

    // News that came before the waiting is looked at by the timer.
    preview.news = true;
    preview.waiter.Wait();
    EXPECT_TRUE(preview.timer.isActive());
    ASSERT_TRUE(WaitProcessingEvents([&] { return preview.runs == 2; }));

    // Stopped: nothing more runs it.
    preview.news = false;
    preview.waiter.Wait();
    preview.waiter.Stop();
    EXPECT_FALSE(preview.waiter.Waiting());
    RaiseOnAnotherThread(1);
    for (int i = 0; i < 20; ++i) Deliver();
    EXPECT_EQ(preview.runs, 2);
}

TEST_F(PreviewWakeTest, ThePreviewRunsOneTimerIntervalAfterTheNews) {
    WaitedPreview preview(300);
    preview.waiter.Wait();
    QElapsedTimer sinceNews;
    sinceNews.start();
    RaiseOnAnotherThread(1);
    Deliver();
    EXPECT_TRUE(preview.timer.isActive());
    ASSERT_TRUE(WaitProcessingEvents([&] { return preview.runs == 1; }));
    EXPECT_GE(sinceNews.elapsed(), 300);
}

// News that presses (a new ILDA frame, the end of a play) runs the preview at the event loop's
// next pass, not a timer interval later: with an interval of an hour the run comes all the
// same, whether the news wakes the preview or is there when it begins to wait. News that does
// not press waits the interval.
TEST_F(PreviewWakeTest, PressingNewsRunsThePreviewWithoutWaitingTheInterval) {
    constexpr int kHour = 3600 * 1000;
    QTimer timer;
    timer.setInterval(kHour);
    int runs = 0;
    bool news = false, pressing = false;
    PreviewWaiter waiter{&timer, [&] { return news; }, [&] { return pressing; }};
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.stop();
        timer.setInterval(kHour);  // as a preview that takes pressing news does at each run
        ++runs;
        ClearPreviewDirty();
    });

    pressing = true;
    waiter.Wait();
    RaiseOnAnotherThread(1);
    ASSERT_TRUE(WaitProcessingEvents([&] { return runs == 1; }));

    pressing = false;
    waiter.Wait();
    RaiseOnAnotherThread(1);
    for (int i = 0; i < 20; ++i) Deliver();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(timer.isActive());  // an hour to go
    timer.stop();

    news = pressing = true;
    waiter.Wait();
    ASSERT_TRUE(WaitProcessingEvents([&] { return runs == 2; }));
    waiter.Stop();
}

// While the timer runs its interval for news that did not press (the held frame's settings),
// pressing news still runs the preview at once, and other news does not wake it again: it is
// armed for pressing news only, which its publishers mark so. Ordered by the news raised, not
// by time: the interval is an hour.
TEST_F(PreviewWakeTest, PressingNewsRunsThePreviewAtOnceWhileTheTimerRunsItsInterval) {
    constexpr int kHour = 3600 * 1000;
    QTimer timer;
    timer.setInterval(kHour);
    int runs = 0, looks = 0;
    bool pressing = false;
    PreviewWaiter waiter{&timer, [] { return PreviewDirtyRaised(); }, [&] {
                             ++looks;
                             return pressing;
                         }};
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.stop();
        timer.setInterval(kHour);
        ++runs;
        ClearPreviewDirty();
    });
    const auto raise = [](PreviewNews news, int times) {
        std::thread([news, times] {
            for (int i = 0; i < times; ++i) RaisePreviewDirty(news);
        }).join();
    };

    waiter.Wait();
    raise(PreviewNews::Any, 1);  // the held frame's news: the interval
    ASSERT_TRUE(WaitProcessingEvents([&] { return timer.isActive(); }));
    EXPECT_TRUE(waiter.Waiting());  // for pressing news
    const int looksThen = looks;
    raise(PreviewNews::Any, 50);  // more of it wakes nobody
    for (int i = 0; i < 20; ++i) Deliver();
    EXPECT_EQ(looks, looksThen);
    EXPECT_EQ(runs, 0);
    EXPECT_GT(timer.remainingTime(), kHour / 2);

    pressing = true;  // a new frame
    raise(PreviewNews::Pressing, 1);
    ASSERT_TRUE(WaitProcessingEvents([&] { return runs == 1; }));
    EXPECT_FALSE(timer.isActive());

    // Pressing news published while the wake of other news is on its way is not missed.
    pressing = false;
    waiter.Wait();
    raise(PreviewNews::Any, 1);
    pressing = true;
    raise(PreviewNews::Pressing, 1);
    ASSERT_TRUE(WaitProcessingEvents([&] { return runs == 2; }));
    waiter.Stop();
    EXPECT_FALSE(waiter.Waiting());

    // A waiter without pressing news is not armed while its timer runs.
    QTimer plainTimer;
    plainTimer.setInterval(kHour);
    PreviewWaiter plain{&plainTimer, [] { return PreviewDirtyRaised(); }};
    plain.Wait();
    raise(PreviewNews::Pressing, 1);
    ASSERT_TRUE(WaitProcessingEvents([&] { return plainTimer.isActive(); }));
    EXPECT_FALSE(plain.Waiting());
    plain.Stop();
    plainTimer.stop();
    ClearPreviewDirty();
}

}  // namespace
}  // namespace vantoro::test
