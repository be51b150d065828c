#pragma once
// What a window's preview timer does between its runs while it follows a play: instead of
// polling, it waits for news from the players (PreviewWake.h); the news starts the timer, so
// the preview runs one timer interval after it, and a player that has news all the time is
// shown at most once per interval. News the preview must not wait for (a new frame of a file
// that plays one frame per tick, the end of the play) starts the timer at 0 ms instead: the
// preview runs at the event loop's next pass, while the wake that brought the news is still
// under way. That holds whenever such news comes: while the preview waits for news, and while
// the timer runs its interval for earlier news that did not press (new settings of the frame
// shown, such as an animated rotation), for which the waiter stays armed for pressing news
// (its publishers mark it PreviewNews::Pressing) and for nothing else. A preview that takes
// such news sets its timer's interval at each run.
//
//   preview timer's handler:  stop the timer, note whether the play runs, draw what is new, ...
//                             it ran before the look: waiter.Wait(); else waiter.Stop()
//
// (Noted before the look: a play that publishes its last news and ends while the handler draws
// is over only for the next run, which shows that news.)
//
// Interface thread.
#include <functional>

class QTimer;

namespace vantoro {

class PreviewWaiter {
public:
    // `timer`: the preview timer, whose timeout runs the preview; its interval is the time
    // from news to the run. `newsWaiting`: whether something the preview must see is already
    // there (a new frame, the end of the play), looked at once the wake is armed. `newsPressing`
    // (none: never): whether what is there must be shown at once, looked at with the news.
    PreviewWaiter(QTimer* timer, std::function<bool()> newsWaiting, std::function<bool()> newsPressing = {});
    ~PreviewWaiter();
    PreviewWaiter(const PreviewWaiter&) = delete;
    PreviewWaiter& operator=(const PreviewWaiter&) = delete;

    // At the end of a run: the timer is started by the next news (at once when some is
    // already there), and restarted at 0 ms by pressing news until it runs.
    void Wait();
    // Nothing more wakes the preview (the timer is the caller's).
    void Stop();
    // Armed for news and not yet woken: waiting for any news, or, while the timer runs its
    // interval, for pressing news.
    bool Waiting() const;

private:
    // Starts the timer for the news there (also what a wake brings): at once when it presses,
    // else at its interval unless it runs already, armed for pressing news meanwhile.
    void Start();

    QTimer* timer_;
    std::function<bool()> newsWaiting_;
    std::function<bool()> newsPressing_;
};

}  // namespace vantoro
