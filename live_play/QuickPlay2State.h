#pragma once
// What Quick play II shares with its quick-frame player.
#include <atomic>
#include <cstdint>

#include "core/model/Point.h"
#include "output/play/ColorModes.h"

namespace vantoro {

// Frames of the quick-frame file being played, 0..255; refilled by Quick play II's Play
// on the interface thread while no quick-frame worker runs.
extern TFrameList QuickPlay2Frames;

}  // namespace vantoro
