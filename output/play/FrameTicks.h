#pragma once
// The frame ticks of a play: one thread that sleeps to absolute deadlines and raises a tick
// flag at each of them, the first after a delay and then every period, until the play it
// was started for ends. A period that follows a setting (Quick play's ILDA frame interval) is
// read here, at every tick, so a new value paces the play from the next tick on. The play
// controller owns the one tick source of the program (PlayController::StartFrameTicks); a
// window's own tick timer on the interface thread would wake the whole event loop two hundred
// times a second for a byte.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vantoro {

// The clock the tick source sleeps by. The program's is the steady clock; tests give one
// whose time they set.
class TickClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~TickClock() = default;
    virtual TimePoint Now() = 0;
    // Waits with `lock` held on entry and on return until `deadline`, or until `stopped()`
    // is true after a notification of `wake`. True when it returned because of `stopped()`.
    virtual bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                           const std::function<bool()>& stopped) = 0;
};

// The steady clock, shared by every tick source that is given no clock of its own.
std::shared_ptr<TickClock> SteadyTickClock();

// The deadline of the first tick after `now` on the grid `first`, `first + period`, ...: a
// wake that came late (a busy machine) does not push the later ticks back, and ticks missed
// meanwhile are not raised one after another (the flag holds one tick).
TickClock::TimePoint NextTickDeadline(TickClock::TimePoint first, std::chrono::nanoseconds period,
                                      TickClock::TimePoint now);

// The period of the ticks after each tick, asked on the tick thread at every tick: what it
// reads (an atomic setting) must be safe to read there. An answer that is not above zero
// keeps the period in force.
using TickPeriodSource = std::function<std::chrono::nanoseconds()>;

class FrameTickSource {
public:
    explicit FrameTickSource(std::shared_ptr<TickClock> clock = SteadyTickClock());
    ~FrameTickSource();  // stops and joins
    FrameTickSource(const FrameTickSource&) = delete;
    FrameTickSource& operator=(const FrameTickSource&) = delete;

    // Stops the ticks running now, then starts ticking `flag` (a release store of 1) at
    // Now() + firstDelay and then every `period`, until `playEnded()` is true at a deadline
    // (it is asked on the tick thread before every raise) or Stop. False, with nothing
    // running, when no thread could be made or `period` is not above zero.
    bool Start(std::atomic<std::uint8_t>& flag, std::chrono::nanoseconds firstDelay, std::chrono::nanoseconds period,
               std::function<bool()> playEnded);
    // The same with `raise` called at each deadline in place of raising one flag: a play whose
    // workers each take their own tick flags (the show's tracks) has them all raised at once.
    bool Start(std::function<void()> raise, std::chrono::nanoseconds firstDelay, std::chrono::nanoseconds period,
               std::function<bool()> playEnded);
    // The same with the period asked of `period` at every tick: the deadline after a tick is
    // the first one on the grid of that tick's deadline and the period read then. False, with
    // nothing running, when `period` is empty or its first answer is not above zero.
    bool Start(std::function<void()> raise, std::chrono::nanoseconds firstDelay, TickPeriodSource period,
               std::function<bool()> playEnded);
    // Stops the ticks and joins the thread; after it returns the flag is raised no more.
    void Stop();
    // The thread is ticking: started, not stopped, and its play has not been seen ended.
    bool Running() const { return running_.load(std::memory_order_acquire); }

    // Replaces the clock (stops the ticks first).
    void SetClock(std::shared_ptr<TickClock> clock);

private:
    void Run(const std::function<void()>& raise, TickClock::TimePoint first, std::chrono::nanoseconds period,
             const TickPeriodSource& periodSource, const std::function<bool()>& playEnded);

    std::shared_ptr<TickClock> clock_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;  // guarded by mutex_
    std::atomic<bool> running_{false};
};

}  // namespace vantoro
