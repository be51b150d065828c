// Picture edit's tools, keys, immediate commands, palette grid, number settings and the menu
// entries that lead to them. The work itself is done by the widget-free functions of
// picture_editor/commands; this file connects them to the window's controls.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <limits>

#include "core/render/ColorTable.h"
#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/PaletteCellDelegate.h"
#include "picture_editor/commands/EditorKeys.h"
#include "picture_editor/commands/EditorTools.h"
#include "picture_editor/commands/NumberSettings.h"
#include "picture_editor/commands/PaletteGrid.h"
#include "picture_editor/commands/SelectionCommands.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The virtual-key code of a key event: Esc and the letters; 0 for every other key.
int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Escape) return kVirtualKeyEscape;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // Qt's letter keys are the capitals
    return 0;
}

// The window's handlers of each tool, by tool code.
struct ToolHandlers {
    int32_t Code;
    void (TForm1::*Button)();
    void (TForm1::*MenuItem)();
};

constexpr std::array<ToolHandlers, 18> kToolHandlers{{
    {EditorTool::Line, &TForm1::BitBtn27Click, &TForm1::N5Click},
    {EditorTool::MultiPointLine, &TForm1::suiButton12Click, &TForm1::N6Click},
    {EditorTool::Arc, &TForm1::suiButton14Click, &TForm1::A2Click},
    {EditorTool::Ellipse, &TForm1::suiButton15Click, &TForm1::C2Click},
    {EditorTool::Rectangle, &TForm1::suiButton16Click, &TForm1::N7Click},
    {EditorTool::MultiPointRectangle, &TForm1::suiButton17Click, &TForm1::E1Click},
    {EditorTool::Polygon, &TForm1::suiButton18Click, &TForm1::P1Click},
    {EditorTool::MultiPointPolygon, &TForm1::suiButton19Click, &TForm1::O2Click},
    {EditorTool::Point, &TForm1::suiButton13Click, &TForm1::K1Click},
    {EditorTool::SelectPoints, &TForm1::suiButton21Click, &TForm1::N16Click},
    {EditorTool::SelectObjects, &TForm1::suiButton22Click, &TForm1::O3Click},
    {EditorTool::MovePoint, &TForm1::BitBtn12Click, &TForm1::H1Click},
    {EditorTool::AddPoint, &TForm1::BitBtn13Click, &TForm1::J1Click},
    {EditorTool::LineColour, &TForm1::BitBtn15Click, &TForm1::L1Click},
    {EditorTool::LineBlanking, &TForm1::suiButton23Click, &TForm1::B2Click},
    {EditorTool::MoveSelection, &TForm1::suitempBitBtn7Click, &TForm1::N18Click},
    {EditorTool::ScaleSelection, &TForm1::BitBtn8Click, &TForm1::X1Click},
    {EditorTool::Dropper, &TForm1::suiButton29Click, &TForm1::D2Click},
}};

// The button handler of each immediate command; its menu item calls the same handler.
struct CommandHandler {
    ImmediateCommand Command;
    void (TForm1::*Button)();
};

constexpr std::array<CommandHandler, 11> kCommandHandlers{{
    {ImmediateCommand::SelectAll, &TForm1::suiButton28Click},
    {ImmediateCommand::CancelSelection, &TForm1::suiButton24Click},
    {ImmediateCommand::Erase, &TForm1::BitBtn14Click},
    {ImmediateCommand::HorizontalMirror, &TForm1::suitempBitBtn17Click},
    {ImmediateCommand::VerticalMirror, &TForm1::suitempBitBtn18Click},
    {ImmediateCommand::SelectionBlanking, &TForm1::suiButton25Click},
    {ImmediateCommand::SelectionColour, &TForm1::BitBtn29Click},
    {ImmediateCommand::Rainbow, &TForm1::suiButton34Click},
    {ImmediateCommand::BackgroundColour, &TForm1::suiButton26Click},
    {ImmediateCommand::BlankingColour, &TForm1::suiButton27Click},
    {ImmediateCommand::ShowPoints, &TForm1::suiButton20Click},
}};

// A coordinate of the text's 0..255 square at the canvas's twice scale (no overflow below).
int32_t Doubled(int32_t value) {
    return static_cast<int32_t>(std::max<int64_t>(int64_t{value} * 2, std::numeric_limits<int32_t>::min()));
}

