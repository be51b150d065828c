/*
 * Drives the converter window: library boxes list drawings, frame lists and ILDA files, ListBox1
 * collects drawings to convert, ListBox2 collects ILDA files to merge, and the conversions run as
 * long work that reports through Label18. FormCreate must run before the previews are used,
 * because it makes their bitmaps and sets the folders. Working-list entries hold bare file names,
 * which are joined to the current folder of the matching library box when they are read. Two
 * timers play the ILDA and frame list previews from data loaded earlier, gated by IldaPreviewOn
 * and FramesPreviewOn. Code that moves a working list's selection blocks its signals, so such
 * handlers load the preview themselves where they want one.
 */
#include "converters/windows/TForm9.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <optional>
#include <unistd.h>

#include <filesystem>

#include "converters/Conversions.h"
#include "converters/Naming.h"
#include "converters/windows/TForm22.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/render/ColorTable.h"
#include "core/render/FrameThumbnail.h"
#include "core/render/PointListDrawing.h"
#include "core/textformats/PointString.h"
#include "output/windows/WindowMenu.h"
#include "platform/FileMask.h"
#include "platform/Paths.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"
#include "output/windows/TForm19.h"

namespace vantoro {

TForm9* Form9 = nullptr;

namespace {

QImage BlackImage(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Focuses the first entry of a library box that has none focused.
void FocusFirstWhenNone(FileListBox* box) {
    // An empty box is left alone, so callers still have to expect ItemIndex() below 0 afterwards.
    if (box->ItemIndex() < 0 && box->Count() > 0) box->SetItemIndex(0);
}

bool AnySelected(const QListWidget* box) {
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->isSelected()) return true;
    return false;
}

// The names selected in a library box, in the box's order.
std::vector<std::string> SelectedNames(const FileListBox* box) {
    std::vector<std::string> names;
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->isSelected()) names.push_back(box->Name(i));
    return names;
}

// Working-list entries keep the file name's bytes beside the text they show.
QListWidgetItem* NewEntry(const std::string& name) { return NewNameItem(name); }

// The row must exist: QListWidget::item gives null for a row outside the list, so callers check
// the range first.
std::string EntryName(const QListWidget* list, int row) { return ItemName(list->item(row)); }

std::vector<std::string> EntryNames(const QListWidget* list) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i) names.push_back(EntryName(list, i));
    return names;
}

// Code moves the selection without raising the list's own handlers.
void SelectOnly(QListWidget* list, int row) {
    // The blocker restores the earlier blocking state when it goes out of scope, so this can be
    // called from code that already blocks the list's signals. Because the selection handlers stay
    // quiet, a caller that wants a new preview has to load it itself.
    const QSignalBlocker blocker(list);
    list->clearSelection();
    // A row outside the list, such as -1 after the last entry was removed, ends with nothing
    // selected and no current row.
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        list->setCurrentRow(-1);
}

// For a scroll area Qt reports the menu position in viewport coordinates, so the viewport, not the
// control, maps it to the screen; using the control would shift the menu by its frame. The menu is
// the context object of the connection, which ends when the menu is destroyed.
void AttachPopup(QAbstractScrollArea* control, QMenu* menu) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QWidget* origin = control->viewport();
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [menu, origin](const QPoint& pos) { menu->popup(origin->mapToGlobal(pos)); });
}

// The folder above `folder` ("/a/b" gives "/a", "/a" gives "/"), worked out on the bytes.
std::string ParentFolder(const std::string& folder) {
    // Normalising "/a/b/.." leaves "/a/" with its trailing slash, which the loop removes. The size
    // test keeps the root as "/" instead of emptying it.
    std::string parent = std::filesystem::path(folder + "/..").lexically_normal().string();
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    return parent;
}

// Existence is tested on the resolved path, the same form that DeleteFile unlinks and
// LoadFramesPreview opens, so the test and the later access agree on the file.
bool FileIsThere(const std::string& path) { return FileExists(ResolveCaseInsensitive(path)); }

void DeleteFile(const std::string& path) {
    if (FileIsThere(path)) ::unlink(ResolveCaseInsensitive(path).c_str());
}

// A typed target name that would leave its library folder is refused with a message.
void RequireLibraryName(const std::string& name) {
    // Raising ends the calling handler before it builds a target path or starts a job. Handlers
    // connected through Guarded rely on that wrapper to deal with the error.
    if (!IsSafeLibraryName(name)) throw PlatformError("\"" + name + "\" is not a file name of the library.");
}

// Gives an empty text for results other than Exists and BadName. RenameFocused calls it for just
// these two, so its status line gets a real message.
QString RenameRefusal(RenameResult result, const std::string& name) {
    if (result == RenameResult::Exists)
        return QString("A file named \"%1\" already exists.").arg(ShownName(name));
    if (result == RenameResult::BadName)
        return QString("\"%1\" is not a file name of the library.").arg(ShownName(name));
    return {};
}

}  // namespace

TForm9::TForm9(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    setFixedSize(size());
    // Both timers are created stopped. Timer1 is started by FormCreate and Timer3 whenever the
    // window is activated, so no tick can arrive before ConnectCommands has connected them.
    Timer3 = new QTimer(this);
    Timer3->setInterval(20);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    // Comes last because it connects the widgets made by setupUi and the two timers made above.
    ConnectCommands();
}

TForm9::~TForm9() = default;

