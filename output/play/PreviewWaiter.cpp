#include "output/play/PreviewWaiter.h"

#include "output/play/PreviewWake.h"

namespace vantoro {

PreviewWaiter::PreviewWaiter(QTimer* timer, std::function<bool()> newsWaiting)
    : timer_(timer), newsWaiting_(std::move(newsWaiting)) {
    spaced_.setSingleShot(true);
    spaced_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&spaced_, &QTimer::timeout, timer_, [this] { timer_->start(); });
}

PreviewWaiter::~PreviewWaiter() { DisarmPreviewWake(timer_); }

void PreviewWaiter::Wait() {
    lastRun_.start();
    ArmPreviewWake(timer_, [this] { Woken(); });
    // News published before the arming woke nobody: the timer brings it.
    if (newsWaiting_()) StartRun();
}

void PreviewWaiter::Stop() {
    DisarmPreviewWake(timer_);
    spaced_.stop();
}

bool PreviewWaiter::Waiting() const { return PreviewWakeArmed(timer_) || spaced_.isActive(); }

void PreviewWaiter::Woken() { StartRun(); }

void PreviewWaiter::StartRun() {
    if (timer_->isActive() || spaced_.isActive()) return;  // a run comes soon anyway
    const auto sinceRun = std::chrono::milliseconds(lastRun_.isValid() ? lastRun_.elapsed() : spacing_.count());
    if (sinceRun < spacing_) {
        spaced_.start(spacing_ - sinceRun);
        return;
    }
    timer_->start();
}

}  // namespace vantoro
