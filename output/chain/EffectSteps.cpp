#include "output/chain/EffectSteps.h"

#include <cmath>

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

// The step fires when the key's counter exceeds `limit`; the counter then returns to 0.
bool Fires(EffectState& s, EffectKey key, int64_t limit) {
    int32_t& c = s.Counters[key];
    if (c <= limit) return false;
    c = 0;
    return true;
}

// Phase of a key with a rising band 128..191 and a falling band 192..255 (hb, vb, hr, vr,
// ro): steps, then wraps into 0..period-1 for every v from 128.
void RiseFallPhase(EffectState& s, EffectKey key, int32_t v, int32_t& phase, int32_t period) {
    if (v >= 128 && v <= 191) {
        if (Fires(s, key, 191 - int64_t{v})) ++phase;
    } else if (v >= 192 && v <= 255) {
        if (Fires(s, key, 255 - int64_t{v})) --phase;
    }
    if (phase < 0) phase += period;
    if (phase < 0 || phase >= period) phase %= period;  // the division only when out of range
}

// Phase of hs and vs: rising only, wrapped with each step.
void RisePhase(EffectState& s, EffectKey key, int32_t v, int32_t& phase) {
    if (v >= 128 && v <= 255 && Fires(s, key, 255 - int64_t{v})) phase = (phase + 1) % 510;
}

// The move steps: `up` for upm and leftm (offset rises), else downm and rightm.
void Move(EffectState& s, EffectKey key, int32_t v, int32_t& offset, bool up) {
    if (v >= 1 && v <= 127) {
        offset = up ? 4 * v - 255 : 255 - 4 * v;
    } else if (v >= 128 && Fires(s, key, 255 - int64_t{v})) {
        offset += up ? 1 : -1;
    }
    if (up && offset > 255) offset = -255;
    if (!up && offset < -255) offset = 255;
}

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