void TForm9::ConnectCommands() {
    connect(suiTrackBar1, &QSlider::actionTriggered, this, [this] { suiTrackBar1Change(); });

    // Wraps a member handler in Guarded and connects it to a button; the next lambda does the same
    // for menu actions. New commands should go through these two so that their errors are handled
    // in the same way.
    const auto click = [this](QAbstractButton* button, void (TForm9::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, Guarded(this, handler));
    };
    const auto item = [this](QAction* action, void (TForm9::*handler)()) {
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    };
    click(suiButton1, &TForm9::suiButton1Click);
    click(suiButton3, &TForm9::suiButton3Click);
    click(suiButton17, &TForm9::suiButton17Click);
    click(BitBtn2, &TForm9::BitBtn2Click);
    click(BitBtn15, &TForm9::BitBtn15Click);
    click(BitBtn1, &TForm9::BitBtn1Click);
    click(suiButton5, &TForm9::suiButton5Click);
    click(suiButton6, &TForm9::suiButton6Click);
    click(suiButton10, &TForm9::suiButton10Click);
    click(suiButton12, &TForm9::suiButton12Click);
    click(suiButton11, &TForm9::suiButton11Click);
    click(suiButton13, &TForm9::suiButton13Click);
    click(suiButton14, &TForm9::suiButton14Click);
    click(suiButton15, &TForm9::suiButton15Click);
    click(suiButton9, &TForm9::suiButton9Click);
    click(suiButton7, &TForm9::suiButton7Click);
    click(suiButton16, &TForm9::suiButton16Click);
    click(suiButton2, &TForm9::suiButton2Click);
    click(suiButton4, &TForm9::suiButton4Click);
    click(suiCheckBox1, &TForm9::suiCheckBox1Click);
    click(suiCheckBox2, &TForm9::suiCheckBox2Click);

    // Several menu entries share a button's handler, so a change to such a handler changes the
    // popup command as well. N4Click and N2Click are also called together by suiButton17Click.
    item(MenuItem8, &TForm9::BitBtn2Click);
    item(MenuItem9, &TForm9::BitBtn15Click);
    item(N8, &TForm9::N8Click);
    item(rename2, &TForm9::rename2Click);
    item(MenuItem1, &TForm9::BitBtn1Click);
    item(MenuItem2, &TForm9::MenuItem2Click);
    item(explosion1, &TForm9::suiButton2Click);
    item(remove1, &TForm9::remove1Click);
    item(rename1, &TForm9::rename1Click);
    item(N5, &TForm9::suiButton10Click);
    item(N6, &TForm9::suiButton12Click);
    item(N13, &TForm9::N13Click);
    item(N14, &TForm9::N14Click);
    item(N10, &TForm9::N10Click);
    item(rename3, &TForm9::rename3Click);
    item(MenuItem3, &TForm9::suiButton11Click);
    item(MenuItem6, &TForm9::MenuItem6Click);
    item(MenuItem7, &TForm9::MenuItem7Click);
    item(MenuItem4, &TForm9::suiButton15Click);
    item(D1, &TForm9::suiButton1Click);
    item(ILD1, &TForm9::suiButton3Click);
    item(MenuItem19, &TForm9::N4Click);
    item(U1, &TForm9::N2Click);

    AttachPopup(FileListBox1, suiPopupMenu0);
    AttachPopup(ListBox1, suiPopupMenu1);
    AttachPopup(FileListBox2, suiPopupMenu2);
    AttachPopup(FileListBox3, suiPopupMenu3);
    AttachPopup(ListBox2, suiPopupMenu4);

    // These follow the selection, not the mouse, so keyboard moves load previews too. The working
    // lists' handlers stay silent while a QSignalBlocker is on the list, which the insert, move
    // and clear code depends on.
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm9::FileListBox1Change));
    connect(FileListBox2, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm9::FileListBox2Change));
    connect(FileListBox3, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm9::FileListBox3Change));
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm9::ListBox1Click));
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, Guarded(this, &TForm9::ListBox2Click));
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, Guarded([this] { BitBtn2Click(); }));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(FileListBox3, &QListWidget::itemDoubleClicked, this, Guarded([this] { suiButton10Click(); }));
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, Guarded([this] { suiButton11Click(); }));
    for (QWidget* box : {static_cast<QWidget*>(FileListBox1), static_cast<QWidget*>(FileListBox3),
                         static_cast<QWidget*>(ListBox1)})
        box->installEventFilter(this);
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, Guarded([this](QListWidgetItem* entry) {
                // The path is copied out before FillDirectoryList runs, because that call clears
                // the list and deletes this entry. SetFolder has to come first, since
                // FillDirectoryList reads the folder back from FileListBox3.
                const std::string target = entry->data(Qt::UserRole).toByteArray().toStdString();
                FileListBox3->SetFolder(target);
                FillDirectoryList();
            }));

    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm9::Timer1Timer));
    connect(Timer3, &QTimer::timeout, this, Guarded(this, &TForm9::Timer3Timer));

    ConnectMenu(this, {{Y2, ShowsWindow(WindowId::QuickPlay)},
                       {Y1, ShowsWindow(WindowId::PictureEdit)},
                       {U2, ShowsWindow(WindowId::SegmentEdit)},
                       {N21, ShowsWindow(WindowId::ShowEdit)},
                       {Textedie1, ShowsWindow(WindowId::TextEdit)},
                       {K1, ShowsWindow(WindowId::Main)},
                       {D2, DetectsDevice()},
                       {E2, ShowsWindow(WindowId::SelectDevice)},
                       {N17, ExitsProgram()},
                       {A1, ShowsAboutBox()},
                       {AboutVantoro1, ShowsAboutBox()}});
}

void TForm9::FormCreate() {
    // Empty preview data makes both timer handlers return early, so ticks are harmless until a
    // file has been loaded.
    FramesPreviewLines.Clear();
    DrawingPolylines.clear();
    ConvertPolylines.clear();
    IldaPreviewImage = TILDAimage{};
    FrameListDrawing.clear();

    ConvertPreviewBitmap = BlackImage(128);
    DrawingPreviewBitmap = BlackImage(128);
    IldaPreviewBitmap = BlackImage(128);
    FramesPreviewBitmap = BlackImage(128);
    Image2->setPixmap(QPixmap::fromImage(DrawingPreviewBitmap));
    Image3->setPixmap(QPixmap::fromImage(IldaPreviewBitmap));
    Image1->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));

    FileListBox1->SetMask("*.ddr");
    // Form15 must already exist here, as its ProgramPath supplies the library folders.
    FileListBox1->SetFolder(Form15->ProgramPath("Drawing"));
    FileListBox2->SetMask("");
    FileListBox2->SetFolder(Form15->ProgramPath("Frames"));
    FileListBox3->SetMask("*.ild");
    FileListBox3->SetFolder(Form15->ProgramPath("ILDAimage"));
    FocusFirstWhenNone(FileListBox1);
    FocusFirstWhenNone(FileListBox3);
    // Runs after FileListBox3 has its folder, because the directory list is built from that
    // folder.
    FillDirectoryList();
    Timer1->setInterval(1000);
    Timer1->start();
}

// Reads sliderPosition(), not value(): Qt emits actionTriggered after the position has moved but
// before value() follows, so value() would show the previous number.
void TForm9::suiTrackBar1Change() { Label7->setText(QString::number(suiTrackBar1->sliderPosition())); }


