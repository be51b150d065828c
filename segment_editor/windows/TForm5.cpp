/*
 * Edits a segment as grid rows of frame number, time, effect name and color, beside a list of
 * effects, and plays either the whole grid or the selected drawing. Row numbers in the grid
 * helpers start at 1, while Qt counts from 0. SetGridRow5 and SetGridRows write with the grid's
 * signals blocked; MoveCursorTo then runs the row selection where it is wanted. A play first ends
 * the running one through BeginPlay, prepares its list, and resumes a new worker last. Timer2 then
 * takes each published frame and frees the player to build the next, while painting is held to a
 * slower pace.
 */
#include "segment_editor/windows/TForm5.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include "core/render/PixelSurface.h"
#include "core/settings/OutputSettings.h"
#include "core/textformats/PointString.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/PreviewLine.h"
#include "output/windows/PreviewDrawing.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWaiter.h"
#include "output/windows/TForm13.h"
#include "output/windows/TForm21.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"
#include "platform/gui/Silently.h"
#include "platform/gui/Text8.h"
#include "segment_editor/SegmentPlayers.h"
#include "output/windows/WindowMenu.h"
#include "output/windows/TForm19.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"
#include "segment_editor/SegmentEditState.h"
#include "output/windows/EditorWindowSupport.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stands before vantoro opens
// and the constructor calls it.
static void InitTForm5Resources() { Q_INIT_RESOURCE(TForm5); }

namespace vantoro {

TForm5* Form5 = nullptr;

namespace {
constexpr int kGridColumnWidths[4] = {64, 64, 84, 121};
// While the name box shows this text, BitBtn5Click treats the segment as never named and asks for
// a file.
const QString kUnnamedSegment = QStringLiteral("NewSection");
// Timer2's interval once the preview follows a play: the time from the players' news (a new
// frame, the end of the play) to the preview's run. None: the frame is taken as soon as the
// event loop is back, so the player builds its next one without waiting.
constexpr int kPreviewWakeMs = 0;
// The preview is painted at most once in this many milliseconds. Every frame is still taken
// as soon as it is published (the players build the next one only then); the first frame taken
// after the period is painted at once. A frame taken sooner is painted by a later one or, when
// none follows, by PreviewPaintTimer one period after it was taken.
constexpr int kPreviewPaintPeriodMs = 40;

// Paths are held as bytes in the file system's encoding; these two convert between them and the
// QString used by dialogs and labels.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString ShownPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Strips every byte up to 32 at both ends, so tabs and control characters go as well as spaces.
// The unsigned cast keeps bytes from 128 up from counting as negative and being cut. The result
// points into the argument and must not outlive it.
std::string_view TrimmedView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A Time or color cell of a row that moves: its integer in decimal, "0" when empty.
std::string Renumbered(const std::string& cell) { return cell.empty() ? "0" : std::to_string(StrToInt(cell)); }

// Frame number and effect name pass through untouched. An empty Time or color becomes "0", so
// {"3", "", "x", ""} turns into {"3", "0", "x", "0"}.
SegmentGridRow RenumberedRow(const SegmentGridRow& row) {
    return {row[0], Renumbered(row[1]), row[2], Renumbered(row[3])};
}

// The chooser is taken by value, so the folder is set on a copy and the window's own dialog
// settings stay as they were.
FileChooser InFolder(FileChooser chooser, const std::string& folder) {
    chooser.initialFolder = ShownPath(folder);
    return chooser;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QMainWindow(parent) {
    InitTForm5Resources();
    setupUi(this);
    for (int c = 0; c < 20; ++c) {
        // The widget names follow the loop: cell 0 is Image3 with Label70, cell 19 is Image22 with
        // Label89. findChild gives null for a name the form does not have, so renaming one of
        // these in the form breaks its cell.
        CellImages[c] = findChild<QLabel*>(QStringLiteral("Image%1").arg(3 + c));
        CellLabels[c] = findChild<QLabel*>(QStringLiteral("Label%1").arg(70 + c));
    }
    // Both timers have to exist before ConnectPlay runs, which connects them and hands Timer2 to
    // the PreviewWaiter.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setTimerType(Qt::PreciseTimer);
    PreviewPaintTimer = new QTimer(this);
    PreviewPaintTimer->setSingleShot(true);
    PreviewPaintTimer->setTimerType(Qt::PreciseTimer);

    for (int c = 0; c < 4; ++c) suiStringGrid1->setColumnWidth(c, kGridColumnWidths[c]);
    setFixedSize(size());

    AttachPopup(suiStringGrid1, suiPopupMenu3);
    AttachPopup(ListBox1, suiPopupMenu1);
    AttachPopup(FileListBox1, suiPopupMenu2);
    for (QLabel* image : CellImages) AttachPopup(image, suiPopupMenu4);

    ConnectMenus();
    ConnectDocument();
    ConnectPlay();
    ConnectFrames();
    ConnectEffects();
}

TForm5::~TForm5() {
    // The play lists are the program's and outlive the window; the music ends with it.
    StopPlay.store(1);
    EndMusicPlayer();
    // The hooks set in FormCreate capture this window, so they are emptied before it goes. The
    // test leaves them alone when Form5 names another window, whose hooks they would then be.
    if (Form5 == this) {
        SetOwnerPlay(PlayOwner::SegmentPlay, {});
        SetOwnerPlay(PlayOwner::SegmentDrawingPlay, {});
    }
}

void TForm5::ConnectMenus() {
    connect(Close1, &QAction::triggered, this, [this] { close(); });
    connect(ToolButton2, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton2Click));
    connect(O1, &QAction::triggered, this, Guarded(this, &TForm5::ToolButton2Click));
    ConnectMenu(this, {{About1, ShowsAboutBox()},
                       {N26, ShowsAboutBox()},
                       {PicEdit1, ShowsWindow(WindowId::PictureEdit)},
                       {QuickPlay1, ShowsWindow(WindowId::QuickPlay)},
                       {Quick2Play1, ShowsQuickPlay2AtItsTab()},
                       {ShowEdit1, ShowsWindow(WindowId::ShowEdit)},
                       {Converter1, ShowsWindow(WindowId::Converter)},
                       {TextEdit1, ShowsWindow(WindowId::TextEdit)},
                       {SelectDevice1, ShowsWindow(WindowId::SelectDevice)},
                       {MainWindow1, ShowsWindow(WindowId::Main)},
                       {DetectDevice1, DetectsDevice()},
                       {Exit1, ExitsProgram()}});
}

// Sets up the empty document, the effect folder and the preview canvas, then loads the default
// effects and announces the window's plays. Form15 has to exist already, since the program's
// folders are asked from it.
void TForm5::FormCreate() {
    PreviewText.Clear();
    FrameStrings.Clear();
    DrawingListLines.Clear();
    CurrentDrawing.clear();
    ParsedDrawing.clear();
    LoadedRows.clear();
    EffectSteps.clear();
    PageBitmaps.clear();
    SectionPlayList.clear();
    SegmentDrawingPlayList.clear();
    // One empty frame, so that frame 0 exists from the start. With no frame at all
    // SelectedFrameAvailable would be false and no row could be added.
    FrameStrings.Add(std::string());

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);

