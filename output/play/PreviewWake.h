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
#include <functional>

class QObject;

namespace vantoro {

// Interface thread: calls `wake` once, queued to the interface thread, at the next news;
// replaces what `context` armed before. Nothing is called once `context` is gone.
void ArmPreviewWake(QObject* context, std::function<void()> wake);
// Interface thread: forgets what `context` armed.
void DisarmPreviewWake(QObject* context);
// Interface thread: `context` has a wake armed and not yet called.
bool PreviewWakeArmed(const QObject* context);

// Any thread, after the news was published (the flag raised with release order).
void WakePreviews();

}  // namespace vantoro
