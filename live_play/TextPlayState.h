#pragma once
// Settings of the text players, set by the sliders of the Text edit and play window and
// read by the text workers at every step.
#include <atomic>
#include <cstdint>

namespace vantoro {

extern std::atomic<int32_t> TextWidthFactor;   // 1..20: divisor of the character cell width
extern std::atomic<int32_t> TextHeightFactor;  // 1..20: divisor of the character cell height
extern std::atomic<int32_t> TextWindowChars;   // 1..20: characters (scroll) or lines (roll) shown
extern std::atomic<int32_t> TextRollStep;      // 0..64: how far the text moves per step
extern std::atomic<int32_t> TextStayTime;      // 0..100: frame ticks each step is held

}  // namespace vantoro