// Starting a running QTimer restarts its interval, so repeated activation does no more than delay
// the next tick. It also revives Timer3 if an error in Timer3Timer left it stopped.
void TForm9::FormActivate() { Timer3->start(); }

bool TForm9::event(QEvent* e) {
    // The event still goes on to QMainWindow, so the normal activation handling is kept.
    if (e->type() == QEvent::WindowActivate) RunGuarded([this] { FormActivate(); });
    return QMainWindow::event(e);
}

bool TForm9::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Delete is consumed for the three watched boxes, which keeps the list widget from
        // handling it as well. Other keys, and Delete on other widgets, take the usual route.
        if (key == Qt::Key_Delete) {
            if (watched == FileListBox1) RunGuarded([&] { FileListBox1KeyDown(key); });
            else if (watched == FileListBox3) RunGuarded([&] { FileListBox3KeyDown(key); });
            else if (watched == ListBox1) RunGuarded([&] { ListBox1KeyDown(key); });
            else return QMainWindow::eventFilter(watched, e);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm9::FillDirectoryList() {
    const QSignalBlocker blocker(DirectoryListBox1);
    DirectoryListBox1->clear();
    const std::string folder = FileListBox3->Folder();
    // Without a folder the list stays empty, since it was cleared first.
    if (folder.empty()) return;
    // Folder names are bytes as file names are: the entries keep the path they lead to.
    auto add = [this](const QString& text, const std::string& path) {
        auto* entry = new QListWidgetItem(text);
        entry->setData(Qt::UserRole, QByteArray::fromStdString(path));
        DirectoryListBox1->addItem(entry);
    };
    // The root has no folder above it, so it gets no "[..]" entry. For "/a/b" the entry shows
    // "[..]" and leads to "/a".
    if (folder != "/") add("[..]", ParentFolder(folder));
    for (const std::string& sub : ListSubFolders(folder)) add("[" + ShownName(sub) + "]", JoinPath(folder, sub));
    const QSignalBlocker driveBlocker(DriveComboBox1);
    DriveComboBox1->clear();
    DriveComboBox1->addItem("/");
}

// These return copies of the names, so a conversion works on the list as it stood when the command
// was given, whatever happens to the widget later.
std::vector<std::string> TForm9::ConvertListEntries() const { return EntryNames(ListBox1); }
std::vector<std::string> TForm9::MergeListEntries() const { return EntryNames(ListBox2); }

std::string TForm9::FocusedPath(const FileListBox* box) const {
    const int index = box->ItemIndex();
    // An empty string means that nothing is focused. N13Click tests for it; other callers check
    // ItemIndex or the count first.
    return index < 0 ? std::string() : JoinPath(box->Folder(), box->Name(index));
}

void TForm9::FocusByName(FileListBox* box, const std::string& name) {
    const int index = box->IndexOfName(name);
    // When the name is gone the first entry takes the focus, and an empty box gets -1. After this
    // call the focused name may therefore differ from the one asked for.
    box->SetItemIndex(index >= 0 ? index : (box->Count() > 0 ? 0 : -1));
}

// ---- Previews ----

void TForm9::DrawDrawingPreview() {
    // Image2 and Label29 are shared with DrawConvertListPreview, each with its own bitmap and
    // polylines, so the picture shown is that of whichever ran last. Timer1Timer also writes its
    // point count to Label29.
    DrawingPreviewBitmap.fill(Qt::black);
    size_t points = 0;
    for (TDrawObject& object : DrawingPolylines) {
        DrawPointList(DrawingPreviewBitmap, object, 0, 2);
        points += object.size();
    }
    Image2->setPixmap(QPixmap::fromImage(DrawingPreviewBitmap));
    Label29->setText(QString::number(points));
}

void TForm9::DrawConvertListPreview() {
    ConvertPreviewBitmap.fill(Qt::black);
    size_t points = 0;
    for (TDrawObject& object : ConvertPolylines) {
        DrawPointList(ConvertPreviewBitmap, object, 0, 2);
        points += object.size();
    }
    Image2->setPixmap(QPixmap::fromImage(ConvertPreviewBitmap));
    Label29->setText(QString::number(points));
}

void TForm9::LoadDrawingPreview(const std::string& path) {
    // A file that vanished leaves the previous drawing in place.
    if (FileIsThere(path)) ReadDrawingFile(path, DrawingPolylines, 1);
    DrawDrawingPreview();
}

void TForm9::LoadConvertPreview(int row) {
    // The row is checked here because callers pass computed rows, for example count() - 1, which
    // is -1 for an empty list.
    if (row < 0 || row >= ListBox1->count()) return;
    const std::string path = JoinPath(FileListBox1->Folder(), EntryName(ListBox1, row));
    if (FileIsThere(path)) ReadDrawingFile(path, ConvertPolylines, 1);
    DrawConvertListPreview();
}

void TForm9::LoadIldaPreview(const std::string& path) {
    // The message appears for ReadError alone. Playback restarts at frame 0 below in either case,
    // so an old index is not carried over to a new image.
    if (FileIsThere(path) && ReadIldaFile(path, IldaPreviewImage) == IldaReadResult::ReadError)
        ShowMessage(kIldaReadErrorMessage);
    IldaPreviewFrame = 0;
}

void TForm9::LoadFramesPreview(const std::string& path) {
    if (FileIsThere(path)) {
        // The lines are loaded into a local before the old ones are cleared, so an error while
        // loading leaves the previous preview intact.
        const StringList lines = StringList::LoadFromFile(ResolveCaseInsensitive(path));
        FramesPreviewLines.Clear();
        for (int k = 2; k < lines.Count(); k += 2) FramesPreviewLines.Add(lines[k]);
    }
    FramesPreviewIndex = 0;
}

void TForm9::DrawIldaPreviewFrame() {
    IldaPreviewBitmap.fill(Qt::black);
    const auto& frames = IldaPreviewImage.IldaFrames;
    if (frames.empty()) return;
    const int index = IldaPreviewFrame;
    // Relies on IldaPreviewFrame being below the frame count. Timer3Timer ensures this with its
    // modulo just before the call; another caller would have to do the same.
    const TILDAframe& frame = frames[static_cast<size_t>(index)];
    IldaPreviewBitmap = IldaPreviewPicture(frame, index + 1);
    Image3->setPixmap(QPixmap::fromImage(IldaPreviewBitmap));
    Label6->setText(QString::number(frame.Points.size()));
}

void TForm9::Timer3Timer() {
    const int frames = static_cast<int>(IldaPreviewImage.IldaFrames.size());
    // The timer keeps ticking while the preview is off, so setting IldaPreviewOn is enough to
    // resume playback, and clearing it freezes the last picture.
    if (!IldaPreviewOn || frames == 0) return;
    // Stopped while drawing and started again at the end, so the 20 ms count from the finished
    // frame and a slow frame cannot make ticks pile up.
    Timer3->stop();
    Timer3->setInterval(20);
    // Wraps at the end of the image: with 3 frames the index runs 0, 1, 2, then 3 % 3 = 0. It also
    // brings an index back into range after a shorter image has been loaded.
    IldaPreviewFrame %= frames;
    DrawIldaPreviewFrame();
    ++IldaPreviewFrame;
    Timer3->start();
}

void TForm9::Timer1Timer() {
    // Returning before the stop leaves the timer running, so it picks up new lines at a later
    // tick.
    if (!FramesPreviewOn || FramesPreviewLines.Empty()) return;
    Timer1->stop();
    // FormCreate starts this timer at 1000 ms; from the first frame played the interval is 100 ms.
    Timer1->setInterval(100);
    FramesPreviewIndex %= FramesPreviewLines.Count();
    // A line that is no point string raises here, and the preview stops with the timer off.
    TDrawing frame = PointStringToDrawing(FramesPreviewLines[FramesPreviewIndex]);
    FramesPreviewBitmap.fill(Qt::black);
    size_t points = 0;
    for (TDrawObject& object : frame) {
        DrawPointList(FramesPreviewBitmap, object, 0, 2);
        points += object.size();
    }
    Image1->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));
    Label29->setText(QString::number(points));
    ++FramesPreviewIndex;
    Timer1->start();
}