// Sets the tool of a code and writes its button hint.
void ChooseTool(TForm1& form, int32_t code) {
    const ToolEntry* tool = FindToolByCode(code);
    if (code != form.Tool) form.EndMoveOrScale();
    form.Tool = code;
    form.Label1->setText(Text(tool->Hint));
}

// Runs an immediate command and then does what its row asks: redraw, undo step, message.
void RunCommand(TForm1& form, ImmediateCommand command) {
    EditorDocument document{form.Drawing,        form.Selection,       form.CurrentColor, form.BackColorIndex,
                            form.BlankColorIndex, form.ShowPoints, form.CopyObjects};
    const CommandOutcome outcome = RunImmediateCommand(command, document);
    if (outcome.RecordUndo && outcome.Timing == UndoTiming::BeforeRedraw) form.RecordUndoStep();
    form.RedrawCanvas();
    if (outcome.RecordUndo && outcome.Timing == UndoTiming::AfterRedraw) form.RecordUndoStep();
    if (outcome.HasMessage) form.Label1->setText(QString::fromStdString(outcome.Message));
}

// Applies a number edit's text to its field and spinner. A text that is no integer raises
// ConvertError before anything changes.
void ApplyNumberEdit(QLineEdit* edit, QSpinBox* spinner, int32_t& value, NumberRange range) {
    const AppliedNumber applied = ApplyNumberText(edit->text().toStdString(), value, range);
    value = applied.Value;
    const QString shown = QString::fromStdString(applied.EditText);
    if (edit->text() != shown) edit->setText(shown);
    if (applied.MoveSpinner) {
        const QSignalBlocker block(spinner);
        spinner->setValue(applied.SpinnerPosition);
    }
}

// The window's keyboard preview and the number edits' key filters and exits. Installed on the
// application, so that it sees a key before the focused control does.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(TForm1* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: return KeyPress(watched, static_cast<QKeyEvent&>(*event));
            case QEvent::FocusOut: FocusOut(watched, static_cast<QFocusEvent&>(*event)); return false;
            default: return false;
        }
    }

private:
    bool KeyPress(QObject* watched, QKeyEvent& event) {
        // A key goes to the window's focused control, or to the window when none has the focus;
        // a key that control leaves travels on to its parents, which must not see it again.
        QWidget* first = form_->focusWidget() ? form_->focusWidget() : form_;
        if (watched == first) {
            if (const int key = VirtualKeyOf(event)) RunGuarded([&] { form_->FormKeyDown(key); });
        }
        if (watched != form_->Edit2 && watched != form_->Edit1) return false;
        // Tab still moves the focus.
        if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return false;
        // Delete and the arrows, Home and End edit without typing a character. X11 gives Delete
        // the text "\x7f", which the digit filter would swallow: the key decides, not its text.
        if (event.key() == Qt::Key_Delete) return false;
        const QString text = event.text();
        if (text.isEmpty()) return false;  // arrows, Home: no character
        const bool passes = watched == form_->Edit2 ? form_->Edit2KeyPress(text.at(0)) : form_->Edit1KeyPress(text.at(0));
        return !passes;
    }

    void FocusOut(QObject* watched, const QFocusEvent& event) {
        // Leaving the edit for another control of the window; not the window going inactive
        // or a menu opening (with the mouse or from the keyboard), after which the focus
        // comes back to the edit.
        const Qt::FocusReason reason = event.reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            reason == Qt::MenuBarFocusReason)
            return;
        if (watched == form_->Edit2) RunGuarded([this] { form_->Edit2Exit(); });
        if (watched == form_->Edit1) RunGuarded([this] { form_->Edit1Exit(); });
    }

    TForm1* form_;
};

}  // namespace

