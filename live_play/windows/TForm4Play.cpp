// Quick play's play tool bar: Play and Stop, the Loop, invert, vert and pause toggles with
// their Run menu twins, what follows the natural end of an item by the play mode, and the
// frame tick and live preview of the play.
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>
#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/settings/OutputSettings.h"
#include "core/render/FrameThumbnail.h"
#include "core/render/PixelSurface.h"
#include "live_play/QuickPlayState.h"
#include "live_play/windows/TForm4.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/ColorIndex.h"
#include "output/chain/PreviewLine.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWaiter.h"
#include "output/quick/QuickPreview.h"
#include "output/show/ShowState.h"
#include "output/windows/MainWindow.h"
#include "output/windows/PreviewDrawing.h"
#include "output/windows/TForm13.h"
#include "output/windows/TForm21.h"
#include "output/windows/WindowRegistry.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

namespace {

using std::chrono::milliseconds;

// The library list a kind plays from.
FileListBox* ListOfKind(TForm4& w, int playKind) {
    switch (playKind) {
        case QuickPlayKind::Drawing: return w.FileListBox1;
        case QuickPlayKind::Ilda: return w.FileListBox2;
        case QuickPlayKind::Section: return w.FileListBox3;
        case QuickPlayKind::Show: return w.FileListBox4;
        default: return nullptr;
    }
}

// The selected entry's name as shown, and the path of its file ("" when it would leave the folder).
QString ShownName(const FileListBox* list) {
    const int i = list->ItemIndex();
    return i >= 0 && list->item(i) ? list->item(i)->text() : QString();
}

std::string SelectedPath(const FileListBox* list) {
    const int i = list->ItemIndex();
    if (i < 0 || i >= list->Count()) return {};
    const std::string& name = list->Name(i);
    if (!IsSafeLibraryName(name)) return {};
    return list->Folder() + "/" + name;
}

// The Setting and Play windows' name labels follow the item played.
void ShowPlayName(const QString& name) {
    if (Form21) Form21->Label3->setText(name);
    if (Form13) Form13->Label50->setText(name);
}

void ShowPointCount(TForm4& w, int count) {
    const QString text = QString::number(count);
    w.Label50->setText(text);
    if (Form21) Form21->Label1->setText(text);
    if (Form13) Form13->Label46->setText(text);
}

// Makes `bitmap` black, in memory of its own (see TakeUnsharedPicture).
void StartPicture(QImage& bitmap, QImage& spare) {
    TakeUnsharedPicture(bitmap, spare);
    bitmap.fill(Qt::black);
}

// The points of `objects` (a drawing or one ILDA frame as a single object) as sent, reflected
// through the centre, up to the slow-draw count, in the colours of Quick play's colour mode.
void DrawPlayListPreview(QImage& bitmap, QImage& spare, QuickPreviewPlacer& place,
                         std::span<const TDrawObject> objects) {
    StartPicture(bitmap, spare);
    const std::array<uint32_t, 256> pens = PreviewPens();
    const QuickPreviewSettings settings = ReadQuickPreviewSettings();
    const QuickEffectPhaseValues phases = QuickEffectPhases.Load();
    const int mode = QuickModeInForce(QuickColorMode.load());
    const int cycle = ColorCycle.load();
    const int slowDraw = QuickSlowDrawCount.load();
    const bool forcePoint = ForcePointFlag.load() != 0;
    int rnd3 = WrapCycle(cycle);
    int number = 0;
    int64_t penX = 0, penY = 0;
    PixelSurface surface(bitmap);
    place.Use(phases, settings);
    for (const TDrawObject& object : objects) {
        for (const TPointRecord& p : object) {
            if (number > slowDraw) return;
            ++number;
            const TPointI at = place({static_cast<int>(p.X), static_cast<int>(p.Y)});
            const uint8_t index = ColorIndexStage(mode, p.Color, cycle, rnd3);
            if (++rnd3 == kColorCycleLength) rnd3 = 0;
            DrawPreviewPoint(surface, penX, penY, at.X, at.Y, p.Blank != 0, forcePoint, pens[index]);
        }
    }
}

}  // namespace

