// Picture edit: its settings lines at creation, its close question and the menu entries that
// show other windows.
#include <QAction>
#include <QtTest>

#include "converters/windows/TForm9.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "picture_editor/windows/TForm17.h"
#include "picture_editor/windows/TForm3.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "support/MainWindowStub.h"

using namespace vantoro;

namespace {

// Drives one picture edit window, together with the windows it opens, through its creation,
// closing, menu entries and buttons. The windows are global objects built once before the first
// test and freed after the last, so what one test changes is still there for the next; each test
// therefore first sets the state it is about to check. Settings reach the window through the main
// window stub's Memo2 lines, which FormCreate reads again at each call. The last test needs no
// window and works on a local drawing.
test::MainWindowStub* Shell = nullptr;

}  // namespace

class TForm1Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Form15 and Shell point to the same object. Shell keeps the stub's type, through which
        // the tests reach About and DetectDeviceCount.
        Form15 = Shell = new test::MainWindowStub;
        Form15->Memo2->Lines = DefaultSettingsLines();
        Form1 = new TForm1;
        Form13 = new TForm13;
        Form17 = new TForm17;
        Form19 = new TForm19;
        Form3 = new TForm3;
        Form6 = new TForm6;
        Form5 = new TForm5;
        Form4 = new TForm4;
        Form8 = new TForm8;
        Form9 = new TForm9;
        // Ties each id to the window built above, so this has to follow the constructors. The main
        // window is not in the list.
        for (auto [id, window] : std::initializer_list<std::pair<WindowId, QWidget*>>{
                 {WindowId::PictureEdit, Form1}, {WindowId::Setting, Form13}, {WindowId::ImportPlt, Form17},
                 {WindowId::SelectDevice, Form19}, {WindowId::Rotation, Form3}, {WindowId::TextEdit, Form6},
                 {WindowId::SegmentEdit, Form5}, {WindowId::QuickPlay, Form4}, {WindowId::ShowEdit, Form8},
                 {WindowId::Converter, Form9}})
            RegisterWindow(id, window);
    }

    // Frees the windows in the reverse of their creation order, the main window last. It is
    // deleted once, through Form15, and both pointers are then cleared.
    void cleanupTestCase() {
        delete Form9;
        delete Form8;
        delete Form4;
        delete Form5;
        delete Form6;
        delete Form3;
        delete Form19;
        delete Form17;
        delete Form13;
        delete Form1;
        delete Form15;
        Form15 = Shell = nullptr;
    }

    // The six values run in the order back colour, blank colour, grid step X, grid step Y, point
    // space, polygon sides. Colours come through unchanged, even -4. Grid steps are raised to at
    // least 1 but not lowered to the spinners' end: 40 stays 40. Point space is held to 1..100 and
    // sides to 3..100, so 250 and 150 both become 100.
    void createReadsSettingsLines_data() {
        QTest::addColumn<QList<int>>("lines");     // lines 1, 3, 5, 7, 9, 11 as stored
        QTest::addColumn<QList<int>>("fields");    // the fields read from them
        QTest::addColumn<QList<int>>("spinners");  // UpDown2 and UpDown1 positions
        QTest::newRow("usable values") << QList<int>{3, 7, 16, 8, 20, 5}
                                       << QList<int>{3, 7, 16, 8, 20, 5} << QList<int>{20, 5};
        QTest::newRow("zero steps, space and sides are raised")
            << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{0, 0, 1, 1, 1, 3} << QList<int>{1, 3};
        QTest::newRow("negative values are raised")
            << QList<int>{-4, -1, -3, -9, -2, -7} << QList<int>{-4, -1, 1, 1, 1, 3}
            << QList<int>{1, 3};
        QTest::newRow("two sides make no polygon")
            << QList<int>{0, 0, 1, 1, 1, 2} << QList<int>{0, 0, 1, 1, 1, 3} << QList<int>{1, 3};
        QTest::newRow("space and sides above their spinners are lowered to the spinners' end")
            << QList<int>{255, 12, 40, 40, 250, 150} << QList<int>{255, 12, 40, 40, 100, 100}
            << QList<int>{100, 100};
        QTest::newRow("the largest values")
            << QList<int>{0, 0, 16, 16, 2147483647, 2147483647} << QList<int>{0, 0, 16, 16, 100, 100}
            << QList<int>{100, 100};
        QTest::newRow("the ends of the spinners")
            << QList<int>{0, 0, 16, 16, 100, 3} << QList<int>{0, 0, 16, 16, 100, 3} << QList<int>{100, 3};
    }

    void createReadsSettingsLines() {
        QFETCH(QList<int>, lines);
        QFETCH(QList<int>, fields);
        QFETCH(QList<int>, spinners);
        StringList settings = DefaultSettingsLines();
        const int index[] = {1, 3, 5, 7, 9, 11};
        for (int i = 0; i < 6; ++i) SetSettingsInt(settings, index[i], lines[i]);
        Form15->Memo2->Lines = settings;

        Form1->FormCreate();

        // The order must match the "fields" column, since the lists are compared position by
        // position; entries 4 and 5 are also used for the two edits below.
        const QList<int> read{Form1->BackColorIndex, Form1->BlankColorIndex, Form1->GridStepX,
                              Form1->GridStepY,      Form1->PointSpace,      Form1->PolygonSides};
        QCOMPARE(read, fields);
        QCOMPARE(Form1->Edit2->text(), QString::number(fields[4]));
        QCOMPARE(Form1->Edit1->text(), QString::number(fields[5]));
        QCOMPARE(Form1->UpDown2->value(), spinners[0]);
        QCOMPARE(Form1->UpDown1->value(), spinners[1]);
    }

    void createStartsAnEmptyDocument() {
        Form15->Memo2->Lines = DefaultSettingsLines();
        // Every value set from here to the FormCreate call differs from what is checked
        // afterwards, so a field that FormCreate left alone would fail the test. Two undo steps
        // are recorded because a history that was merely added to would then hold more than one.
        Form1->Tool = 27;
        Form1->Drawing.push_back(TDrawObject(3));
        Form1->RecordUndoStep();
        Form1->RecordUndoStep();
        Form1->Selection.push_back({0, 1});
        Form1->MayClose = false;

        Form1->FormCreate();

        QCOMPARE(Form1->Tool, 0);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Auto create a new drawing"));
        QCOMPARE(Form1->Label8->text(), QStringLiteral("newdrawing"));
        QVERIFY(Form1->Drawing.empty());
        QVERIFY(Form1->Selection.empty());
        QCOMPARE(Form1->CurrentColor, 4);
        QCOMPARE(Form1->FrameList.size(), size_t{24});
        QCOMPARE(Form1->SelectedFramePage, -1);
        // The empty drawing is the history's first step, so the first change can be undone.
        QCOMPARE(Form1->UndoSteps.size(), size_t{1});
        QVERIFY(Form1->UndoSteps[0].empty());
        QCOMPARE(Form1->UndoIndex, 0);
        QVERIFY(Form1->MayClose);
        QVERIFY(!Form1->Modified);
        QCOMPARE(Form1->CanvasBitmap.size(), QSize(512, 512));
    }

    void closingHidesAndAllowsTheExit() {
        Form1->show();
        QVERIFY(Form1->isVisible());
        // Starts from false so that the last check proves that closing set it to true. The window
        // is only hidden, not deleted, and the later tests go on using it.
        Form1->MayClose = false;
        QVERIFY(Form1->close());
        QVERIFY(!Form1->isVisible());
        QVERIFY(Form1->MayClose);
    }

    // The casts are needed because Qt Test checks each value's type against its column, and a
    // TForm3* is not accepted for a QWidget* column. The window pointers are already set here, as
    // initTestCase runs before the data functions.
    void menuEntriesShowWindows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QWidget*>("window");
        QTest::newRow("Rorate(&R)") << "R2" << static_cast<QWidget*>(Form3);
        QTest::newRow("Import &PLT") << "N13" << static_cast<QWidget*>(Form17);
        QTest::newRow("Play S&etting...") << "O4" << static_cast<QWidget*>(Form13);
        QTest::newRow("&About...") << "A4" << static_cast<QWidget*>(&Shell->About);
        QTest::newRow("About, second entry") << "AboutVantoro1" << static_cast<QWidget*>(&Shell->About);
        QTest::newRow("&Quick Play") << "R4" << static_cast<QWidget*>(Form4);
        QTest::newRow("Segment &Edit") << "Y1" << static_cast<QWidget*>(Form5);
        QTest::newRow("Sh&ow Edit") << "N31" << static_cast<QWidget*>(Form8);
        QTest::newRow("Con&verter") << "N32" << static_cast<QWidget*>(Form9);
        QTest::newRow("&Text Edit") << "TextEdit1" << static_cast<QWidget*>(Form6);
        QTest::newRow("&Main window") << "K2" << static_cast<QWidget*>(Form15);
        QTest::newRow("&Select device") << "N42" << static_cast<QWidget*>(Form19);
    }

    void menuEntriesShowWindows() {
        QFETCH(QString, entry);
        QFETCH(QWidget*, window);
        QAction* action = Form1->findChild<QAction*>(entry);
        QVERIFY(action);
        // Hidden first, so that being visible afterwards can only come from the entry. The check
        // also needs trigger() to return while the window is still open, which a window run with
        // exec() would not allow.
        window->hide();
        action->trigger();
        QVERIFY(window->isVisible());
        window->hide();
    }

    void detectDeviceAndExitReachTheMainWindow() {
        // The count is compared with its earlier value, so the test does not depend on what ran
        // before it.
        const int before = Shell->DetectDeviceCount;
        Form1->findChild<QAction*>("D4")->trigger();
        QCOMPARE(Shell->DetectDeviceCount, before + 1);
        // The exit entry is seen to work by the main window going from shown to hidden; without
        // this call the check could pass with nothing done.
        Shell->show();
        Form1->findChild<QAction*>("X2")->trigger();
        QVERIFY(!Shell->isVisible());
    }

    void buttonsShowTheEditorDialogs() {
        // The first pair spells out its type because the list's element type is deduced from it;
        // the second is converted to it.
        for (auto [name, window] : {std::pair<const char*, QWidget*>{"BitBtn9", Form3},
                                    {"BitBtn5", Form17}}) {
            window->hide();
            auto* button = Form1->findChild<QPushButton*>(name);
            QVERIFY(button);
            button->click();
            QVERIFY2(window->isVisible(), name);
            window->hide();
        }
    }

    void selectionReferencesStayInsideTheDrawing() {
        // Two objects, the first with two points and the second with one. So {1, 0} is the second
        // object's only point, {1, 1} is one past it and {2, 0} names an object that does not
        // exist.
        TDrawing drawing{TDrawObject(2), TDrawObject(1)};
        drawing[1][0].State = kStateSelected;
        drawing[0][1].State = kStateSelected;
        QVERIFY(PointAt(drawing, {1, 0}) == &drawing[1][0]);
        for (PointRef outside : {PointRef{2, 0}, PointRef{1, 1}, PointRef{-1, 0}, PointRef{0, -1}})
            QVERIFY(PointAt(drawing, outside) == nullptr);

        // {5, 5} lies outside the drawing: releasing must pass over it, still reset the two real
        // points and empty the list.
        TSelection selection{{1, 0}, {0, 1}, {5, 5}};
        ReleaseSelection(drawing, selection);
        QVERIFY(selection.empty());
        QCOMPARE(drawing[1][0].State, kStateNormal);
        QCOMPARE(drawing[0][1].State, kStateNormal);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
