#include "output/play/PreviewWake.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace vantoro {

namespace {

struct ArmedWake {
    const QObject* Key = nullptr;
    QPointer<QObject> Context;
    std::function<void()> Wake;
};

// Interface thread only.
std::vector<ArmedWake>& Armed() {
    static std::vector<ArmedWake> armed;
    return armed;
}

// Raised while some wake is armed and no call is queued; the first news after it queues one.
std::atomic<bool> g_armed{false};
// The object the calls are queued to: made on the interface thread at the first arming and
// kept for the program's run, so a worker never sees it go.
std::atomic<QObject*> g_dispatcher{nullptr};

void Dispatch() {
    std::vector<ArmedWake> armed;
    armed.swap(Armed());
    for (ArmedWake& a : armed)
        if (a.Context) a.Wake();
}

}  // namespace

void ArmPreviewWake(QObject* context, std::function<void()> wake) {
    if (!g_dispatcher.load(std::memory_order_acquire)) g_dispatcher.store(new QObject, std::memory_order_release);
    std::vector<ArmedWake>& armed = Armed();
    std::erase_if(armed, [&](const ArmedWake& a) { return a.Key == context; });
    armed.push_back({context, context, std::move(wake)});
    g_armed.store(true, std::memory_order_relaxed);
    // Pairs with the fence in WakePreviews: either the worker sees the arming, or the caller's
    // next look at the play state sees what the worker published.
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void DisarmPreviewWake(QObject* context) {
    std::erase_if(Armed(), [&](const ArmedWake& a) { return a.Key == context; });
}

bool PreviewWakeArmed(const QObject* context) {
    const std::vector<ArmedWake>& armed = Armed();
    return std::any_of(armed.begin(), armed.end(), [&](const ArmedWake& a) { return a.Key == context; });
}

void WakePreviews() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!g_armed.load(std::memory_order_relaxed) || !g_armed.exchange(false, std::memory_order_acq_rel)) return;
    QObject* const dispatcher = g_dispatcher.load(std::memory_order_acquire);
    if (!dispatcher) return;
    QMetaObject::invokeMethod(dispatcher, &Dispatch, Qt::QueuedConnection);
}

}  // namespace vantoro
