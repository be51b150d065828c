#include "output/chain/EffectSteps.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/geometry/EffectPrimitives.h"
#include "platform/StrictInt.h"

namespace vantoro {

namespace {

struct KeyName {
    std::string_view Name;
    EffectKey Key;
};

constexpr KeyName kKeyNames[] = {
    {"ro", EffectKey::ro},       {"sd", EffectKey::sd},         {"hs", EffectKey::hs},
    {"vs", EffectKey::vs},       {"hb", EffectKey::hb},         {"vb", EffectKey::vb},
    {"hr", EffectKey::hr},       {"vr", EffectKey::vr},         {"zoom", EffectKey::zoom},
    {"co", EffectKey::co},       {"upm", EffectKey::upm},       {"leftm", EffectKey::leftm},
    {"downm", EffectKey::downm}, {"rightm", EffectKey::rightm},
};

}  // namespace

std::optional<EffectKey> EffectKeyOf(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (k.Name == name) return k.Key;
    return std::nullopt;
}

std::optional<EffectStep> ParseEffectStep(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<EffectKey> key = EffectKeyOf(line.substr(0, colon));
    if (!key) return std::nullopt;
    std::string_view rest = line.substr(colon + 1);
    EffectStep step;
    step.Key = *key;
    if (!ThreeValueKey(*key)) {
        const std::optional<int32_t> v = TryStrToInt(rest);
        if (!v) return std::nullopt;
        step.V = *v;
        return step;
    }
    // Value 1 up to the first ",", value 2 up to the next, value 3 the rest.
    const size_t c1 = rest.find(',');
    if (c1 == std::string_view::npos) return std::nullopt;
    const size_t c2 = rest.find(',', c1 + 1);
    if (c2 == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> a = TryStrToInt(rest.substr(0, c1));
    const std::optional<int32_t> b = TryStrToInt(rest.substr(c1 + 1, c2 - c1 - 1));
    const std::optional<int32_t> v = TryStrToInt(rest.substr(c2 + 1));
    if (!a || !b || !v) return std::nullopt;
    step.A = *a;
    step.B = *b;
    step.V = *v;
    return step;
}

void EffectState::RowStart(int32_t framePoints) {
    Counters.Reset();
    RoAngle = HsPhase = VsPhase = HrPhase = VrPhase = HbPhase = VbPhase = 0;
    ColorPhase = 0;
    MoveOffsetX = MoveOffsetY = 0;
    FramePointTotal = framePoints;
    SlowDrawCount = framePoints;
}

void EffectState::DrawingJobStart(int32_t framePoints) {
    FramePointTotal = framePoints;
    DrawingPassStart();
    RoAngle = HsPhase = VsPhase = HrPhase = VrPhase = HbPhase = VbPhase = 0;
    ColorPhase = 0;
    ZoomPhase = 0;
    MoveOffsetX = MoveOffsetY = 0;
    Counters.Reset();
}

void EffectState::DrawingPassStart() {
    if (Value(EffectKey::sd) < 1) SlowDrawCount = FramePointTotal;
}

void RunEffectSteps(std::span<const EffectStep> steps, EffectState& state, EffectPoint& point) {
    RunEffectProgram(DecodeEffectSteps(steps), state, point);
}

std::vector<EffectStep> ParseEffectSteps(std::span<const std::string> lines) {
    std::vector<EffectStep> steps;
    for (const std::string& line : lines)
        if (const std::optional<EffectStep> step = ParseEffectStep(line)) steps.push_back(*step);
    return steps;
}

namespace {

constexpr int64_t kNever = INT64_MAX;

// Degrees to radians with the rotation's own value of pi.
double Radians(double degrees) { return degrees * 3.1415926 / 180; }

// The fixed-angle rotation about (op.Cx, op.Cy) by the angle of cosine c and sine sn: the terms
// of the rotation's expressions that do not depend on the point.
void SetRotationTerms(EffectOp& op, double c, double sn) {
    op.Cos = c;
    op.Sin = sn;
    op.CxTerm = op.Cx * (1 - c);
    op.CySin = op.Cy * sn;
    op.CyTerm = op.Cy * (1 - c);
    op.CxSin = op.Cx * sn;
}

// Makes s.RotationCos and s.RotationSin those of `angle` degrees, working them out only when
// the angle differs from the one they were worked out for.
void UseRotationAngle(EffectState& s, double angle) {
    if (angle == s.RotationAngle) return;
    const double rad = Radians(angle);
    s.RotationAngle = angle;
    s.RotationCos = std::cos(rad);
    s.RotationSin = std::sin(rad);
}

int ClampAmount(int64_t a) { return static_cast<int>(a < INT32_MIN ? INT32_MIN : a > INT32_MAX ? INT32_MAX : a); }

// The counter limit and phase step of a key with a rising band 128..191 and a falling band
// 192..255; other values never step the phase.
void RiseFallBand(int64_t v, EffectOp& op) {
    if (v >= 128 && v <= 191) {
        op.Limit = 191 - v;
        op.Amount = 1;
    } else if (v >= 192 && v <= 255) {
        op.Limit = 255 - v;
        op.Amount = -1;
    }
}

EffectOp Decode(const EffectStep& step) {
    using C = EffectOpCode;
    EffectOp op;
    op.Key = static_cast<uint8_t>(step.Key);
    op.Limit = kNever;
    const int64_t v = step.V;
    switch (step.Key) {
        case EffectKey::hb:
        case EffectKey::vb: {
            const bool h = step.Key == EffectKey::hb;
            if (v < 128) {
                op.Code = h ? C::BounceX : C::BounceY;
                op.Amount = ClampAmount(4 * v);
            } else {
                op.Code = h ? C::BouncePhaseX : C::BouncePhaseY;
                RiseFallBand(v, op);
            }
            break;
        }
        case EffectKey::hs:
        case EffectKey::vs: {
            const bool h = step.Key == EffectKey::hs;
            if (v < 128) {
                op.Code = h ? C::StretchX : C::StretchY;
                op.Amount = ClampAmount(4 * v);
            } else {
                op.Code = h ? C::StretchPhaseX : C::StretchPhaseY;
                if (v <= 255) op.Limit = 255 - v;
            }
            break;
        }
        case EffectKey::hr:
        case EffectKey::vr: {
            const bool h = step.Key == EffectKey::hr;
            if (v < 128) {
                op.Code = h ? C::FoldX : C::FoldY;
                op.Amount = ClampAmount(2 * v);
            } else {
                op.Code = h ? C::FoldPhaseX : C::FoldPhaseY;
                RiseFallBand(v, op);
            }
            break;
        }
        case EffectKey::ro: {
            op.Cx = ClampAmount(255 - int64_t{step.A});
            op.Cy = ClampAmount(255 - int64_t{step.B});
            if (v < 128) {
                // The very expressions of the interpreter, worked out once for the fixed angle.
                op.Code = C::Rotate;
                const double rad = Radians(static_cast<double>(v * 360 / 127));
                SetRotationTerms(op, std::cos(rad), std::sin(rad));
            } else {
                op.Code = C::RotatePhase;
                RiseFallBand(v, op);
            }
            break;
        }
        case EffectKey::zoom:
            op.Cx = ClampAmount(255 - int64_t{step.A});
            op.Cy = ClampAmount(255 - int64_t{step.B});
            if (v >= 212 && v <= 255) {
                op.Code = C::ZoomTriangle;
                op.Limit = 255 - v;
            } else if (v >= 170 && v <= 211) {
                op.Code = C::ZoomDown;
                op.Limit = 211 - v;
            } else if (v >= 128 && v <= 169) {
                op.Code = C::ZoomUp;
                op.Limit = 169 - v;
            } else if (v < 128) {
                op.Code = C::Zoom;
                op.Amount = v == 0 ? 128 : static_cast<int32_t>(v);
            } else {
                op.Code = C::ZoomScale;
            }
            break;
        case EffectKey::co:
            op.Code = C::Color;
            op.Limit = 255 - v;
            break;
        case EffectKey::sd:
            if (v >= 1) {
                op.Code = C::SlowDraw;
                op.Limit = 255 - v;
                op.Amount = step.A;
                op.Amount2 = step.B;
            } else {
                op.Code = C::SlowDrawOff;
            }
            break;
        case EffectKey::upm:
        case EffectKey::downm:
        case EffectKey::leftm:
        case EffectKey::rightm: {
            const bool up = step.Key == EffectKey::upm || step.Key == EffectKey::leftm;
            const bool onX = step.Key == EffectKey::leftm || step.Key == EffectKey::rightm;
            if (v >= 1 && v <= 127) {
                op.Code = onX ? C::MoveSetX : C::MoveSetY;
                op.Amount = static_cast<int32_t>(up ? 4 * v - 255 : 255 - 4 * v);
            } else if (v >= 128) {
                op.Code = onX ? C::MoveStepX : C::MoveStepY;
                op.Limit = 255 - v;
                op.Amount = up ? 1 : -1;
            } else {
                op.Code = onX ? C::MoveKeepX : C::MoveKeepY;
                op.Amount = up ? 1 : -1;
            }
            break;
        }
    }
    return op;
}

// Steps a phase of a rising and falling key by `step` when its counter fired, then wraps it
// into 0..period-1.
[[gnu::always_inline]] inline void StepRiseFall(bool fired, int32_t step, int32_t& phase, int32_t period) {
    if (fired) phase += step;
    if (static_cast<uint32_t>(phase) < static_cast<uint32_t>(period)) return;  // in range
    if (phase < 0) phase += period;
    if (phase < 0 || phase >= period) phase %= period;
}

// Steps a move offset by `step` (+1 up, -1 down) when its counter fired, then wraps it.
[[gnu::always_inline]] inline void StepMove(bool fired, int32_t step, int32_t& offset) {
    if (fired) offset += step;
    if (step > 0 && offset > 255) offset = -255;
    if (step < 0 && offset < -255) offset = 255;
}

#define VANTORO_EFFECT_OPS(X)                                                                               \
    X(BounceX) X(BounceY) X(BouncePhaseX) X(BouncePhaseY) X(StretchX) X(StretchY) X(StretchPhaseX)          \
    X(StretchPhaseY) X(FoldX) X(FoldY) X(FoldPhaseX) X(FoldPhaseY) X(Rotate) X(RotatePhase) X(Zoom)         \
    X(ZoomScale) X(ZoomTriangle) X(ZoomDown) X(ZoomUp) X(Color) X(SlowDraw) X(SlowDrawOff) X(MoveSetX)      \
    X(MoveSetY) X(MoveStepX) X(MoveStepY) X(MoveKeepX) X(MoveKeepY)

template <EffectOpCode C>
using OpTag = std::integral_constant<EffectOpCode, C>;

// Calls f with the step's code as a compile-time constant, so that a loop inside f is made
// for that one kind of step.
template <class F>
[[gnu::always_inline]] inline void Dispatch(EffectOpCode code, F&& f) {
    switch (code) {
#define VANTORO_CASE(name)         \
    case EffectOpCode::name:       \
        f(OpTag<EffectOpCode::name>{}); \
        break;
        VANTORO_EFFECT_OPS(VANTORO_CASE)
#undef VANTORO_CASE
    }
}

// The state half of a step at one point, once the counters have grown: fires its counter
// (and then sets `fired`), steps and wraps its phase. Returns what moving the point needs (the
// phase, the zoom factor, the slow-draw count or the move offset); steps without state return 0.
template <EffectOpCode C>
[[gnu::always_inline]] inline int32_t StepState(const EffectOp& op, EffectState& s, bool& fired) {
    using E = EffectOpCode;
    int32_t& counter = s.Counters.Count[op.Key];
    const auto fires = [&counter, &fired, limit = op.Limit] {
        if (counter <= limit) return false;
        counter = 0;
        fired = true;
        return true;
    };
    if constexpr (C == E::BouncePhaseX) { StepRiseFall(fires(), op.Amount, s.HbPhase, 510); return s.HbPhase; }
    if constexpr (C == E::BouncePhaseY) { StepRiseFall(fires(), op.Amount, s.VbPhase, 510); return s.VbPhase; }
    if constexpr (C == E::StretchPhaseX) {
        if (fires()) s.HsPhase = (s.HsPhase + 1) % 510;
        return s.HsPhase;
    }
    if constexpr (C == E::StretchPhaseY) {
        if (fires()) s.VsPhase = (s.VsPhase + 1) % 510;
        return s.VsPhase;
    }
    if constexpr (C == E::FoldPhaseX) { StepRiseFall(fires(), op.Amount, s.HrPhase, 256); return s.HrPhase; }
    if constexpr (C == E::FoldPhaseY) { StepRiseFall(fires(), op.Amount, s.VrPhase, 256); return s.VrPhase; }
    if constexpr (C == E::RotatePhase) { StepRiseFall(fires(), op.Amount, s.RoAngle, 360); return s.RoAngle; }
    if constexpr (C == E::ZoomTriangle) {
        int32_t& phase = s.ZoomPhase;
        if (fires()) ++phase;
        if (phase < 0 || phase >= 256) phase %= 256;
        if (phase < 0) phase += 256;
        s.ZoomScale = phase < 128 ? phase : 256 - phase;
    }
    if constexpr (C == E::ZoomDown) {
        if (fires()) --s.ZoomPhase;
        if (s.ZoomPhase < 0) s.ZoomPhase += 127;
        s.ZoomScale = s.ZoomPhase;
    }
    if constexpr (C == E::ZoomUp) {
        int32_t& phase = s.ZoomPhase;
        if (fires()) ++phase;
        if (phase < 0 || phase >= 127) phase %= 127;
        if (phase < 0) phase += 127;
        s.ZoomScale = phase;
    }
    if constexpr (C == E::ZoomScale || C == E::ZoomTriangle || C == E::ZoomDown || C == E::ZoomUp) return s.ZoomScale;
    if constexpr (C == E::Color) {
        if (fires()) s.ColorPhase = (s.ColorPhase + 1) % kColorCycleLength;
    }
    if constexpr (C == E::SlowDraw) {
        if (fires()) ++s.SlowDrawCount;
        if (s.SlowDrawCount > s.FramePointTotal) s.SlowDrawCount = 0;
        return s.SlowDrawCount;
    }
    if constexpr (C == E::SlowDrawOff) s.SlowDrawCount = s.FramePointTotal;
    if constexpr (C == E::MoveSetX) return s.MoveOffsetX = op.Amount;
    if constexpr (C == E::MoveSetY) return s.MoveOffsetY = op.Amount;
    if constexpr (C == E::MoveStepX) { StepMove(fires(), op.Amount, s.MoveOffsetX); return s.MoveOffsetX; }
    if constexpr (C == E::MoveStepY) { StepMove(fires(), op.Amount, s.MoveOffsetY); return s.MoveOffsetY; }
    if constexpr (C == E::MoveKeepX) { StepMove(false, op.Amount, s.MoveOffsetX); return s.MoveOffsetX; }
    if constexpr (C == E::MoveKeepY) { StepMove(false, op.Amount, s.MoveOffsetY); return s.MoveOffsetY; }
    return 0;
}

// Whether a step that does not fire would leave the state as it is (and so hand on what it
// handed on last): its phase is in range and what it derives from the phase agrees.
template <EffectOpCode C>
[[gnu::always_inline]] inline bool Settled(const EffectOp& op, const EffectState& s) {
    using E = EffectOpCode;
    const auto in = [](int32_t v, int32_t period) { return v >= 0 && v < period; };
    if constexpr (C == E::BouncePhaseX) return in(s.HbPhase, 510);
    if constexpr (C == E::BouncePhaseY) return in(s.VbPhase, 510);
    if constexpr (C == E::FoldPhaseX) return in(s.HrPhase, 256);
    if constexpr (C == E::FoldPhaseY) return in(s.VrPhase, 256);
    if constexpr (C == E::RotatePhase) return in(s.RoAngle, 360);
    if constexpr (C == E::ZoomTriangle)
        return in(s.ZoomPhase, 256) && s.ZoomScale == (s.ZoomPhase < 128 ? s.ZoomPhase : 256 - s.ZoomPhase);
    if constexpr (C == E::ZoomDown) return s.ZoomPhase >= 0 && s.ZoomScale == s.ZoomPhase;
    if constexpr (C == E::ZoomUp) return in(s.ZoomPhase, 127) && s.ZoomScale == s.ZoomPhase;
    if constexpr (C == E::SlowDraw) return s.SlowDrawCount <= s.FramePointTotal;
    if constexpr (C == E::SlowDrawOff) return s.SlowDrawCount == s.FramePointTotal;
    if constexpr (C == E::MoveSetX) return s.MoveOffsetX == op.Amount;
    if constexpr (C == E::MoveSetY) return s.MoveOffsetY == op.Amount;
    if constexpr (C == E::MoveStepX || C == E::MoveKeepX) return op.Amount > 0 ? s.MoveOffsetX <= 255 : s.MoveOffsetX >= -255;
    if constexpr (C == E::MoveStepY || C == E::MoveKeepY) return op.Amount > 0 ? s.MoveOffsetY <= 255 : s.MoveOffsetY >= -255;
    return true;  // hs, vs, co, a zoom by its scale: nothing changes without a firing counter
}

// The point half of a step: moves the point (or picks its colour mode) with what StepState
// returned at that point. Only the rotation cache of the state is touched.
template <EffectOpCode C>
[[gnu::always_inline]] inline void MovePoint(const EffectOp& op, int32_t value, double& x, double& y, int& mode,
                                             uint32_t number, EffectState& s) {
    using E = EffectOpCode;
    if constexpr (C == E::BounceX) x = BounceMoveX(op.Amount, x);
    if constexpr (C == E::BounceY) y = BounceMoveY(op.Amount, y);
    if constexpr (C == E::BouncePhaseX) x = BounceMoveX(value, x);
    if constexpr (C == E::BouncePhaseY) y = BounceMoveY(value, y);
    if constexpr (C == E::StretchX) x = StretchCoordX(op.Amount, x);
    if constexpr (C == E::StretchY) y = StretchCoordY(op.Amount, y);
    if constexpr (C == E::StretchPhaseX) x = StretchCoordX(value, x);
    if constexpr (C == E::StretchPhaseY) y = StretchCoordY(value, y);
    if constexpr (C == E::FoldX) x = FoldCoordX(op.Amount, x);
    if constexpr (C == E::FoldY) y = FoldCoordY(op.Amount, y);
    if constexpr (C == E::FoldPhaseX) x = FoldCoordX(value, x);
    if constexpr (C == E::FoldPhaseY) y = FoldCoordY(value, y);
    if constexpr (C == E::Rotate) {
        // The rotation's very expressions, with the terms of the fixed angle worked out once.
        if (x == op.Cx && y == op.Cy) return;
        const double nx = x * op.Cos - y * op.Sin + op.CxTerm + op.CySin;
        y = x * op.Sin + y * op.Cos + op.CyTerm - op.CxSin;
        x = nx;
    }
    if constexpr (C == E::RotatePhase) {
        if (x == op.Cx && y == op.Cy) return;
        UseRotationAngle(s, value);
        const double c = s.RotationCos, sn = s.RotationSin;
        const double nx = x * c - y * sn + op.Cx * (1 - c) + op.Cy * sn;
        y = x * sn + y * c + op.Cy * (1 - c) - op.Cx * sn;
        x = nx;
    }
    if constexpr (C == E::Zoom || C == E::ZoomScale || C == E::ZoomTriangle || C == E::ZoomDown || C == E::ZoomUp) {
        const int factor = C == E::Zoom ? op.Amount : value;
        x = op.Cx + (x - op.Cx) * factor / 128;
        y = op.Cy + (y - op.Cy) * factor / 128;
    }
    if constexpr (C == E::SlowDraw) mode = static_cast<int64_t>(number) < value ? op.Amount2 : op.Amount;
    if constexpr (C == E::MoveSetX || C == E::MoveStepX || C == E::MoveKeepX) x += value;
    if constexpr (C == E::MoveSetY || C == E::MoveStepY || C == E::MoveKeepY) y += value;
}

// The counters grow by one for a point that is not paused; a long play never overflows them.
[[gnu::always_inline]] inline void GrowCounters(EffectState& s) {
    for (int32_t& c : s.Counters.Count) c += c < INT32_MAX;
}

// The value last read for each key: the program's last step of that key wins.
[[gnu::always_inline]] inline void KeepValues(const EffectProgram& program, EffectState& s) {
    for (int k = 0; k < kEffectKeyCount; ++k)
        s.EffectValues[k] = (s.EffectValues[k] & ~program.ValueMask[k]) | (program.Values[k] & program.ValueMask[k]);
}

// Points of one run of RunEffectProgram over many points, and the most steps it takes.
constexpr size_t kRunPoints = 128;
constexpr size_t kRunSteps = 32;

// Two points at a time: the moves of the steps over a run of points that share one value,
// with the very arithmetic of the primitives on pairs of doubles, where a choice between
// cases is a masked select rather than a branch. Each gives every point exactly what the
// primitive gives it: the rounding of x - y and y - x differs only in sign, so a choice
// between them is an absolute value (but where x - y is a zero that keeps the sign of x: only
// for y = 0, which the moves leave to the primitives).
namespace pair {

#if defined(__SSE2__)
using V = __m128d;

[[gnu::always_inline]] inline V Set(double d) { return _mm_set1_pd(d); }
// A constant pair made once before a loop and kept there: the compiler would otherwise build
// it again from its one double in every pass.
[[gnu::always_inline]] inline V Kept(double d) {
    V v = _mm_set1_pd(d);
    asm("" : "+x"(v));
    return v;
}
[[gnu::always_inline]] inline V Pick(V c, V a, V b) { return _mm_or_pd(_mm_and_pd(c, a), _mm_andnot_pd(c, b)); }
// Toward zero, for values whose whole part fits 32 bits.
[[gnu::always_inline]] inline V TruncSmall(V v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); }
[[gnu::always_inline]] inline V Mask(bool b) { return _mm_castsi128_pd(_mm_set1_epi64x(b ? -1 : 0)); }
[[gnu::always_inline]] inline V Le(V a, V b) { return _mm_cmple_pd(a, b); }
[[gnu::always_inline]] inline V Lt(V a, V b) { return _mm_cmplt_pd(a, b); }

// geometry_detail::Stretch for amounts 1..510.
struct Stretch {
    V A, R, K127 = Kept(127), K255 = Kept(255), K510 = Kept(510), Sign = Kept(-0.0);
    explicit Stretch(int a) : A(Set(a)), R(Set(510.0 - a)) {}
    static bool Fits(int a) { return a > 0 && a <= 510; }
    [[gnu::always_inline]] V operator()(V v) const {
        const V w = _mm_add_pd(v, A);
        const V high = Pick(Le(w, K255), w, _mm_andnot_pd(Sign, _mm_sub_pd(w, K510)));
        const V low = Pick(Le(A, _mm_add_pd(v, K255)), _mm_andnot_pd(Sign, _mm_sub_pd(v, A)), _mm_add_pd(v, R));
        return Pick(_mm_cmpgt_pd(v, K127), high, low);
    }
};

// geometry_detail::Bounce for amounts 1..510: moving down or mirrored is |v - a|.
struct Bounce {
    V A, R, K255 = Kept(255), Sign = Kept(-0.0);
    explicit Bounce(int a) : A(Set(a)), R(Set(510.0 - a)) {}
    static bool Fits(int a) { return a > 0 && a <= 510; }
    [[gnu::always_inline]] V operator()(V v) const {
        const V up = _mm_add_pd(v, K255);
        return Pick(Le(A, up), _mm_andnot_pd(Sign, _mm_sub_pd(v, A)), Pick(Lt(up, A), _mm_add_pd(v, R), v));
    }
};

// geometry_detail::Fold for amounts 0..255 and coordinates inside +-2^20, where its integer
// steps are exact in doubles: e and its product m with the factor stay below 2^27, m / 64 is
// exact, and (m + 0.5) / 63 lies at least 1/126 from a whole number while its product by the
// rounded 1/63 is off by less than 2^-25, so truncating gives the integer quotients.
struct Fold {
    V Factor, Falling;
    V K127 = Kept(127), K128 = Kept(128), By64 = Kept(1.0 / 64), By63 = Kept(1.0 / 63), Half = Kept(0.5),
      One = Kept(1), Sign = Kept(-0.0), Low = Kept(-1048576.0), High = Kept(1048576.0);
    explicit Fold(int a) {
        const int k = a >= 128 ? a - 128 : 127 - a;
        Factor = Set(k < 64 ? 64 - k : k - 64);
        Falling = Mask(k >= 64);
    }
    static bool Fits(int a) { return a >= 0 && a <= 255; }
    [[gnu::always_inline]] bool Fits(V v) const {
        return _mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(v, Low), Lt(v, High))) == 3;
    }
    [[gnu::always_inline]] V operator()(V v) const {
        const V high = _mm_cmpge_pd(v, K128);
        // Just below 128 the distance is above -1, and truncates to 0.
        const V m = _mm_mul_pd(TruncSmall(Pick(high, _mm_sub_pd(v, K128), _mm_sub_pd(K127, v))), Factor);
        const V by64 = _mm_xor_pd(high, Falling);  // 127 + m / 64, else 128 - m / 63
        const V q = TruncSmall(Pick(by64, _mm_mul_pd(m, By64), _mm_mul_pd(_mm_add_pd(m, Half), By63)));
        // 127 + q, else 128 + -q, which rounds as 128 - q.
        const V base = _mm_sub_pd(K128, _mm_and_pd(by64, One));
        return _mm_add_pd(base, _mm_xor_pd(q, _mm_andnot_pd(by64, Sign)));
    }
};

// The rotation by a fixed angle, the centre left in place.
struct Rotate {
    V Cx, Cy, Cos, Sin, CxTerm, CySin, CyTerm, CxSin;
    explicit Rotate(const EffectOp& op)
        : Cx(Set(op.Cx)), Cy(Set(op.Cy)), Cos(Set(op.Cos)), Sin(Set(op.Sin)), CxTerm(Set(op.CxTerm)),
          CySin(Set(op.CySin)), CyTerm(Set(op.CyTerm)), CxSin(Set(op.CxSin)) {}
    [[gnu::always_inline]] void operator()(V& x, V& y) const {
        const V centre = _mm_and_pd(_mm_cmpeq_pd(x, Cx), _mm_cmpeq_pd(y, Cy));
        const V nx = _mm_add_pd(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(x, Cos), _mm_mul_pd(y, Sin)), CxTerm), CySin);
        const V ny = _mm_sub_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, Sin), _mm_mul_pd(y, Cos)), CyTerm), CxSin);
        x = Pick(centre, x, nx);
        y = Pick(centre, y, ny);
    }
};

