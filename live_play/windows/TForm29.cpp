/*
 * Turns keys, clicks and playlist commands into plays of quick-frame files and shows the running
 * play in a preview. The commands set PlaySource where they need to and meet in ToolButton1Click,
 * which ends the running play, loads the frames, starts a worker and arms Timer2. Timer2Timer then
 * draws what the worker reports until the play is over, while a callback from the player asks
 * PlayNextEntry for the next playlist entry. Page, selected slot and file list must agree, so page
 * and tab changes end in LoadQuickPage and slot changes in SelectQuickSlot. FormCreate has to run
 * after the constructor, as it fills the tabs and the grid.
 */
#include "live_play/windows/TForm29.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>

#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "live_play/QuickFramePlayer.h"
#include "live_play/QuickPlay2State.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ColorIndex.h"
#include "output/play/PlayState.h"
#include "output/windows/ColorPanels.h"
#include "platform/FileMask.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"
#include "platform/gui/Text8.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm29Resources() { Q_INIT_RESOURCE(TForm29); }

namespace vantoro {

TForm29* Form29 = nullptr;

TForm29::TForm29(QWidget* parent) : QWidget(parent) {
    InitTForm29Resources();
    setupUi(this);
    setFixedSize(size());
    // Image37 is the preview, so the numbering jumps: slot 35 is Image36 and slot 36 is Image38.
    // The position in this array is the slot number used throughout, and SlotLabels must keep the
    // same order.
    SlotImages = {Image1,  Image2,  Image3,  Image4,  Image5,  Image6,
                  Image7,  Image8,  Image9,  Image10, Image11, Image12,
                  Image13, Image14, Image15, Image16, Image17, Image18,
                  Image19, Image20, Image21, Image22, Image23, Image24,
                  Image25, Image26, Image27, Image28, Image29, Image30,
                  Image31, Image32, Image33, Image34, Image35, Image36,
                  Image38, Image39, Image40, Image41, Image42, Image43,
                  Image44, Image45, Image46, Image47};
    // Label40 is the status line and is left out: slot 35 has Label39, slot 36 has Label41.
    SlotLabels = {Label4,  Label5,  Label6,  Label7,  Label8,  Label9,
                  Label10, Label11, Label12, Label13, Label14, Label15,
                  Label16, Label17, Label18, Label19, Label20, Label21,
                  Label22, Label23, Label24, Label25, Label26, Label27,
                  Label28, Label29, Label30, Label31, Label32, Label33,
                  Label34, Label35, Label36, Label37, Label38, Label39,
                  Label41, Label42, Label43, Label44, Label45, Label46,
                  Label47, Label48, Label49, Label50};
    Panels = {Panel1, Panel2, Panel3,  Panel4,  Panel5,  Panel6,
              Panel7, Panel8, Panel9, Panel10, Panel11, Panel12};

    // The preview timer runs from the start at the platform's default period: about a second
    // after start-up it finds no play and shows the end, until a play sets its period.
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->start();

    // The stored playlist entries keep their bytes beside the text shown.
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setData(Qt::UserRole, ListBox1->item(i)->text().toUtf8());

    // Needs Timer2 and Panels, which are set above: it connects the timer's timeout and hands the
    // timer to the preview waiter. The timer already runs, but it cannot fire before control
    // returns to the event loop, so no timeout is lost.
    ConnectCommands();

    // The window sees every key before its focused control does.
    installEventFilter(this);
    // The search goes down through all levels but covers the children that exist now. The tab
    // pages FormCreate adds later get no filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    // The slider reports user actions only, so its starting position has to be stored by hand.
    QuickPlay2FadeHold.store(TrackBar1->value());
    // Both callbacks hold a QPointer, which becomes null once the window is destroyed, so a call
    // that comes late does nothing.
    RegisterQuickFramePlayer([window = QPointer<TForm29>(this)] {
        if (window) RunGuarded([&] { window->PlayNextEntry(); });
    });
    SetOwnerPlay(PlayOwner::QuickPlay2, [window = QPointer<TForm29>(this)] {
        if (window) window->ToolButton1Click();
    });
}

TForm29::~TForm29() {
    // The waiter has to go first. Members are destroyed in reverse order of declaration, so
    // followedPlay_ would otherwise be gone before the waiter whose condition reads it.
    PreviewWait.reset();
    UnregisterQuickFramePlayer();
    SetOwnerPlay(PlayOwner::QuickPlay2, {});
}

void TForm29::ConnectCommands() {
    // actionTriggered comes from the user's moves and not from setValue. It is sent before the
    // slider's value is updated, which is why the handler reads sliderPosition.
    connect(TrackBar1, &QSlider::actionTriggered, this, [this] { TrackBar1Change(); });
    connect(ToolButton2, &QToolButton::clicked, this, Guarded(this, &TForm29::ToolButton2Click));

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm29::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm29::Button2Click));
    connect(PageControl2, &QTabWidget::currentChanged, this, Guarded(this, &TForm29::PageControl2Change));

    // The button goes through Playlistclick and so switches the source to the playlist. The Play
    // key calls ToolButton1Click directly and repeats whichever source was used last.
    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &TForm29::Playlistclick));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm29::ToolButton8Click));
    connect(ToolButton5, &QToolButton::clicked, this, Guarded(this, &TForm29::ToolButton5Click));
    connect(ToolButton9, &QToolButton::clicked, this, Guarded(this, &TForm29::ToolButton9Click));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded(this, &TForm29::ToolButton3Click));
    connect(ToolButton10, &QToolButton::clicked, this, Guarded(this, &TForm29::ToolButton10Click));
    // The panels report a colour mode, while PanelClick wants a panel number, so the mode is
    // looked up in the table to find its place.
    ConnectColorPanels(Panels, [this](int32_t mode) {
        for (int i = 0; i < 12; ++i)
            if (kPanelColorModes[static_cast<size_t>(i)] == mode) PanelClick(i);
    });
    connect(Timer2, &QTimer::timeout, this, Guarded(this, &TForm29::Timer2Timer));
    // Between runs the preview waits for the player's next frame or its end, which start the
    // timer: its interval is the time from that news to the run.
    PreviewWait = std::make_unique<PreviewWaiter>(
        Timer2, [this] { return PreviewDirtyRaised() || PlayActive.load() == 0 || !followedPlay_.Current(); });

    connect(ListBox1, &QListWidget::itemDoubleClicked, this, Guarded(this, &TForm29::Playlistclick));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton2Click));
    connect(suiButton3, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton3Click));
    connect(suiButton4, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton4Click));
    connect(suiButton5, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton5Click));
    connect(suiButton6, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton6Click));
    connect(suiButton7, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton7Click));
    connect(suiButton8, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton8Click));
    connect(suiButton9, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton9Click));
    connect(suiButton10, &QPushButton::clicked, this, Guarded(this, &TForm29::suiButton10Click));

    // Slot images' popup: play, stop, Add, Insert; the playlist's: Play, Stop, Up, Down,
    // Remove, Clear.
    connect(play1, &QAction::triggered, this, Guarded(this, &TForm29::Image1DblClick));
    connect(stop1, &QAction::triggered, this, Guarded(this, &TForm29::ToolButton8Click));
    connect(Add1, &QAction::triggered, this, Guarded(this, &TForm29::suiButton1Click));
    connect(Insert1, &QAction::triggered, this, Guarded(this, &TForm29::suiButton2Click));
    connect(Play2, &QAction::triggered, this, Guarded(this, &TForm29::Playlistclick));
    connect(Stop2, &QAction::triggered, this, Guarded(this, &TForm29::ToolButton8Click));
    connect(Up1, &QAction::triggered, this, Guarded(this, &TForm29::suiButton3Click));
    connect(Down1, &QAction::triggered, this, Guarded(this, &TForm29::suiButton4Click));
    connect(Remove1, &QAction::triggered, this, Guarded(this, &TForm29::suiButton5Click));
    connect(Clear1, &QAction::triggered, this, Guarded(this, &TForm29::suiButton6Click));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A list widget gives the position relative to its viewport, not to its outer frame, so the
    // viewport has to do the conversion.
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { suiPopupMenu2->popup(ListBox1->viewport()->mapToGlobal(at)); });
}

