#pragma once
// The worker threads of a play. Each is created suspended by the play controller, which
// sets nothing but its PlayJob before resuming it, owns it while it runs, and joins and frees
// it once it has ended; a worker never frees itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "output/play/InterfaceQueue.h"
#include "output/play/PlayJobs.h"

namespace vantoro {

class PlayController;

// Lets the controller sleep until a worker ends instead of polling.
class WorkerEndSignal {
public:
    // Worker thread, after its body returned.
    void Notify();
    // Waits until a worker ends after the previous wait, or `timeout` passes.
    void WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::uint64_t notified_ = 0;  // guarded by mutex_
    std::uint64_t seen_ = 0;      // guarded by mutex_
};

// Which play a worker belongs to: the generation of its play and the number of stop
// commands given when that play began (a later stop abandons a play that has not started).
struct PlayTicket {
    PlayGeneration Generation = 0;
    std::uint64_t Stops = 0;
    friend bool operator==(const PlayTicket&, const PlayTicket&) = default;
};

class PlayWorker {
public:
    virtual ~PlayWorker();
    PlayWorker(const PlayWorker&) = delete;
    PlayWorker& operator=(const PlayWorker&) = delete;

    const PlayTicket& Ticket() const { return ticket_; }
    // Interface thread: resumed by the controller.
    bool Started() const { return started_; }
    // Any thread: the body has returned.
    bool Finished() const { return finished_.load(std::memory_order_acquire); }

protected:
    explicit PlayWorker(PlayTicket ticket) : ticket_(ticket) {}
    // Runs on the interface thread right before the thread starts.
    virtual void BeforeStart() {}
    // Runs once the body has returned (on the worker thread), or when no thread could be made
    // (on the interface thread).
    virtual void AfterEnd() {}
    // The thread body.
    virtual void Execute() = 0;

private:
    friend class PlayController;
    // Starts the thread, which notifies `signal` after the body returned. False when no
    // thread could be made.
    bool Start(WorkerEndSignal* signal);
    void Join();
    void Run();

    PlayTicket ticket_;
    std::thread thread_;
    bool started_ = false;
    std::atomic<bool> finished_{false};
    WorkerEndSignal* signal_ = nullptr;
};

// A play worker: runs the body registered for its PlayJob code. PlayActive is raised when it
// is resumed and dropped when its body has returned, whatever the body did.
class mythread final : public PlayWorker {
public:
    std::uint8_t PlayJob = 0;  // set before the worker is resumed, never after

private:
    friend class PlayController;
    explicit mythread(PlayTicket ticket) : PlayWorker(ticket) {}
    void BeforeStart() override;
    void Execute() override;
    void AfterEnd() override;
};

// A show worker: PlayJob 1, 2 or 3 plays that show track; any other code plays nothing.
class TCustomMyThread final : public PlayWorker {
public:
    std::uint8_t PlayJob = 0;  // set before the worker is resumed, never after

private:
    friend class PlayController;
    explicit TCustomMyThread(PlayTicket ticket) : PlayWorker(ticket) {}
    void Execute() override;
};

}  // namespace vantoro
