// Show Edit: its layout, what its create handler sets up, and the track device boxes that
// take their entries from settings lines 45, 47 and 49 and give their selection back.
#include <QAction>
#include <QHeaderView>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/ControlText.h"

#include "core/settings/SettingsFile.h"
#include "output/play/PlayController.h"
#include "output/windows/MainWindow.h"
#include "support/MainWindowStub.h"
#include "show_editor/ShowEditState.h"
#include "show_editor/windows/TForm8.h"

using namespace vantoro;

namespace {

// Creates an empty file or truncates an existing one. QVERIFY returns only from this helper, so
// after a failed open the caller still runs on, with the test already marked as failed.
void WriteFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Reads through the model, so it gives the display text without needing a visible grid. An index
// outside the model also yields an empty string, so an empty result alone does not prove that the
// cell exists.
QString CellText(const ShowTrackGrid* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

// Starts from the full default lines each time, which undoes values set, or lines deleted, by an
// earlier test. Form15 must exist, and the call must come before FormCreate, which reads these
// lines.
void SetTrackLines(const std::string& t1, const std::string& t2, const std::string& t3) {
    StringList& lines = Form15->Memo2->Lines;
    lines = DefaultSettingsLines();
    lines.Set(SettingsLine::Track1DeviceIndex, t1);
    lines.Set(SettingsLine::Track2DeviceIndex, t2);
    lines.Set(SettingsLine::Track3DeviceIndex, t3);
}

}  // namespace

// The tests share one Form15 stub, its settings lines and the program's global state. Each test
// builds its own TForm8, and those that need the created state call FormCreate themselves. A test
// that depends on settings lines has to set them first, because changes stay in Form15 from one
// test to the next.
class ShowEditWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private slots:
    // Runs once before all tests. The folders and files must be in place before FormCreate fills
    // the file lists, and Form15 must be set before a TForm8 uses it.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const QString root = folder_.path() + "/";
        for (const char* sub : {"Section", "Frames", "Sequence"}) QVERIFY(QDir(root).mkpath(sub));
        WriteFile(root + "Section/b.sec");
        // The upper-case extension checks that the mask ignores case, while notes.txt must be left
        // out: of the three files in Section, two are to be listed.
        WriteFile(root + "Section/A.SEC");
        WriteFile(root + "Section/notes.txt");
        WriteFile(root + "Frames/one.ilf");
        WriteFile(root + "Sequence/Show1.seq");
        Form15 = new test::MainWindowStub;
        Form15->ProgramFolder = root.toStdString();
        Form15->Memo2->Lines = DefaultSettingsLines();
    }

    void cleanupTestCase() {
        delete Form15;
        Form15 = nullptr;
    }

    void createHandler() {
        TForm8 window;
        // Leaves stale values in the globals on purpose, so that the comparisons after FormCreate
        // show it resets them instead of finding them already at their start values.
        ShowColorMode = 3;
        PreviewReady[1] = 1;
        TrackPreviewText[2].Add("left from before");
        window.FormCreate();

        QCOMPARE(window.windowTitle(), QString("Show Edit"));
        QCOMPARE(ShowColorMode.load(), 257);
        QCOMPARE(int(PreviewReady[1].load()), 0);
        QVERIFY(TrackPreviewText[2].Empty());
        QCOMPARE(window.PreviewBitmap.size(), QSize(256, 256));
        for (const QImage& track : window.TrackPreviewBitmap) QCOMPARE(track.size(), QSize(64, 64));
        QCOMPARE(window.FramesPreviewBitmap.size(), QSize(128, 128));
        QCOMPARE(window.suiEdit1->text(), QString("NewSequence"));
        QCOMPARE(window.suiEdit2->text(), QString("2"));
        QCOMPARE(window.Edit1->text(), QString("0"));
        // Compared letter for letter, so the spelling here must stay the same as the window's. It
        // goes with the three registry strings being empty.
        QCOMPARE(window.Label18->text(), QString("Windows Media Player 9 find noting in regedit"));
        QVERIFY(RegistryPlayerPath.empty() && RegistryPlayerName.empty() && RegistryPlayerFolder.empty());
        QCOMPARE(window.suiRadioGroup1Items->checkedId(), 0);

        for (ShowTrackGrid* grid : {window.SsuiStringGrid1, window.SsuiStringGrid2, window.SsuiStringGrid3}) {
            QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("文件名"));
            QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("时间"));
            QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("开始时间"));
            // A new grid holds a single row whose only filled cell is the "0" in the middle
            // column.
            QCOMPARE(grid->model()->rowCount(), 1);
            // As the form lays them out: cells edited in place, rows 64 high, the columns' widths.
            QCOMPARE(grid->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers));
            QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 64);
            QCOMPARE(grid->columnWidth(0), 124);
            QCOMPARE(grid->columnWidth(2), 60);
            QCOMPARE(CellText(grid, 0, 0), QString());
            QCOMPARE(CellText(grid, 0, 1), QString("0"));
            QCOMPARE(CellText(grid, 0, 2), QString());
        }
        // Libraries by mask, letter case ignored, the first entry selected.
        QCOMPARE(window.FileListBox2->Count(), 2);
        QCOMPARE(window.FileListBox2->ItemIndex(), 0);
        QCOMPARE(window.FileListBox3->Count(), 1);
        QCOMPARE(window.FileListBox4->Count(), 1);
        QCOMPARE(window.FileListBox4->ItemIndex(), 0);

        // Creation must leave these timers stopped; the intervals below are set but not yet
        // running, 20 ms being 50 ticks a second and 1000 ms one.
        for (QTimer* timer : {window.Timer2, window.Timer3, window.Timer4})
            QVERIFY(!timer->isActive());
        QVERIFY(!Players().FrameTicksRunning());
        QCOMPARE(window.Timer3->interval(), 20);
        QCOMPARE(window.Timer4->interval(), 1000);
        // A child of a hidden window never counts as visible. Without show() the check on
        // ToolButton1 would pass whatever its state, and the one on ToolButton2 would fail.
        window.show();
        QVERIFY(!window.ToolButton1->isVisible());
        QVERIFY(window.ToolButton2->isVisible());
    }

    void deviceBoxesFromSettings_data() {
        QTest::addColumn<QString>("line45");
        QTest::addColumn<QString>("line47");
        QTest::addColumn<QString>("line49");
        QTest::addColumn<int>("box1");
        QTest::addColumn<int>("box2");
        QTest::addColumn<int>("box3");
        // Each box expects a different entry, so a box reading another box's line is noticed. 128
        // is the last valid index, as the list has 129 entries counted from 0.
        QTest::newRow("devices") << "0" << "3" << "128" << 0 << 3 << 128;
        QTest::newRow("none") << "-1" << "-1" << "-1" << -1 << -1 << -1;
        // One past the end, a negative other than -1, and the largest 32-bit int all have to end
        // as -1, no selection.
        QTest::newRow("beyond the list") << "129" << "-2" << "2147483647" << -1 << -1 << -1;
    }

    void deviceBoxesFromSettings() {
        QFETCH(QString, line45);
        QFETCH(QString, line47);
        QFETCH(QString, line49);
        QFETCH(int, box1);
        QFETCH(int, box2);
        QFETCH(int, box3);
        SetTrackLines(line45.toStdString(), line47.toStdString(), line49.toStdString());
        TForm8 window;
        window.FormCreate();
        for (QComboBox* box : {window.ComboBox1, window.ComboBox2, window.ComboBox3}) {
            QCOMPARE(box->count(), 129);
            QCOMPARE(box->itemText(0), QString("usb-0"));
            QCOMPARE(box->itemText(128), QString("usb-128"));
        }
        // What the main window's close stores back into lines 45, 47 and 49.
        QCOMPARE(window.ComboBox1->currentIndex(), box1);
        QCOMPARE(window.ComboBox2->currentIndex(), box2);
        QCOMPARE(window.ComboBox3->currentIndex(), box3);
        // A second creation (the boxes are refilled) keeps to the lines too.
        window.FormCreate();
        // Qt makes the first item added to an empty combo box current, unless it has a placeholder
        // text. The -1 rows therefore hold only if the index is set again after refilling.
        QCOMPARE(window.ComboBox3->currentIndex(), box3);
    }

    void deviceBoxChosenByOperator() {
        SetTrackLines("-1", "-1", "-1");
        TForm8 window;
        window.FormCreate();
        // From no selection (-1), four presses step through 0, 1 and 2 to 3.
        for (int i = 0; i < 4; ++i) QTest::keyClick(window.ComboBox2, Qt::Key_Down);
        QCOMPARE(window.ComboBox2->currentIndex(), 3);
        QCOMPARE(window.ComboBox2->currentText(), QString("usb-3"));
        QCOMPARE(window.ComboBox1->currentIndex(), -1);
    }

    void badOrMissingSettingsLinesSelectNoDevice() {
        SetTrackLines("5", "abc", "7");
        TForm8 window;
        window.FormCreate();
        QCOMPARE(window.ComboBox1->currentIndex(), 5);
        QCOMPARE(window.ComboBox2->currentIndex(), -1);
        QCOMPARE(window.ComboBox3->currentIndex(), 7);
        // ShowTrackDevice counts from 0: element 1 belongs to ComboBox2, whose "abc" became -1,
        // and element 2 to ComboBox3.
        QCOMPARE(ShowTrackDevice[1].load(), -1);
        QCOMPARE(ShowTrackDevice[2].load(), 7);
        // A settings file that ends before line 47.
        StringList& lines = Form15->Memo2->Lines;
        while (lines.Count() > SettingsLine::Track2DeviceIndex) lines.Delete(lines.Count() - 1);
        // The last line left is the one just before Track2DeviceIndex, so the first track's line
        // survives with its 5 and the other two are gone. The same window is created again, so
        // ComboBox3 must drop from 7 to -1 and not keep its old selection.
        window.FormCreate();
        QCOMPARE(window.ComboBox1->currentIndex(), 5);
        QCOMPARE(window.ComboBox2->currentIndex(), -1);
        QCOMPARE(window.ComboBox3->currentIndex(), -1);
        // Everything else of the creation is in place.
        QCOMPARE(window.suiEdit1->text(), QString("NewSequence"));
        QCOMPARE(window.SsuiStringGrid2->RowCount(), 1);
        QCOMPARE(ShowColorMode.load(), 257);
        QCOMPARE(window.Label18->text(), QString("Windows Media Player 9 find noting in regedit"));
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("N25") << "N25" << "Quick Play &2   ";
        QTest::newRow("N22") << "N22" << "Find &Seg ";
        QTest::newRow("E1") << "E1" << "Refres&h Seg";
        QTest::newRow("MenuItem7") << "MenuItem7" << "original color:&Auto";
        QTest::newRow("Rnd1R1") << "Rnd1R1" << "Single color alternate:Rnd&1";
        QTest::newRow("C2") << "C2" << "close(&C)";
        QTest::newRow("D2") << "D2" << "&Detect device";
        QTest::newRow("E2") << "E2" << "&Select device";
        QTest::newRow("X1") << "X1" << "E&xit";
        QTest::newRow("N16") << "N16" << "refresgh segment";
        QTest::newRow("suiButton8") << "suiButton8" << "Insert seg";
        QTest::newRow("suiButton3") << "suiButton3" << "Find Ilda";
        QTest::newRow("suiCheckBox1") << "suiCheckBox1" << "Pre ILD";
        QTest::newRow("ToolButton4") << "ToolButton4" << "播放设定";
        QTest::newRow("ToolButton9") << "ToolButton9" << "水平反向";
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // FormCreate is not called, so these texts must already be there once the window is
        // constructed.
        TForm8 window;
        vantoro::test::CompareControlText(window, name, text);
    }

    void mainWindowEntry() {
        TForm8 window;
        // Hidden first, so that the visibility check can only be met by the triggered action;
        // hidden again at the end because later code shares the same Form15.
        Form15->hide();
        window.K1->trigger();
        QVERIFY(Form15->isVisible());
        Form15->hide();
    }
};

// Supplies main() with the application object that widgets need. The .moc include has to follow
// the class, since its Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(ShowEditWindowTest)
#include "ShowEditWindowTest.moc"