    suiStringGrid1->setHorizontalHeaderLabels({"NUM", "Time", "effect", "color"});
    FileListBox1->SetFolder(Form15->ProgramPath("Effect"));

    suiEdit1->setText(QStringLiteral("NewSection"));
    suiStringGrid1->setRowCount(1);
    // The empty number cell marks this row as a placeholder: Button3Click and Button2Click fill
    // such a lone row instead of adding a second one.
    SetGridRow(suiStringGrid1, 0, {"", "500", "", "0"});

    EmptyThumbnail = QImage(64, 64, QImage::Format_RGB32);
    EmptyThumbnail.fill(QColor(128, 128, 128));

    Label18->setText(QStringLiteral("Auto"));
    // NewRowCells copies this value into the color cell of the rows it builds.
    SegmentColorMode = 257;

    const MediaPlayerRegistry player = ReadMediaPlayerRegistry();
    SegmentRegistryPlayerPath = player.Path;
    SegmentRegistryPlayerName = player.Name;
    SegmentRegistryPlayerFolder = player.Folder;
    if (!player.Found) Label18->setText(QString::fromLatin1(kNoMediaPlayerText));

    CurrentPage = 0;
    SelectedCell = 0;
    SelectedImage = CellImages[0];

    // A default list that cannot be read leaves the list empty and the window starting.
    RunGuarded([this] { Button5Click(); });
    // Publishes once by hand, so the players have a snapshot even when the default list added no
    // effect and the list therefore sent no signal.
    PublishEffects();
    RegisterSegmentPlayers();
    SetOwnerPlay(PlayOwner::SegmentPlay, [this] { suiButton1Click(); });
    SetOwnerPlay(PlayOwner::SegmentDrawingPlay, [this] { BitBtn28Click(); });
    ShowSegmentFramePage();
}

// --- Connections ---------------------------------------------------------------------------

void TForm5::ConnectDocument() {
    // Rows are dragged with the mouse: the grid's viewport reports press, move and release.
    suiStringGrid1->viewport()->installEventFilter(this);
    connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TForm5::BitBtn4Click));
    connect(NewSegment1, &QAction::triggered, this, Guarded(this, &TForm5::BitBtn4Click));
    connect(BitBtn17, &QPushButton::clicked, this, Guarded(this, &TForm5::BitBtn17Click));
    connect(OpenSegment1, &QAction::triggered, this, Guarded(this, &TForm5::BitBtn17Click));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded(this, &TForm5::BitBtn5Click));
    connect(SaveSegment1, &QAction::triggered, this, Guarded(this, &TForm5::BitBtn5Click));
    connect(BitBtn16, &QPushButton::clicked, this, Guarded(this, &TForm5::BitBtn16Click));
    connect(SaveAsSegment1, &QAction::triggered, this, Guarded(this, &TForm5::BitBtn16Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm5::BitBtn2Click));
    connect(MenuItem1, &QAction::triggered, this, Guarded(this, &TForm5::MenuItem1Click));
    connect(suiButton3, &QPushButton::clicked, this, Guarded(this, &TForm5::suiButton3Click));
    connect(suiButton4, &QPushButton::clicked, this, Guarded(this, &TForm5::suiButton4Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm5::Button3Click));
    connect(N23, &QAction::triggered, this, Guarded(this, &TForm5::Button3Click));
    connect(suiButton7, &QPushButton::clicked, this, Guarded(this, &TForm5::Button2Click));
    connect(N24, &QAction::triggered, this, Guarded(this, &TForm5::Button2Click));
    // Qt's row is turned into the 1-based row of the handler. No current cell is -1 in Qt and
    // arrives as 0, which the handler ignores.
    connect(suiStringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { RunGuarded([&] { suiStringGrid1SelectCell(column, row + 1); }); });
    // The players see the effect list and its selection as they change.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int) { PublishEffects(); });
    // Adding an effect below the current one leaves the current row number unchanged and sends no
    // currentRowChanged, so the model's own signals publish as well.
    connect(ListBox1->model(), &QAbstractItemModel::rowsInserted, this, [this] { PublishEffects(); });
    connect(ListBox1->model(), &QAbstractItemModel::rowsRemoved, this, [this] { PublishEffects(); });
}

