// Show Edit's track grids and library lists: the edit track, the row commands from buttons,
// popups, double clicks and drops, deleting, refreshing and finding library files, and the
// music file.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <filesystem>
#include <optional>

#include "core/files/FileNames.h"
#include "output/windows/EditorWindowSupport.h"
#include "output/windows/MainWindow.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/StringList.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Text8.h"
#include "show_editor/ShowEditState.h"
#include "show_editor/windows/TForm8.h"

namespace vantoro {

namespace {

// A drag that leaves a library list carries the list's object name in this format.
constexpr const char* kLibraryDragFormat = "application/x-vantoro-library-list";

}  // namespace

// Events reach the commands by two routes: signals bound here, and eventFilter for what has no
// signal here, namely focus, presses, drags, drops and the Delete key. A button and its menu entry
// share one handler, so a change to the handler changes both.
void TForm8::ConnectTracks() {
    for (ShowTrackGrid* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) {
        // The filter goes on the grid and on its viewport because Qt delivers focus to the scroll
        // area itself but mouse and drag events to the viewport inside it.
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        grid->viewport()->setAcceptDrops(true);
    }
    // Key presses arrive at the list, so all three libraries are watched for Delete. The viewport
    // filter on the next line starts drags, and the show list FileListBox4 is left out of it
    // because a show is not dropped on a track.
    for (FileListBox* list : {FileListBox2, FileListBox3, FileListBox4}) list->installEventFilter(this);
    for (FileListBox* list : {FileListBox2, FileListBox3}) list->viewport()->installEventFilter(this);

    // Binds a command to its library and leaves the grid open: OnEditTrack looks that up at the
    // moment of the double click, so the row goes to the track checked then, not to the one
    // checked when the signals were connected.
    const auto fromLibrary = [this](void (TForm8::*command)(ShowTrackGrid*, FileListBox*), FileListBox* library) {
        return Guarded([this, command, library] { OnEditTrack(command, library); });
    };
    connect(suiButton7, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton7Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm8::suiButton7Click));
    connect(suiButton8, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton8Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm8::suiButton8Click));
    connect(suiButton5, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton5Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &TForm8::suiButton5Click));
    connect(suiButton6, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton6Click));
    connect(N6, &QAction::triggered, this, Guarded(this, &TForm8::suiButton6Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm8::BitBtn2Click));
    connect(MenuItem4, &QAction::triggered, this, Guarded(this, &TForm8::BitBtn2Click));
    connect(suiButton9, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton9Click));
    connect(suiButton10, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton10Click));
    connect(FileListBox2, &QListWidget::itemDoubleClicked, this, fromLibrary(&TForm8::AddShowRow, FileListBox2));
    connect(FileListBox3, &QListWidget::itemDoubleClicked, this, fromLibrary(&TForm8::AddShowRow, FileListBox3));

    connect(N30, &QAction::triggered, this, Guarded([this] { DeleteLibraryFile(FileListBox2); }));
    connect(N28, &QAction::triggered, this, Guarded([this] { DeleteLibraryFile(FileListBox3); }));
    connect(N24, &QAction::triggered, this, Guarded([this] { DeleteLibraryFile(FileListBox4); }));
    connect(N16, &QAction::triggered, this, Guarded([this] { RefreshLibraryList(FileListBox2); }));
    connect(N18, &QAction::triggered, this, Guarded([this] { RefreshLibraryList(FileListBox3); }));
    connect(U1, &QAction::triggered, this, Guarded([this] { RefreshLibraryList(FileListBox3); }));
    connect(MenuItem3, &QAction::triggered, this, Guarded([this] { RefreshLibraryList(FileListBox4); }));
    // The two segment entries of the Search menu are bound crosswise: "Find &Seg " refreshes
    // the segment library and "Refres&h Seg" finds a segment.
    connect(N22, &QAction::triggered, this, Guarded([this] { RefreshLibraryList(FileListBox2); }));
    connect(E1, &QAction::triggered, this, Guarded(this, &TForm8::suiButton2Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton2Click));
    connect(suiButton4, &QPushButton::clicked, this, Guarded(this, &TForm8::suiButton4Click));

    // The frame hold reaches the show player as an integer; text that is none yet changes nothing.
    connect(suiEdit2, &QLineEdit::textChanged, this,
            [](const QString& text) { PublishFrameHold(text.toStdString()); });
}

