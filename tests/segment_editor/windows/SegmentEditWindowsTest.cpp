// Segment Edit, Effect Edit and the drawing picker: their layouts and what their create
// handlers set up, over a program folder made by the test.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include "support/ControlText.h"

#include "core/settings/SettingsFile.h"
#include "output/play/PlayController.h"
#include "output/windows/MainWindow.h"
#include "support/MainWindowStub.h"
#include "segment_editor/SegmentEditState.h"
#include "segment_editor/windows/TForm20.h"
#include "segment_editor/windows/TForm23.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"

using namespace vantoro;

namespace {

// On a failed open, QVERIFY records the failure and returns from this helper only, so the caller
// carries on with its next line. The bytes reach the disk when the local QFile is destroyed and
// closes.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A column that never got a header item has a null item in Qt, which reads here as empty text
// instead of being dereferenced.
QString HeaderText(QTableWidget* grid, int column) {
    QTableWidgetItem* item = grid->horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

// An unset cell and a cell holding empty text both give an empty string, so a comparison with ""
// can't tell them apart.
QString CellText(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

// The slots share the program folder and the Form15 stub. Every test builds the window it checks
// as a local, so widget state doesn't carry over from one test to the next.
class SegmentEditWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private slots:
    // Qt Test runs this before the other slots. The two files in Effect and the two in Drawing are
    // what the list counts of 2 further down rest on, so adding a file here changes those checks.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The trailing slash matters: the paths below are joined by plain concatenation, and
        // ProgramFolder gets the same form.
        const QString root = folder_.path() + "/";
        for (const char* sub : {"Effect", "Drawing", "Section", "Frames", "Sequence"})
            QVERIFY(QDir(root).mkpath(sub));
        WriteFile(root + "Effect/wave.ect", "EffectName=wave.ect\r\nhb:10\r\n");
        WriteFile(root + "Effect/Notes.txt", "any file of the folder is listed\r\n");
        // One name without an extension and one with .ddr: both must be listed for the picker's
        // count of 2, which shows that the extension doesn't matter.
        WriteFile(root + "Drawing/star", "");
        WriteFile(root + "Drawing/Arrow.ddr", "");

        Form15 = new test::MainWindowStub;
        Form15->ProgramFolder = root.toStdString();
        Form15->Memo2->Lines = DefaultSettingsLines();
    }

    // Form8 is created in segmentEditShowsOtherWindows and stays alive until here.
    void cleanupTestCase() {
        delete Form8;
        Form8 = nullptr;
        delete Form15;
        Form15 = nullptr;
    }

    // Stale values are planted before FormCreate, so the checks show that the handler resets this
    // state and doesn't merely find it at its defaults.
    void segmentEditCreateHandler() {
        TForm5 window;
        Form5 = &window;
        // Any value other than the expected 257 would do; 2 makes the reset visible.
        SegmentColorMode = 2;
        window.FrameStrings.Add("left from before");
        window.FormCreate();

        QCOMPARE(window.windowTitle(), QString("Segment Edit"));
        // Frame list with its empty placeholder, empty effect list and preview text.
        QCOMPARE(window.FrameStrings.Count(), 1);
        // The one remaining entry must be the empty placeholder, not the string added above.
        QCOMPARE(window.FrameStrings[0], std::string());
        QVERIFY(window.EffectSteps.empty());
        QVERIFY(window.PreviewText.Empty());
        QCOMPARE(window.PreviewBitmap.size(), QSize(256, 256));
        QCOMPARE(window.EmptyThumbnail.size(), QSize(64, 64));
        QCOMPARE(window.EmptyThumbnail.pixelColor(10, 10), QColor(128, 128, 128));
        QCOMPARE(SegmentColorMode.load(), 257);
        QCOMPARE(window.Label50->text(), QString("257"));
        // No media player is registered on this platform.
        QCOMPARE(window.Label18->text(), QString("Windows Media Player 9 find noting in regedit"));
        QVERIFY(SegmentRegistryPlayerPath.empty() && SegmentRegistryPlayerName.empty() &&
                SegmentRegistryPlayerFolder.empty());

        // The grid: headers, widths and the one fresh row.
        QTableWidget* grid = window.suiStringGrid1;
        // The arrays are indexed by column, so a fifth column needs an entry in each of them and a
        // higher loop bound.
        const char* headers[] = {"NUM", "Time", "effect", "color"};
        const int widths[] = {64, 64, 84, 121};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(HeaderText(grid, c), QString(headers[c]));
            QCOMPARE(grid->columnWidth(c), widths[c]);
        }
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 64);
        const char* row[] = {"", "500", "", "0"};
        for (int c = 0; c < 4; ++c) QCOMPARE(CellText(grid, 0, c), QString(row[c]));
        QCOMPARE(window.suiEdit1->text(), QString("NewSection"));
        QVERIFY(window.suiEdit1->isReadOnly());
        QCOMPARE(window.suiEdit2->text(), QString("100"));