void TForm5::ConnectPlay() {
    connect(ToolButton1, &QToolButton::clicked, this, Guarded(this, &TForm5::suiButton1Click));
    connect(D1, &QAction::triggered, this, Guarded(this, &TForm5::suiButton1Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm5::BitBtn28Click));
    connect(ToolButton8, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton8Click));
    connect(S1, &QAction::triggered, this, Guarded(this, &TForm5::ToolButton8Click));
    connect(ToolButton5, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton5Click));
    connect(L1, &QAction::triggered, this, Guarded(this, &TForm5::L1Click));
    connect(ToolButton9, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton9Click));
    connect(H1, &QAction::triggered, this, Guarded(this, &TForm5::H1Click));
    connect(ToolButton3, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton3Click));
    connect(V1, &QAction::triggered, this, Guarded(this, &TForm5::V1Click));
    connect(ToolButton10, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton10Click));
    connect(MenuItem7, &QAction::triggered, this, Guarded(this, &TForm5::MenuItem7Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm5::Button1Click));
    connect(Timer2, &QTimer::timeout, this, Guarded(this, &TForm5::Timer2Timer));
    // Between runs the preview waits for the players' next frame or the end of the play (the
    // worker's end, or another play taking over), which start Timer2.
    PreviewWait = std::make_unique<PreviewWaiter>(
        Timer2, [this] { return PreviewDirtyRaised() || PlayActive.load() == 0 || !FollowedPlay.Current(); });
    connect(PreviewPaintTimer, &QTimer::timeout, this, Guarded(this, &TForm5::PaintPreview));
}

// --- Grid ----------------------------------------------------------------------------------

SegmentGridRow TForm5::GridRow(int row) const {
    SegmentGridRow cells;
    for (int c = 0; c < 4; ++c) {
        cells[c] = ItemName(suiStringGrid1->item(row - 1, c));
    }
    return cells;
}

void TForm5::SetGridRow5(int row, const SegmentGridRow& cells) {
    const QSignalBlocker block(suiStringGrid1);
    // The cells keep their bytes beside the text they show: the effect name shows as the effect
    // list and the file list show it, and stays the effect's own name.
    SetGridRowNames(suiStringGrid1, row - 1, cells);
}

std::vector<SegmentGridRow> TForm5::GridRows() const {
    std::vector<SegmentGridRow> rows;
    for (int r = 1; r <= suiStringGrid1->rowCount(); ++r) rows.push_back(GridRow(r));
    return rows;
}

void TForm5::SetGridRows(const std::vector<SegmentGridRow>& rows) {
    const QSignalBlocker block(suiStringGrid1);
    // Row 0 is the header: the grid keeps at least one data row.
    suiStringGrid1->setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
    // The one row that stays would otherwise keep the text of the previous document.
    if (rows.empty()) SetGridRow5(1, {"", "", "", ""});
    for (size_t r = 0; r < rows.size(); ++r) SetGridRow5(static_cast<int>(r) + 1, rows[r]);
}