// --- Grids -----------------------------------------------------------------------------------

ShowTrackGrid* TForm8::TrackGrid(int track) const {
    // Tracks are numbered from 0, the same numbers as the radio button ids and the loop in
    // eventFilter. The null result also covers checkedId() returning -1 when no button is checked,
    // so callers working from the radio group must test for it.
    switch (track) {
        case 0: return SsuiStringGrid1;
        case 1: return SsuiStringGrid2;
        case 2: return SsuiStringGrid3;
        default: return nullptr;
    }
}

ShowTrackGrid* TForm8::EditTrackGrid() const { return TrackGrid(suiRadioGroup1Items->checkedId()); }

// Gate for the commands that work on the edit track: with no track checked or a blank show name
// the command is dropped without a message. Drops on a grid call AddShowRow directly and do not
// pass through here.
void TForm8::OnEditTrack(void (TForm8::*command)(ShowTrackGrid*)) {
    ShowTrackGrid* grid = EditTrackGrid();
    if (!grid || IsBlank(EditBytes(suiEdit1))) return;
    (this->*command)(grid);
}

void TForm8::OnEditTrack(void (TForm8::*command)(ShowTrackGrid*, FileListBox*), FileListBox* library) {
    ShowTrackGrid* grid = EditTrackGrid();
    if (!grid || IsBlank(EditBytes(suiEdit1))) return;
    (this->*command)(grid, library);
}

// An empty result means either that nothing is selected or that LibraryFilePath refused the name,
// so callers need a single test before they touch the disk.
std::string TForm8::SelectedLibraryFile(const FileListBox* library) const {
    const int index = library->ItemIndex();
    return index < 0 ? std::string() : LibraryFilePath(library->Folder(), library->Name(index));
}

std::string TForm8::LibraryFileTime(const FileListBox* library, const std::string& name) const {
    // A listed name that would leave the folder (a "\" in it reads as a separator) is no file
    // of the library.
    const std::string path = LibraryFilePath(library->Folder(), name);
    // The refused path is empty and would name nothing in the message, so the error carries the
    // plainly joined folder and name instead.
    if (path.empty()) throw FileOpenError(JoinPath(library->Folder(), name));
    // Any library other than the segment list is read as frame lists, so passing FileListBox4 here
    // would read a show file as the wrong kind.
    return library == FileListBox2 ? SegmentFileTime(path) : FrameListFileTime(path);
}

// Takes the library's current row, not a name handed over by the caller; double click, button and
// drop all rely on the selection being right by then. The grid's cursor is not passed on, unlike
// in InsertShowRow.
void TForm8::AddShowRow(ShowTrackGrid* grid, FileListBox* library) {
    const int index = library->ItemIndex();
    if (index < 0) return;  // no file to add
    const std::string name = library->Name(index);
    // The file is read first: a file that cannot be read adds nothing.
    std::string time = LibraryFileTime(library, name);
    std::string start = ToText8(Edit1->text());
    // Both texts are moved into the row, so the lambda is good for one run and neither may be used
    // after it.
    grid->ChangeRows([&](ShowTrackRows& rows) { return AddTrackRow(rows, name, std::move(time), std::move(start)); });
}

void TForm8::InsertShowRow(ShowTrackGrid* grid, FileListBox* library) {
    const int index = library->ItemIndex();
    if (index < 0) return;  // no file to insert
    const std::string name = library->Name(index);
    // The frame hold and the file are read before the grid changes.
    std::optional<std::string> time;
    // The time stays unset unless the hold text asks for the file's own time. In that case
    // InsertTrackRow gets a null pointer and the file is not opened here, so an unreadable file
    // stops an insertion only when its time is needed.
    if (FrameHoldTakesFileTime(ToText8(suiEdit2->text()))) time = LibraryFileTime(library, name);
    std::string start = ToText8(Edit1->text());
    const int y = grid->Cursor();
    // ChangeRows hands back the result of the lambda, which is how the status text gets from the
    // row function to the label. An empty status leaves the label's earlier message standing.
    const TrackRowEdit edit = grid->ChangeRows(
        [&](ShowTrackRows& rows) { return InsertTrackRow(rows, y, name, time ? &*time : nullptr, std::move(start)); });
    if (!edit.Status.empty()) Label18->setText(FromText8(edit.Status));
}

