// Quick play's tick and preview timers, widget-free: their periods by what is played, the
// end-of-play texts, and where the preview draws what the drawing and ILDA players send.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/settings/OutputSettings.h"
#include "output/chain/PointChain.h"
#include "output/quick/QuickPlayers.h"
#include "output/quick/QuickPreview.h"

namespace vantoro {
namespace {

using std::chrono::milliseconds;

TEST(QuickPreview, TimerPeriodsAndEndTextsFollowWhatIsPlayed) {
    struct Case {
        int Kind;
        int IldaInterval;
        milliseconds Tick, Preview;
        const char* Over;
    };
    const Case cases[] = {
        {QuickPlayKind::Drawing, 40, milliseconds(10), milliseconds(5), "drawing over"},
        {QuickPlayKind::Ilda, 40, milliseconds(40), milliseconds(20), "ILDA image over"},
        {QuickPlayKind::Ilda, 1, milliseconds(2), milliseconds(1), "ILDA image over"},
        {QuickPlayKind::Ilda, 5000, milliseconds(1000), milliseconds(500), "ILDA image over"},
        {QuickPlayKind::Section, 40, milliseconds(100), milliseconds(1), "section over....."},
        {QuickPlayKind::Text, 40, milliseconds(10), milliseconds(5), "Text over"},
        {QuickPlayKind::Show, 40, milliseconds(100), milliseconds(100), nullptr},
    };
    for (const Case& c : cases) {
        const milliseconds tick = QuickTickPeriod(c.Kind, kQuickStartPeriod, c.IldaInterval);
        EXPECT_EQ(tick, c.Tick) << c.Kind;
        EXPECT_EQ(QuickPreviewPeriod(c.Kind, tick, kQuickStartPeriod), c.Preview) << c.Kind;
        const auto over = QuickPlayOverText(c.Kind);
        if (c.Over)
            EXPECT_EQ(std::string(over.value_or("")), c.Over);
        else
            EXPECT_FALSE(over.has_value());
    }
}

// What the tick source asks at every tick: the ILDA frame interval as it is set at that
// moment (brought into 2..1000), the fixed periods of the other kinds whatever it is.
TEST(QuickPreview, TickPeriodsReadTheIldaFrameIntervalAtEveryAsk) {
    const int saved = OutputSettings.IldaFrameInterval.load();
    const TickPeriodSource ilda = QuickTickPeriods(QuickPlayKind::Ilda);
    const TickPeriodSource others[] = {QuickTickPeriods(QuickPlayKind::Drawing), QuickTickPeriods(QuickPlayKind::Text),
                                       QuickTickPeriods(QuickPlayKind::Section)};
    const milliseconds fixed[] = {milliseconds(10), milliseconds(10), milliseconds(100)};
    const std::pair<int, milliseconds> settings[] = {
        {1000, milliseconds(1000)}, {20, milliseconds(20)}, {0, milliseconds(2)}, {5000, milliseconds(1000)}};
    for (const auto& [interval, period] : settings) {
        OutputSettings.IldaFrameInterval.store(interval);
        EXPECT_EQ(ilda(), period) << interval;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(others[k](), fixed[k]) << interval;
    }
    OutputSettings.IldaFrameInterval.store(saved);
}

// The preview draws the frame sent reflected through the centre: a point sent at (x, y) is
// drawn within a unit or two of (255 - x, 255 - y), whatever the effects and settings.
TEST(QuickPreview, DrawsTheSentFrameReflectedThroughTheCentre) {
    struct Case {
        const char* Name;
        QuickEffectPhaseValues Phases;
        QuickPreviewSettings Settings;
    };
    QuickEffectPhaseValues facing;
    facing.HRotatePhase = facing.VRotatePhase = 128;
    QuickEffectPhaseValues moved = facing;
    moved.HMovePhase = 40;
    moved.VMovePhase = 470;
    QuickEffectPhaseValues turned = facing;
    turned.RotationAngle = 30;
    QuickPreviewSettings offset;
    offset.OffsetX = 12;
    offset.OffsetY = -7;
    QuickPreviewSettings inverted;
    inverted.InvertX = true;
    const Case cases[] = {
        {"facing", facing, {}},     {"folded", {}, {}},           {"moved", moved, {}},
        {"turned", turned, {}},     {"offset", facing, offset},   {"inverted", facing, inverted},
    };
    const TPointI stored[] = {{10, 20}, {128, 128}, {200, 60}, {90, 240}};
    for (const Case& c : cases) {
        ChainSettings chain;
        chain.Placement.OffsetX = c.Settings.OffsetX;
        chain.Placement.OffsetY = c.Settings.OffsetY;
        chain.InvertX = c.Settings.InvertX;
        PointChain sender;
        sender.BeginPass(chain, 0);
        for (const TPointI p : stored) {
            TPointD xy{static_cast<double>(p.X), static_cast<double>(p.Y)};
            if (chain.InvertX) xy.X = 255 - xy.X;
            const ChainOutput sent =
                sender.FinishInverted(ApplyLiveEffects(c.Phases, xy), TPointRecord{p.X, p.Y, 0, 1, 1, 0}, 1, 0);
            const TPointI drawn = QuickPreviewPosition(p, c.Phases, c.Settings);
            EXPECT_LE(std::abs(drawn.X - (255 - sent.X)), 2) << c.Name << " x of " << p.X << "," << p.Y;
            EXPECT_LE(std::abs(drawn.Y - (255 - sent.Y)), 2) << c.Name << " y of " << p.X << "," << p.Y;
        }
    }
}

// The placer of a picture's points answers as QuickPreviewPosition for every stored point, in
// any order, with and without turns, effects and placement settings (and outside 0..255), also
// when it is kept for picture after picture.
TEST(QuickPreview, ThePlacerOfAPictureGivesEachPointsPosition) {
    struct Case {
        const char* Name;
        QuickEffectPhaseValues Phases;
        QuickPreviewSettings Settings;
    };
    QuickEffectPhaseValues effects;
    effects.HStretchPhase = 300;
    effects.VStretchPhase = 40;
    effects.HRotatePhase = 30;
    effects.VRotatePhase = 200;
    effects.HMovePhase = 100;
    effects.VMovePhase = 450;
    effects.ZoomAmount = 90;
    QuickEffectPhaseValues turned = effects;
    turned.RotationAngle = 33;
    QuickPreviewSettings placed;
    placed.InvertX = true;
    placed.OffsetX = 17;
    placed.OffsetY = -40;
    placed.SizeX = 13;
    placed.SizeY = 31;
    QuickPreviewSettings located = placed;
    located.LocateAngle = 90;
    const Case cases[] = {
        {"nothing", {}, {}},       {"effects", effects, {}},       {"turned", turned, {}},
        {"placed", {}, placed},    {"both", effects, placed},      {"located", effects, located},
    };
    // A preview keeps one placer from picture to picture: what it worked out for one picture's
    // phases and settings is never used for another's, and is used again when they return.
    QuickPreviewPlacer kept;
    for (const bool keep : {false, true})
        for (const Case& c : {cases[0], cases[1], cases[2], cases[3], cases[4], cases[5], cases[5], cases[1], cases[0]}) {
            QuickPreviewPlacer fresh(c.Phases, c.Settings);
            if (keep) kept.Use(c.Phases, c.Settings);
            QuickPreviewPlacer& place = keep ? kept : fresh;
            // Every stored point of -8..263 on both axes, the rows in a scrambled order.
            for (int row = 0; row < 272; ++row) {
                const int y = (row * 101) % 272 - 8;
                for (int x = -8; x < 264; ++x) {
                    const TPointI stored{x, y};
                    const TPointI expected = QuickPreviewPosition(stored, c.Phases, c.Settings);
                    const TPointI at = place(stored);
                    ASSERT_TRUE(at == expected) << c.Name << (keep ? " (kept placer)" : "") << " at " << x << ","
                                                << y << ": " << at.X << "," << at.Y << " in place of " << expected.X
                                                << "," << expected.Y;
                }
            }
        }
}

}  // namespace
}  // namespace vantoro
