// The show's tracks on simulated controllers, with the test standing in for Show Edit's tick
// timer and running the show preview as its preview timer does: each track on its own
// controller with its own headers, rows ended on the clock, the end-of-row holds, the frame
// hold, the colour pacing, the effects of segment rows, the preview hand-over, and the show
// without any controller.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PointChain.h"
#include "output/chain/PreviewLine.h"
#include "output/devices/DeviceScan.h"
#include "output/play/DeviceTargets.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/show/ShowPreview.h"
#include "output/show/ShowStart.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "support/Gate.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"

namespace vantoro {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A frame of `objects` objects of `points` points each, all at (x, y + i), the first of
// each object blanked.
TDrawing Frame(int x, int y, int objects = 1, int points = 2) {
    TDrawing d;
    for (int o = 0; o < objects; ++o) {
        TDrawObject& object = d.emplace_back();
        for (int i = 0; i < points; ++i) {
            TPointRecord p;
            p.X = x;
            p.Y = y + i;
            p.Color = 5;
            p.Kind = 1;
            p.Blank = i == 0 ? 1 : 0;
            object.push_back(p);
        }
    }
    return d;
}

Bytes PlainFrame(const TDrawing& frame) {
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 0);
    for (const TDrawObject& o : frame)
        for (const TPointRecord& p : o) chain.Run(p, kColorModeAuto, 0);
    return Bytes(chain.Frame().Data(), chain.Frame().Data() + chain.Frame().Length());
}

TSequenceRecord SegmentRow(int32_t time, int32_t start, std::vector<TDrawing> frames, int32_t rowTime,
                           const std::string& effect = "null") {
    TSequenceRecord r;
    r.FileName = "s.sec";
    r.Time = time;
    r.Start = start;
    for (TDrawing& f : frames) {
        TSectionRecord s;
        s.Num = "0";
        s.Time = rowTime;
        s.EffectName = effect;
        s.Color = kColorModeAuto;
        s.FrameDrawing = SharedDrawing(std::move(f));
        r.Sections.push_back(std::move(s));
    }
    return r;
}

TSequenceRecord FrameListRow(int32_t time, int32_t start, std::vector<TDrawing> frames) {
    TSequenceRecord r;
    r.FileName = "f.ILF";
    r.Time = time;
    r.Start = start;
    r.IlfFrames = std::move(frames);
    return r;
}

TSequenceRecord OtherRow(int32_t time, int32_t start) {
    TSequenceRecord r;
    r.FileName = "x.txt";
    r.Time = time;
    r.Start = start;
    return r;
}

// Runs in the background while it lives, until told to stop.
class Loop {
public:
    Loop(std::chrono::microseconds period, std::function<void()> body)
        : thread_([this, period, body = std::move(body)] {
              while (!stop_.load()) {
                  body();
                  std::this_thread::sleep_for(period);
              }
          }) {}
    ~Loop() {
        stop_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

bool Lit(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) return true;
    return false;
}

// Show Edit's preview timer, widget-free: each call draws the tracks when one asked for a
// picture (PreviewDirty) and takes the segment tracks' texts, counting for each track the
// pictures in which it showed something.
class PreviewTimer {
public:
    void Tick() {
        const ShowPreviewResult r = DrawShowPreview(all_, tracks_);
        if (!r.Drawn) return;
        for (int t = 0; t < kShowTrackCount; ++t)
            if (Lit(tracks_[t])) ++Shown[t];
    }
    std::array<std::atomic<int>, kShowTrackCount> Shown{};

private:
    QImage all_{256, 256, QImage::Format_RGB32};
    std::array<QImage, kShowTrackCount> tracks_{QImage(64, 64, QImage::Format_RGB32), QImage(64, 64, QImage::Format_RGB32),
                                                QImage(64, 64, QImage::Format_RGB32)};
};

class ShowTracksTest : public ::testing::Test {
protected:
    ShowTracksTest() : devices([](std::chrono::nanoseconds) { std::this_thread::sleep_for(50us); }) {}

