#pragma once
// What a window's preview timer does between its runs while it follows a play: instead of
// polling, it waits for news from the players (PreviewWake.h); the news starts the timer, so
// the preview runs one timer interval after it, and a player that has news all the time is
// shown at most once per interval.
//
//   preview timer's handler:  stop the timer, draw what is new, ...
//                             still playing: waiter.Wait(); the play has ended: waiter.Stop()
//
// Interface thread.
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace vantoro {

// The shortest time between two runs of a preview that follows a player which does not wait
// for it (drawings, ILDA files, text, frame lists): at most 25 pictures a second, as Segment
// Edit paints its preview.
inline constexpr std::chrono::milliseconds kPreviewRunSpacing{40};

class PreviewWaiter {
public:
    // `timer`: the preview timer, whose timeout runs the preview; its interval is the time
    // from news to the run. `newsWaiting`: whether something the preview must see is already
    // there (a new frame, the end of the play), looked at once the wake is armed.
    PreviewWaiter(QTimer* timer, std::function<bool()> newsWaiting);
    ~PreviewWaiter();
    PreviewWaiter(const PreviewWaiter&) = delete;
    PreviewWaiter& operator=(const PreviewWaiter&) = delete;

    // At the end of a run: the timer is started by the next news (at once when some is
    // already there).
    void Wait();
    // Nothing more wakes the preview (the timer is the caller's).
    void Stop();
    // Waiting for news (armed and not yet woken), or for the spacing after the last run.
    bool Waiting() const;

    // The shortest time from one run to the next (0 by default): news that comes sooner is
    // looked at once that time has passed, all of it in one run. For players that do not wait
    // for the preview: the picture on the screen then changes at most that often.
    void SetShortestSpacing(std::chrono::milliseconds spacing) { spacing_ = spacing; }

private:
    void Woken();
    void StartRun();

    QTimer* timer_;
    std::function<bool()> newsWaiting_;
    std::chrono::milliseconds spacing_{0};
    QElapsedTimer lastRun_;
    QTimer spaced_;  // single shot: the spacing after the last run has passed
};

}  // namespace vantoro
