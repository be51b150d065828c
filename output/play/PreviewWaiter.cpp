#include "output/play/PreviewWaiter.h"

#include <QTimer>

#include "output/play/PreviewWake.h"

namespace vantoro {

PreviewWaiter::PreviewWaiter(QTimer* timer, std::function<bool()> newsWaiting, std::function<bool()> newsPressing)
    : timer_(timer), newsWaiting_(std::move(newsWaiting)), newsPressing_(std::move(newsPressing)) {}

PreviewWaiter::~PreviewWaiter() { DisarmPreviewWake(timer_); }

void PreviewWaiter::Wait() {
    ArmPreviewWake(timer_, [this] { Start(); });
    // News published before the arming woke nobody: the timer brings it.
    if (newsWaiting_()) Start();
}

void PreviewWaiter::Stop() { DisarmPreviewWake(timer_); }

bool PreviewWaiter::Waiting() const { return PreviewWakeArmed(timer_); }

void PreviewWaiter::Start() {
    if (newsPressing_ && newsPressing_()) {
        timer_->start(0);
        return;
    }
    if (!timer_->isActive()) timer_->start();
    if (!newsPressing_) return;
    // While the timer runs its interval, pressing news (and only that) still starts it at
    // once. Armed first, then looked at: news published meanwhile is not missed.
    ArmPreviewWake(timer_, [this] { Start(); }, PreviewNews::Pressing);
    if (newsPressing_()) timer_->start(0);
}

}  // namespace vantoro
