// Quick play's drawing grid: thirty thumbnails a page over the Drawing library, the pages,
// the selection frame, Find and Refresh, opening a drawing in Picture edit, the "Select play"
// choice with the File menu marks, and the segment and show lists as play triggers.
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "core/files/DrawingFile.h"
#include "core/files/FileNames.h"
#include "live_play/QuickGrid.h"
#include "live_play/windows/TForm4.h"
#include "output/windows/EditorWindowSupport.h"
#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"

namespace vantoro {

namespace {

// Play reads this choice back through SelectPlayIndex and uses it directly as the kind of item to
// play, so these numbers have to agree with QuickPlayKind. The first three are also positions in
// the marks array of suiRadioGroup1Click.
constexpr int kSelectDrawing = 0;
constexpr int kSelectIlda = 1;
constexpr int kSelectSegment = 2;
constexpr int kSelectShow = 3;

// The mouse and focus events of the grid's cells and of the library lists, handed to the
// window's handlers (the cells are plain pictures without click signals).
class QuickGridEvents : public QObject {
    Q_OBJECT
public:
    // The window is the Qt parent, so it owns the filter and deletes it; ConnectGrid keeps no
    // pointer to it.
    explicit QuickGridEvents(TForm4* form) : QObject(form), form_(form) {}

protected:
    // Runs before the watched object handles the event. Returning true ends the event here;
    // returning false lets a list still move its own selection or focus. The list handlers called
    // from here therefore must not expect the new entry to be selected yet.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                for (int cell = 0; cell < kGridCells; ++cell) {
                    if (watched != form_->CellImages[static_cast<size_t>(cell)]) continue;
                    // The press of a double click has already selected the cell.
                    if (type == QEvent::MouseButtonPress)
                        RunGuarded([&] { form_->ImageClick(cell); });
                    else
                        RunGuarded([&] { form_->ImageDblClick(cell); });
                    return true;
                }
            }
            // This is outside the left button test, so a right press in a list also makes its kind
            // the play choice. The viewport is compared because a scrolling list receives its
            // mouse events there, while focus and key events arrive at the list itself.
            if (type == QEvent::MouseButtonPress) {
                if (watched == form_->FileListBox2->viewport()) RunGuarded([&] { form_->FileListBox2Click(); });
                if (watched == form_->FileListBox3->viewport()) RunGuarded([&] { form_->FileListBox3Click(); });
                if (watched == form_->FileListBox4->viewport()) RunGuarded([&] { form_->FileListBox4Click(); });
            }
        } else if (type == QEvent::FocusIn) {
            if (watched == form_->FileListBox2) RunGuarded([&] { form_->FileListBox2Enter(); });
            if (watched == form_->FileListBox3) RunGuarded([&] { form_->FileListBox3Enter(); });
            if (watched == form_->FileListBox4) RunGuarded([&] { form_->FileListBox4Enter(); });
        } else if (type == QEvent::KeyPress && watched == form_->FileListBox2) {
            // The key goes on as 46, the number FileListBox2KeyDown tests for; any other Qt key
            // falls through to the list. Returning true keeps the list from handling Delete as
            // well.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                RunGuarded([&] { form_->FileListBox2KeyDown(46); });
                return true;
            }
        } else if (type == QEvent::WindowActivate && watched == form_) {
            RunGuarded([&] { form_->FormActivate(); });
        }
        return false;
    }

private:
    TForm4* form_;
};

// The name of entry `index` of `list` as its controls show it, or "None" when there is none.
QString ShownEntry(const FileListBox* list, int index) {
    // Covers both an empty selection, whose index is negative, and an index past the end, so Name
    // is not asked for an entry that does not exist.
    if (index < 0 || index >= list->Count()) return QStringLiteral("None");
    return ShownName(list->Name(index));
}

}  // namespace

