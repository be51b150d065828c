/*
 * Rebuilds the prepared placement and colour table only when their own settings differ, so
 * repeated calls within a pass stay cheap.
 */
#include "output/chain/PointChain.h"

namespace vantoro {

void PointChain::UseSettings(const ChainSettings& settings) {
    if (!(settings.Placement == settings_.Placement)) placement_ = Placement(settings.Placement);
    if (!(settings.Levels == tableLevels_)) {
        colorBits_ = ColorBitsTable(settings.Levels);
        tableLevels_ = settings.Levels;
    }
    settings_ = settings;
}

}  // namespace vantoro
