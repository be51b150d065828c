// Quick play's widget-free rules: the next item at a natural end by play mode, the live
// effects of the ten sliders, the colour mode in force, and the play-list preparations of
// drawings and ILDA files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "output/chain/ColorIndex.h"
#include "output/quick/QuickPlayers.h"

namespace vantoro {
namespace {

TEST(QuickPlayRules, NextItemByPlayModeForLastAndMiddleItems) {
    struct Case {
        int Mode, Selected, Count;
        std::optional<int> Next;
    };
    const Case cases[] = {
        {QuickPlayMode::Single, 1, 4, std::nullopt},      {QuickPlayMode::Single, 3, 4, std::nullopt},
        {-1, 1, 4, std::nullopt},                         {QuickPlayMode::SingleLoop, 1, 4, 1},
        {QuickPlayMode::SingleLoop, 3, 4, 3},             {QuickPlayMode::InOrder, 1, 4, 2},
        {QuickPlayMode::InOrder, 3, 4, std::nullopt},     {QuickPlayMode::LoopInOrder, 1, 4, 2},
        {QuickPlayMode::LoopInOrder, 3, 4, 0},            {QuickPlayMode::LoopInOrder, 0, 1, 0},
        {QuickPlayMode::InOrder, 0, 1, std::nullopt},     {4, 1, 4, std::nullopt},
        // nothing selected, or nothing to choose from: the play ends there
        {QuickPlayMode::SingleLoop, -1, 4, std::nullopt}, {QuickPlayMode::LoopInOrder, -1, 4, std::nullopt},
        {QuickPlayMode::LoopInOrder, 0, 0, std::nullopt}, {QuickPlayMode::InOrder, 5, 4, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextPlayItem(c.Mode, c.Selected, c.Count), c.Next)
            << "mode " << c.Mode << " selected " << c.Selected << " of " << c.Count;
}

// One slider set, the others at 0; `points` points of a frame of `total` points run.
struct SliderCase {
    const char* Name;
    int QuickEffectValues::*Slider;
    int Value;
    int Points;
    bool Paused;
    int (*Read)(const LiveEffects&);
    int Expected;
};

int Angle(const LiveEffects& e) { return e.Phases.RotationAngle; }
int HStretch(const LiveEffects& e) { return e.Phases.HStretchPhase; }
int VStretch(const LiveEffects& e) { return e.Phases.VStretchPhase; }
int HRotate(const LiveEffects& e) { return e.Phases.HRotatePhase; }
int VRotate(const LiveEffects& e) { return e.Phases.VRotatePhase; }
int HMove(const LiveEffects& e) { return e.Phases.HMovePhase; }
int VMove(const LiveEffects& e) { return e.Phases.VMovePhase; }
int Zoom(const LiveEffects& e) { return e.Phases.ZoomAmount; }
int Cycle(const LiveEffects& e) { return e.Cycle; }
int SlowDraw(const LiveEffects& e) { return e.SlowDrawCount; }

TEST(QuickPlayRules, LiveEffectsFollowTheSliders) {
    using V = QuickEffectValues;
    const SliderCase cases[] = {
        {"rotation 127 is a whole turn", &V::Rotation, 127, 1, false, Angle, 0},
        {"rotation 64", &V::Rotation, 64, 1, false, Angle, 181},
        {"rotation 191 turns at every point", &V::Rotation, 191, 5, false, Angle, 5},
        {"rotation 128 turns every 64 points", &V::Rotation, 128, 63, false, Angle, 0},
        {"rotation 128 after 64 points", &V::Rotation, 128, 64, false, Angle, 1},
        {"rotation 255 turns back", &V::Rotation, 255, 2, false, Angle, 358},
        {"rotation 192 turns back every 64", &V::Rotation, 192, 64, false, Angle, 359},
        {"rotation stands while paused", &V::Rotation, 191, 5, true, Angle, 0},
        {"slow draw counts up", &V::SlowDraw, 255, 3, false, SlowDraw, 3},
        {"slow draw restarts past the total", &V::SlowDraw, 255, 5, false, SlowDraw, 0},
        {"slow draw off shows all", &V::SlowDraw, 0, 1, false, SlowDraw, 4},
        {"h-stretch fixed", &V::HStretch, 100, 1, false, HStretch, 400},
        {"v-stretch runs", &V::VStretch, 255, 7, false, VStretch, 7},
        {"h-rotate fixed", &V::HRotate, 64, 1, false, HRotate, 128},
        {"v-rotate runs forward", &V::VRotate, 191, 3, false, VRotate, 3},
        {"h-rotate runs back", &V::HRotate, 255, 1, false, HRotate, 255},
        {"h-move fixed", &V::HMove, 127, 1, false, HMove, 508},
        {"v-move runs back", &V::VMove, 255, 1, false, VMove, 509},
        {"colour speed 255 steps at every point", &V::ColorSpeed, 255, 5, false, Cycle, 5},
        {"colour speed 0 waits 256 points", &V::ColorSpeed, 0, 255, false, Cycle, 0},
        {"colour speed 0 after 256 points", &V::ColorSpeed, 0, 256, false, Cycle, 1},
        {"colour stands while paused", &V::ColorSpeed, 255, 5, true, Cycle, 0},
        {"zoom 0 keeps the size", &V::Zoom, 0, 1, false, Zoom, 127},
        {"zoom 1 shrinks", &V::Zoom, 1, 1, false, Zoom, 1},
        {"zoom breathes", &V::Zoom, 255, 3, false, Zoom, 3},
        {"zoom shrinks step by step", &V::Zoom, 211, 2, false, Zoom, 125},
        {"zoom grows step by step", &V::Zoom, 169, 4, false, Zoom, 4},
    };
    for (const SliderCase& c : cases) {
        LiveEffects effects;
        effects.JobStart();
        effects.Phases.ZoomCounter = 0;
        QuickEffectValues v;
        v.*c.Slider = c.Value;
        for (int i = 0; i < c.Points; ++i) effects.Point(v, c.Paused, 4);
        EXPECT_EQ(c.Read(effects), c.Expected) << c.Name;
    }
}

TEST(QuickPlayRules, JobStartKeepsOnlyTheZoom) {
    LiveEffects effects;
    effects.Phases = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    effects.Cycle = 7;
    effects.Counters.fill(3);
    effects.JobStart();
    EXPECT_EQ(effects.Phases.RotationAngle + effects.Phases.HStretchPhase + effects.Phases.VMovePhase, 0);
    EXPECT_EQ(effects.Phases.ZoomAmount, 80);
    EXPECT_EQ(effects.Phases.ZoomCounter, 90);
    EXPECT_EQ(effects.Cycle, 0);
    EXPECT_EQ(effects.Counters[LiveEffects::kZoom], 0);
}

TEST(QuickPlayRules, ColourModesOutsideTheirRangeGiveUnlitPoints) {
    for (int mode : {-1, 261, 1000, INT32_MIN}) EXPECT_EQ(ColorIndexStage(QuickModeInForce(mode), 9, 3, 4), 0) << mode;
    for (int mode : {0, 5, 256, kColorModeAuto, kColorModeRnd1, kColorModeRnd3})
        EXPECT_EQ(QuickModeInForce(mode), mode);
}

class QuickPreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vantoro-quick-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    static TILDAimage Image(std::vector<std::vector<TPointRecord>> frames) {
        TILDAimage image;
        for (auto& points : frames) {
            TILDAframe f;
            f.PointCount = static_cast<int32_t>(points.size());
            f.Points = std::move(points);
            image.IldaFrames.push_back(std::move(f));
        }
        return image;
    }

    std::filesystem::path folder;
};

TEST_F(QuickPreparationTest, DrawingPlayListIsClampedAndAMissingFilePlaysNothing) {
    TDrawing drawing{{TPointRecord{-5, 300, 2, 7, 0, 3}, TPointRecord{40, 50, 0, 0, 1, 0}}};
    WriteDrawingFile(Path("a.ddr"), drawing, 1);
    TDrawing objects, frames;
    ASSERT_TRUE(PrepareDrawingFrames(Path("a.ddr"), objects, frames));
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), 2u);
    EXPECT_EQ(frames[0][0], (TPointRecord{0, 255, 2, 7, 7, 1}));
    EXPECT_EQ(frames[0][1], (TPointRecord{40, 50, 0, 0, 0, 0}));