// ZoomAbout (a division by 128 is the product by 1/128, both exact scalings).
struct Zoom {
    V Cx, Cy, F;
    V By128 = Kept(1.0 / 128);
    Zoom(const EffectOp& op, int factor) : Cx(Set(op.Cx)), Cy(Set(op.Cy)), F(Set(factor)) {}
    [[gnu::always_inline]] void operator()(V& x, V& y) const {
        x = _mm_add_pd(Cx, _mm_mul_pd(_mm_mul_pd(_mm_sub_pd(x, Cx), F), By128));
        y = _mm_add_pd(Cy, _mm_mul_pd(_mm_mul_pd(_mm_sub_pd(y, Cy), F), By128));
    }
};

// f on the coordinates from..to-1 of one axis, two at a time; the last of an odd count goes
// alone in both halves. `fits` says whether f may take a pair; `one` moves a point it may not.
template <class F, class Fits, class One>
[[gnu::always_inline]] inline void OneAxis(double* __restrict v, size_t from, size_t to, const F& f, const Fits& fits,
                                           const One& one) {
    size_t j = from;
    for (; j + 2 <= to; j += 2) {
        const V p = _mm_loadu_pd(v + j);
        if (fits(p)) {
            _mm_storeu_pd(v + j, f(p));
        } else {
            v[j] = one(v[j]);
            v[j + 1] = one(v[j + 1]);
        }
    }
    if (j < to) {
        const V p = _mm_set1_pd(v[j]);
        v[j] = fits(p) ? _mm_cvtsd_f64(f(p)) : one(v[j]);
    }
}

