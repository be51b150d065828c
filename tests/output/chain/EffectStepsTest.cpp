// The effect-step interpreter: parsing, the value bands of every key, the counters and
// phases, slow draw, the moves, and the state kept across rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/geometry/EffectPrimitives.h"
#include "output/chain/EffectSteps.h"

namespace vantoro {
namespace {

using Lines = std::vector<std::string>;

// Slow draw lights points by this number, so its test sets it; tests of the other steps may leave
// it at 0.
EffectPoint At(double x, double y, uint32_t number = 0) {
    EffectPoint p;
    p.X = x;
    p.Y = y;
    p.PointNumber = number;
    return p;
}

// The point comes in by value, so the caller's copy stays as it was and the moved one is returned.
// The state goes by reference: one call counts as one point, and counters and phases carry over to
// the next call.
EffectPoint Apply(const Lines& lines, EffectState& s, EffectPoint p) {
    RunEffectLines(lines, s, p);
    return p;
}

TEST(EffectStepParse, KeysValuesAndLinesThatChangeNothing) {
    // A key with a single value stores it in the last field and leaves the first two at 0, so the
    // last field is the one that picks the band for every key.
    EXPECT_EQ(ParseEffectStep("hb:10"), (EffectStep{EffectKey::hb, 0, 0, 10}));
    EXPECT_EQ(ParseEffectStep("ro:128,64,127"), (EffectStep{EffectKey::ro, 128, 64, 127}));
    EXPECT_EQ(ParseEffectStep("sd:0,257,255"), (EffectStep{EffectKey::sd, 0, 257, 255}));
    EXPECT_EQ(ParseEffectStep("zoom:1,2,-3"), (EffectStep{EffectKey::zoom, 1, 2, -3}));
    EXPECT_EQ(ParseEffectStep("rightm:300"), (EffectStep{EffectKey::rightm, 0, 0, 300}));
    // Keys are case-sensitive, the number of values must match the key exactly, and text left
    // after a number, a lone sign or a number too large for the field rejects the whole line
    // instead of giving a partial step.
    for (const char* bad : {"", "hb", "hb:", "HB:10", "hb :10", "hb:1x", "hb:1.5", "xx:10", "ro:1,2",
                            "ro:1,2,", "ro:a,2,3", "zoom:128,128,99999999999", "sd:1,2,3,4", "co:+"})
        EXPECT_FALSE(ParseEffectStep(bad).has_value()) << bad;
}

TEST(EffectSteps, ALineThatIsNoStepChangesNothingAndNeverThrows) {
    EffectState s;
    const EffectPoint p = Apply({"hb:abc", "ro:1,2,x", "nonsense", "vs:"}, s, At(100, 50));
    EXPECT_EQ(p.X, 100);
    EXPECT_EQ(p.Y, 50);
    EXPECT_EQ(s.Counters[EffectKey::hb], 1);  // the counters still grew for the point
}

// Static values: the same fixed amount at every point, no phase moves.
struct StaticCase {
    // The expected positions come from the geometry primitives or plain arithmetic, so a row pins
    // how a key turns its value into an amount: hb and vb use 10 * 4 = 40, hs and vs 20 * 4 = 80,
    // hr and vr 40 * 2 = 80. For ro, 64 * 360 / 127 is cut to 181 degrees, and a centre value c
    // means 255 - c, so 128 gives 127.
    const char* line;
    double x, y;
    double wantX, wantY;
};

class StaticSteps : public ::testing::TestWithParam<StaticCase> {};

TEST_P(StaticSteps, ApplyTheirFixedAmountIdenticallyEveryTime) {
    const StaticCase& c = GetParam();
    EffectState s;
    // One state serves all 300 points, so an amount that crept in with a growing counter would
    // show up as a later point landing elsewhere.
    for (int i = 0; i < 300; ++i) {
        const EffectPoint p = Apply({c.line}, s, At(c.x, c.y, i));
        EXPECT_NEAR(p.X, c.wantX, 1e-9) << c.line << " point " << i;
        EXPECT_NEAR(p.Y, c.wantY, 1e-9) << c.line << " point " << i;
    }
    // Static amounts are worked out from the value alone, so the phases summed here keep their
    // initial 0.
    EXPECT_EQ(s.HbPhase + s.VbPhase + s.HsPhase + s.VsPhase + s.HrPhase + s.VrPhase + s.RoAngle, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StaticSteps,
    ::testing::Values(StaticCase{"hb:10", 100, 30, BounceMoveX(40, 100), 30},
                      StaticCase{"vb:10", 100, 30, 100, BounceMoveY(40, 30)},
                      StaticCase{"hs:20", 200, 30, StretchCoordX(80, 200), 30},
                      StaticCase{"vs:20", 200, 30, 200, StretchCoordY(80, 30)},
                      StaticCase{"hr:40", 200, 30, FoldCoordX(80, 200), 30},
                      StaticCase{"vr:40", 200, 30, 200, FoldCoordY(80, 30)},
                      StaticCase{"ro:128,128,127", 200, 30, RotateAbout(360, 127, 127, 200, 30).X,
                                 RotateAbout(360, 127, 127, 200, 30).Y},
                      StaticCase{"ro:0,0,64", 200, 30, RotateAbout(181, 255, 255, 200, 30).X,
                                 RotateAbout(181, 255, 255, 200, 30).Y},
                      StaticCase{"zoom:128,128,0", 200, 30, 200, 30},
                      StaticCase{"zoom:128,128,64", 227, 27, 177, 77},
                      StaticCase{"upm:1", 100, 200, 100, 200 - 251},
                      StaticCase{"downm:1", 100, 10, 100, 10 + 251},
                      StaticCase{"leftm:127", 100, 10, 100 + 253, 10},
                      StaticCase{"rightm:127", 100, 10, 100 - 253, 10},
                      StaticCase{"hb:-5", 100, 30, 100, 30}));

// Moving values: the step of the key's phase every n points, and the direction.
struct MovingCase {
    // The value sets both direction and pace, and the interval is the distance to the end of its
    // band. For vb:150 that is 192 - 150 = 42 points, stepping up; for vr:250 it is 256 - 250 = 6,
    // stepping down. Upm and leftm raise their offset while downm and rightm lower it.
    const char* line;
    int every;   // points between steps
    int delta;   // phase change per step
    // A pointer to member lets one test body watch a different phase for each row.
    int32_t EffectState::*phase;
};

class MovingSteps : public ::testing::TestWithParam<MovingCase> {};

TEST_P(MovingSteps, StepTheirPhaseEveryNthPoint) {
    const MovingCase& c = GetParam();
    EffectState s;
    const int start = c.delta > 0 ? 0 : 100;  // away from the wrap
    s.*c.phase = start;
    int moved = 0;
    // Three full intervals show that the counter restarts after a step: vb:150 must move on points
    // 42, 84 and 126.
    for (int i = 1; i <= 3 * c.every; ++i) {
        Apply({c.line}, s, At(100, 100, i));
        if (i % c.every == 0) ++moved;
        // Checking after every point, not just at the steps, also catches a step that comes early
        // or late.
        ASSERT_EQ(s.*c.phase, start + moved * c.delta) << c.line << " after point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MovingSteps,
    ::testing::Values(MovingCase{"hb:191", 1, 1, &EffectState::HbPhase}, MovingCase{"hb:128", 64, 1, &EffectState::HbPhase},
                      MovingCase{"hb:192", 64, -1, &EffectState::HbPhase}, MovingCase{"vb:150", 42, 1, &EffectState::VbPhase},
                      MovingCase{"hs:128", 128, 1, &EffectState::HsPhase}, MovingCase{"vs:255", 1, 1, &EffectState::VsPhase},
                      MovingCase{"hr:190", 2, 1, &EffectState::HrPhase}, MovingCase{"vr:250", 6, -1, &EffectState::VrPhase},
                      MovingCase{"ro:0,0,191", 1, 1, &EffectState::RoAngle},
                      MovingCase{"ro:0,0,255", 1, -1, &EffectState::RoAngle},
                      MovingCase{"co:250", 6, 1, &EffectState::ColorPhase},
                      MovingCase{"zoom:0,0,150", 20, 1, &EffectState::ZoomPhase},
                      MovingCase{"zoom:0,0,200", 12, -1, &EffectState::ZoomPhase},
                      MovingCase{"zoom:0,0,250", 6, 1, &EffectState::ZoomPhase},
                      MovingCase{"upm:200", 56, 1, &EffectState::MoveOffsetY},
                      MovingCase{"downm:250", 6, -1, &EffectState::MoveOffsetY},
                      MovingCase{"leftm:255", 1, 1, &EffectState::MoveOffsetX},
                      MovingCase{"rightm:128", 128, -1, &EffectState::MoveOffsetX}));

TEST(EffectSteps, PhasesWrapAtTheirPeriods) {
    EffectState s;
    // The values in this test step on every point, so a single call is enough to cross each wrap.
    Apply({"hb:255"}, s, At(0, 0));
    // Bounce and stretch phases run from 0 to 509, a period of 510.
    EXPECT_EQ(s.HbPhase, 509);  // from 0 the first step down gives 509
    s.HsPhase = 509;
    Apply({"hs:255"}, s, At(0, 0));
    EXPECT_EQ(s.HsPhase, 0);
    Apply({"hr:255"}, s, At(0, 0));
    // The fold phase has a shorter period of 256, so one step down from 0 lands on 255.
    EXPECT_EQ(s.HrPhase, 255);
    s.RoAngle = 359;
    Apply({"ro:0,0,191"}, s, At(0, 0));
    EXPECT_EQ(s.RoAngle, 0);
    s.MoveOffsetY = 255;
    Apply({"upm:255"}, s, At(0, 0));
    // Move offsets run from -255 to 255 and jump to the opposite end, not to 0, when they pass
    // either limit.
    EXPECT_EQ(s.MoveOffsetY, -255);
    s.MoveOffsetX = -255;
    Apply({"rightm:255"}, s, At(0, 0));
    EXPECT_EQ(s.MoveOffsetX, 255);
}

TEST(EffectSteps, MovingValuesApplyTheirPhase) {
    EffectState s;
    s.HbPhase = 40;
    // At hb:128 the first step is due on the 64th point, so this first point is moved with the
    // phase exactly as set above.
    const EffectPoint p = Apply({"hb:128"}, s, At(100, 7));
    EXPECT_EQ(p.X, BounceMoveX(40, 100));
    s.RoAngle = 90;
    const EffectPoint r = Apply({"ro:128,128,128"}, s, At(200, 127));
    EXPECT_NEAR(r.X, RotateAbout(90, 127, 127, 200, 127).X, 1e-9);
    EXPECT_NEAR(r.Y, RotateAbout(90, 127, 127, 200, 127).Y, 1e-9);
    // A value above 255 moves no phase but applies it.
    s.HbPhase = 30;
    const EffectPoint q = Apply({"hb:300"}, s, At(100, 7));
    EXPECT_EQ(s.HbPhase, 30);
    EXPECT_EQ(q.X, BounceMoveX(30, 100));
}

TEST(EffectSteps, ColourCycleStepsOnEveryPointAtTheTopAndComesBackAfter232) {
    EffectState s;
    s.ColorPhase = 17;
    EffectPoint p;
    for (int i = 1; i <= 232; ++i) {
        // The phase steps before the point takes it, which is why the first point already carries
        // 18 and not 17.
        p = Apply({"co:255"}, s, At(0, 0));
        if (i == 1) {
            EXPECT_EQ(s.ColorPhase, 18);
            EXPECT_EQ(p.Cycle, 18);
        }
    }
    // Coming back to 17 after 232 steps fixes the period of the colour phase at 232.
    EXPECT_EQ(s.ColorPhase, 17);
    EffectState slow;
    // The interval is 256 minus the value, so co:0 needs 256 points and the first 255 must leave
    // the phase alone.
    for (int i = 1; i <= 255; ++i) Apply({"co:0"}, slow, At(0, 0));
    EXPECT_EQ(slow.ColorPhase, 0);
    Apply({"co:0"}, slow, At(0, 0));
    EXPECT_EQ(slow.ColorPhase, 1);  // every 256th point
}

TEST(EffectSteps, TwoLinesOfOneKeyShareOneCounter) {
    EffectState s;
    // The first line fires on every 64th point and resets the counter the second one needs:
    // the second (every 128th point) never fires.
    for (int i = 0; i < 640; ++i) Apply({"hb:128", "hb:192"}, s, At(100, 100));
    // Each value would step after 64 points on its own (192 - 128 and 256 - 192). The earlier line
    // takes every one of them, so 640 / 64 = 10 steps up and none down; swapping the lines would
    // change the result.
    EXPECT_EQ(s.HbPhase, 10);
}

TEST(EffectSteps, PauseHoldsTheCounters) {
    EffectState s;
    EffectPoint p = At(0, 0);
    // Pause is carried by the point, not by the state.
    p.Paused = true;
    // Both values step on every point, so without the pause each phase would have reached 10.
    for (int i = 0; i < 10; ++i) RunEffectLines(Lines{"hb:191", "co:255"}, s, p);
    EXPECT_EQ(s.HbPhase, 0);
    EXPECT_EQ(s.ColorPhase, 0);
    // No zoom line is run here: the counters of keys without a line must stand still as well.
    EXPECT_EQ(s.Counters[EffectKey::zoom], 0);
}

// Slow draw on a frame of 10 points with the window on Auto: after a row start the first
// frame is dark, frame k shows its first k - 1 points, frame 11 all ten, frame 12 is dark
// again.
TEST(EffectSteps, SlowDrawDrawsTheFramePointByPointAndStartsAgain) {
    EffectState s;
    // The row start loads the slow-draw count with the frame's point count, here 10, which the
    // dark first frame depends on.
    s.RowStart(10);
    // 23 frames cover two whole cycles of 11 and the dark frame that opens the third.
    for (int frame = 1; frame <= 23; ++frame) {
        int lit = 0;
        for (uint32_t n = 0; n < 10; ++n) {
            EffectPoint p = At(0, 0, n);
            p.ColorMode = 5;  // the row's own mode, replaced by the step
            RunEffectLines(Lines{"sd:0,257,255"}, s, p);
            // The middle value of the sd line, 257, is the colour mode given to lit points; dark
            // points get mode 0.
            const bool on = p.ColorMode == 257;
            if (on) ++lit;
            ASSERT_EQ(on || p.ColorMode == 0, true);
            if (on) {
                // Lit has already been raised for this point, so the k-th lit point must have
                // number k - 1; a gap in the lit run would break this.
                ASSERT_EQ(n, static_cast<uint32_t>(lit - 1)) << "lit points lead the frame";
            }
        }
        // Maps the frame to its place in the cycle of 11: frame 11 gives k = 11 and 10 lit points,
        // frame 12 gives k = 1 and none.
        const int k = (frame - 1) % 11 + 1;
        EXPECT_EQ(lit, k - 1) << "frame " << frame;
    }
    EffectState off;
    off.RowStart(10);
    // A count left part-way lets the check below show that a value of 0 both leaves the point's
    // mode alone and puts the count back to the frame's 10 points.
    off.SlowDrawCount = 3;
    EffectPoint p = At(0, 0, 5);
    p.ColorMode = 5;
    RunEffectLines(Lines{"sd:0,257,0"}, off, p);
    EXPECT_EQ(p.ColorMode, 5);
    EXPECT_EQ(off.SlowDrawCount, 10);
}

TEST(EffectSteps, ZoomTriangleAndItsStateAcrossRows) {
    EffectState s;
    // 255: one step per point; the scale rises to 128 and falls back to 0.
    std::vector<int> scales;
    for (int i = 0; i < 256; ++i) {
        // The scale is 1 after the first point, peaks at 128 on point 128 and is 0 again on point
        // 256, so scales[i] holds the value after point i + 1.
        Apply({"zoom:128,128,255"}, s, At(0, 0));
        scales.push_back(s.ZoomScale);
    }
    EXPECT_EQ(scales[0], 1);
    EXPECT_EQ(scales[126], 127);
    EXPECT_EQ(scales[127], 128);
    EXPECT_EQ(scales[128], 127);
    EXPECT_EQ(scales[255], 0);
    // A row start resets the other phases but keeps the zoom where it was.
    s.ZoomPhase = 40;
    s.ZoomScale = 40;
    s.HbPhase = 7;
    s.ColorPhase = 9;
    s.MoveOffsetY = 3;
    // Non-zero values are planted in each field so that a reset by the row start can be told from
    // a field that was 0 anyway.
    s.Counters[EffectKey::hb] = 5;
    s.RowStart(12);
    EXPECT_EQ(s.ZoomPhase, 40);
    EXPECT_EQ(s.ZoomScale, 40);
    EXPECT_EQ(s.HbPhase + s.ColorPhase + s.MoveOffsetY + s.Counters[EffectKey::hb], 0);
    EXPECT_EQ(s.SlowDrawCount, 12);
    // The next row scales with the scale it kept until its first step.
    const EffectPoint p = Apply({"zoom:128,128,150"}, s, At(227, 127));
    EXPECT_NEAR(p.X, 127 + 100.0 * 40 / 128, 1e-9);
    // The falling band wraps below 0 by adding 127.
    s.ZoomPhase = 0;
    // Value 211 steps on every point here: 0 - 1 + 127 = 126, and in this band the scale follows
    // the phase directly.
    Apply({"zoom:128,128,211"}, s, At(0, 0));
    EXPECT_EQ(s.ZoomPhase, 126);
    EXPECT_EQ(s.ZoomScale, 126);
    // The single-frame player's job start resets ZoomPhase and keeps ZoomScale.
    s.DrawingJobStart(4);
    EXPECT_EQ(s.ZoomPhase, 0);
    EXPECT_EQ(s.ZoomScale, 126);
}

TEST(EffectSteps, RotationFollowsEveryChangeOfAngle) {
    EffectState s;
    // The sequence repeats a line, changes angle and centre together, drops to angle 0 with the
    // centre kept, and then returns to the first line. A rotation left over from an earlier point
    // would miss one of these. The angles are the last value * 360 / 127 cut to whole degrees, so
    // 10 gives 28.
    const struct {
        const char* line;
        double angle;
        int c;
    } seq[] = {{"ro:0,0,64", 181, 255}, {"ro:0,0,64", 181, 255}, {"ro:128,128,10", 28, 127},
               {"ro:128,128,0", 0, 127}, {"ro:0,0,64", 181, 255}};
    for (const auto& step : seq) {
        const EffectPoint p = Apply({step.line}, s, At(200, 30));
        const TPointD want = RotateAbout(step.angle, step.c, step.c, 200, 30);
        EXPECT_NEAR(p.X, want.X, 1e-9) << step.line;
        EXPECT_NEAR(p.Y, want.Y, 1e-9) << step.line;
    }
    // The centre itself stays where it is.
    const EffectPoint centre = Apply({"ro:0,0,64"}, s, At(255, 255));
    // Compared exactly, without the tolerance used above, because a point on the centre has no
    // distance to rotate.
    EXPECT_EQ(centre.X, 255);
    EXPECT_EQ(centre.Y, 255);
}

TEST(EffectSteps, PreParsedStepsGiveWhatParsingEveryPointGives) {
    const Lines lines = {"hb:150", "ro:128,128,190", "x", "zoom:128,128,220", "co:200", "sd:0,257,250", "upm:200"};
    const std::vector<EffectStep> steps = ParseEffectSteps(lines);
    // Of the seven lines, "x" is no step and is dropped; the other six remain.
    EXPECT_EQ(steps.size(), 6u);
    EffectState a, b;
    // Both states need the same row start, since slow draw depends on the count it loads.
    a.RowStart(50);
    b.RowStart(50);
    for (uint32_t i = 0; i < 500; ++i) {
        // The second point is copied before either run, so both paths start from identical input.
        // 500 points make ten frames of 50, enough for the counters to step many times.
        EffectPoint p = At(i % 256, (i * 7) % 256, i % 50), q = p;
        RunEffectLines(lines, a, p);
        RunEffectSteps(steps, b, q);
        ASSERT_EQ(p.X, q.X);
        ASSERT_EQ(p.Y, q.Y);
        ASSERT_EQ(p.ColorMode, q.ColorMode);
        ASSERT_EQ(p.Cycle, q.Cycle);
    }
}

TEST(EffectSteps, LinesApplyInOrderEachToWhatTheLineBeforeLeft) {
    EffectState s;
    const EffectPoint p = Apply({"hb:10", "upm:1", "vb:5"}, s, At(100, 200));
    EXPECT_EQ(p.X, BounceMoveX(40, 100));
    // The upward move takes Y to 200 - 251 = -51, and the bounce works on that negative value:
    // coordinates are not clamped between lines. Its amount is 5 * 4 = 20.
    EXPECT_EQ(p.Y, BounceMoveY(20, 200 - 251));
}

}  // namespace
}  // namespace vantoro
