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
    PreviewNews Of = PreviewNews::Any;
};

// Interface thread only.
std::vector<ArmedWake>& Armed() {
    static std::vector<ArmedWake> armed;
    return armed;
}

// Raised while some wake for any news is armed and no call is queued; the first news after
// it queues one.
std::atomic<bool> g_armed{false};
// The same for the wakes armed for pressing news only; only pressing news queues a call.
std::atomic<bool> g_armedPressing{false};
// The object the calls are queued to: made on the interface thread at the first arming and
// kept for the program's run, so a worker never sees it go.
std::atomic<QObject*> g_dispatcher{nullptr};

// Calls (and forgets) the wakes that `news` is for; those armed for pressing news only stay
// armed through other news.
void Dispatch(PreviewNews news) {
    std::vector<ArmedWake> called;
    std::vector<ArmedWake>& armed = Armed();
    for (auto it = armed.begin(); it != armed.end();) {
        if (news == PreviewNews::Pressing || it->Of == PreviewNews::Any) {
            called.push_back(std::move(*it));
            it = armed.erase(it);
        } else {
            ++it;
        }
    }
    for (ArmedWake& a : called)
        if (a.Context) a.Wake();
}

}  // namespace

void ArmPreviewWake(QObject* context, std::function<void()> wake, PreviewNews of) {
    if (!g_dispatcher.load(std::memory_order_acquire)) g_dispatcher.store(new QObject, std::memory_order_release);
    std::vector<ArmedWake>& armed = Armed();
    std::erase_if(armed, [&](const ArmedWake& a) { return a.Key == context; });
    armed.push_back({context, context, std::move(wake), of});
    (of == PreviewNews::Pressing ? g_armedPressing : g_armed).store(true, std::memory_order_relaxed);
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

void WakePreviews(PreviewNews news) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const auto take = [](std::atomic<bool>& flag) {
        return flag.load(std::memory_order_relaxed) && flag.exchange(false, std::memory_order_acq_rel);
    };
    // Pressing news takes both flags: it is news for every armed wake.
    const bool any = take(g_armed);
    const bool pressing = news == PreviewNews::Pressing && take(g_armedPressing);
    if (!any && !pressing) return;
    QObject* const dispatcher = g_dispatcher.load(std::memory_order_acquire);
    if (!dispatcher) return;
    QMetaObject::invokeMethod(dispatcher, [news] { Dispatch(news); }, Qt::QueuedConnection);
}

}  // namespace vantoro
