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
#include <functional>

class QTimer;

namespace vantoro {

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
    // Waiting for news (armed and not yet woken).
    bool Waiting() const;

private:
    void Woken();

    QTimer* timer_;
    std::function<bool()> newsWaiting_;
};

}  // namespace vantoro
