#include "live_play/TextPlayState.h"

namespace vantoro {

// The start values equal the stored positions of the window's sliders.
std::atomic<int32_t> TextWidthFactor{4};
std::atomic<int32_t> TextHeightFactor{4};
std::atomic<int32_t> TextWindowChars{4};
std::atomic<int32_t> TextRollStep{5};
std::atomic<int32_t> TextStayTime{2};

}  // namespace vantoro