namespace {

// One step on one point; inlined into the interpreter's loop.
[[gnu::always_inline]] inline void Apply(const EffectStep& step, EffectState& s, EffectPoint& p) {
    const int32_t v = step.V;
    s.EffectValues[static_cast<int>(step.Key)] = v;
    // Static amounts use 64-bit products so that no value a file can hold overflows; the
    // primitives leave coordinates alone for amounts outside their range.
    const auto amount = [](int64_t a) {
        return static_cast<int>(a < INT32_MIN ? INT32_MIN : a > INT32_MAX ? INT32_MAX : a);
    };
    switch (step.Key) {
        case EffectKey::hb:
        case EffectKey::vb: {
            const bool h = step.Key == EffectKey::hb;
            int32_t& phase = h ? s.HbPhase : s.VbPhase;
            if (v < 128) {
                const int a = amount(4 * int64_t{v});
                if (h) p.X = BounceMoveX(a, p.X); else p.Y = BounceMoveY(a, p.Y);
                break;
            }
            RiseFallPhase(s, step.Key, v, phase, 510);
            if (h) p.X = BounceMoveX(phase, p.X); else p.Y = BounceMoveY(phase, p.Y);
            break;
        }
        case EffectKey::hs:
        case EffectKey::vs: {
            const bool h = step.Key == EffectKey::hs;
            int32_t& phase = h ? s.HsPhase : s.VsPhase;
            if (v < 128) {
                const int a = amount(4 * int64_t{v});
                if (h) p.X = StretchCoordX(a, p.X); else p.Y = StretchCoordY(a, p.Y);
                break;
            }
            RisePhase(s, step.Key, v, phase);
            if (h) p.X = StretchCoordX(phase, p.X); else p.Y = StretchCoordY(phase, p.Y);
            break;
        }
        case EffectKey::hr:
        case EffectKey::vr: {
            const bool h = step.Key == EffectKey::hr;
            int32_t& phase = h ? s.HrPhase : s.VrPhase;
            if (v < 128) {
                const int a = amount(2 * int64_t{v});
                if (h) p.X = FoldCoordX(a, p.X); else p.Y = FoldCoordY(a, p.Y);
                break;
            }
            RiseFallPhase(s, step.Key, v, phase, 256);
            if (h) p.X = FoldCoordX(phase, p.X); else p.Y = FoldCoordY(phase, p.Y);
            break;
        }
        case EffectKey::ro: {
            const int cx = amount(255 - int64_t{step.A});
            const int cy = amount(255 - int64_t{step.B});
            double angle;
            if (v < 128) {
                angle = static_cast<double>(int64_t{v} * 360 / 127);
            } else {
                RiseFallPhase(s, step.Key, v, s.RoAngle, 360);
                angle = s.RoAngle;
            }
            // RotateAbout's very expression, with the cosine and sine kept while the angle stays.
            if (p.X == cx && p.Y == cy) break;
            if (angle != s.RotationAngle) {
                const double rad = angle * 3.1415926 / 180;
                s.RotationAngle = angle;
                s.RotationCos = std::cos(rad);
                s.RotationSin = std::sin(rad);
            }
            const double c = s.RotationCos, sn = s.RotationSin;
            const double x = p.X, y = p.Y;
            p.X = x * c - y * sn + cx * (1 - c) + cy * sn;
            p.Y = x * sn + y * c + cy * (1 - c) - cx * sn;
            break;
        }
        case EffectKey::zoom: {
            const int cx = amount(255 - int64_t{step.A});
            const int cy = amount(255 - int64_t{step.B});
            if (v >= 212 && v <= 255) {
                if (Fires(s, step.Key, 255 - int64_t{v})) ++s.ZoomPhase;
                if (s.ZoomPhase < 0 || s.ZoomPhase >= 256) s.ZoomPhase %= 256;
                if (s.ZoomPhase < 0) s.ZoomPhase += 256;
                s.ZoomScale = s.ZoomPhase < 128 ? s.ZoomPhase : 256 - s.ZoomPhase;
            } else if (v >= 170 && v <= 211) {
                if (Fires(s, step.Key, 211 - int64_t{v})) --s.ZoomPhase;
                if (s.ZoomPhase < 0) s.ZoomPhase += 127;
                s.ZoomScale = s.ZoomPhase;
            } else if (v >= 128 && v <= 169) {
                if (Fires(s, step.Key, 169 - int64_t{v})) ++s.ZoomPhase;
                if (s.ZoomPhase < 0 || s.ZoomPhase >= 127) s.ZoomPhase %= 127;
                if (s.ZoomPhase < 0) s.ZoomPhase += 127;
                s.ZoomScale = s.ZoomPhase;
            }
            const int factor = v == 0 ? 128 : v < 128 ? v : s.ZoomScale;
            const TPointD z = ZoomAbout(factor, cx, cy, p.X, p.Y);
            p.X = z.X;
            p.Y = z.Y;
            break;
        }
        case EffectKey::co:
            if (Fires(s, step.Key, 255 - int64_t{v})) s.ColorPhase = (s.ColorPhase + 1) % kColorCycleLength;
            break;
        case EffectKey::sd:
            if (v >= 1) {
                if (Fires(s, step.Key, 255 - int64_t{v})) ++s.SlowDrawCount;
                if (s.SlowDrawCount > s.FramePointTotal) s.SlowDrawCount = 0;
                p.ColorMode = static_cast<int64_t>(p.PointNumber) < s.SlowDrawCount ? step.B : step.A;
            } else {
                s.SlowDrawCount = s.FramePointTotal;
            }
            break;
        case EffectKey::upm: Move(s, step.Key, v, s.MoveOffsetY, true); p.Y += s.MoveOffsetY; break;
        case EffectKey::downm: Move(s, step.Key, v, s.MoveOffsetY, false); p.Y += s.MoveOffsetY; break;
        case EffectKey::leftm: Move(s, step.Key, v, s.MoveOffsetX, true); p.X += s.MoveOffsetX; break;
        case EffectKey::rightm: Move(s, step.Key, v, s.MoveOffsetX, false); p.X += s.MoveOffsetX; break;
    }
}

}  // namespace

void ApplyEffectStep(const EffectStep& step, EffectState& s, EffectPoint& p) { Apply(step, s, p); }

