#include "segment_editor/windows/TForm20.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <array>
#include <optional>
#include <vector>

#include "core/render/ColorTable.h"
#include "output/windows/MainWindow.h"
#include "output/windows/PaletteCellDelegate.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"
#include "platform/StringList.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ItemNames.h"
#include "platform/gui/Silently.h"
#include "platform/gui/Text8.h"
#include "segment_editor/EffectFiles.h"

namespace vantoro {

TForm20* Form20 = nullptr;

namespace {
// Add and Insert buttons of the tabs, in tab order.
constexpr int kAddButtonNumbers[TForm20::kStepKinds] = {9, 5, 7, 3, 11, 13, 15, 17, 19, 27, 30, 31, 33, 35};
constexpr int kInsertButtonNumbers[TForm20::kStepKinds] = {10, 6, 8, 4, 12, 14, 16, 18, 20, 28, 29, 32, 34, 36};
// Value label of TrackBar1..TrackBar20.
constexpr int kValueLabelNumbers[20] = {19, 22, 25, 28, 31, 34, 35, 38, 41, 42,
                                        45, 48, 49, 52, 55, 58, 68, 71, 74, 77};

constexpr int kPaletteRows = 64;
constexpr int kPaletteColumns = 4;
constexpr int kPaletteColumnWidth = 30;
constexpr int kValueMax = 255;

// One step kind: its key literal, the track bars of its values (0-based, in the order
// written) and the descriptions its Add and Insert buttons write.
struct StepKind {
    const char* Key;
    std::array<int, 3> Bars;
    int BarCount;
    const char* AddDescription;
    const char* InsertDescription;
};

constexpr StepKind kKinds[TForm20::kStepKinds] = {
    {"hb:", {0}, 1, "(horizontal move)", "(horizontal move)"},
    {"vb:", {1}, 1, "(vertical move)", "(vertical move)"},
    // Add writes a blank before the closing parenthesis; the step line is the same.
    {"hr:", {2}, 1, "(horizontal rotate )", "(horizontal rotate)"},
    {"vr:", {3}, 1, "(vertical rotate)", "(vertical rotate)"},
    {"hs:", {4}, 1, "(horizontal strech)", "(horizontal strech)"},
    {"vs:", {5}, 1, "(vertical strech)", "(vertical strech)"},
    {"ro:", {6, 7, 8}, 3, "(rotate)", "(rotate)"},
    {"sd:", {9, 10, 11}, 3, "(Slow draw)", "(Slow draw)"},
    {"zoom:", {12, 13, 14}, 3, "(zoom)", "(zoom)"},
    {"co:", {15}, 1, "(color)", "(color)"},
    {"upm:", {16}, 1, "(Up)", "(Up)"},
    {"downm:", {17}, 1, "(Down)", "(Down)"},
    {"leftm:", {18}, 1, "(Left)", "(Left)"},
    {"rightm:", {19}, 1, "(Right)", "(Right)"},
};

int PaletteIndexOfCell(int column, int row) { return column * kPaletteRows + row; }

}  // namespace

TForm20::TForm20(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    for (int i = 0; i < 20; ++i) {
        TrackBars[i] = findChild<QSlider*>(QStringLiteral("TrackBar%1").arg(i + 1));
        ValueLabels[i] = findChild<QLabel*>(QStringLiteral("Label%1").arg(kValueLabelNumbers[i]));
    }
    for (int i = 0; i < 16; ++i) ValueEdits[i] = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 2));
    for (int k = 0; k < kStepKinds; ++k) {
        AddButtons[k] = findChild<QPushButton*>(QStringLiteral("Button%1").arg(kAddButtonNumbers[k]));
        InsertButtons[k] = findChild<QPushButton*>(QStringLiteral("Button%1").arg(kInsertButtonNumbers[k]));
    }

    // Enter in an edit is the edit's own key: no button of the dialog is pressed by it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Panel1->setAutoFillBackground(true);

    for (int k = 0; k < kStepKinds; ++k) {
        connect(AddButtons[k], &QPushButton::clicked, this, Guarded([this, k] { AddStepClick(k); }));
        connect(InsertButtons[k], &QPushButton::clicked, this, Guarded([this, k] { InsertStepClick(k); }));
    }
    connect(Button21, &QPushButton::clicked, this, Guarded(this, &TForm20::Button21Click));
    connect(Button22, &QPushButton::clicked, this, Guarded(this, &TForm20::Button22Click));
    connect(Button23, &QPushButton::clicked, this, Guarded(this, &TForm20::Button23Click));
    connect(Button24, &QPushButton::clicked, this, Guarded(this, &TForm20::Button24Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm20::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm20::Button2Click));
    connect(Button25, &QPushButton::clicked, this, Guarded(this, &TForm20::Button25Click));
    connect(Button26, &QPushButton::clicked, this, Guarded(this, &TForm20::Button26Click));

    // A track bar shows its position whenever it changes: by the mouse, the keys, "Select" or
    // its edit.
    for (int i = 0; i < 20; ++i)
        connect(TrackBars[i], &QSlider::valueChanged, this, Guarded([this, i] { TrackBarChange(i); }));
    for (int i = 0; i < 16; ++i) {
        ValueEdits[i]->installEventFilter(this);
        connect(ValueEdits[i], &QLineEdit::returnPressed, this, Guarded([this, i] { ValueEditExit(i); }));
    }

    suiDrawGrid1->setItemDelegate(new PaletteCellDelegate(
        [this](QPainter& painter, int col, int row, const QRect& rect) { suiDrawGrid1DrawCell(painter, col, row, rect); },
        suiDrawGrid1));
    for (int column = 0; column < kPaletteColumns; ++column) suiDrawGrid1->setColumnWidth(column, kPaletteColumnWidth);
    connect(suiDrawGrid1, &QTableWidget::currentCellChanged, this, Guarded([this](int row, int column, int, int) {
                if (row >= 0 && column >= 0) suiDrawGrid1SelectCell(column, row);
            }));
}

