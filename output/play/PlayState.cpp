/*
 * Holds the shared play flags and one replaceable routine through which StopAllWorkers reaches the
 * workers without depending on their controller.
 */
#include "output/play/PlayState.h"

namespace vantoro {

std::atomic<uint8_t> StopPlay{1};
std::atomic<uint8_t> LoopPlay{0};
std::atomic<uint8_t> PausePlay{0};
std::atomic<uint8_t> InvertX{0};
std::atomic<uint8_t> InvertY{0};
std::atomic<uint8_t> MultiDevice{0};
std::atomic<uint8_t> FrameTick{0};
std::atomic<uint8_t> QuickFrameTick{0};
std::atomic<uint8_t> PreviewDirty{0};
std::atomic<uint8_t> PlayActive{0};
std::atomic<int32_t> PlayKind{0};

namespace {
std::function<void()>& StopAllWorkersRoutine() {
    // Built on first use, so even a call during static initialisation finds it ready.
    static std::function<void()> routine;
    return routine;
}
}  // namespace

void SetStopAllWorkersRoutine(std::function<void()> routine) { StopAllWorkersRoutine() = std::move(routine); }

void StopAllWorkers() {
    // Raised before the routine runs, so a looping worker already sees the stop while the routine
    // waits to join it.
    StopPlay.store(1);
    if (auto& routine = StopAllWorkersRoutine()) routine();
}

}  // namespace vantoro
