// Workers started, replaced, stopped and joined by the play controller, on real threads
// writing to simulated controllers.
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "output/play/FrameSend.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "PlayTestSupport.h"

namespace vantoro::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the play controller against simulated devices 0, 3 and 5 with worker threads that really
// run. A test registers a body for a job code, begins a play, sets the worker's code and resumes
// it, then checks the device logs, the StopPlay and PlayActive flags and the worker count. Job
// bodies run on the worker, while queued labels and natural ends run on the test's own thread,
// which stands for the interface thread and must process events to receive them. Atomics and gates
// carry state between the two, so the order of events rests mostly on handshakes rather than on
// sleeps.
class PlayControllerTest : public PlayFixture {};

// Covers the three ways the target list can come out. Slaves listed with multi-device off stay
// silent, and multi-device on with an empty list writes to the master alone. The list {"Usb-5",
// "USB-3"} must give the send order 0, 5, 3, so names match in either letter case and the list
// order counts, not the device number.
TEST_F(PlayControllerTest, AJobPlaysAFrameOnItsOwnThreadToTheMasterAndTheExtraDevices) {
    struct Case {
        bool multiDevice;
        std::vector<std::string> slaves;
        std::vector<int> written;  // devices that must receive the writes, in send order
        std::vector<int> silent;
    };
    const Case cases[] = {
        {false, {"Usb-5", "USB-3"}, {0}, {3, 5}},
        {true, {"Usb-5", "USB-3"}, {0, 5, 3}, {}},
        {true, {}, {0}, {3, 5}},
    };
    const Bytes frame = Frame(3, 0x0F);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "multi " << c.multiDevice << ", slaves " << c.slaves.size());
        // All cases share one fixture, so the logs are emptied here; otherwise the count of two
        // requests per device would include the case before.
        for (int number : {0, 3, 5}) devices.ClearLog(number);
        MultiDevice.store(c.multiDevice ? 1 : 0);
        SetSlaveDevices(c.slaves);

        std::atomic<bool> onOtherThread{false};
        // Starts at -1, which is neither flag value, so a body that never ran cannot pass for one
        // that saw 0 or 1.
        std::atomic<int> playActiveInBody{-1};
        const auto interfaceThread = std::this_thread::get_id();
        RegisterPlayJob(PlayJobCode::QuickDrawing, [&](const PlayJobContext& context) {
            onOtherThread = std::this_thread::get_id() != interfaceThread;
            playActiveInBody = PlayActive.load();
            EXPECT_EQ(context.PlayJob, PlayJobCode::QuickDrawing);
            SendScanHeader();
            FrameSend(frame);
        });
        ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
        ASSERT_TRUE(WaitForEnd());

        EXPECT_TRUE(onOtherThread);
        EXPECT_EQ(playActiveInBody, 1);
        EXPECT_EQ(PlayActive.load(), 0);
        EXPECT_EQ(StopPlay.load(), 0);  // a natural end leaves the flag as the start set it
        std::vector<std::uint64_t> headerSeqs, frameSeqs;
        for (int number : c.written) {
            const auto requests = devices.Requests(number);
            // One request for the scan header and one for the frame. This is an ASSERT because the
            // lines below index both entries.
            ASSERT_EQ(requests.size(), 2u) << "device " << number;
            EXPECT_EQ(requests[0].Kind, 'W');
            EXPECT_EQ(requests[0].Pipe, 2u);
            EXPECT_EQ(requests[0].Bytes, Header(0));
            EXPECT_EQ(requests[1].Pipe, 2u);
            EXPECT_EQ(requests[1].Bytes, frame);
            headerSeqs.push_back(requests[0].Seq);
            frameSeqs.push_back(requests[1].Seq);
        }
        for (int number : c.silent) EXPECT_TRUE(devices.Requests(number).empty()) << "device " << number;
        // Each packet goes to the master first, then to the extra devices in list order.
        EXPECT_TRUE(std::is_sorted(headerSeqs.begin(), headerSeqs.end()));
        EXPECT_TRUE(std::is_sorted(frameSeqs.begin(), frameSeqs.end()));
        // Seq is compared across devices here: the last target must have its header before the
        // first target gets the frame. With targets 0, 5, 3 that means device 3's header precedes
        // device 0's frame.
        EXPECT_LT(headerSeqs.back(), frameSeqs.front());
    }
}