    // A name whose file is gone plays nothing, not the drawing read before.
    EXPECT_FALSE(PrepareDrawingFrames(Path("gone.ddr"), objects, frames));
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(objects.empty());
    EXPECT_FALSE(PrepareDrawingFrames("", objects, frames));
    EXPECT_TRUE(frames.empty());
}

TEST_F(QuickPreparationTest, IldaImagesHaveOneOwnerEachAndAMissingFilePlaysNothing) {
    WriteIldaFile(Path("a.ild"), Image({{TPointRecord{-128, 127, 0, 5, 0, 0}, TPointRecord{127, -128, 0, 6, 0, 1}},
                                        {TPointRecord{0, 0, 0, 1, 0, 0}}}));
    TILDAimage ilda, preview;
    std::vector<TDrawObject> frames;
    IldaPreparation r = PrepareIldaFrames(Path("a.ild"), false, ilda, preview, frames);
    EXPECT_TRUE(r.HasFrames);
    EXPECT_FALSE(r.ReadError);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][0].X, 0);
    EXPECT_EQ(frames[0][0].Y, 255);
    EXPECT_EQ(frames[0][1].X, 255);
    EXPECT_EQ(frames[0][1].Y, 0);
    EXPECT_EQ(frames[0][1].Blank, 1);

    // The preview's image is its own: emptying one leaves the other whole (and neither is
    // freed twice when both go).
    ilda.IldaFrames.clear();
    ASSERT_EQ(preview.IldaFrames.size(), 2u);
    EXPECT_EQ(preview.IldaFrames[1].Points.size(), 1u);

    // With "ILD Preview" ticked the preview's image is played and the file is not read.
    preview = Image({{TPointRecord{1, 2, 0, 3, 0, 0}}});
    r = PrepareIldaFrames(Path("gone.ild"), true, ilda, preview, frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0].X, 129);

    // A missing file plays nothing rather than the frames of the last play.
    r = PrepareIldaFrames(Path("gone.ild"), false, ilda, preview, frames);
    EXPECT_FALSE(r.HasFrames);
    EXPECT_FALSE(r.ReadError);
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(preview.IldaFrames.empty());
}

