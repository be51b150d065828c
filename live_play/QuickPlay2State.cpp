#include "live_play/QuickPlay2State.h"

namespace vantoro {

TFrameList QuickPlay2Frames;

}  // namespace vantoro