void TForm29::ShowAtCurrentTab() {
    // The file list is read only when the current tab's folder is not the one it lists, so
    // the grid's files and selection stay as they were shown. Without a tab it lists nothing.
    FileListBox1->SetFolder(CurrentTabFolder());
    ShowWindow(this);
}

void TForm29::FormCreate() {
    const std::string quickFrameFolder = Form15->ProgramPath("quickframe/");
    QuickListFolder = Form15->ProgramPath("quickList/");
    QuickListLines.Clear();
    TabFolders.Clear();

    // One tab per sub-folder; without any the window has no tabs and an empty grid.
    for (std::string& name : ListSubFolders(quickFrameFolder)) TabFolders.Add(std::move(name));
    {
        // Removing and adding tabs changes the current tab. With signals blocked,
        // PageControl2Change does not run on a half-built set of tabs; the folder and the page are
        // loaded explicitly further down instead.
        const QSignalBlocker block(PageControl2);
        while (PageControl2->count() > 0) {
            QWidget* page = PageControl2->widget(0);
            PageControl2->removeTab(0);
            // removeTab takes the page out of the tab widget without deleting it.
            delete page;
        }
        // Tabs are added in the order of TabFolders, because CurrentTabFolder uses the tab's index
        // to look up the folder name.
        for (const std::string& name : TabFolders.Lines())
            PageControl2->addTab(new QWidget, ShownName(name));
        if (PageControl2->count() > 0) PageControl2->setCurrentIndex(0);
    }
    FitTabRows();
    if (TabFolders.Count() > 0) {
        FileListBox1->SetMask("");
        FileListBox1->SetFolder(CurrentTabFolder());
    }

    SelectedSlot = 0;
    QuickPage = 0;
    // 46 files give 45 / 46 = 0, a single page, and 47 give 1. An empty list gives -1 / 46, which
    // truncates to 0, so the page number does not become negative.
    LastQuickPage = (FileListBox1->Count() - 1) / kSlotCount;

    Thumbnails.clear();
    EmptySlotBitmap = QImage(64, 64, QImage::Format_RGB32);
    EmptySlotBitmap.fill(QColor(0x80, 0x80, 0x80));
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    QuickPlay2Frames.clear();
    Image37->setPixmap(QPixmap::fromImage(PreviewBitmap));

    // Must be set before LoadQuickPage, which finds the slot to frame through this pointer.
    SelectedImage = SlotImages[0];
    LoadQuickPage();

    if (FileListBox1->Count() > 0) {
        FileListBox1->SetItemIndex(0);
        QuickPlay2ColorMode = 257;
        Label59->setText(QStringLiteral("257"));
    }
}