void TForm4::ConnectPlay() {
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, Guarded(this, &TForm4::Timer2Timer));
    // Between runs the preview waits for the player's next frame or its end, which start the
    // timer: its interval is the time from that news to the run. A new ILDA frame lasts one
    // frame interval, and the end of a play is the last news there is: the preview takes them
    // at once.
    PreviewWait = std::make_unique<PreviewWaiter>(
        Timer2, [this] { return PreviewDirtyRaised() || PlayActive.load() == 0 || !FollowedPlay.Current(); },
        [this] {
            return PlayActive.load() == 0 || !FollowedPlay.Current() ||
                   (FollowedKind == QuickPlayKind::Ilda && QuickIldaFrameIndex.load() != ShownIldaFrame);
        });

    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &TForm4::ToolButton1Click));
    for (QAction* entry : {P1, Play1}) connect(entry, &QAction::triggered, this, Guarded(this, &TForm4::ToolButton1Click));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm4::ToolButton8Click));
    for (QAction* entry : {S1, Stop1}) connect(entry, &QAction::triggered, this, Guarded(this, &TForm4::ToolButton8Click));

    // Each toggle button and its Run menu twin keep each other and their play flag in step.
    const std::pair<QToolButton*, void (TForm4::*)()> buttons[] = {{ToolButton5, &TForm4::ToolButton5Click},
                                                                   {ToolButton9, &TForm4::ToolButton9Click},
                                                                   {ToolButton3, &TForm4::ToolButton3Click},
                                                                   {ToolButton10, &TForm4::ToolButton10Click}};
    for (const auto& [button, handler] : buttons) {
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, Guarded(this, handler));
    }
    const std::pair<QAction*, void (TForm4::*)()> entries[] = {
        {L1, &TForm4::L1Click}, {H1, &TForm4::H1Click}, {V1, &TForm4::V1Click}, {N16, &TForm4::N16Click}};
    for (const auto& [entry, handler] : entries) {
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, Guarded(this, handler));
    }

    const QPointer<TForm4> window(this);
    RegisterQuickPlayers(QuickDrawingFrames, QuickIldaFrames, [window] {
        if (window) RunGuarded([&] { window->PlayNextItem(QuickPlayKind::Ilda); });
    });
    RegisterSectionPlayer(QuickSectionRows, SectionEffects, [window] {
        if (window) RunGuarded([&] { window->PlayNextItem(QuickPlayKind::Section); });
    });
    SetOwnerPlay(PlayOwner::QuickPlay, [window] {
        if (window) window->ToolButton1Click();
    });
}

void TForm4::DisconnectPlay() {
    // The play lists outlive every worker of this window: whatever still plays ends first.
    StopAllWorkers();
    PreviewWait.reset();
    UnregisterQuickPlayers();
    UnregisterSectionPlayer();
    SetOwnerPlay(PlayOwner::QuickPlay, {});
    if (auto* shows = WindowSeam<ShowFilePlayer>(WindowId::ShowEdit)) shows->SetShowListContinuation({});
}

void TForm4::ToolButton1Click() {
    const int kind = SelectPlayIndex();
    FileListBox* list = ListOfKind(*this, kind);
    // With nothing chosen in the list of the kind, Play changes nothing: what plays goes on.
    if (!list || list->ItemIndex() < 0) return;
    EndMusicPlayer();
    ShowOwner.store(4);
    if (Form13) Form13->SettingsOwner = PlayOwner::QuickPlay;
    if (kind == QuickPlayKind::Show) {
        PlayShowEntry(true);
        return;
    }
    // Stops the running play and waits until its worker has ended, so the play lists are
    // never replaced while a worker or the preview reads them.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;  // a later command came in meanwhile and wins
    // A show that played before is over for good: its loop check restarts nothing.
    ShowStarted.store(0);
    PlayKind.store(kind);
    CopyToggles();
    IldaReadErrors.BeginChain();
    PlayFromSelection(*ticket, kind);
}

void TForm4::CopyToggles() {
    LoopPlay.store(ToolButton5->isChecked() ? 1 : 0);
    InvertX.store(ToolButton9->isChecked() ? 1 : 0);
    PausePlay.store(ToolButton10->isChecked() ? 1 : 0);
    InvertY.store(ToolButton3->isChecked() ? 1 : 0);
}

