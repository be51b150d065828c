/*
 * Holds the shared state between Quick play's window, its players and the preview, and copies it
 * to and from plain structs. A player reads the sliders through ReadQuickEffects at each point and
 * publishes the resulting phases with Store, which Load gathers again.
 */
#include "output/quick/QuickEffects.h"

#include <algorithm>

namespace vantoro {

TQuickEffects QuickEffects;
std::atomic<uint8_t> ForcePointFlag{0};
TQuickEffectPhases QuickEffectPhases;
std::atomic<int32_t> ColorCycle{0};
std::atomic<int32_t> QuickFramePointTotal{0};
std::atomic<int32_t> QuickSlowDrawCount{0};
std::atomic<int32_t> QuickIldaFrameIndex{0};

namespace {
// A stored value outside the slider range is pulled in, so 300 reads as 255 and thresholds such as
// 255 - v stay at 0 or above.
int Slider(const std::atomic<int32_t>& v) { return std::clamp<int32_t>(v.load(std::memory_order_relaxed), 0, 255); }
}  // namespace

QuickEffectValues ReadQuickEffects(const TQuickEffects& e) {
    // Filled by position: the order must match QuickEffectValues, since a swap of two ints still
    // compiles.
    return {Slider(e.Rotation), Slider(e.SlowDraw), Slider(e.HStretch), Slider(e.VStretch), Slider(e.HRotate),
            Slider(e.VRotate),  Slider(e.HMove),    Slider(e.VMove),    Slider(e.Zoom),     Slider(e.ColorSpeed)};
}

void TQuickEffectPhases::Store(const QuickEffectPhaseValues& v) {
    // Relaxed order makes each field atomic but not the set: a Load during a Store may mix two
    // points.
    constexpr auto r = std::memory_order_relaxed;
    RotationAngle.store(v.RotationAngle, r);
    HStretchPhase.store(v.HStretchPhase, r);
    VStretchPhase.store(v.VStretchPhase, r);
    HRotatePhase.store(v.HRotatePhase, r);
    VRotatePhase.store(v.VRotatePhase, r);
    HMovePhase.store(v.HMovePhase, r);
    VMovePhase.store(v.VMovePhase, r);
    ZoomAmount.store(v.ZoomAmount, r);
    ZoomCounter.store(v.ZoomCounter, r);
}

QuickEffectPhaseValues TQuickEffectPhases::Load() const {
    constexpr auto r = std::memory_order_relaxed;
    return {RotationAngle.load(r), HStretchPhase.load(r), VStretchPhase.load(r), HRotatePhase.load(r),
            VRotatePhase.load(r),  HMovePhase.load(r),    VMovePhase.load(r),    ZoomAmount.load(r),
            ZoomCounter.load(r)};
}

}  // namespace vantoro
