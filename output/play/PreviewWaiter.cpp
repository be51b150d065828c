#include "output/play/PreviewWaiter.h"

#include <QTimer>

#include "output/play/PreviewWake.h"

namespace vantoro {

PreviewWaiter::PreviewWaiter(QTimer* timer, std::function<bool()> newsWaiting)
    : timer_(timer), newsWaiting_(std::move(newsWaiting)) {}

PreviewWaiter::~PreviewWaiter() { DisarmPreviewWake(timer_); }

void PreviewWaiter::Wait() {
    ArmPreviewWake(timer_, [this] { Woken(); });
    // News published before the arming woke nobody: the timer brings it.
    if (newsWaiting_()) timer_->start();
}

void PreviewWaiter::Stop() { DisarmPreviewWake(timer_); }

bool PreviewWaiter::Waiting() const { return PreviewWakeArmed(timer_); }

void PreviewWaiter::Woken() {
    if (!timer_->isActive()) timer_->start();
}

}  // namespace vantoro