bool TForm4::StartItem(const PlayTicket& ticket, int playKind, int& readErrors) {
    bool ready = false;
    std::string path;
    std::uint8_t job = 0;
    switch (playKind) {
        case QuickPlayKind::Drawing: {
            path = SelectedPath(FileListBox1);
            ready = PrepareDrawingFrames(path, DrawingObjects, QuickDrawingFrames);
            if (ready) {
                const QString name = ShownName(FileListBox1);
                ShowPlayName(name);
                Label126->setText(name);
                Label18->setText(QStringLiteral("Drawing start"));
            }
            job = PlayJobCode::QuickDrawing;
            break;
        }
        case QuickPlayKind::Ilda: {
            path = SelectedPath(FileListBox2);
            IldaPreparation read;
            // With "ILD Preview" ticked the image the preview holds plays, as long as it is the
            // chosen file's: after the play mode moved the selection on, the next file is read,
            // so what plays and what the preview shows are the file named.
            if (suiCheckBox1->isChecked() && IldaPreviewImage && ildaPreviewPath_ == path) {
                read = PrepareIldaFrames(path, true, IldaImage, *IldaPreviewImage, QuickIldaFrames);
            } else {
                read = PrepareIldaFrames(path, false, IldaImage, IldaImage, QuickIldaFrames);
                IldaPreviewImage = &IldaImage;
                ildaPreviewPath_ = path;
                if (IldaReadErrors.Note(path, read)) ++readErrors;
                KeepIldaPreviewStepping();  // the preview shows the image read
            }
            const QString name = ShownName(FileListBox2);
            ShowPlayName(name);
            Label126->setText(name);
            if (read.HasFrames) Label18->setText(QStringLiteral("ILDAimage starting"));
            ready = read.HasFrames;
            job = PlayJobCode::QuickIlda;
            break;
        }
        case QuickPlayKind::Section: {
            ShowPlayName(ShownName(FileListBox3));
            path = SelectedPath(FileListBox3);
            ready = LoadSectionForPlay(path, QuickSectionRows, SectionEffects) && !QuickSectionRows.empty();
            if (ready) Label18->setText(QStringLiteral("Section starting"));
            job = PlayJobCode::Section;
            break;
        }
        default: return false;
    }
    // A file that is missing or holds nothing starts no worker: nothing plays under its name.
    if (!ready) return false;
    mythread& worker = Players().CreatePlayThread(ticket);
    worker.PlayJob = job;
    QuickFrameTick.store(0);
    StartQuickTimers(worker);
    // A frame the last play left untaken is not this play's: the preview waits for the new one.
    ClearPreviewDirty();
    return Players().Resume(worker);
}

void TForm4::PlayFromSelection(const PlayTicket& ticket, int playKind) {
    FileListBox* list = ListOfKind(*this, playKind);
    int readErrors = 0;
    bool started = false;
    // An item with nothing to play (no ILDA file, a segment without rows, a file gone since the
    // list was read) plays nothing and ends at once: the play mode picks what follows, as after
    // any item. Where that would start the same nothing again at once (Loop, "single loop", or
    // every item of the list tried), the play ends instead. No event is processed meanwhile,
    // so the ticket stays this play's.
    for (int tried = 1;; ++tried) {
        started = StartItem(ticket, playKind, readErrors);
        if (started || playKind == QuickPlayKind::Drawing || LoopPlay.load() != 0) break;
        const int mode = ComboBox1->currentIndex();
        if (mode == QuickPlayMode::SingleLoop) break;
        const std::optional<int> next = NextPlayItem(mode, list->ItemIndex(), list->Count());
        if (!next || tried >= list->Count()) break;
        const QSignalBlocker block(list);
        list->SetItemIndex(*next);
    }
    if (!started) EndWithNothingPlaying(playKind);
    // Shown once the play has started or ended: a message box runs the event loop.
    ReportIldaReadErrors(readErrors);
}