// Proves the handover order from the device log. The two frames differ in length and colour byte,
// so a late write of the old play among the new play's requests would show.
TEST_F(PlayControllerTest, ASecondPlayStopsAndJoinsTheFirstBeforeItsFirstRequest) {
    // 1,200 points at 4,800 points per second: the old play is inside a quarter-second
    // write when the new play is asked for.
    OutputSettings.ScanSpeed.store(230);
    const Bytes oldFrame = Frame(1200, 0x03);
    const Bytes newFrame = Frame(4, 0x09);
    std::atomic<int> oldWrites{0};
    RegisterPlayJob(PlayJobCode::QuickDrawing, [&](const PlayJobContext&) {
        SendScanHeader();
        while (!StopRequested()) {
            // Counted before the send, so once the test sees 1 the old worker is at or inside its
            // long write, not still starting.
            ++oldWrites;
            FrameSend(oldFrame);
        }
    });
    RegisterPlayJob(PlayJobCode::QuickIlda, [&](const PlayJobContext&) {
        SendScanHeader();
        FrameSend(newFrame);
    });

    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    ASSERT_TRUE(WaitWithoutEvents([&] { return oldWrites.load() >= 1; }));
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickIlda));
    // The old worker is already joined and removed when StartPlay returns, which leaves only the
    // new one.
    EXPECT_EQ(Players().WorkerCount(), 1u);
    ASSERT_TRUE(WaitForEnd());

    // The log: the old header, the old frames, then the new header and the new frame only.
    const auto requests = devices.Requests(0);
    // The least possible log is old header, one old frame, new header, new frame. The size must be
    // known before the indexing from the end below.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests.front().Bytes, Header(230));
    // The bound leaves out the last two requests, which belong to the new play. With 4 requests
    // only index 1 is checked; with 6, indexes 1 to 3.
    for (std::size_t i = 1; i + 2 < requests.size(); ++i) EXPECT_EQ(requests[i].Bytes, oldFrame) << "request " << i;
    EXPECT_EQ(requests[requests.size() - 2].Bytes, Header(230));
    EXPECT_EQ(requests.back().Bytes, newFrame);
    EXPECT_EQ(Players().WorkerCount(), 1u);
}

// The old worker is held at a gate after it has seen the stop request, so the new play is forced
// to wait long enough for the operator's Stop to arrive in between.
TEST_F(PlayControllerTest, AStopDuringTheWaitOfANewPlayAbandonsIt) {
    Gate release;
    std::atomic<bool> oldLooping{false};
    std::atomic<bool> newRan{false};
    RegisterPlayJob(PlayJobCode::QuickDrawing, [&](const PlayJobContext&) {
        oldLooping = true;
        while (!StopRequested()) PaceIdlePass();
        release.Wait();  // still running while the new play waits
    });
    RegisterPlayJob(PlayJobCode::QuickIlda, [&](const PlayJobContext&) { newRan = true; });
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    ASSERT_TRUE(WaitWithoutEvents([&] { return oldLooping.load(); }));

    // The operator presses Stop while the new play waits for the old worker.
    QTimer::singleShot(0, [&] {
        // Stop comes before the gate opens, so the old worker is certain to be still running when
        // the command arrives. The callback is delivered only because the wait inside StartPlay
        // processes events.
        Players().Stop();
        release.Open();
    });
    EXPECT_FALSE(StartPlay(PlayJobCode::QuickIlda));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(newRan);
    // The abandoned play must not put the flag back to 0, or the operator's Stop would be lost.
    EXPECT_EQ(StopPlay.load(), 1);
}

// The gate keeps the worker from doing anything until Stop has returned. This catches a worker
// that clears StopPlay when it begins to run, which would wipe out a stop given just after Resume.
TEST_F(PlayControllerTest, AStopAfterTheResumeReachesTheWorkerBeforeItsFirstWrite) {
    Gate go;
    const Bytes frame = Frame(4, 0x0F);
    RegisterPlayJob(PlayJobCode::Segment, [&](const PlayJobContext&) {
        go.Wait();
        SendScanHeader();
        while (!StopRequested()) FrameSend(frame);
    });
    ASSERT_TRUE(StartPlay(PlayJobCode::Segment));
    Players().Stop();
    go.Open();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(StopPlay.load(), 1);
    const auto requests = devices.Requests(0);
    // The body sends its header without asking for a stop first, so that one request is expected;
    // the loop's first check must then already see the stop and send no frame.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Bytes, Header(0));
}

