// Segment Edit's frame list through the whole program: the thumbnail page and its selection,
// the colour panels and the Color menu, the frame-list menu commands with their files, the
// drawing picker, and a frame edited in Picture edit shown modally.
#include <QAction>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "core/files/DrawingFile.h"
#include "core/render/ColorTable.h"
#include "core/textformats/PointString.h"
#include "output/windows/MainWindow.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/FileIO.h"
#include "segment_editor/SegmentEditState.h"
#include "segment_editor/windows/TForm23.h"
#include "segment_editor/windows/TForm5.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using Kind = ScriptedDialogs::Kind;

namespace {

const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);

QImage Cell(int c) { return Form5->CellImages[static_cast<size_t>(c)]->pixmap().toImage(); }
// The middle of the cell's picture (never under the red frame) and its left edge (under it).
QColor Middle(int c) { return Cell(c).pixelColor(32, 32); }
QColor Edge(int c) { return Cell(c).pixelColor(0, 32); }

std::vector<std::string> Entries() { return Form5->FrameStrings.Lines(); }

void Show(std::vector<std::string> entries, int page = 0, int cell = 0) {
    Form5->FrameStrings = StringList(std::move(entries));
    Form5->CurrentPage = page;
    Form5->SelectedCell = cell;
    Form5->ShowSegmentFramePage();
}

TDrawing Lines(std::initializer_list<std::pair<int, int>> points) {
    TDrawing d(1);
    for (const auto& [x, y] : points) d[0].push_back(TPointRecord{x, y, 0, 3, 0, 0});
    return d;
}

AppFixture::Options WithDrawings() {
    AppFixture::Options options;
    options.BeforeStart = [](const std::string& folder) {
        WriteDrawingFile(folder + "Drawing/b.ddr", Lines({{1, 1}, {2, 2}}), 1);
        WriteDrawingFile(folder + "Drawing/A.ddr", Lines({{10, 10}, {20, 20}, {30, 30}}), 1);
        WriteDrawingFile(folder + "Drawing/c.ddr", Lines({{5, 5}}), 1);
    };
    return options;
}

QStringList Added() {
    QStringList names;
    for (int i = 0; i < Form23->ListBox1->count(); ++i) names << Form23->ListBox1->item(i)->text();
    return names;
}

void SelectFiles(std::initializer_list<int> rows) {
    Form23->FileListBox1->clearSelection();
    for (int r : rows) Form23->FileListBox1->item(r)->setSelected(true);
}

// Records Picture edit's drawing at the moment the window is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(QWidget* w) { w->installEventFilter(this); }
    std::vector<TDrawing> drawings;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) drawings.push_back(Form1->Drawing);
        return false;
    }
};

}  // namespace

