#pragma once
// Work a worker hands to the interface thread: what it shows (labels, "Over...", list
// selections) and what follows its natural end (the next item of a playlist).
//
// Posting never blocks the worker: the item goes into a locked queue and an event counter
// (eventfd) wakes the interface thread's event loop, which runs the items in posting order
// through the play controller (PlayController.h). Workers never touch widgets themselves.
//
// Every item carries the generation of the play that posted it. The controller drops what a
// play shows once a newer play has really started (its worker was resumed), so an older
// play's text never lands after a newer one's, while a play that ended always reports its end
// unless such a play overtook it. Natural-end items are dropped as soon as a newer play was
// asked for or a stop was requested, so the last command of the operator always wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantoro {

// Numbers the plays; each new play (and the stopping of all workers) takes the next one.
using PlayGeneration = std::uint64_t;

enum class QueuedWorkKind {
    Show,        // runs unless a newer play's worker has been started
    NaturalEnd,  // runs unless a newer play was asked for or a stop was requested
    Error,       // a worker's error message, always reported
};

struct QueuedWork {
    QueuedWorkKind Kind = QueuedWorkKind::Show;
    PlayGeneration Generation = 0;
    std::function<void()> Work;
    std::string Message;  // Error only
};

// Any thread.
void PostToInterface(PlayGeneration generation, std::function<void()> work);
void PostNaturalEnd(PlayGeneration generation, std::function<void()> work);
void PostPlayError(std::string message);

// The queue itself; the controller drains it on the interface thread.
class InterfaceQueue {
public:
    static InterfaceQueue& Instance();

    void Push(QueuedWork work);
    // The oldest item, or nothing when the queue is empty.
    std::optional<QueuedWork> Pop();
    // The descriptor that becomes readable when items were pushed; -1 when none could be made
    // (then the queue is drained only when the controller waits or is asked to).
    int WakeDescriptor() const { return wakeFd_; }
    // Consumes the pending wake-ups; called before draining.
    void ClearWake();

    InterfaceQueue(const InterfaceQueue&) = delete;
    InterfaceQueue& operator=(const InterfaceQueue&) = delete;

private:
    InterfaceQueue();
    ~InterfaceQueue();
    struct Items;
    std::unique_ptr<Items> items_;
    int wakeFd_ = -1;
};

}  // namespace vantoro