void TForm9::ShowIldaSize(const std::string& path, QLabel* label, QWidget* hintOwner) {
    const SizeText text = FileSizeText(FileSizeOf(path));
    label->setText(QString::fromStdString(text.Label));
    hintOwner->setToolTip(QString::fromStdString(text.Hint));
}

void TForm9::FileListBox1Change() {
    FocusFirstWhenNone(FileListBox1);
    // Focus and selection are separate states. An entry can have the focus without being selected,
    // and then no drawing is loaded.
    if (!AnySelected(FileListBox1)) return;
    LoadDrawingPreview(FocusedPath(FileListBox1));
}

void TForm9::FileListBox2Change() {
    FocusFirstWhenNone(FileListBox2);
    // With the preview off the frame list is not read at all; suiCheckBox2Click loads the focused
    // one when the preview is switched on.
    if (!AnySelected(FileListBox2) || !FramesPreviewOn) return;
    LoadFramesPreview(FocusedPath(FileListBox2));
}

void TForm9::FileListBox3Change() {
    if (FileListBox3->ItemIndex() < 0) return;
    const std::string path = FocusedPath(FileListBox3);
    ShowIldaSize(path, Label5, FileListBox3);
    // The check box decides again at each change of entry, so a preview started by N13Click or
    // MenuItem6Click lasts until the next selection if the box is not checked. The size is shown
    // either way.
    IldaPreviewOn = suiCheckBox1->isChecked();
    if (IldaPreviewOn) LoadIldaPreview(path);
}

void TForm9::ListBox1Click() {
    const int row = ListBox1->currentRow();
    // The current row can remain after its entry has been deselected, so both states are tested
    // before the preview changes.
    if (row < 0 || !ListBox1->item(row)->isSelected()) return;
    LoadConvertPreview(row);
}

void TForm9::ListBox2Click() {
    const int row = ListBox2->currentRow();
    if (row < 0) return;
    // ListBox2 stores names alone, so the file is looked for in the folder FileListBox3 shows now,
    // which may not be the one it was added from.
    const std::string path = JoinPath(FileListBox3->Folder(), EntryName(ListBox2, row));
    ShowIldaSize(path, Label15, ListBox2);
    IldaPreviewOn = suiCheckBox1->isChecked();
    if (IldaPreviewOn) LoadIldaPreview(path);
}

void TForm9::suiCheckBox1Click() {
    if (FileListBox3->ItemIndex() < 0) return;
    IldaPreviewOn = suiCheckBox1->isChecked();
    if (IldaPreviewOn) LoadIldaPreview(FocusedPath(FileListBox3));
}

void TForm9::suiCheckBox2Click() {
    if (FileListBox2->ItemIndex() < 0) return;
    // The flag follows the check box only while an entry is focused, because of the return above.
    // Switching it off keeps the loaded lines, and Timer1Timer then skips them.
    FramesPreviewOn = suiCheckBox2->isChecked();
    if (FramesPreviewOn) LoadFramesPreview(FocusedPath(FileListBox2));
}

void TForm9::N13Click() {
    const std::string path = FocusedPath(FileListBox3);
    if (path.empty() || !FileIsThere(path)) return;
    // Plays the image whatever suiCheckBox1 says, and leaves the box itself unchanged.
    IldaPreviewOn = true;
    LoadIldaPreview(path);
}

void TForm9::N14Click() { IldaPreviewOn = false; }

void TForm9::MenuItem6Click() {
    const int row = ListBox2->currentRow();
    if (row < 0) return;
    IldaPreviewOn = true;
    LoadIldaPreview(JoinPath(FileListBox3->Folder(), EntryName(ListBox2, row)));
}

void TForm9::MenuItem7Click() { IldaPreviewOn = false; }

// ---- Find, refresh, delete, rename ----

void TForm9::suiButton1Click() {
    const auto answer = InputBox("Fine drawing", "drawing Filename", "drawing1");
    // A cancelled or blank answer ends the command without touching the status line or the focus.
    if (!answer || IsBlank(answer->toStdString())) return;
    const std::string name = WithExtensionExact(answer->toStdString(), ".ddr");
    const int index = FileListBox1->IndexOfName(name);
    // A missing name is reported in Label18, and the old focus and preview stay as they were.
    if (index < 0) {
        Label18->setText("Drawing nothing!");
        return;
    }
    FileListBox1->SetItemIndex(index);
    LoadDrawingPreview(FocusedPath(FileListBox1));
}