template <class F>
[[gnu::always_inline]] inline void BothAxes(double* __restrict xs, double* __restrict ys, size_t from, size_t to,
                                            const F& f) {
    size_t j = from;
    for (; j + 2 <= to; j += 2) {
        V x = _mm_loadu_pd(xs + j), y = _mm_loadu_pd(ys + j);
        f(x, y);
        _mm_storeu_pd(xs + j, x);
        _mm_storeu_pd(ys + j, y);
    }
    if (j < to) {
        V x = _mm_set1_pd(xs[j]), y = _mm_set1_pd(ys[j]);
        f(x, y);
        xs[j] = _mm_cvtsd_f64(x);
        ys[j] = _mm_cvtsd_f64(y);
    }
}

constexpr auto kAlways = [](V) { return true; };
#endif

}  // namespace pair

// Moves the points from..to-1 by the step C with `value` (what StepState handed on, or the
// step's own amount) two at a time. False for the steps that have no such loop.
template <EffectOpCode C>
[[gnu::always_inline]] inline bool MovePairs(const EffectOp& op, int32_t value, double* __restrict xs,
                                             double* __restrict ys, size_t from, size_t to) {
#if defined(__SSE2__)
    using E = EffectOpCode;
    constexpr bool onX = C == E::BounceX || C == E::BouncePhaseX || C == E::StretchX || C == E::StretchPhaseX ||
                         C == E::FoldX || C == E::FoldPhaseX;
    constexpr bool fixed = C == E::BounceX || C == E::BounceY || C == E::StretchX || C == E::StretchY ||
                           C == E::FoldX || C == E::FoldY;
    const int a = fixed ? op.Amount : value;
    double* const axis = onX ? xs : ys;
    const auto same = [](double v) { return v; };
    if constexpr (C == E::BounceX || C == E::BounceY || C == E::BouncePhaseX || C == E::BouncePhaseY) {
        if (!pair::Bounce::Fits(a)) return false;
        pair::OneAxis(axis, from, to, pair::Bounce(a), pair::kAlways, same);
        return true;
    } else if constexpr (C == E::StretchX || C == E::StretchY || C == E::StretchPhaseX || C == E::StretchPhaseY) {
        if (!pair::Stretch::Fits(a)) return false;
        pair::OneAxis(axis, from, to, pair::Stretch(a), pair::kAlways, same);
        return true;
    } else if constexpr (C == E::FoldX || C == E::FoldY || C == E::FoldPhaseX || C == E::FoldPhaseY) {
        if (!pair::Fold::Fits(a)) return false;
        const pair::Fold fold(a);
        pair::OneAxis(axis, from, to, fold, [&fold](pair::V v) { return fold.Fits(v); },
                      [a](double v) { return geometry_detail::Fold(a, v); });
        return true;
    } else if constexpr (C == E::Rotate) {
        pair::BothAxes(xs, ys, from, to, pair::Rotate(op));
        return true;
    } else if constexpr (C == E::Zoom || C == E::ZoomScale || C == E::ZoomTriangle || C == E::ZoomDown ||
                         C == E::ZoomUp) {
        pair::BothAxes(xs, ys, from, to, pair::Zoom(op, C == E::Zoom ? op.Amount : value));
        return true;
    }
#endif
    return false;
}

}  // namespace

