/*
 * Builds an ordered list of drawing names by copying picks from a folder list into ListBox1, and
 * shows a preview for whichever list the operator moves through. FormCreate has to run before the
 * first preview, because it makes the canvas that ShowPreview paints on. The handlers that edit
 * ListBox1 block its signals, so an edit does not read a drawing file by itself. Both previews
 * share PreviewDrawing and PreviewBitmap, and each label receives its own pixmap of the result.
 * AddedNames gives the finished list in its current order.
 */
#include "segment_editor/windows/TForm23.h"

#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>

#include "core/files/DrawingFile.h"
#include "core/render/PointListDrawing.h"
#include "output/windows/MainWindow.h"
#include "platform/Paths.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Silently.h"
#include "platform/gui/ItemNames.h"
#include "output/windows/EditorWindowSupport.h"

namespace vantoro {

TForm23* Form23 = nullptr;

// Popup actions share their handlers with the buttons, except N3, which has no button connected.
// AttachPopup ties each menu to the list its actions work on.
TForm23::TForm23(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    AttachPopup(FileListBox1, suiPopupMenu1);
    AttachPopup(ListBox1, suiPopupMenu2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm23::Button3Click));
    connect(N1, &QAction::triggered, this, Guarded(this, &TForm23::Button3Click));
    connect(BitBtn15, &QPushButton::clicked, this, Guarded(this, &TForm23::Button4Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm23::Button4Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm23::N3Click));
    connect(suiButton5, &QPushButton::clicked, this, Guarded(this, &TForm23::Button5Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm23::Button5Click));
    connect(suiButton6, &QPushButton::clicked, this, Guarded(this, &TForm23::Button6Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &TForm23::Button6Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm23::Button7Click));
    connect(N6, &QAction::triggered, this, Guarded(this, &TForm23::Button7Click));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm23::Button8Click));
    connect(N7, &QAction::triggered, this, Guarded(this, &TForm23::Button8Click));
    // The lists change their current entry by code silently: only the operator previews.
    connect(FileListBox1, &QListWidget::currentRowChanged, this,
            [this](int) { RunGuarded([this] { FileListBox1Change(); }); });
    // An added drawing is previewed on every click of its entry, also of the entry already
    // current, and when the keys move to it. (A click that moves to another entry previews
    // it as it becomes current and again as the click ends; both show the same drawing.)
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int) { RunGuarded([this] { ListBox1Click(); }); });
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem*) { RunGuarded([this] { ListBox1Click(); }); });
}

TForm23::~TForm23() = default;

void TForm23::FormCreate() {
    PreviewDrawing.clear();
    // A new QImage has undefined pixels, hence the fill. ShowPreview blackens this same canvas
    // again before each drawing.
    PreviewBitmap = QImage(128, 128, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    FileListBox1->SetFolder(Form15->ProgramPath("Drawing"));
    if (FileListBox1->Count() > 0) FileListBox1->SetItemIndex(0);
}

void TForm23::Button1Click() { done(1); }

void TForm23::Button2Click() { done(2); }

// QDialog's own reject would end with 0; this override keeps the answers to 1 and 2.
void TForm23::reject() { done(2); }

std::vector<std::string> TForm23::AddedNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < ListBox1->count(); ++i) names.push_back(ItemName(ListBox1->item(i)));
    return names;
}

// Walks the rows from the top, so the order in which files were clicked does not matter: picking
// row 5 and then row 2 gives row 2 first.
std::vector<std::string> TForm23::SelectedFileNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < FileListBox1->Count(); ++i)
        if (FileListBox1->item(i)->isSelected()) names.push_back(FileListBox1->Name(i));
    return names;
}

// Names already in ListBox1 are added again, so one drawing can appear several times. The last
// name added becomes the current entry.
void TForm23::Button3Click() {
    const std::vector<std::string> names = SelectedFileNames();
    if (names.empty()) return;
    const QSignalBlocker block(ListBox1);
    for (const std::string& name : names) ListBox1->addItem(NewNameItem(name));
    SetItemIndexSilently(ListBox1, ListBox1->count() - 1);
}