// Takes the row out and puts it back so that it ends on row `to`. With A B C D, moving 1 to 3
// erases A and inserts at index 2, giving B C A D; moving 4 to 2 gives A D B C. Rows outside 1 to
// count are refused, so row 0, a place below the last row, moves nothing.
void TForm5::MoveGridRow(int from, int to) {
    const int count = suiStringGrid1->rowCount();
    if (from < 1 || to < 1 || from > count || to > count || from == to) return;
    std::vector<SegmentGridRow> rows = GridRows();
    const SegmentGridRow moved = rows[static_cast<size_t>(from - 1)];
    rows.erase(rows.begin() + (from - 1));
    rows.insert(rows.begin() + (to - 1), moved);
    SetGridRows(rows);
    // The blocker inside SetGridRows has ended by now, so this move of the cursor reaches the
    // selection handler.
    MoveCursorTo(to);
}

// Turns mouse events of the grid into a row drag. dragRow_ is the row pressed with the left
// button, 0 for none. dragging_ becomes true when the pointer reaches another row with the button
// held, and stays true until the release or the next press. Coming back to the starting row
// therefore ends as a drop on itself, which MoveGridRow ignores.
bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == suiStringGrid1->viewport()) {
        const auto rowAt = [this](QEvent* e) {
            // QTableWidget::rowAt gives -1 where there is no row; adding 1 makes that 0, which the
            // release takes as no target.
            return suiStringGrid1->rowAt(static_cast<QMouseEvent*>(e)->position().toPoint().y()) + 1;
        };
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                dragging_ = false;
                dragRow_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton ? rowAt(event) : 0;
                break;
            case QEvent::MouseMove:
                if (dragRow_ > 0 && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) &&
                    rowAt(event) != dragRow_)
                    dragging_ = true;
                if (dragging_) return true;  // no selection sweep while a row is dragged
                break;
            case QEvent::MouseButtonRelease:
                if (dragging_) {
                    const int from = dragRow_, to = rowAt(event);
                    // The drag state is cleared before the move, so a move that fails leaves no
                    // half-finished drag behind.
                    dragging_ = false;
                    dragRow_ = 0;
                    // Qt calls this filter from its event handling, through which no exception may
                    // pass, hence the guard.
                    if (to > 0) RunGuarded([&] { MoveGridRow(from, to); });
                    return true;
                }
                dragRow_ = 0;
                break;
            default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm5::MoveCursorTo(int row) {
    // Moving the cursor runs the row selection, as a click would.
    const int column = suiStringGrid1->currentColumn() < 0 ? 0 : suiStringGrid1->currentColumn();
    // currentCellChanged is sent only when the current cell really changes; setting the cell that
    // is already current does not run the selection.
    suiStringGrid1->setCurrentCell(row - 1, column);
}

// Copies the names, their steps and the selected row (-1 for none) into one snapshot. EffectSteps
// is a plain member that sends no signal, so code that changes it without touching the list has to
// call this itself.
void TForm5::PublishEffects() {
    EffectListSnapshot list;
    for (int i = 0; i < ListBox1->count(); ++i) list.Names.push_back(ItemName(ListBox1->item(i)));
    for (const StringList& steps : EffectSteps) list.Steps.push_back(steps.Lines());
    list.Selected = ListBox1->currentRow();
    SegmentEffects.Publish(std::move(list));
}

// --- Segment document ----------------------------------------------------------------------

void TForm5::BitBtn4Click() {
    const std::optional<QString> answer =
        InputBox(QStringLiteral("create new Segment"), QStringLiteral("New File segment"), QString());
    // Cancel and a blank name both leave the open document alone.
    if (!answer || answer->trimmed().isEmpty()) return;
    const std::string path = SegmentPathForName(Form15->ProgramPath("Section") + "/", ToText8(*answer));
    if (path.empty()) {
        Label18->setText(QStringLiteral("segment name not allowed"));
        return;
    }
    if (FileExists(ResolveCaseInsensitive(path))) {
        Label18->setText(QStringLiteral("segment exit,new false"));
        return;
    }
    // Nothing is written to disk here. Only the path, the grid and the shown name change; the
    // frames and effects already loaded stay for the new segment.
    SegmentPath = path;
    SetGridRows({{"", "0", "", "0"}});
    suiEdit1->setText(ShownName(ExtractFileName(path)));
    Label18->setText(QStringLiteral("create new segment"));
}

void TForm5::BitBtn17Click() {
    const std::optional<QString> chosen = ChooseOpenFile(InFolder(OpenDialog3, Form15->ProgramPath("Section")));
    if (!chosen) return;
    const std::string path = LocalPath(*chosen);
    // The whole file is read first: a file that cannot be read leaves the document as it was.
    SegmentDocument doc = ReadSegmentDocument(path);

    SegmentPath = path;
    suiEdit1->setText(ShownName(ExtractFileName(path)));
    LoadedRows = std::move(doc.LoadedRows);
    // Filled with signals blocked, so no row selection runs while FrameStrings still holds the
    // frames of the previous document.
    SetGridRows(doc.Rows);
    DrawingListLines = std::move(doc.DrawingListLines);
    FrameStrings = std::move(doc.FrameStrings);
    ReplaceEffects(std::move(doc.EffectNames), std::move(doc.EffectSteps));
    ShowSegmentFramePage();
}

