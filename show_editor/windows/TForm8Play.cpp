// Show Edit's play tool bar: Play, Stop, the Loop, invert and pause toggles, the show preview
// and the loop timer. The tracks' ticks come from the play controller (StartShow).
#include <QPixmap>
#include <exception>
#include <optional>
#include <string>

#include "core/render/PixelSurface.h"
#include "core/textformats/ShowFile.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWaiter.h"
#include "output/show/ShowPreview.h"
#include "output/show/ShowStart.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "output/windows/MainWindow.h"
#include "output/windows/TForm13.h"
#include "output/windows/TForm21.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/WindowSeams.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

namespace {

constexpr int kPreviewFirstMs = 50;
// The time from the tracks' news to the show preview's run. The tracks wake the preview for
// every frame they publish (a segment track waits until the preview has taken its frame), so
// it runs as often as they have new frames and never polls.
constexpr int kPreviewMs = 2;

std::string ProgramFolderOf() { return Form15 ? Form15->ProgramFolder : std::string(); }

}  // namespace

void TForm8::ConnectPlay() {
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, Guarded(this, &TForm8::Timer2Timer));
    ShowPreviewWait = std::make_unique<PreviewWaiter>(
        Timer2, [] { return PreviewDirtyRaised() || !AnyTrackRunning(); });
    connect(Timer4, &QTimer::timeout, this, Guarded(this, &TForm8::Timer4Timer));
    for (QToolButton* play : {ToolButton1, ToolButton2})
        connect(play, &QToolButton::clicked, this, Guarded(this, &TForm8::ToolButton1Click));
    for (QAction* play : {P1, N8}) connect(play, &QAction::triggered, this, Guarded(this, &TForm8::ToolButton1Click));
    connect(FileListBox4, &QListWidget::itemDoubleClicked, this, Guarded(this, &TForm8::ToolButton1Click));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm8::ToolButton8Click));

    // Each toggle writes its own state into its play flag: the tool buttons their being down,
    // the Run menu's entries their check marks. The two are not kept in step with each other.
    const std::pair<QToolButton*, std::atomic<uint8_t>*> toggles[] = {
        {ToolButton5, &LoopPlay}, {ToolButton9, &InvertX}, {ToolButton3, &InvertY}, {ToolButton10, &PausePlay}};
    for (const auto& [button, flag] : toggles) {
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [button, flag] { flag->store(button->isChecked() ? 1 : 0); });
    }
    const std::pair<QAction*, std::atomic<uint8_t>*> entries[] = {
        {L1, &LoopPlay}, {H1, &InvertX}, {V1, &InvertY}, {MenuItem10, &PausePlay}};
    for (const auto& [entry, flag] : entries) {
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [flag](bool checked) { flag->store(checked ? 1 : 0); });
    }

    ShowLoop = std::make_unique<ShowLoopCheck>(ShowLoopCheck::Actions{
        [this] { Timer4->stop(); },
        [this] {
            Label18->setText(QStringLiteral("begin"));
            StartShowPreview();
        },
        [this] {
            if (ShowListNext) ShowListNext();
            return true;
        }});
    SetOwnerPlay(PlayOwner::ShowPlay, [this] { ToolButton1Click(); });
}

void TForm8::StartShowPreview() {
    // Other plays draw into the same live pictures meanwhile: the show's first picture is
    // shown whatever the last one of the show before was.
    ShownPreview = QImage();
    for (QImage& shown : ShownTrackPreview) shown = QImage();
    ShowPreviewWait->Stop();
    Timer2->start(kPreviewFirstMs);
    ShowPreviewRunning.store(1);
}