void TForm9::suiButton3Click() {
    const auto answer = InputBox("Find ILDA image", "Image Finename", "Image1");
    if (!answer || IsBlank(answer->toStdString())) return;
    const std::string name = WithExtensionExact(answer->toStdString(), ".ild");
    const int index = FileListBox3->IndexOfName(name);
    if (index < 0) {
        Label18->setText("Image nothing!");
        return;
    }
    FileListBox3->SetItemIndex(index);
    // The search follows the check box as a selection does, so a found image is focused even when
    // it is not played.
    IldaPreviewOn = suiCheckBox1->isChecked();
    if (IldaPreviewOn) LoadIldaPreview(FocusedPath(FileListBox3));
}

void TForm9::RefreshKeepingFocus(FileListBox* box, std::vector<std::string>* listing) {
    FocusFirstWhenNone(box);
    // The name is remembered, not the index, because files that appeared or vanished can shift the
    // rows. If the name is gone, FocusByName takes the first entry.
    const std::string name = box->ItemIndex() >= 0 ? box->Name(box->ItemIndex()) : std::string();
    // A listing supplied by the caller saves reading the folder here. It is moved from, so the
    // caller must not use its contents afterwards.
    if (listing) box->ShowListing(std::move(*listing));
    else box->Update();
    FocusByName(box, name);
}

void TForm9::N4Click() {
    RefreshKeepingFocus(FileListBox1);
    if (FileListBox1->Count() > 0) LoadDrawingPreview(FocusedPath(FileListBox1));
}

void TForm9::N2Click() {
    RefreshKeepingFocus(FileListBox3);
    if (FileListBox3->Count() > 0) LoadIldaPreview(FocusedPath(FileListBox3));
}

void TForm9::suiButton17Click() {
    N4Click();
    N2Click();
}

void TForm9::DeleteFocusedFile(FileListBox* box) {
    const int index = box->ItemIndex();
    if (index < 0) return;
    const bool ilda = box == FileListBox3;
    // With a single file there is no neighbour to move to, so this case ends after the update,
    // with ILDA playback switched off.
    if (box->Count() == 1) {
        DeleteFile(FocusedPath(box));
        box->Update();
        if (ilda) IldaPreviewOn = false;
        return;
    }
    // Picked by name before the update renumbers the rows: the entry below, or the one above for
    // the last row. In a box of 3, deleting index 1 picks index 2 and deleting index 2 picks index
    // 1.
    const std::string neighbour = box->Name(index + 1 < box->Count() ? index + 1 : index - 1);
    DeleteFile(FocusedPath(box));
    box->Update();
    FocusByName(box, neighbour);
    if (box == FileListBox1) LoadDrawingPreview(FocusedPath(box));
    if (ilda && IldaPreviewOn) LoadIldaPreview(FocusedPath(box));
}

void TForm9::FileListBox1KeyDown(int key) {
    if (key == Qt::Key_Delete) DeleteFocusedFile(FileListBox1);
}

void TForm9::FileListBox3KeyDown(int key) {
    if (key == Qt::Key_Delete) DeleteFocusedFile(FileListBox3);
}

void TForm9::ListBox1KeyDown(int key) {
    const int row = ListBox1->currentRow();
    // Acts on the current row alone, even when it is not the selected one.
    if (key != Qt::Key_Delete || row < 0) return;
    if (ListBox1->count() == 1) {
        delete ListBox1->takeItem(row);
        return;
    }
    // Read before the removal, while both rows still exist.
    const std::string neighbour = EntryName(ListBox1, row + 1 < ListBox1->count() ? row + 1 : row - 1);
    {
        const QSignalBlocker blocker(ListBox1);
        // takeItem hands the item over to the caller, so it has to be deleted here. The signals
        // are blocked so that ListBox1Click does not run in the middle of the removal.
        delete ListBox1->takeItem(row);
    }
    // The first entry of the neighbour's name, by the name's bytes.
    int same = 0;
    while (same < ListBox1->count() && EntryName(ListBox1, same) != neighbour) ++same;
    // The list may hold a name twice, and the first match wins: in A, B, A, B, deleting row 2
    // leaves A, B, B and selects row 1, not row 2. The neighbour is still in the list, so the
    // search finds a row.
    SelectOnly(ListBox1, same);
}

void TForm9::RemoveSelectedFiles(FileListBox* box) {
    const int index = box->ItemIndex();
    if (index < 0) return;
    // A box with one file deletes the focused file, whether it is selected or not. With more files
    // the selection decides, and an empty selection deletes nothing.
    if (box->Count() == 1) {
        DeleteFile(FocusedPath(box));
        box->Update();
        if (box == FileListBox3) IldaPreviewOn = false;
        return;
    }
    // The selected names are collected before the first deletion, so the loop does not depend on
    // the box while files disappear.
    for (const std::string& name : SelectedNames(box)) DeleteFile(JoinPath(box->Folder(), name));
    box->Update();
    if (box->Count() == 0) return;
    // Keeps the focus near its old place: index 4 in a box of 5 with two files deleted gives
    // min(4, 2) = 2. The count is not zero here, so the result is a valid row.
    box->SetItemIndex(std::min(index, box->Count() - 1));
    if (box == FileListBox1) LoadDrawingPreview(FocusedPath(box));
    if (box == FileListBox3 && IldaPreviewOn) LoadIldaPreview(FocusedPath(box));
    if (box == FileListBox2 && FramesPreviewOn) LoadFramesPreview(FocusedPath(box));
}

void TForm9::N8Click() { RemoveSelectedFiles(FileListBox1); }
void TForm9::N10Click() { RemoveSelectedFiles(FileListBox3); }
void TForm9::remove1Click() { RemoveSelectedFiles(FileListBox2); }

