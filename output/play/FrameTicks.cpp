/*
 * Runs a thread that sleeps until a deadline, asks whether the play has ended, raises the tick and
 * works out the next deadline from the clock. The Start forms all lead to the last one, which
 * stops any earlier thread first, so a source never has two ticking. Start, Stop and SetClock must
 * not overlap, since thread_ and clock_ are used there without a lock.
 */
#include "output/play/FrameTicks.h"

#include <system_error>
#include <utility>

namespace vantoro {

namespace {

class SteadyClock final : public TickClock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, TimePoint deadline,
                   const std::function<bool()>& stopped) override {
        return wake.wait_until(lock, deadline, stopped);
    }
};

}  // namespace

std::shared_ptr<TickClock> SteadyTickClock() {
    static const std::shared_ptr<TickClock> clock = std::make_shared<SteadyClock>();
    return clock;
}

TickClock::TimePoint NextTickDeadline(TickClock::TimePoint first, std::chrono::nanoseconds period,
                                      TickClock::TimePoint now) {
    if (now < first) return first;
    if (period.count() <= 0) return now;
    // The division rounds down, so the result lies strictly after now: with first at 100 ms and a
    // period of 10 ms, now at 125 ms gives 2 + 1 = 3 periods, hence 130 ms, and now at exactly 120
    // ms gives 130 ms too.
    const auto passed = (now - first) / period + 1;
    return first + passed * period;
}

FrameTickSource::FrameTickSource(std::shared_ptr<TickClock> clock) : clock_(std::move(clock)) {}

FrameTickSource::~FrameTickSource() { Stop(); }

bool FrameTickSource::Start(std::atomic<std::uint8_t>& flag, std::chrono::nanoseconds firstDelay,
                            std::chrono::nanoseconds period, std::function<bool()> playEnded) {
    // The flag is captured by reference, so it must outlive the ticking.
    return Start([&flag] { flag.store(1, std::memory_order_release); }, firstDelay, period, std::move(playEnded));
}

bool FrameTickSource::Start(std::function<void()> raise, std::chrono::nanoseconds firstDelay,
                            std::chrono::nanoseconds period, std::function<bool()> playEnded) {
    return Start(std::move(raise), firstDelay, TickPeriodSource([period] { return period; }), std::move(playEnded));
}

bool FrameTickSource::Start(std::function<void()> raise, std::chrono::nanoseconds firstDelay,
                            TickPeriodSource periodSource, std::function<bool()> playEnded) {
    Stop();
    // Without a pause between deadlines the thread would raise the flag without end.
    if (!periodSource) return false;
    const std::chrono::nanoseconds period = periodSource();
    if (period.count() <= 0) return false;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    const TickClock::TimePoint first = clock_->Now() + firstDelay;
    // Set before the thread exists: set afterwards, it could overwrite the false stored by a Run
    // that had already ended.
    running_.store(true, std::memory_order_release);
    try {
        thread_ = std::thread([this, raise = std::move(raise), first, period, source = std::move(periodSource),
                               ended = std::move(playEnded)] { Run(raise, first, period, source, ended); });
    } catch (const std::system_error&) {
        running_.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void FrameTickSource::Run(const std::function<void()>& raise, TickClock::TimePoint first,
                          std::chrono::nanoseconds period, const TickPeriodSource& periodSource,
                          const std::function<bool()>& playEnded) {
    std::unique_lock lock(mutex_);
    TickClock::TimePoint deadline = first;
    for (;;) {
        // The wait releases the lock, but playEnded, raise and the period source run with it held,
        // so none of them may call Start or Stop, which lock mutex_ again. A stop found at the
        // deadline wins over the tick.
        if (clock_->WaitUntil(lock, wake_, deadline, [this] { return stop_; })) break;
        if (playEnded && playEnded()) break;
        if (raise) raise();
        // The period in force from this tick on; with the same period as before, the grid
        // of this deadline is the grid of the first.
        const std::chrono::nanoseconds next = periodSource();
        if (next.count() > 0) period = next;
        deadline = NextTickDeadline(deadline, period, clock_->Now());
    }
    running_.store(false, std::memory_order_release);
}

void FrameTickSource::Stop() {
    {
        // Holding the lock keeps this change from falling between the thread's check of stop_ and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    running_.store(false, std::memory_order_release);
}

void FrameTickSource::SetClock(std::shared_ptr<TickClock> clock) {
    Stop();
    clock_ = clock ? std::move(clock) : SteadyTickClock();
}

}  // namespace vantoro
