#pragma once
// The row loop of the segment players (Segment Edit's segment play and Quick play's section
// play): the rows of a segment one after another, each for its Time in counted ticks of the
// player's tick flag, through the output chain with the segment's effects as the effect stage.
//
// Job start: the preview flag is cleared and the scan header goes to the play devices. Then
// the rows are played in order while StopPlay is 0, and again from the first while LoopPlay is
// set (an empty segment then circles, pacing itself, until stopped).
//
// A row ends at the first counted tick that brings its tick count above its Time. That tick is
// not cleared: the next row counts it again at its first point, so the first row of a play
// lasts Time + 1 ticks and every later row Time. Ticks are counted before each run of at most
// kSectionRowRun points of an object (once per pass for a row with an empty frame), so ticks
// that fall while the worker waits for the preview merge into one.
//
// The preview handshake: a frame is built only after the preview took the last one
// (PreviewDirty 0); its text is handed to the player and PreviewDirty raised. Passes that may
// not build send an empty write. A frame cut short by the end of its row is not sent, but its
// text reaches the preview.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/model/Section.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/EffectSteps.h"
#include "platform/StringList.h"

namespace vantoro {

// The loop looks at the tick flag before each run of at most this many points of an object and
// runs the effect steps over the whole run at once. A run takes a few microseconds, against
// the 5 ms between ticks.
inline constexpr size_t kSectionRowRun = 256;

// What differs between the players that walk segment rows.
struct SectionRowsPlayer {
    // The frame tick the rows count, raised by the play's tick source.
    std::atomic<uint8_t>* Tick = nullptr;
    // The effect interpreter's running values of this player.
    EffectState* Effects = nullptr;
    // The settings of a pass (inversion, point flag, pause), read at every pass start.
    std::function<ChainSettings()> Settings;
    // A row starts: its index and the points of its frame (the effect state is already reset).
    std::function<void(size_t row, int32_t points)> RowStarted;
    // The effect steps of the row being played, asked before each run of points; nullptr for
    // none.
    std::function<const EffectProgram*(const TSectionRecord& row)> Steps;
    // After the effect stage of each run of points, when given.
    std::function<void()> EffectRan;
    // The player's window colour mode, read once per run of points.
    std::function<int()> WindowMode;
    // The colour mode in force for a point whose effect stage left `pointMode` (the row's mode
    // or what a slow draw step set) under `windowMode`.
    int (*PointMode)(int windowMode, int pointMode) = nullptr;
    // The text of a built frame, one line per object; called before PreviewDirty is raised.
    std::function<void(StringList text)> FrameText;
    // Called each time PreviewDirty is raised, when given.
    std::function<void()> Published;
};

// The play of `rows` as the job body; returns at the end of the material or at a stop.
void PlaySectionRows(const std::vector<TSectionRecord>& rows, const SectionRowsPlayer& player);

// The number of points of a drawing (over all its objects), at most INT32_MAX.
int32_t DrawingPointCount(const TDrawing& drawing);

}  // namespace vantoro
