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

void RunEffectLines(std::span<const std::string> lines, EffectState& state, EffectPoint& point) {
    if (!point.Paused)
        for (int32_t& c : state.Counters.Count) c += c < INT32_MAX;  // a long play never overflows
    for (const std::string& line : lines)
        if (const std::optional<EffectStep> step = ParseEffectStep(line)) Apply(*step, state, point);
    point.Cycle = state.ColorPhase;
}

}  // namespace vantoro
