// Segment Edit's frame list: the page of twenty thumbnails and its selection, the frame-list
// commands (edit a frame in Picture edit, drawings from the drawing picker, delete, save and
// open frame-list files), and the twelve colour panels with the Color menu.
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "core/render/FrameThumbnail.h"
#include "core/textformats/FrameListFile.h"
#include "core/textformats/PointString.h"
#include "output/windows/ColorPanels.h"
#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/WindowSeams.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "segment_editor/SegmentEditState.h"
#include "segment_editor/SegmentFrames.h"
#include "segment_editor/windows/TForm23.h"
#include "segment_editor/windows/TForm5.h"

namespace vantoro {

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The chooser is taken by value, so the start folder is set on a copy and the window's own
// OpenDialog2 and SaveDialog1 stay as they were built. The folder is worked out again for each
// command.
FileChooser InFolder(FileChooser chooser, const std::string& folder) {
    chooser.initialFolder = QFile::decodeName(QByteArray::fromStdString(folder));
    return chooser;
}

// A left-button press on a thumbnail cell selects it; the right button only opens the popup
// menu, which acts on the cell already selected.
class CellClick : public QObject {
    Q_OBJECT
public:
    // The cell becomes the parent of its filter, so the filter is deleted with the label and needs
    // no owner in the window. It keeps a plain pointer to the window and calls it on each left
    // press.
    CellClick(QLabel* cell, int index, TForm5* window) : QObject(cell), cell_(cell), index_(index), window_(window) {
        cell->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false passes the event on to the label, which keeps painting and the popup
        // menu working. A handled left press returns true and goes no further.
        if (watched != cell_ || event->type() != QEvent::MouseButtonPress) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        RunGuarded([this] { window_->ImageClick(index_); });
        return true;
    }

private:
    QLabel* cell_;
    int index_;
    TForm5* window_;
};

}  // namespace

void TForm5::ConnectFrames() {
    // CellImages must be filled before this runs: an entry still null here gets no click filter,
    // and nothing adds one later.
    for (int c = 0; c < 20; ++c)
        if (CellImages[static_cast<size_t>(c)]) new CellClick(CellImages[static_cast<size_t>(c)], c, this);
    connect(suiButton5, &QToolButton::clicked, this, Guarded(this, &TForm5::suiButton5Click));
    connect(suiButton6, &QToolButton::clicked, this, Guarded(this, &TForm5::suiButton6Click));

    // Several commands have two menu entries, one in the tool bar menu and one in the thumbnail
    // popup, and both run the same handler. A change to a handler therefore changes both entries.
    connect(N35, &QAction::triggered, this, Guarded(this, &TForm5::Button4Click));
    connect(N25, &QAction::triggered, this, Guarded(this, &TForm5::Button4Click));
    connect(N32, &QAction::triggered, this, Guarded(this, &TForm5::N32Click));
    connect(N12, &QAction::triggered, this, Guarded(this, &TForm5::N32Click));
    connect(N27, &QAction::triggered, this, Guarded(this, &TForm5::N27Click));
    connect(N34, &QAction::triggered, this, Guarded(this, &TForm5::N34Click));
    connect(N1, &QAction::triggered, this, Guarded(this, &TForm5::N34Click));
    connect(N30, &QAction::triggered, this, Guarded(this, &TForm5::N30Click));
    connect(N37, &QAction::triggered, this, Guarded(this, &TForm5::N37Click));
    connect(N38, &QAction::triggered, this, Guarded(this, &TForm5::N38Click));
    connect(N29, &QAction::triggered, this, Guarded(this, &TForm5::N29Click));
    connect(N36, &QAction::triggered, this, Guarded(this, &TForm5::N36Click));

    // The panels, and the Color menu with its entries in panel order.
    ConnectColorChoices({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12},
                        {BlackB1, White1, Red1, YellowY1, GreenG1, CyanC1, BlueL1, MagentaM1, MenuItem4, Rnd1R1, Rnd2E1,
                         Rnd31},
                        [this](int panel) { PanelClick(panel); });
}

// --- Colour panels ---------------------------------------------------------------------------

void TForm5::PanelClick(int panel) {
    // The check keeps the index inside the twelve entries of kPanelColorModes. A panel number
    // outside 0..11 leaves the mode, Label50 and the panels alone.
    if (panel < 0 || panel >= 12) return;
    const int32_t mode = kPanelColorModes[static_cast<size_t>(panel)];
    SegmentColorMode.store(mode);
    Label50->setText(QString::number(mode));
    ShowPanelLowered({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12},
                     panel);
}

// --- Thumbnail page ---------------------------------------------------------------------------

QImage TForm5::CellPicture(int cell) const {
    // The last page is usually part full. With 45 entries, page 2 holds entries 40 to 44, so
    // PageBitmaps has 5 pictures and cells 5 to 19 get the grey one.
    return cell >= 0 && cell < static_cast<int>(PageBitmaps.size()) ? PageBitmaps[static_cast<size_t>(cell)]
                                                                     : EmptyThumbnail;
}

