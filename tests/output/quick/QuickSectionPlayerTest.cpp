// Quick play's section player: the segment file loaded with its effects, rows sent through the
// segment's effects under Quick play's colour mode, and the natural end by play mode, on a
// simulated controller and without one. The test stands in for the window's tick and preview
// timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "output/chain/ColorIndex.h"
#include "output/chain/PointChain.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayTestSupport.h"
#include "output/quick/QuickPlayers.h"
#include "output/quick/QuickSectionPlayer.h"
#include "support/NeutralOutput.h"

namespace vantoro::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts one point through a fresh chain with default settings and takes the colour byte of its
// packet. Expected frames can so be written with colour indices, and the byte for an index comes
// from the chain itself. The index is a separate argument, so the 1 in the record is not the
// colour under test.
std::uint8_t ColourByteOf(int index) {
    PointChain chain;
    chain.BeginPass(ChainSettings{}, 0);
    return chain.FinishInverted({0, 0}, TPointRecord{0, 0, 0, 1, 0, 0}, index, 0).Packet.Colour;
}

// A segment of two rows of one point each (colours 5 and 6), the first with effect "Spin".
std::string Segment(const std::string& effects) {
    // Both rows have Time 2. Row 0 names the effect "Spin" with colour mode 257, row 1 names
    // "null" with 258. The effect text is appended unchanged, so an empty argument gives a segment
    // without an effect section.
    return "[SectionContent]\r\n0|2|Spin|257|\r\n1|2|null|258|\r\n[DrawingList]\r\nDrawingName=0\r\n"
           "100,50,0,5,0,0|\r\nDrawingName=1\r\n120,30,0,6,0,0|\r\n" +
           effects;
}

