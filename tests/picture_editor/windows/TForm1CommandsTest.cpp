// Picture edit's tool buttons, keys, immediate commands, palette grid, number edits, copy-object
// flag and the menu items that lead to them, driven through the real window.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/render/ColorTable.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "live_play/windows/TForm6.h"
#include "picture_editor/commands/EditorTools.h"
#include "picture_editor/commands/NumberSettings.h"
#include "picture_editor/commands/SelectionCommands.h"
#include "picture_editor/windows/TForm1.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

// Sends clicks, keys, menu triggers and edited text to the live window through Form1, then reads
// the outcome from its fields and labels: drawing, selection, tool, undo history and messages.
// Each test that touches Form1 creates an AppFixture first, and many then call PutDrawing for five
// points with two selected. The tool and command tables supply both the controls to operate and
// the texts to expect, so a new row is covered without new code here. Tests also write Form1's
// fields directly to set up a state, which records no undo step by itself.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Fields not set here keep the defaults of TPointRecord. Expected records are built the same way,
// so comparing a whole object with P(...) values relies on the editor leaving those other fields
// at their defaults too.
TPointRecord P(int32_t x, int32_t y, uint8_t color = 4) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Color = color;
    return p;
}

// The lookup goes by Qt object name and widget type through all descendants and gives null when
// nothing matches. The tool loop checks for that; the other callers use the pointer at once, so a
// renamed control crashes them instead of failing a comparison.
QPushButton* Button(std::string_view name) { return Form1->findChild<QPushButton*>(Text(name)); }
QAction* Action(std::string_view name) { return Form1->findChild<QAction*>(Text(name)); }

// Two objects of three and two points; the second point of each selected.
void PutDrawing() {
    // Assigning the drawing directly bypasses the undo history. After this call the history still
    // holds just what it held before, which the step counts in the tests depend on.
    Form1->Drawing = {{P(10, 20), P(30, 40), P(50, 60)}, {P(100, 110), P(120, 130)}};
    Form1->Selection.clear();
    // A selected point is recorded twice, as State on the point and as a PointRef in Selection.
    // Both have to be set together, or commands working from one would disagree with those working
    // from the other.
    for (PointRef ref : {PointRef{0, 1}, PointRef{1, 1}}) {
        PointAt(Form1->Drawing, ref)->State = kStateSelected;
        Form1->Selection.push_back(ref);
    }
}

// Counts records whatever their State is. A point merely marked as erased would still be counted,
// so a drop from 5 to 3 proves that the records were taken out.
size_t PointCount(const TDrawing& drawing) {
    size_t n = 0;
    for (const TDrawObject& object : drawing) n += object.size();
    return n;
}

// A control that leaves letter keys to its parents: the key travels up through the window's
// widgets and must still act once.
QWidget* KeyTarget() { return Button("BitBtn11"); }

// Shows the window with `widget` focused, so that keys reach it as the operator's would.
void Focus(QWidget* widget) {
    // The order matters: a widget in a hidden or inactive window does not get the keyboard focus
    // at once. Processing events afterwards delivers what is still queued. Moving the focus here
    // also makes a number edit that had it lose it, which several tests use as the way of leaving
    // the edit.
    Form1->show();
    QApplication::setActiveWindow(Form1);
    widget->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

}  // namespace

