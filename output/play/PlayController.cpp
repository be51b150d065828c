#include "output/play/PlayController.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "output/play/PlayState.h"

namespace vantoro {

namespace {

// Longest sleep between two rounds of event processing while waiting for workers.
constexpr std::chrono::milliseconds kWaitSlice{2};

bool OnApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

PlayController::PlayController() {
    // Made first, so it outlives the controller and the workers it joins at exit.
    InterfaceQueue::Instance();
    SetStopAllWorkersRoutine([this] { StopAll(); });
    AttachToEventLoop();
}

PlayController::~PlayController() {
    StopTicks();
    SetStopAllWorkersRoutine({});
    StopPlay.store(1);
    for (auto& worker : workers_) worker->Join();
    workers_.clear();
    delete notifier_.data();
}

void PlayController::Stop() {
    StopPlay.store(1);
    ++stops_;
    StopTicks();
}

bool PlayController::TicketCurrent(const PlayTicket& ticket) const {
    return stoppingAll_ == 0 && ticket.Generation == generation_ && ticket.Stops == stops_;
}

std::optional<PlayTicket> PlayController::BeginPlay() {
    StopPlay.store(1);
    // The old play's ticks end here: none of them reaches the new play.
    StopTicks();
    if (stoppingAll_ > 0) return std::nullopt;
    AttachToEventLoop();
    const PlayTicket ticket{++generation_, stops_};
    const bool ended = WaitForWorkers([&] { return TicketCurrent(ticket); }, QEventLoop::AllEvents);
    if (!ended) return std::nullopt;
    Reap();
    return ticket;
}

mythread& PlayController::CreatePlayThread(const PlayTicket& ticket) {
    std::unique_ptr<mythread> worker(new mythread(ticket));
    mythread& created = *worker;
    workers_.push_back(std::move(worker));
    return created;
}

std::array<TCustomMyThread*, kShowTrackCount> PlayController::CreateShowThreads(const PlayTicket& ticket) {
    std::array<TCustomMyThread*, kShowTrackCount> created{};
    for (std::uint8_t track = 1; track <= kShowTrackCount; ++track) {
        std::unique_ptr<TCustomMyThread> worker(new TCustomMyThread(ticket));
        worker->PlayJob = track;
        created[track - 1] = worker.get();
        workers_.push_back(std::move(worker));
    }
    return created;
}

bool PlayController::Resume(PlayWorker& worker) {
    const bool owned = std::any_of(workers_.begin(), workers_.end(),
                                   [&](const std::unique_ptr<PlayWorker>& held) { return held.get() == &worker; });
    // A play given up meanwhile had its ticks stopped by the command that gave it up.
    if (!owned || worker.Started() || !TicketCurrent(worker.Ticket())) return false;
    // Cleared here, before the worker runs, and never by the worker: a Stop given from now on
    // sets the flag again and the worker sees it at its next poll.
    StopPlay.store(0);
    // A worker that got no thread counts as ended: its ticks stop at their next deadline.
    if (!worker.Start(&endSignal_)) return false;
    // The new play really runs now: its own texts replace whatever older plays still report.
    started_ = worker.Ticket().Generation;
    return true;
}

void PlayController::StopAll() {
    StopPlay.store(1);
    StopTicks();
    ++stops_;
    ++generation_;
    started_ = generation_;  // nothing queued before this point runs any more
    ++stoppingAll_;
    WaitForWorkers([] { return true; }, QEventLoop::ExcludeUserInputEvents);
    for (auto& worker : workers_) worker->Join();
    workers_.clear();
    --stoppingAll_;
}

bool PlayController::CurrentWorker(const PlayWorker& worker) const {
    const bool owned = std::any_of(workers_.begin(), workers_.end(),
                                   [&](const std::unique_ptr<PlayWorker>& held) { return held.get() == &worker; });
    return owned && TicketCurrent(worker.Ticket());
}

TickedPlay PlayController::StartFrameTicks(const PlayWorker& worker, std::atomic<std::uint8_t>& flag,
                                           std::chrono::milliseconds firstDelay, std::chrono::milliseconds period) {
    return StartFrameTicks(worker, flag, firstDelay, TickPeriodSource([period] { return period; }));
}

TickedPlay PlayController::StartFrameTicks(const PlayWorker& worker, std::atomic<std::uint8_t>& flag,
                                           std::chrono::milliseconds firstDelay, TickPeriodSource period) {
    if (!CurrentWorker(worker)) return {};
    ticking_ = worker.Ticket().Generation;
    // The worker outlives the ticks: it is freed only after BeginPlay or StopAll stopped them.
    // Should no thread be had, the play goes on without ticks, followed all the same.
    ticks_.Start([&flag] { flag.store(1, std::memory_order_release); }, firstDelay, std::move(period),
                 [&worker] { return worker.Finished(); });
    return TickedPlay(this, ticking_);
}

TickedPlay PlayController::StartFrameTicks(std::span<PlayWorker* const> workers, std::function<void()> raise,
                                           std::chrono::milliseconds firstDelay, std::chrono::milliseconds period) {
    if (workers.empty() ||
        !std::all_of(workers.begin(), workers.end(), [&](const PlayWorker* w) { return w && CurrentWorker(*w); }))
        return {};
    ticking_ = workers.front()->Ticket().Generation;
    std::vector<const PlayWorker*> watched(workers.begin(), workers.end());
    ticks_.Start(std::move(raise), firstDelay, period, [watched = std::move(watched)] {
        return std::all_of(watched.begin(), watched.end(), [](const PlayWorker* w) { return w->Finished(); });
    });
    return TickedPlay(this, ticking_);
}

void PlayController::SetTickClock(std::shared_ptr<TickClock> clock) { ticks_.SetClock(std::move(clock)); }

void PlayController::StopTicksOf(PlayGeneration generation) {
    if (generation == ticking_) StopTicks();
}

void PlayController::StopTicks() { ticks_.Stop(); }

bool TickedPlay::Current() const { return controller_ != nullptr && controller_->Generation() == generation_; }

void TickedPlay::StopTicks() const {
    if (Current()) controller_->StopTicksOf(generation_);
}

bool PlayController::Running() const {
    return std::any_of(workers_.begin(), workers_.end(), [](const std::unique_ptr<PlayWorker>& worker) {
        return worker->Started() && !worker->Finished();
    });
}

std::size_t PlayController::WorkerCount() const { return workers_.size(); }

bool PlayController::WaitForWorkers(const std::function<bool()>& stillWanted, QEventLoop::ProcessEventsFlags flags) {
    for (;;) {
        if (!stillWanted()) return false;
        if (!Running()) return true;
        // Events run here may start or stop plays themselves (the loop then ends above), or
        // stop all workers (the list of workers then is empty).
        if (OnApplicationThread()) {
            AttachToEventLoop();
            QCoreApplication::processEvents(flags);
        }
        if (!notifier_) RunQueuedInterfaceWork();
        if (!stillWanted()) return false;
        if (!Running()) return true;
        endSignal_.WaitFor(kWaitSlice);
    }
}

void PlayController::Reap() {
    std::vector<std::unique_ptr<PlayWorker>> kept;
    for (auto& worker : workers_) {
        if (worker->Started() && !worker->Finished()) {
            kept.push_back(std::move(worker));
        } else {
            worker->Join();
        }
    }
    workers_ = std::move(kept);
}

void PlayController::AttachToEventLoop() {
    if (notifier_ || !OnApplicationThread()) return;
    const int fd = InterfaceQueue::Instance().WakeDescriptor();
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_.data(), &QSocketNotifier::activated, notifier_.data(),
                     [this] { RunQueuedInterfaceWork(); });
}

void PlayController::RunQueuedInterfaceWork() {
    AttachToEventLoop();
    InterfaceQueue& queue = InterfaceQueue::Instance();
    queue.ClearWake();
    // One item at a time: an item may start a play, whose wait runs the later items itself.
    while (auto work = queue.Pop()) RunQueued(*work);
}

void PlayController::RunQueued(QueuedWork& work) {
    switch (work.Kind) {
        case QueuedWorkKind::Error:
            ReportError(work.Message);
            return;
        case QueuedWorkKind::Show:
            // Overtaken only by a play that really started; a play begun and abandoned
            // leaves the older play's end report standing.
            if (work.Generation < started_) return;
            break;
        case QueuedWorkKind::NaturalEnd:
            if (work.Generation != generation_ || StopPlay.load() != 0 || stoppingAll_ > 0) return;
            break;
    }
    if (!work.Work) return;
    // Nothing thrown here may cross the event loop.
    try {
        work.Work();
    } catch (const std::exception& error) {
        ReportError(error.what());
    } catch (...) {
        ReportError("Unknown error");
    }
}

void PlayController::SetErrorReporter(std::function<void(const std::string&)> reporter) {
    reporter_ = std::move(reporter);
}

void PlayController::ReportError(const std::string& message) {
    if (reporter_) {
        try {
            reporter_(message);
            return;
        } catch (...) {
        }
    }
    std::fprintf(stderr, "%s\n", message.c_str());
}

PlayController& Players() {
    static PlayController controller;
    return controller;
}

}  // namespace vantoro
