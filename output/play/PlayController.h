#pragma once
// The one play controller. It lives on the interface thread, owns every worker, and is the
// only way plays start and stop:
//
//   std::optional<PlayTicket> ticket = Players().BeginPlay();  // stops and joins the old play
//   if (!ticket) return;                                         // a later command won
//   ... rebuild the play lists the worker will read, start the music ...
//   mythread& worker = Players().CreatePlayThread(*ticket);      // created suspended
//   worker.PlayJob = PlayJobCode::Segment;
//   FrameTick = 0;
//   TickedPlay ticked = Players().StartFrameTicks(worker, FrameTick, 100ms);  // the tick source
//   ... start the window's preview timer, which follows ticked.Current() ...
//   Players().Resume(worker);                                    // clears StopPlay, then runs
//
// Between BeginPlay and Resume the caller must not process events (no modal dialogs), so
// nothing else can start a play in between; a Stop given before Resume abandons the play.
// A Stop is Players().Stop(), with EndMusicPlayer() (MusicPlayer.h) where music may play.
//
// What workers post (InterfaceQueue.h) runs on the interface thread through the controller,
// in posting order, when the event loop runs, or when the controller waits for workers.
// What a worker shows (its labels, "Over...") is dropped only once a newer play has really
// started, that is, once its worker was resumed: a play begun and then abandoned (a Stop
// during its wait, a Play with nothing to play) overtakes nothing, so the end report of the
// play it stopped still reaches the window. What follows a natural end (the next playlist
// item) is dropped as soon as any later Play, Stop or stopping of all workers came in.
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "output/play/FrameTicks.h"
#include "output/play/PlayState.h"
#include "output/play/PlayWorkers.h"

namespace vantoro {

class PlayController;

// The play a window started frame ticks for: what the window's preview timer follows. It
// stays the window's play until another play begins (any window's Play) or all workers are
// stopped; a Stop or the natural end leaves it the window's, with its end still to show.
class TickedPlay {
public:
    TickedPlay() = default;  // follows no play
    // Interface thread: no later play has begun since the ticks were started.
    bool Current() const;
    // Interface thread: stops the ticks while they still tick for this play (the window's
    // end of play); nothing otherwise.
    void StopTicks() const;

private:
    friend class PlayController;
    TickedPlay(PlayController* controller, PlayGeneration generation)
        : controller_(controller), generation_(generation) {}
    PlayController* controller_ = nullptr;
    PlayGeneration generation_ = 0;
};

class PlayController {
public:
    PlayController();
    ~PlayController();  // stops and joins what still runs, without processing events
    PlayController(const PlayController&) = delete;
    PlayController& operator=(const PlayController&) = delete;

    // A Stop command: sets StopPlay. A play whose start is under way (between BeginPlay and
    // Resume) is abandoned. The running workers end by themselves; nothing waits for them.
    void Stop();

    // The start of a Play command: sets StopPlay, makes the new play the current one (natural
    // ends of older plays are dropped from now on; what they show only once this play's worker
    // is resumed), then waits until every running worker has ended, processing events
    // meanwhile so the windows stay responsive, and joins and frees the ended workers. Returns
    // the new play's ticket, or nothing when another Play, a Stop or the stopping of all
    // workers came in during the wait (the last command wins).
    std::optional<PlayTicket> BeginPlay();

    // True while no later Play, Stop or stopping of all workers has come in since `ticket`.
    bool TicketCurrent(const PlayTicket& ticket) const;

    // Creates the play's worker suspended; it stays owned by the controller.
    mythread& CreatePlayThread(const PlayTicket& ticket);
    // Creates the three show workers suspended, with PlayJob 1, 2 and 3.
    std::array<TCustomMyThread*, kShowTrackCount> CreateShowThreads(const PlayTicket& ticket);

    // Clears StopPlay and starts the worker; from then on what older plays show is dropped.
    // Returns false, starting nothing, when the worker's ticket is no longer current (a later
    // command won), when it was already started, or when it is not one of this controller's
    // workers.
    bool Resume(PlayWorker& worker);

