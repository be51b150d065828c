#pragma once
// The per-point output chain of every player: start orientation, effect stage, inversion,
// placement, clamp, colour index, channel levels and packet, in that order, with the packets
// of a pass collected in the frame buffer. The preview-line stage is in PreviewLine.h.
//
// A pass begins with BeginPass (frame length, point number and Rnd3 counter back to their
// start, settings of this pass). Players without their own stage order call Run for every
// point; players that interleave their own steps (tick stage, slow-draw stops, live effects)
// call StartOrientation, their effects, then Finish or FinishInverted.
#include <cstdint>

#include "core/geometry/Coordinates.h"
#include "core/model/Point.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/FrameBuffer.h"
#include "output/chain/PointStages.h"
#include "output/devices/Packets.h"

namespace vantoro {

// A point inside the effect stage. The effect moves X and Y, may replace the colour mode in
// force and may step the colour cycle; the colour-index stage uses what they hold afterwards.
struct EffectPoint {
    double X = 0;
    double Y = 0;
    int ColorMode = kColorModeAuto;
    int Cycle = 0;
    uint32_t PointNumber = 0;  // 0-based within the frame, over all its objects
    bool Paused = false;       // play is paused: moving effects stand still
};

// The effect stage of players without effects, and of any player while effects are off.
struct NoEffect {
    constexpr void operator()(EffectPoint&) const noexcept {}
};

// What a point leaves the chain as.
struct ChainOutput {
    uint8_t X = 0;      // clamped output coordinates
    uint8_t Y = 0;
    uint8_t Index = 0;  // palette index from the colour-index stage
    PointPacket Packet;
    bool Stored = false;  // false when the frame buffer was already full
};

class PointChain {
public:
    PointChain() = default;
    PointChain(const PointChain&) = delete;
    PointChain& operator=(const PointChain&) = delete;
    PointChain(PointChain&&) = default;
    PointChain& operator=(PointChain&&) = default;

    // Pass start: frame length := 0, point number := 0, Rnd3 counter := cycle; the settings
    // of this pass take effect.
    void BeginPass(const ChainSettings& settings, int cycle) {
        frame_.Clear();
        pointNumber_ = 0;
        rnd3_ = WrapCycle(cycle);
        UseSettings(settings);
    }

    // New settings from the next point on, for a player that reads them within a pass.
    void UseSettings(const ChainSettings& settings);
    const ChainSettings& Settings() const { return settings_; }

    // The full chain for one stored point: start orientation (255 - X, 255 - Y), the effect
    // stage, then everything Finish does. `mode` is the colour mode in force and `cycle` the
    // player's cycle value, both as handed to the effect.
    template <class Effect = NoEffect>
    ChainOutput Run(const TPointRecord& p, int mode, int cycle, Effect&& effect = {}) {
        const TPointD o = StartOrientation(p);
        EffectPoint e{o.X, o.Y, mode, cycle, pointNumber_, settings_.Paused};
        effect(e);
        return Finish({e.X, e.Y}, p, e.ColorMode, e.Cycle);
    }

    // Inversion, placement, clamp, colour-index, channel-level and packet stages for a point
    // whose start orientation and effects are done; Kind, Color and Blank come from `p`.
    ChainOutput Finish(TPointD xy, const TPointRecord& p, int mode, int cycle) {
        return FinishInverted(InversionStage(xy, settings_.InvertX, settings_.InvertY), p, mode, cycle);
    }

    // The same without the inversion stage, for players that invert before their effects.
    ChainOutput FinishInverted(TPointD xy, const TPointRecord& p, int mode, int cycle) {
        const OutputXY o = ClampStage(placement_.Apply(xy));
        const uint8_t index = ColorIndexStage(mode, p.Color, cycle, rnd3_);
        const PointPacket packet{colorBits_[index],
                                 PointStatusBits(p.Blank != 0 || settings_.ForcePoint, p.Kind), o.X, o.Y};
        const bool stored = frame_.Append(packet);
        ++pointNumber_;
        if (++rnd3_ == kColorCycleLength) rnd3_ = 0;
        return {o.X, o.Y, index, packet, stored};
    }

    // Number of the next point within the frame (the points of the pass so far).
    uint32_t PointNumber() const { return pointNumber_; }
    // The Rnd3 counter as the next point will use it (0..231).
    int Rnd3Counter() const { return rnd3_; }

    // The frame of this pass: what the frame send writes.
    const FrameBuffer& Frame() const { return frame_; }
    FrameBuffer& Frame() { return frame_; }

private:
    FrameBuffer frame_;
    ChainSettings settings_{};
    Placement placement_{};
    ColorBitsTable colorBits_{LevelSettings{}};
    LevelSettings tableLevels_{};
    uint32_t pointNumber_ = 0;
    int rnd3_ = 0;
};

}  // namespace vantoro