void TForm4::EndWithNothingPlaying(int playKind) {
    // What the preview writes when it finds a play over, at once: there is no worker to follow.
    Timer2->stop();
    FollowedPlay = TickedPlay();
    FollowedKind = playKind;
    if (playKind == QuickPlayKind::Section) QuickFrameTick.store(0);
    if (const std::optional<std::string_view> over = QuickPlayOverText(playKind))
        Label18->setText(QString::fromLatin1(over->data(), static_cast<int>(over->size())));
}

void TForm4::PlayShowEntry(bool fromPlay) {
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;
    PlayKind.store(QuickPlayKind::Show);
    // Play takes the toggles again; the next show of the list plays with them as they are.
    if (fromPlay) CopyToggles();
    ShowStarted.store(0);
    // The show has its own preview; this window's follows nothing.
    Timer2->stop();
    PreviewWait->Stop();
    FollowedPlay = TickedPlay();
    FollowedKind = QuickPlayKind::Show;
    const std::string path = SelectedPath(FileListBox4);
    if (path.empty() || !FileExists(path)) return;
    auto* player = WindowSeam<ShowFilePlayer>(WindowId::ShowEdit);
    if (!player) return;
    ShowTicket = *ticket;
    // Show Edit is created after this window, so its loop check learns here where a show of
    // this window goes on.
    player->SetShowListContinuation([window = QPointer<TForm4>(this)] {
        if (window) RunGuarded([&] { window->PlayNextShow(); });
    });
    if (player->PlayShowFile(*ticket, path)) ShowPlayName(ShownName(FileListBox4));
}

void TForm4::PlayNextShow() {
    // Only the show this window started goes on, and only while no Play or Stop came since.
    if (!ShowTicket || !Players().TicketCurrent(*ShowTicket)) return;
    const std::optional<int> next =
        NextPlayItem(ComboBox1->currentIndex(), FileListBox4->ItemIndex(), FileListBox4->Count());
    if (!next) return;
    {
        const QSignalBlocker block(FileListBox4);
        FileListBox4->SetItemIndex(*next);
    }
    PlayShowEntry(false);
}

void TForm4::PlayNextItem(int playKind) {
    FileListBox* list = ListOfKind(*this, playKind);
    if (!list) return;
    const std::optional<int> next = NextPlayItem(ComboBox1->currentIndex(), list->ItemIndex(), list->Count());
    if (!next) return;
    {
        const QSignalBlocker block(list);
        list->SetItemIndex(*next);
    }
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;
    PlayFromSelection(*ticket, playKind);
}

namespace {

// A toggle button's click: the flag and the Run menu twin's mark follow the button.
void ButtonToggled(QToolButton* button, QAction* twin, std::atomic<uint8_t>& flag) {
    flag.store(button->isChecked() ? 1 : 0);
    const QSignalBlocker block(twin);
    twin->setChecked(button->isChecked());
}

// A Run menu toggle (its mark already moved): the flag and the button follow the mark.
void EntryToggled(QAction* entry, QToolButton* twin, std::atomic<uint8_t>& flag) {
    flag.store(entry->isChecked() ? 1 : 0);
    const QSignalBlocker block(twin);
    twin->setChecked(entry->isChecked());
}

}  // namespace

void TForm4::ToolButton5Click() { ButtonToggled(ToolButton5, L1, LoopPlay); }
void TForm4::ToolButton9Click() { ButtonToggled(ToolButton9, H1, InvertX); }
void TForm4::ToolButton3Click() { ButtonToggled(ToolButton3, V1, InvertY); }
void TForm4::ToolButton10Click() { ButtonToggled(ToolButton10, N16, PausePlay); }
void TForm4::L1Click() { EntryToggled(L1, ToolButton5, LoopPlay); }
void TForm4::H1Click() { EntryToggled(H1, ToolButton9, InvertX); }
void TForm4::V1Click() { EntryToggled(V1, ToolButton3, InvertY); }
void TForm4::N16Click() { EntryToggled(N16, ToolButton10, PausePlay); }

void TForm4::ToolButton8Click() {
    Players().Stop();
    EndMusicPlayer();
}

