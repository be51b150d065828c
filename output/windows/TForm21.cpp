/*
 * A play console whose buttons write the shared play flags that the players read. Loop is also
 * mirrored into Quick play's own button, and Play goes through RelayOwnerPlay, which acts for the
 * window named by PlayOwner. FormCreate sets that owner to -1 and shows a black preview.
 */
#include "output/windows/TForm21.h"

#include <QPixmap>

#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayState.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/WindowSeams.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Silently.h"

// The toolbar pictures live in a resource of the static windows library, which must be
// registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm21Resources() { Q_INIT_RESOURCE(TForm21); }

namespace vantoro {

TForm21* Form21 = nullptr;

TForm21::TForm21(QWidget* parent) : QWidget(parent) {
    // The resource must be registered before setupUi, which loads the toolbar pictures from it.
    InitTForm21Resources();
    setupUi(this);
    setFixedSize(size());
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    PreviewBitmap.fill(Qt::black);

    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton1Click));
    connect(ToolButton5, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton5Click));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton8Click));
    connect(ToolButton9, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton9Click));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton3Click));
    connect(ToolButton10, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton10Click));
    connect(ToolButton2, &QToolButton::clicked, this, Guarded(this, &TForm21::ToolButton2Click));
}

TForm21::~TForm21() = default;

void TForm21::FormCreate() {
    PlayOwner = -1;
    PreviewBitmap.fill(Qt::black);
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

void TForm21::ToolButton1Click() {
    // The values go in by position: Loop, invert, vert, pause. All are bool, so a swapped pair
    // would still compile.
    const PlayToggles toggles{ToolButton5->isChecked(), ToolButton9->isChecked(), ToolButton3->isChecked(),
                              ToolButton10->isChecked()};
    // The first PlayOwner is this window's member; before "::" C++ lookup ignores variables, so
    // the second finds the owner constants.
    RelayOwnerPlay(PlayOwner, PlayOwner::TextPlay, toggles);
}

void TForm21::ToolButton5Click() {
    LoopPlay = ToolButton5->isChecked() ? 1 : 0;
    // LoopPlay is set even when Quick play is not registered; only the mirrored button is then
    // skipped.
    if (auto* quickPlay = WindowSeam<PlayToggleButtons>(WindowId::QuickPlay))
        quickPlay->SetLoopToggle(ToolButton5->isChecked());
}

void TForm21::ToolButton8Click() { StopPlayAndMusic(); }

void TForm21::ToolButton9Click() { InvertX = ToolButton9->isChecked() ? 1 : 0; }
void TForm21::ToolButton3Click() { InvertY = ToolButton3->isChecked() ? 1 : 0; }
void TForm21::ToolButton10Click() { PausePlay = ToolButton10->isChecked() ? 1 : 0; }

void TForm21::ToolButton2Click() { ShowWindow(Form13); }

}  // namespace vantoro