void TForm4::ConnectGrid() {
    auto* events = new QuickGridEvents(this);
    // The window watches itself for WindowActivate, which leads to FormActivate.
    installEventFilter(events);
    for (QLabel* cell : CellImages) {
        cell->installEventFilter(events);
        // A right click opens the popup without selecting the cell.
        AttachPopup(cell, suiPopupMenu1);
    }
    for (FileListBox* list : {FileListBox2, FileListBox3, FileListBox4}) {
        list->installEventFilter(events);
        list->viewport()->installEventFilter(events);
    }
    AttachPopup(FileListBox2, suiPopupMenu2);
    AttachPopup(FileListBox3, suiPopupMenu3);

    connect(suiButton4, &QPushButton::clicked, this, Guarded(this, &TForm4::suiButton4Click));
    connect(suiButton5, &QPushButton::clicked, this, Guarded(this, &TForm4::suiButton5Click));
    connect(suiButton6, &QPushButton::clicked, this, Guarded(this, &TForm4::suiButton6Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm4::suiButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm4::suiButton1Click));
    connect(FindDrawing1, &QAction::triggered, this, Guarded(this, &TForm4::suiButton2Click));
    connect(RefreshDrawing1, &QAction::triggered, this, Guarded(this, &TForm4::suiButton6Click));
    connect(N1, &QAction::triggered, this, Guarded(this, &TForm4::N1Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm4::N2Click));
    connect(N8, &QAction::triggered, this, Guarded(this, &TForm4::N8Click));
    connect(N10, &QAction::triggered, this, Guarded(this, &TForm4::N10Click));
    connect(ILDI1, &QAction::triggered, this, Guarded(this, &TForm4::ILDI1Click));
    connect(T1, &QAction::triggered, this, Guarded(this, &TForm4::T1Click));
    // idClicked comes from the operator's click and not from a setChecked in code, so the File
    // menu handlers below set their marks themselves.
    connect(selectPlayButtons_, &QButtonGroup::idClicked, this,
            Guarded([this](int index) { suiRadioGroup1Click(index); }));
    connect(FileListBox3, &QListWidget::itemDoubleClicked, this, Guarded(this, &TForm4::FileListBox3DblClick));
    connect(FileListBox4, &QListWidget::itemDoubleClicked, this, Guarded(this, &TForm4::FileListBox4DblClick));
}

// ---- Thumbnails and pages ----

void TForm4::BuildThumbnails() {
    // The results are matched to FileListBox1 by position: entry i of the thumbnails and of the
    // point counts belongs to name i. Whenever the list is read again this has to follow before a
    // page is drawn, as suiButton6Click does.
    BuildDrawingThumbnails(FileListBox1->Folder(), FileListBox1->Names(), DrawingObjects, Thumbnails,
                           ThumbnailPointCounts);
}

void TForm4::ShowThumbnailPage() {
    // With thirty cells, page 2 starts at drawing 60. If there are 64 drawings, cells 0 to 3 show
    // drawings 60 to 63 and the other cells get the empty picture and no caption.
    const int first = GridIndex(CurrentPage, 0);
    const int count = static_cast<int>(Thumbnails.size());
    for (int c = 0; c < kGridCells; ++c) {
        const int i = first + c;
        QLabel* cell = CellImages[static_cast<size_t>(c)];
        // A copy on purpose: the selection frame is painted into it, so the stored thumbnail stays
        // unframed and the next redraw can take the frame away.
        QImage picture = i < count ? Thumbnails[static_cast<size_t>(i)] : EmptyThumbnail;
        if (cell == SelectedImage) DrawSelectionFrame(picture);
        cell->setPixmap(QPixmap::fromImage(picture));
        // A caption needs a name and a point count as well as a thumbnail; each list is checked
        // against its own length.
        const bool named = i < count && i < FileListBox1->Count() && i < ThumbnailPointCounts.Count();
        CellLabels[static_cast<size_t>(c)]->setText(
            named ? ShownName(GridCaption(FileListBox1->Name(i), ThumbnailPointCounts[i])) : QString());
    }
}