namespace {

// The part of the state a decoded step keeps, or -1 for a step without state.
enum StateGroup { kHb, kVb, kHs, kVs, kHr, kVr, kRo, kZoom, kColor, kSlowDraw, kMoveX, kMoveY, kGroupCount };

int GroupOf(EffectOpCode code) {
    using C = EffectOpCode;
    switch (code) {
        case C::BouncePhaseX: return kHb;
        case C::BouncePhaseY: return kVb;
        case C::StretchPhaseX: return kHs;
        case C::StretchPhaseY: return kVs;
        case C::FoldPhaseX: return kHr;
        case C::FoldPhaseY: return kVr;
        case C::RotatePhase: return kRo;
        case C::ZoomScale:
        case C::ZoomTriangle:
        case C::ZoomDown:
        case C::ZoomUp: return kZoom;
        case C::Color: return kColor;
        case C::SlowDraw:
        case C::SlowDrawOff: return kSlowDraw;
        case C::MoveSetX:
        case C::MoveStepX:
        case C::MoveKeepX: return kMoveX;
        case C::MoveSetY:
        case C::MoveStepY:
        case C::MoveKeepY: return kMoveY;
        default: return -1;
    }
}

}  // namespace

EffectProgram DecodeEffectSteps(std::span<const EffectStep> steps) {
    EffectProgram program;
    program.Ops.reserve(steps.size());
    std::array<int, kGroupCount> groupIndex;
    groupIndex.fill(-1);
    for (const EffectStep& step : steps) {
        const EffectOp op = Decode(step);
        const size_t index = program.Ops.size();
        program.Ops.push_back(op);
        program.Values[op.Key] = step.V;
        program.ValueMask[op.Key] = -1;
        const int group = GroupOf(op.Code);
        if (group < 0) continue;
        if (groupIndex[group] < 0) {
            groupIndex[group] = static_cast<int>(program.Groups.size());
            EffectStateGroup& g = program.Groups.emplace_back();
            g.Color = group == kColor;
            static constexpr int32_t EffectState::*kFields[kGroupCount][2] = {
                {&EffectState::HbPhase, &EffectState::HbPhase},     {&EffectState::VbPhase, &EffectState::VbPhase},
                {&EffectState::HsPhase, &EffectState::HsPhase},     {&EffectState::VsPhase, &EffectState::VsPhase},
                {&EffectState::HrPhase, &EffectState::HrPhase},     {&EffectState::VrPhase, &EffectState::VrPhase},
                {&EffectState::RoAngle, &EffectState::RoAngle},     {&EffectState::ZoomPhase, &EffectState::ZoomScale},
                {&EffectState::ColorPhase, &EffectState::ColorPhase},
                {&EffectState::SlowDrawCount, &EffectState::SlowDrawCount},
                {&EffectState::MoveOffsetX, &EffectState::MoveOffsetX}, {&EffectState::MoveOffsetY, &EffectState::MoveOffsetY}};
            g.Field = kFields[group][0];
            g.Field2 = kFields[group][1];
        }
        EffectStateGroup& g = program.Groups[static_cast<size_t>(groupIndex[group])];
        g.Ops.push_back(static_cast<uint16_t>(index));  // used only while there are at most kRunSteps
        if (op.Limit != kNever && !program.CounterRead[op.Key]) {
            program.CounterRead[op.Key] = true;
            g.Keys.push_back(op.Key);
        }
    }
    return program;
}

