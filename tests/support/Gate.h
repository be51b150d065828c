#pragma once
// A one-shot gate: threads wait at it until the test opens it. Tests hold a worker at a point
// of its own with it, to order what it does against the test's thread without timing.
#include <condition_variable>
#include <mutex>

namespace vantoro::test {

class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace vantoro::test