void TForm9::RenameFocused(FileListBox* box, const QString& prompt, const std::string& ext, bool needsNewAnswer) {
    const int index = box->ItemIndex();
    if (index < 0) return;
    const std::string old = box->Name(index);
    const auto answer = InputBox(QString::fromUtf8("重命名"), prompt, ShownName(old));
    if (!answer) return;
    // What shows as the old name is the old name: its text may not hold its bytes.
    const std::string typed = ShowsName(*answer, old) ? old : answer->toStdString();
    // needsNewAnswer ends the command when the answer equals the old name. Drawings pass false and
    // are caught by the check after the extension has been added.
    if (IsBlank(typed) || (needsNewAnswer && typed == old)) return;
    std::string name = WithExtensionExact(typed, ext);
    // Compared again because adding the extension can turn a shortened answer back into the old
    // name; the old bytes are then used, not those of the shown text.
    if (ShowsName(QString::fromStdString(name), old)) name = old;
    // Renaming a drawing onto its own name does nothing at all.
    if (box == FileListBox1 && name == old) return;
    const RenameResult result = RenameLibraryFile(box->Folder(), old, name);
    if (result == RenameResult::Exists || result == RenameResult::BadName) {
        // Linux would silently replace the other file: refuse, and change nothing.
        Label18->setText(RenameRefusal(result, name));
        return;
    }
    // The box is read again before the search, since the renamed file may no longer match its mask
    // or folder. A name not found ends the command without loading a preview.
    box->Update();
    const int found = box->IndexOfName(name);
    if (found < 0) {
        if (box == FileListBox1) Label18->setText(QString::fromUtf8("图案没找到!"));
        if (box == FileListBox3) Label18->setText(QString::fromUtf8("Image没文件!"));
        return;
    }
    box->SetItemIndex(found);
    if (box == FileListBox1) LoadDrawingPreview(FocusedPath(box));
    if (box == FileListBox3) {
        IldaPreviewOn = suiCheckBox1->isChecked();
        if (IldaPreviewOn) LoadIldaPreview(FocusedPath(box));
    }
    if (box == FileListBox2 && FramesPreviewOn) LoadFramesPreview(FocusedPath(box));
}

// The last argument tells whether an unchanged answer ends the command at once. Drawings can pass
// false because RenameFocused has its own check for them.
void TForm9::rename2Click() { RenameFocused(FileListBox1, QString::fromUtf8("图案名称"), ".ddr", false); }
void TForm9::rename3Click() { RenameFocused(FileListBox3, QString::fromUtf8("Image名称"), ".ild", true); }
void TForm9::rename1Click() { RenameFocused(FileListBox2, QString::fromUtf8("Ilf名称"), ".ilf", true); }

// ---- Convert list ----

void TForm9::AddToConvertList(int at) {
    // The names are gathered in box order and inserted at rising rows, so they keep that order:
    // three names at row 2 land on rows 2, 3 and 4. Names already in the list are added again.
    const std::vector<std::string> names = SelectedNames(FileListBox1);
    const QSignalBlocker blocker(ListBox1);
    for (size_t i = 0; i < names.size(); ++i) ListBox1->insertItem(at + static_cast<int>(i), NewEntry(names[i]));
}

void TForm9::BitBtn2Click() {
    if (!AnySelected(FileListBox1)) return;
    AddToConvertList(ListBox1->count());
    SelectOnly(ListBox1, ListBox1->count() - 1);
    // SelectOnly raises no selection signal, so the preview of the new last entry is loaded here.
    LoadConvertPreview(ListBox1->count() - 1);
}

void TForm9::BitBtn15Click() {
    if (FileListBox1->ItemIndex() < 0 || !AnySelected(FileListBox1)) return;
    if (ListBox1->count() == 0) {
        BitBtn2Click();
        return;
    }
    int row = ListBox1->currentRow();
    // Without a selected current entry the names go to the top of the list.
    if (row < 0 || !ListBox1->item(row)->isSelected()) row = 0;
    const int before = ListBox1->count();
    AddToConvertList(row);
    // The selection stays on the entry the names were put in front of: inserting 2 names at row 1
    // moves that entry to 1 + 2 = 3.
    const int selected = row + (ListBox1->count() - before);
    SelectOnly(ListBox1, selected);
    LoadConvertPreview(selected);
}

void TForm9::BitBtn1Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || !ListBox1->item(row)->isSelected()) return;
    {
        const QSignalBlocker blocker(ListBox1);
        delete ListBox1->takeItem(row);
    }
    if (ListBox1->count() == 0) return;
    // The entry that moved up into the gap is selected, or the new last one: removing row 3 of 4
    // gives min(3, 2) = 2.
    const int next = std::min(row, ListBox1->count() - 1);
    SelectOnly(ListBox1, next);
    LoadConvertPreview(next);
}

void TForm9::suiButton5Click() {
    const int row = ListBox1->currentRow();
    if (row <= 0 || !ListBox1->item(row)->isSelected()) return;
    const QSignalBlocker blocker(ListBox1);
    // takeItem runs before insertItem, so the target row counts in the shortened list. The item
    // itself goes back in and must not be deleted.
    ListBox1->insertItem(row - 1, ListBox1->takeItem(row));
    SelectOnly(ListBox1, row - 1);
}

void TForm9::suiButton6Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || row + 1 >= ListBox1->count() || !ListBox1->item(row)->isSelected()) return;
    const QSignalBlocker blocker(ListBox1);
    // Taking row 1 moves the entry below it up to row 1, so inserting at row 2 puts the taken item
    // right after it.
    ListBox1->insertItem(row + 1, ListBox1->takeItem(row));
    SelectOnly(ListBox1, row + 1);
}

void TForm9::MenuItem2Click() {
    // suiButton7Click also calls this, to start the list afresh before it adds new drawings.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
}

// ---- Merge list ----

void TForm9::AddToMergeList(int at) {
    // Works as AddToConvertList does, with the ILDA box as source; a file may be in the merge list
    // more than once.
    const std::vector<std::string> names = SelectedNames(FileListBox3);
    const QSignalBlocker blocker(ListBox2);
    for (size_t i = 0; i < names.size(); ++i) ListBox2->insertItem(at + static_cast<int>(i), NewEntry(names[i]));
}

void TForm9::suiButton10Click() {
    if (!AnySelected(FileListBox3)) return;
    AddToMergeList(ListBox2->count());
    SelectOnly(ListBox2, ListBox2->count() - 1);
}

void TForm9::suiButton12Click() {
    if (FileListBox3->ItemIndex() < 0 || !AnySelected(FileListBox3)) return;
    if (ListBox2->count() == 0) {
        suiButton10Click();
        return;
    }
    int row = ListBox2->currentRow();
    if (row < 0) row = 0;
    const int before = ListBox2->count();
    AddToMergeList(row);
    const QSignalBlocker blocker(ListBox2);
    // Moves the current row with the entry it was on, as BitBtn15Click does, but NoUpdate leaves
    // the selection as it is. The difference in the counts is the number of names inserted.
    ListBox2->setCurrentRow(row + (ListBox2->count() - before), QItemSelectionModel::NoUpdate);
}

