#include "output/play/PlayWorkers.h"

#include <exception>
#include <string>
#include <system_error>

#include "output/play/PlayState.h"
#include "output/play/PreviewWake.h"

namespace vantoro {

void WorkerEndSignal::Notify() {
    {
        std::lock_guard lock(mutex_);
        ++notified_;
    }
    ended_.notify_all();
}

void WorkerEndSignal::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, timeout, [this] { return notified_ != seen_; });
    seen_ = notified_;
}

PlayWorker::~PlayWorker() { Join(); }

bool PlayWorker::Start(WorkerEndSignal* signal) {
    if (started_) return false;
    signal_ = signal;
    BeforeStart();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread: the worker counts as ended at once.
        AfterEnd();
        finished_.store(true, std::memory_order_release);
        started_ = true;
        return false;
    }
    started_ = true;
    return true;
}

void PlayWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

void PlayWorker::Run() {
    // No exception leaves a worker: it is reported on the interface thread and the worker ends.
    try {
        Execute();
    } catch (const std::exception& error) {
        PostPlayError(error.what());
    } catch (...) {
        PostPlayError("Unknown error in a play worker");
    }
    AfterEnd();
    WorkerEndSignal* const signal = signal_;
    finished_.store(true, std::memory_order_release);
    if (signal) signal->Notify();
    // The preview that follows this play sees its end without polling for it, at once.
    WakePreviews(PreviewNews::Pressing);
}

void mythread::BeforeStart() {
    // Raised before the thread runs, so a preview timer started with the play never takes a
    // worker that has not reached its loop yet for one that has ended.
    PlayActive.store(1);
}

void mythread::Execute() { RunPlayJob(PlayJobContext{Ticket().Generation, PlayJob}); }

void mythread::AfterEnd() { PlayActive.store(0); }

void TCustomMyThread::Execute() { RunShowJob(PlayJobContext{Ticket().Generation, PlayJob}); }

}  // namespace vantoro