// The qualified name reaches the free function; an unqualified call would find this member
// instead.
void TForm5::LoadDrawingList() { FrameStrings = vantoro::LoadDrawingList(DrawingListLines); }

// Takes rows and effect names from the widgets at the moment of the call, so edits not yet saved
// elsewhere are included.
void TForm5::WriteSectionFile(const std::string& path) {
    std::vector<std::string> names;
    for (int i = 0; i < ListBox1->count(); ++i) names.push_back(ItemName(ListBox1->item(i)));
    WriteSegmentFile(path, GridRows(), FrameStrings, names, EffectSteps);
}

// Saves straight to SegmentPath once the segment has a name and a path; otherwise a file is chosen
// first. Cancelling the choice or declining the replacement changes nothing.
void TForm5::BitBtn5Click() {
    std::string path = SegmentPath;
    if (suiEdit1->text() == kUnnamedSegment || path.empty()) {
        const std::optional<QString> chosen = ChooseSaveFile(InFolder(SaveDialog2, Form15->ProgramPath("Section")));
        if (!chosen || chosen->isEmpty()) return;
        // The extension is added before the existence test, so the test looks at the very path
        // that would be written.
        path = LocalPath(WithDefaultExt(*chosen, SaveDialog2.defaultExt));
        if (FileExists(path) && AskYesNo(QStringLiteral("片段已存在,你要替换吗?")) != kAnswerYes) return;
    }
    WriteSectionFile(path);
    // Set after the write: if writing throws, the document keeps its former path and name.
    SegmentPath = path;
    suiEdit1->setText(ShownName(ExtractFileName(path)));
    Label18->setText(QStringLiteral("save"));
}

void TForm5::BitBtn16Click() {
    const std::optional<QString> chosen = ChooseSaveFile(InFolder(SaveDialog2, Form15->ProgramPath("Section")));
    if (!chosen || chosen->isEmpty()) return;
    const std::string path = LocalPath(WithDefaultExt(*chosen, SaveDialog2.defaultExt));
    WriteSectionFile(path);
    // Later saves with BitBtn5Click go to this file, no longer to the one opened before.
    SegmentPath = path;
    suiEdit1->setText(ShownName(ExtractFileName(path)));
    Label18->setText(QStringLiteral("Save As"));
}

// Frames count from 0, and a page has cells for 20 of them, so a cell past the last frame can be
// selected. With five frames, 0 to 4 pass and 7 does not.
bool TForm5::SelectedFrameAvailable() const { return FrameStrings.Count() > 0 && SelectedFrame() < FrameStrings.Count(); }

// Builds a row from the current selections: the selected frame, the Time box, the current effect
// and the color mode. Blank Time becomes "0", and a missing effect is written as the text "null".
// Both callers build the cells before touching the grid, so a Time that StrToInt rejects leaves
// the rows as they were.
SegmentGridRow TForm5::NewRowCells() const {
    const std::string timeText = ToText8(suiEdit2->text());
    std::string time = "0";
    if (!TrimmedView(timeText).empty()) {
        const int32_t t = StrToInt(timeText);
        if (t != 0) time = std::to_string(t);
    }
    const QListWidgetItem* effect = ListBox1->currentRow() >= 0 ? ListBox1->currentItem() : nullptr;
    return {std::to_string(SelectedFrame()), time, effect ? ItemName(effect) : std::string("null"),
            std::to_string(SegmentColorMode.load())};
}

void TForm5::Button3Click() {
    if (!SelectedFrameAvailable()) return;
    const SegmentGridRow cells = NewRowCells();
    const int rows = suiStringGrid1->rowCount();
    // A lone row without a frame number is the placeholder, so the new cells replace it and the
    // row count stays 1.
    if (rows == 1 && TrimmedView(GridRow(1)[0]).empty()) {
        SetGridRow5(1, cells);
        return;
    }
    {
        const QSignalBlocker block(suiStringGrid1);
        suiStringGrid1->setRowCount(rows + 1);
    }
    SetGridRow5(rows + 1, cells);
}

void TForm5::Button2Click() {
    if (!SelectedFrameAvailable()) return;
    const SegmentGridRow cells = NewRowCells();
    if (suiStringGrid1->rowCount() == 1 && TrimmedView(GridRow(1)[0]).empty()) {
        SetGridRow5(1, cells);
        return;
    }
    // With no current cell the sum is 0, raised to 1, so the new row goes in at the top.
    const int cursor = std::max(1, suiStringGrid1->currentRow() + 1);
    // The rows that move are checked before the grid changes.
    std::vector<SegmentGridRow> rows = GridRows();
    // With the cursor on row 2 of three, rows 2 and 3 are converted, then the new cells go in at
    // index 1 and the old row 2 becomes row 3. The work is done on a copy, so a conversion that
    // throws leaves the grid unchanged.
    for (size_t r = static_cast<size_t>(cursor - 1); r < rows.size(); ++r) rows[r] = RenumberedRow(rows[r]);
    rows.insert(rows.begin() + (cursor - 1), cells);
    SetGridRows(rows);
    Label18->setText(QStringLiteral("insert"));
}