class TForm1CommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs each tool twice, by button and by menu item, against the same expected code and hint,
    // after checking that both controls carry the captions of the table row.
    void toolButtonsAndMenuItemsChooseToolsAndWriteHints() {
        AppFixture app;
        PutDrawing();
        Form1->PendingClicks = {P(5, 5)};
        for (const ToolEntry& tool : EditorToolTable()) {
            const QString row = QString::number(tool.Code);
            QPushButton* button = Button(tool.Button);
            QAction* item = Action(tool.MenuItem);
            QVERIFY2(button && item, qPrintable(row));
            QCOMPARE(button->text(), Text(tool.ButtonCaption));
            QCOMPARE(item->text(), Text(tool.MenuCaption));

            // Tool and hint are cleared before each of the two ways in. Otherwise the menu item
            // could do nothing and still pass on the values left by the button.
            Form1->Tool = 0;
            Form1->Label1->clear();
            button->click();
            QCOMPARE(Form1->Tool, tool.Code);
            QCOMPARE(Form1->Label1->text(), Text(tool.Hint));

            Form1->Tool = 0;
            Form1->Label1->clear();
            item->trigger();
            QCOMPARE(Form1->Tool, tool.Code);
            QCOMPARE(Form1->Label1->text(), Text(tool.Hint));
        }
        // Choosing a tool changes nothing else.
        QCOMPARE(Form1->Selection.size(), size_t(2));
        // The selection list and the mark on the point are checked separately, since a tool change
        // could drop one and leave the other.
        QCOMPARE(Form1->Drawing[0][1].State, kStateSelected);
        QCOMPARE(Form1->PendingClicks.size(), size_t(1));
        QCOMPARE(Form1->UndoSteps.size(), size_t(1));  // the empty drawing the window started with
    }

    void keysChooseToolsWhateverShiftAndCtrlSay() {
        AppFixture app;
        Focus(Form1->suiDrawGrid1);
        for (const ToolEntry& tool : EditorToolTable()) {
            // A zero key marks a tool that has no keyboard shortcut.
            if (tool.Key == '\0') continue;
            for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                    Qt::KeyboardModifiers(Qt::ShiftModifier),
                                                    Qt::KeyboardModifiers(Qt::ControlModifier)}) {
                Form1->Tool = 0;
                // Casting the table's character works because Qt's codes for letter keys equal the
                // ASCII codes of the capitals, for example 'S' and Qt::Key_S are both 0x53. A
                // lower case letter in the table would not match.
                QTest::keyClick(Form1->suiDrawGrid1, Qt::Key(tool.Key), modifiers);
                QCOMPARE(Form1->Tool, tool.Code);
                QCOMPARE(Form1->Label1->text(), Text(tool.KeyHint));
            }
        }
        // Keys without a command leave everything alone; a key reaches the preview once.
        Form1->Tool = 5;
        // Tool 5 and the text "kept" are markers: a key that chose a tool or wrote any hint would
        // replace at least one of them.
        Form1->Label1->setText("kept");
        for (Qt::Key key : {Qt::Key_D, Qt::Key_Q, Qt::Key_1, Qt::Key_Space, Qt::Key_F1})
            QTest::keyClick(Form1->suiDrawGrid1, key);
        QCOMPARE(Form1->Tool, 5);
        QCOMPARE(Form1->Label1->text(), QString("kept"));
        // Keys reach the preview from any control, the buttons included.
        Focus(Button("BitBtn14"));
        QTest::keyClick(Button("BitBtn14"), Qt::Key_M);
        QCOMPARE(Form1->Tool, 26);
    }

    // The window takes letters before the edit can insert them, so the edits accept no letter as
    // typed text. Each edit gets a fresh PutDrawing because the E key below removes the two
    // selected points.
    void lettersTypedIntoTheNumberEditsChooseToolsAndTypeNothing() {
        AppFixture app;
        for (QLineEdit* edit : {Form1->Edit2, Form1->Edit1}) {
            PutDrawing();
            Focus(edit);
            edit->setText("12");
            edit->setCursorPosition(2);
            QTest::keyClick(edit, Qt::Key_S);
            QCOMPARE(Form1->Tool, 20);
            QCOMPARE(edit->text(), QString("12"));
            QTest::keyClick(edit, Qt::Key_Z, Qt::ShiftModifier);
            QCOMPARE(Form1->Tool, 27);
            // E erases the selection, and is not typed either.
            QTest::keyClick(edit, Qt::Key_E);
            // Five points less the two selected leave three.
            QCOMPARE(PointCount(Form1->Drawing), size_t(3));
            QVERIFY(Form1->Selection.empty());
            QCOMPARE(edit->text(), QString("12"));
            // Other characters are swallowed; digits and Backspace reach the edit.
            QTest::keyClicks(edit, "-+. ");
            // The 7 lands after "12" because the characters before it left neither text nor a
            // moved cursor; one that slipped through would show up in the "127" compared here.
            QTest::keyClick(edit, Qt::Key_7);
            QCOMPARE(edit->text(), QString("127"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            QCOMPARE(edit->text(), QString("12"));
        }
    }

    // Delete and Backspace edit the number edits with the texts X11 gives them ("\x7f" and
    // "\b"), also on the keypad; neither is a key of the window.
    void deleteAndBackspaceEditTheNumberEdits_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // The edit holds "1234" with the cursor after the 1. Delete takes the character to the
        // right, giving "134", and Backspace the one to the left, giving "234".
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "\x7f" << "134";
        QTest::newRow("keypad Delete") << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << "\x7f" << "134";
        QTest::newRow("Delete without text") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "" << "134";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "\b" << "234";
    }
    void deleteAndBackspaceEditTheNumberEdits() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, after);
        AppFixture app;
        for (QLineEdit* edit : {Form1->Edit2, Form1->Edit1}) {
            Focus(edit);
            edit->setText("1234");
            edit->setCursorPosition(1);
            Form1->Tool = 5;
            Form1->Label1->setText("kept");
            // The events are built by hand so that each row decides the text they carry, including
            // the empty one. That shows the outcome depends on the key code and not on the control
            // character.
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
            QApplication::sendEvent(edit, &release);
            QCOMPARE(edit->text(), after);
            QCOMPARE(Form1->Tool, 5);
            QCOMPARE(Form1->Label1->text(), QString("kept"));
        }
    }

    // Escape undoes the selection in both places it is kept, the list and the State of each point,
    // but is no change to the drawing: the history keeps its single starting step.
    void escapeUnselectsDropsTheToolAndKeepsPendingClicks() {
        AppFixture app;
        PutDrawing();
        Form1->PendingClicks = {P(1, 2), P(3, 4)};
        Form1->Tool = 3;
        Focus(Form1->suiDrawGrid1);
        QTest::keyClick(Form1->suiDrawGrid1, Qt::Key_Escape);
        QCOMPARE(Form1->Tool, 0);
        QVERIFY(Form1->Selection.empty());
        for (const TDrawObject& object : Form1->Drawing)
            for (const TPointRecord& p : object) QCOMPARE(p.State, kStateNormal);
        QCOMPARE(Form1->PendingClicks.size(), size_t(2));
        QCOMPARE(Form1->Label1->text(), QString("Esc _cancel cancle"));
        QCOMPARE(Form1->UndoSteps.size(), size_t(1));
    }

    // Erasing records a step that no longer holds the erased points: stepping back and forth
    // through the history never brings them back.
    void eraseRecordsTheDrawingWithoutTheErasedPoints_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Erase button") << false;
        QTest::newRow("E key") << true;
    }
    void eraseRecordsTheDrawingWithoutTheErasedPoints() {
        QFETCH(bool, byKey);
        AppFixture app;
        PutDrawing();
        // The history is now the empty starting drawing at index 0 and the five points at index 1.
        // Without this step there would be no recorded state holding the erased points for U to
        // return to.
        Form1->RecordUndoStep();  // step 1: five points
        Form1->Tool = 9;
        if (byKey) {
            Focus(KeyTarget());
            QTest::keyClick(KeyTarget(), Qt::Key_E);
            QCOMPARE(Form1->Label1->text(), QString("E _erase ..."));
        } else {
            Button("BitBtn14")->click();
            QCOMPARE(Form1->Label1->text(), QString("E Erase, delete objects success!"));
        }
        // Tool 9 was set beforehand to show that erasing is an immediate command and leaves the
        // chosen tool in place.
        QCOMPARE(Form1->Tool, 9);
        QVERIFY(Form1->Selection.empty());
        QCOMPARE(PointCount(Form1->Drawing), size_t(3));
        QCOMPARE(Form1->UndoSteps.size(), size_t(3));
        QCOMPARE(Form1->UndoIndex, 2);
        // The step is recorded after the removal, so index 2 holds three points. The first object
        // lost its middle point (30, 40) and keeps the outer two in their order.
        QCOMPARE(PointCount(Form1->UndoSteps[2]), size_t(3));
        const TDrawObject first{P(10, 20), P(50, 60)};
        QCOMPARE(Form1->UndoSteps[2][0], first);

        // U steps back to five points.
        Focus(Form1->suiDrawGrid1);
        QTest::keyClick(Form1->suiDrawGrid1, Qt::Key_U);
        QCOMPARE(PointCount(Form1->Drawing), size_t(5));
        QCOMPARE(Form1->UndoIndex, 1);
    }

    void eraseWithNothingSelectedStillRecordsAStep() {
        AppFixture app;
        Action("N21")->trigger();
        // The starting step plus one for the erase makes two, although the drawing did not change.
        QCOMPARE(Form1->UndoSteps.size(), size_t(2));
        QCOMPARE(Form1->Label1->text(), QString("E Erase, delete objects success!"));
    }

    void undoKey() {
        AppFixture app;
        Focus(KeyTarget());
        // Only the window's first step, its empty drawing: nothing to go back to.
        QTest::keyClick(KeyTarget(), Qt::Key_U);
        // The two messages differ by outcome: "U _undo !" when the index already stands at 0, "U
        // _undo success!" when a step was restored.
        QCOMPARE(Form1->Label1->text(), QString("U _undo !"));
        QCOMPARE(Form1->UndoIndex, 0);
        Form1->Drawing = {{P(1, 1)}};
        Form1->RecordUndoStep();
        Form1->Drawing[0].push_back(P(2, 2));
        // The history is now empty drawing, one point, two points, with UndoIndex at 2. The third
        // point added next is never recorded.
        Form1->RecordUndoStep();
        Form1->Drawing[0].push_back(P(3, 3));
        Form1->Drawing[0][2].State = kStateSelected;
        Form1->Selection = {{0, 2}};
        Form1->PendingClicks = {P(9, 9)};

        QTest::keyClick(KeyTarget(), Qt::Key_U);
        QCOMPARE(Form1->Label1->text(), QString("U _undo success!"));
        // U goes to the step before the current index, from 2 to 1, not to the latest recorded
        // one. The unrecorded point (3, 3) is therefore lost together with (2, 2), and one point
        // remains.
        QCOMPARE(Form1->UndoIndex, 1);
        QCOMPARE(Form1->Drawing, (TDrawing{{P(1, 1)}}));
        // The selection named point 2 of object 0, which does not exist in the restored one-point
        // object. Keeping it would leave a reference past the end, so undo has to clear it.
        QVERIFY(Form1->Selection.empty());
        QVERIFY(Form1->PendingClicks.empty());

        // The first change is undone too, back to the drawing the window started with.
        Form1->Label1->clear();
        QTest::keyClick(KeyTarget(), Qt::Key_U);
        QCOMPARE(Form1->Label1->text(), QString("U _undo success!"));
        QCOMPARE(Form1->UndoIndex, 0);
        QVERIFY(Form1->Drawing.empty());

        QTest::keyClick(KeyTarget(), Qt::Key_U);
        QCOMPARE(Form1->Label1->text(), QString("U _undo !"));
        QCOMPARE(Form1->UndoIndex, 0);
        // Undoing moves the index only; the later steps stay in the list.
        QCOMPARE(Form1->UndoSteps.size(), size_t(3));
    }

    void textKeyButtonAndMenuItemShowTheTextWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("T key") << "key" << "T _text ...";
        QTest::newRow("Text button") << "BitBtn22" << "T Text Import text...";
        QTest::newRow("Draw Text menu item") << "N14" << "T Text import text...";
    }
    void textKeyButtonAndMenuItemShowTheTextWindow() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        AppFixture app;
        QVERIFY(!Form6->isVisible());
        if (how == "key") {
            Focus(Form1->suiDrawGrid1);
            // Ctrl is held to show that the modifier does not stop T from acting as a plain
            // command key.
            QTest::keyClick(Form1->suiDrawGrid1, Qt::Key_T, Qt::ControlModifier);
        } else if (how == "N14") {
            Action("N14")->trigger();
        } else {
            // The string_view refers to a temporary string, which lives until the end of this
            // whole statement and so outlasts the lookup and the click.
            Button(how.toStdString())->click();
        }
        QVERIFY(Form6->isVisible());
        QCOMPARE(Form1->Label1->text(), message);
    }

    // Every command through its button and through its menu item, with a selection and without:
    // the undo steps it records and its message. None changes the tool.
    void immediateCommandsRecordUndoStepsAsTheirRowsSay() {
        AppFixture app;
        for (const CommandEntry& entry : ImmediateCommandTable()) {
            QCOMPARE(Button(entry.Button)->text(), Text(entry.ButtonCaption));
            QCOMPARE(Action(entry.MenuItem)->text(), Text(entry.MenuCaption));
            for (bool viaMenu : {false, true}) {
                for (bool selected : {true, false}) {
                    const QString row = Text(entry.Button) + (viaMenu ? " menu" : " button") +
                                        (selected ? " selected" : " empty");
                    PutDrawing();
                    // PutDrawing always selects two points, so the empty case has to release them
                    // again, both in the list and on the points.
                    if (!selected) ReleaseSelection(Form1->Drawing, Form1->Selection);
                    // One window serves all rows, so the history is emptied before each run. With
                    // -1 meaning no current step, the size afterwards is exactly the number of
                    // steps the command recorded, 1 or 0.
                    Form1->UndoSteps.clear();
                    Form1->UndoIndex = -1;
                    Form1->Tool = 21;
                    Form1->Label1->setText("before");
                    if (viaMenu)
                        Action(entry.MenuItem)->trigger();
                    else
                        Button(entry.Button)->click();
                    // Recording has three outcomes: for a row marked Always there is a step in any
                    // case, for WhenSelectionNotEmpty only with points selected, and for any other
                    // rule none.
                    const bool records = entry.Undo == UndoRule::Always ||
                                         (entry.Undo == UndoRule::WhenSelectionNotEmpty && selected);
                    QVERIFY2(Form1->UndoSteps.size() == (records ? 1u : 0u), qPrintable(row));
                    QVERIFY2(Form1->Tool == 21, qPrintable(row));
                    if (entry.Message.empty())
                        QVERIFY2(Form1->Label1->text() == "before", qPrintable(row));
                    else
                        QVERIFY2(Form1->Label1->text().startsWith(Text(entry.Message)), qPrintable(row));
                }
            }
        }
    }

    void commandsChangeTheDrawingAndTheEditorsColours() {
        AppFixture app;
        PutDrawing();
        Form1->CurrentColor = 138;
        Button("BitBtn29")->click();
        QCOMPARE(Form1->Drawing[0][1].Color, uint8_t(138));
        QCOMPARE(Form1->Drawing[0][0].Color, uint8_t(4));
        Button("BitBtn17")->click();
        // The mirror maps a coordinate to 510 minus itself: Y 40 becomes 470 here, and X 120
        // becomes 390 with the menu item that follows. The commands run one after another on the
        // same points, so each expectation builds on the earlier results.
        QCOMPARE(Form1->Drawing[0][1].Y, 470);
        Action("V1")->trigger();
        QCOMPARE(Form1->Drawing[1][1].X, 390);
        Button("suiButton25")->click();
        QCOMPARE(Form1->Drawing[1][1].Blank, uint8_t(1));
        Button("suiButton34")->click();  // two points, band 0
        QCOMPARE(Form1->Drawing[0][1].Color, uint8_t(3));
        QCOMPARE(Form1->Drawing[1][1].Color, uint8_t(4));

        // The background takes the palette index current at that moment. CurrentColor is then
        // changed to 7 so that the blanking colour cannot pass by reading the background's 138.
        Button("suiButton26")->click();
        QCOMPARE(Form1->BackColorIndex, 138);
        QCOMPARE(Form1->Label1->text(), QString("refresh background success! the current background color index 138"));
        Form1->CurrentColor = 7;
        Action("N30")->trigger();
        QCOMPARE(Form1->BlankColorIndex, 7);
        QCOMPARE(Form1->Label1->text(), QString("refresh blankink success! the current blankink color index 7"));

        QVERIFY(Form1->ShowPoints);
        // The same flag is switched off by the button and on again by the menu item, which shows
        // that both toggle one shared state.
        Button("suiButton20")->click();
        QVERIFY(!Form1->ShowPoints);
        Action("N10")->trigger();
        QVERIFY(Form1->ShowPoints);

        Button("suiButton28")->click();
        QCOMPARE(Form1->Selection.size(), size_t(5));
        Action("Q1")->trigger();
        QVERIFY(Form1->Selection.empty());
        QCOMPARE(Form1->Label1->text(), QString("UnSelect cancle selected(Esc)"));
        QCOMPARE(Form1->Label6->text(), QString("5"));  // the canvas was redrawn
    }

    void copyObjectFlagKeepsBoxAndMenuItemTogether() {
        AppFixture app;
        QVERIFY(!Form1->CopyObjects);
        QVERIFY(!Form1->suiCheckBox1->isChecked());
        // A real click is used so that the box's own handler runs. Both directions are tested: the
        // click must carry the flag to the menu item, and the triggers below must carry it to the
        // box.
        QTest::mouseClick(Form1->suiCheckBox1, Qt::LeftButton, {}, Form1->suiCheckBox1->rect().center());
        QVERIFY(Form1->CopyObjects);
        QVERIFY(Action("N23")->isChecked());

        // With copies, a mirror appends mirrored copies of the selected points.
        PutDrawing();
        Action("N19")->trigger();
        // Each selected point lies in a different object, so two new objects of one point each
        // follow the original two. Their Y values are 510 - 40 = 470 and 510 - 130 = 380, while
        // the source keeps its 40.
        QCOMPARE(Form1->Drawing.size(), size_t(4));
        QCOMPARE(Form1->Drawing[2], (TDrawObject{P(30, 470)}));
        QCOMPARE(Form1->Drawing[3], (TDrawObject{P(120, 380)}));
        QCOMPARE(Form1->Drawing[0][1].Y, 40);
        QCOMPARE(Form1->UndoSteps.size(), size_t(2));

        Action("N23")->trigger();
        QVERIFY(!Form1->CopyObjects);
        QVERIFY(!Form1->suiCheckBox1->isChecked());
        Action("N23")->trigger();
        QVERIFY(Form1->CopyObjects);
        QVERIFY(Form1->suiCheckBox1->isChecked());
    }

    void paletteGridSetsTheCurrentColour() {
        AppFixture app;
        QCOMPARE(Form1->CurrentColor, 4);
        QCOMPARE(Form1->Label13->text(), QString("0"));
        QCOMPARE(Form1->Label22->text(), QString("255"));
        QCOMPARE(Form1->Label24->text(), QString("0"));
        QCOMPARE(Form1->Label34->text(), QString("4"));

        Form1->show();
        QTableWidget* grid = Form1->suiDrawGrid1;
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(grid->rowCount(), 64);
        QCOMPARE(grid->columnWidth(0), 30);
        // The grid runs down its columns, 64 colours in each, so row 10 of column 2 is 2 * 64 + 10
        // = 138. The rectangle is in viewport coordinates, which is why the click goes to the
        // viewport and not to the grid.
        const QRect cell = grid->visualRect(grid->model()->index(10, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(Form1->CurrentColor, 138);
        QCOMPARE(Form1->Label34->text(), QString("138"));
        const TPaletteRgb expected = ColorTable[138];
        QCOMPARE(Form1->Label13->text(), QString::number(expected.Red));
        QCOMPARE(Form1->Label22->text(), QString::number(expected.Green));
        QCOMPARE(Form1->Label24->text(), QString::number(expected.Blue));
        QCOMPARE(Form1->Panel1->palette().color(QPalette::Window), QColor::fromRgb(PaletteRgb(138)));

        // Clicking the current cell again chooses it again; the keyboard moves to the next one.
        Form1->CurrentColor = 9;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(Form1->CurrentColor, 138);
        Focus(grid);
        QTest::keyClick(grid, Qt::Key_Down);
        // One row down in the same column is 2 * 64 + 11 = 139.
        QCOMPARE(Form1->CurrentColor, 139);
    }

    void numberEditsApplyTheirTextOnEnterAndExit_data() {
        QTest::addColumn<bool>("sides");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("spinner");
        // Numbers outside the range go to its nearer end: 0 becomes 1 and 250 becomes 100 for the
        // point space, and 2 becomes 3 for the sides. Empty text is no error and gives 20 or 5,
        // the values a new window starts with.
        QTest::newRow("point space 0") << false << "0" << 1 << "1" << 1;
        QTest::newRow("point space 35") << false << "35" << 35 << "35" << 35;
        QTest::newRow("point space 100") << false << "100" << 100 << "100" << 100;
        QTest::newRow("point space 250 becomes 100") << false << "250" << 100 << "100" << 100;
        QTest::newRow("point space empty") << false << "" << 20 << "20" << 20;
        QTest::newRow("sides 2") << true << "2" << 3 << "3" << 3;
        QTest::newRow("sides 8") << true << "8" << 8 << "8" << 8;
        // The largest 32-bit integer still converts and is then lowered to the limit. A larger
        // number fails in the conversion, as the test of invalid text shows.
        QTest::newRow("sides 2147483647 become 100") << true << "2147483647" << 100 << "100" << 100;
        QTest::newRow("sides empty") << true << "" << 5 << "5" << 5;
    }
    void numberEditsApplyTheirTextOnEnterAndExit() {
        QFETCH(bool, sides);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QFETCH(int, spinner);
        for (bool byEnter : {true, false}) {
            // The fixture is made inside the loop so that leaving the edit starts from a new
            // window and cannot pass on the value applied by Enter.
            AppFixture app;
            QLineEdit* edit = sides ? Form1->Edit1 : Form1->Edit2;
            QSpinBox* upDown = sides ? Form1->UpDown1 : Form1->UpDown2;
            // A reference, not a copy, so the comparison after the input reads the value the
            // window holds by then. It is bound anew on each pass, to that pass's Form1.
            const int32_t& field = sides ? Form1->PolygonSides : Form1->PointSpace;
            Focus(edit);
            edit->clear();
            QTest::keyClicks(edit, typed);
            if (byEnter)
                QTest::keyClick(edit, Qt::Key_Return);
            else
                Focus(Form1->suiDrawGrid1);  // leaving the edit
            QCOMPARE(field, value);
            QCOMPARE(edit->text(), shown);
            QCOMPARE(upDown->value(), spinner);
            QVERIFY(app.Dialogs().Errors().isEmpty());
        }
    }

    void spinnerClicksSetTheValueFromTheirPosition() {
        AppFixture app;
        Focus(Form1->Edit2);
        Form1->Edit2->setText("250");
        QTest::keyClick(Form1->Edit2, Qt::Key_Return);
        QCOMPARE(Form1->PointSpace, 100);
        QCOMPARE(Form1->UpDown2->value(), 100);
        // The step starts from the spinner's own position. Had the typed 250 not moved the spinner
        // to 100, this would give 19 instead of 99.
        Form1->UpDown2->stepDown();  // as the spinner's lower arrow does
        QCOMPARE(Form1->PointSpace, 99);
        QCOMPARE(Form1->Edit2->text(), QString("99"));
        Form1->UpDown1->stepUp();
        QCOMPARE(Form1->PolygonSides, 6);
        QCOMPARE(Form1->Edit1->text(), QString("6"));
    }

    // A click on a spinner arrow takes the spinner's position even when the spinner already
    // stands at that end: with the point space set apart from its spinner (at 100), a click on
    // the up arrow makes the point space 100.
    void aSpinnerArrowClickedAtItsEndStillSetsTheValue() {
        AppFixture app;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QSpinBox* upDown = Form1->UpDown2;
        // The points are worked out at the time of the click, from the size the shown window has
        // given the spinner: three pixels inside its top or bottom edge.
        const auto upArrow = [upDown] { return QPoint(upDown->width() / 2, 3); };
        const auto downArrow = [upDown] { return QPoint(upDown->width() / 2, upDown->height() - 3); };

        QTest::mouseClick(upDown, Qt::LeftButton, {}, upArrow());
        QCOMPARE(Form1->PointSpace, 21);  // the arrows are where the test clicks
        QTest::mouseClick(upDown, Qt::LeftButton, {}, downArrow());
        QCOMPARE(Form1->PointSpace, 20);

        Focus(Form1->Edit2);
        Form1->Edit2->setText("250");
        QTest::keyClick(Form1->Edit2, Qt::Key_Return);
        QCOMPARE(upDown->value(), 100);
        // The edit must lose the focus before its text is set to "42", so that the click on the
        // spinner cannot make it apply that text by leaving it.
        Focus(Form1->suiDrawGrid1);
        Form1->PointSpace = 42;  // by code, the spinner staying at 100
        Form1->Edit2->setText("42");
        // The spinner cannot go above 100, so its value does not change and QSpinBox sends no
        // change signal. The point space can become 100 only if the click itself is noticed.
        QTest::mouseClick(upDown, Qt::LeftButton, {}, upArrow());
        QCOMPARE(upDown->value(), 100);
        QCOMPARE(Form1->PointSpace, 100);
        QCOMPARE(Form1->Edit2->text(), QString("100"));

        // The same at the low end of the sides spinner, after "2" made the sides 3.
        Form1->UpDown1->setValue(3);  // by code: no click
        // Setting the spinner by code must not reach the sides, which stay at 5. They are then set
        // to 7 to differ from the spinner's 3, so that the arrow click has something to correct.
        QCOMPARE(Form1->PolygonSides, 5);
        Form1->PolygonSides = 7;
        QTest::mouseClick(Form1->UpDown1, Qt::LeftButton, {}, downArrow());
        QCOMPARE(Form1->PolygonSides, 3);
        QCOMPARE(Form1->Edit1->text(), QString("3"));
    }

    // Values beyond the spinners in the settings file are lowered to the spinners' end when
    // read, so the file gets usable values back at exit.
    void settingsAboveTheSpinnersAreLoweredAndWrittenBackSo() {
        StringList settings = DefaultSettingsLines();
        SetSettingsInt(settings, SettingsLine::PointSpace, 2147483647);
        // 101 is the first value above the range and the other line holds the largest integer, so
        // both the edge and the extreme are tried.
        SetSettingsInt(settings, SettingsLine::PolygonSides, 101);
        AppFixture::Options options;
        // The text has to be in the options before the fixture is built, since the window takes
        // its values from the settings as the program starts.
        options.Settings = settings.Text();
        AppFixture app(options);
        QCOMPARE(Form1->UpDown2->minimum(), kPointSpaceRange.Minimum);
        QCOMPARE(Form1->UpDown2->maximum(), kPointSpaceRange.Maximum);
        QCOMPARE(Form1->UpDown1->minimum(), kPolygonSidesRange.Minimum);
        QCOMPARE(Form1->UpDown1->maximum(), kPolygonSidesRange.Maximum);
        QCOMPARE(Form1->PointSpace, 100);
        QCOMPARE(Form1->Edit2->text(), QString("100"));
        QCOMPARE(Form1->PolygonSides, 100);
        QCOMPARE(Form1->Edit1->text(), QString("100"));

        // Closing the main window writes the settings, so the file may be read only after this
        // call.
        QVERIFY(Form15->close());
        const StringList written = StringList::LoadFromFile(app.Path(kSettingsFileName));
        QCOMPARE(SettingsInt(written, SettingsLine::PointSpace), 100);
        QCOMPARE(SettingsInt(written, SettingsLine::PolygonSides), 100);
    }

    void textThatIsNoIntegerShowsTheConversionErrorAndChangesNothing() {
        AppFixture app;
        Focus(Form1->Edit1);
        // setText bypasses the key filter that would swallow the x, so the conversion gets text
        // that typing could not produce.
        Form1->Edit1->setText("12x");  // pasted, not typed
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(app.Dialogs().Errors(), QStringList{"'12x' is not a valid integer value"});
        QCOMPARE(Form1->PolygonSides, 5);
        QCOMPARE(Form1->UpDown1->value(), 5);
        // The rejected text stays in the edit for correction, while the value and the spinner keep
        // 5.
        QCOMPARE(Form1->Edit1->text(), QString("12x"));

        // These are digits only, but the number does not fit in 32 bits, so it fails like text
        // that is no number. This time the conversion is set off by leaving the edit.
        Form1->Edit1->setText("99999999999");
        Focus(Form1->suiDrawGrid1);
        QCOMPARE(app.Dialogs().Errors().size(), 2);
        QCOMPARE(Form1->PolygonSides, 5);
    }

    // Opening the menu bar from the keyboard (Alt) or a popup takes the focus for a moment
    // only: the edit is not left, so its text is not applied then.
    void theMenuBarTakingTheFocusDoesNotLeaveANumberEdit() {
        AppFixture app;
        Focus(Form1->Edit2);
        Form1->Edit2->setText("7");
        for (Qt::FocusReason reason : {Qt::MenuBarFocusReason, Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
            // The event is sent straight to the edit with a chosen reason, while the real focus
            // stays where it is. The handler can tell the cases apart only by that reason.
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(Form1->Edit2, &out);
            QCOMPARE(Form1->PointSpace, 20);
        }
        // The same event with the Tab reason does apply the 7, which shows that the earlier ones
        // were ignored for their reason and not because the edit was deaf to sent events.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Form1->Edit2, &out);
        QCOMPARE(Form1->PointSpace, 7);
    }

    // The window goes while a number edit holds text that is no integer: the edit losing the
    // focus as the controls go applies nothing and shows nothing.
    void closingTheProgramWithBadTextInANumberEditIsQuiet() {
        AppFixture app;
        Focus(Form1->Edit2);
        Form1->Edit2->setText("abc");
        delete Form1;
        // The global has to be cleared after the delete, or it would keep pointing at freed memory
        // for whatever uses it as the fixture ends. The dialogs belong to the fixture, so the
        // errors can still be read.
        Form1 = nullptr;
        QVERIFY(app.Dialogs().Errors().isEmpty());
    }
};

QTEST_MAIN(TForm1CommandsTest)
#include "TForm1CommandsTest.moc"
