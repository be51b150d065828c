/*
 * Plays a list of frames to the output devices, holding each for a number of frame ticks and
 * rebuilding and sending it on every pass of the hold. Hold length, colour mode and chain settings
 * are read again on each pass, so changes reach a frame already on show. The player publishes the
 * frame index and point count through atomics and marks the preview dirty; `TakeQuickPlay2Shown`
 * picks them up from there.
 */
#include "live_play/QuickFramePlayer.h"

#include "live_play/QuickPlay2State.h"
#include "output/chain/ChainJob.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/FrameBuild.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"

namespace vantoro {

std::atomic<int32_t> QuickPlay2FadeHold{2};
std::atomic<int32_t> QuickPlay2ColorCycle{0};
std::atomic<int32_t> QuickPlay2PreviewFrame{0};
std::atomic<int32_t> QuickPlay2PointTotal{0};

namespace {

ChainSettings CurrentChainSettings() {
    ChainSettings s = ReadChainSettings(InvertX.load() != 0, InvertY.load() != 0);
    s.Paused = PausePlay.load() != 0;
    return s;
}

int32_t PointCount(const TDrawing& frame) {
    size_t n = 0;
    for (const TDrawObject& object : frame) n += object.size();
    return static_cast<int32_t>(n);
}

// How long the frame has been held.
struct Hold {
    int Ticks = 0;
    int SubTicks = 0;  // counted ticks since the colour cycle last stepped

    // Takes a due frame tick (always clearing it); counts it unless the play is paused.
    void Step() {
        // The exchange stands first so that a tick falling due during a pause is used up, not left
        // to count on resuming.
        if (FrameTick.exchange(0) == 0 || PausePlay.load() != 0) return;
        ++Ticks;
        // The cycle steps on every third counted tick of a frame: SubTicks goes 1, 2, 3, and 3
        // resets it.
        if (++SubTicks > 2) {
            QuickPlay2ColorCycle.store((QuickPlay2ColorCycle.load() + 1) % kColorCycleLength);
            SubTicks = 0;
        }
    }
};

}  // namespace

// Returns true only when the play ran out by itself, false when it was stopped. Frames are used by
// reference, so the list must not change during the run.
bool QuickPlay2PlayerRun(const TFrameList& frames) {
    QuickPlay2ColorCycle.store(0);
    ChainJob job;
    const ScanHeader header = job.Start(CurrentChainSettings(), ReadHeaderSettings());
    SendToPlayDevices(header.Bytes());

    do {
        for (size_t f = 0; f < frames.size() && !StopRequested(); ++f) {
            const TDrawing& frame = frames[f];
            // Both values are stored before the preview is marked dirty, so whoever acts on the
            // mark finds this frame's values.
            QuickPlay2PointTotal.store(PointCount(frame));
            QuickPlay2PreviewFrame.store(static_cast<int32_t>(f));
            RaisePreviewDirty();
            // The colours the preview last drew the frame in: it is asked again only when they
            // change (or the settings do), not at every pass over the held frame.
            int shownMode = QuickPlay2ColorMode.load();
            // Modes that do not use the cycle count as cycle 0, so its steps cause no needless
            // redraw.
            int shownCycle = ColorModeUsesCycle(shownMode) ? QuickPlay2ColorCycle.load() : 0;
            Hold hold;
            while (!StopRequested()) {
                if (BeginPlayPass(job, CurrentChainSettings(), ReadHeaderSettings(), QuickPlay2ColorCycle.load())
                        .SettingsChanged)
                    RaisePreviewDirty();
                if (frame.empty()) {
                    hold.Step();
                    if (hold.Ticks > kEmptyFrameTicks) break;
                }
                hold.Step();
                // With a hold of 2, passes at 0, 1 and 2 counted ticks still send the frame; the
                // third tick ends it.
                if (hold.Ticks > QuickPlay2FadeHold.load()) break;
                const int mode = QuickPlay2ColorMode.load();
                const int cycle = ColorModeUsesCycle(mode) ? QuickPlay2ColorCycle.load() : 0;
                if (mode != shownMode || cycle != shownCycle) {
                    shownMode = mode;
                    shownCycle = cycle;
                    RaisePreviewDirty();
                }
                const bool whole = BuildFrame(job.Chain, frame, QuickPlay2ColorMode.load(),
                                              QuickPlay2ColorCycle.load(), nullptr, &StopPlay);
                // A frame left incomplete, or finished after a stop request, is not sent.
                if (!whole || StopRequested()) break;
                FrameSend(job.Chain.Frame().Bytes());
            }
        }
        // An empty list with Loop on circles until stopped, without spinning a core.
        if (frames.empty() && LoopPlay.load() != 0 && !StopRequested()) PaceIdlePass();
    } while (LoopPlay.load() != 0 && !StopRequested());
    return !StopRequested();
}

std::optional<QuickPlay2Shown> TakeQuickPlay2Shown(const std::function<void()>& duringLook) {
    if (!TakePreviewDirty()) return std::nullopt;
    // Runs before the values are read, so a change made during the call shows in the result.
    if (duringLook) duringLook();
    return QuickPlay2Shown{QuickPlay2PreviewFrame.load(), QuickPlay2PointTotal.load()};
}

void RegisterQuickFramePlayer(std::function<void()> naturalEnd) {
    RegisterPlayJob(PlayJobCode::QuickPlay2, [naturalEnd = std::move(naturalEnd)](const PlayJobContext& context) {
        if (QuickPlay2PlayerRun(QuickPlay2Frames) && naturalEnd) context.RequestNaturalEnd(naturalEnd);
    });
}

void UnregisterQuickFramePlayer() { RegisterPlayJob(PlayJobCode::QuickPlay2, {}); }

}  // namespace vantoro