void TForm8::ToolButton1Click() {
    if (Work.Running()) return;  // a show is being opened or read for play
    if (Form13) Form13->SettingsOwner = PlayOwner::ShowPlay;
    ShowWindow(Form13);
    for (auto& ready : PreviewReady) ready.store(0, std::memory_order_release);
    ShowOwner.store(8);
    if (FileListBox4->ItemIndex() < 0) return;
    EndMusicPlayer();
    Timer4->stop();
    // Stops the running play and joins its workers, so the show is never reloaded while a
    // track reads it.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;
    // Cleared once the old tracks are joined: none of them can mark the show started again.
    ClearShowStarted();
    // The file of the selected name's own bytes; what the list shows may be decoded.
    const std::string path = SelectedLibraryFile(FileListBox4);
    if (path.empty() || !FileExists(path)) return;
    const QString shown = FileListBox4->item(FileListBox4->ItemIndex())->text();

    // The show is read off the interface thread (a large one with progress and Stop) into a
    // show of its own; it becomes the playing show only while no other Play or Stop came in.
    TSequence show;
    std::exception_ptr failure;
    const std::string folder = ProgramFolderOf();
    const bool read = Work.Run(QStringLiteral("Play"), [&](WorkProgress& work) {
        try {
            ReadShowFile(path, folder, show, [&work](size_t done, size_t lines) {
                work.Report(done, lines);
                return !work.StopRequested();
            });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (!read || !Players().TicketCurrent(*ticket)) return;
    PlayingShow = std::move(show);  // with a failure, the rows read before it
    if (failure) std::rethrow_exception(failure);
    Label18->setText(QStringLiteral("wait..."));
    StartShowPreview();
    StartShow(*ticket, folder);
    Label18->setText(QStringLiteral("begin"));
    Timer4->start();
    if (Form21) Form21->Label3->setText(shown);
    if (Form13) Form13->Label50->setText(shown);
}

bool TForm8::PlayShowFile(const PlayTicket& ticket, const std::string& path) {
    if (!Players().TicketCurrent(ticket)) return false;
    ReadShowFile(path, ProgramFolderOf(), PlayingShow);
    ClearShowStarted();
    Timer4->stop();
    Label18->setText(QStringLiteral("wait..."));
    StartShowPreview();
    if (!StartShow(ticket, ProgramFolderOf())) return false;
    Label18->setText(QStringLiteral("begin"));
    Timer4->start();
    return true;
}

void TForm8::ToolButton8Click() {
    StopShow();
    Timer4->stop();
}

void TForm8::Timer2Timer() {
    Timer2->stop();
    Timer2->setInterval(kPreviewMs);
    const ShowPreviewResult r = DrawShowPreview(PreviewBitmap, TrackPreviewBitmap);
    if (r.Drawn) {
        const QString count = QString::number(r.PointCount);
        if (Form21) Form21->Label1->setText(count);
        if (Form13) Form13->Label46->setText(count);
        // Only a picture that differs from the one on the screen is shown again: the tracks ask
        // for a new picture far more often than what they output changes.
        if (!SamePicture(PreviewBitmap, ShownPreview)) {
            ShownPreview = PreviewBitmap.copy();  // the drawing canvas itself stays unshared
            if (Form13) Form13->ShowPreview(ShownPreview);
            if (auto* live = WindowSeam<LivePicture>(WindowId::QuickPlay)) live->ShowLivePicture(ShownPreview);
        }
        QLabel* images[] = {Image1, Image2, Image4};
        for (int t = 0; t < kShowTrackCount; ++t) {
            if (SamePicture(TrackPreviewBitmap[t], ShownTrackPreview[t])) continue;
            ShownTrackPreview[t] = TrackPreviewBitmap[t].copy();
            images[t]->setPixmap(QPixmap::fromImage(ShownTrackPreview[t]));
        }
    }
    if (AnyTrackRunning()) {
        ShowPreviewWait->Wait();
        return;
    }
    // The show has ended. With nothing left to draw only a show of this window shows it.
    ShowPreviewRunning.store(0);
    ShowPreviewWait->Stop();
    if (!r.Drawn && ShowOwner.load() != 8) return;
    Label18->setText(QStringLiteral("over"));
    // Once another window's Play (or a Stop) has come in, the music and the play that run are
    // no longer the show's: its end stops neither.
    const bool current = ShowPlayCurrent();
    if (r.Drawn && current) EndMusicPlayer();
    if (LoopPlay.load() == 0) {
        if (ShowOwner.load() == 8 && current) {
            // The show's own end is a stop: the loop timer has nothing left to do.
            Players().Stop();
            Timer4->stop();
            EndMusicPlayer();
        }
        ClearShowStarted();
    }
}

void TForm8::Timer4Timer() { ShowLoop->Tick(ProgramFolderOf()); }

void TForm8::StopShowPlay() {
    Timer2->stop();
    if (ShowPreviewWait) ShowPreviewWait->Stop();
    Timer4->stop();
    ShowPreviewRunning.store(0);
    StopPlay.store(1);
    EndMusicPlayer();
    ClearShowStarted();  // after the stop, so no track that begins later raises it again
    SetOwnerPlay(PlayOwner::ShowPlay, {});
}

}  // namespace vantoro
