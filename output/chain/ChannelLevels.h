#pragma once
// The channel-level stage: a palette colour scaled by the channel depths and the brightness.
// The controllers only learn whether each channel is lit; the previews draw with the levels.
#include <array>
#include <cstdint>

#include "core/render/ColorTable.h"
#include "output/devices/Packets.h"

namespace vantoro {

// Channel gains in percent (OutputSettings RedDepth, GreenDepth, BlueDepth, Brightness).
struct LevelSettings {
    uint8_t RedDepth = 100;
    uint8_t GreenDepth = 100;
    uint8_t BlueDepth = 100;
    uint8_t Brightness = 100;
    friend constexpr bool operator==(const LevelSettings&, const LevelSettings&) = default;
};

struct ChannelLevels {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend constexpr bool operator==(const ChannelLevels&, const ChannelLevels&) = default;
};

namespace chain_detail {
// channel x depth x brightness / 10000, truncated, at most 255.
constexpr uint8_t ScaleChannel(uint32_t channel, uint32_t depth, uint32_t brightness) {
    const uint32_t v = channel * depth * brightness / 10000;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}
}  // namespace chain_detail

// The three output levels of palette index `index`, each clamped to 255 by itself.
constexpr ChannelLevels ChannelLevelStage(uint8_t index, const LevelSettings& s) {
    const uint32_t c = PaletteColor(index);
    return {chain_detail::ScaleChannel(c & 0xFF, s.RedDepth, s.Brightness),
            chain_detail::ScaleChannel(c >> 8 & 0xFF, s.GreenDepth, s.Brightness),
            chain_detail::ScaleChannel(c >> 16 & 0xFF, s.BlueDepth, s.Brightness)};
}

// The colour a preview draws a point of these levels with: red + 256 x green + 65536 x blue.
constexpr uint32_t PreviewPenColor(const ChannelLevels& l) {
    return uint32_t{l.Red} | uint32_t{l.Green} << 8 | uint32_t{l.Blue} << 16;
}

// The packet colour bits of every palette index under one set of levels. The levels depend on
// the index and the settings only, so a pass looks them up instead of scaling every point.
struct ColorBitsTable {
    std::array<uint8_t, 256> Bits{};

    constexpr explicit ColorBitsTable(const LevelSettings& s) {
        for (int i = 0; i < 256; ++i) {
            const ChannelLevels l = ChannelLevelStage(static_cast<uint8_t>(i), s);
            Bits[i] = PointColourBits(l.Red, l.Green, l.Blue);
        }
    }
    constexpr uint8_t operator[](uint8_t index) const { return Bits[index]; }
};

}  // namespace vantoro