TForm20::~TForm20() = default;

void TForm20::FormCreate() {
    {
        const QSignalBlocker block(suiDrawGrid1);
        suiDrawGrid1->setCurrentCell(4, 0);
    }
    suiDrawGrid1SelectCell(0, 4);
    SelectedColorIndex = 4;
}

// --- Palette -------------------------------------------------------------------------------

void TForm20::suiDrawGrid1DrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect) const {
    const auto index = static_cast<uint8_t>(PaletteIndexOfCell(ACol, ARow) & 0xFF);
    painter.fillRect(rect, QColor::fromRgb(PaletteRgb(index)));
}

void TForm20::suiDrawGrid1SelectCell(int ACol, int ARow) {
    if (ACol < 0 || ACol >= kPaletteColumns || ARow < 0 || ARow >= kPaletteRows) return;
    SelectedColorIndex = PaletteIndexOfCell(ACol, ARow);
    const auto index = static_cast<uint8_t>(SelectedColorIndex);
    const TPaletteRgb& rgb = ColorTable[index];
    Label14->setText(QString::number(SelectedColorIndex));
    Label11->setText(QString::number(rgb.Red));
    Label12->setText(QString::number(rgb.Green));
    Label13->setText(QString::number(rgb.Blue));
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(PaletteRgb(index)));
    Panel1->setPalette(palette);
}

void TForm20::Button1Click() { TrackBars[9]->setValue(SelectedColorIndex); }
void TForm20::Button2Click() { TrackBars[10]->setValue(SelectedColorIndex); }

// --- Step list -----------------------------------------------------------------------------

int TForm20::SelectedLine() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    return item && item->isSelected() ? ListBox1->currentRow() : -1;
}

void TForm20::SelectLine(int line) { SetItemIndexSilently(ListBox1, line); }

QString TForm20::StepDisplayLineOf(int kind, bool forAdd) const {
    const StepKind& k = kKinds[kind];
    std::vector<int> values;
    for (int b = 0; b < k.BarCount; ++b) values.push_back(TrackBars[k.Bars[b]]->value());
    return QString::fromStdString(
        StepDisplayLine(k.Key, values, forAdd ? k.AddDescription : k.InsertDescription));
}

void TForm20::AddStepClick(int kind) {
    if (kind < 0 || kind >= kStepKinds) return;
    ListBox1->addItem(StepDisplayLineOf(kind, true));
    if (SelectedLine() < 0) SelectLine(0);
}

void TForm20::InsertStepClick(int kind) {
    if (kind < 0 || kind >= kStepKinds) return;
    const QString line = StepDisplayLineOf(kind, false);
    const int selected = SelectedLine();
    if (selected < 0) {
        ListBox1->insertItem(0, line);
        SelectLine(0);
        return;
    }
    // The new line stands before the selected one, which stays selected.
    ListBox1->insertItem(selected, line);
}