void TForm8::RemoveShowRow(ShowTrackGrid* grid) {
    // The cursor is read before ChangeRows, so the row number refers to the rows as the operator
    // saw them, whatever the change does to the grid.
    const int y = grid->Cursor();
    const TrackRowEdit edit = grid->ChangeRows([y](ShowTrackRows& rows) { return RemoveTrackRow(rows, y); });
    if (!edit.Status.empty()) Label18->setText(FromText8(edit.Status));
}

// The two moves drop the result of ChangeRows, so unlike inserting and removing they report
// nothing in Label18.
void TForm8::MoveShowRowUp(ShowTrackGrid* grid) {
    const int y = grid->Cursor();
    grid->ChangeRows([y](ShowTrackRows& rows) { return MoveTrackRowUp(rows, y); });
}

void TForm8::MoveShowRowDown(ShowTrackGrid* grid) {
    const int y = grid->Cursor();
    grid->ChangeRows([y](ShowTrackRows& rows) { return MoveTrackRowDown(rows, y); });
}

// Buttons 7 and 8 add and insert from the segment library, 5 and 6 from the frame lists; the last
// three need no library and use the other OnEditTrack overload.
void TForm8::suiButton7Click() { OnEditTrack(&TForm8::AddShowRow, FileListBox2); }
void TForm8::suiButton8Click() { OnEditTrack(&TForm8::InsertShowRow, FileListBox2); }
void TForm8::suiButton5Click() { OnEditTrack(&TForm8::AddShowRow, FileListBox3); }
void TForm8::suiButton6Click() { OnEditTrack(&TForm8::InsertShowRow, FileListBox3); }
void TForm8::BitBtn2Click() { OnEditTrack(&TForm8::RemoveShowRow); }
void TForm8::suiButton9Click() { OnEditTrack(&TForm8::MoveShowRowUp); }
void TForm8::suiButton10Click() { OnEditTrack(&TForm8::MoveShowRowDown); }

// The source tells which library to read, not which file: the row comes from that list's current
// selection. A null source, from a drag that began elsewhere, matches neither list and adds
// nothing.
void TForm8::SsuiStringGridDragDrop(ShowTrackGrid* grid, const QObject* source) {
    // A drop goes to the grid it lands on, whatever the edit track and the show name.
    if (source == FileListBox2) AddShowRow(grid, FileListBox2);
    if (source == FileListBox3) AddShowRow(grid, FileListBox3);
}