TEST_F(QuickPreparationTest, AnIldaFileCutShortReportsAReadErrorAndPlaysWhatWasRead) {
    std::string bytes = BuildIldaFile(Image({{TPointRecord{1, 1, 0, 1, 0, 0}}, {TPointRecord{2, 2, 0, 1, 0, 0}}}));
    bytes.resize(bytes.size() - 36);  // the end header and a part of the second frame
    std::ofstream(Path("cut.ild"), std::ios::binary) << bytes;
    TILDAimage ilda, preview;
    std::vector<TDrawObject> frames;
    const IldaPreparation r = PrepareIldaFrames(Path("cut.ild"), false, ilda, preview, frames);
    EXPECT_TRUE(r.ReadError);
    EXPECT_TRUE(r.HasFrames);
    EXPECT_EQ(frames.size(), 1u);
}

// Each damaged file is reported once in a play chain, counting the preview's report made
// before the chain's Play; a new Play starts a new chain, and a mended file may be reported again.
TEST(QuickPlayRules, ReadErrorIsReportedOncePerFileInAChain) {
    IldaReadErrorNotice notice;
    const IldaPreparation bad{true, true};
    const IldaPreparation good{true, false};
    enum Who { Play, Chain, Preview };  // Play: the operator's, beginning a chain
    struct Step {
        Who By;
        const char* Path;
        IldaPreparation Read;
        bool Reported;
    };
    const Step steps[] = {
        // Two damaged files in a looping chain: each once.
        {Play, "a.ild", bad, true},   {Chain, "b.ild", bad, true},   {Chain, "c.ild", good, false},
        {Chain, "a.ild", bad, false}, {Chain, "b.ild", bad, false},  {Chain, "a.ild", bad, false},
        // A new Play: a new chain.
        {Play, "a.ild", bad, true},   {Chain, "a.ild", bad, false},
        // The preview reports a file once while it loads it again and again; its report counts
        // for the Play that follows, and for that chain only.
        {Preview, "b.ild", bad, true}, {Preview, "b.ild", bad, false}, {Play, "b.ild", bad, false},
        {Chain, "a.ild", bad, true},
        // While a chain plays, the preview leaves the files the chain reported, and what it
        // reports the chain does not report again.
        {Preview, "a.ild", bad, false}, {Preview, "c.ild", bad, true}, {Chain, "c.ild", bad, false},
        {Play, "b.ild", bad, true},
        // Mended, then damaged again.
        {Chain, "b.ild", good, false}, {Chain, "b.ild", bad, true},
        // The preview alone: a file again after another.
        {Preview, "a.ild", bad, true}, {Preview, "d.ild", bad, true}, {Preview, "a.ild", bad, true},
    };
    for (const Step& s : steps) {
        if (s.By == Play) notice.BeginChain();
        EXPECT_EQ(notice.Note(s.Path, s.Read, s.By == Preview), s.Reported) << s.By << " " << s.Path;
    }
}

}  // namespace
}  // namespace vantoro
