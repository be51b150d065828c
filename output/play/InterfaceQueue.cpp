/*
 * Hands work from posting threads to the interface thread through a locked first-in, first-out
 * queue paired with an eventfd. The Post functions wrap their arguments into an item and push it,
 * which raises the counter. The draining side calls ClearWake, then Pop until it returns nothing.
 */
#include "output/play/InterfaceQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>

namespace vantoro {

struct InterfaceQueue::Items {
    std::mutex mutex;
    std::deque<QueuedWork> queue;  // guarded by mutex
};

InterfaceQueue& InterfaceQueue::Instance() {
    static InterfaceQueue queue;
    return queue;
}

InterfaceQueue::InterfaceQueue() : items_(std::make_unique<Items>()) {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

InterfaceQueue::~InterfaceQueue() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void InterfaceQueue::Push(QueuedWork work) {
    {
        std::lock_guard lock(items_->mutex);
        items_->queue.push_back(std::move(work));
    }
    // Written after the item is queued, so a thread that wakes finds it.
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        // The counter only saturates after 2^64 - 2 wake-ups; a failed write loses nothing,
        // the item stays queued for the next drain.
        ssize_t written;
        do written = ::write(wakeFd_, &one, sizeof one);
        while (written < 0 && errno == EINTR);
    }
}

std::optional<QueuedWork> InterfaceQueue::Pop() {
    std::lock_guard lock(items_->mutex);
    if (items_->queue.empty()) return std::nullopt;
    QueuedWork work = std::move(items_->queue.front());
    items_->queue.pop_front();
    return work;
}

// One read resets the whole counter: after three pushes it goes from 3 to 0. With nothing pending
// the non-blocking read fails at once. Clearing after the drain could swallow the wake-up of an
// item just pushed.
void InterfaceQueue::ClearWake() {
    if (wakeFd_ < 0) return;
    std::uint64_t count = 0;
    ssize_t got;
    do got = ::read(wakeFd_, &count, sizeof count);
    while (got < 0 && errno == EINTR);
}

void PostToInterface(PlayGeneration generation, std::function<void()> work) {
    InterfaceQueue::Instance().Push({QueuedWorkKind::Show, generation, std::move(work), {}});
}

void PostNaturalEnd(PlayGeneration generation, std::function<void()> work) {
    InterfaceQueue::Instance().Push({QueuedWorkKind::NaturalEnd, generation, std::move(work), {}});
}

void PostPlayError(std::string message) {
    InterfaceQueue::Instance().Push({QueuedWorkKind::Error, 0, {}, std::move(message)});
}

}  // namespace vantoro