    void SetUp() override {
        test::UseNeutralOutput();
        PausePlay.store(0);
        LoopPlay.store(0);
        StopPlay.store(0);
        ShowStarted.store(0);
        ShowColorMode.store(kColorModeAuto);
        ShowFrameHold.store(2);
        ShowProgramFolder = devices.Folder() + "/";
        for (int t = 0; t < kShowTrackCount; ++t) {
            ShowTrackDevice[t].store(t);
            PreviewReady[t].store(0);
            TrackPreviewText[t].Clear();
            TrackDeviceName[t].clear();
            ShowTracks[t].Running.store(0);
        }
        ClearShowTicks();
        PlayingShow = TSequence{};
        SetDetectedDevices({});
    }
    void TearDown() override {
        Players().StopAll();
        SetShowTrackWait({});
        SetShowTrackBegin({});
        SetDetectedDevices({});
        StopPlay.store(1);
        ShowPreviewRunning.store(0);
        PlayingShow = TSequence{};
    }

    // Plays the three tracks of PlayingShow to their end as StartShow starts them (tick flags
    // and PreviewDirty cleared, then the tracks), with ticks every `tick` and, when `preview`,
    // the show preview drawing them as Show Edit's preview timer does. With `steppedTicks` a
    // track's next tick is raised only once it took the last one, so no tick merges into the
    // next however slowly the track runs. False when the show did not end within `limit` (it
    // is then stopped).
    bool PlayShow(std::chrono::microseconds tick, bool preview, std::chrono::seconds limit = 20s) {
        if (scanBeforePlay) Detect();
        ClearShowTicks();
        ClearPreviewDirty();
        ShowPreviewRunning.store(preview ? 1 : 0);
        // A track counts as running from its start, as the show's start has it, so its end is
        // not taken for the show's before its thread got to run.
        std::vector<std::thread> tracks;
        for (int t = 1; t <= kShowTrackCount; ++t) {
            ShowTracks[t - 1].Running.store(1);
            tracks.emplace_back([t] { TrackSequencer(t); });
        }
        bool ended = false;
        {
            Loop ticks(tick, [this] {
                if (!steppedTicks) return RaiseShowTicks();
                for (ShowTrackState& t : ShowTracks) {
                    if (t.ClockTick.load() != 0) continue;
                    t.ClockTick.store(1);
                    t.FrameTick.store(1);
                }
            });
            Loop previewLoop(1ms, [this, preview] {
                if (preview) previewTimer.Tick();
            });
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (std::chrono::steady_clock::now() < deadline && !(ended = !AnyTrackRunning()))
                std::this_thread::sleep_for(2ms);
            if (!ended) StopPlay.store(1);
            ShowPreviewRunning.store(0);
        }
        for (std::thread& t : tracks) t.join();
        return ended;
    }

    std::vector<Bytes> Writes(int device) const { return devices.Writes(device); }

    // The tracks send only to controllers a scan found: the main window's Detect Device.
    static void Detect() { SetDetectedDevices(ListControllers(ScanControllers()).FileNames); }

