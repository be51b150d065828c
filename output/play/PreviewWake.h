#pragma once
// Wakes the live previews on the interface thread when a player has something new to show
// (a new frame or new settings: RaisePreviewDirty and the segment rows' handshake) or when a
// play worker has ended, so the previews need not poll for it.
//
// A preview arms the wake when it is ready for news; the next news then queues one call of
// what it armed to the interface thread. News that comes while a call is queued, or while
// nothing is armed, wakes nobody: after arming, a preview looks at the play state once itself
// (ArmPreviewWake returns after the arming is visible to the workers, so nothing published
// before it goes unseen, and anything published after it wakes the preview).
//
// Some news may be wanted at once: a new frame of a file that plays one frame per tick, the
// end of a worker. Its publisher says so (PreviewNews::Pressing). A preview whose timer already
// runs for other news arms for pressing news only: nothing else wakes it meanwhile, so a
// player whose settings change at every pass does not wake it at every pass.
#include <functional>

class QObject;

namespace vantoro {

enum class PreviewNews {
    Any,       // anything new to show (new settings, a new picture)
    Pressing,  // a new frame of a file played one frame per tick, the end of a worker
};

// Interface thread: calls `wake` once, queued to the interface thread, at the next news of
// the kind `of` (Any: any news; Pressing: pressing news only); replaces what `context` armed
// before. Nothing is called once `context` is gone.
void ArmPreviewWake(QObject* context, std::function<void()> wake, PreviewNews of = PreviewNews::Any);
// Interface thread: forgets what `context` armed.
void DisarmPreviewWake(QObject* context);
// Interface thread: `context` has a wake armed and not yet called.
bool PreviewWakeArmed(const QObject* context);

// Any thread, after the news was published (the flag raised with release order). Pressing
// news also wakes what was armed for pressing news only.
void WakePreviews(PreviewNews news = PreviewNews::Any);

}  // namespace vantoro
