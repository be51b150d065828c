#pragma once
// Play state shared by the interface thread and the workers.
//
// The windows write the requests (stop, pause, loop, inversion, ticks) and the workers poll
// them; every flag is one atomic byte, 0 or 1, read and written whole. The device targets
// (master and extra devices) are in DeviceTargets.h, the music player in MusicPlayer.h and
// the workers and their controller in PlayController.h.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "output/play/PreviewWake.h"

namespace vantoro {

// Request to end output. Set by every Play and Stop command and by the closing of the
// windows that play; cleared by the play controller on the interface thread right before it
// starts a new play's worker, so a Stop given after that is always seen.
extern std::atomic<uint8_t> StopPlay;          // initially 1
extern std::atomic<uint8_t> LoopPlay;          // repeat the material at its end
extern std::atomic<uint8_t> PausePlay;         // hold the current frame; output goes on
extern std::atomic<uint8_t> InvertX;           // mirror x (255 - x) on output
extern std::atomic<uint8_t> InvertY;           // mirror y (255 - y) on output
extern std::atomic<uint8_t> MultiDevice;       // send every packet also to each extra device
extern std::atomic<uint8_t> FrameTick;         // a frame tick of Segment Edit's or Quick play II's play is due
extern std::atomic<uint8_t> QuickFrameTick;    // a tick of Quick play's timer is due
extern std::atomic<uint8_t> PreviewDirty;      // a new frame waits to be drawn by the preview
extern std::atomic<uint8_t> PlayActive;        // a play worker is running its output loop
extern std::atomic<int32_t> PlayKind;          // what Quick play outputs: 0 drawing, 1 ILDA, 2 segment, 3 show, 4 text

// The period of the frame ticks that raise FrameTick for Segment Edit's and Quick play II's
// plays (PlayController::StartFrameTicks) after their first tick.
inline constexpr std::chrono::milliseconds kFrameTickPeriod{5};

// The preview handshake. The worker fills the preview text while PreviewDirty is 0 and then
// raises it; the preview timer takes the text while it is 1 and then clears it. Each side
// publishes with a release store and looks with an acquire load, so the text written before
// a raise is complete when the timer sees the raise, and the timer is done reading before the
// worker sees the clear. A raise wakes the preview that waits for it (PreviewWake.h); `news`
// says whether it may be wanted at once (a new frame of a file played one frame per tick).
inline void RaisePreviewDirty(PreviewNews news = PreviewNews::Any) {
    PreviewDirty.store(1, std::memory_order_release);
    WakePreviews(news);
}
inline void ClearPreviewDirty() { PreviewDirty.store(0, std::memory_order_release); }
inline bool PreviewDirtyRaised() { return PreviewDirty.load(std::memory_order_acquire) != 0; }
// For players that publish values and raise PreviewDirty without waiting for the preview: the
// preview takes the news (clears the flag, true when it was raised) in one step and only then
// reads the values. A publication during the read raises the flag again, so the next look
// takes it; none is cleared unseen.
inline bool TakePreviewDirty() { return PreviewDirty.exchange(0, std::memory_order_acq_rel) != 0; }

// True once a stop has been requested; the workers poll it at least once per frame.
inline bool StopRequested() { return StopPlay.load() != 0; }

// The program's close calls this before any window or list goes: it sets StopPlay and stops
// and joins every running worker. The play controller installs the routine that does it;
// until one is installed there is no worker and nothing to wait for.
void SetStopAllWorkersRoutine(std::function<void()> routine);
void StopAllWorkers();

}  // namespace vantoro
