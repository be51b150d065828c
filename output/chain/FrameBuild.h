#pragma once
// A whole frame through the chain without effect stage: the frame of the players that have
// no effects (Picture edit's drawing, Quick play II's frames, text), and of any player while
// its effects are off.
#include <atomic>
#include <cstdint>

#include "core/model/Point.h"
#include "output/chain/PointChain.h"
#include "platform/StringList.h"

namespace vantoro {

// Runs every point of every object of `frame`, in order, through `chain` (which the caller
// has begun a pass on) with colour mode `mode` and cycle value `cycle`. With `preview`, one
// line per object is added to it (the caller empties it first). With `stop`, the walk ends
// before the next object once the flag is raised, and the result is false; true when the
// whole frame was built.
bool BuildFrame(PointChain& chain, const TDrawing& frame, int mode, int cycle, StringList* preview = nullptr,
                const std::atomic<uint8_t>* stop = nullptr);

}  // namespace vantoro