void TForm9::suiButton11Click() {
    const int row = ListBox2->currentRow();
    if (row < 0 || !AnySelected(ListBox2)) return;
    // When the current row is the last one, the row above is aimed at. In a list with one entry
    // this is -1, which SelectOnly turns into no selection.
    const int keep = row == ListBox2->count() - 1 ? row - 1 : row;
    {
        const QSignalBlocker blocker(ListBox2);
        // Runs from the end so that taking an item does not shift rows still to be visited.
        for (int i = ListBox2->count() - 1; i >= 0; --i)
            if (ListBox2->item(i)->isSelected()) delete ListBox2->takeItem(i);
    }
    // Several entries may have gone, so the row is limited again: with 5 entries, current row 2
    // and rows 1 and 2 removed, 3 remain and min(2, 2) = 2.
    SelectOnly(ListBox2, std::min(keep, ListBox2->count() - 1));
}

void TForm9::suiButton13Click() {
    const int row = ListBox2->currentRow();
    // Unlike the moves in the convert list, this needs a current row but not that it is selected.
    if (row <= 0) return;
    const QSignalBlocker blocker(ListBox2);
    ListBox2->insertItem(row - 1, ListBox2->takeItem(row));
    SelectOnly(ListBox2, row - 1);
}

void TForm9::suiButton14Click() {
    const int row = ListBox2->currentRow();
    if (row < 0 || row + 1 >= ListBox2->count()) return;
    const QSignalBlocker blocker(ListBox2);
    ListBox2->insertItem(row + 1, ListBox2->takeItem(row));
    SelectOnly(ListBox2, row + 1);
}

void TForm9::suiButton15Click() {
    const QSignalBlocker blocker(ListBox2);
    ListBox2->clear();
}

// ---- Conversions ----

namespace {

// What a conversion running as long work reports, and how it learns of a stop.
ConversionHooks HooksOf(WorkProgress& work) {
    // The hooks hold a reference to the job's WorkProgress, so they must not be kept beyond the
    // job that made them.
    ConversionHooks hooks;
    hooks.Progress = [&work](size_t done, size_t total) { work.Report(done, total); };
    hooks.StopRequested = [&work] { return work.StopRequested(); };
    return hooks;
}

}  // namespace

bool TForm9::RunConversion(const QAbstractButton* button, const std::function<void(WorkProgress&)>& job,
                           const std::function<void(size_t done, size_t total)>& progress) {
    // The conversions report nothing when they end: the status line reads as before.
    const QString before = Label18->text();
    // Restoring in a destructor puts the old status text back on a normal end, on a stop and when
    // the job raises.
    struct Restore {
        QLabel* label;
        QString text;
        ~Restore() { label->setText(text); }
    } restore{Label18, before};
    // The result tells callers whether the work ran to its end: suiButton7Click treats false as a
    // stop. Callers copy the values they need from the widgets into locals before coming here, and
    // their jobs work on those.
    return Work.Run(button->text().trimmed(), job, [this, &progress](size_t done, size_t total) {
        Label18->setText(QString("%1 / %2").arg(done).arg(total));
        if (progress) progress(done, total);
    });
}

void TForm9::WriteNumberedDrawingsListed(const QAbstractButton* button, const std::function<TFrameList()>& load,
                                         const std::string& prefix, std::vector<std::string>* listing) {
    // Folder and mask are read before the job starts, so the job itself does not ask the file box
    // for them.
    const std::string folder = FileListBox1->Folder();
    const std::string mask = FileListBox1->Mask();
    std::vector<std::string> written;  // filled by the job; read once it has ended
    int listed = 0;                    // names appended to the convert list so far
    const int first = ListBox1->count();
    const auto listUpTo = [&](size_t ready, size_t /*total*/) {
        const QSignalBlocker blocker(ListBox1);
        // Adds names up to the reported count. The index starts at 0 and the numbers at 1: with
        // listed at 1 and ready at 3, drawings 2 and 3 are appended.
        for (; static_cast<size_t>(listed) < ready; ++listed)
            ListBox1->addItem(NewEntry(NumberedDrawingName(prefix, listed + 1)));
    };
    // The list ends holding exactly the drawings written.
    const auto settle = [&] {
        // With first = 2 and 3 drawings written the list must end at 5 entries, so a sixth, listed
        // but not written, is removed from the end.
        const QSignalBlocker blocker(ListBox1);
        while (ListBox1->count() > first + static_cast<int>(written.size())) delete ListBox1->takeItem(ListBox1->count() - 1);
        // Covers reports that lag behind the writing: with first = 2, a count of 4 and 3 drawings
        // written, k starts at 2 and written[2] is added. This needs the entries before first to
        // stay in place during the job.
        for (size_t k = static_cast<size_t>(ListBox1->count() - first); k < written.size(); ++k)
            ListBox1->addItem(NewEntry(written[k]));
    };
    try {
        RunConversion(
            button,
            [&](WorkProgress& work) {
                const TFrameList frames = load();
                WriteNumberedDrawings(frames, folder, prefix, written, HooksOf(work));
                // Listed inside the job once the drawings are written, so the caller can refresh
                // the box without reading the folder again.
                if (listing) *listing = ListFolderFiles(folder, mask);
            },
            listUpTo);
    } catch (...) {
        // After a failure the drawings already on disk are still matched with the list, and then
        // the error goes on to the caller.
        settle();
        throw;
    }
    settle();
}

void TForm9::suiButton9Click() {
    // The same guard opens each conversion command: a click that arrives while a job is running is
    // ignored.
    if (Work.Running() || ListBox1->count() == 0) return;
    std::string name = TrimBlanks(suiEdit3->text().toStdString());
    if (name.empty()) return;
    name = WithExtensionIgnoringCase(name, ".ild");
    RequireLibraryName(name);
    const std::string target = JoinPath(FileListBox3->Folder(), name);
    // The question comes before the job starts, and any answer but yes leaves the existing image
    // untouched.
    if (FileExists(target) && AskYesNo("Image exit do you want to save?") != kAnswerYes) return;
    const std::string folder = FileListBox1->Folder();
    const std::vector<std::string> entries = ConvertListEntries();
    const int fillDistance = suiTrackBar1->value();
    // Empty until the conversion returns a result, which separates a stop from a finished
    // conversion, even one that returns a count of 0.
    std::optional<size_t> frames;
    // A failure raises here: the error is shown and nothing is focused as new.
    RunConversion(suiButton9, [&](WorkProgress& work) {
        frames = ConvertDrawingsToIlda(folder, entries, fillDistance, target, HooksOf(work));
    });
    if (!frames) return;  // stopped: nothing was written
    FileListBox3->Update();
    FocusByName(FileListBox3, name);
    if (IldaPreviewOn) LoadIldaPreview(target);
}