    // Writes a file of the program folder.
    void WriteFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(ShowProgramFolder) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    test::SimulatedDevices devices;
    PreviewTimer previewTimer;
    std::array<std::atomic<int>, kShowTrackCount>& previews = previewTimer.Shown;
    bool scanBeforePlay = true;
    bool steppedTicks = false;
};

TEST_F(ShowTracksTest, EachTrackPlaysOnItsOwnControllerWithItsHeaders) {
    for (int n = 0; n < 3; ++n) devices.AddController(n);
    const TDrawing seg = Frame(10, 10, 2), list0 = Frame(100, 100), list1 = Frame(120, 120), other = Frame(200, 200);
    PlayingShow.Track1 = {SegmentRow(30, 0, {seg}, 10)};
    PlayingShow.Track2 = {FrameListRow(5, 0, {list0, list1})};
    PlayingShow.Track3 = {OtherRow(10, 0), FrameListRow(3, 0, {other})};
    ASSERT_TRUE(PlayShow(1ms, true));

    EXPECT_EQ(ShowStarted.load(), 1);
    const Bytes segHeader{7, 21}, listHeader{7, 0};
    const Bytes segBytes = PlainFrame(seg), l0 = PlainFrame(list0), l1 = PlainFrame(list1), o = PlainFrame(other);
    struct Case {
        int Device;
        Bytes Header;
        std::vector<Bytes> Own;      // frames the track sends
        std::vector<Bytes> Others;   // frames of the other tracks
    };
    const std::vector<Case> cases{{0, segHeader, {segBytes}, {l0, l1, o}},
                                  {1, listHeader, {l0, l1}, {segBytes, o}},
                                  {2, listHeader, {o}, {segBytes, l0, l1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Device);
        const std::vector<Bytes> writes = Writes(c.Device);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front(), c.Header);
        for (const Bytes& w : writes) {
            if (w.size() == 2) {
                EXPECT_EQ(w, c.Header);
            }
        }
        for (const Bytes& own : c.Own) EXPECT_NE(std::find(writes.begin(), writes.end(), own), writes.end());
        for (const Bytes& other : c.Others) EXPECT_EQ(std::find(writes.begin(), writes.end(), other), writes.end());
    }
    // The frame-list frames in order, each held, then the last one kept to the row's end.
    const std::vector<Bytes> w1 = Writes(1);
    const auto first1 = std::find(w1.begin(), w1.end(), l1);
    EXPECT_EQ(std::find(first1, w1.end(), l0), w1.end());
    // Rows end on the clock: track 3 waited out its first row before its frame-list row.
    EXPECT_GE(ShowTracks[2].Clock.load(), 10 + 3);
    EXPECT_GE(ShowTracks[0].Clock.load(), 30);
    EXPECT_GT(previews[0].load(), 0);
}

// A track whose device is not among the detected controllers (plugged in after the scan, a
// number no scan finds, none chosen) sends nothing, to that device or any other, and still
// plays its rows on its clock; the other tracks play as usual.
TEST_F(ShowTracksTest, ATrackWhoseDeviceWasNotDetectedSendsNothingAndPlaysOn) {
    struct Case {
        const char* Name;
        int32_t Track2Device;
    };
    const Case cases[] = {
        {"plugged in after the scan", 1},
        {"a number no scan finds", 128},
        {"none chosen", -1},
    };
    devices.AddController(0);
    scanBeforePlay = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        devices.Remove(1);
        Detect();
        devices.AddController(1);  // present, but not in the detected list
        devices.ClearLog(0);
        StopPlay.store(0);
        ShowTrackDevice[0].store(0);
        ShowTrackDevice[1].store(c.Track2Device);
        ShowTrackDevice[2].store(0);
        const TDrawing seg = Frame(10, 10), mine = Frame(100, 100), third = Frame(200, 200);
        PlayingShow.Track1 = {SegmentRow(10, 0, {seg}, 10)};
        PlayingShow.Track2 = {FrameListRow(8, 0, {mine})};
        PlayingShow.Track3 = {FrameListRow(4, 0, {third})};
        ASSERT_TRUE(PlayShow(1ms, true));
        EXPECT_TRUE(Writes(1).empty());
        const std::vector<Bytes> w0 = Writes(0);
        EXPECT_NE(std::find(w0.begin(), w0.end(), PlainFrame(seg)), w0.end());
        EXPECT_NE(std::find(w0.begin(), w0.end(), PlainFrame(third)), w0.end());
        EXPECT_EQ(std::find(w0.begin(), w0.end(), PlainFrame(mine)), w0.end()) << "track 2 wrote to another device";
        EXPECT_GE(ShowTracks[1].Clock.load(), 8) << "track 2 played its row on its clock";
        EXPECT_EQ(ShowTracks[1].FrameIndex.load(), 0);
        EXPECT_TRUE(TrackDeviceName[1].empty());
    }
}

// A segment row is cut by its show row's Time; the next row starts after it even when its
// Start is earlier, and the last complete frame is held up to a later Start.
TEST_F(ShowTracksTest, RowStartsFollowTheClock) {
    devices.AddController(0);
    const TDrawing a = Frame(10, 10), b = Frame(50, 50);
    PlayingShow.Track1 = {SegmentRow(20, 0, {a}, 1000), FrameListRow(2, 60, {b})};
    ASSERT_TRUE(PlayShow(1ms, true));
    const std::vector<Bytes> w = Writes(0);
    const Bytes fa = PlainFrame(a), fb = PlainFrame(b);
    const auto firstB = std::find(w.begin(), w.end(), fb);
    ASSERT_NE(firstB, w.end());
    // {BlankDelay, 0} right before the frame-list row's frames.
    EXPECT_EQ(*(firstB - 1), (Bytes{7, 0}));
    // The segment frame was held after the row's time, up to the frame-list row's Start:
    // the clock reached 60 before the second row began.
    EXPECT_GE(std::count(w.begin(), firstB, fa), 2);
    EXPECT_GE(ShowTracks[0].Clock.load(), 60 + 2);
}

