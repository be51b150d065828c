#pragma once
// Effect steps and their interpreter: the effect stage of the segment players.
//
// An effect is an ordered list of step lines, each "key:value" (hb, vb, hs, vs, hr, vr, co,
// upm, downm, leftm, rightm) or "key:value1,value2,value3" (ro, zoom, sd), without spaces.
// The interpreter runs once per point: every counter grows by one (unless play is paused),
// then the lines are parsed and applied in order, each to the x and y the line before left.
// The players decode an effect's lines once each time the effect list changes
// (DecodeEffectSteps) and run the decoded steps over runs of an object's points
// (RunEffectProgram), with the very results of parsing and applying the lines point by point;
// an edit takes effect at the next run.
//
// A line with an unknown key, without ":", or with a value that is not a decimal integer
// changes nothing (it never throws: the interpreter runs on a play worker).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/chain/PointChain.h"

namespace vantoro {

// The step keys, in the order of their counters.
enum class EffectKey : uint8_t { ro, sd, hs, vs, hb, vb, hr, vr, zoom, co, upm, leftm, downm, rightm };
inline constexpr int kEffectKeyCount = 14;

// One parsed step line. One-value keys hold their value in V; ro and zoom hold the centre
// values in A and B, sd its two colour modes.
struct EffectStep {
    EffectKey Key = EffectKey::hb;
    int32_t A = 0;
    int32_t B = 0;
    int32_t V = 0;
    friend bool operator==(const EffectStep&, const EffectStep&) = default;
};

// The key of `name` (compared exactly, lower case), or nothing.
std::optional<EffectKey> EffectKeyOf(std::string_view name);
// True for ro, zoom and sd.
constexpr bool ThreeValueKey(EffectKey k) { return k == EffectKey::ro || k == EffectKey::zoom || k == EffectKey::sd; }

// Parses one step line; nothing for a line that changes nothing.
std::optional<EffectStep> ParseEffectStep(std::string_view line);

// The point counters of the running job, one per key; two lines of one key share one.
struct EffectCounters {
    std::array<int32_t, kEffectKeyCount> Count{};
    int32_t& operator[](EffectKey k) { return Count[static_cast<int>(k)]; }
    int32_t operator[](EffectKey k) const { return Count[static_cast<int>(k)]; }
    void Reset() { Count.fill(0); }
};

// What the interpreter keeps from point to point: the counters of the job, the phases, the
// move offsets, the slow-draw state and the value last read for each key. One job runs the
// interpreter at a time; the players reset parts of it at their row and job starts.
struct EffectState {
    EffectCounters Counters;
    int32_t RoAngle = 0;                 // 0..359
    int32_t HsPhase = 0, VsPhase = 0;    // 0..509
    int32_t HrPhase = 0, VrPhase = 0;    // 0..255
    int32_t HbPhase = 0, VbPhase = 0;    // 0..509
    int32_t ColorPhase = 0;              // 0..231
    int32_t ZoomPhase = 0;
    int32_t ZoomScale = 0;
    int32_t MoveOffsetX = 0;             // -255..255
    int32_t MoveOffsetY = 0;
    int32_t SlowDrawCount = 0;
    int32_t FramePointTotal = 0;
    std::array<int32_t, kEffectKeyCount> EffectValues{};  // the third value for ro, zoom, sd

    // The cosine and sine of the rotation angle last used, so a rotation that keeps its angle
    // from point to point does not work them out again (the results are the same).
    double RotationAngle = 0;
    double RotationCos = 1;
    double RotationSin = 0;

    int32_t Value(EffectKey k) const { return EffectValues[static_cast<int>(k)]; }