class SegmentEditFramesTest : public QObject {
    Q_OBJECT

private slots:
    // Page line and cells: page total LastPage + 1, cell numbers also beyond the list, grey
    // cells beyond it, the red frame on the selected cell only.
    void pageShowsTheEntriesOfTheList_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("total");
        QTest::newRow("fresh list") << 1 << 2;
        QTest::newRow("20 entries") << 20 << 2;
        QTest::newRow("21 entries") << 21 << 3;
    }
    void pageShowsTheEntriesOfTheList() {
        QFETCH(int, entries);
        QFETCH(int, total);
        AppFixture app;
        Show(std::vector<std::string>(static_cast<size_t>(entries)));
        QCOMPARE(Form5->Label91->text(), QString("1"));
        QCOMPARE(Form5->Label93->text(), QString::number(total));
        for (int c = 0; c < 20; ++c) {
            QCOMPARE(Form5->CellLabels[static_cast<size_t>(c)]->text(), QString::number(c));
            QCOMPARE(Middle(c), c < entries ? QColor(Qt::black) : kGrey);
            QCOMPARE(Edge(c), c == 0 ? kRed : Middle(c));
        }
        // The last page the buttons reach is all grey; one more press does nothing.
        for (int p = 1; p < total + 1; ++p) Form5->suiButton6->click();
        QCOMPARE(Form5->CurrentPage, total - 1);
        QCOMPARE(Form5->Label91->text(), QString::number(total));
        for (int c = 0; c < 20; ++c) {
            QCOMPARE(Middle(c), kGrey);
            QCOMPARE(Form5->CellLabels[static_cast<size_t>(c)]->text(), QString::number((total - 1) * 20 + c));
        }
        QCOMPARE(Edge(0), kRed);  // the same cell stays selected on the new page
        Form5->suiButton5->click();
        QCOMPARE(Form5->CurrentPage, total - 2);
    }

    void aFreshWindowShowsEntryZeroOnPageOneOfTwo() {
        AppFixture app;
        QCOMPARE(Form5->FrameStrings.Count(), 1);
        QCOMPARE(Form5->Label93->text(), QString("2"));
        QCOMPARE(Middle(0), QColor(Qt::black));
        QCOMPARE(Middle(1), kGrey);
        QCOMPARE(Form5->CellLabels[19]->text(), QString("19"));
    }

    // A cell shows its frame at a quarter of its size; a blanked move draws no line.
    void thumbnailsShowTheFrameAtAQuarterOfItsSize() {
        AppFixture app;
        const QColor colour3 = QColor::fromRgb(PaletteRgb(3));
        Show({"",
              "0,128,0,3,0,0|252,128,0,3,0,128|",                 // a line across the middle
              "128,0,0,3,0,0|128,252,0,3,0,1|0,252,0,3,0,128|"});  // down blanked, then left
        QCOMPARE(Cell(1).pixelColor(32, 32), colour3);
        QCOMPARE(Cell(1).pixelColor(60, 32), colour3);
        QCOMPARE(Cell(1).pixelColor(32, 40), QColor(Qt::black));
        QCOMPARE(Cell(2).pixelColor(32, 32), QColor(Qt::black));  // the blanked move
        QCOMPARE(Cell(2).pixelColor(16, 63), colour3);
    }

    // The page buttons keep the selected cell: the commands act on that cell's entry of the new
    // page, while the drawing selected before stays the current one.
    void aPageChangeMovesTheCommandsToTheSameCellOfTheNewPage() {
        AppFixture app;
        std::vector<std::string> entries(23);
        entries[1] = "1,1,0,1,0,128|";
        entries[21] = "2,2,0,2,0,128|";
        entries[22] = "3,3,0,3,0,128|";
        Show(entries);
        QTest::mouseClick(Form5->CellImages[1], Qt::LeftButton, {}, QPoint(30, 30));
        Form5->suiButton6->click();
        QCOMPARE(Form5->CurrentPage, 1);
        QCOMPARE(Form5->SelectedCell, 1);
        QCOMPARE(Edge(1), kRed);
        QCOMPARE(Form5->CurrentDrawing, PointStringToDrawing("1,1,0,1,0,128|"));

        app.Dialogs().AnswerSaveFile(QString::fromStdString(app.Path("Frames/cur.ilf")));
        Form5->N38->trigger();  // Save > "Cur"
        QCOMPARE(ReadWholeFile(app.Path("Frames/cur.ilf")),
                 std::string("[DrawingList]\r\nDrawingName=0\r\n2,2,0,2,0,128|\r\n"));
        Form5->N34->trigger();  // Delete frame: entry 21, not entry 1
        QCOMPARE(Entries().at(1), std::string("1,1,0,1,0,128|"));
        QCOMPARE(Entries().at(21), std::string());
        QCOMPARE(Entries().size(), size_t(23));
        QCOMPARE(Form5->CurrentDrawing, PointStringToDrawing("1,1,0,1,0,128|"));
    }

    // A left click selects the cell and reads its frame; a grey cell keeps the drawing; the
    // right button only opens the popup.
    void thumbnailClicksSelectFrames() {
        AppFixture app;
        Show({"", "10,20,0,3,0,0|30,40,0,4,0,128|", "5,5,0,1,0,128|"});
        QTest::mouseClick(Form5->CellImages[1], Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(Form5->SelectedCell, 1);
        QCOMPARE(Form5->SelectedImage, Form5->CellImages[1]);
        QCOMPARE(Form5->CurrentDrawing, PointStringToDrawing("10,20,0,3,0,0|30,40,0,4,0,128|"));
        QCOMPARE(Edge(1), kRed);
        QCOMPARE(Edge(0), QColor(Qt::black));

        QTest::mouseClick(Form5->CellImages[7], Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(Form5->SelectedCell, 7);
        QCOMPARE(Edge(7), kRed);
        QCOMPARE(Edge(1), QColor(Qt::black));
        QCOMPARE(Form5->CurrentDrawing, PointStringToDrawing("10,20,0,3,0,0|30,40,0,4,0,128|"));

        QTest::mouseClick(Form5->CellImages[2], Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(Form5->SelectedCell, 7);
        Form5->suiPopupMenu4->hide();
    }

    void aGridRowSelectsItsFrameOnItsPage() {
        AppFixture app;
        std::vector<std::string> entries(46);
        entries[45] = "7,7,0,2,0,128|";
        Form5->FrameStrings = StringList(entries);
        Form5->SetGridRows({{"45", "1", "null", "0"}, {"1", "1", "null", "0"}});
        Form5->suiStringGrid1->setCurrentCell(1, 0);
        Form5->suiStringGrid1->setCurrentCell(0, 0);
        QCOMPARE(Form5->CurrentPage, 2);
        QCOMPARE(Form5->SelectedCell, 5);
        QCOMPARE(Form5->Label91->text(), QString("3"));
        QCOMPARE(Form5->CellLabels[5]->text(), QString("45"));
        QCOMPARE(Edge(5), kRed);
        QCOMPARE(Form5->CurrentDrawing, PointStringToDrawing("7,7,0,2,0,128|"));
    }

    void colourPanelsAndTheColorMenu() {
        AppFixture app;
        QLabel* panels[] = {Form5->Panel1, Form5->Panel2, Form5->Panel3,  Form5->Panel4,
                            Form5->Panel5, Form5->Panel6, Form5->Panel7,  Form5->Panel8,
                            Form5->Panel9, Form5->Panel10, Form5->Panel11, Form5->Panel12};
        const auto lowered = [&] {
            QList<int> down;
            for (int i = 0; i < 12; ++i)
                if (panels[i]->frameShape() != QFrame::NoFrame) down << i + 1;
            return down;
        };
        QCOMPARE(lowered(), QList<int>{9});
        QCOMPARE(Form5->Label50->text(), QString("257"));

        Form5->Red1->trigger();
        QCOMPARE(SegmentColorMode.load(), 2);
        QCOMPARE(Form5->Label50->text(), QString("2"));
        QCOMPARE(lowered(), QList<int>{3});
        Form5->FrameStrings = StringList({"", "1,1,0,1,0,128|"});
        Form5->SelectedCell = 1;
        Form5->suiButton2->click();  // Add to Seg
        QCOMPARE(QString::fromStdString(Form5->GridRows().at(0)[3]), QString("2"));

        QTest::mouseClick(Form5->Panel10, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(SegmentColorMode.load(), 258);
        QCOMPARE(lowered(), QList<int>{10});
        const std::pair<QAction*, int> menu[] = {{Form5->MenuItem4, 257}, {Form5->Rnd31, 260}, {Form5->MagentaM1, 7},
                                                 {Form5->BlackB1, 0}};
        for (const auto& [item, mode] : menu) {
            item->trigger();
            QCOMPARE(Form5->Label50->text(), QString::number(mode));
        }
    }

    void deleteFrameEmptiesItAndTrimsTheList() {
        AppFixture app;
        Show({"", "1,1,0,1,0,128|", "2,2,0,1,0,128|"}, 0, 1);
        Form5->N1->trigger();  // popup "删除帧"
        QCOMPARE(Entries(), (std::vector<std::string>{"", "", "2,2,0,1,0,128|"}));
        QCOMPARE(Middle(1), QColor(Qt::black));
        Form5->SelectedCell = 2;
        Form5->N34->trigger();
        QCOMPARE(Entries(), (std::vector<std::string>{""}));
        QCOMPARE(Middle(1), kGrey);
    }

    // The three saves write what they hold; "Cur" on an empty frame and "CCut to end" beyond
    // the list open no dialog.
    void savesWriteFrameListFiles() {
        AppFixture app;
        Show({"", "1,2,0,3,0,128|", "", "4,4,0,1,0,129|"}, 0, 2);
        Form5->N38->trigger();
        Form5->SelectedCell = 9;
        Form5->N37->trigger();
        QVERIFY(app.Dialogs().RecordsOf(Kind::SaveFile).empty());

        Form5->SelectedCell = 3;
        app.Dialogs().AnswerSaveFile(QString::fromStdString(app.Path("Frames/cut")));
        Form5->N37->trigger();
        QCOMPARE(ReadWholeFile(app.Path("Frames/cut.ilf")),
                 std::string("[DrawingList]\r\nDrawingName=0\r\n4,4,0,1,0,129|\r\n"));
        const auto asked = app.Dialogs().RecordsOf(Kind::SaveFile);
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].text, QString("ilf|*.ilf"));
        QCOMPARE(asked[0].detail, QString::fromStdString(app.Path("Frames")));

        app.Dialogs().AnswerSaveFile(QString::fromStdString(app.Path("Frames/all.ilf")));
        Form5->N30->trigger();
        QCOMPARE(ReadWholeFile(app.Path("Frames/all.ilf")),
                 std::string("[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n1,2,0,3,0,128|\r\n"
                             "DrawingName=2\r\n\r\nDrawingName=3\r\n4,4,0,1,0,129|\r\n"));

        // Opened again with entry 1 selected: entry 1 becomes empty and frame k lands at k + 1.
        Show({"", "x"}, 0, 0);
        app.Dialogs().AnswerOpenFile(QString::fromStdString(app.Path("Frames/all.ilf")));
        Form5->N29->trigger();
        QCOMPARE(Form5->SelectedCell, 1);  // entry 0 selected counts as entry 1
        QCOMPARE(Entries(), (std::vector<std::string>{"", "", "1,2,0,3,0,128|", "", "4,4,0,1,0,129|"}));
        QCOMPARE(Middle(2), QColor(Qt::black));

        // Add frame appends the point lines.
        app.Dialogs().AnswerOpenFile(QString::fromStdString(app.Path("Frames/cut.ilf")));
        Form5->N36->trigger();
        QCOMPARE(Entries().size(), size_t(6));
        QCOMPARE(Entries().back(), std::string("4,4,0,1,0,129|"));

        // A file ending in a key without its point line stops with the error box.
        WriteFileAtomic(app.Path("Frames/short.ilf"),
                        "[DrawingList]\r\nDrawingName=0\r\n9,9,0,1,0,128|\r\nDrawingName=1\r\n");
        app.Dialogs().AnswerOpenFile(QString::fromStdString(app.Path("Frames/short.ilf")));
        Form5->N29->trigger();
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        QCOMPARE(Entries().at(1), std::string("9,9,0,1,0,128|"));
    }

    // The picker's list commands: Add and Insert in file-list order, Up, Down, Remove, Clear,
    // refresh, and the previews.
    void drawingPickerListCommands() {
        AppFixture app(WithDrawings());
        QCOMPARE(Form23->FileListBox1->Count(), 3);  // A.ddr, b.ddr, c.ddr
        SelectFiles({2, 0});
        Form23->BitBtn2->click();  // Add
        QCOMPARE(Added(), QStringList({"A.ddr", "c.ddr"}));
        QCOMPARE(Form23->ListBox1->currentRow(), 1);
        SelectFiles({1});
        Form23->ListBox1->setCurrentRow(-1);
        Form23->BitBtn15->click();  // Insert with none current: at the top
        QCOMPARE(Added(), QStringList({"b.ddr", "A.ddr", "c.ddr"}));
        QCOMPARE(Form23->ListBox1->currentRow(), 0);
        Form23->ListBox1->setCurrentRow(2);
        SelectFiles({0, 2});
        Form23->N2->trigger();  // popup "insert": before the current entry
        QCOMPARE(Added(), QStringList({"b.ddr", "A.ddr", "A.ddr", "c.ddr", "c.ddr"}));
        QCOMPARE(Form23->ListBox1->currentRow(), 2);

        Form23->suiButton5->click();  // Up
        QCOMPARE(Form23->ListBox1->currentRow(), 1);
        Form23->ListBox1->setCurrentRow(0);
        Form23->suiButton5->click();  // Up on the first does nothing
        QCOMPARE(Added(), QStringList({"b.ddr", "A.ddr", "A.ddr", "c.ddr", "c.ddr"}));
        Form23->suiButton6->click();  // Down
        QCOMPARE(Added(), QStringList({"A.ddr", "b.ddr", "A.ddr", "c.ddr", "c.ddr"}));
        QCOMPARE(Form23->ListBox1->currentRow(), 1);
        Form23->ListBox1->setCurrentRow(4);
        Form23->suiButton6->click();  // Down on the last does nothing
        Form23->BitBtn1->click();  // Remove the last: the new last is current
        QCOMPARE(Added(), QStringList({"A.ddr", "b.ddr", "A.ddr", "c.ddr"}));
        QCOMPARE(Form23->ListBox1->currentRow(), 3);
        Form23->suiButton1->click();  // Clear
        QVERIFY(Added().isEmpty());
        Form23->BitBtn1->click();  // Remove on an empty list does nothing

        // Previews: the current file, and an added name.
        Form23->FileListBox1->SetItemIndex(-1);
        Form23->FileListBox1->setCurrentRow(0);  // as the operator's click
        QCOMPARE(Form23->Label3->text(), QString("3"));
        Form23->ListBox1->addItem("c.ddr");
        Form23->ListBox1->setCurrentRow(0);
        QCOMPARE(Form23->Label4->text(), QString("1"));
        // A missing file previews the drawing read last.
        Form23->ListBox1->addItem("gone.ddr");
        Form23->ListBox1->setCurrentRow(1);
        QCOMPARE(Form23->Label4->text(), QString("1"));

        // Every click of an entry previews it, also of the entry Add left current, and again
        // on a second click once its drawing has changed.
        SelectFiles({0});
        Form23->BitBtn2->click();  // Add A.ddr: current, not yet previewed
        QCOMPARE(Form23->Label4->text(), QString("1"));
        const auto clickEntry = [](int row) {
            QListWidget* list = Form23->ListBox1;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        clickEntry(2);
        QCOMPARE(Form23->Label4->text(), QString("3"));
        WriteDrawingFile(app.Path("Drawing/A.ddr"), Lines({{10, 10}, {20, 20}, {30, 30}, {40, 40}}), 1);
        clickEntry(2);
        QCOMPARE(Form23->Label4->text(), QString("4"));
        QVERIFY(Form23->Image2->pixmap().toImage().pixel(18, 18) != qRgb(0, 0, 0));  // the new last line

        // refresh keeps the current file, or the first when it is gone.
        Form23->FileListBox1->SetItemIndex(1);
        std::filesystem::remove(app.Path("Drawing/b.ddr"));
        Form23->N3->trigger();
        QCOMPARE(Form23->FileListBox1->Count(), 2);
        QCOMPARE(Form23->FileListBox1->ItemIndex(), 0);
        Form23->FileListBox1->SetItemIndex(1);
        Form23->N3->trigger();
        QCOMPARE(Form23->FileListBox1->ItemIndex(), 1);
    }

    // "Open or insert drawings" uses the picker as it was left; "New Frame list" empties its
    // list and hides the Insert/Cover choice while it is shown.
    void drawingsFromThePicker() {
        AppFixture app(WithDrawings());
        Show({"", "a", "b"}, 0, 0);
        QTimer::singleShot(0, [] {
            SelectFiles({0, 2});
            Form23->BitBtn2->click();
            Form23->RadioButton1->click();  // Insert
            Form23->Button1->click();
        });
        Form5->N32->trigger();
        const std::string a = WritePointString(Lines({{10, 10}, {20, 20}, {30, 30}}));
        const std::string c = WritePointString(Lines({{5, 5}}));
        QCOMPARE(Entries(), (std::vector<std::string>{"", a, c, "a", "b"}));
        QCOMPARE(Form5->SelectedCell, 1);

        // Shown as it was left, now Cover at entry 5.
        Form5->SelectedCell = 5;
        bool keptList = false;
        QTimer::singleShot(0, [&] {
            keptList = Added() == QStringList({"A.ddr", "c.ddr"}) && Form23->RadioButton1->isChecked();
            Form23->RadioButton2->click();
            Form23->Button1->click();
        });
        Form5->N12->trigger();
        QVERIFY(keptList);
        QCOMPARE(Entries(), (std::vector<std::string>{"", a, c, "a", "b", a, c}));

        // Cancel changes nothing.
        QTimer::singleShot(0, [] { Form23->Button2->click(); });
        Form5->N32->trigger();
        QCOMPARE(Entries().size(), size_t(7));

        bool choiceHidden = false, listEmptied = false;
        QTimer::singleShot(0, [&] {
            choiceHidden = Form23->RadioButton1->isHidden() && Form23->RadioButton2->isHidden();
            listEmptied = Form23->ListBox1->count() == 0;
            SelectFiles({1});
            Form23->BitBtn2->click();
            Form23->Button1->click();
        });
        Form5->N27->trigger();
        QVERIFY(choiceHidden && listEmptied);
        QVERIFY(!Form23->RadioButton1->isHidden() && !Form23->RadioButton2->isHidden());
        QCOMPARE(Entries(), (std::vector<std::string>{"", WritePointString(Lines({{1, 1}, {2, 2}}))}));
        QCOMPARE(Middle(1), QColor(Qt::black));
    }

    // Edit: the frame goes to Picture edit doubled; only Yes (the drawing saved as Drawing/<n>)
    // brings it back, halved.
    void editAFrameInPictureEdit_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Yes") << true << kAnswerYes << "50,20,0,3,0,0|30,40,0,4,0,128|";
        QTest::newRow("No") << true << kAnswerNo << "10,20,0,3,0,0|30,40,0,4,0,128|";
        QTest::newRow("unchanged") << false << 0 << "10,20,0,3,0,0|30,40,0,4,0,128|";
    }
    void editAFrameInPictureEdit() {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(QString, entry);
        AppFixture app;
        Show({"", "x", "10,20,0,3,0,0|30,40,0,4,0,128|"}, 0, 2);
        bool handedOver = false;
        QTimer::singleShot(0, [&] {
            handedOver = Form1->isModal() &&
                         Form1->Drawing == PointStringToDrawing("10,20,0,3,0,0|30,40,0,4,0,128|", {2}) &&
                         Form1->DrawingFileName == app.Path("Drawing/2") && Form1->Label8->text() == "2";
            if (change) {
                Form1->Drawing[0][0].X = 100;
                Form1->RecordUndoStep();
                app.Dialogs().AnswerYesNoCancel(answer);
            }
            Form1->close();
        });
        Form5->N35->trigger();
        QVERIFY(handedOver);
        QVERIFY(!Form1->isVisible());
        QCOMPARE(QString::fromStdString(Entries().at(2)), entry);
        QCOMPARE(std::filesystem::exists(app.Path("Drawing/2")), answer == kAnswerYes);
        QVERIFY(app.Dialogs().Errors().isEmpty());

        // Entry 0 and cells beyond the list are not edited.
        for (int cell : {0, 5}) {
            Form5->SelectedCell = cell;
            Form5->N25->trigger();
            QVERIFY(!Form1->isVisible());
        }
    }

    // Unsaved changes in Picture edit are asked about first: Cancel leaves everything; the
    // window is hidden before its drawing is replaced; the selection and undo history start
    // afresh with the frame.
    void editingAFrameRespectsPictureEditsOwnDrawing() {
        AppFixture app;
        Show({"", "10,20,0,3,0,0|30,40,0,4,0,128|"}, 0, 1);
        TDrawing own(3);
        for (TDrawObject& o : own) o = {TPointRecord{200, 200, 0, 4, 0, 0}};
        Form1->Drawing = own;
        Form1->RecordUndoStep();
        Form1->Drawing[2][0].State = 1;
        Form1->Selection = {{2, 0}};
        Form1->show();
        QVERIFY(Form1->Modified);

        app.Dialogs().AnswerYesNoCancel(kAnswerCancel);
        Form5->N35->trigger();
        const auto asked = app.Dialogs().RecordsOf(Kind::YesNoCancel);
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].text, QString("the drawing have been change, do you want to save it?"));
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form1->isModal());
        QCOMPARE(Form1->Drawing.size(), size_t(3));
        QCOMPARE(Form1->Selection.size(), size_t(1));
        QVERIFY(Form1->Modified);

        HideWatch watch(Form1);
        app.Dialogs().AnswerYesNoCancel(kAnswerNo);
        bool fresh = false;
        QTimer::singleShot(0, [&] {
            fresh = Form1->Selection.empty() && Form1->UndoSteps.size() == 1 && Form1->UndoIndex == 0 &&
                    !Form1->Modified && Form1->Drawing.size() == 1;
            Form1->close();  // nothing changed: no question, the frame stays
        });
        Form5->N35->trigger();
        QVERIFY(fresh);
        QVERIFY(!watch.drawings.empty());
        QCOMPARE(watch.drawings.front().size(), size_t(3));  // hidden while it still held its own drawing
        QCOMPARE(app.Dialogs().RecordsOf(Kind::YesNoCancel).size(), size_t(2));
        QCOMPARE(Entries().at(1), std::string("10,20,0,3,0,0|30,40,0,4,0,128|"));
    }
};

QTEST_MAIN(SegmentEditFramesTest)
#include "SegmentEditFramesTest.moc"
