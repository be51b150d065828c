// The start of a show and the loop timer's check: the music found by its file name, the media
// player started on it as one argument, the tracks started, and the check that stops, restarts
// a looping show, never runs inside itself and gives way to a newer command.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/settings/OutputSettings.h"
#include "output/play/FrameTicks.h"
#include "output/play/MusicPlayer.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/show/ShowStart.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "platform/FileIO.h"
#include "support/Gate.h"

namespace vantoro {
namespace {

using namespace std::chrono_literals;

class ShowStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("vantoro-showstart-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Music");
        std::filesystem::create_directories(folder_ / "other");
        root_ = folder_.string() + "/";
        Touch("Music/a song.mp3");
        Touch("other/stored.mp3");
        std::ofstream(root_ + "player.sh") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\nexec sleep 30\n";
        std::filesystem::permissions(root_ + "player.sh", std::filesystem::perms::owner_all);
        OutputSettings.MediaPlayerPath = root_ + "player.sh";
        PlayingShow = TSequence{};
        LoopPlay.store(0);
        ShowStarted.store(0);
        ShowPreviewRunning.store(0);
    }
    void TearDown() override {
        Players().StopAll();
        SetShowTrackBegin({});
        SetShowTrackWait({});
        EndMusicPlayer();
        OutputSettings.MediaPlayerPath.clear();
        LoopPlay.store(0);
        std::filesystem::remove_all(folder_);
    }
    void Touch(const std::string& relative) { std::ofstream(root_ + relative) << ""; }
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    // Every track of the show one row of a one-point frame that lasts far longer than a test;
    // no controller is chosen, so each frame a track sends is counted in writes_.
    void PlayOneLongRowOnEveryTrack() {
        TDrawing frame(1);
        frame[0].push_back(TPointRecord{10, 10, 1, 2, 0, 1});
        longRow_ = TSequenceRecord{"f.ilf", 1'000'000, 0, {}, std::vector<TDrawing>{frame}};
        SetShowTrackWait([this](int track, std::chrono::nanoseconds) {
            ++writes_[track];
            std::this_thread::sleep_for(50us);
        });
    }
    // A new play of that show: no track has begun a row or sent, the show is not started.
    std::optional<PlayTicket> BeginNewPlay() {
        PlayingShow.Track1 = PlayingShow.Track2 = PlayingShow.Track3 = {longRow_};
        for (int t = 0; t < kShowTrackCount; ++t) {
            ShowTracks[t].RowIndex.store(-1);
            writes_[t].store(0);
        }
        std::optional<PlayTicket> ticket = Players().BeginPlay();
        ClearShowStarted();
        return ticket;
    }

    std::filesystem::path folder_;
    std::string root_;
    TSequenceRecord longRow_;
    std::array<std::atomic<int>, kShowTrackCount> writes_{};
};

