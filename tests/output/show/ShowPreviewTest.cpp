// The show preview: what the running tracks output drawn into the picture of all tracks and
// each track's quarter-scale picture, with the platform canvas's dots and lines, the levels and
// offsets of the output settings, the show's colour mode, the operator's inversion, and the
// segment tracks' texts turned back.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayState.h"
#include "output/show/ShowPreview.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "support/NeutralOutput.h"

namespace vantoro {
namespace {

// QRgb is alpha, red, green, blue. Pixels of an RGB32 image read back with alpha FF, so the
// constants need it to compare equal.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlack = 0xFF000000;

// Two red points of one object at (10, 10) (blanked) and (20, 10).
TDrawing RedPair() {
    TDrawing d(1);
    for (int x : {10, 20}) {
        TPointRecord p;
        p.X = x;
        p.Y = 10;
        p.Color = 2;
        // The blanked first point keeps colour 2, so the cases can tell the dot at its place from
        // the line that leads to the lit second point.
        p.Blank = x == 10 ? 1 : 0;
        d[0].push_back(p);
    }
    return d;
}

struct Pixel {
    int Track;  // -1: the picture of all tracks
    int X, Y;
    QRgb Colour;
};

// No track threads run here. The cases write the show and the track states themselves, and the
// picture is drawn from these globals.
class ShowPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseNeutralOutput();
        ShowColorMode.store(kColorModeAuto);
        PlayingShow = TSequence{};
        // Row and frame 0 are the ones the cases fill; a case then raises Running for the tracks
        // it wants drawn.
        for (int t = 0; t < kShowTrackCount; ++t) {
            ShowTracks[t].Running.store(0);
            ShowTracks[t].RowIndex.store(0);
            ShowTracks[t].FrameIndex.store(0);
            ShowTracks[t].SegmentRowIndex.store(0);
            ShowTracks[t].ColorCycle.store(0);
        }
    }
    void TearDown() override {
        // Cases change the inversion, offsets and brightness, which are global and would reach
        // later tests.
        test::UseNeutralOutput();
        for (ShowTrackState& t : ShowTracks) t.Running.store(0);
        PlayingShow = TSequence{};
        ClearPreviewDirty();
    }

    // A QImage made from a size has undefined pixels, so the checks for black also need the
    // drawing to clear each picture.
    QImage all{256, 256, QImage::Format_RGB32};
    std::array<QImage, kShowTrackCount> tracks{QImage(64, 64, QImage::Format_RGB32), QImage(64, 64, QImage::Format_RGB32),
                                               QImage(64, 64, QImage::Format_RGB32)};
};