// Redraws just the cell that loses the frame and the cell that gains it. SelectedImage must
// already be the new cell, since that comparison decides which of the two is framed. When both are
// the same cell it is drawn twice with the same result.
void TForm4::SelectThumbnailCell(int previous, int cell) {
    const int count = static_cast<int>(Thumbnails.size());
    for (const int c : {previous, cell}) {
        if (c < 0 || c >= kGridCells) continue;
        const int i = GridIndex(CurrentPage, c);
        QImage picture = i < count ? Thumbnails[static_cast<size_t>(i)] : EmptyThumbnail;
        if (CellImages[static_cast<size_t>(c)] == SelectedImage) DrawSelectionFrame(picture);
        CellImages[static_cast<size_t>(c)]->setPixmap(QPixmap::fromImage(picture));
    }
    SetSelectPlayIndex(kSelectDrawing);
    const int index = GridIndex(CurrentPage, cell);
    // A grey cell keeps the drawing selected before.
    if (index < FileListBox1->Count()) FileListBox1->SetItemIndex(index);
    // Read back instead of using the clicked index: after a click on a grey cell the labels go on
    // naming the drawing that is still selected.
    const int selected = FileListBox1->ItemIndex();
    Label94->setText(ShownEntry(FileListBox1, selected));
    if (selected >= 0 && selected < ThumbnailPointCounts.Count())
        Label29->setText(QString::fromStdString(ThumbnailPointCounts[selected]));
}

void TForm4::ImageClick(int cell) {
    if (cell < 0 || cell >= kGridCells) return;
    SelectedImage = CellImages[static_cast<size_t>(cell)];
    // The old cell has to be saved before SelectedCell is overwritten, or its frame would stay on
    // the screen.
    const int previous = SelectedCell;
    SelectedCell = cell;
    SelectThumbnailCell(previous, cell);
}

// The cell number is not needed, because Play takes the list's selection. On a grey cell that is
// the drawing selected before. If none is selected, Play returns early, but the Stop before it has
// already ended what was playing.
void TForm4::ImageDblClick(int) {
    ToolButton8Click();
    ToolButton1Click();
}

namespace {

// After a page turn the framed position selects the drawing under it; on a grey cell past the
// last drawing no drawing is selected, so Play then outputs nothing.
void SelectUnderFrame(TForm4& form) {
    // Unlike a click on a grey cell, which keeps the old selection, the index is set here even
    // past the end of the list.
    form.FileListBox1->SetItemIndex(GridIndex(form.CurrentPage, form.SelectedCell));
    form.Label94->setText(ShownEntry(form.FileListBox1, form.FileListBox1->ItemIndex()));
}

}  // namespace

void TForm4::suiButton4Click() {
    // Pages count from 0 inside and from 1 in Label87, so CurrentPage 2 is shown as 3. The frame
    // keeps its cell position across the turn because SelectedImage is not changed.
    if (CurrentPage < 1) return;
    --CurrentPage;
    ShowThumbnailPage();
    Label87->setText(QString::number(CurrentPage + 1));
    SelectUnderFrame(*this);
}

void TForm4::suiButton5Click() {
    if (CurrentPage >= LastPageIndex) return;
    ++CurrentPage;
    ShowThumbnailPage();
    Label87->setText(QString::number(CurrentPage + 1));
    SelectUnderFrame(*this);
}

void TForm4::suiButton6Click() {
    FileListBox1->Refresh();  // the selection kept by name, or entry 0
    BuildThumbnails();
    LastPageIndex = GridLastPageIndex(FileListBox1->Count());
    // An empty list has no selection; taking 0 then gives page 0, cell 0, so the frame still has a
    // cell. Otherwise the selected drawing decides the page: index 64 with thirty cells gives page
    // 2, cell 4.
    const int index = std::max(FileListBox1->ItemIndex(), 0);
    CurrentPage = index / kGridCells;
    SelectedCell = index - CurrentPage * kGridCells;
    SelectedImage = CellImages[static_cast<size_t>(SelectedCell)];
    ShowThumbnailPage();
    Label86->setText(QString::number(LastPageIndex + 1));
    Label87->setText(QString::number(CurrentPage + 1));
    const int selected = FileListBox1->ItemIndex();
    Label94->setText(ShownEntry(FileListBox1, selected));
    Label29->setText(selected >= 0 && selected < ThumbnailPointCounts.Count()
                         ? QString::fromStdString(ThumbnailPointCounts[selected])
                         : QStringLiteral("0"));
}

