#pragma once
// The widget-free part of Quick play's tick and preview timers: the periods they take by
// what is played (PlayKind), the end-of-play texts, and where the preview draws a stored
// point of a drawing or ILDA frame. The window's timers call these on the interface thread.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/geometry/Coordinates.h"
#include "output/play/FrameTicks.h"
#include "output/quick/QuickEffects.h"

namespace vantoro {

// PlayKind values (output/play/PlayState.h).
namespace QuickPlayKind {
inline constexpr int Drawing = 0;
inline constexpr int Ilda = 1;
inline constexpr int Section = 2;
inline constexpr int Show = 3;
inline constexpr int Text = 4;
}  // namespace QuickPlayKind

// The period every starter gives both timers: the first tick and the first preview.
inline constexpr std::chrono::milliseconds kQuickStartPeriod{100};

// The tick timer's period after a tick: 10 ms for drawings and text, the IldaFrameInterval
// setting (brought into 2..1000) for ILDA, unchanged for sections and shows.
std::chrono::milliseconds QuickTickPeriod(int playKind, std::chrono::milliseconds current, int ildaFrameInterval);

// The period of a Quick play's frame ticks after each tick, for the tick source, which asks
// it at every tick: QuickTickPeriod of `playKind` with the IldaFrameInterval set at that
// moment, so a new ILDA frame interval paces the file from the next tick on; sections keep
// the starter's 100 ms.
TickPeriodSource QuickTickPeriods(int playKind);

// The preview timer's period after a run: 5 ms for drawings, half the tick period for ILDA
// and text, 1 ms for sections; a show leaves it unchanged.
std::chrono::milliseconds QuickPreviewPeriod(int playKind, std::chrono::milliseconds tickPeriod,
                                             std::chrono::milliseconds current);

// The status text the preview writes when it finds the play ended; nothing for a show.
std::optional<std::string_view> QuickPlayOverText(int playKind);

// What the preview reads of the output settings.
struct QuickPreviewSettings {
    bool InvertX = false;
    bool InvertY = false;
    int LocateAngle = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    int SizeX = 20;
    int SizeY = 20;
    friend bool operator==(const QuickPreviewSettings&, const QuickPreviewSettings&) = default;
};
QuickPreviewSettings ReadQuickPreviewSettings();

// Where the preview draws a stored point (X, Y) of a drawing or ILDA play list, with the
// effect phases current when it runs: the frame sent, reflected through the centre of the
// field (a point sent at (x, y) is drawn at about (255 - x, 255 - y)). Each coordinate 0..255.
TPointI QuickPreviewPosition(TPointI stored, const QuickEffectPhaseValues& phases, const QuickPreviewSettings& s);

// QuickPreviewPosition for the points of a picture, with the phases and settings fixed. With
// no turn (rotation and placement angle 0) each drawn coordinate depends on its own stored
// coordinate only, so the position of each stored value 0..255 of either axis is worked out
// once per picture and looked up for every later point; the answers are QuickPreviewPosition's.
class QuickPreviewPlacer {
public:
    QuickPreviewPlacer() : QuickPreviewPlacer({}, {}) {}
    QuickPreviewPlacer(const QuickEffectPhaseValues& phases, const QuickPreviewSettings& s)
        : phases_(phases), settings_(s), separable_(phases.RotationAngle == 0 && s.LocateAngle == 0) {
        x_.fill(-1);
        y_.fill(-1);
    }

    // Places the points of the next picture, with its phases and settings: a preview keeps one
    // placer, and what it worked out stays while the phases and settings are the same.
    void Use(const QuickEffectPhaseValues& phases, const QuickPreviewSettings& s) {
        if (phases == phases_ && s == settings_) return;
        *this = QuickPreviewPlacer(phases, s);
    }

    TPointI operator()(TPointI stored) {
        if (!separable_ || static_cast<uint32_t>(stored.X) > 255 || static_cast<uint32_t>(stored.Y) > 255)
            return QuickPreviewPosition(stored, phases_, settings_);
        int16_t& x = x_[static_cast<size_t>(stored.X)];
        int16_t& y = y_[static_cast<size_t>(stored.Y)];
        if (x >= 0 && y >= 0) return {x, y};
        const TPointI at = QuickPreviewPosition(stored, phases_, settings_);  // each 0..255
        x = static_cast<int16_t>(at.X);
        y = static_cast<int16_t>(at.Y);
        return at;
    }

private:
    QuickEffectPhaseValues phases_;
    QuickPreviewSettings settings_;
    bool separable_;
    std::array<int16_t, 256> x_, y_;  // drawn coordinate by stored one, -1 until worked out
};

// The same for a text frame's point, which starts where it is stored and has no live effects.
TPointI QuickTextPreviewPosition(TPointI stored, const QuickPreviewSettings& s);

}  // namespace vantoro