void TForm5::FrameCell(int cell) {
    // The frame is painted on a copy. QImage detaches on the first write, so the picture in
    // PageBitmaps, or the shared EmptyThumbnail, never turns red and can be put back when the
    // selection leaves the cell.
    QImage picture = CellPicture(cell);
    {
        // The inner block ends the painter before the picture is converted to a pixmap.
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::red, 2));
        // The first corner is repeated to close the square. A picture 64 pixels wide has columns 0
        // to 63, so the lines at 64 run along its far edge and show just the inner half of the
        // two-pixel pen.
        const QPoint corners[] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}, {0, 0}};
        painter.drawPolyline(corners, 5);
    }
    CellImages[static_cast<size_t>(cell)]->setPixmap(QPixmap::fromImage(picture));
}

// Commands that change FrameStrings call this afterwards, because the thumbnails, the page total
// and the page limits are all derived from the list here. SelectedCell is kept as it is, so the
// selection may lie on a grey cell beyond the end of the list; code that uses SelectedFrame as an
// index has to check it.
void TForm5::ShowSegmentFramePage() {
    const int n = FrameStrings.Count();
    LastPage = SegmentLastPage(n);
    // LastPage is computed first because a shorter list can leave CurrentPage beyond it, for
    // example after deleting the one frame on the last page.
    if (CurrentPage > LastPage) CurrentPage = LastPage;
    if (CurrentPage < 0) CurrentPage = 0;
    // Every thumbnail of the page is drawn before any cell changes: a frame that cannot be
    // read stops the display with the previous page still shown whole.
    std::vector<QImage> thumbnails;
    const int first = CurrentPage * kSegmentFramesPerPage;
    for (int k = first; k < std::min(first + kSegmentFramesPerPage, n); ++k)
        thumbnails.push_back(FrameThumbnail(PointStringToDrawing(FrameStrings[k])));
    PageBitmaps = std::move(thumbnails);

    Label91->setText(QString::number(CurrentPage + 1));
    Label93->setText(QString::number(LastPage + 1));
    // All twenty cells are rewritten, so nothing of a fuller page remains. Numbers run on past the
    // end of the list: page 2 is labelled 40 to 59 even with 45 entries.
    for (int c = 0; c < kSegmentFramesPerPage; ++c) {
        CellImages[static_cast<size_t>(c)]->setPixmap(QPixmap::fromImage(CellPicture(c)));
        CellLabels[static_cast<size_t>(c)]->setText(QString::number(first + c));
    }
    SelectedImage = CellImages[static_cast<size_t>(SelectedCell)];
    // This comes after the loop, which has just set the selected cell's picture without its frame.
    FrameCell(SelectedCell);
}

void TForm5::ImageClick(int cell) {
    if (cell < 0 || cell >= kSegmentFramesPerPage) return;
    SelectedImage = CellImages[static_cast<size_t>(cell)];
    const int old = SelectedCell;
    SelectedCell = cell;
    SelectFrameCell(old, cell);
}

// Both cells first get their plain pictures, which removes the old red frame, and then the new
// cell alone is framed. Clicking the selected cell again works too. A cell beyond the list can be
// selected, but CurrentDrawing then keeps the previous picture.
void TForm5::SelectFrameCell(int oldCell, int newCell) {
    for (int cell : {oldCell, newCell})
        if (cell >= 0 && cell < kSegmentFramesPerPage)
            CellImages[static_cast<size_t>(cell)]->setPixmap(QPixmap::fromImage(CellPicture(cell)));
    const int entry = CurrentPage * kSegmentFramesPerPage + newCell;
    if (entry < FrameStrings.Count()) CurrentDrawing = PointStringToDrawing(FrameStrings[entry]);
    FrameCell(newCell);
}

// SelectedCell does not change with the page, so the selected frame moves by twenty: cell 3 is
// frame 43 on page 2 and frame 23 on page 1.
void TForm5::suiButton5Click() {
    if (CurrentPage <= 0) return;
    --CurrentPage;
    ShowSegmentFramePage();
}

void TForm5::suiButton6Click() {
    if (CurrentPage >= LastPage) return;
    ++CurrentPage;
    ShowSegmentFramePage();
}

// --- Frame commands ----------------------------------------------------------------------------