void TForm5::BitBtn2Click() {
    const int count = suiStringGrid1->rowCount();
    if (count == 1) {
        // The last row is blanked, not removed, which makes it the placeholder that the next add
        // fills.
        SetGridRow5(1, {"", "", "", ""});
        return;
    }
    const int cursor = std::max(1, suiStringGrid1->currentRow() + 1);
    std::vector<SegmentGridRow> rows = GridRows();
    // Starts at the row after the one to be removed, so a bad Time or color in the removed row
    // does not prevent its removal.
    for (size_t r = static_cast<size_t>(cursor); r < rows.size(); ++r) rows[r] = RenumberedRow(rows[r]);
    rows.erase(rows.begin() + (cursor - 1));
    SetGridRows(rows);
    Label18->setText(QStringLiteral("remove a line"));
}

void TForm5::MenuItem1Click() { BitBtn2Click(); }

void TForm5::suiButton3Click() {
    const int r = suiStringGrid1->currentRow() + 1;
    // Covers the first row and also a grid without a current cell, where r is 0.
    if (r < 2) return;
    const SegmentGridRow upper = GridRow(r - 1);
    SetGridRow5(r - 1, GridRow(r));
    // The upper row was copied before it was overwritten, so this completes the swap. Both writes
    // are silent; the cursor then follows the moved row and selects its frame.
    SetGridRow5(r, upper);
    MoveCursorTo(r - 1);
}

void TForm5::suiButton4Click() {
    const int r = suiStringGrid1->currentRow() + 1;
    // The last row has nothing below it to swap with, and r is 0 without a current cell.
    if (r < 1 || r >= suiStringGrid1->rowCount()) return;
    const SegmentGridRow lower = GridRow(r + 1);
    SetGridRow5(r + 1, GridRow(r));
    SetGridRow5(r, lower);
    MoveCursorTo(r + 1);
}

// Brings the rest of the window in line with a grid row: its frame's page and cell, its drawing
// and its effect. A row without a frame number leaves all of that as it is, and a number past the
// last frame gives the drawing of an empty string.
void TForm5::suiStringGrid1SelectCell(int, int row) {
    if (row < 1 || row > suiStringGrid1->rowCount()) return;
    const SegmentGridRow cells = GridRow(row);
    if (cells[0].empty()) return;
    const int32_t n = SegmentFrameNumber(cells[0]);
    // The frame is read before anything changes, so a bad frame leaves the selection as it was.
    TDrawing parsed = PointStringToDrawing(n < FrameStrings.Count() ? FrameStrings[n] : std::string());
    // A page holds 20 frames, so frame 47 is cell 7 on page 2, both counted from 0.
    SelectedCell = n % 20;
    CurrentPage = n / 20;
    ShowSegmentFramePage();
    ParsedDrawing = std::move(parsed);
    CurrentDrawing = ParsedDrawing;
    // Takes the first effect whose name matches, ignoring case. Without a match found stays -1,
    // which leaves no effect selected.
    int found = -1;
    for (int i = 0; i < ListBox1->count() && found < 0; ++i)
        if (SameTextIgnoringCase(ItemName(ListBox1->item(i)), cells[2])) found = i;
    SetItemIndexSilently(ListBox1, found);
    // The selection above was changed silently, so the list's own signal did not publish it.
    PublishEffects();
}

// --- Play ------------------------------------------------------------------------------------