void TForm4::suiButton2Click() {
    const std::optional<QString> answer =
        InputBox(QStringLiteral("find drawing"), QStringLiteral("Drawing FileName"), QStringLiteral("drawing1"));
    if (!answer) return;
    const std::string name = TrimBlanks(NameOfText(*answer));
    if (name.empty()) return;
    const int i = FileListBox1->IndexOfName(WithExtensionExact(name, ".ddr"));
    // A name not found changes the message alone; page, frame and selection stay as they were.
    if (i < 0) {
        Label18->setText(QStringLiteral("drawing nothing!"));
        return;
    }
    CurrentPage = i / kGridCells;
    SelectedCell = i - CurrentPage * kGridCells;
    // Must be set before the page is drawn, because ShowThumbnailPage frames the cell that equals
    // SelectedImage.
    SelectedImage = CellImages[static_cast<size_t>(SelectedCell)];
    ShowThumbnailPage();
    FileListBox1->SetItemIndex(i);
    Label87->setText(QString::number(CurrentPage + 1));
    Label94->setText(ShownEntry(FileListBox1, i));
}

void TForm4::suiButton1Click() { FileListBox3->Refresh(); }  // the selection kept by name

void TForm4::N1Click() {
    const int index = FileListBox1->ItemIndex();
    FrameEditor* editor = WindowSeam<FrameEditor>(WindowId::PictureEdit);
    if (index < 0 || !editor) return;
    const std::string path = LibraryFilePath(FileListBox1->Folder(), FileListBox1->Name(index));
    // An empty path means there is no library file to open, so Picture edit is left alone.
    if (path.empty()) return;
    TDrawing drawing;
    ReadDrawingFile(path, drawing, 2);  // Picture edit's twice scale; a missing file: empty
    // Picture edit asks about its own unsaved changes first; Cancel keeps its drawing.
    if (!editor->TakeFrameToEdit(std::move(drawing), path)) return;
    // Reached once the editor has accepted the drawing; a refusal leaves its window as it was.
    ShowWindow(RegisteredWindow(WindowId::PictureEdit));
}

// Starts whatever kind "Select play" holds, which need not be a drawing.
void TForm4::N2Click() {
    ToolButton8Click();
    ToolButton1Click();
}

void TForm4::N8Click() { ToolButton8Click(); }

// ---- "Select play" and the File menu marks ----

namespace {

void MarkPlayKind(TForm4& form, QAction* marked) {
    // Marks one entry and clears the others. setChecked does not raise triggered, so the menu
    // handlers are not run again from here.
    for (QAction* action : {form.N10, form.ILDI1, form.T1}) action->setChecked(action == marked);
}

}  // namespace

void TForm4::suiRadioGroup1Click(int index) {
    // "show" leaves the marks as they are.
    const std::array<QAction*, 3> marks = {N10, ILDI1, T1};
    // Index 3, "show", has no entry in the array and fails the range test.
    if (index >= 0 && index < 3) MarkPlayKind(*this, marks[static_cast<size_t>(index)]);
}

void TForm4::N10Click() {
    SetSelectPlayIndex(kSelectDrawing);
    // A checkable entry flips its own mark before triggered arrives, so choosing the one already
    // marked would clear it; this sets it again.
    MarkPlayKind(*this, N10);
}

void TForm4::ILDI1Click() {
    SetSelectPlayIndex(kSelectIlda);
    MarkPlayKind(*this, ILDI1);
}

void TForm4::T1Click() {
    SetSelectPlayIndex(kSelectSegment);
    MarkPlayKind(*this, T1);
}

// ---- Segment and show lists ----

void TForm4::FileListBox3Enter() { SetSelectPlayIndex(kSelectSegment); }
// Needed besides the focus handler: a press in a list that already has the focus raises no
// FocusIn, yet the choice may have been changed elsewhere since.
void TForm4::FileListBox3Click() { SetSelectPlayIndex(kSelectSegment); }
// No separate Stop is needed, since Play ends the running play itself. With nothing selected Play
// returns early and what plays goes on.
void TForm4::FileListBox3DblClick() { ToolButton1Click(); }
void TForm4::FileListBox4Enter() { SetSelectPlayIndex(kSelectShow); }
void TForm4::FileListBox4Click() { SetSelectPlayIndex(kSelectShow); }

void TForm4::FileListBox4DblClick() {
    // Tested before the Stop, which would otherwise end the running play with nothing to follow
    // it.
    if (FileListBox4->ItemIndex() < 0) return;
    ToolButton8Click();
    ToolButton1Click();
}

}  // namespace vantoro

#include "TForm4Grid.moc"