    // Row start of the segment player: counters, phases (but the zoom ones), colour phase
    // and shifts back to 0; the slow draw shows the whole frame of `framePoints` points.
    void RowStart(int32_t framePoints);
    // Job start of the single-frame player: as a row start, and ZoomPhase too (ZoomScale
    // keeps its value); the slow-draw count is set only while the last sd value is below 1.
    void DrawingJobStart(int32_t framePoints);
    // Pass start of the single-frame player: the whole frame while the last sd value is below 1.
    void DrawingPassStart();
};

// The interpreter for one point: the counters grow unless the point is paused, then every
// line is parsed and applied in order. The point's Cycle is ColorPhase afterwards.
void RunEffectLines(std::span<const std::string> lines, EffectState& state, EffectPoint& point);

// The same over lines parsed beforehand (ParseEffectSteps), decoded afresh for this point;
// the players decode an effect once instead (DecodeEffectSteps, RunEffectProgram).
void RunEffectSteps(std::span<const EffectStep> steps, EffectState& state, EffectPoint& point);

// The steps of `lines`, in order, without the lines that change nothing.
std::vector<EffectStep> ParseEffectSteps(std::span<const std::string> lines);

// What one step does, decided from its key and value band when the effect is decoded.
enum class EffectOpCode : uint8_t {
    BounceX, BounceY, BouncePhaseX, BouncePhaseY,
    StretchX, StretchY, StretchPhaseX, StretchPhaseY,
    FoldX, FoldY, FoldPhaseX, FoldPhaseY,
    Rotate, RotatePhase,
    Zoom, ZoomScale, ZoomTriangle, ZoomDown, ZoomUp,
    Color, SlowDraw, SlowDrawOff,
    MoveSetX, MoveSetY, MoveStepX, MoveStepY, MoveKeepX, MoveKeepY,
};

// One step decoded: everything that follows from the step alone (its band, static amount,
// centre, counter limit, and for a fixed angle the cosine, sine and centre terms of the
// rotation) is worked out once, so a point runs only the arithmetic that depends on it.
struct EffectOp {
    EffectOpCode Code = EffectOpCode::BounceX;
    uint8_t Key = 0;       // index of the key's counter and value
    int64_t Limit = 0;     // the counter fires when it exceeds this (INT64_MAX: never)
    int32_t Amount = 0;    // fixed amount, zoom factor, move offset, phase step or sd mode A
    int32_t Amount2 = 0;   // sd mode B
    double Cx = 0, Cy = 0; // ro and zoom centre
    // Rotation by a fixed angle: x*Cos - y*Sin + CxTerm + CySin, x*Sin + y*Cos + CyTerm - CxSin.
    double Cos = 1, Sin = 0, CxTerm = 0, CySin = 0, CyTerm = 0, CxSin = 0;
};

// Steps that share a part of the state (a phase, the zoom, the colour phase, the slow draw,
// the move offset of one axis), in program order, and the counters they read.
struct EffectStateGroup {
    std::vector<uint16_t> Ops;  // indices into EffectProgram::Ops
    std::vector<uint8_t> Keys;  // counters that grow with each point, read by these steps
    bool Color = false;         // the colour steps: each point's Cycle follows them
    // The fields of EffectState these steps write, but the counters (the second may repeat
    // the first).
    int32_t EffectState::*Field = nullptr;
    int32_t EffectState::*Field2 = nullptr;
};

// An effect's steps decoded for RunEffectProgram; the players decode each effect once each
// time the effect list changes.
struct EffectProgram {
    std::vector<EffectOp> Ops;
    // The last value of each key the steps hold, and -1 for those keys (0 for the others).
    std::array<int32_t, kEffectKeyCount> Values{};
    std::array<int32_t, kEffectKeyCount> ValueMask{};
    // The steps that keep state, by the part of it they share; the counters no step reads.
    std::vector<EffectStateGroup> Groups;
    std::array<bool, kEffectKeyCount> CounterRead{};
};

EffectProgram DecodeEffectSteps(std::span<const EffectStep> steps);

// The interpreter for one point over a decoded effect: counters, then each step in order.
void RunEffectProgram(const EffectProgram& program, EffectState& state, EffectPoint& point);

// The same for consecutive points, in order, each with its own PointNumber and Paused: every
// point and the state end exactly as running them one by one would leave them. The state of
// the steps never depends on the coordinates, so it is worked out for a run of points first,
// and then each step moves all the points of the run in turn.
void RunEffectProgram(const EffectProgram& program, EffectState& state, std::span<EffectPoint> points);

}  // namespace vantoro
