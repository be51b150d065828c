#include "output/play/PlayState.h"

namespace vantoro {

std::atomic<uint8_t> StopPlay{0};

namespace {
std::function<void()>& StopAllWorkersRoutine() {
    static std::function<void()> routine;
    return routine;
}
}  // namespace

void SetStopAllWorkersRoutine(std::function<void()> routine) { StopAllWorkersRoutine() = std::move(routine); }

void StopAllWorkers() {
    StopPlay.store(1);
    if (auto& routine = StopAllWorkersRoutine()) routine();
}

}  // namespace vantoro
