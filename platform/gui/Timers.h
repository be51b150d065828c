#pragma once
// Window timers: short intervals (20 ms and less) need a precise timer, since a coarse one may
// fire up to 5 % late or early and the players count their ticks.
#include <QTimer>

namespace vantoro {

inline constexpr int kPreciseTimerLimitMs = 20;

inline void SetTimerInterval(QTimer* timer, int intervalMs) {
    timer->setTimerType(intervalMs <= kPreciseTimerLimitMs ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer->setInterval(intervalMs);
}

}  // namespace vantoro