void TForm29::FitTabRows() {
    // The height wanted beyond the first row is compared with what was added before, so repeated
    // calls do not add up. With rows 20 high, three rows give an extra of 40 and a delta of 40; a
    // second call gives 0 and returns; going back to one row gives -40 and shrinks the window
    // again.
    const int extra = std::max(0, PageControl2->RowCount() - 1) * PageControl2->RowHeight();
    const int delta = extra - tabRowsExtra_;
    if (delta == 0) return;
    const QRect tabs = PageControl2->geometry();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Children that are windows of their own, such as popup menus, are placed in screen
        // coordinates and must not be shifted.
        if (child == PageControl2 || child->isWindow()) continue;
        // Moves what starts below the tabs and not to the right of them. The test uses the
        // geometry taken before the resize, so the tabs are resized after this loop.
        if (child->y() > tabs.bottom() && child->x() <= tabs.right()) child->move(child->x(), child->y() + delta);
    }
    PageControl2->resize(tabs.width(), tabs.height() + delta);
    setFixedSize(width(), height() + delta);
    tabRowsExtra_ = extra;
}

std::string TForm29::CurrentTabFolder() const {
    const int tab = PageControl2->currentIndex();
    // The index is -1 when there are no tabs. Callers take the empty result as having no folder.
    if (tab < 0 || tab >= TabFolders.Count()) return {};
    return JoinPath(Form15->ProgramPath("quickframe"), TabFolders[tab]);
}

