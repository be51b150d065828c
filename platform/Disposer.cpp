#include "platform/Disposer.h"

#include <system_error>

namespace vantoro {

Disposer::~Disposer() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Disposer::Hand(std::unique_ptr<Item> item) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            lock.unlock();
            item.reset();  // no thread: freed here
            return;
        }
    }
    queue_.push_back(std::move(item));
    lock.unlock();
    wake_.notify_one();
}

void Disposer::Drain() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return queue_.empty() && !freeing_; });
}

void Disposer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty()) return;  // ending, and everything freed
        std::unique_ptr<Item> item = std::move(queue_.front());
        queue_.pop_front();
        freeing_ = true;
        lock.unlock();
        item.reset();
        lock.lock();
        freeing_ = false;
        if (queue_.empty()) drained_.notify_all();
    }
}

Disposer& BackgroundDisposer() {
    // Made on first use, so it goes (joined, everything freed) at the program's exit, before
    // what was made earlier.
    static Disposer disposer;
    return disposer;
}

}  // namespace vantoro