void TForm1::ConnectToolsAndCommands() {
    for (const ToolHandlers& handlers : kToolHandlers) {
        const ToolEntry* tool = FindToolByCode(handlers.Code);
        auto* button = findChild<QPushButton*>(Text(tool->Button));
        auto* item = findChild<QAction*>(Text(tool->MenuItem));
        if (button) connect(button, &QPushButton::clicked, this, Guarded(this, handlers.Button));
        if (item) connect(item, &QAction::triggered, this, Guarded(this, handlers.MenuItem));
    }
    // The immediate commands act on the selection and redraw: each ends a move or scale first.
    for (const CommandHandler& handler : kCommandHandlers) {
        const CommandEntry& entry = CommandEntryOf(handler.Command);
        auto* button = findChild<QPushButton*>(Text(entry.Button));
        auto* item = findChild<QAction*>(Text(entry.MenuItem));
        if (button) ConnectPointCommand(button, handler.Button);
        if (item) ConnectPointCommand(item, handler.Button);
    }

    connect(suiCheckBox1, &QCheckBox::clicked, this, Guarded([this] { suiCheckBox1Click(); }));
    connect(N23, &QAction::triggered, this, Guarded([this] { N23Click(); }));
    connect(BitBtn22, &QPushButton::clicked, this, Guarded([this] { BitBtn22Click(); }));
    connect(N14, &QAction::triggered, this, Guarded([this] { N14Click(); }));

    // Palette grid: a cell chosen with the mouse or the keyboard; clicking the current cell
    // again chooses it again (the dropper may have changed the colour since).
    suiDrawGrid1->setItemDelegate(new PaletteCellDelegate(
        [this](QPainter& painter, int col, int row, const QRect& rect) { suiDrawGrid1DrawCell(painter, col, row, rect); },
        suiDrawGrid1));
    for (int column = 0; column < kPaletteGridColumns; ++column)
        suiDrawGrid1->setColumnWidth(column, kPaletteGridColumnWidth);
    connect(suiDrawGrid1, &QTableWidget::currentCellChanged, this, Guarded([this](int row, int column, int, int) {
                if (row >= 0 && column >= 0) suiDrawGrid1SelectCell(column, row);
            }));
    connect(suiDrawGrid1, &QTableWidget::cellClicked, this,
            Guarded([this](int row, int column) { suiDrawGrid1SelectCell(column, row); }));
    {
        // The grid always has a current cell; until the create handler runs it is the green
        // of index 4, as the create handler sets it.
        const QSignalBlocker block(suiDrawGrid1);
        suiDrawGrid1->setCurrentCell(4, 0);
    }
    ShowCurrentColour();

    // Number edits: Enter applies the text (leaving the edit does too, see KeyPreview).
    connect(Edit2, &QLineEdit::returnPressed, this, Guarded([this] { Edit2Exit(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, Guarded([this] { Edit1Exit(); }));
    // A click on a spinner arrow, also at the end of its range (UpDownSpinner.h).
    UpDown2->SetOnClick([this] { RunGuarded([this] { UpDown2Click(); }); });
    UpDown1->SetOnClick([this] { RunGuarded([this] { UpDown1Click(); }); });

    // The key preview sees every key of the application while this window is active. It is a
    // child of the window; the window's destructor removes it first (see kKeyPreviewName).
    auto* preview = new KeyPreview(this);
    preview->setObjectName(QString::fromLatin1(kKeyPreviewName));
    qApp->installEventFilter(preview);
}

// --- Keys ----------------------------------------------------------------------------------

void TForm1::FormKeyDown(int virtualKey) {
    const KeyCommand command = KeyCommandFor(virtualKey);
    switch (command.Action) {
        case KeyAction::None: return;
        case KeyAction::SelectTool:
            if (command.Tool->Code != Tool) EndMoveOrScale();
            Tool = command.Tool->Code;
            Label1->setText(Text(command.Tool->KeyHint));
            return;
        case KeyAction::Cancel:
            // The clicks of a figure under construction stay pending; a move or scale under
            // way puts its points back.
            EndMoveOrScale();
            ReleaseSelection(Drawing, Selection);
            RedrawCanvas();
            Tool = EditorTool::None;
            ReleaseCursorClip();
            Label1->setText(Text(kEscapeKeyHint));
            return;
        case KeyAction::Erase:
            EndMoveOrScale();
            EraseSelection(Drawing, Selection);
            RecordUndoStep();
            RedrawCanvas();
            Label1->setText(Text(kEraseKeyHint));
            return;
        case KeyAction::Text:
            Label1->setText(Text(kTextKeyHint));
            ShowWindow(RegisteredWindow(WindowId::TextEdit));
            return;
        case KeyAction::Undo:
            if (UndoIndex <= 0) {
                Label1->setText(Text(kUndoKeyRefused));
                return;
            }
            Label1->setText(Text(kUndoKeyDone));
            ClearSelection(Selection);
            PendingClicks.clear();
            --UndoIndex;
            RestoreUndoStep(UndoIndex);
            RedrawCanvas();
            return;
    }
}

// --- Tool buttons and their menu items -----------------------------------------------------

void TForm1::BitBtn27Click() { ChooseTool(*this, EditorTool::Line); }
void TForm1::suiButton12Click() { ChooseTool(*this, EditorTool::MultiPointLine); }
void TForm1::suiButton14Click() { ChooseTool(*this, EditorTool::Arc); }
void TForm1::suiButton15Click() { ChooseTool(*this, EditorTool::Ellipse); }
void TForm1::suiButton16Click() { ChooseTool(*this, EditorTool::Rectangle); }
void TForm1::suiButton17Click() { ChooseTool(*this, EditorTool::MultiPointRectangle); }
void TForm1::suiButton18Click() { ChooseTool(*this, EditorTool::Polygon); }
void TForm1::suiButton19Click() { ChooseTool(*this, EditorTool::MultiPointPolygon); }
void TForm1::suiButton13Click() { ChooseTool(*this, EditorTool::Point); }
void TForm1::suiButton21Click() { ChooseTool(*this, EditorTool::SelectPoints); }
void TForm1::suiButton22Click() { ChooseTool(*this, EditorTool::SelectObjects); }
void TForm1::BitBtn12Click() { ChooseTool(*this, EditorTool::MovePoint); }
void TForm1::BitBtn13Click() { ChooseTool(*this, EditorTool::AddPoint); }
void TForm1::BitBtn15Click() { ChooseTool(*this, EditorTool::LineColour); }
void TForm1::suiButton23Click() { ChooseTool(*this, EditorTool::LineBlanking); }
void TForm1::suitempBitBtn7Click() { ChooseTool(*this, EditorTool::MoveSelection); }
void TForm1::BitBtn8Click() { ChooseTool(*this, EditorTool::ScaleSelection); }
void TForm1::suiButton29Click() { ChooseTool(*this, EditorTool::Dropper); }

void TForm1::N5Click() { BitBtn27Click(); }
void TForm1::N6Click() { suiButton12Click(); }
void TForm1::A2Click() { suiButton14Click(); }
void TForm1::C2Click() { suiButton15Click(); }
void TForm1::N7Click() { suiButton16Click(); }
void TForm1::E1Click() { suiButton17Click(); }
void TForm1::P1Click() { suiButton18Click(); }
void TForm1::O2Click() { suiButton19Click(); }
void TForm1::K1Click() { suiButton13Click(); }
void TForm1::N16Click() { suiButton21Click(); }
void TForm1::O3Click() { suiButton22Click(); }
void TForm1::H1Click() { BitBtn12Click(); }
void TForm1::J1Click() { BitBtn13Click(); }
void TForm1::L1Click() { BitBtn15Click(); }
void TForm1::B2Click() { suiButton23Click(); }
void TForm1::N18Click() { suitempBitBtn7Click(); }
void TForm1::X1Click() { BitBtn8Click(); }
void TForm1::D2Click() { suiButton29Click(); }

// --- Immediate commands --------------------------------------------------------------------

void TForm1::suiButton28Click() { RunCommand(*this, ImmediateCommand::SelectAll); }
void TForm1::suiButton24Click() { RunCommand(*this, ImmediateCommand::CancelSelection); }
void TForm1::BitBtn14Click() { RunCommand(*this, ImmediateCommand::Erase); }
void TForm1::suitempBitBtn17Click() { RunCommand(*this, ImmediateCommand::HorizontalMirror); }
void TForm1::suitempBitBtn18Click() { RunCommand(*this, ImmediateCommand::VerticalMirror); }
void TForm1::suiButton25Click() { RunCommand(*this, ImmediateCommand::SelectionBlanking); }
void TForm1::BitBtn29Click() { RunCommand(*this, ImmediateCommand::SelectionColour); }
void TForm1::suiButton34Click() { RunCommand(*this, ImmediateCommand::Rainbow); }
void TForm1::suiButton26Click() { RunCommand(*this, ImmediateCommand::BackgroundColour); }
void TForm1::suiButton27Click() { RunCommand(*this, ImmediateCommand::BlankingColour); }
void TForm1::suiButton20Click() { RunCommand(*this, ImmediateCommand::ShowPoints); }

// --- Copy-object flag ----------------------------------------------------------------------

void TForm1::suiCheckBox1Click() {
    CopyObjects = suiCheckBox1->isChecked();
    N23->setChecked(CopyObjects);
}

void TForm1::N23Click() {
    // The menu item has already checked or unchecked itself.
    CopyObjects = N23->isChecked();
    const QSignalBlocker block(suiCheckBox1);
    suiCheckBox1->setChecked(CopyObjects);
}

// --- Text edit and play --------------------------------------------------------------------

void TForm1::BitBtn22Click() {
    Label1->setText(QStringLiteral("T Text Import text..."));
    ShowWindow(RegisteredWindow(WindowId::TextEdit));
}

void TForm1::N14Click() {
    Label1->setText(QStringLiteral("T Text import text..."));
    ShowWindow(RegisteredWindow(WindowId::TextEdit));
}

void TForm1::AddTextObjects(std::vector<TDrawObject> characters) {
    // A move or scale under way puts its points back before the selection is replaced.
    EndMoveOrScale();
    ReleaseSelection(Drawing, Selection);
    // The canvas is 512 wide at twice the scale of the text's 0..255 square; a character that
    // reaches past 530 on either axis stays out, the others of the text still come in.
    constexpr int64_t kLimit = 530;
    for (TDrawObject& character : characters) {
        const bool beyond = std::any_of(character.begin(), character.end(), [](const TPointRecord& p) {
            return int64_t{p.X} * 2 > kLimit || int64_t{p.Y} * 2 > kLimit;
        });
        if (beyond) continue;
        const auto index = static_cast<int32_t>(Drawing.size());
        for (size_t j = 0; j < character.size(); ++j) {
            TPointRecord& point = character[j];
            point.X = Doubled(point.X);
            point.Y = Doubled(point.Y);
            point.State = kStateSelected;
            Selection.push_back({index, static_cast<int32_t>(j)});
        }
        Drawing.push_back(std::move(character));
    }
    if (!Selection.empty()) RecordUndoStep();
    RedrawPending = true;
    Tool = EditorTool::SelectObjects;
    Label1->setText(QStringLiteral("Select object"));
}

// --- Palette grid --------------------------------------------------------------------------

void TForm1::suiDrawGrid1DrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect) const {
    const auto index = static_cast<uint8_t>(PaletteIndexOfCell(ACol, ARow) & 0xFF);
    painter.fillRect(rect, QColor::fromRgb(PaletteRgb(index)));
}

void TForm1::suiDrawGrid1SelectCell(int ACol, int ARow) {
    if (ACol < 0 || ACol >= kPaletteGridColumns || ARow < 0 || ARow >= kPaletteGridRows) return;
    CurrentColor = PaletteIndexOfCell(ACol, ARow);
    ShowCurrentColour();
}

void TForm1::ShowCurrentColour() {
    const auto index = static_cast<uint8_t>(CurrentColor & 0xFF);
    const TPaletteRgb& rgb = ColorTable[index];
    Label13->setText(QString::number(rgb.Red));
    Label22->setText(QString::number(rgb.Green));
    Label24->setText(QString::number(rgb.Blue));
    Label34->setText(QString::number(CurrentColor));
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(PaletteRgb(index)));
    Panel1->setPalette(palette);
}

// --- Point space and polygon sides ---------------------------------------------------------

bool TForm1::Edit2KeyPress(QChar key) { return NumberEditPasses(key.unicode()); }
bool TForm1::Edit1KeyPress(QChar key) { return NumberEditPasses(key.unicode()); }

void TForm1::Edit2Exit() { ApplyNumberEdit(Edit2, UpDown2, PointSpace, kPointSpaceRange); }
void TForm1::Edit1Exit() { ApplyNumberEdit(Edit1, UpDown1, PolygonSides, kPolygonSidesRange); }

void TForm1::UpDown2Click() {
    PointSpace = UpDown2->value();
    Edit2->setText(QString::number(PointSpace));
}

void TForm1::UpDown1Click() {
    PolygonSides = UpDown1->value();
    Edit1->setText(QString::number(PolygonSides));
}

}  // namespace vantoro

#include "TForm1Commands.moc"