class QuickSectionPlayerTest : public PlayFixture {
protected:
    // The play flags and Quick play settings are global and outlive a test, so each one used here
    // is put back before the player is registered.
    void SetUp() override {
        PlayFixture::SetUp();
        UseNeutralOutput();
        LoopPlay.store(0);
        PausePlay.store(0);
        ForcePointFlag.store(0);
        QuickColorMode.store(kColorModeAuto);
        QuickEffects.ColorSpeed.store(30);
        folder = std::filesystem::temp_directory_path() /
                 ("vantoro-qsec-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Registered once, while both lists are still empty; Start fills these same members before
        // each play.
        RegisterSectionPlayer(rows, effects, [this] { NaturalEnd(); });
        // Takes the place of the preview timer: it clears the dirty flag about every 100
        // microseconds until quit is raised.
        previewer = std::thread([this] {
            while (!quit.load()) {
                if (PreviewDirtyRaised()) ClearPreviewDirty();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        // Comes last, so that requests logged during the set-up are not taken for frames of the
        // test.
        devices.ClearLog(0);
    }

    void TearDown() override {
        // Must precede the join, as the previewer's loop ends only on this flag.
        quit.store(true);
        previewer.join();
        std::filesystem::remove_all(folder);
        PlayFixture::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        // Binary mode keeps each "\r\n" as written. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::vector<Bytes> Frames() const {
        // A point is sent as a four-byte packet, so a frame is a non-empty write whose length is a
        // multiple of four. Other requests in the log are passed over.
        std::vector<Bytes> frames;
        for (const LoggedRequest& r : devices.Requests(0))
            if (r.Kind == 'W' && !r.Bytes.empty() && r.Bytes.size() % 4 == 0) frames.push_back(r.Bytes);
        return frames;
    }

    // The window's part: the next segment by play mode, loaded and played.
    void NaturalEnd() {
        // An empty result ends the chain of plays. Otherwise the selection moves before Start,
        // which plays whatever is selected.
        const std::optional<int> next = NextPlayItem(mode, selected, static_cast<int>(files.size()));
        if (!next) return;
        selected = *next;
        Start();
    }

    void Start() {
        // Noted before loading, so played holds each attempted start in order. A failed ASSERT
        // below returns from Start only; the caller goes on.
        played.push_back(selected);
        LoadSectionForPlay(files[selected], rows, effects);
        const auto ticket = Players().BeginPlay();
        ASSERT_TRUE(ticket);
        mythread& worker = Players().CreatePlayThread(*ticket);
        // The job and a cleared tick have to be in place before Resume, since the worker may run
        // from that moment on.
        worker.PlayJob = PlayJobCode::Section;
        QuickFrameTick.store(0);
        Players().StartFrameTicks(worker, QuickFrameTick, std::chrono::milliseconds(3), std::chrono::milliseconds(3));
        ASSERT_TRUE(Players().Resume(worker));
    }

    std::filesystem::path folder;
    std::vector<TSectionRecord> rows;
    SectionEffectList effects;
    std::vector<std::string> files;
    int mode = QuickPlayMode::Single;
    int selected = 0;
    std::vector<int> played;
    std::atomic<bool> quit{false};
    std::thread previewer;
};

TEST_F(QuickSectionPlayerTest, LoadsRowsAndEffectsAndAMissingFileLoadsNothing) {
    const std::string path =
        Write("a.sec", Segment("[EffectList]\r\nEffectName=spin\r\nhb:10\r\nupm:5\r\nEffectName=two\r\nco:250\r\n"));
    ASSERT_TRUE(LoadSectionForPlay(path, rows, effects));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(effects.Names, (std::vector<std::string>{"spin", "two"}));
    // The lookup ignores case: "SPIN" finds the stored "spin". That is how a row naming "Spin"
    // reaches its effect.
    EXPECT_EQ(effects.Find("SPIN"), 0);
    EXPECT_EQ(effects.Find("null"), -1);
    EXPECT_EQ(effects.Programs[0].Ops.size(), 1u);  // the move key is left out
    // An effect without a "co" key has speed -1; the second one takes its 250.
    EXPECT_EQ(effects.ColorSpeeds, (std::vector<int>{-1, 250}));

    EXPECT_FALSE(LoadSectionForPlay((folder / "gone.sec").string(), rows, effects));
    // The rows of the earlier successful load are gone, so a failed load leaves nothing old to be
    // played.
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(LoadSectionForPlay("", rows, effects));

    // Without "[EffectList]" the effects are looked for from the first line: there are none.
    ASSERT_TRUE(LoadSectionForPlay(Write("b.sec", Segment("")), rows, effects));
    EXPECT_TRUE(effects.Names.empty());
}

TEST_F(QuickSectionPlayerTest, RowsFollowTheWindowsColourModeAndTheirEffects) {
    struct Case {
        const char* Name;
        int Mode;
        std::string Effects;
        std::vector<int> Indices;  // of the first and the second row's point
        int ColorSpeed;
    };
    // The stored colours are 5 and 6. Under Auto the first row keeps 5 and the second becomes 7;
    // fixed mode 4 gives 4 for both, whatever the rows say.
    const Case cases[] = {
        {"Auto takes each row's mode", kColorModeAuto, "", {5, 7}, 30},  // Rnd1 with cycle 0: 6 + 1
        {"a fixed window mode", 4, "", {4, 4}, 30},
        {"a mode no rule covers is unlit", 300, "", {0, 0}, 30},
        {"a move key changes nothing; co sets CH speed", kColorModeAuto,
         "[EffectList]\r\nEffectName=Spin\r\nupm:200\r\nco:250\r\n", {5, 7}, 250},
    };
    for (const Case& c : cases) {
        files = {Write("s.sec", Segment(c.Effects))};
        QuickColorMode.store(c.Mode);
        // Set again for each case, because a segment with "co" overwrites it and the value is
        // compared below.
        QuickEffects.ColorSpeed.store(30);
        selected = 0;
        devices.ClearLog(0);
        Start();
        ASSERT_TRUE(WaitForEnd()) << c.Name;
        Players().RunQueuedInterfaceWork();
        const std::vector<Bytes> frames = Frames();
        ASSERT_FALSE(frames.empty()) << c.Name;
        // A packet is colour, 0, 255 - X, 255 - Y: the point (100, 50) gives 155, 205 and (120,
        // 30) gives 135, 225. A row's frame may be sent repeatedly, so only the first and last
        // writes are compared.
        EXPECT_EQ(frames.front(), (Bytes{ColourByteOf(c.Indices[0]), 0, 155, 205})) << c.Name;
        EXPECT_EQ(frames.back(), (Bytes{ColourByteOf(c.Indices[1]), 0, 135, 225})) << c.Name;
        EXPECT_EQ(QuickEffects.ColorSpeed.load(), c.ColorSpeed) << c.Name;
    }
}

// The first row lasts Time + 1 ticks, every later row Time: the tick that ends a row stays
// raised and is counted again by the next. A later row of Time 0 passes that tick on at once.
TEST_F(QuickSectionPlayerTest, RowsLastTheirTimeInTicks) {
    auto row = [](int32_t time, bool empty) {
        TSectionRecord r;
        r.Num = "0";
        r.Time = time;
        r.EffectName = "null";
        r.Color = kColorModeAuto;
        TDrawing frame;
        // An empty row keeps its drawing without objects. It still has to last its Time.
        if (!empty) frame.push_back({TPointRecord{100, 50, 0, 5, 5, 0}});
        r.FrameDrawing = SharedDrawing(std::move(frame));
        return r;
    };
    // Each row counts Time + 1 ticks, and each after the first inherits one: 4 + 1 = 5 new ticks,
    // then 6 + 1 - 1 = 6, 0 + 1 - 1 = 0 and 3 + 1 - 1 = 3. This local list hides the fixture's
    // played.
    const std::vector<TSectionRecord> played{row(4, false), row(6, false), row(0, false), row(3, true)};
    std::map<int, int> ticksInRow;
    std::atomic<bool> done{false};
    QuickFrameTick.store(0);
    QuickSectionRowIndex.store(0);  // a tick before the first row start falls in row 0
    // The player is called directly here, without BeginPlay, so the stop flag is lowered by hand.
    StopPlay.store(0);
    std::thread worker([&] {
        EXPECT_TRUE(SectionPlayerRun(played, SectionEffectList{}));
        done.store(true);
    });
    std::thread ticker([&] {
        while (!done.load()) {
            // A new tick is raised only once the last was consumed, so none is lost. It is counted
            // before it is raised; afterwards the player could already have moved to another row.
            if (QuickFrameTick.load() == 0) {
                ++ticksInRow[QuickSectionRowIndex.load()];
                QuickFrameTick.store(1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    worker.join();
    // The map has no lock: only the ticker touches it until this join, and the checks read it
    // afterwards.
    ticker.join();
    StopPlay.store(1);
    EXPECT_EQ(ticksInRow[0], 5);
    EXPECT_EQ(ticksInRow[1], 6);
    EXPECT_EQ(ticksInRow[2], 0);
    EXPECT_EQ(ticksInRow[3], 3);
}

TEST_F(QuickSectionPlayerTest, NaturalEndChoosesTheNextSegmentByPlayMode) {
    struct Case {
        int Mode, Selected;
        std::vector<int> Played;
        bool Controller;
    };
    // With three files, index 2 is the last: InOrder ends there, while LoopInOrder goes on to 0.
    const Case cases[] = {
        {QuickPlayMode::Single, 1, {1}, true},            {QuickPlayMode::Single, 2, {2}, false},
        {QuickPlayMode::SingleLoop, 1, {1, 1, 1}, true},  {QuickPlayMode::SingleLoop, 2, {2, 2}, false},
        {QuickPlayMode::InOrder, 1, {1, 2}, true},        {QuickPlayMode::InOrder, 2, {2}, false},
        {QuickPlayMode::LoopInOrder, 1, {1, 2, 0}, true}, {QuickPlayMode::LoopInOrder, 2, {2, 0}, false},
    };
    files = {Write("a.sec", Segment("")), Write("b.sec", Segment("")), Write("c.sec", Segment(""))};
    for (const Case& c : cases) {
        SetMasterDeviceName(c.Controller ? "ezusb-0" : "");
        mode = c.Mode;
        selected = c.Selected;
        played.clear();
        Start();
        RunPlays(played, c.Played.size());
        // Looping modes do not end by themselves. Waiting and then running the queued work keeps a
        // leftover natural end from starting a play in the next case.
        Players().Stop();
        ASSERT_TRUE(WaitForEnd());
        Players().RunQueuedInterfaceWork();
        // A loop may start further plays before the Stop takes hold, so more than expected is
        // allowed and cut off below. Single and InOrder must match exactly.
        ASSERT_GE(played.size(), c.Played.size()) << "mode " << c.Mode;
        if (c.Mode == QuickPlayMode::Single || c.Mode == QuickPlayMode::InOrder) EXPECT_EQ(played.size(), c.Played.size()) << "mode " << c.Mode;
        played.resize(c.Played.size());
        EXPECT_EQ(played, c.Played) << "mode " << c.Mode << " from " << c.Selected;
    }

    // A Stop after the segment ended by itself, before the interface ran its next step.
    mode = QuickPlayMode::LoopInOrder;
    selected = 0;
    played.clear();
    Start();
    // Waits without running events, so the natural end is still queued when Stop comes.
    // LoopInOrder would go on to segment 1; the list staying at {0} shows that the Stop cancels
    // it.
    ASSERT_TRUE(WaitWithoutEvents([] { return !Players().Running(); }));
    Players().Stop();
    Players().RunQueuedInterfaceWork();
    EXPECT_EQ(played, std::vector<int>{0});
}

}  // namespace
}  // namespace vantoro::test
