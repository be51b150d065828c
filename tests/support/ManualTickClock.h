#pragma once
// A clock for the tick source whose time moves only when the test sets it. The source's waits
// are noted, so the test knows which deadline the source sleeps to before it moves the time
// past it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "output/play/FrameTicks.h"

namespace vantoro::test {

class ManualTickClock final : public TickClock {
public:
    explicit ManualTickClock(TimePoint start) : now_(start) {}

    TimePoint Now() override {
        std::lock_guard lock(mutex_);
        return now_;
    }

    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const std::function<bool()>& stopped) override {
        {
            std::lock_guard noted(mutex_);
            deadlines_.push_back(deadline);
        }
        for (;;) {
            if (stopped()) return true;
            if (Now() >= deadline) return false;
            wake.wait_for(lock, std::chrono::microseconds(100));  // the time set by the test is looked at again
        }
    }

    void Set(TimePoint now) {
        std::lock_guard lock(mutex_);
        now_ = now;
    }

    // The deadlines the source has slept to, once it has begun waiting for the `count`-th;
    // nothing when it does not within 20 seconds. `meanwhile` runs between looks (a window
    // test processes events there).
    std::optional<std::vector<TimePoint>> Deadlines(std::size_t count, const std::function<void()>& meanwhile = {}) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (deadlines_.size() >= count) return deadlines_;
            }
            if (std::chrono::steady_clock::now() > giveUp) return std::nullopt;
            if (meanwhile) meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The number of deadlines the source has slept to so far.
    std::size_t DeadlineCount() {
        std::lock_guard lock(mutex_);
        return deadlines_.size();
    }

private:
    std::mutex mutex_;
    TimePoint now_;                     // guarded by mutex_
    std::vector<TimePoint> deadlines_;  // guarded by mutex_
};

}  // namespace vantoro::test
