#pragma once
// What Quick play's window shares with its drawing and ILDA players: the ten live effect
// sliders (written by the window on the interface thread, read by the worker at every point
// as one snapshot), the running effect values the players derive from them (read by the
// window's preview), the colour cycle, the slow-draw and point counts and the ILDA frame
// being output. Every shared value is atomic.
#include <atomic>
#include <cstdint>

namespace vantoro {

// The ten live effect sliders of Quick play, each holding its slider position 0..255.
struct TQuickEffects {
    std::atomic<int32_t> Rotation{0};
    std::atomic<int32_t> SlowDraw{0};
    std::atomic<int32_t> HStretch{0};
    std::atomic<int32_t> VStretch{0};
    std::atomic<int32_t> HRotate{0};
    std::atomic<int32_t> VRotate{0};
    std::atomic<int32_t> HMove{0};
    std::atomic<int32_t> VMove{0};
    std::atomic<int32_t> Zoom{0};
    std::atomic<int32_t> ColorSpeed{30};  // "CH speed" shows 0 until moved; the cycle starts at 30
};

extern TQuickEffects QuickEffects;
extern std::atomic<uint8_t> ForcePointFlag;  // 1 while the "Point" box is ticked

// The slider values as one plain snapshot, each clamped to 0..255.
struct QuickEffectValues {
    int Rotation = 0, SlowDraw = 0, HStretch = 0, VStretch = 0, HRotate = 0, VRotate = 0, HMove = 0, VMove = 0,
        Zoom = 0, ColorSpeed = 0;
};
QuickEffectValues ReadQuickEffects(const TQuickEffects& effects = QuickEffects);

// The running values the players give the effect primitives.
struct QuickEffectPhaseValues {
    int RotationAngle = 0;   // degrees 0..359
    int HStretchPhase = 0;   // 0..509
    int VStretchPhase = 0;
    int HRotatePhase = 0;    // 0..255
    int VRotatePhase = 0;
    int HMovePhase = 0;      // 0..509
    int VMovePhase = 0;
    int ZoomAmount = 127;    // 0..128, 127 = unchanged size
    int ZoomCounter = 0;     // the running counter of the moving zoom bands (0..255)
    friend bool operator==(const QuickEffectPhaseValues&, const QuickEffectPhaseValues&) = default;
};

// The same, published by the running player for the preview.
struct TQuickEffectPhases {
    std::atomic<int32_t> RotationAngle{0};
    std::atomic<int32_t> HStretchPhase{0};
    std::atomic<int32_t> VStretchPhase{0};
    std::atomic<int32_t> HRotatePhase{0};
    std::atomic<int32_t> VRotatePhase{0};
    std::atomic<int32_t> HMovePhase{0};
    std::atomic<int32_t> VMovePhase{0};
    std::atomic<int32_t> ZoomAmount{127};
    std::atomic<int32_t> ZoomCounter{0};

    void Store(const QuickEffectPhaseValues& v);
    QuickEffectPhaseValues Load() const;
};

extern TQuickEffectPhases QuickEffectPhases;
extern std::atomic<int32_t> ColorCycle;            // cycle value of the colour-index stage, 0..231
extern std::atomic<int32_t> QuickFramePointTotal;  // points of the drawing or of the current ILDA frame
extern std::atomic<int32_t> QuickSlowDrawCount;    // running number of the last point sent under slow draw
extern std::atomic<int32_t> QuickIldaFrameIndex;   // 0-based ILDA frame being output

}  // namespace vantoro