void RunEffectProgram(const EffectProgram& program, EffectState& s, EffectPoint& p) {
    if (!p.Paused) GrowCounters(s);
    KeepValues(program, s);
    double x = p.X, y = p.Y;
    int mode = p.ColorMode;
    for (const EffectOp& op : program.Ops)
        Dispatch(op.Code, [&]<EffectOpCode C>(OpTag<C>) {
            bool fired = false;
            const int32_t value = StepState<C>(op, s, fired);
            MovePoint<C>(op, value, x, y, mode, p.PointNumber, s);
        });
    p.X = x;
    p.Y = y;
    p.ColorMode = mode;
    p.Cycle = s.ColorPhase;
}

namespace {

// What each step hands to the points of a run: the value from each start point on, up to the
// next start (runs of points that see the same value).
struct StepValues {
    uint8_t Count = 0;
    uint8_t Start[kRunPoints];
    int32_t Value[kRunPoints];
    void Put(size_t j, int32_t v) {
        if (Count > 0 && Value[Count - 1] == v) return;
        Start[Count] = static_cast<uint8_t>(j);
        Value[Count++] = v;
    }
};

// Up to kRunPoints points: first the state of each group of steps through all the points,
// keeping what each step hands to its points, then each step over all the points. The work
// is done on a copy of the state, which the compiler keeps apart from the arrays.
void RunEffectRun(const EffectProgram& program, EffectState& state, std::span<EffectPoint> points) {
    static_assert(kRunPoints <= 255);
    EffectState s = state;
    const size_t n = points.size();
    StepValues values[kRunSteps];
    double xs[kRunPoints], ys[kRunPoints];
    int modes[kRunPoints], cycles[kRunPoints];
    uint32_t numbers[kRunPoints];
    bool paused[kRunPoints];
    int32_t grown = 0;
    for (size_t j = 0; j < n; ++j) {
        paused[j] = points[j].Paused;
        grown += !paused[j];
        xs[j] = points[j].X;
        ys[j] = points[j].Y;
        modes[j] = points[j].ColorMode;
        numbers[j] = points[j].PointNumber;
    }
    KeepValues(program, s);
    // Counters no step reads grow all at once.
    for (int k = 0; k < kEffectKeyCount; ++k)
        if (!program.CounterRead[k]) {
            int32_t& c = s.Counters.Count[k];
            c = static_cast<int32_t>(std::min<int64_t>(int64_t{c} + grown, INT32_MAX));
        }
    // Each group through the points. A point is stepped on its own when the point before it
    // fired a counter or moved the group's state; otherwise the state stays as it is until
    // the next counter fires, so the points up to there only grow the counters and get what
    // the last point got.
    // The points up to the next firing of a counter whose steps were settled at point j - 1:
    // they grow the counters of `keys` and get what that point got. Returns the new j.
    const auto quietPoints = [&](size_t j, int64_t quiet, std::span<const uint8_t> keys) {
        const size_t from = j;
        int64_t grow = 0;
        if (grown == static_cast<int32_t>(n)) {  // no paused point in the run
            grow = std::min<int64_t>(quiet, static_cast<int64_t>(n - j));
            j += static_cast<size_t>(grow);
        } else {
            while (j < n && (paused[j] || grow < quiet)) grow += !paused[j++];
        }
        for (const uint8_t k : keys) {
            int32_t& c = s.Counters.Count[k];
            c = static_cast<int32_t>(std::min<int64_t>(c + grow, INT32_MAX));
        }
        return std::pair{from, j};
    };
    bool colorGroup = false;
    for (const EffectStateGroup& group : program.Groups) {
        colorGroup |= group.Color;
        if (group.Ops.size() == 1) {
            // One step alone with its part of the state: a loop made for that step, whose own
            // rule says whether the next points repeat the last one.
            const EffectOp& op = program.Ops[group.Ops[0]];
            StepValues& out = values[group.Ops[0]];
            Dispatch(op.Code, [&]<EffectOpCode C>(OpTag<C>) {
                size_t j = 0;
                if (grown == static_cast<int32_t>(n) && group.Keys.size() == 1 && group.Keys[0] == op.Key) {
                    // No paused point, and the step's own counter the only one it grows (so it
                    // has a limit): the same loop with that counter at hand.
                    int32_t& c = s.Counters.Count[op.Key];
                    while (j < n) {
                        bool fired = false;
                        c += c < INT32_MAX;
                        out.Put(j, StepState<C>(op, s, fired));
                        if constexpr (C == EffectOpCode::Color) cycles[j] = s.ColorPhase;
                        ++j;
                        if (!Settled<C>(op, s)) continue;
                        const int64_t quiet = op.Limit - c;
                        if (quiet <= 0) continue;
                        const size_t to = j + static_cast<size_t>(std::min<int64_t>(quiet, static_cast<int64_t>(n - j)));
                        c = static_cast<int32_t>(std::min<int64_t>(int64_t{c} + static_cast<int64_t>(to - j), INT32_MAX));
                        if constexpr (C == EffectOpCode::Color) std::fill(cycles + j, cycles + to, s.ColorPhase);
                        j = to;
                    }
                    return;
                }
                while (j < n) {
                    bool fired = false;
                    if (!paused[j])
                        for (const uint8_t k : group.Keys) s.Counters.Count[k] += s.Counters.Count[k] < INT32_MAX;
                    out.Put(j, StepState<C>(op, s, fired));
                    if constexpr (C == EffectOpCode::Color) cycles[j] = s.ColorPhase;
                    ++j;
                    if (!Settled<C>(op, s)) continue;
                    const int64_t quiet = op.Limit == kNever ? INT64_MAX : op.Limit - s.Counters.Count[op.Key];
                    if (quiet <= 0) continue;
                    const auto [from, to] = quietPoints(j, quiet, group.Keys);
                    if constexpr (C == EffectOpCode::Color) std::fill(cycles + from, cycles + to, s.ColorPhase);
                    j = to;
                }
            });
            continue;
        }
        size_t j = 0;
        while (j < n) {
            const int32_t before = s.*group.Field, before2 = s.*group.Field2;
            bool fired = false;
            if (!paused[j])
                for (const uint8_t k : group.Keys) s.Counters.Count[k] += s.Counters.Count[k] < INT32_MAX;
            for (const uint16_t i : group.Ops)
                Dispatch(program.Ops[i].Code,
                         [&]<EffectOpCode C>(OpTag<C>) { values[i].Put(j, StepState<C>(program.Ops[i], s, fired)); });
            if (group.Color) cycles[j] = s.ColorPhase;
            ++j;
            if (fired || s.*group.Field != before || s.*group.Field2 != before2) continue;
            // Points that grow the counters before one of them fires (paused points never do).
            int64_t quiet = INT64_MAX;
            for (const uint16_t i : group.Ops) {
                const EffectOp& op = program.Ops[i];
                if (op.Limit != kNever) quiet = std::min(quiet, op.Limit - s.Counters.Count[op.Key]);
            }
            if (quiet <= 0) continue;
            const auto [from, to] = quietPoints(j, quiet, group.Keys);
            if (group.Color) std::fill(cycles + from, cycles + to, s.ColorPhase);
            j = to;
        }
    }
    if (!colorGroup)
        for (size_t j = 0; j < n; ++j) cycles[j] = s.ColorPhase;
    // Each step over all the points, a run of points with one value at a time.
    for (size_t i = 0; i < program.Ops.size(); ++i) {
        const EffectOp& op = program.Ops[i];
        const StepValues& v = values[i];
        Dispatch(op.Code, [&]<EffectOpCode C>(OpTag<C>) {
            if (v.Count == 0) {  // a step without state
                if (MovePairs<C>(op, 0, xs, ys, 0, n)) return;
                for (size_t j = 0; j < n; ++j) MovePoint<C>(op, 0, xs[j], ys[j], modes[j], numbers[j], s);
                return;
            }
            for (size_t r = 0; r < v.Count; ++r) {
                const int32_t value = v.Value[r];
                const size_t end = r + 1 < v.Count ? v.Start[r + 1] : n;
                if constexpr (C == EffectOpCode::RotatePhase) {
                    // One angle for the whole run: the fixed-angle rotation with its terms.
                    EffectOp fixed = op;
                    UseRotationAngle(s, value);
                    SetRotationTerms(fixed, s.RotationCos, s.RotationSin);
                    MovePairs<EffectOpCode::Rotate>(fixed, 0, xs, ys, v.Start[r], end);
                } else if (!MovePairs<C>(op, value, xs, ys, v.Start[r], end)) {
                    for (size_t j = v.Start[r]; j < end; ++j)
                        MovePoint<C>(op, value, xs[j], ys[j], modes[j], numbers[j], s);
                }
            }
        });
    }
    for (size_t j = 0; j < n; ++j) {
        points[j].X = xs[j];
        points[j].Y = ys[j];
        points[j].ColorMode = modes[j];
        points[j].Cycle = cycles[j];
    }
    state = s;
}

}  // namespace

void RunEffectProgram(const EffectProgram& program, EffectState& s, std::span<EffectPoint> points) {
    if (program.Ops.size() > kRunSteps) {
        for (EffectPoint& p : points) RunEffectProgram(program, s, p);
        return;
    }
    for (size_t begin = 0; begin < points.size(); begin += kRunPoints)
        RunEffectRun(program, s, points.subspan(begin, std::min(kRunPoints, points.size() - begin)));
}

void RunEffectLines(std::span<const std::string> lines, EffectState& state, EffectPoint& point) {
    RunEffectSteps(ParseEffectSteps(lines), state, point);
}

}  // namespace vantoro
