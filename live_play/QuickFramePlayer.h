#pragma once
// Quick play II's quick-frame player (job 10): the frames of QuickPlay2Frames one after
// another, each sent again and again until it has been held for its frame ticks, with a
// colour cycle that steps every third tick.
//
// Play (interface thread) stops the previous play and waits for its worker to end before it
// replaces QuickPlay2Frames, then starts a worker of job 10, which only reads the list; the
// preview timer reads it too, on the interface thread. What the worker shares with the window
// and its preview is atomic.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/model/Point.h"

namespace vantoro {

// The number of frame ticks, less one, that each frame is held ("Time Fade", 0..50), kept by
// the window from its slider.
extern std::atomic<int32_t> QuickPlay2FadeHold;
// The cycle value of this player's colour-index stage (0..231), 0 at each play's start.
extern std::atomic<int32_t> QuickPlay2ColorCycle;
// The frame being played (0-based) and its number of points, for the preview.
extern std::atomic<int32_t> QuickPlay2PreviewFrame;
extern std::atomic<int32_t> QuickPlay2PointTotal;

// What Quick play II's preview shows of the play: the frame's number (0-based) and points.
struct QuickPlay2Shown {
    int32_t Frame = 0;
    int32_t PointTotal = 0;
};
// The preview's look, on the interface thread: the frame the worker published since the last
// look, or nothing when it published none. The news is taken before the frame is read, so a
// frame published during the look is not lost: the next look shows it. `duringLook`, when
// given, runs between the two steps (a test publishes there, as a worker may).
std::optional<QuickPlay2Shown> TakeQuickPlay2Shown(const std::function<void()>& duringLook = {});

// A frame without objects is held for at most this many ticks, plus one.
inline constexpr int kEmptyFrameTicks = 10;

// The body of job 10, on the worker thread: sends the scan header, then each frame of
// `frames` in turn until StopPlay is raised. Every pass sends the whole frame (a frame cut
// short by the stop is not sent); a frame tick (FrameTick, raised by the play's frame ticks)
// counted while PausePlay is down holds the frame one tick longer, and after more than
// QuickPlay2FadeHold ticks (or kEmptyFrameTicks for a frame without objects) the next frame
// begins. Each third counted tick steps QuickPlay2ColorCycle. With LoopPlay set the list
// starts again after its last frame. Returns true when the list ended by itself (no stop).
bool QuickPlay2PlayerRun(const TFrameList& frames);

// Registers job 10: QuickPlay2PlayerRun over QuickPlay2Frames; when the list ended by itself
// `naturalEnd` runs on the interface thread (unless another play or a stop came first).
// Interface thread.
void RegisterQuickFramePlayer(std::function<void()> naturalEnd);
void UnregisterQuickFramePlayer();

}  // namespace vantoro