void TForm29::TrackBar1Change() {
    // Reads sliderPosition because the slider's value still holds the old position while this
    // handler runs.
    Label53->setText(QString::number(TrackBar1->sliderPosition()));
    QuickPlay2FadeHold.store(TrackBar1->sliderPosition());
}

void TForm29::ToolButton2Click() {
    if (Form13) ShowWindow(Form13);
}

// --- Keyboard grid ------------------------------------------------------------------------

QImage TForm29::SlotPicture(int slot, std::string_view label) {
    const int onPage = static_cast<int>(Thumbnails.size());
    QImage picture;
    if (slot < onPage) {
        picture = Thumbnails[static_cast<size_t>(slot)];
    } else {
        EmptySlotBitmap.fill(QColor(0x80, 0x80, 0x80));
        picture = EmptySlotBitmap;
    }
    // QImage shares its pixels until one copy is written to. Opening a painter on the copy gives
    // it pixels of its own, so the key label is not drawn into the stored thumbnail or the shared
    // grey bitmap.
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText places the baseline, so adding the ascent to 2 puts the top of the text two pixels
    // below the edge.
    painter.drawText(QPoint(2, 2 + painter.fontMetrics().ascent()), QString::fromLatin1(label.data(), static_cast<int>(label.size())));
    return picture;
}

void TForm29::ShowSlot(int slot, const QImage& picture, bool framed) {
    // The picture is kept without its frame, so that LoadQuickPage can show the same slot again
    // with one.
    SlotPictures[static_cast<size_t>(slot)] = picture;
    QPixmap shown = QPixmap::fromImage(picture);
    if (framed) {
        // The red frame lies on the image, not on its picture: the next picture removes it.
        QPainter painter(&shown);
        painter.setPen(QPen(Qt::red, 2));
        // The pen is 2 wide and centred on 0 and 64, so one pixel of it falls inside each edge of
        // a 64 pixel picture; the other half is clipped.
        painter.drawPolyline(QPolygon({QPoint(0, 0), QPoint(0, 64), QPoint(64, 64), QPoint(64, 0), QPoint(0, 0)}));
    }
    SlotImages[static_cast<size_t>(slot)]->setPixmap(shown);
}

void TForm29::LoadQuickPage() {
    Thumbnails.clear();
    const int count = FileListBox1->Count();
    const std::string folder = FileListBox1->Folder();
    // Slot number kSlotCount stands for the first file of the next page. With 50 files, page 1
    // would run from 46 to 91 and is cut at 49, leaving four thumbnails.
    for (int i = QuickFileIndex(QuickPage, 0); i < QuickFileIndex(QuickPage, kSlotCount) && i < count; ++i)
        Thumbnails.push_back(QuickThumbnail(QuickThumbnailFrame(JoinPath(folder, FileListBox1->Name(i)))));
    PaintQuickPage();
    const int selected = SlotOfImage(SelectedImage);
    // Comes after PaintQuickPage, which fills SlotPictures and shows all slots unframed; framing
    // earlier would be painted over.
    if (selected >= 0) ShowSlot(selected, SlotPictures[static_cast<size_t>(selected)], true);
    const int file = QuickFileIndex(QuickPage, SelectedSlot);
    // A selected slot without a file keeps its frame, and the list's selection stays as it was.
    if (file < count) FileListBox1->SetItemIndex(file);
}

void TForm29::PaintQuickPage() {
    const int count = FileListBox1->Count();
    LastQuickPage = LastQuickPageOf(count);
    if (QuickPage > LastQuickPage) QuickPage = LastQuickPage;
    for (int s = 0; s < kSlotCount; ++s) {
        const int file = QuickFileIndex(QuickPage, s);
        ShowSlot(s, SlotPicture(s, QuickSlotKeyLabel(s)), false);
        // Thumbnails holds the files of this page from slot 0 on, so its size tells which slots
        // have a name to show. The others get an empty text, which also removes the name left from
        // the page before.
        SlotLabels[static_cast<size_t>(s)]->setText(s < static_cast<int>(Thumbnails.size())
                                                        ? ShownName(FileListBox1->Name(file))
                                                        : QString());
    }
    Label1->setText(QString::number(QuickPage));
    Label3->setText(QString::number(LastQuickPage));
}