// Takes the steps of StartPlay one by one to place a Stop between them. The ticket then stops
// being current and Resume refuses the worker, so its body never runs.
TEST_F(PlayControllerTest, AStopBetweenBeginPlayAndResumeStartsNothing) {
    std::atomic<bool> ran{false};
    RegisterPlayJob(PlayJobCode::Segment, [&](const PlayJobContext&) { ran = true; });
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::Segment;
    Players().Stop();
    EXPECT_FALSE(Players().TicketCurrent(*ticket));
    EXPECT_FALSE(Players().Resume(worker));
    // A worker that was created but not resumed does not count as running, so a wait for the end
    // would not hang on it.
    EXPECT_FALSE(Players().Running());
    EXPECT_EQ(StopPlay.load(), 1);
    EXPECT_EQ(PlayActive.load(), 0);
    // The abandoned worker goes with the next play.
    ASSERT_TRUE(StartPlay(PlayJobCode::Segment));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(ran);
    // One worker, not two: beginning the next play also disposed of the worker that was never
    // resumed.
    EXPECT_EQ(Players().WorkerCount(), 1u);
}

// Takes the worker count and the generation before an idle Stop and compares them afterwards. Such
// a Stop neither joins the ended worker nor counts as a new play.
TEST_F(PlayControllerTest, AStopWhileNothingPlaysOnlySetsTheFlagAndTheNextPlayClearsIt) {
    // A play that ended by itself leaves StopPlay at 0 and one ended worker to be joined.
    std::atomic<int> stopSeenAtStart{-1};
    RegisterPlayJob(PlayJobCode::QuickDrawing, [&](const PlayJobContext&) {
        stopSeenAtStart = StopPlay.load();
        SendScanHeader();
    });
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(StopPlay.load(), 0);
    const std::size_t workers = Players().WorkerCount();
    const PlayGeneration generation = Players().Generation();
    // Drops the first play's header, so the empty log after Stop and the single header after the
    // second play are judged on their own.
    devices.ClearLog(0);

    Players().Stop();
    EXPECT_EQ(StopPlay.load(), 1);
    EXPECT_EQ(PlayActive.load(), 0);
    EXPECT_FALSE(Players().Running());
    EXPECT_EQ(Players().WorkerCount(), workers);
    EXPECT_EQ(Players().Generation(), generation);
    EXPECT_TRUE(devices.Requests(0).empty());

    // The next play's worker starts with the flag cleared, and runs.
    stopSeenAtStart = -1;
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    ASSERT_TRUE(WaitForEnd());
    // The marker was put back to -1 before this play, so 0 shows that the second body ran and
    // found the flag cleared, not a value left by the first run.
    EXPECT_EQ(stopSeenAtStart.load(), 0);
    EXPECT_EQ(StopPlay.load(), 0);
    EXPECT_EQ(devices.Writes(0), (std::vector<Bytes>{Header(0)}));
}

TEST_F(PlayControllerTest, JobCodesWithoutABodyEndAtOnce) {
    // These codes are refused even with a valid body. Show jobs accept only track numbers 1 to
    // kShowTrackCount, so 0 and 4 fall just outside on either side.
    EXPECT_FALSE(RegisterPlayJob(0, [](const PlayJobContext&) {}));
    EXPECT_FALSE(RegisterPlayJob(1, [](const PlayJobContext&) {}));
    EXPECT_FALSE(RegisterPlayJob(11, [](const PlayJobContext&) {}));
    EXPECT_FALSE(RegisterShowJob(0, [](const PlayJobContext&) {}));
    EXPECT_FALSE(RegisterShowJob(4, [](const PlayJobContext&) {}));

    // Nothing stops these workers: each must end by itself.
    for (std::uint8_t code : {0, 1, 11, 255, int{PlayJobCode::TextScroll}}) {
        SCOPED_TRACE(::testing::Message() << "code " << int{code});
        ASSERT_TRUE(StartPlay(code));
        ASSERT_TRUE(WaitForEnd());
        // Still 0, so the worker ended by itself and not through a stop.
        EXPECT_EQ(StopPlay.load(), 0);
        EXPECT_EQ(PlayActive.load(), 0);
    }
    // Show workers whose tracks have no body end as well.
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    const auto tracks = Players().CreateShowThreads(*ticket);
    // Gives one track a code outside the valid range, while the others keep theirs but have no
    // body registered. Both kinds must end.
    tracks[0]->PlayJob = 0;
    for (TCustomMyThread* track : tracks) ASSERT_TRUE(Players().Resume(*track));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(StopPlay.load(), 0);
    EXPECT_TRUE(devices.Requests(0).empty());
}

