#pragma once
// The colour mode each family of players applies to the points it sends: 0..255 a fixed
// palette index, 257 Auto (the points' own colours), 258..260 Rnd1..Rnd3. Written on the
// interface thread by the windows' colour panels and by the Setting window's palette (which
// sets them all), read by the workers while they play. Auto at start.
#include <atomic>
#include <cstdint>

namespace vantoro {

extern std::atomic<int32_t> SegmentColorMode;     // Segment Edit's players
extern std::atomic<int32_t> ShowColorMode;        // the show tracks
extern std::atomic<int32_t> QuickColorMode;       // Quick play and the text players
extern std::atomic<int32_t> QuickPlay2ColorMode;  // Quick play II's quick-frame player

}  // namespace vantoro