void TForm5::suiButton1Click() {
    ShowWindow(Form13);
    if (Form13) Form13->SettingsOwner = PlayOwner::SegmentPlay;
    EndMusicPlayer();
    // Stops the running play and waits until its worker has ended, so the play list is never
    // rebuilt while a worker reads it.
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    // Without a ticket there is no right to start a play, and the play list stays untouched.
    if (!ticket) return;

    // The rows are converted before the play list changes: a bad cell stops here.
    SectionPlayList = SegmentPlayRows(GridRows(), FrameStrings);
    Label18->setText(QStringLiteral("segment playing..."));

    const MediaPlayerChoice player = ChooseMediaPlayer(
        OutputSettings.MediaPlayerPath, {SegmentRegistryPlayerPath, SegmentRegistryPlayerName, SegmentRegistryPlayerFolder});
    MusicProcess = MediaPlayerLaunch(player, ToText8(suiEdit3->text()));

    // 0 stands for the segment play and 1 for the drawing play; Timer2Timer chooses its labels and
    // frame number by it.
    SegmentPreviewKind.store(0);
    PublishEffects();
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::Segment;
    FrameTick.store(0);
    PreviewFollowing = false;
    FollowedPlay = Players().StartFrameTicks(worker, FrameTick, std::chrono::milliseconds(100));
    // Ends a wait left over from an earlier play before Timer2 is started for this one.
    PreviewWait->Stop();
    ShownPreviewKey.reset();  // other plays may have shown their pictures since
    // The first look at the preview comes after 50 ms; Timer2Timer then switches the interval to
    // kPreviewWakeMs for the rest of the play.
    Timer2->setInterval(50);
    Timer2->start();
    // A frame the last play left untaken is not this play's: the preview waits for the new one.
    ClearPreviewDirty();
    // Resumed last, when the tick, the timer and the cleared flag are in place. A worker let go
    // sooner could publish a frame that ClearPreviewDirty then wipes out.
    Players().Resume(worker);
}

void TForm5::BitBtn28Click() {
    ShowWindow(Form13);
    EndMusicPlayer();
    const std::optional<PlayTicket> ticket = Players().BeginPlay();
    if (!ticket) return;
    if (Form13) Form13->SettingsOwner = PlayOwner::SegmentDrawingPlay;
    const int frame = SelectedFrame();
    // Checked after BeginPlay, so the previous play has ended even when the selected frame is
    // empty and nothing new starts.
    if (frame >= FrameStrings.Count() || FrameStrings[frame].empty()) return;
    SegmentDrawingPlayList.clear();
    if (CurrentDrawing.empty()) return;
    Label18->setText(QStringLiteral("drawing  begin"));
    // Built from the parsed drawing in memory; the frame's string is only tested for being empty.
    SegmentDrawingPlayList = SegmentDrawingPlayListOf(CurrentDrawing);

    SegmentPreviewKind.store(1);
    PublishEffects();
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::SegmentDrawing;
    FrameTick.store(0);
    PreviewFollowing = false;
    FollowedPlay = Players().StartFrameTicks(worker, FrameTick, std::chrono::milliseconds(300));
    PreviewWait->Stop();
    ShownPreviewKey.reset();  // other plays may have shown their pictures since
    Timer2->setInterval(300);
    Timer2->start();
    // A frame the last play left untaken is not this play's: the preview waits for the new one.
    ClearPreviewDirty();
    // As in suiButton1Click, the worker goes last, after everything its first frame depends on.
    Players().Resume(worker);
}

void TForm5::ToolButton8Click() {
    Players().Stop();
    EndMusicPlayer();
}

// In these pairs a tool button and a menu item write the same flag, each from its own check mark,
// so the one changed last decides.
void TForm5::ToolButton5Click() { LoopPlay.store(ToolButton5->isChecked() ? 1 : 0); }
void TForm5::L1Click() { LoopPlay.store(L1->isChecked() ? 1 : 0); }
void TForm5::ToolButton9Click() { InvertX.store(ToolButton9->isChecked() ? 1 : 0); }
void TForm5::H1Click() { InvertX.store(H1->isChecked() ? 1 : 0); }
void TForm5::ToolButton3Click() { InvertY.store(ToolButton3->isChecked() ? 1 : 0); }
void TForm5::V1Click() { InvertY.store(V1->isChecked() ? 1 : 0); }
void TForm5::ToolButton10Click() { PausePlay.store(ToolButton10->isChecked() ? 1 : 0); }
void TForm5::MenuItem7Click() { PausePlay.store(MenuItem7->isChecked() ? 1 : 0); }

void TForm5::Button1Click() {
    const std::optional<QString> chosen = ChooseOpenFile(InFolder(OpenDialog4, Form15->ProgramPath("Music")));
    if (!chosen) return;
    const std::string path = LocalPath(*chosen);
    if (FileExists(path)) suiEdit3->setText(FromText8(path));
}

void TForm5::DrawPreview(const StringList& lines, const std::array<uint32_t, 256>& pens) {
    DrawPreviewText(PreviewBitmap, lines, pens, false);
}

// Keeps the picture of the last number and draws again only when the number differs. The returned
// reference is to that one picture, so a call with another number replaces what it shows.
const QImage& TForm5::FrameNumberImage(int number) {
    if (number != FrameNumberDrawn) {
        const QString text = QString::number(number);
        QFont font;
        font.setPointSize(5);
        const QRect box = QFontMetrics(font).boundingRect(QRect(0, 0, 256, 256), Qt::AlignLeft | Qt::AlignTop, text);
        // QRect's right and bottom are the last pixel inside the box, so a box ending at 11 and 7
        // needs 12 x 8 pixels. The lower bound of 1 avoids an empty image, on which no painter
        // could work.
        FrameNumberPicture = QImage(std::clamp(box.right() + 1, 1, 256), std::clamp(box.bottom() + 1, 1, 256),
                                    QImage::Format_ARGB32_Premultiplied);
        // New image memory is undefined; the transparent ground lets the preview show through
        // around the digits.
        FrameNumberPicture.fill(Qt::transparent);
        QPainter painter(&FrameNumberPicture);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 256, 256), Qt::AlignLeft | Qt::AlignTop, text);
        FrameNumberDrawn = number;
    }
    return FrameNumberPicture;
}

