#pragma once
// The widget-free part of Quick play's tick and preview timers: the periods they take by
// what is played (PlayKind), the end-of-play texts, and where the preview draws a stored
// point of a drawing or ILDA frame. The window's timers call these on the interface thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/geometry/Coordinates.h"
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

// The same for a text frame's point, which starts where it is stored and has no live effects.
TPointI QuickTextPreviewPosition(TPointI stored, const QuickPreviewSettings& s);

}  // namespace vantoro