void TForm29::SelectQuickSlot(int previous, int slot) {
    const int onPage = QuickFilesOnPage(FileListBox1->Count(), QuickPage);
    // The old slot is repainted before the new one is framed. When both are the same slot, the
    // framed picture comes last and stays. Slot 24 takes a label of its own when the frame leaves
    // it.
    if (previous >= 0 && previous < kSlotCount)
        ShowSlot(previous, SlotPicture(previous, previous == 24 ? kSlot24LeftLabel : QuickSlotKeyLabel(previous)), false);
    if (slot < onPage) {
        const std::string folder = CurrentTabFolder();
        if (!folder.empty() && NormalizePath(folder) != FileListBox1->Folder()) FileListBox1->SetFolder(folder);
        // Setting the folder above can change the number of files, so the index is checked again
        // against the list as it is now.
        if (QuickFileIndex(QuickPage, slot) < FileListBox1->Count())
            FileListBox1->SetItemIndex(QuickFileIndex(QuickPage, slot));
    }
    ShowSlot(slot, SlotPicture(slot, QuickSlotKeyLabel(slot)), true);
}

int TForm29::SlotOfImage(const QObject* image) const {
    for (int s = 0; s < kSlotCount; ++s)
        if (SlotImages[static_cast<size_t>(s)] == image) return s;
    // Also the answer for widgets that are not slots, which is how eventFilter tells slot images
    // from the rest.
    return -1;
}

void TForm29::ImageClick(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    SelectedImage = SlotImages[static_cast<size_t>(slot)];
    // The old slot has to be saved before SelectedSlot is overwritten, or its frame could not be
    // removed.
    const int previous = SelectedSlot;
    SelectedSlot = slot;
    SelectQuickSlot(previous, slot);
}

void TForm29::Button1Click() {
    if (QuickPage <= 0) return;
    --QuickPage;
    // The selected slot number is kept across pages: with slot 5 selected, the frame stays there
    // and the selection moves to the file in slot 5 of the new page.
    LoadQuickPage();
}

void TForm29::Button2Click() {
    if (QuickPage >= LastQuickPage) return;
    ++QuickPage;
    LoadQuickPage();
}

void TForm29::FormKeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
    const QuickKey key = QuickKeyOf(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    switch (key.Action) {
        // Does not touch PlaySource, so before any grid or playlist play was asked for, the key
        // starts nothing.
        case QuickKeyAction::Play: ToolButton1Click(); break;
        case QuickKeyAction::PageUp: Button1Click(); break;
        case QuickKeyAction::PageDown: Button2Click(); break;
        case QuickKeyAction::Slot: ImageClick(key.Slot); break;
        case QuickKeyAction::None: break;
    }
}

void TForm29::PageControl2Change() {
    const std::string folder = CurrentTabFolder();
    // The folder comes first, since the page count and the thumbnails below are taken from the
    // file list.
    if (!folder.empty()) FileListBox1->SetFolder(folder);
    SelectedSlot = 0;
    QuickPage = 0;
    LastQuickPage = LastQuickPageOf(FileListBox1->Count());
    // SelectedImage and SelectedSlot name the same slot and have to change together: LoadQuickPage
    // frames by the first and selects the file by the second.
    SelectedImage = SlotImages[0];
    LoadQuickPage();
}

