#include <QPixmap>
#include <QString>
#include <chrono>
#include <memory>

#include "core/render/PixelSurface.h"
#include "live_play/TextPlayPreview.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWaiter.h"
#include "output/quick/QuickEffects.h"
#include "output/quick/QuickPreview.h"
#include "output/text/TextPlayState.h"
#include "output/windows/TForm13.h"
#include "output/windows/TForm21.h"

namespace vantoro {

namespace {

// The period of a text play's frame ticks after the first.
std::chrono::milliseconds TextTickPeriod() {
    return QuickTickPeriod(QuickPlayKind::Text, kQuickStartPeriod, 0);
}

}  // namespace

void TForm4::StartTextPlayTimers(const PlayWorker& worker) {
    QuickFrameTick.store(0);
    PlayKind.store(QuickPlayKind::Text);
    TextShown = {};
    StartQuickTimers(worker);
}

void TForm4::PreviewTextPlay() {
    Timer2->stop();
    Timer2->setInterval(static_cast<int>(
        QuickPreviewPeriod(QuickPlayKind::Text, TextTickPeriod(), std::chrono::milliseconds(Timer2->interval()))
            .count()));

    // The point count goes to every window that shows it; no item name stands for text.
    const QString points = QString::number(QuickFramePointTotal.load());
    if (Form21) {
        Form21->Label1->setText(points);
        Form21->Label3->setText(QString());
    }
    if (Form13) {
        Form13->Label46->setText(points);
        Form13->Label50->setText(QString());
    }
    Label50->setText(points);
    Label126->setText(QString());
    if (Form6) Form6->Label40->setText(points);

    // A play started since by another window is not the text play: its frames are not ours.
    const bool ours = FollowedPlay.Current();
    const bool active = ours && PlayActive.load() != 0;
    if (active && PreviewDirtyRaised()) {
        ClearPreviewDirty();
        // The frame the worker published last, whole: the worker builds its next one aside.
        TextPreviewShown now{TextWindowFrame.Snapshot(), ReadTextPreviewLook(),
                             ReadChainSettings(false, false).Levels};
        if (!ColorModeUsesCycle(now.Look.ColorMode)) now.Look.Cycle = 0;  // the picture does not follow it
        // A picture equal to the one shown (the same frame in the same look) is not drawn
        // again, whatever asked for it.
        if (!(now == TextShown)) {
            TextShown = now;
            // The picture shown now is shared with the windows that show it (the Setting
            // window keeps it as its own); the frame is drawn whole, into memory of its own.
            TakeUnsharedPicture(TextBitmap, SparePreview);
            DrawTextPlayFrame(TextBitmap, *now.Frame, now.Look);
            if (Form13) Form13->ShowPreview(TextBitmap);
            // Painted with the window's next paint, not at once: the preview never waits for
            // the screen.
            if (Form6) Form6->Image2->setPixmap(QPixmap::fromImage(TextBitmap));
        }
    }
    if (active) {
        PreviewWait->Wait();
        return;
    }
    PreviewWait->Stop();
    if (ours) FollowedPlay.StopTicks();
    Label18->setText(QStringLiteral("Text over"));
}

}  // namespace vantoro
