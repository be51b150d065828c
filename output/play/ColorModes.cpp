/*
 * Each mode starts at 257, so points keep their own colours until changed.
 */
#include "output/play/ColorModes.h"

namespace vantoro {

std::atomic<int32_t> SegmentColorMode{257};
std::atomic<int32_t> ShowColorMode{257};
std::atomic<int32_t> QuickColorMode{257};
std::atomic<int32_t> QuickPlay2ColorMode{257};

}  // namespace vantoro