// --- Events: edit track, drag and drop, Delete key -------------------------------------------

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    for (int t = 0; t < 3; ++t) {
        ShowTrackGrid* grid = TrackGrid(t);
        // Focus is looked for on the grid and presses on its viewport, matching where the filters
        // were installed. Neither is consumed, so the grid still moves its cursor as usual.
        const bool onGrid = watched == grid && event->type() == QEvent::FocusIn;
        const bool onCells = watched == grid->viewport();
        if (onGrid || (onCells && event->type() == QEvent::MouseButtonPress)) {
            // Clicking or entering a grid makes it the edit track.
            const QSignalBlocker block(suiRadioGroup1Items);
            // The button ids must be 0 to 2 in TrackGrid's order. The blocker holds back the
            // group's signals, not those of the button itself.
            suiRadioGroup1Items->button(t)->setChecked(true);
        }
        if (!onCells) continue;
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                // The grids accept every drag; the drop decides what it means.
                static_cast<QDropEvent*>(event)->acceptProposedAction();
                // Without an accepted enter event Qt would send no drop. Returning true also keeps
                // the grid's own drag handling from refusing afterwards.
                return true;
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QMimeData* mime = drop->mimeData();
                // The drag carries an object name, turned back into a list pointer below. This
                // works only while both lists have distinct, non-empty object names; data without
                // this format gives an empty text that must match neither.
                const QString list = mime ? QString::fromUtf8(mime->data(kLibraryDragFormat)) : QString();
                const QObject* source = list == FileListBox2->objectName()   ? FileListBox2
                                        : list == FileListBox3->objectName() ? FileListBox3
                                                                             : nullptr;
                drop->acceptProposedAction();
                // Reading the dropped file can throw FileOpenError, and an exception must not
                // travel through Qt's event delivery, so the work runs inside RunGuarded. The same
                // holds for the Delete key below.
                RunGuarded([&] { SsuiStringGridDragDrop(grid, source); });
                return true;
            }
            default: break;
        }
    }

    for (FileListBox* list : {FileListBox2, FileListBox3}) {
        if (watched != list->viewport()) continue;
        // A press in a library list starts dragging its selected file as soon as the mouse moves.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press with another button clears the pending drag. The press itself goes on to the
            // list, which needs it to select the row that AddShowRow will read at the drop.
            dragList_ = mouse->button() == Qt::LeftButton ? list : nullptr;
            dragStart_ = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && dragList_ == list) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both directions: with a start distance of 10, a move of 6
            // across and 4 down starts the drag, while 5 and 4 is still a click.
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before exec, which runs its own event loop until the drop: the list may
                // not see the release that would otherwise clear it, and a later move must not
                // start a second drag.
                dragList_ = nullptr;
                auto* mime = new QMimeData;
                mime->setData(kLibraryDragFormat, list->objectName().toUtf8());
                auto* drag = new QDrag(list);
                drag->setMimeData(mime);
                // The drop on a grid is handled by this same filter while exec is still running.
                // The drag owns the mime data and Qt disposes of the drag, so nothing is deleted
                // here.
                drag->exec(Qt::CopyAction);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            dragList_ = nullptr;
        }
    }

    // Delete pressed in a grid matches none of the lists and passes on to the grid.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (FileListBox* list : {FileListBox2, FileListBox3, FileListBox4})
            if (watched == list) {
                RunGuarded([&] { DeleteLibraryFile(list); });
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Library lists ---------------------------------------------------------------------------

void TForm8::DeleteLibraryFile(FileListBox* library) {
    const int index = library->ItemIndex();
    if (index < 0 || library->Count() == 0) return;
    const bool only = library->Count() == 1;
    // The entry to select next is kept by name because positions shift once the file is gone. Of
    // three files, deleting the first or the last selects the middle one. A sole file is taken out
    // first, since its index 0 is also the last and would ask for entry -1.
    const std::string neighbour = only ? std::string() : library->Name(index == library->Count() - 1 ? index - 1 : index + 1);
    // Only a file of the library itself is deleted, under its exact name.
    const std::string path = SelectedLibraryFile(library);
    if (!path.empty() && FileExists(path)) {
        std::error_code error;
        // remove returns false without an error when the file has vanished in the meantime; that
        // counts as deleted, and only a real error is reported.
        if (!std::filesystem::remove(path, error) && error) {
            // The throw skips the update below, so the list is brought in line with the disk
            // first.
            library->Refresh();
            throw FileWriteError(path, "cannot delete: " + error.message());
        }
    }
    library->Update();
    if (!only) library->SelectName(neighbour);
    // Comes after SelectName because the preview restarts from the selected file. The call is
    // needed since a selection made by code raises no signal that would reach FileListBox3Change.
    if (library == FileListBox3) PreviewAfterDeletion(only);
}

void TForm8::RefreshLibraryList(FileListBox* library) { library->Refresh(); }

// Only a failed search leaves a message; a cancelled one and a hit leave the label alone. No
// preview is restarted, as segments have none here.
void TForm8::suiButton2Click() {
    if (FindLibraryEntry(FileListBox2, QStringLiteral("find Seg"), QStringLiteral("Seg file"), QStringLiteral("Section1"),
                         ".sec") == LibraryFind::NotFound)
        Label18->setText(QStringLiteral("segmeng no fing!"));
}

void TForm8::suiButton4Click() {
    FileChooser chooser = OpenDialog1;
    chooser.initialFolder = QFile::decodeName(QByteArray::fromStdString(Form15->ProgramPath("Music")));
    const std::optional<QString> chosen = ChooseOpenFile(chooser);
    if (!chosen) return;
    // Paths are kept as bytes in the file system's encoding, so encodeName undoes what decodeName
    // did for the dialog.
    const std::string path = QFile::encodeName(*chosen).toStdString();
    if (!FileExists(path)) return;
    // A file of the Music folder is kept by its bare name, any other by its full path.
    const std::string music = NormalizePath(Form15->ProgramPath("Music") + "/");
    // The added slash lets the folder compare equal to what ExtractFilePath returns. A file
    // directly in Music is stored as "a.mp3", but one in Music/sub has a different folder and
    // keeps its full path.
    const bool inMusic = SameTextIgnoringCase(NormalizePath(ExtractFilePath(path)), music);
    SetEditBytes(suiEdit3, inMusic ? ExtractFileName(path) : path);
}

}  // namespace vantoro