// A job posts a label through Show and a follow-up through RequestNaturalEnd, and a later command
// is given before either is delivered. The label is dropped only when a newer play has really
// started, whereas the follow-up is dropped by any of the later commands tried here.
TEST_F(PlayControllerTest, QueuedWorkRunsOnTheInterfaceThreadUnlessALaterCommandWon) {
    enum class Then { Nothing, NewPlay, NewPlayStopped, NewPlayWithNothingToPlay, Stop };
    struct Case {
        const char* name;
        Then then;
        bool shown;
        bool naturalEndRuns;
    };
    const Case cases[] = {
        {"nothing", Then::Nothing, true, true},
        // A newer play runs: the old play's label and its next item are dropped.
        {"a new play started", Then::NewPlay, false, false},
        // A newer play begun and abandoned overtakes nothing: "Over..." still shows, but the
        // playlist does not go on.
        {"a new play stopped before its start", Then::NewPlayStopped, true, false},
        {"a new play with nothing to play", Then::NewPlayWithNothingToPlay, true, false},
        {"a stop", Then::Stop, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plain vectors are enough, since the queued work that fills them runs on this thread; the
        // thread ids collected beside them check exactly that.
        std::vector<std::string> ran;
        std::vector<std::thread::id> threads;
        // Registered anew for each case because the body refers to vectors that live for one pass
        // of the loop.
        RegisterPlayJob(PlayJobCode::DrawingStream, [&](const PlayJobContext& context) {
            context.Show([&] {
                ran.push_back("Over...");
                threads.push_back(std::this_thread::get_id());
            });
            context.RequestNaturalEnd([&] {
                ran.push_back("next");
                threads.push_back(std::this_thread::get_id());
            });
        });
        ASSERT_TRUE(StartPlay(PlayJobCode::DrawingStream));
        // The worker has posted and ended; nothing of it has run yet.
        ASSERT_TRUE(WaitWithoutEvents([] { return !Players().Running(); }));
        // The wait above processed no events, so anything found here would have run on the
        // worker's thread instead of being queued.
        EXPECT_TRUE(ran.empty());
        switch (c.then) {
            case Then::Nothing: break;
            case Then::NewPlay: ASSERT_TRUE(StartPlay(PlayJobCode::TextScroll)); break;  // ends at once
            case Then::NewPlayStopped: {
                const auto ticket = Players().BeginPlay();
                ASSERT_TRUE(ticket);
                mythread& worker = Players().CreatePlayThread(*ticket);
                worker.PlayJob = PlayJobCode::TextScroll;
                Players().Stop();
                ASSERT_FALSE(Players().Resume(worker));
                break;
            }
            // Takes a ticket and creates no worker, as a play does that finds nothing to play.
            case Then::NewPlayWithNothingToPlay: ASSERT_TRUE(Players().BeginPlay()); break;
            case Then::Stop: Players().Stop(); break;
        }
        // Delivered by the event loop.
        const std::size_t expected = (c.shown ? 1 : 0) + (c.naturalEndRuns ? 1 : 0);
        WaitProcessingEvents([&] { return ran.size() >= expected; });
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

        std::vector<std::string> want;
        if (c.shown) want.push_back("Over...");
        if (c.naturalEndRuns) want.push_back("next");
        EXPECT_EQ(ran, want);
        for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    }
}

// The body queues an item that throws and one that does not, then throws itself. Both errors must
// reach the reporter, and the second item must still run.
TEST_F(PlayControllerTest, AnErrorInABodyOrInQueuedWorkIsReportedAndEndsOnlyThatWork) {
    std::vector<std::string> reports;
    Players().SetErrorReporter([&](const std::string& message) { reports.push_back(message); });
    std::atomic<bool> shown{false};
    RegisterPlayJob(PlayJobCode::Section, [&](const PlayJobContext& context) {
        context.Show([] { throw std::runtime_error("List index out of bounds (3)"); });
        context.Show([&] { shown = true; });
        throw std::runtime_error("'x' is not a valid integer value");
    });
    ASSERT_TRUE(StartPlay(PlayJobCode::Section));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(WaitProcessingEvents([&] { return reports.size() >= 2 && shown; }));
    // The order is part of the check: the queued item's error comes first, although the body may
    // have thrown before that item was run. The body's own report therefore has to come behind the
    // work it had queued.
    EXPECT_EQ(reports, (std::vector<std::string>{"List index out of bounds (3)", "'x' is not a valid integer value"}));
    EXPECT_EQ(PlayActive.load(), 0);
    // The reporter refers to the local list, so it is taken out before that list goes out of
    // scope.
    Players().SetErrorReporter({});
}

// Three show workers write to one device each and are then held at a gate, so StopAllWorkers has
// to wait for them and a play can be asked for meanwhile.
TEST_F(PlayControllerTest, StopAllWorkersJoinsEveryWorkerAndRefusesPlaysMeanwhile) {
    Gate release;
    std::atomic<int> looping{0};
    for (std::uint8_t track = 1; track <= kShowTrackCount; ++track) {
        // The track number is captured by value, because the loop has moved on by the time the
        // worker runs the body.
        RegisterShowJob(track, [&, track](const PlayJobContext& context) {
            EXPECT_EQ(context.PlayJob, track);
            const std::string device = "ezusb-" + std::to_string(track == 1 ? 0 : track == 2 ? 3 : 5);
            SendToDevice(device, ScanHeader{7, 21}.Bytes());
            // Counted after the header was sent, so a count of 3 also means that each of the three
            // devices has logged something.
            ++looping;
            while (!StopRequested()) {
                SendToDevice(device, Frame(20, 0x0F));
            }
            release.Wait();
        });
    }
    const auto ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    for (TCustomMyThread* track : Players().CreateShowThreads(*ticket)) ASSERT_TRUE(Players().Resume(*track));
    ASSERT_TRUE(WaitWithoutEvents([&] { return looping.load() == 3; }));

    // A play asked for while everything is being stopped (a timer firing during the wait) is
    // refused; then the workers are let go.
    bool refused = false;
    QTimer::singleShot(0, [&] {
        refused = !StartPlay(PlayJobCode::QuickDrawing);
        release.Open();
    });
    // The wait in here must process events: the timer callback both tries the refused play and
    // opens the gate the workers need in order to end.
    StopAllWorkers();

    EXPECT_TRUE(refused);
    EXPECT_EQ(StopPlay.load(), 1);
    EXPECT_FALSE(Players().Running());
    // An ordinary play leaves its ended worker to be joined later; here none may remain.
    EXPECT_EQ(Players().WorkerCount(), 0u);
    const auto logged = [&] {
        return devices.LogLines(0).size() + devices.LogLines(3).size() + devices.LogLines(5).size();
    };
    const std::size_t after = logged();
    // At least the three headers. Without this lower bound, the comparison after the pause could
    // pass on empty logs.
    EXPECT_GE(after, 3u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(logged(), after);  // nothing writes any more

    // Plays start again afterwards.
    std::atomic<bool> ran{false};
    RegisterPlayJob(PlayJobCode::QuickDrawing, [&](const PlayJobContext&) { ran = true; });
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(ran);
}

// Bounds the passes of a job whose sends all fail. Without a pause after a failed send, the loop
// would make far more passes than the milliseconds that went by.
TEST_F(PlayControllerTest, APlayWithNowhereToSendDoesNotSpin) {
    // No master: every write fails at once. After each failed send the job pauses about a
    // millisecond, so it cannot make more passes than milliseconds went by.
    SetMasterDeviceName("");
    std::atomic<long> passes{0};
    RegisterPlayJob(PlayJobCode::QuickDrawing, [&](const PlayJobContext&) {
        while (!StopRequested()) {
            FrameSend(Bytes{});
            ++passes;
        }
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartPlay(PlayJobCode::QuickDrawing));
    // Waits for the first pass, so the 50 ms below are spent in the loop and not on starting the
    // thread.
    ASSERT_TRUE(WaitWithoutEvents([&] { return passes.load() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Players().Stop();
    ASSERT_TRUE(WaitForEnd());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(passes.load(), 0);
    // The clock runs from before the start until after the end, so it covers all passes. The cast
    // cuts off fractions, hence the 1: 52.9 ms counts as 52 and still allows 53 passes.
    EXPECT_LE(passes.load(), elapsed + 1);
}

}  // namespace
}  // namespace vantoro::test
