#pragma once
// The show's three tracks: each is played by one show worker of the play controller
// (TCustomMyThread, PlayJob 1, 2, 3), whose body is the track sequencer. The sequencer walks
// the rows of its track on a clock of its own and hands each row to the segment renderer
// (".sec": the segment's rows with their effects) or the frame-list renderer (".ilf": each
// frame held FrameHold frame ticks); a row of another kind is waited out. The renderers run
// the points through the output chain (the segment rows with the effect-step interpreter) and
// send every header and frame to the track's own controller only, "ezusb-" and the number
// chosen for the track (ShowTrackDevice) when the last controller scan found it: segment
// frames after the header {BlankDelay, 21}, frame-list frames after {BlankDelay, 0}.
//
// Time: RaiseShowTicks (called by the play controller's tick source every 5 ms, StartShow)
// raises each track's clock tick and frame tick; the clock tick advances the track's clock, the
// frame tick the segment rows' time and the frame holds. A row ends on the clock; the end-of-row hold keeps the last frame on the
// controller until the row's end, counting one clock step per write. With no controller to
// take the frames, each write that reached none waits the time its points would take to scan
// at the speed byte of the track's own header (21 or 0, not the Setting window's ScanSpeed),
// so rows, holds and the show end as they would, in step with the tracks that have one.
//
// Every frame goes out as built, an empty one as an empty write: a frame-list row whose file
// was missing sends its header and then empty writes until its row ends.
//
// Segment rows hand each frame's text to the preview whole (PublishTrackPreview) and build
// the next frame once the preview took it; while no preview runs (ShowPreviewRunning 0) they
// do not wait, and every wait ends at a stop.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/model/Section.h"
#include "output/chain/EffectSteps.h"
#include "output/play/PlayJobs.h"

namespace vantoro {

// What one track shares with the interface thread (tick flags, indexes for the preview) and
// what it keeps from row to row and show to show (effect state, colour pacing).
struct ShowTrackState {
    std::atomic<uint8_t> Running{0};        // the sequencer is inside its rows
    std::atomic<uint8_t> ClockTick{0};      // raised every 5 ms, advances Clock
    std::atomic<uint8_t> FrameTick{0};      // raised every 5 ms, advances row time and holds
    std::atomic<int32_t> Clock{0};          // the track's clock in clock ticks
    std::atomic<int32_t> RowIndex{-1};      // row of the track being played
    std::atomic<int32_t> FrameIndex{-1};    // frame of a frame-list row
    std::atomic<int32_t> SegmentRowIndex{-1};  // row inside a segment row
    std::atomic<int32_t> ColorCycle{0};     // cycle value of the colour-index stage

    // Worker only.
    int64_t RowStart = 0;
    int64_t RowEnd = 0;
    EffectState Effects;                    // its ColorPhase is mirrored in ColorCycle
    std::array<int32_t, 2> CycleCounters{}; // pace the colour cycle of frame-list rows
};

extern std::array<ShowTrackState, kShowTrackCount> ShowTracks;

// The program folder whose Section folder holds the segment files the rows name (for their
// effect lists). Set on the interface thread before a show starts.
extern std::string ShowProgramFolder;

// The show's tick: raises the clock tick and the frame tick of all three tracks. Each track
// takes its own two flags at its own stages, so all six are raised at once.
void RaiseShowTicks();
// Clears the six tick flags (the show start).
void ClearShowTicks();
// True while any track is inside its rows.
bool AnyTrackRunning();

// How a track waits after a write that no controller took: `wait` is the time the write's
// points take to scan at the speed byte of the track's last header (at least kIdlePassWait);
// `track` is 0-based. The tracks sleep it; a test may install a recorder instead while no show
// plays (an empty function brings the sleep back).
using ShowTrackWait = std::function<void(int track, std::chrono::nanoseconds wait)>;
void SetShowTrackWait(ShowTrackWait wait);

// Called on a track's worker as it begins, before it looks at the stop request; `track` is
// 0-based. A test may hold tracks there to order their start against what the interface thread
// does, installed while no show plays (an empty function: nothing is called).
using ShowTrackBegin = std::function<void(int track)>;
void SetShowTrackBegin(ShowTrackBegin begin);

// The body of show worker `track` (1, 2 or 3) over that track of PlayingShow. Returns when its
// rows are done or StopPlay is set.
void TrackSequencer(int track);

// Registers the bodies of the three show workers. Interface thread.
void RegisterShowTracks();

}  // namespace vantoro