void RunEffectSteps(std::span<const EffectStep> steps, EffectState& state, EffectPoint& point) {
    if (!point.Paused)
        for (int32_t& c : state.Counters.Count) c += c < INT32_MAX;
    for (const EffectStep& step : steps) Apply(step, state, point);
    point.Cycle = state.ColorPhase;
}

std::vector<EffectStep> ParseEffectSteps(std::span<const std::string> lines) {
    std::vector<EffectStep> steps;
    for (const std::string& line : lines)
        if (const std::optional<EffectStep> step = ParseEffectStep(line)) steps.push_back(*step);
    return steps;
}

namespace {

constexpr int64_t kNever = INT64_MAX;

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
            const int cx = ClampAmount(255 - int64_t{step.A});
            const int cy = ClampAmount(255 - int64_t{step.B});
            op.Cx = cx;
            op.Cy = cy;
            if (v < 128) {
                // The very expressions of the interpreter, worked out once for the fixed angle.
                op.Code = C::Rotate;
                const double angle = static_cast<double>(v * 360 / 127);
                const double rad = angle * 3.1415926 / 180;
                const double c = std::cos(rad), sn = std::sin(rad);
                op.Cos = c;
                op.Sin = sn;
                op.CxTerm = cx * (1 - c);
                op.CySin = cy * sn;
                op.CyTerm = cy * (1 - c);
                op.CxSin = cx * sn;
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

}  // namespace

EffectProgram DecodeEffectSteps(std::span<const EffectStep> steps) {
    EffectProgram program;
    program.Ops.reserve(steps.size());
    for (const EffectStep& step : steps) {
        program.Ops.push_back(Decode(step));
        program.Values[static_cast<int>(step.Key)] = step.V;
        program.ValueMask[static_cast<int>(step.Key)] = -1;
    }
    return program;
}

void RunEffectProgram(const EffectProgram& program, EffectState& s, EffectPoint& p) {
    using C = EffectOpCode;
    if (!p.Paused)
        for (int32_t& c : s.Counters.Count) c += c < INT32_MAX;
    // The value last read for each key: the program's last step of that key wins.
    for (int k = 0; k < kEffectKeyCount; ++k)
        s.EffectValues[k] = (s.EffectValues[k] & ~program.ValueMask[k]) | (program.Values[k] & program.ValueMask[k]);
    double x = p.X, y = p.Y;
    int mode = p.ColorMode;
    for (const EffectOp& op : program.Ops) {
        int32_t& counter = s.Counters.Count[op.Key];
        const auto fires = [&counter, limit = op.Limit] {
            if (counter <= limit) return false;
            counter = 0;
            return true;
        };
        switch (op.Code) {
            case C::BounceX: x = BounceMoveX(op.Amount, x); break;
            case C::BounceY: y = BounceMoveY(op.Amount, y); break;
            case C::BouncePhaseX:
                StepRiseFall(fires(), op.Amount, s.HbPhase, 510);
                x = BounceMoveX(s.HbPhase, x);
                break;
            case C::BouncePhaseY:
                StepRiseFall(fires(), op.Amount, s.VbPhase, 510);
                y = BounceMoveY(s.VbPhase, y);
                break;
            case C::StretchX: x = StretchCoordX(op.Amount, x); break;
            case C::StretchY: y = StretchCoordY(op.Amount, y); break;
            case C::StretchPhaseX:
                if (fires()) s.HsPhase = (s.HsPhase + 1) % 510;
                x = StretchCoordX(s.HsPhase, x);
                break;
            case C::StretchPhaseY:
                if (fires()) s.VsPhase = (s.VsPhase + 1) % 510;
                y = StretchCoordY(s.VsPhase, y);
                break;
            case C::FoldX: x = FoldCoordX(op.Amount, x); break;
            case C::FoldY: y = FoldCoordY(op.Amount, y); break;
            case C::FoldPhaseX:
                StepRiseFall(fires(), op.Amount, s.HrPhase, 256);
                x = FoldCoordX(s.HrPhase, x);
                break;
            case C::FoldPhaseY:
                StepRiseFall(fires(), op.Amount, s.VrPhase, 256);
                y = FoldCoordY(s.VrPhase, y);
                break;
            case C::Rotate: {
                if (x == op.Cx && y == op.Cy) break;
                const double nx = x * op.Cos - y * op.Sin + op.CxTerm + op.CySin;
                y = x * op.Sin + y * op.Cos + op.CyTerm - op.CxSin;
                x = nx;
                break;
            }
            case C::RotatePhase: {
                StepRiseFall(fires(), op.Amount, s.RoAngle, 360);
                if (x == op.Cx && y == op.Cy) break;
                const double angle = s.RoAngle;
                if (angle != s.RotationAngle) {
                    const double rad = angle * 3.1415926 / 180;
                    s.RotationAngle = angle;
                    s.RotationCos = std::cos(rad);
                    s.RotationSin = std::sin(rad);
                }
                const double c = s.RotationCos, sn = s.RotationSin;
                const double nx = x * c - y * sn + op.Cx * (1 - c) + op.Cy * sn;
                y = x * sn + y * c + op.Cy * (1 - c) - op.Cx * sn;
                x = nx;
                break;
            }
            case C::Zoom:
            case C::ZoomScale:
            case C::ZoomTriangle:
            case C::ZoomDown:
            case C::ZoomUp: {
                int32_t& phase = s.ZoomPhase;
                if (op.Code == C::ZoomTriangle) {
                    if (fires()) ++phase;
                    if (phase < 0 || phase >= 256) phase %= 256;
                    if (phase < 0) phase += 256;
                    s.ZoomScale = phase < 128 ? phase : 256 - phase;
                } else if (op.Code == C::ZoomDown) {
                    if (fires()) --phase;
                    if (phase < 0) phase += 127;
                    s.ZoomScale = phase;
                } else if (op.Code == C::ZoomUp) {
                    if (fires()) ++phase;
                    if (phase < 0 || phase >= 127) phase %= 127;
                    if (phase < 0) phase += 127;
                    s.ZoomScale = phase;
                }
                const int factor = op.Code == C::Zoom ? op.Amount : s.ZoomScale;
                x = op.Cx + (x - op.Cx) * factor / 128;
                y = op.Cy + (y - op.Cy) * factor / 128;
                break;
            }
            case C::Color:
                if (fires()) s.ColorPhase = (s.ColorPhase + 1) % kColorCycleLength;
                break;
            case C::SlowDraw:
                if (fires()) ++s.SlowDrawCount;
                if (s.SlowDrawCount > s.FramePointTotal) s.SlowDrawCount = 0;
                mode = static_cast<int64_t>(p.PointNumber) < s.SlowDrawCount ? op.Amount2 : op.Amount;
                break;
            case C::SlowDrawOff: s.SlowDrawCount = s.FramePointTotal; break;
            case C::MoveSetX: x += s.MoveOffsetX = op.Amount; break;
            case C::MoveSetY: y += s.MoveOffsetY = op.Amount; break;
            case C::MoveStepX: StepMove(fires(), op.Amount, s.MoveOffsetX); x += s.MoveOffsetX; break;
            case C::MoveStepY: StepMove(fires(), op.Amount, s.MoveOffsetY); y += s.MoveOffsetY; break;
            case C::MoveKeepX: StepMove(false, op.Amount, s.MoveOffsetX); x += s.MoveOffsetX; break;
            case C::MoveKeepY: StepMove(false, op.Amount, s.MoveOffsetY); y += s.MoveOffsetY; break;
            default: __builtin_unreachable();
        }
    }
    p.X = x;
    p.Y = y;
    p.ColorMode = mode;
    p.Cycle = s.ColorPhase;
}

void RunEffectLines(std::span<const std::string> lines, EffectState& state, EffectPoint& point) {
    if (!point.Paused)
        for (int32_t& c : state.Counters.Count) c += c < INT32_MAX;  // a long play never overflows
    for (const std::string& line : lines)
        if (const std::optional<EffectStep> step = ParseEffectStep(line)) Apply(*step, state, point);
    point.Cycle = state.ColorPhase;
}

}  // namespace vantoro
