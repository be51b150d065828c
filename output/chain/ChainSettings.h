#pragma once
// What the chain reads of the output settings and the play flags, taken as one snapshot.
// The players take a snapshot at every pass start, so a change made in the Setting window
// (or a press of an invert button) reaches the output at the next pass, and every point of a
// frame is placed and coloured with one consistent set of values.
#include <cstdint>

#include "output/chain/ChannelLevels.h"
#include "output/chain/PointStages.h"

namespace vantoro {

struct ChainSettings {
    PlacementSettings Placement;
    LevelSettings Levels;
    bool InvertX = false;
    bool InvertY = false;
    // Quick play's "Point" box: every packet goes out with status bit 0 (blanked) set.
    bool ForcePoint = false;
    // PausePlay for this pass, handed to the effect stage: while it is set the effects hold
    // their counters. The chain itself builds and sends frames as ever.
    bool Paused = false;
    friend bool operator==(const ChainSettings&, const ChainSettings&) = default;
};

// The current OffsetX, OffsetY, LocateAngle, SizeX, SizeY and depths of OutputSettings, with
// the play flags the caller passes (the chain does not know where the player keeps them).
ChainSettings ReadChainSettings(bool invertX, bool invertY, bool forcePoint = false);

// The two values a ScanHeader is made of.
struct HeaderSettings {
    uint8_t ScanSpeed = 0;
    uint8_t BlankDelay = 0;
    friend constexpr bool operator==(const HeaderSettings&, const HeaderSettings&) = default;
};

// The current ScanSpeed and BlankDelay of OutputSettings.
HeaderSettings ReadHeaderSettings();

// The values a running job last applied: the settings check compares them with the current
// ones to learn that the preview must be redrawn.
struct AppliedSettingsT {
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t LocateAngle = 0;
    uint8_t InvertX = 0;
    uint8_t InvertY = 0;
    friend constexpr bool operator==(const AppliedSettingsT&, const AppliedSettingsT&) = default;
};

constexpr AppliedSettingsT AppliedSettingsOf(const ChainSettings& s) {
    return {s.Placement.OffsetX, s.Placement.OffsetY,  s.Placement.SizeX,
            s.Placement.SizeY,   s.Placement.LocateAngle, static_cast<uint8_t>(s.InvertX ? 1 : 0),
            static_cast<uint8_t>(s.InvertY ? 1 : 0)};
}

}  // namespace vantoro