void TForm4::StartQuickTimers(const PlayWorker& worker) {
    FollowedKind = PlayKind.load();
    ShownIldaFrame = -1;
    // The tick source reads the period of the kind at every tick: a new ILDA frame interval
    // paces the file from the next tick on, whether or not the preview runs.
    FollowedPlay = Players().StartFrameTicks(worker, QuickFrameTick, kQuickStartPeriod, QuickTickPeriods(FollowedKind));
    PreviewWait->Stop();
    Timer2->start(static_cast<int>(kQuickStartPeriod.count()));
}

void TForm4::Timer2Timer() {
    Timer2->stop();
    const int kind = FollowedKind;
    if (kind == QuickPlayKind::Show) return;
    // Text has its own branch from start to end (TForm4TextPreview.cpp).
    if (kind == QuickPlayKind::Text) return PreviewTextPlay();
    const bool ours = FollowedPlay.Current();
    // Whether the play still ran before the look at its news: a worker that publishes its last
    // frame and ends while this run draws the one before is over only for the next run, which
    // takes that frame first.
    const bool active = ours && PlayActive.load() != 0;
    // The interval between news that does not press and the run: at most one picture per
    // half frame for ILDA (with the frame interval as it is now), one per 5 ms for drawings.
    const milliseconds tickPeriod =
        QuickTickPeriod(kind, kQuickStartPeriod, OutputSettings.IldaFrameInterval.load());
    Timer2->setInterval(static_cast<int>(std::max<milliseconds::rep>(
        1, QuickPreviewPeriod(kind, tickPeriod, milliseconds(Timer2->interval())).count())));

    switch (kind) {
        case QuickPlayKind::Drawing:
            ShowPointCount(*this, QuickFramePointTotal.load());
            if (active && PreviewDirtyRaised()) {
                ClearPreviewDirty();
                DrawPlayListPreview(PreviewBitmap, SparePreview, PreviewPlacer, QuickDrawingFrames);
                ShowPreviewPicture(PreviewBitmap);
                if (Form13) Form13->ShowPreview(PreviewBitmap);
            }
            break;
        case QuickPlayKind::Ilda:
            // Also once the file is over: its last frame, published just before the end, is
            // shown before "ILDA image over".
            if (ours && TakePreviewDirty()) {
                const int index = QuickIldaFrameIndex.load();
                ShownIldaFrame = index;
                static const TDrawObject kNoFrame;
                const TDrawObject& frame = index >= 0 && static_cast<size_t>(index) < QuickIldaFrames.size()
                                               ? QuickIldaFrames[static_cast<size_t>(index)]
                                               : kNoFrame;
                ShowPointCount(*this, static_cast<int>(frame.size()));
                DrawPlayListPreview(PreviewBitmap, SparePreview, PreviewPlacer, std::span<const TDrawObject>(&frame, 1));
                FrameNumbers.Draw(PreviewBitmap, index + 1);
                ShowPreviewPicture(PreviewBitmap);
                if (Form13) Form13->ShowPreview(PreviewBitmap);
            }
            break;
        case QuickPlayKind::Section:
            if (ours && PreviewDirtyRaised()) {
                StartPicture(SectionPreviewBitmap, SparePreview);
                ShowPointCount(*this, QuickFramePointTotal.load());
                const StringList lines = SectionPreviewText;
                const int row = QuickSectionRowIndex.load();
                ClearPreviewDirty();  // lets the player build its next frame
                DrawPreviewText(SectionPreviewBitmap, lines, PreviewPens(), ForcePointFlag.load() != 0);
                FrameNumbers.Draw(SectionPreviewBitmap, row + 1);
                ShowPreviewPicture(SectionPreviewBitmap);
                if (Form13) Form13->ShowPreview(SectionPreviewBitmap);
            }
            break;
        default: break;
    }

    if (active) {
        PreviewWait->Wait();
        return;
    }
    PreviewWait->Stop();
    // The ticks of a play that is over stop here; those of a play that took over are its own.
    if (ours) FollowedPlay.StopTicks();
    if (kind == QuickPlayKind::Section) QuickFrameTick.store(0);
    if (const std::optional<std::string_view> over = QuickPlayOverText(kind))
        Label18->setText(QString::fromLatin1(over->data(), static_cast<int>(over->size())));
}

}  // namespace vantoro
