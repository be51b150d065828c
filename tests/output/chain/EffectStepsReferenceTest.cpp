// The effect-step interpreter against a plain reference of its rules: random step lists over
// random points must leave every point and every part of the state bit for bit as the
// reference does, so the interpreter's faster arithmetic never changes a result.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/EffectPrimitives.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/EffectSteps.h"

namespace vantoro {
namespace {
namespace reference {

// The fold as plain double arithmetic.
double Fold(int a, double v) {
    const int64_t k = a >= 128 ? int64_t{a} - 128 : 127 - int64_t{a};
    if (v >= 128) {
        const double e = std::trunc(v - 128);
        if (k < 64) return 127 + std::trunc(e * static_cast<double>(64 - k) / 64);
        return 128 - std::trunc(e * static_cast<double>(k - 64) / 63);
    }
    const double e = std::trunc(127 - v);
    if (k < 64) return 128 - std::trunc(e * static_cast<double>(64 - k) / 63);
    return 127 + std::trunc(e * static_cast<double>(k - 64) / 64);
}

// Stretch and bounce as plain branches.
double Stretch(int a, double v) {
    if (v > 127) {
        const double w = v + a;
        if (w <= 255) return w;
        if (w <= 510) return 510 - w;
        return w - 510;
    }
    if (a <= v) return v - a;
    if (a <= v + 255) return a - v;
    if (a <= 510) return v + (510.0 - a);
    return v;
}

double Bounce(int a, double v) {
    if (0 < a && a <= v) return v - a;
    if (v < a && a <= v + 255) return a - v;
    if (v + 255 < a && a <= 510) return v + (510.0 - a);
    return v;
}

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

void Apply(const EffectStep& step, EffectState& s, EffectPoint& p) {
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
                if (h) p.X = Bounce(a, p.X); else p.Y = Bounce(a, p.Y);
                break;
            }
            RiseFallPhase(s, step.Key, v, phase, 510);
            if (h) p.X = Bounce(phase, p.X); else p.Y = Bounce(phase, p.Y);
            break;
        }
        case EffectKey::hs:
        case EffectKey::vs: {
            const bool h = step.Key == EffectKey::hs;
            int32_t& phase = h ? s.HsPhase : s.VsPhase;
            if (v < 128) {
                const int a = amount(4 * int64_t{v});
                if (h) p.X = Stretch(a, p.X); else p.Y = Stretch(a, p.Y);
                break;
            }
            RisePhase(s, step.Key, v, phase);
            if (h) p.X = Stretch(phase, p.X); else p.Y = Stretch(phase, p.Y);
            break;
        }
        case EffectKey::hr:
        case EffectKey::vr: {
            const bool h = step.Key == EffectKey::hr;
            int32_t& phase = h ? s.HrPhase : s.VrPhase;
            if (v < 128) {
                const int a = amount(2 * int64_t{v});
                if (h) p.X = Fold(a, p.X); else p.Y = Fold(a, p.Y);
                break;
            }
            RiseFallPhase(s, step.Key, v, phase, 256);
            if (h) p.X = Fold(phase, p.X); else p.Y = Fold(phase, p.Y);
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

void Run(const std::vector<EffectStep>& steps, EffectState& state, EffectPoint& point) {
    if (!point.Paused)
        for (int32_t& c : state.Counters.Count) c += c < INT32_MAX;
    for (const EffectStep& step : steps) Apply(step, state, point);
    point.Cycle = state.ColorPhase;
}

}  // namespace reference

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

void ExpectSameState(const EffectState& a, const EffectState& b) {
    ASSERT_EQ(a.Counters.Count, b.Counters.Count);
    ASSERT_EQ(a.EffectValues, b.EffectValues);
    const int32_t EffectState::*fields[] = {
        &EffectState::RoAngle,    &EffectState::HsPhase,     &EffectState::VsPhase,       &EffectState::HrPhase,
        &EffectState::VrPhase,    &EffectState::HbPhase,     &EffectState::VbPhase,       &EffectState::ColorPhase,
        &EffectState::ZoomPhase,  &EffectState::ZoomScale,   &EffectState::MoveOffsetX,   &EffectState::MoveOffsetY,
        &EffectState::SlowDrawCount, &EffectState::FramePointTotal};
    for (const auto field : fields) ASSERT_EQ(a.*field, b.*field);
}

// Values from every band of every key, their edges, and values no band takes.
int32_t RandomValue(std::mt19937& rng) {
    static const int32_t kEdges[] = {INT32_MIN, -100000, -129, -1, 0, 1, 63, 64, 126, 127, 128, 129, 169, 170,
                                     191, 192, 211, 212, 254, 255, 256, 300, 509, 510, 100000, INT32_MAX};
    if (rng() % 3 == 0) return kEdges[rng() % std::size(kEdges)];
    return static_cast<int32_t>(rng() % 300);
}

// Coordinates from the picture range, fractions, negatives and far outside.
double RandomCoordinate(std::mt19937& rng) {
    switch (rng() % 6) {
        case 0: return static_cast<double>(rng() % 256);
        case 1: return static_cast<double>(rng() % 100000) / 64 - 500;
        case 2: return -static_cast<double>(rng() % 2000);
        case 3: return static_cast<double>(rng() % 5) * 1048576.0 - 2097152.0 + static_cast<double>(rng() % 3) - 1;
        case 4: return static_cast<double>(rng()) * 1e6;
        default: return 127.5 + static_cast<double>(rng() % 3) * 0.25;
    }
}

// Both the interpreter over parsed steps and the one over decoded steps.
TEST(EffectStepsReference, RandomStepListsGiveTheReferenceResultsBitForBit) {
    std::mt19937 rng(20261217);
    for (int list = 0; list < 300; ++list) {
        std::vector<EffectStep> steps(1 + rng() % 16);
        for (EffectStep& step : steps) {
            step.Key = static_cast<EffectKey>(rng() % kEffectKeyCount);
            if (ThreeValueKey(step.Key)) {
                step.A = RandomValue(rng);
                step.B = RandomValue(rng);
            }
            step.V = RandomValue(rng);
        }
        const EffectProgram program = DecodeEffectSteps(steps);
        EffectState want, got, decoded;
        const int32_t framePoints = static_cast<int32_t>(1 + rng() % 40);
        want.RowStart(framePoints);
        got.RowStart(framePoints);
        decoded.RowStart(framePoints);
        for (uint32_t n = 0; n < 600; ++n) {
            EffectPoint p;
            p.X = RandomCoordinate(rng);
            p.Y = RandomCoordinate(rng);
            p.ColorMode = static_cast<int>(rng() % 300);
            p.PointNumber = n % static_cast<uint32_t>(framePoints);
            p.Paused = rng() % 50 == 0;
            EffectPoint q = p, r = p;
            reference::Run(steps, want, p);
            RunEffectSteps(steps, got, q);
            RunEffectProgram(program, decoded, r);
            for (const EffectPoint& e : {q, r}) {
                ASSERT_EQ(Bits(p.X), Bits(e.X)) << "list " << list << " point " << n;
                ASSERT_EQ(Bits(p.Y), Bits(e.Y)) << "list " << list << " point " << n;
                ASSERT_EQ(p.ColorMode, e.ColorMode);
                ASSERT_EQ(p.Cycle, e.Cycle);
            }
            ExpectSameState(want, got);
            ExpectSameState(want, decoded);
        }
    }
}

// Runs of points, as the players hand them over: every point of a run and the state after it
// as the reference leaves them point by point. Runs of 1 to 300 points, paused points among
// them, and lists longer than the interpreter takes at once in a run.
TEST(EffectStepsReference, RunsOfPointsGiveTheReferenceResultsBitForBit) {
    std::mt19937 rng(1217);
    for (int list = 0; list < 200; ++list) {
        std::vector<EffectStep> steps(list % 20 == 0 ? 65 + rng() % 30 : 1 + rng() % 16);
        for (EffectStep& step : steps) {
            step.Key = static_cast<EffectKey>(rng() % kEffectKeyCount);
            step.A = RandomValue(rng);
            step.B = RandomValue(rng);
            step.V = rng() % 2 ? static_cast<int32_t>(128 + rng() % 128) : RandomValue(rng);
        }
        const EffectProgram program = DecodeEffectSteps(steps);
        EffectState want, got;
        const int32_t framePoints = static_cast<int32_t>(1 + rng() % 40);
        want.RowStart(framePoints);
        got.RowStart(framePoints);
        uint32_t n = 0;
        for (int run = 0; run < 8; ++run) {
            std::vector<EffectPoint> points(1 + rng() % 300);
            const bool somePaused = rng() % 3 == 0;
            for (EffectPoint& p : points) {
                p.X = RandomCoordinate(rng);
                p.Y = RandomCoordinate(rng);
                p.ColorMode = static_cast<int>(rng() % 300);
                p.PointNumber = n++ % static_cast<uint32_t>(framePoints);
                p.Paused = somePaused && rng() % 4 == 0;
            }
            std::vector<EffectPoint> expected = points;
            for (EffectPoint& p : expected) reference::Run(steps, want, p);
            RunEffectProgram(program, got, points);
            for (size_t i = 0; i < points.size(); ++i) {
                ASSERT_EQ(Bits(expected[i].X), Bits(points[i].X)) << "list " << list << " run " << run << " point " << i;
                ASSERT_EQ(Bits(expected[i].Y), Bits(points[i].Y)) << "list " << list << " run " << run << " point " << i;
                ASSERT_EQ(expected[i].ColorMode, points[i].ColorMode) << "list " << list << " point " << i;
                ASSERT_EQ(expected[i].Cycle, points[i].Cycle) << "list " << list << " point " << i;
            }
            ExpectSameState(want, got);
        }
    }
}

// Runs of points whose coordinates sit on the edges the moves choose between, NaN, infinities,
// -0 and the ends of the exact fold range among them, through one step of each kind and band
// at a time: the moves made on two points at once give each point what the reference gives it,
// in runs of odd and even length. One NaN only, the one the processor makes of inf - inf: where
// two different NaN meet in a sum, which one the sum keeps follows the order the compiler gave
// the operands, in the reference as anywhere.
TEST(EffectStepsReference, RunsOfEdgeCoordinatesGiveTheReferenceBitForBit) {
    const double nan = -std::nan("");
    const double edges[] = {nan, INFINITY, -INFINITY, -0.0, 0, 0.5, 1, 63.5, 126.5, 127,
                            127.25, 127.5, 127.75, 128, 128.5, 254.5, 255, 255.5, 256, 300.25, 509.5, 510, 510.5,
                            511, 765, -1, -0.5, -254.5, -255, -255.5, -256, -1048575.5, -1048576, -1048577,
                            1048575.5, 1048576, 1048577, 1e300, -1e300, 4.9e-324};
    const char* lines[] = {"hb:0",   "hb:1",     "hb:64",    "hb:127",  "hb:-5",  "hb:150",  "vb:200",  "hs:0",
                           "hs:70",  "hs:127",   "hs:-130",  "hs:140",  "vs:250", "hr:0",    "hr:63",   "hr:64",
                           "hr:100", "hr:127",   "hr:-1",    "hr:160",  "vr:220", "ro:128,128,30", "ro:0,255,150",
                           "ro:128,128,200", "zoom:128,128,0", "zoom:0,0,100", "zoom:128,128,220",
                           "zoom:10,20,180", "zoom:128,128,140"};
    std::mt19937 rng(5);
    for (const char* line : lines) {
        const std::vector<EffectStep> steps = ParseEffectSteps(std::vector<std::string>{line});
        ASSERT_EQ(steps.size(), 1u) << line;
        const EffectProgram program = DecodeEffectSteps(steps);
        EffectState want, got;
        want.RowStart(100);
        got.RowStart(100);
        for (size_t length = 1; length <= 9; ++length) {
            for (int repeat = 0; repeat < 40; ++repeat) {
                std::vector<EffectPoint> points(length);
                for (EffectPoint& p : points) {
                    p.X = edges[rng() % std::size(edges)];
                    p.Y = rng() % 4 == 0 ? p.X : edges[rng() % std::size(edges)];
                }
                const std::vector<EffectPoint> inputs = points;
                std::vector<EffectPoint> expected = points;
                for (EffectPoint& p : expected) reference::Run(steps, want, p);
                RunEffectProgram(program, got, points);
                for (size_t i = 0; i < length; ++i) {
                    const auto where = [&] {
                        return std::string(line) + " from (" + std::to_string(Bits(inputs[i].X)) + ", " +
                               std::to_string(Bits(inputs[i].Y)) + "), point " + std::to_string(i) + " of " +
                               std::to_string(length);
                    };
                    ASSERT_EQ(Bits(expected[i].X), Bits(points[i].X)) << where();
                    ASSERT_EQ(Bits(expected[i].Y), Bits(points[i].Y)) << where();
                }
                ExpectSameState(want, got);
            }
        }
    }
}

// The branch-free moves against their plain branches, NaN and infinities included.
TEST(EffectStepsReference, StretchAndBounceGiveTheReferenceAtEveryCoordinate) {
    std::mt19937 rng(11);
    const double specials[] = {std::nan(""), INFINITY, -INFINITY, 127, 127.5, 128, 255, 255.5, 256, 510, -255, -0.0};
    for (int i = 0; i < 200000; ++i) {
        const int a = rng() % 4 == 0 ? static_cast<int>(rng()) : static_cast<int>(rng() % 530) - 10;
        const double v = rng() % 10 == 0 ? specials[rng() % std::size(specials)] : RandomCoordinate(rng);
        ASSERT_EQ(Bits(StretchCoordX(a, v)), Bits(reference::Stretch(a, v))) << a << " " << v;
        ASSERT_EQ(Bits(BounceMoveY(a, v)), Bits(reference::Bounce(a, v))) << a << " " << v;
    }
}

TEST(EffectStepsReference, FoldGivesTheReferenceAtEveryCoordinateSize) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        const int a = rng() % 4 == 0 ? static_cast<int>(rng()) : static_cast<int>(rng() % 520) - 5;
        const double v = RandomCoordinate(rng);
        ASSERT_EQ(Bits(FoldCoordX(a, v)), Bits(reference::Fold(a, v))) << a << " " << v;
    }
}

}  // namespace
}  // namespace vantoro
