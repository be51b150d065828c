/*
 * Copies the shared atomic output settings into plain structs, so that a pass works on values that
 * no longer change under it.
 */
#include "output/chain/ChainSettings.h"

#include "core/settings/OutputSettings.h"

namespace vantoro {

ChainSettings ReadChainSettings(bool invertX, bool invertY, bool forcePoint) {
    const OutputSettingsT& o = OutputSettings;
    ChainSettings s;
    // Relaxed loads keep each value whole but give no order between fields.
    s.Placement.OffsetX = o.OffsetX.load(std::memory_order_relaxed);
    s.Placement.OffsetY = o.OffsetY.load(std::memory_order_relaxed);
    s.Placement.LocateAngle = o.LocateAngle.load(std::memory_order_relaxed);
    s.Placement.SizeX = o.SizeX.load(std::memory_order_relaxed);
    s.Placement.SizeY = o.SizeY.load(std::memory_order_relaxed);
    s.Levels.RedDepth = o.RedDepth.load(std::memory_order_relaxed);
    s.Levels.GreenDepth = o.GreenDepth.load(std::memory_order_relaxed);
    s.Levels.BlueDepth = o.BlueDepth.load(std::memory_order_relaxed);
    s.Levels.Brightness = o.Brightness.load(std::memory_order_relaxed);
    s.InvertX = invertX;
    s.InvertY = invertY;
    s.ForcePoint = forcePoint;
    // Paused is still false here; the player fills it in afterwards.
    return s;
}

HeaderSettings ReadHeaderSettings() {
    // The order follows the fields of HeaderSettings; both are uint8_t, so a swap would still
    // compile.
    return {OutputSettings.ScanSpeed.load(std::memory_order_relaxed),
            OutputSettings.BlankDelay.load(std::memory_order_relaxed)};
}

}  // namespace vantoro