TEST_F(ShowPreviewTest, TracksAreDrawnAsTheyOutputThem) {
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        int32_t Points;
        std::vector<Pixel> Expected;
    };
    const auto frameListOnTrack1 = [] {
        PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{RedPair()}}};
        ShowTracks[0].Running.store(1);
    };
    // Track pictures divide coordinates by four and drop the fraction: (20, 10) lands on (5, 2).
    // The pair's line from 10 to 20 covers 15 in the large picture and 4 in the small one.
    const Case cases[] = {
        {"a frame-list frame as stored: a dot, then a line to the next point",
         frameListOnTrack1,
         2,
         {{-1, 10, 10, kRed}, {-1, 9, 9, kRed}, {-1, 15, 10, kRed}, {-1, 20, 10, kRed}, {-1, 15, 11, kBlack},
          {-1, 21, 10, kBlack}, {0, 5, 2, kRed}, {0, 4, 2, kRed}, {1, 4, 2, kBlack}}},
        {"the operator's inversion mirrors it",
         [&] {
             // Mirroring is 255 - X: 10 and 20 become 245 and 235, so the line covers 240 and
             // leaves 15 black.
             frameListOnTrack1();
             InvertX.store(1);
         },
         2,
         {{-1, 240, 10, kRed}, {-1, 15, 10, kBlack}}},
        {"the output settings' offsets move it",
         [&] {
             frameListOnTrack1();
             // The pair moves to (40, 30) and (50, 30). In the track's picture the first is at
             // (10, 7), as 30 / 4 is cut to 7.
             OutputSettings.OffsetX.store(30);
             OutputSettings.OffsetY.store(20);
         },
         2,
         {{-1, 40, 30, kRed}, {-1, 45, 30, kRed}, {-1, 50, 30, kRed}, {-1, 10, 10, kBlack}, {0, 10, 7, kRed}}},
        {"the show's colour mode colours it",
         [&] {
             frameListOnTrack1();
             // A fixed mode replaces the stored colour 2 of both points, the blanked one's dot
             // included.
             ShowColorMode.store(4);
         },
         2,
         {{-1, 10, 10, kGreen}, {-1, 15, 10, kGreen}, {0, 5, 2, kGreen}}},
        {"brightness 0 draws black",
         [&] {
             frameListOnTrack1();
             // The points are still drawn and counted; only their colour becomes black.
             OutputSettings.Brightness.store(0);
         },
         2,
         {{-1, 15, 10, kBlack}, {-1, 10, 10, kBlack}}},
        {"a segment track's text is turned back to the stored orientation",
         [] {
             PlayingShow.Track2 = {TSequenceRecord{"s.sec", 10, 0, std::vector<TSectionRecord>{TSectionRecord{}}, {}}};
             ShowTracks[1].Running.store(1);
             // The text holds inverted coordinates: 255 - 245 = 10 and 255 - 235 = 20, which is
             // the pair's place again. It is published for track index 1, so the picture of index
             // 0 stays black.
             PublishTrackPreview(1, StringList({"245,245,1,2,0,1|235,245,1,2,0,0|"}));
         },
         2,
         {{-1, 15, 10, kRed}, {1, 4, 2, kRed}, {0, 4, 2, kBlack}}},
        {"a lit point that starts a track is joined to the point drawn before it, on the track before",
         [&] {
             frameListOnTrack1();
             TDrawing lit(1);
             // The point drawn before is the pair's (20, 10), so the joining line to (60, 10)
             // passes x = 40.
             lit[0].push_back(TPointRecord{60, 10, 0, 2, 0, 0});
             PlayingShow.Track2 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{lit}}};
             ShowTracks[1].Running.store(1);
         },
         3,
         {{-1, 40, 10, kRed}, {-1, 60, 10, kRed}, {-1, 30, 5, kBlack}}},
        {"a track that does not run is not drawn",
         [] { PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{RedPair()}}}; },
         0,
         {{-1, 15, 10, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Run again for each case, as the one before left its show, settings and running tracks
        // behind.
        SetUp();
        c.Setup();
        // Drawing happens only while this flag is up, and takes it down again. It counts as drawn
        // even when no track runs.
        RaisePreviewDirty();
        const ShowPreviewResult r = DrawShowPreview(all, tracks);
        EXPECT_TRUE(r.Drawn);
        EXPECT_FALSE(PreviewDirtyRaised());
        EXPECT_EQ(r.PointCount, c.Points);
        for (const Pixel& p : c.Expected) {
            const QImage& image = p.Track < 0 ? all : tracks[p.Track];
            EXPECT_EQ(image.pixel(p.X, p.Y), p.Colour) << p.Track << " " << p.X << "," << p.Y;
        }
        EXPECT_EQ(PreviewReady[1].load(), 0) << "the segment text was taken";
    }
}

TEST_F(ShowPreviewTest, NothingIsDrawnWithoutANewPicture) {
    PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{RedPair()}}};
    ShowTracks[0].Running.store(1);
    // White differs from the black a drawing leaves at (100, 100), well away from the pair's line,
    // so an untouched pixel there shows that the picture was not even cleared.
    all.fill(Qt::white);
    ClearPreviewDirty();
    const ShowPreviewResult r = DrawShowPreview(all, tracks);
    EXPECT_FALSE(r.Drawn);
    // Running is reported although nothing was drawn, so a caller can tell a play without a new
    // picture from one that has ended.
    EXPECT_TRUE(r.Running);
    EXPECT_EQ(all.pixel(100, 100), 0xFFFFFFFF);
}

}  // namespace
}  // namespace vantoro
