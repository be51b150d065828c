// The show's tracks on simulated controllers, with the test standing in for Show Edit's tick
// timer and preview timer: each track on its own controller with its own headers, rows ended
// on the clock, the preview hand-over, and the show without any controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PointChain.h"
#include "output/chain/PreviewLine.h"
#include "output/devices/DeviceScan.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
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

TSequenceRecord SegmentRow(int32_t time, int32_t start, std::vector<TDrawing> frames, int32_t rowTime) {
    TSequenceRecord r;
    r.FileName = "s.sec";
    r.Time = time;
    r.Start = start;
    for (TDrawing& f : frames) {
        TSectionRecord s;
        s.Num = "0";
        s.Time = rowTime;
        s.EffectName = "null";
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
            ShowTracks[t].Running.store(0);
        }
        ClearShowTicks();
        PlayingShow = TSequence{};
        SetDetectedDevices({});
    }
    void TearDown() override {
        SetDetectedDevices({});
        StopPlay.store(1);
        ShowPreviewRunning.store(0);
        PlayingShow = TSequence{};
    }

    // Plays the three tracks of PlayingShow to their end, with ticks every `tick` and, when
    // `preview`, a preview taking the segment tracks' texts. False when the show did not end
    // within `limit` (it is then stopped).
    bool PlayShow(std::chrono::microseconds tick, bool preview, std::chrono::seconds limit = 20s) {
        if (scanBeforePlay) Detect();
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
            Loop ticks(tick, [] { RaiseShowTicks(); });
            Loop previewLoop(1ms, [this, preview] {
                if (!preview) return;
                for (int t = 0; t < kShowTrackCount; ++t) {
                    if (PreviewReady[t].load(std::memory_order_acquire) == 0) continue;
                    StringList text;
                    TakeTrackPreview(t, text);
                    if (!text.Empty()) ++previews[t];
                }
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

    test::SimulatedDevices devices;
    std::array<std::atomic<int>, kShowTrackCount> previews{};
    bool scanBeforePlay = true;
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
            if (w.size() == 2) EXPECT_EQ(w, c.Header);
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

}  // namespace
}  // namespace vantoro
