#pragma once
// Play state shared by the interface thread and the workers.
#include <atomic>
#include <cstdint>
#include <functional>

namespace vantoro {

// Set to ask every running worker to end at its next poll.
extern std::atomic<uint8_t> StopPlay;

// The program's close calls this before any window or list goes: it stops and joins every
// running worker. The play controller installs the routine that does it; until one is
// installed there is no worker and nothing to wait for.
void SetStopAllWorkersRoutine(std::function<void()> routine);
void StopAllWorkers();

}  // namespace vantoro
