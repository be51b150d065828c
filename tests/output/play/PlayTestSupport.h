#pragma once
// Shared pieces of the play tests: a gate a test body waits at, frames, waits that either
// process events (like the interface thread) or not, and a fixture with simulated controllers
// and the play state put back to its start values.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/OutputSettings.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "support/Gate.h"
#include "support/SimulatedDevices.h"

namespace vantoro::test {

// `points` point packets of the given colour byte, X and Y counting up.
inline std::vector<std::uint8_t> Frame(std::size_t points, std::uint8_t colour) {
    std::vector<std::uint8_t> frame;
    frame.reserve(points * 4);
    for (std::size_t i = 0; i < points; ++i) {
        frame.insert(frame.end(), {colour, 0, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3)});
    }
    return frame;
}

// How long a test waits for something that must happen before it fails instead of hanging.
inline constexpr std::chrono::seconds kPatience{20};

// Waits, processing events as the interface thread does, until `done`; false after kPatience.
inline bool WaitProcessingEvents(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits without processing any event until `done`; false after kPatience.
inline bool WaitWithoutEvents(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Controllers 0 (master), 3 and 5 logging their requests; scan header {7, speed}; pipe 2.
class PlayFixture : public ::testing::Test {
protected:
    explicit PlayFixture(SimulatedDeviceBackend::Pacer pacer = {}) : devices(std::move(pacer)) {}

    void SetUp() override {
        Players().StopAll();
        Players().RunQueuedInterfaceWork();
        for (int number : {0, 3, 5}) devices.AddController(number);
        SetMasterDeviceName("ezusb-0");
        SetSlaveDevices({});
        MultiDevice.store(0);
        PlayActive.store(0);
        OutputSettings.BlankDelay.store(7);
        OutputSettings.ScanSpeed.store(0);  // 60,000 points per second
        OutputSettings.PipeNumber.store(2);
    }

    void TearDown() override {
        Players().StopAll();
        Players().RunQueuedInterfaceWork();
        for (std::uint8_t code = PlayJobCode::First; code <= PlayJobCode::Last; ++code) RegisterPlayJob(code, {});
        for (std::uint8_t track = 1; track <= kShowTrackCount; ++track) RegisterShowJob(track, {});
        SetMasterDeviceName("");
        SetSlaveDevices({});
        MultiDevice.store(0);
    }

    // Starts a play of `code`; false when the controller refused it.
    static bool StartPlay(std::uint8_t code) {
        const auto ticket = Players().BeginPlay();
        if (!ticket) return false;
        mythread& worker = Players().CreatePlayThread(*ticket);
        worker.PlayJob = code;
        return Players().Resume(worker);
    }

    static bool WaitForEnd() {
        return WaitProcessingEvents([] { return !Players().Running(); });
    }

    // The scan header as logged for the fixture's blank delay and the given speed.
    static std::vector<std::uint8_t> Header(std::uint8_t speed) { return {7, speed}; }

    SimulatedDevices devices;
};

// Lets the plays go on (each natural end runs on this thread and may start the next) until
// more than `n` plays were started or the last one ended without a successor.
template <class Played>
void RunPlays(const Played& played, size_t n) {
    for (;;) {
        WaitProcessingEvents([&] { return played.size() > n || !Players().Running(); });
        Players().RunQueuedInterfaceWork();
        if (played.size() > n || !Players().Running()) return;
    }
}

}  // namespace vantoro::test