void TForm20::Button21Click() {
    const int selected = SelectedLine();
    if (selected < 1) return;
    QListWidgetItem* item = ListBox1->takeItem(selected);
    ListBox1->insertItem(selected - 1, item);
    SelectLine(selected - 1);
}

void TForm20::Button22Click() {
    const int selected = SelectedLine();
    if (selected < 0 || selected >= ListBox1->count() - 1) return;
    QListWidgetItem* item = ListBox1->takeItem(selected);
    ListBox1->insertItem(selected + 1, item);
    SelectLine(selected + 1);
}

void TForm20::Button23Click() {
    const int selected = SelectedLine();
    if (selected < 0) return;
    delete ListBox1->takeItem(selected);
    SelectLine(selected < ListBox1->count() ? selected : ListBox1->count() - 1);
}

void TForm20::Button24Click() { ListBox1->clear(); }

// --- Track bars and value edits --------------------------------------------------------------

void TForm20::TrackBarChange(int i) {
    const QString position = QString::number(TrackBars[i]->value());
    ValueLabels[i]->setText(position);
    if (i < 16) SetTextSilently(ValueEdits[i], position);
}

bool TForm20::ValueEditKeyPress(QChar key) {
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\r') ||
           key == QLatin1Char('\b');
}

void TForm20::ValueEditExit(int i) {
    QLineEdit* edit = ValueEdits[i];
    const std::string text = ToText8(edit->text());
    if (text.empty()) {
        TrackBarChange(i);
        return;
    }
    // Only pasted text can be no number: the conversion error leaves the track bar as it is.
    const int32_t value = StrToInt(text);
    if (value > kValueMax) {
        TrackBarChange(i);
        return;
    }
    TrackBars[i]->setValue(value);
    TrackBarChange(i);
}

bool TForm20::eventFilter(QObject* watched, QEvent* event) {
    int edit = -1;
    for (int i = 0; i < 16 && edit < 0; ++i)
        if (watched == ValueEdits[i]) edit = i;
    if (edit < 0) return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Tab moves the focus; Enter takes the value; Delete, the arrows, Home and End edit
        // without typing a character (X11 gives Delete the text "\x7f", so the key decides, not
        // its text).
        switch (key.key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Delete: return false;
            default: break;
        }
        const QString text = key.text();
        if (text.isEmpty()) return false;
        return !ValueEditKeyPress(text.at(0));
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving the edit for another control; not the window going inactive or a menu
        // opening, after which the focus comes back.
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason)
            RunGuarded([this, edit] { ValueEditExit(edit); });
    }
    return false;
}

// --- Ok and cancel ---------------------------------------------------------------------------

void TForm20::Button25Click() {
    const std::string typed = NameShownAs(Edit1->text(), EditedName);
    if (typed.empty()) {
        ShowMessage(QStringLiteral("请输入文件名"));
        return;
    }
    const std::optional<EffectFileTarget> target = EffectFileTargetFor(typed);
    if (!target) {
        ShowMessage(QStringLiteral("effect name not allowed: ") + Edit1->text());
        return;
    }
    // An effect file of that name in another letter case is the same file, as on a
    // case-insensitive file system: it is the one asked about and replaced.
    const std::string path = ResolveCaseInsensitive(JoinPath(Form15->ProgramPath("Effect"), target->FileName));
    const QString shownName = ShownName(target->BaseName);
    if (FileExists(path) && AskYesNo(QStringLiteral("effect Exit,change?")) != kAnswerYes) {
        SetTextSilently(Edit1, shownName);
        EditedName = target->BaseName;
        done(2);
        return;
    }

    StringList steps;
    for (int i = 0; i < ListBox1->count(); ++i) steps.Add(StepLineOf(ToText8(ListBox1->item(i)->text())));
    // The whole file goes through a temporary file: a failed write keeps the old file and
    // the dialog open.
    WriteFileAtomic(path, EffectFileLines(target->BaseName, steps).Text());
    SetTextSilently(Edit1, shownName);
    EditedName = target->BaseName;
    done(1);
}

void TForm20::Button26Click() { done(2); }

void TForm20::reject() { done(2); }

}  // namespace vantoro