// Example with a paint at 0 ms: a frame at 15 ms starts the timer for 55 ms, and a frame at 30 ms
// finds it running and leaves it. A frame at 42 ms is past the period, so it stops the timer and
// paints at once. Whichever paints uses the newest PreviewText.
void TForm5::PaintPreviewSoon() {
    if (!PreviewPainted.isValid() || PreviewPainted.elapsed() >= kPreviewPaintPeriodMs) {
        PreviewPaintTimer->stop();
        PaintPreview();
    } else if (!PreviewPaintTimer->isActive()) {
        PreviewPaintTimer->start(kPreviewPaintPeriodMs);
    }
}

void TForm5::PaintPreview() {
    // The pens are asked for on each paint and compared with those of the shown picture, so a
    // change of pens alone is enough to draw again.
    const std::array<uint32_t, 256> pens = PreviewPens();
    // The picture the Setting window shows (the very image, not one another play put there
    // since) drawn from the same text, number and pens: drawing it again would show the same.
    const PreviewSource* shown = ShownPreviewKey ? &*ShownPreviewKey : nullptr;
    if (shown && Form13 && Form13->PreviewBitmap.cacheKey() == PreviewBitmap.cacheKey() &&
        shown->Number == PreviewNumber && shown->Pens == pens && shown->Text.Lines() == PreviewText.Lines())
        return;
    // The period runs from real paints only: a call that returned above does not restart it.
    PreviewPainted.start();
    // A fresh canvas: the one painted last may still be shown by the Setting window.
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    DrawPreview(PreviewText, pens);
    // 0 means no number, as for the drawing play; segment frames are numbered from 1.
    if (PreviewNumber > 0) PixelSurface(PreviewBitmap).DrawOver(FrameNumberImage(PreviewNumber));
    if (Form13) Form13->ShowPreview(PreviewBitmap);
    // Remembers what the picture now shown was drawn from, for the comparison on the next call.
    // Starting a play resets it, so that play's first picture is drawn in any case.
    if (!ShownPreviewKey) ShownPreviewKey.emplace();
    ShownPreviewKey->Text = PreviewText;
    ShownPreviewKey->Number = PreviewNumber;
    ShownPreviewKey->Pens = pens;
}

// One step of following a play: takes a waiting frame if there is one, then either waits for the
// next or closes the play. It runs first from the interval set by the start handler, afterwards
// whenever PreviewWait starts Timer2.
void TForm5::Timer2Timer() {
    // A QTimer repeats by default; stopping it leaves the next start to PreviewWait.
    Timer2->stop();
    Timer2->setInterval(kPreviewWakeMs);
    PreviewFollowing = true;
    const bool segment = SegmentPreviewKind.load() == 0;
    // Another window's play (or the program's close) has taken over: its frames are not ours
    // to take, and ours is over.
    const bool ours = FollowedPlay.Current();
    const bool active = ours && PlayActive.load() != 0;
    // A segment's last frame is still taken after its worker has ended, while a drawing play's
    // frame is taken only as long as that play is active.
    if (ours && PreviewDirtyRaised() && (segment || active)) {
        if (segment) {
            const QString points = QString::number(FramePointTotal.load());
            if (Form21) Form21->Label1->setText(points);
            if (Form13) {
                Form13->Label46->setText(points);
                Form13->Label50->setText(suiEdit1->text());
            }
        }
        PreviewText = SegmentPreviewText;
        // The published index counts from 0, so the first frame shows 1.
        PreviewNumber = segment ? PreviewFrameIndex.load() + 1 : 0;
        // Cleared only after text and number are copied: from here the player may build its next
        // frame into the shared text.
        ClearPreviewDirty();
        PaintPreviewSoon();
    }
    if (active) {
        // The wait starts Timer2 again on a new frame, on the end of the play, or when another
        // play takes over, so each of these gets one more run of this handler.
        PreviewWait->Wait();
        return;
    }
    // The play is over or was taken over, so nothing may start Timer2 again until the next play
    // begins.
    PreviewWait->Stop();
    PreviewFollowing = false;
    // The ticks of a play that is over stop here; those of a play that took over are its own.
    if (ours) {
        FollowedPlay.StopTicks();
        FrameTick.store(0);
    }
    Label18->setText(segment ? QStringLiteral("Play over.....") : QStringLiteral("play over....."));
}

void TForm5::ToolButton2Click() { ShowWindow(Form13); }


}  // namespace vantoro