void TForm9::suiButton7Click() {
    if (Work.Running()) return;
    const int index = FileListBox3->ItemIndex();
    if (index < 0) return;
    const std::string entry = FileListBox3->Name(index);
    const std::string source = JoinPath(FileListBox3->Folder(), entry);
    if (!FileIsThere(source)) {
        FileListBox3->Update();
        return;
    }
    // For "a.ild" the base is "a", the list name "a.ilf" and the drawing prefix "a_Frames_". A
    // file called just ".ild" has an empty base and ends the command.
    const std::string base = WithoutLastFour(entry);
    if (base.empty()) return;
    const std::string listName = WithExtensionIgnoringCase(base, ".ilf");
    const std::string prefix = WithoutLastFour(listName) + "_Frames_";
    // The dialog writes the name's own bytes; the label shows them.
    Form22->FrameListName = listName;
    Form22->Label49->setText(ShownName(listName));
    if (FileExists(Form15->ProgramPath("Frames/" + listName)) &&
        AskYesNo("Frame list have exists,Replace it?") != kAnswerYes)
        return;
    TFrameList frames;
    bool readError = false;
    // The read error is noted in a flag and shown after the job, so no message box opens while the
    // file is being read.
    const bool read = RunConversion(suiButton7, [&](WorkProgress& work) {
        ConversionHooks hooks = HooksOf(work);
        hooks.ReadError = [&readError](const std::string&) { readError = true; };
        frames = IldaFileToFrames(source, hooks);
    });
    if (readError) ShowMessage(kIldaReadErrorMessage);
    if (!read) return;  // stopped while reading: the dialog is not shown
    // The frames must be in place before LoadIlfFrames, which makes the working copies and
    // thumbnails from them, and both must be done before the dialog opens.
    Form22->SourceFrames = std::move(frames);
    Form22->LoadIlfFrames();
    // The dialog ends with 1 once it has written the frame list. Drawings are made as well only if
    // its check box is set; otherwise the command is finished here.
    if (Form22->exec() != 1 || !Form22->CheckBox1->isChecked()) return;

    // The convert list is emptied first, so it ends up holding the drawings of this image and no
    // earlier entries.
    MenuItem2Click();
    std::vector<std::string> listing;  // the drawing folder once the drawings are written
    try {
        // The working frames outlive the closed dialog, because Form22 is merely hidden, and the
        // job takes its own copy of them.
        WriteNumberedDrawingsListed(suiButton7, [] { return Form22->WorkingFrames; }, prefix, &listing);
    } catch (...) {
        // The drawings written before the failure are listed; the error is shown.
        RefreshKeepingFocus(FileListBox1);
        throw;
    }
    RefreshKeepingFocus(FileListBox1, &listing);
}

void TForm9::suiButton16Click() {
    if (Work.Running() || ListBox2->count() == 0) return;
    std::string name = suiEdit4->text().toStdString();
    if (name.empty()) return;
    name = WithExtensionIgnoringCase(name, ".ild");
    RequireLibraryName(name);
    const std::string target = JoinPath(FileListBox3->Folder(), name);
    if (FileExists(target) && AskYesNo("ILDA exit do you want to save?") != kAnswerYes) return;
    const std::string folder = FileListBox3->Folder();
    // The list order is the order handed to the merge, and a name listed twice is passed twice.
    const std::vector<std::string> entries = MergeListEntries();
    std::optional<size_t> frames;
    size_t readErrors = 0;
    // Each source with a bad section is reported once the merge has ended, in list order.
    const auto showReadErrors = [&readErrors] {
        for (size_t i = 0; i < readErrors; ++i) ShowMessage(kIldaReadErrorMessage);
    };
    try {
        RunConversion(suiButton16, [&](WorkProgress& work) {
            ConversionHooks hooks = HooksOf(work);
            // Bad sections are counted, not shown, while the merge runs. Both the normal end and
            // the failure path then show one message for each.
            hooks.ReadError = [&readErrors](const std::string&) { ++readErrors; };
            frames = MergeIldaFiles(folder, entries, target, hooks);
        });
    } catch (...) {
        showReadErrors();
        throw;
    }
    showReadErrors();
    if (!frames) return;  // stopped: nothing was written
    FileListBox3->Update();
    // Focuses the merged file by name, since the update may have changed its row.
    FocusByName(FileListBox3, name);
    if (IldaPreviewOn) LoadIldaPreview(target);
}

void TForm9::suiButton2Click() {
    if (Work.Running()) return;
    const int index = FileListBox2->ItemIndex();
    if (index < 0) return;
    const std::string entry = FileListBox2->Name(index);
    const std::string path = ResolveCaseInsensitive(JoinPath(FileListBox2->Folder(), entry));
    // For "a.ilf" the drawings are named from the prefix "a_Frames_". They are appended to the
    // convert list, whose earlier entries stay.
    const std::string prefix = WithoutLastFour(entry) + "_Frames_";
    // Every line is parsed before anything is written: a bad field writes nothing.
    WriteNumberedDrawingsListed(
        suiButton2, [path] { return FramesOfFrameListLines(StringList::LoadFromFile(path)); }, prefix);
}

void TForm9::suiButton4Click() {
    if (Work.Running()) return;
    // A blank field is filled in visibly, so the user sees the name under which the list is saved.
    if (IsBlank(suiEdit1->text().toStdString())) suiEdit1->setText("newframe");
    const std::string name = WithExtensionIgnoringCase(suiEdit1->text().toStdString(), ".ilf");
    RequireLibraryName(name);
    const std::string folder = FileListBox1->Folder();
    const std::vector<std::string> entries = ConvertListEntries();
    const std::string target = Form15->ProgramPath("Frames/" + name);
    bool written = false;
    // The window's scratch drawing is the job's alone while it runs.
    RunConversion(suiButton4, [&](WorkProgress& work) {
        written = ConvertDrawingsToFrameList(folder, entries, target, FrameListDrawing, HooksOf(work));
    });
    // The flag stays false unless the conversion returns true, so the box of frame lists is read
    // again only when there is a new file to show.
    if (written) FileListBox2->Update();
}

}  // namespace vantoro