void TForm23::Button4Click() {
    // With no current entry currentRow is -1, raised here to 0, so the names go to the top; this
    // also serves an empty list.
    const int p = std::max(0, ListBox1->currentRow());
    const std::vector<std::string> names = SelectedFileNames();
    if (names.empty()) return;
    const QSignalBlocker block(ListBox1);
    // With p = 2 and two names, they land in rows 2 and 3 and the old row 2 moves to row 4.
    for (size_t i = 0; i < names.size(); ++i) ListBox1->insertItem(p + static_cast<int>(i), NewNameItem(names[i]));
    SetItemIndexSilently(ListBox1, p);
}

void TForm23::Button5Click() {
    const int i = ListBox1->currentRow();
    if (i <= 0) return;
    const QSignalBlocker block(ListBox1);
    // takeItem runs before insertItem, as its argument, so the target counts rows without the
    // moved entry. Rows above i keep their numbers, which makes i - 1 the place before the upper
    // neighbour.
    ListBox1->insertItem(i - 1, ListBox1->takeItem(i));
    SetItemIndexSilently(ListBox1, i - 1);
}

void TForm23::Button6Click() {
    const int i = ListBox1->currentRow();
    if (i < 0 || i >= ListBox1->count() - 1) return;
    const QSignalBlocker block(ListBox1);
    // Once the entry is taken, its lower neighbour has slid up to row i, so i + 1 lies just behind
    // it. Moving row 1 of four: the neighbour becomes row 1 and the entry returns as row 2.
    ListBox1->insertItem(i + 1, ListBox1->takeItem(i));
    SetItemIndexSilently(ListBox1, i + 1);
}

void TForm23::Button7Click() {
    const int i = ListBox1->currentRow();
    if (i < 0) return;
    const QSignalBlocker block(ListBox1);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(i);
    // The cursor stays on the same row, now the following entry. Removing row 4 of five leaves
    // four entries, and min(4, 3) picks row 3; an emptied list gets -1.
    SetItemIndexSilently(ListBox1, ListBox1->count() == 0 ? -1 : std::min(i, ListBox1->count() - 1));
}

void TForm23::Button8Click() {
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
}

// Remembers the current file by name, since reading the folder again can shift the rows. If that
// name is gone the first file becomes current, or none (-1) when the folder is empty.
void TForm23::N3Click() {
    const int current = FileListBox1->ItemIndex();
    const std::string name = current >= 0 ? FileListBox1->Name(current) : std::string();
    FileListBox1->Update();
    int index = name.empty() ? -1 : FileListBox1->IndexOfName(name);
    if (index < 0 && FileListBox1->Count() > 0) index = 0;
    FileListBox1->SetItemIndex(index);
}

void TForm23::FileListBox1Change() {
    const std::string path = FileListBox1->FileName();
    if (!path.empty()) ShowPreview(path, Image1, Label3);
}

void TForm23::ListBox1Click() {
    const int i = ListBox1->currentRow();
    if (i < 0) return;
    const std::string name = ItemName(ListBox1->item(i));
    // A name that would leave the folder counts as a missing file.
    ShowPreview(IsSafeLibraryName(name) ? JoinPath(FileListBox1->Folder(), name) : std::string(), Image2, Label4);
}

void TForm23::ShowPreview(const std::string& path, QLabel* image, QLabel* count) {
    if (!path.empty() && FileExists(ResolveCaseInsensitive(path))) {
        // Read into a local first: if the reader throws, PreviewDrawing still holds the drawing
        // read before.
        TDrawing read;
        ReadDrawingFile(path, read, 1);
        PreviewDrawing = std::move(read);
    }
    PreviewBitmap.fill(Qt::black);
    int points = 0;
    for (const TDrawObject& object : PreviewDrawing) {
        TDrawObject copy = object;  // the drawing routine may drop erased points from it
        DrawPointList(PreviewBitmap, copy, 0, 2);
        // Counts the original object, not the copy, so points the drawing routine drops still
        // belong to the total.
        points += static_cast<int>(object.size());
    }
    count->setText(QString::number(points));
    image->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

}  // namespace vantoro