        // The effect library lists every file of the Effect folder.
        QCOMPARE(window.FileListBox1->Count(), 2);
        QCOMPARE(window.CurrentPage, 0);
        QCOMPARE(window.SelectedCell, 0);
        // This compares pointers: the selected image is the very object of cell 0, not one that
        // looks like it.
        QCOMPARE(window.SelectedImage, window.CellImages[0]);
        QCOMPARE(window.SelectedImage->objectName(), QString("Image3"));
        // Creating the window must not start playback, neither its own timer nor the players'
        // frame ticks.
        QVERIFY(!window.Timer2->isActive());
        QVERIFY(!Players().FrameTicksRunning());
        // The window is a local, so the global pointer is cleared before its target goes away.
        Form5 = nullptr;
    }

    // Qt Test pairs this with segmentEditControls by the _data suffix and runs that test once per
    // row. The texts are exact, including & marks and trailing spaces, as in "Quick&2 Play ".
    void segmentEditControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Buttons and labels.
        QTest::newRow("Button5") << "Button5" << "load default effect  list";
        QTest::newRow("suiButton2") << "suiButton2" << "Add to Seg";
        QTest::newRow("suiButton7") << "suiButton7" << "Insert to Seg";
        QTest::newRow("Label1") << "Label1" << "neweffect.ecl";
        QTest::newRow("Label90") << "Label90" << "Page";
        QTest::newRow("Panel9") << "Panel9" << "Auto";
        QTest::newRow("Panel2") << "Panel2" << "Whilte";
        // Menu entries.
        QTest::newRow("N25") << "N25" << "编辑";
        QTest::newRow("N2") << "N2" << "播放";
        QTest::newRow("N12") << "N12" << "在当前帧加入或插入图案";
        QTest::newRow("N37") << "N37" << "CCut to end";
        QTest::newRow("MenuItem4") << "MenuItem4" << "original color&Auto";
        QTest::newRow("Rnd2E1") << "Rnd2E1" << "Multiple color alternateRnd&2";
        QTest::newRow("NewSegment1") << "NewSegment1" << "&New  Segment";
        QTest::newRow("Quick2Play1") << "Quick2Play1" << "Quick&2 Play ";
        QTest::newRow("DetectDevice1") << "DetectDevice1" << "&Detect device";
        QTest::newRow("SelectDevice1") << "SelectDevice1" << "&Select Device";
        QTest::newRow("Exit1") << "Exit1" << "E&xit";
        // Tool bar hints.
        QTest::newRow("ToolButton1") << "ToolButton1" << "Playing";
        QTest::newRow("ToolButton10") << "ToolButton10" << "Pause";
    }

    // FormCreate isn't called, so these are the texts the window has straight from construction.
    void segmentEditControls() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TForm5 window;
        vantoro::test::CompareControlText(window, name, text);
    }

    void segmentEditShowsOtherWindows() {
        TForm5 window;
        Form8 = new TForm8;
        // Registered before ShowEdit1 is triggered, so that the window can be found by its id.
        RegisterWindow(WindowId::ShowEdit, Form8);
        // Hidden first, so that being visible afterwards can only come from the trigger.
        Form15->hide();
        window.MainWindow1->trigger();
        QVERIFY(Form15->isVisible());
        window.ShowEdit1->trigger();
        QVERIFY(Form8->isVisible());
        Form8->hide();
        Form15->hide();
    }

    void effectEditLayoutAndAnswers() {
        TForm20 dialog;
        dialog.FormCreate();
        QCOMPARE(dialog.windowTitle(), QString("Effect Edit"));
        // The loop below reads this array up to kStepKinds, so a new step kind needs its caption
        // added here, in tab order.
        const char* tabs[] = {"horizontal move", "vertical move", "horizontal rotate", "vertical rotate",
                              "horizontal strech", "vertical strech", "rotate", "Slow draw", "zoom", "color",
                              "Up", "Down", "Left", "Right"};
        QCOMPARE(dialog.PageControl1->count(), TForm20::kStepKinds);
        for (int k = 0; k < TForm20::kStepKinds; ++k) {
            QCOMPARE(dialog.PageControl1->tabText(k), QString(tabs[k]));
            QVERIFY(dialog.AddButtons[k] && dialog.InsertButtons[k]);
            QCOMPARE(dialog.AddButtons[k]->text(), QString("Add"));
            // The Insert button of the vertical-move tab is the one captioned in lower case.
            QCOMPARE(dialog.InsertButtons[k]->text(), QString(k == 1 ? "insert" : "Insert"));
            // Finding the button isn't enough: button k must sit on page k, or Add on one tab
            // would belong to another kind of step.
            QCOMPARE(dialog.PageControl1->widget(k)->isAncestorOf(dialog.AddButtons[k]), true);
        }
        QCOMPARE(dialog.PageControl1->currentIndex(), 3);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(dialog.TrackBars[i] && dialog.ValueLabels[i]);
            QCOMPARE(dialog.TrackBars[i]->minimum(), 0);
            QCOMPARE(dialog.TrackBars[i]->maximum(), 255);
            QCOMPARE(dialog.TrackBars[i]->value(), 128);
            QCOMPARE(dialog.ValueLabels[i]->text(), QString("128"));
        }
        for (QLineEdit* edit : dialog.ValueEdits) QCOMPARE(edit->text(), QString("128"));
        QCOMPARE(dialog.Edit1->text(), QString("MyEffect1"));
        // Index 4 goes with row 4, column 0 of a grid 4 wide and 64 high. That fits counting down
        // the columns, 0 * 64 + 4 = 4; counting along the rows, 4 would be row 1, column 0.
        QCOMPARE(dialog.SelectedColorIndex, 4);
        QCOMPARE(dialog.suiDrawGrid1->currentRow(), 4);
        QCOMPARE(dialog.suiDrawGrid1->currentColumn(), 0);
        QCOMPARE(dialog.suiDrawGrid1->columnCount(), 4);
        QCOMPARE(dialog.suiDrawGrid1->rowCount(), 64);

        // open() returns at once, unlike exec(), so the test can click the button itself. It also
        // sets the result back to 0, so each 2 below comes from its own way of closing.
        dialog.open();
        QTest::mouseClick(dialog.Button26, Qt::LeftButton);
        QCOMPARE(dialog.result(), 2);
        dialog.open();
        // QDialog's own reject() would give 0; this dialog must answer 2, the same as Button26.
        dialog.reject();  // the close box
        QCOMPARE(dialog.result(), 2);
    }

    void drawingPickerCreateHandlerAndAnswers() {
        TForm23 dialog;
        dialog.FormCreate();
        QCOMPARE(dialog.windowTitle(), QString("Form23"));
        QCOMPARE(dialog.PreviewBitmap.size(), QSize(128, 128));
        QCOMPARE(dialog.PreviewBitmap.pixelColor(5, 5), QColor(Qt::black));
        // Every file of the Drawing folder, the first one current.
        QCOMPARE(dialog.FileListBox1->Count(), 2);
        QCOMPARE(dialog.FileListBox1->ItemIndex(), 0);
        // Extended selection lets the operator pick several drawings at once with Ctrl or Shift.
        QCOMPARE(dialog.FileListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(dialog.RadioButton2->isChecked());
        QVERIFY(!dialog.RadioButton1->isChecked());

        // Button1 must answer 1, while Button2 and the close box both answer 2, so a caller can
        // treat closing the dialog like pressing Button2.
        dialog.open();
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        QCOMPARE(dialog.result(), 1);
        dialog.open();
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        QCOMPARE(dialog.result(), 2);
        dialog.open();
        dialog.reject();
        QCOMPARE(dialog.result(), 2);
    }
};

// Supplies main(), which creates the application object the widgets need and runs the slots in the
// order they are declared. The .moc include that follows is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(SegmentEditWindowsTest)
#include "SegmentEditWindowsTest.moc"