// FrameHold x Time beyond 32 bits: the row still plays its frame.
TEST_F(ShowTracksTest, LongFrameListRowPlaysItsFrames) {
    devices.AddController(0);
    Detect();
    ShowFrameHold.store(3);
    const TDrawing a = Frame(30, 30);
    PlayingShow.Track1 = {FrameListRow(1'000'000'000, 0, {a})};
    ShowPreviewRunning.store(0);
    std::thread track([] { TrackSequencer(1); });
    Loop ticks(1ms, [] { RaiseShowTicks(); });
    const Bytes fa = PlainFrame(a);
    bool seen = false;
    for (int i = 0; i < 10000 && !seen; ++i) {
        std::this_thread::sleep_for(2ms);
        const std::vector<Bytes> w = Writes(0);
        seen = std::find(w.begin(), w.end(), fa) != w.end();
    }
    StopPlay.store(1);
    track.join();
    EXPECT_TRUE(seen);
}

// A segment track waits for the preview to take its text, but never past a stop, and never
// once no preview runs.
TEST_F(ShowTracksTest, PreviewWaitEndsAtStopAndWhenThePreviewStops) {
    for (const bool stopPreview : {false, true}) {
        SCOPED_TRACE(stopPreview);
        StopPlay.store(0);
        PreviewReady[0].store(0);
        PlayingShow.Track1 = {SegmentRow(1'000'000, 0, {Frame(10, 10)}, 1'000'000)};
        ShowPreviewRunning.store(1);
        auto done = std::async(std::launch::async, [] { TrackSequencer(1); });
        Loop ticks(1ms, [] { RaiseShowTicks(); });
        // The first frame is handed over; nobody takes it.
        for (int i = 0; i < 20000 && PreviewReady[0].load() == 0; ++i) std::this_thread::sleep_for(1ms);
        ASSERT_EQ(PreviewReady[0].load(), 1);
        std::this_thread::sleep_for(20ms);  // the track is now waiting for the preview
        if (stopPreview) {
            ShowPreviewRunning.store(0);
            // The track goes on building frames without the preview.
            const int32_t clock = ShowTracks[0].Clock.load();
            for (int i = 0; i < 20000 && ShowTracks[0].Clock.load() < clock + 20; ++i) std::this_thread::sleep_for(1ms);
            EXPECT_GE(ShowTracks[0].Clock.load(), clock + 20);
        }
        StopPlay.store(1);
        const bool ended = done.wait_for(20s) == std::future_status::ready;
        EXPECT_TRUE(ended);
        ShowPreviewRunning.store(0);  // releases a track that would still wait
        done.wait();
    }
}

// What the preview takes is always a whole frame: every object's line with all its points.
TEST_F(ShowTracksTest, PreviewTakesWholeFrames) {
    constexpr int kObjects = 40, kPoints = 50;
    PlayingShow.Track1 = {SegmentRow(1'000'000, 0, {Frame(10, 10, kObjects, kPoints)}, 1'000'000)};
    ShowPreviewRunning.store(0);  // the track overwrites freely; the taker reads at any time
    std::thread track([] { TrackSequencer(1); });
    int taken = 0, torn = 0;
    {
        Loop ticks(200us, [] { RaiseShowTicks(); });
        // Taken again and again, for a second and at least 50 times (a long while at most).
        const auto start = std::chrono::steady_clock::now();
        std::vector<PreviewPoint> points;
        while (std::chrono::steady_clock::now() < start + 1s || (taken < 50 && std::chrono::steady_clock::now() < start + 20s)) {
            StringList text;
            TakeTrackPreview(0, text);
            if (text.Empty()) {
                std::this_thread::sleep_for(50us);
                continue;
            }
            ++taken;
            bool whole = text.Count() == kObjects;
            for (int i = 0; whole && i < text.Count(); ++i) {
                ParsePreviewLine(text[i], points);
                whole = points.size() == kPoints;
            }
            if (!whole) ++torn;
            std::this_thread::sleep_for(50us);
        }
        StopPlay.store(1);
    }
    track.join();
    EXPECT_GE(taken, 50);
    EXPECT_EQ(torn, 0);
}

// Without any controller the show runs on its clock: rows end, the preview moves, the end comes.
TEST_F(ShowTracksTest, ShowWithoutControllerRunsToItsEnd) {
    PlayingShow.Track1 = {SegmentRow(20, 0, {Frame(10, 10), Frame(20, 20)}, 5), SegmentRow(10, 0, {Frame(30, 30)}, 3)};
    PlayingShow.Track2 = {FrameListRow(4, 0, {Frame(1, 1), Frame(2, 2), Frame(3, 3)})};
    PlayingShow.Track3 = {OtherRow(15, 0)};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PlayShow(1ms, true, 20s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_GE(ShowTracks[0].Clock.load(), 30);
    EXPECT_EQ(ShowTracks[0].RowIndex.load(), 1);
    EXPECT_EQ(ShowTracks[1].FrameIndex.load(), 2);
    EXPECT_GE(ShowTracks[2].Clock.load(), 15);
    EXPECT_GT(previews[0].load(), 1);
    for (const ShowTrackState& t : ShowTracks) EXPECT_EQ(t.Running.load(), 0);
}

// A segment track that has handed a picture over builds its next frame once the preview took
// it, and the preview takes it when a track has asked for a picture (PreviewDirty). A track
// that starts after another has asked leaves that request alone, so no track waits for a
// preview that will not come. The three tracks start together, as the show's start starts
// them; tracks 2 and 3, without rows, are held as they begin until track 1 has handed its
// first picture over, and the preview runs only once they have ended.
TEST_F(ShowTracksTest, ATrackStartingLaterLeavesTheFirstTracksPictureToThePreview) {
    PlayingShow.Track1 = {SegmentRow(10, 0, {Frame(10, 10)}, 10)};
    test::Gate later;
    SetShowTrackBegin([&later](int track) {
        if (track != 0) later.Wait();
    });
    ClearShowTicks();
    ClearPreviewDirty();
    ShowPreviewRunning.store(1);
    for (ShowTrackState& t : ShowTracks) t.Running.store(1);
    std::vector<std::thread> tracks;
    for (int t = 1; t <= kShowTrackCount; ++t) tracks.emplace_back([t] { TrackSequencer(t); });
    // Track 1 hands its first picture over and then waits for the preview, which does not run
    // yet; no tick comes, so it builds nothing more meanwhile.
    bool handedOver = false;
    const auto handOverBy = std::chrono::steady_clock::now() + 20s;
    while (!handedOver && std::chrono::steady_clock::now() < handOverBy) {
        handedOver = PreviewReady[0].load() == 1 && PreviewDirtyRaised();
        if (!handedOver) std::this_thread::sleep_for(1ms);
    }
    later.Open();
    tracks[1].join();
    tracks[2].join();
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(PreviewDirtyRaised()) << "a track that began later took the picture request away";
    bool ended = false;
    {
        Loop ticks(1ms, [] { RaiseShowTicks(); });
        Loop previewLoop(1ms, [this] { previewTimer.Tick(); });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!(ended = !AnyTrackRunning()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        if (!ended) StopPlay.store(1);
        ShowPreviewRunning.store(0);
    }
    tracks[0].join();
    EXPECT_TRUE(ended) << "the show stayed on its first frame";
    EXPECT_GT(previews[0].load(), 0);
}

// Shows started as Show Edit's and Quick play's Play start them (StartShow: the tracks resumed
// one after the other, the ticks from the play controller), with the preview drawing them every
// 2 ms as Show Edit's preview timer does: every show ends, whichever track runs first.
TEST_F(ShowTracksTest, EveryStartedShowEnds) {
    const TSequenceRecord seg = SegmentRow(8, 0, {Frame(10, 10), Frame(20, 20)}, 4);
    struct Case {
        const char* Name;
        std::array<TSequenceTrack, kShowTrackCount> Tracks;
    };
    const Case cases[] = {
        {"one segment track", {TSequenceTrack{seg}, TSequenceTrack{}, TSequenceTrack{}}},
        {"three tracks", {TSequenceTrack{seg}, TSequenceTrack{seg}, TSequenceTrack{FrameListRow(4, 0, {Frame(1, 1)})}}},
        {"a segment track beside a row of another kind", {TSequenceTrack{seg}, TSequenceTrack{OtherRow(4, 0)}, TSequenceTrack{}}},
    };
    constexpr int kPlays = 4;
    for (const bool controllers : {false, true}) {
        if (controllers) {
            for (int n = 0; n < 3; ++n) devices.AddController(n);
        }
        Detect();
        for (const Case& c : cases) {
            for (int play = 0; play < kPlays; ++play) {
                SCOPED_TRACE(std::string(c.Name) + (controllers ? ", with controllers" : ", without controllers") +
                             ", play " + std::to_string(play + 1));
                const std::optional<PlayTicket> ticket = Players().BeginPlay();
                ASSERT_TRUE(ticket);
                PlayingShow.Track1 = c.Tracks[0];
                PlayingShow.Track2 = c.Tracks[1];
                PlayingShow.Track3 = c.Tracks[2];
                ShowPreviewRunning.store(1);
                ASSERT_TRUE(StartShow(*ticket, ShowProgramFolder));
                const auto deadline = std::chrono::steady_clock::now() + 10s;
                bool ended = false;
                while (!ended && std::chrono::steady_clock::now() < deadline) {
                    previewTimer.Tick();
                    ended = !AnyTrackRunning();
                    if (!ended) std::this_thread::sleep_for(2ms);
                }
                ShowPreviewRunning.store(0);
                EXPECT_TRUE(ended) << "stuck at clock " << ShowTracks[0].Clock.load();
                Players().StopAll();
            }
        }
    }
    EXPECT_GT(previews[0].load(), 0);
}

// A frame of one-point objects at the places given. A segment frame of one point is never cut
// short by its row's time (that takes two frame ticks within the frame).
TDrawing Points(std::initializer_list<std::pair<int, int>> at, int kind = 1) {
    TDrawing d;
    for (const auto& [x, y] : at) d.push_back({TPointRecord{x, y, kind, 5, 0, 1}});
    return d;
}

// The writes of a track up to `until` (excluded), headers apart, with each run of equal
// frames counted once.
std::vector<Bytes> FrameRuns(const std::vector<Bytes>& writes, std::vector<Bytes>::const_iterator until) {
    std::vector<Bytes> runs;
    for (auto w = writes.begin(); w != until; ++w) {
        if (w->size() == 2) continue;
        if (runs.empty() || runs.back() != *w) runs.push_back(*w);
    }
    return runs;
}

// After its last frame a row keeps it on its controller until the row's end (here the next
// row's Start, 60), the clock counting the writes: a segment row its last complete frame,
// rebuilt from its preview text; a frame-list row the frame as last built, or an empty write
// when it built none (a frame list whose file was missing, a segment without rows). Nothing is
// played again and no header is sent again.
TEST_F(ShowTracksTest, RowsHoldTheirLastFrameUntilTheirEnd) {
    devices.AddController(0);
    steppedTicks = true;
    ShowFrameHold.store(1);
    // Points of Kind 2: the chain marks them in the status byte, the rebuilt frame does not.
    const TDrawing a = Points({{10, 10}}, 2), b = Points({{60, 60}}, 2), next = Points({{200, 200}});
    const Bytes fa = PlainFrame(a), fb = PlainFrame(b), fNext = PlainFrame(next);
    Bytes rebuiltB = fb;
    for (size_t i = 1; i < rebuiltB.size(); i += 4) rebuiltB[i] &= static_cast<uint8_t>(~2);
    ASSERT_NE(rebuiltB, fb);
    struct Case {
        const char* Name;
        TSequenceRecord Row;
        int Headers;
        std::vector<Bytes> Runs;  // what the row sends, the held frame last
    };
    const Case cases[] = {
        {"a segment without rows", SegmentRow(10, 0, {}, 1), 0, {Bytes{}}},
        {"segment rows", SegmentRow(20, 0, {a, b}, 1), 2, {fa, fb, rebuiltB}},
        {"a frame list", FrameListRow(10, 0, {a, b}), 1, {fa, fb}},
        {"a frame list whose file was missing", FrameListRow(10, 0, {}), 1, {Bytes{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        devices.ClearLog(0);
        StopPlay.store(0);
        PlayingShow.Track1 = {c.Row, FrameListRow(5, 60, {next})};
        ASSERT_TRUE(PlayShow(500us, true));
        const std::vector<Bytes> w = Writes(0);
        const auto nextRow = std::find(w.begin(), w.end(), fNext);
        ASSERT_NE(nextRow, w.end());
        ASSERT_EQ(*(nextRow - 1), (Bytes{7, 0})) << "the next row's header";
        const auto rowEnd = nextRow - 1;
        EXPECT_EQ(std::count_if(w.begin(), rowEnd, [](const Bytes& b) { return b.size() == 2; }), c.Headers);
        EXPECT_EQ(FrameRuns(w, rowEnd), c.Runs);
        EXPECT_GE(ShowTracks[0].Clock.load(), 65) << "the next row began at its Start";
    }
}

// A frame-list row shows its frames in order, each for FrameHold frame ticks, and ends when
// the clock has passed FrameHold x Time after its start (about, as frame ticks are not
// counted while a frame starts).
TEST_F(ShowTracksTest, FrameListRowsLastFrameHoldTimesTheirTime) {
    devices.AddController(0);
    steppedTicks = true;
    std::vector<TDrawing> frames;
    for (int i = 0; i < 10; ++i) frames.push_back(Points({{20 * i, 50}}));
    for (const int hold : {1, 3}) {
        SCOPED_TRACE(hold);
        devices.ClearLog(0);
        StopPlay.store(0);
        ShowFrameHold.store(hold);
        PlayingShow.Track1 = {FrameListRow(10, 0, frames)};
        ASSERT_TRUE(PlayShow(500us, true));
        const int32_t clock = ShowTracks[0].Clock.load();
        EXPECT_GE(clock, hold * 10 - 1);
        EXPECT_LE(clock, hold * 10 + 1);
        const std::vector<Bytes> w = Writes(0);
        const std::vector<Bytes> runs = FrameRuns(w, w.end());
        ASSERT_FALSE(runs.empty());
        ASSERT_LE(runs.size(), frames.size());
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], PlainFrame(frames[i])) << i;
    }
}

// Rnd1 on a frame-list row: the colours shift by one palette step every 121 points sent, the
// same frame sent again included.
TEST_F(ShowTracksTest, FrameListColoursStepEvery121PointsUnderRnd1) {
    devices.AddController(0);
    Detect();
    ShowColorMode.store(kColorModeRnd1);
    ShowTracks[0].CycleCounters = {};
    TDrawing frame(1);
    for (int i = 0; i < 50; ++i) frame[0].push_back(TPointRecord{100, 50 + i, 1, 1, 0, static_cast<uint8_t>(i == 0)});
    PlayingShow.Track1 = {FrameListRow(1'000'000, 0, {frame})};
    constexpr size_t kPoints = 700;
    const auto pointsSent = [&] {
        std::vector<uint8_t> colours;
        for (const Bytes& w : Writes(0))
            if (w.size() > 2)
                for (size_t i = 0; i < w.size(); i += 4) colours.push_back(w[i]);
        return colours;
    };
    std::thread track([] { TrackSequencer(1); });  // no ticks: the frame is held and sent again
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pointsSent().size() < kPoints && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    StopPlay.store(1);
    track.join();
    const std::vector<uint8_t> colours = pointsSent();
    ASSERT_GE(colours.size(), kPoints);
    // The colour byte of point n (0-based) of the frame under the cycle value given.
    const auto colourAt = [&](size_t n, int cycle) {
        PointChain chain;
        chain.BeginPass(ChainSettings{}, cycle);
        chain.Run(frame[0][n % frame[0].size()], kColorModeRnd1, cycle);
        return chain.Frame().Data()[0];
    };
    for (size_t n = 0; n < kPoints; ++n) {
        const int cycle = static_cast<int>(n / 121);
        ASSERT_EQ(colours[n], colourAt(n, cycle)) << "point " << n + 1;
    }
    EXPECT_NE(colourAt(1, 0), colourAt(1, 1));
}

// A segment row plays its rows with the effects of its segment file, found in the Section
// folder as the row's content is (letter case ignored); a row's name that would leave the
// Section folder reads no effects, wherever such a file lies.
TEST_F(ShowTracksTest, SegmentRowsPlayTheEffectsOfTheirFileFromTheSectionFolder) {
    devices.AddController(0);
    // leftm:40 moves every point by 4 x 40 - 255 = -95 across.
    const std::string effects = "[EffectList]\r\nEffectName=Shift\r\nleftm:40\r\n";
    WriteFile("Section/Fx.sec", effects);
    WriteFile("Section/s.sec", effects);
    WriteFile("outside.sec", effects);
    struct Case {
        const char* Name;
        std::string FileName;
        std::string EffectName;
        int X;  // of the point sent for (10, 10)
    };
    const Case cases[] = {
        {"the file as the row names it", "s.sec", "Shift", 245 - 95},
        {"a file whose name has capitals", "fx.sec", "Shift", 245 - 95},
        {"the effect named in other letters", "s.sec", "SHIFT", 245 - 95},
        {"no effect", "s.sec", "null", 245},
        {"a name leaving the Section folder", "../outside.sec", "Shift", 245},
        {"an absolute path", ShowProgramFolder + "outside.sec", "Shift", 245},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        devices.ClearLog(0);
        StopPlay.store(0);
        TSequenceRecord row = SegmentRow(4, 0, {Points({{10, 10}})}, 4, c.EffectName);
        row.FileName = c.FileName;
        PlayingShow.Track1 = {row};
        ASSERT_TRUE(PlayShow(1ms, true));
        const std::vector<Bytes> w = Writes(0);
        const auto frame = std::find_if(w.begin(), w.end(), [](const Bytes& b) { return b.size() == 4; });
        ASSERT_NE(frame, w.end());
        EXPECT_EQ((*frame)[2], c.X);
        EXPECT_EQ((*frame)[3], 245);
    }
}

// Without a controller to take its frames, a track waits for each the time its points would
// take to scan at the speed byte of its own header (21 for segment rows, 0 for frame lists),
// not at the Setting window's scan speed, so it keeps in step with the tracks that have one.
TEST_F(ShowTracksTest, ATrackWithoutAControllerWaitsAtItsOwnHeadersSpeed) {
    devices.AddController(2);  // only track 3 has one
    OutputSettings.ScanSpeed.store(200);  // 12,000 points a second, far slower than the headers'
    std::mutex lock;
    std::array<std::vector<std::chrono::nanoseconds>, kShowTrackCount> waits;
    SetShowTrackWait([&](int track, std::chrono::nanoseconds wait) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            waits[track].push_back(wait);
        }
        std::this_thread::sleep_for(50us);
    });
    TDrawing frame(1);
    for (int i = 0; i < 100; ++i) frame[0].push_back(TPointRecord{100, 50 + i, 1, 2, 0, static_cast<uint8_t>(i == 0)});
    PlayingShow.Track1 = {SegmentRow(10, 0, {frame}, 10)};
    PlayingShow.Track2 = {FrameListRow(5, 0, {frame})};
    PlayingShow.Track3 = {FrameListRow(5, 0, {frame})};
    ASSERT_TRUE(PlayShow(1ms, true));
    SetShowTrackWait({});
    const std::chrono::nanoseconds full[] = {UntakenFrameWait(400, 21), UntakenFrameWait(400, 0)};
    ASSERT_NE(full[0], UntakenFrameWait(400, 200));
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t + 1);
        ASSERT_FALSE(waits[t].empty());
        // The whole frame's wait; a frame cut short by its row's time waits less.
        EXPECT_EQ(*std::max_element(waits[t].begin(), waits[t].end()), full[t]);
    }
    EXPECT_TRUE(waits[2].empty()) << "track 3's controller paced it";
}

}  // namespace
}  // namespace vantoro