bool TForm29::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Once per key: where it first arrives (the focused control, or the window when
            // none has the focus), not again as it travels up to the window. It goes on to
            // the focused control all the same.
            QWidget* first = focusWidget() ? focusWidget() : this;
            if (watched == first) {
                auto* key = static_cast<QKeyEvent*>(event);
                const int code = key->key();
                const Qt::KeyboardModifiers modifiers = key->modifiers();
                RunGuarded([&] { FormKeyDown(code, modifiers); });
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const int slot = SlotOfImage(watched);
            if (slot < 0) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            // A double click arrives after an ordinary press on the same image, so the slot's file
            // is already selected when Image1DblClick plays it.
            if (event->type() == QEvent::MouseButtonPress)
                RunGuarded([&] { ImageClick(slot); });
            else
                RunGuarded([&] { Image1DblClick(); });
            return true;
        }
        case QEvent::ContextMenu: {
            if (SlotOfImage(watched) < 0) break;
            // Opening the popup does not select the slot under the pointer; its commands work on
            // the file selected before.
            suiPopupMenu1->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Play ---------------------------------------------------------------------------------

void TForm29::ToolButton1Click() {
    if (Form13) Form13->SettingsOwner = PlayOwner::QuickPlay2;
    EndMusicPlayer();
    // Stops the running play and waits until its worker has ended, so the frames are never
    // replaced while a worker or the preview reads them.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;  // a later command came in meanwhile and wins
    // The shared flags are taken from this window's buttons at each start, so the play follows
    // what the buttons show, whatever the flags held before.
    LoopPlay.store(ToolButton5->isChecked() ? 1 : 0);
    InvertY.store(ToolButton3->isChecked() ? 1 : 0);
    InvertX.store(ToolButton9->isChecked() ? 1 : 0);
    PausePlay.store(ToolButton10->isChecked() ? 1 : 0);

    std::optional<std::string> path;
    if (PlaySource == QuickPlaySource::Playlist) {
        if (ListBox1->count() == 0) return;
        // Without a current row, as after Remove, the play begins at the first entry.
        if (ListBox1->currentRow() < 0) SetPlaylistRow(0);
        // The stored bytes are used, not the text shown, because the path must match the name on
        // disk.
        const QByteArray entry = ListBox1->currentItem()->data(Qt::UserRole).toByteArray();
        path = QuickEntryPath(Form15->ProgramPath("quickframe"), entry.toStdString());
    } else if (PlaySource == QuickPlaySource::Grid) {
        if (FileListBox1->ItemIndex() < 0) return;
        path = JoinPath(FileListBox1->Folder(), FileListBox1->Name(FileListBox1->ItemIndex()));
    }
    // With no source chosen the path is still empty and the method ends here. The earlier play has
    // been stopped by then in any case.
    if (!path || !FileExists(*path)) return;

    // Read into a new list: a file that cannot be read leaves the last frames and starts
    // nothing (the error box follows once this play is given up).
    QuickPlay2Frames = LoadQuickFrames(*path);
    Label40->setText(QStringLiteral("ILF   begin Play..."));
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::QuickPlay2;
    // The counter is cleared before its ticks start, so the new play does not begin with the ticks
    // of the last one.
    FrameTick.store(0);
    followedPlay_ = Players().StartFrameTicks(worker, FrameTick, std::chrono::milliseconds(100));
    PreviewWait->Stop();
    // Forgetting the last picture makes the first frame be drawn even when its number, colours and
    // levels equal those of the play before.
    shownPreview_.reset();
    Timer2->start(50);
    // Comes last, once the job, the frames, the tick counter and the preview are all set up for
    // the worker.
    Players().Resume(worker);
}

void TForm29::Image1DblClick() {
    PlaySource = QuickPlaySource::Grid;
    ToolButton1Click();
}

void TForm29::Playlistclick() {
    PlaySource = QuickPlaySource::Playlist;
    ToolButton1Click();
}

void TForm29::ToolButton8Click() {
    Players().Stop();
    EndMusicPlayer();
}

void TForm29::ToolButton5Click() { LoopPlay.store(ToolButton5->isChecked() ? 1 : 0); }
void TForm29::ToolButton9Click() { InvertX.store(ToolButton9->isChecked() ? 1 : 0); }
void TForm29::ToolButton3Click() { InvertY.store(ToolButton3->isChecked() ? 1 : 0); }
void TForm29::ToolButton10Click() { PausePlay.store(ToolButton10->isChecked() ? 1 : 0); }

void TForm29::PanelClick(int panel) {
    if (panel < 0 || panel >= 12) return;
    const int32_t mode = kPanelColorModes[static_cast<size_t>(panel)];
    QuickPlay2ColorMode.store(mode);
    Label59->setText(QString::number(mode));
    // All twelve panels are set again, so the one chosen before loses its sunken frame without
    // having to be remembered.
    for (int i = 0; i < 12; ++i) {
        QLabel* p = Panels[static_cast<size_t>(i)];
        p->setFrameShadow(i == panel ? QFrame::Sunken : QFrame::Plain);
        p->setLineWidth(i == panel ? 2 : 0);
    }
}

void TForm29::Timer2Timer() {
    // Each run is a single shot: the timer stays off until the waiter starts it again. The 50 or
    // 1000 ms it was started with served for the first run, and from here on 1 ms lies between the
    // news and the drawing.
    Timer2->stop();
    Timer2->setInterval(1);
    const bool ours = followedPlay_.Current();
    // Whether the play still ran before the look at its news: a worker that publishes its last
    // frame and ends while this run draws the one before is over only for the next run.
    const bool active = ours && PlayActive.load() != 0;
    if (const std::optional<QuickPlay2Shown> shown = ours ? TakeQuickPlay2Shown() : std::nullopt) {
        const int index = shown->Frame;
        Label56->setText(QString::number(shown->PointTotal));
        static const TDrawing kNoFrame;
        // An index outside the loaded frames gives an empty frame instead of a read past the end.
        // The empty frame is static so that the reference stays valid.
        const TDrawing& frame =
            index >= 0 && static_cast<size_t>(index) < QuickPlay2Frames.size() ? QuickPlay2Frames[static_cast<size_t>(index)] : kNoFrame;
        // A picture equal to the one shown (the same frame in the same colours) is not drawn
        // again, whatever asked for it.
        const int mode = QuickPlay2ColorMode.load();
        // The colour cycle counts only in modes that use it. In the others 0 is stored, so a cycle
        // going from 5 to 6 leaves the two values equal and causes no redraw.
        const ShownPreview now{index, mode, ColorModeUsesCycle(mode) ? QuickPlay2ColorCycle.load() : 0,
                               ReadChainSettings(false, false).Levels};
        // An empty shownPreview_ differs from any value, so the first picture of a play passes
        // this test.
        if (now != shownPreview_) {
            shownPreview_ = now;
            DrawQuickPreview(PreviewBitmap, frame, index + 1, now.Mode, now.Cycle);
            Image37->setPixmap(QPixmap::fromImage(PreviewBitmap));
            if (Form13) Form13->ShowPreview(PreviewBitmap);
        }
    }
    if (active) {
        PreviewWait->Wait();
        return;
    }
    PreviewWait->Stop();
    // The ticks of a play that is over stop here; those of a play that took over are its own.
    if (ours) {
        followedPlay_.StopTicks();
        FrameTick.store(0);
    }
    Label40->setText(QStringLiteral("ILF   over....."));
}

void TForm29::PlayNextEntry() {
    const std::optional<int> next = QuickNextEntry(suiComboBox1->currentIndex(), LoopPlay.load() != 0, PlaySource,
                                                   ListBox1->currentRow(), ListBox1->count());
    // No next entry means that the playing ends here.
    if (!next) return;
    // The row has to move first, because ToolButton1Click plays the current row. PlaySource is
    // left as it is.
    SetPlaylistRow(*next);
    ToolButton1Click();
}

// --- Playlist -----------------------------------------------------------------------------

void TForm29::SetPlaylistRow(int row) {
    const QSignalBlocker block(ListBox1);
    ListBox1->setCurrentRow(row);
}

std::optional<std::string> TForm29::SelectedGridEntry() const {
    const int tab = PageControl2->currentIndex();
    // An entry is built from the sub-folder and the file name, so a selected file alone is not
    // enough; there must be a tab as well.
    if (FileListBox1->ItemIndex() < 0 || tab < 0 || tab >= TabFolders.Count()) return std::nullopt;
    return QuickListEntry(TabFolders[tab], FileListBox1->Name(FileListBox1->ItemIndex()));
}

namespace {

// The item must carry the entry's bytes under Qt::UserRole, where playing and saving look for
// them.
QListWidgetItem* EntryItem(const std::string& entry) { return NewNameItem(entry); }

}  // namespace

StringList TForm29::PlaylistEntries() const {
    StringList entries;
    for (int i = 0; i < ListBox1->count(); ++i)
        entries.Add(ListBox1->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    return entries;
}

void TForm29::suiButton1Click() {
    if (const std::optional<std::string> entry = SelectedGridEntry()) ListBox1->addItem(EntryItem(*entry));
}

void TForm29::suiButton2Click() {
    const std::optional<std::string> entry = SelectedGridEntry();
    if (!entry) return;
    const int row = ListBox1->currentRow();
    const QSignalBlocker block(ListBox1);
    if (row < 0) {
        ListBox1->addItem(EntryItem(*entry));
    } else {
        ListBox1->insertItem(row, EntryItem(*entry));
        // The entry that was current stays current one row lower. With row 2 current, A goes in at
        // 2 and the current row becomes 3; B then goes in at 3, so repeated inserts keep their
        // order.
        ListBox1->setCurrentRow(row + 1);
    }
}

void TForm29::suiButton3Click() {
    const int row = ListBox1->currentRow();
    const std::optional<int> to = QuickEntryMovedUp(row, ListBox1->count());
    if (!to) return;
    const QSignalBlocker block(ListBox1);
    // takeItem runs before the insertion, so the target row counts in the list without the moved
    // entry.
    ListBox1->insertItem(*to, ListBox1->takeItem(row));
    ListBox1->setCurrentRow(*to);
}

void TForm29::suiButton4Click() {
    const int row = ListBox1->currentRow();
    const std::optional<int> to = QuickEntryMovedDown(row, ListBox1->count());
    if (!to) return;
    const QSignalBlocker block(ListBox1);
    // For a, b, c with b taken out, a and c remain; a target of 2 then puts b at the end.
    ListBox1->insertItem(*to, ListBox1->takeItem(row));
    ListBox1->setCurrentRow(*to);
}

void TForm29::suiButton5Click() {
    const int row = ListBox1->currentRow();
    if (row < 0) return;
    const QSignalBlocker block(ListBox1);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete ListBox1->takeItem(row);
    // Leaves no entry current, so a second Remove does nothing until a row is chosen again.
    ListBox1->setCurrentRow(-1);
}

void TForm29::suiButton6Click() { ListBox1->clear(); }

void TForm29::suiButton7Click() {
    ListBox1->clear();
    Edit1->clear();
}

namespace {

FileChooser QuickListChooser(const std::string& folder) {
    FileChooser chooser;
    chooser.filter = QStringLiteral("QST|*.qst");
    // The suffix the save dialog adds to a name typed without one; opening and saving share this
    // chooser.
    chooser.defaultExt = QStringLiteral("qst");
    chooser.initialFolder = QString::fromStdString(folder);
    return chooser;
}

}  // namespace

void TForm29::suiButton8Click() {
    const std::optional<QString> chosen = ChooseOpenFile(QuickListChooser(QuickListFolder));
    if (!chosen) return;
    const std::string path = chosen->toStdString();
    Edit1->setText(FromUtf8OrText8(ExtractFileName(path)));
    QuickListLines = ReadQuickList(path);
    // Entries are appended to those already listed: opening a list of three over two gives five.
    // QuickListLines then holds just the three read from the file, until a save fills it from the
    // whole playlist.
    for (const std::string& entry : QuickListLines.Lines()) ListBox1->addItem(EntryItem(entry));
}

void TForm29::suiButton9Click() {
    const std::optional<std::string> path = QuickListSavePath(QuickListFolder, Edit1->text().toStdString());
    // Without a usable path from the name field, saving falls back to asking for a file.
    if (!path) {
        suiButton10Click();
        return;
    }
    QuickListLines = PlaylistEntries();
    WriteQuickList(*path, QuickListLines);
}

void TForm29::suiButton10Click() {
    const std::optional<QString> chosen = ChooseSaveFile(QuickListChooser(QuickListFolder));
    // Cancelling leaves the name field and QuickListLines as they were and writes nothing.
    if (!chosen) return;
    const std::string path = chosen->toStdString();
    Edit1->setText(FromUtf8OrText8(ExtractFileName(path)));
    QuickListLines = PlaylistEntries();
    WriteQuickList(path, QuickListLines);
}

}  // namespace vantoro
