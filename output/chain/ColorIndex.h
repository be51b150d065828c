#pragma once
// Colour modes and the colour-index stage: which palette index a point leaves the chain with.
//
//   0..256  a fixed colour, taken as one byte (256 gives index 0)
//   257     Auto: the point's own colour
//   258     Rnd1: (colour + cycle) modulo 232, plus 1 - every colour shifted along the cycle
//   259     Rnd2: cycle + 1 - the whole frame in the one cycle colour (1..232)
//   260     Rnd3: (cycle at the pass start + point number) modulo 232, plus 1 - a rainbow that
//           runs along the points of the frame
//
// A point of colour 0 is unlit and stays 0 in every mode.
#include <cstdint>

namespace vantoro {

inline constexpr int kColorModeAuto = 257;
inline constexpr int kColorModeRnd1 = 258;
inline constexpr int kColorModeRnd2 = 259;
inline constexpr int kColorModeRnd3 = 260;

// Length of the colour cycle the Rnd modes walk (cycle values 0..231).
inline constexpr int kColorCycleLength = 232;

// A cycle value brought into 0..231 (players keep theirs there; anything else is wrapped).
constexpr int WrapCycle(int cycle) {
    const int r = cycle % kColorCycleLength;
    return r < 0 ? r + kColorCycleLength : r;
}

// The palette index of a point of colour `color` under colour mode `mode`, with the cycle
// value `cycle` and the Rnd3 counter `rnd3` of this point. A mode outside 0..260 (only a
// hand-edited file can hold one) keeps the point's own colour, as Auto does.
constexpr uint8_t ColorIndexStage(int mode, uint8_t color, int cycle, int rnd3) {
    if (color == 0) return 0;
    if (mode >= 0 && mode <= 256) return static_cast<uint8_t>(mode);
    switch (mode) {
        case kColorModeRnd1: return static_cast<uint8_t>((color + WrapCycle(cycle)) % kColorCycleLength + 1);
        case kColorModeRnd2: return static_cast<uint8_t>(WrapCycle(cycle) + 1);
        case kColorModeRnd3: return static_cast<uint8_t>(WrapCycle(rnd3) + 1);
        default: return color;  // Auto, and any mode no rule covers
    }
}

// Whether the colours of mode `mode` follow the cycle value (the Rnd modes): under any other
// mode a picture is the same whatever the cycle.
constexpr bool ColorModeUsesCycle(int mode) { return mode >= kColorModeRnd1 && mode <= kColorModeRnd3; }

// The mode in force for a point: the window's mode, unless that is Auto; then the object's
// own mode (a row's colour mode, which a slow-draw step may have replaced).
constexpr int ModeInForce(int windowMode, int objectMode) {
    return windowMode == kColorModeAuto ? objectMode : windowMode;
}

}  // namespace vantoro