    // Sets StopPlay, drops all queued work, waits until every worker has ended (processing
    // events other than user input meanwhile; no play can start during the wait), and joins
    // and frees them all. The program's close and the destruction of the play lists call it
    // (through StopAllWorkers()).
    void StopAll();

    // The frame ticks of `worker`'s play, from the controller's tick source: `flag` is raised
    // first `firstDelay` from now, then every `period`, each at its deadline counted from the
    // start, until that play ends: its worker has ended, or a Stop, a later Play or the
    // stopping of all workers came in. Ticks running for an older play stop first, so the
    // flag is only ever raised for the play they were started for. Nothing ticks, and the
    // play returned is not current, when `worker` is not one of this controller's workers
    // of the current play.
    TickedPlay StartFrameTicks(const PlayWorker& worker, std::atomic<std::uint8_t>& flag,
                               std::chrono::milliseconds firstDelay,
                               std::chrono::milliseconds period = kFrameTickPeriod);
    // The same with the period after each tick asked of `period` at that tick, on the tick
    // thread (FrameTicks.h): a period that follows a setting paces the play from the next tick
    // on, whatever the interface thread is doing.
    TickedPlay StartFrameTicks(const PlayWorker& worker, std::atomic<std::uint8_t>& flag,
                               std::chrono::milliseconds firstDelay, TickPeriodSource period);
    // The same for a play of several workers that each take their own tick flags (the show's
    // three tracks): `raise` raises them all at each deadline, until every one of `workers`
    // has ended or a Stop, a later Play or the stopping of all workers came in. Nothing ticks
    // unless all of `workers` are this controller's workers of the current play.
    TickedPlay StartFrameTicks(std::span<PlayWorker* const> workers, std::function<void()> raise,
                               std::chrono::milliseconds firstDelay,
                               std::chrono::milliseconds period = kFrameTickPeriod);
    // The tick source is ticking.
    bool FrameTicksRunning() const { return ticks_.Running(); }
    // The clock the tick source sleeps by (tests give their own); stops the ticks.
    void SetTickClock(std::shared_ptr<TickClock> clock);

    // A worker has been started and has not ended yet.
    bool Running() const;
    // Workers held: running, ended but not yet joined, or created and not started.
    std::size_t WorkerCount() const;
    // The current play's generation.
    PlayGeneration Generation() const { return generation_; }

    // Runs the queued work of the workers now (the event loop does it by itself).
    void RunQueuedInterfaceWork();

    // Where errors of workers and of queued work are reported (on the interface thread);
    // by default they are written to the standard error stream.
    void SetErrorReporter(std::function<void(const std::string&)> reporter);

private:
    friend class TickedPlay;
    // Whether `worker` is held by this controller and belongs to the current play.
    bool CurrentWorker(const PlayWorker& worker) const;
    // Stops the ticks when they tick for the play of `generation`.
    void StopTicksOf(PlayGeneration generation);
    void StopTicks();

    // Waits until no worker runs; false as soon as `stillWanted` says the wait is no longer
    // wanted.
    bool WaitForWorkers(const std::function<bool()>& stillWanted, QEventLoop::ProcessEventsFlags flags);
    // Joins and frees the workers that ended and those never started.
    void Reap();
    void AttachToEventLoop();
    void RunQueued(QueuedWork& work);
    void ReportError(const std::string& message);

    std::vector<std::unique_ptr<PlayWorker>> workers_;
    WorkerEndSignal endSignal_;
    PlayGeneration generation_ = 0;
    // The generation of the last play whose worker was started, or of the last stopping of
    // all workers: what older plays show is dropped.
    PlayGeneration started_ = 0;
    std::uint64_t stops_ = 0;
    int stoppingAll_ = 0;  // depth of StopAll calls under way
    QPointer<QSocketNotifier> notifier_;  // wakes the event loop when work was queued
    FrameTickSource ticks_;
    PlayGeneration ticking_ = 0;  // the play the tick source was last started for
    std::function<void(const std::string&)> reporter_;
};

// The controller of the program; made on first use, on the interface thread.
PlayController& Players();

}  // namespace vantoro
