#include "live_play/QuickPlay2State.h"

namespace vantoro {

TFrameList QuickPlay2Frames;
std::atomic<int32_t> QuickPlay2ColorMode{257};

}  // namespace vantoro