void TForm5::Button4Click() {
    const int s = SelectedFrame();
    FrameEditor* editor = WindowSeam<FrameEditor>(WindowId::PictureEdit);
    // Entry 0 is the empty placeholder and cannot be edited, and a selection on a grey cell has no
    // entry to edit.
    if (FrameStrings.Empty() || s == 0 || s >= FrameStrings.Count() || !editor) return;
    // The frame is read first: a frame that cannot be read leaves Picture edit as it was.
    PointStringOptions canvas;
    canvas.Scale = 2;
    TDrawing frame = PointStringToDrawing(FrameStrings[s], canvas);
    // Picture edit asks about its own unsaved changes first; Cancel ends the edit.
    if (!editor->TakeFrameToEdit(std::move(frame), Form15->ProgramPath("Drawing/" + std::to_string(s)))) return;
    // Only Yes (the drawing was saved) takes the result back.
    if (editor->ExecModal() != kAnswerYes || s >= FrameStrings.Count()) return;
    FrameStrings.Set(s, WritePointString(editor->EditedFrame(), 2));
    ShowSegmentFramePage();
}

void TForm5::N32Click() {
    int s = SelectedFrame();
    // Drawings may not take the place of the placeholder at entry 0. SelectedFrame is 0 just on
    // page 0 with cell 0, so setting the cell to 1 is enough. The selection stays there even if
    // the dialog is cancelled.
    if (s == 0) {
        SelectedCell = 1;
        s = 1;
        ShowSegmentFramePage();  // the red frame follows the selection
    }
    if (!Form23 || Form23->exec() != 1) return;
    // The texts are complete before the list is touched, so an exception while making them leaves
    // the frames as they were.
    const std::vector<std::string> texts = DrawingFrameTexts(Form23->FileListBox1->Folder(), Form23->AddedNames());
    PlaceSegmentFrames(FrameStrings, s, texts, Form23->RadioButton2->isChecked());
    ShowSegmentFramePage();
}

void TForm5::N27Click() {
    if (!Form23) return;
    // The placement choice has no use when the whole list is replaced. N32Click uses the same
    // dialog and reads RadioButton2, so both buttons are shown again before the result is looked
    // at, on cancel as well.
    Form23->RadioButton1->hide();
    Form23->RadioButton2->hide();
    Form23->ListBox1->clear();
    const int result = Form23->exec();
    Form23->RadioButton1->show();
    Form23->RadioButton2->show();
    if (result != 1) return;
    const std::vector<std::string> texts = DrawingFrameTexts(Form23->FileListBox1->Folder(), Form23->AddedNames());
    FrameStrings.Clear();
    // The placeholder goes in first, so the drawings are numbered from 1: three drawings give a
    // list of four entries.
    FrameStrings.Add(std::string());
    for (const std::string& text : texts) FrameStrings.Add(text);
    ShowSegmentFramePage();
}

void TForm5::N34Click() {
    if (DeleteSegmentFrame(FrameStrings, SelectedFrame())) ShowSegmentFramePage();
}

void TForm5::SaveFrames(FrameSaveKind kind) {
    // The lines are collected before the file dialog opens, so when there is nothing to save no
    // file name is asked for.
    const std::optional<std::vector<std::string>> lines = SegmentFramesToSave(FrameStrings, SelectedFrame(), kind);
    if (!lines) return;
    const std::optional<QString> chosen = ChooseSaveFile(InFolder(SaveDialog1, Form15->ProgramPath("Frames")));
    if (!chosen || chosen->isEmpty()) return;
    WriteFrameListLines(LocalPath(WithDefaultExt(*chosen, SaveDialog1.defaultExt)), *lines);
}

void TForm5::N30Click() { SaveFrames(FrameSaveKind::All); }
void TForm5::N37Click() { SaveFrames(FrameSaveKind::CutToEnd); }
void TForm5::N38Click() { SaveFrames(FrameSaveKind::Current); }

void TForm5::N29Click() {
    int s = SelectedFrame();
    // As in N32Click, the selection leaves the placeholder before the file's frames are placed at
    // it.
    if (s == 0) {
        SelectedCell = 1;
        s = 1;
        ShowSegmentFramePage();
    }
    const std::optional<QString> chosen = ChooseOpenFile(InFolder(OpenDialog2, Form15->ProgramPath("Frames")));
    if (!chosen) return;
    // The whole file is loaded before the list changes, so a failed read keeps the current frames.
    const StringList lines = StringList::LoadFromFile(ResolveCaseInsensitive(LocalPath(*chosen)));
    PlaceSegmentFrameFile(FrameStrings, s, lines);
    ShowSegmentFramePage();
}

// Frames are added to the list without regard to the selection, so unlike N29Click this needs no
// step off frame 0. The page shown stays the same, and the new frames may lie on a later one.
void TForm5::N36Click() {
    const std::optional<QString> chosen = ChooseOpenFile(InFolder(OpenDialog2, Form15->ProgramPath("Frames")));
    if (!chosen) return;
    const StringList lines = StringList::LoadFromFile(ResolveCaseInsensitive(LocalPath(*chosen)));
    AppendSegmentFrameFile(FrameStrings, lines);
    ShowSegmentFramePage();
}

}  // namespace vantoro

#include "TForm5Frames.moc"