TEST_F(ShowStartTest, MusicIsFoundAsStoredOrInTheMusicFolder) {
    struct Case {
        std::string Music;
        std::string Expected;
    };
    const Case cases[] = {
        {root_ + "other/stored.mp3", root_ + "other/stored.mp3"},
        {"a song.mp3", root_ + "Music/a song.mp3"},
        {root_ + "gone/a song.mp3", root_ + "Music/a song.mp3"},
        {"missing.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        TSequence show;
        show.MusicFile = c.Music;
        EXPECT_EQ(ShowMusicPath(show, root_), c.Expected) << c.Music;
    }
}

TEST_F(ShowStartTest, StartShowStartsThePlayerOnTheMusicAndTheTracks) {
    PlayingShow.MusicFile = "a song.mp3";
    PlayingShow.Track1 = {TSequenceRecord{"x.txt", 10, 0, {}, {}}};
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(StartShow(*ticket, root_));
    EXPECT_NE(MusicProcess, ProcessHandle(0));
    EXPECT_TRUE(AnyTrackRunning());
    EXPECT_EQ(StopPlay.load(), 0);
    // The player got the music path as one argument, blank included.
    EXPECT_TRUE(WaitFor([&] { return TryReadWholeFile(root_ + "args").value_or("") == root_ + "Music/a song.mp3\n"; }));
    // A second start leaves the running player alone.
    const ProcessHandle first = MusicProcess;
    const std::optional<PlayTicket> again = Players().BeginPlay();
    ASSERT_TRUE(again);
    ASSERT_TRUE(StartShow(*again, root_));
    EXPECT_EQ(MusicProcess, first);
    // The rows run out on the clock.
    for (int i = 0; i < 20; ++i) RaiseShowTicks(), std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(WaitFor([] {
        RaiseShowTicks();
        return !AnyTrackRunning();
    }));
    EndMusicPlayer();
    EXPECT_EQ(MusicProcess, ProcessHandle(0));
}

TEST_F(ShowStartTest, TheTracksTickFromThePlayControllerUntilTheLastTrackHasEnded) {
    // Track 1 waits out 10 ticks, track 2 40; track 3 has no rows.
    PlayingShow.Track1 = {TSequenceRecord{"x.txt", 10, 0, {}, {}}};
    PlayingShow.Track2 = {TSequenceRecord{"x.txt", 40, 0, {}, {}}};
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(StartShow(*ticket, root_));
    EXPECT_TRUE(Players().FrameTicksRunning());
    ASSERT_TRUE(WaitFor([] { return ShowTracks[0].Running.load() == 0; }));
    EXPECT_EQ(ShowTracks[1].Running.load(), 1);
    EXPECT_TRUE(Players().FrameTicksRunning()) << "track 2 still plays";
    ASSERT_TRUE(WaitFor([] { return !AnyTrackRunning(); }));
    EXPECT_GE(ShowTracks[1].Clock.load(), 40);
    EXPECT_TRUE(WaitFor([] { return !Players().FrameTicksRunning(); }));
}

// A track whose thread gets to run only after the Stop of its show, or after another Play
// stopped it, neither marks the show started nor plays a row, however late it runs: the
// tracks are held as they begin until the stop has been given. A Stop while they play clears
// ShowStarted as well.
TEST_F(ShowStartTest, NoTrackBeginningAfterAStopMarksTheShowStartedOrPlays) {
    PlayOneLongRowOnEveryTrack();
    enum class Stop { ShowsStop, AnotherPlay };
    struct Case {
        const char* Name;
        Stop By;
        bool BeforeTheTracksBegin;
    };
    const Case cases[] = {
        {"the Stop before the tracks begin", Stop::ShowsStop, true},
        {"another Play before the tracks begin", Stop::AnotherPlay, true},
        {"the Stop while the tracks play", Stop::ShowsStop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<PlayTicket> ticket = BeginNewPlay();
        ASSERT_TRUE(ticket);
        test::Gate begin;
        SetShowTrackBegin([&begin, &c](int) {
            if (c.BeforeTheTracksBegin) begin.Wait();
        });
        EXPECT_TRUE(StartShow(*ticket, root_));
        if (!c.BeforeTheTracksBegin) {
            EXPECT_TRUE(WaitFor([&] {
                return ShowStarted.load() == 1 &&
                       std::all_of(writes_.begin(), writes_.end(), [](const std::atomic<int>& n) { return n.load() > 0; });
            }));
        }
        if (c.By == Stop::ShowsStop) {
            StopShow();
            begin.Open();
        } else {
            // The newer Play waits for the stopped tracks, which begin while it waits.
            QObject during;
            QTimer::singleShot(0, &during, [&begin] { begin.Open(); });
            EXPECT_TRUE(Players().BeginPlay());
        }
        EXPECT_TRUE(WaitFor([] { return !AnyTrackRunning(); }));
        Players().StopAll();
        EXPECT_EQ(ShowStarted.load(), 0);
        if (c.BeforeTheTracksBegin) {
            for (int t = 0; t < kShowTrackCount; ++t) {
                EXPECT_EQ(ShowTracks[t].RowIndex.load(), -1) << "track " << t + 1 << " began a row";
                EXPECT_EQ(writes_[t].load(), 0) << "track " << t + 1 << " sent";
            }
        }
        SetShowTrackBegin({});
    }
}

// The steady clock, with a look taken on the tick thread when the ticks are stopped: the
// thread that stops them waits meanwhile to join that thread, so the look sees the state at
// that point of the stop.
class LookAtTheStop final : public TickClock {
public:
    explicit LookAtTheStop(std::function<void()> look) : look_(std::move(look)) {}
    TimePoint Now() override { return steady_->Now(); }
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const std::function<bool()>& stopped) override {
        const bool byStop = steady_->WaitUntil(lock, wake, deadline, stopped);
        if (byStop) look_();
        return byStop;
    }

private:
    std::shared_ptr<TickClock> steady_ = SteadyTickClock();
    std::function<void()> look_;
};

// The Stop of a show gives the stop before it clears ShowStarted, so no track of the stopped
// play marks the show started after the Stop: when the Stop stops the ticks, ShowStarted is
// still as the tracks left it, and a track that begins while the Stop is under way, the
// moment it finds ShowStarted cleared, finds the stop given too, and neither marks the show
// started nor plays. Track 1 begins at once and marks the show started; tracks 2 and 3 are
// held as they begin until the test is about to press Stop, and then go on as soon as
// ShowStarted has been cleared, while the Stop ends the music (a real player process). Several
// plays, so that whichever step of the Stop comes first is met many times.
TEST_F(ShowStartTest, ATrackBeginningAsTheStopClearsShowStartedFindsTheStopGiven) {
    PlayOneLongRowOnEveryTrack();
    std::atomic<int> startedAtTheTicksStop{-1};
    Players().SetTickClock(std::make_shared<LookAtTheStop>([&] { startedAtTheTicksStop.store(ShowStarted.load()); }));
    struct ClockBack {
        ~ClockBack() { Players().SetTickClock(nullptr); }
    } clockBack;
    PlayingShow.MusicFile = "a song.mp3";
    for (int play = 0; play < 10; ++play) {
        SCOPED_TRACE(play);
        const std::optional<PlayTicket> ticket = BeginNewPlay();
        ASSERT_TRUE(ticket);
        startedAtTheTicksStop.store(-1);
        // Shared with the held tracks, which may outlive this pass when a check fails.
        struct Held {
            test::Gate stopComing;
            std::atomic<int> stopSeenAtTheClear{0}, clearSeen{0};
            std::atomic<bool> cleared{false};  // a held track has seen ShowStarted cleared
        };
        const auto held = std::make_shared<Held>();
        struct OpenAtEnd {
            Held& h;
            ~OpenAtEnd() { h.stopComing.Open(); }
        } openAtEnd{*held};
        SetShowTrackBegin([held](int track) {
            if (track == 0) return;
            held->stopComing.Wait();
            // ShowStarted stays raised until the Stop clears it (a guard against a hang only).
            const auto giveUp = std::chrono::steady_clock::now() + 20s;
            while (ShowStarted.load() != 0 && !held->cleared.load() && std::chrono::steady_clock::now() < giveUp) {
            }
            const bool stopGiven = StopRequested();
            held->cleared.store(true);
            if (stopGiven) ++held->stopSeenAtTheClear;
            ++held->clearSeen;
        });
        ASSERT_TRUE(StartShow(*ticket, root_));
        ASSERT_NE(MusicProcess, ProcessHandle(0));
        ASSERT_TRUE(WaitFor([&] { return ShowStarted.load() == 1 && writes_[0].load() > 0; }));
        held->stopComing.Open();
        StopShow();
        EXPECT_EQ(MusicProcess, ProcessHandle(0));
        EXPECT_EQ(startedAtTheTicksStop.load(), 1) << "ShowStarted was cleared before the ticks were stopped";
        EXPECT_TRUE(WaitFor([] { return !AnyTrackRunning(); }));
        Players().StopAll();
        SetShowTrackBegin({});
        EXPECT_EQ(held->clearSeen.load(), 2);
        EXPECT_EQ(held->stopSeenAtTheClear.load(), 2) << "ShowStarted was cleared before the stop was given";
        EXPECT_EQ(ShowStarted.load(), 0);
        for (int t = 1; t < kShowTrackCount; ++t) {
            EXPECT_EQ(ShowTracks[t].RowIndex.load(), -1) << "track " << t + 1 << " began a row";
            EXPECT_EQ(writes_[t].load(), 0) << "track " << t + 1 << " sent";
        }
        if (HasFailure()) break;
    }
}

TEST_F(ShowStartTest, LoopCheckStopsRestartsAndNeverRunsInsideItself) {
    int disabled = 0, started = 0, nested = 0;
    ShowLoopCheck* self = nullptr;
    ShowLoopCheck check({[&] {
                             ++disabled;
                             // A tick that comes while this one is at work does nothing.
                             self->Tick(root_);
                             ++nested;
                         },
                         [&] { ++started; },
                         {}});
    self = &check;

    // After a stop: the timer goes off, ShowStarted is cleared, the music ends.
    PlayingShow.MusicFile = "a song.mp3";
    StopPlay.store(1);
    ShowStarted.store(1);
    check.Tick(root_);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(ShowStarted.load(), 0);

    // A looping show that has ended starts again.
    PlayingShow = TSequence{};  // no rows: the tracks end at once
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(StartShow(*ticket, root_));
    ASSERT_TRUE(WaitFor([] { return !AnyTrackRunning(); }));
    LoopPlay.store(1);
    ShowStarted.store(1);
    check.Tick(root_);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(AnyTrackRunning() || ShowStarted.load() == 1);
    EXPECT_EQ(disabled, 1);
}

TEST_F(ShowStartTest, LoopRestartGivesWayToANewerCommand) {
    // A show whose tracks have ended, with a worker of the same play that ends only once the
    // Stop below was given (a long while at most), so the restart waits for it.
    std::atomic<bool> stopGiven{false};
    RegisterPlayJob(PlayJobCode::Segment, [&stopGiven](const PlayJobContext&) {
        while (!StopRequested()) std::this_thread::sleep_for(1ms);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!stopGiven.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    });
    PlayingShow = TSequence{};  // no rows: the tracks end at once
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    ASSERT_TRUE(ticket);
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::Segment;
    ASSERT_TRUE(Players().Resume(worker));
    ASSERT_TRUE(StartShow(*ticket, root_));
    ASSERT_TRUE(WaitFor([] { return !AnyTrackRunning(); }));
    ASSERT_TRUE(ShowPlayCurrent());

    int started = 0, disabled = 0;
    ShowLoopCheck check({[&] { ++disabled; }, [&] { ++started; }, {}});
    LoopPlay.store(1);
    ShowStarted.store(1);
    // A Stop given while the restart waits for the old play to end wins.
    QObject during;
    QTimer::singleShot(0, &during, [&stopGiven] {
        Players().Stop();
        stopGiven.store(true);
    });
    check.Tick(root_);
    EXPECT_TRUE(stopGiven.load());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(disabled, 0);
    EXPECT_FALSE(AnyTrackRunning());
    EXPECT_FALSE(ShowPlayCurrent());
    Players().StopAll();  // the old worker reads stopGiven until it has ended
    RegisterPlayJob(PlayJobCode::Segment, {});
}

// A show that has ended while another window's play runs neither restarts (Loop) nor goes on
// with Quick play's list beside it: the check turns itself off and leaves that play, and its
// music, alone.
TEST_F(ShowStartTest, AnEndedShowLeavesANewerPlayAlone) {
    RegisterPlayJob(PlayJobCode::Segment, [](const PlayJobContext&) {
        while (!StopRequested()) std::this_thread::sleep_for(1ms);
    });
    struct Case {
        const char* Name;
        uint8_t Loop;
        int32_t Owner;
    };
    const Case cases[] = {
        {"Show Edit's show with Loop", 1, 8},
        {"Quick play's show, its list going on", 0, 4},
        {"Quick play's show with Loop", 1, 4},
    };
    for (const Case& c : cases) {
        PlayingShow = TSequence{};  // no rows: the tracks end at once
        const std::optional<PlayTicket> show = Players().BeginPlay();
        ASSERT_TRUE(show);
        ASSERT_TRUE(StartShow(*show, root_));
        ASSERT_TRUE(WaitFor([] { return !AnyTrackRunning(); })) << c.Name;

        // Another window plays now, with music of its own.
        const std::optional<PlayTicket> newer = Players().BeginPlay();
        ASSERT_TRUE(newer);
        mythread& worker = Players().CreatePlayThread(*newer);
        worker.PlayJob = PlayJobCode::Segment;
        ASSERT_TRUE(Players().Resume(worker));
        MusicProcess = MediaPlayerLaunch(ChooseMediaPlayer(OutputSettings.MediaPlayerPath, {}), root_ + "other/stored.mp3");
        ASSERT_NE(MusicProcess, ProcessHandle(0));
        const ProcessHandle music = MusicProcess;

        int disabled = 0, started = 0, continued = 0;
        ShowLoopCheck check({[&] { ++disabled; }, [&] { ++started; }, [&] {
                                 ++continued;
                                 return true;
                             }});
        LoopPlay.store(c.Loop);
        ShowOwner.store(c.Owner);
        ShowStarted.store(1);
        check.Tick(root_);
        EXPECT_EQ(started, 0) << c.Name;
        EXPECT_EQ(continued, 0) << c.Name;
        EXPECT_EQ(disabled, 1) << c.Name;
        EXPECT_EQ(ShowStarted.load(), 0) << c.Name;
        EXPECT_TRUE(Players().Running()) << c.Name << ": the newer play goes on";
        EXPECT_EQ(StopPlay.load(), 0) << c.Name;
        EXPECT_EQ(MusicProcess, music) << c.Name << ": its music goes on";
        Players().StopAll();
        EndMusicPlayer();
    }
    RegisterPlayJob(PlayJobCode::Segment, {});
}

}  // namespace
}  // namespace vantoro
