// Show Edit's track grids and libraries driven through the window: rows added, inserted,
// removed and moved from buttons, popups, double clicks and drops; the edit track; deleting,
// refreshing and finding library files; the music file; the colour panels; and what the show
// player is given of the device boxes and the frame hold.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/files/FileNames.h"
#include "core/settings/SettingsFile.h"
#include "output/play/ColorModes.h"
#include "output/windows/EditorWindowSupport.h"
#include "platform/gui/ItemNames.h"
#include "platform/gui/Silently.h"
#include "show_editor/ShowEditState.h"
#include "ShowEditFixture.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

// Sends a drop of `mime` onto the middle of a grid, as a drag from another control ends.
void Drop(ShowTrackGrid* grid, QMimeData* data) {
    const std::unique_ptr<QMimeData> mime(data);
    const QPoint at = grid->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drop);
}

QMimeData* DragOf(const QString& list) {
    auto* mime = new QMimeData;
    mime->setData("application/x-vantoro-library-list", list.toUtf8());
    return mime;
}

// The editor open on a grid's current cell, nullptr when none is.
QLineEdit* OpenEditor(const ShowTrackGrid* grid) { return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())); }

// Whether an editor is open on any cell of a grid.
bool AnyEditorOpen(const ShowTrackGrid* grid) {
    for (const QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return true;
    return false;
}

// The cell in row `row` (from 1) and column `column` of a grid.
QModelIndex Cell(const ShowTrackGrid* grid, int row, int column) { return grid->model()->index(row - 1, column); }

// Opens the editor of a cell as the operator does: a click on it, or F2 when it is current
// already (a click on the current cell edits it only after the double-click time).
void EditCellByClick(ShowTrackGrid* grid, int row, int column) {
    const QModelIndex cell = Cell(grid, row, column);
    QVERIFY(cell.isValid());
    grid->scrollTo(cell);
    if (grid->currentIndex() == cell && !OpenEditor(grid)) {
        QTest::keyClick(grid, Qt::Key_F2);
    } else {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    QCOMPARE(grid->currentIndex(), cell);
    QVERIFY(OpenEditor(grid));
    QCOMPARE(QApplication::focusWidget(), OpenEditor(grid));
}

// The popup a right click on the current cell of a grid shows, closed again once seen; nullptr
// when none shows. The click goes to what lies on the cell: an open editor, or the cells.
QWidget* MenuOfARightClickOnTheCurrentCell(ShowTrackGrid* grid) {
    const QPoint at = grid->visualRect(grid->currentIndex()).center();
    QWidget* hit = grid->viewport()->childAt(at);
    QWidget* target = hit ? hit : grid->viewport();
    const QPoint local = target->mapFrom(grid->viewport(), at);
    QPointer<QWidget> shown;
    bool seen = false;
    // A menu that runs its own loop is closed from inside it.
    QTimer::singleShot(0, grid, [&] {
        shown = QApplication::activePopupWidget();
        if (shown) shown->close();
        seen = true;
    });
    QTest::mousePress(target, Qt::RightButton, {}, local);
    QTest::mouseRelease(target, Qt::RightButton, {}, local);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &menu);
    if (!QTest::qWaitFor([&] { return seen; }, 10000)) return nullptr;  // only against a hang
    return shown.data();
}

// The lines of track 1 of a show file, joined by ";".
std::string Track1Lines(const std::string& file) {
    const size_t from = file.find("[Track1]\r\n");
    const size_t to = file.find("[Track2]\r\n");
    if (from == std::string::npos || to == std::string::npos || to < from) return "<no track 1>";
    const std::string lines = file.substr(from + 10, to - from - 10);  // each line ends in CR LF
    std::string joined;
    for (size_t at = 0; at < lines.size();) {
        const size_t end = lines.find("\r\n", at);
        if (at > 0) joined += ';';
        joined += lines.substr(at, end - at);
        at = end + 2;
    }
    return joined;
}

// What a grid shows for rows of bytes, as GridText gives it, and their lines in the show file.
QString ShownRows(const ShowTrackRows& rows) {
    QStringList shown;
    for (const ShowGridRow& row : rows) shown << (ShownName(row[0]) + '|' + ShownName(row[1]) + '|' + ShownName(row[2]));
    return shown.join(';');
}
std::string FileRows(const ShowTrackRows& rows) {
    std::string lines;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) lines += ';';
        lines += LowerCaseLetters(rows[r][0] + "|" + rows[r][1] + "|" + rows[r][2]);
    }
    return lines;
}

}  // namespace

class ShowEditTracksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShowEditFixture> f_;
    TForm8& W() { return f_->W(); }

    // The rows of track 1 before each case: a name in GBK bytes among them.
    static inline const std::string kDemo = "\xd1\xdd\xca\xbe.sec";
    static inline const ShowTrackRows kStartRows = {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}};
    static constexpr const char* kValidShow =
        "[Music]\r\n\r\n[Track1]\r\nvalid.sec|5|0\r\nvalid.ilf|3|0\r\n[Track2]\r\n[Track3]\r\n";

    struct EditorCase {
        const char* name;
        int current;  // the current row (from 1) and column, where the editor is open
        int column;
        int after;    // the current row afterwards, in the same column
        std::function<void(ShowEditTracksTest&)> command;
        ShowTrackRows rows;                // track 1 afterwards, in the grid and in the file
        ShowTrackRows start = kStartRows;  // track 1 before
    };
    static const std::vector<EditorCase>& EditorCases() {
        static const std::vector<EditorCase> cases = {
            {"Up, the button clicked from code", 3, 0, 2, [](ShowEditTracksTest& t) { t.W().suiButton9->click(); },
             {{"intro.sec", "1", "0"}, {"beam.ilf", "3", "0"}, {kDemo, "150", "0"}}},
            {"Down, the button clicked from code", 2, 1, 3, [](ShowEditTracksTest& t) { t.W().suiButton10->click(); },
             {{"intro.sec", "1", "0"}, {"beam.ilf", "3", "0"}, {kDemo, "150", "0"}}},
            {"Remove, grid popup", 2, 0, 2, [](ShowEditTracksTest& t) { t.W().MenuItem4->trigger(); },
             {{"intro.sec", "1", "0"}, {"beam.ilf", "3", "0"}}},
            {"Insert, segment popup", 2, 0, 2,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox2->SelectName("b.sec");
                 t.W().N4->trigger();
             },
             {{"intro.sec", "1", "0"}, {"b.sec", "7", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}}},
            {"Add, frame-list popup", 1, 2, 4,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox3->SelectName("two.ilf");
                 t.W().N5->trigger();
             },
             {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}, {"two.ilf", "2", "0"}}},
            {"Add into the empty grid, the button clicked from code", 1, 0, 1,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox3->SelectName("two.ilf");
                 t.W().suiButton5->click();
             },
             {{"two.ilf", "2", "0"}},
             {{"", "0", "0"}}},
            {"a drop from the segment library", 3, 0, 4,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox2->SelectName("b.sec");
                 Drop(t.W().SsuiStringGrid1, DragOf("FileListBox2"));
             },
             {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}, {"b.sec", "7", "0"}}},
            {"a drop on the grid as created", 1, 0, 1,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox2->SelectName("b.sec");
                 Drop(t.W().SsuiStringGrid1, DragOf("FileListBox2"));
             },
             {{"b.sec", "7", "0"}},
             {{"", "0", ""}}},
            {"New from the menu, then Add from the popup", 3, 0, 1,
             [](ShowEditTracksTest& t) {
                 t.f_->Dialogs().AnswerInput(QString("fresh"));
                 t.W().MenuItem5->trigger();
                 QCOMPARE(GridText(t.W().SsuiStringGrid1), QString("|0|0"));
                 t.W().FileListBox2->SelectName("b.sec");
                 t.W().N3->trigger();
             },
             {{"b.sec", "7", "0"}}},
            {"Open from the menu", 3, 0, 2,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox4->SelectName("valid.seq");
                 t.W().ILDI1->trigger();
             },
             {{"valid.sec", "5", "0"}, {"valid.ilf", "3", "0"}}},
            {"Open stopped while the file is read", 3, 0, 3,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox4->SelectName("valid.seq");
                 QVERIFY(StopsAtReport(t.W(), [&t] { t.W().ILDI1->trigger(); },
                                       [](size_t, size_t) { return true; }));
                 QCOMPARE(t.W().suiEdit1->text(), QString("mine"));
             },
             kStartRows},
            {"Up after typing into the cell", 3, 0, 2,
             [](ShowEditTracksTest& t) {
                 QLineEdit* editor = OpenEditor(t.W().SsuiStringGrid1);
                 editor->selectAll();
                 QTest::keyClicks(editor, "Typed.SEC");
                 t.W().suiButton9->click();
             },
             {{"intro.sec", "1", "0"}, {"Typed.SEC", "3", "0"}, {kDemo, "150", "0"}}},
            {"Save from the menu after typing into the cell", 3, 0, 3,
             [](ShowEditTracksTest& t) {
                 QLineEdit* editor = OpenEditor(t.W().SsuiStringGrid1);
                 editor->selectAll();
                 QTest::keyClicks(editor, "Typed.SEC");
                 t.W().T1->trigger();
                 QCOMPARE(Track1Lines(t.f_->Read("Sequence/mine.seq")), std::string("intro.sec|1|0;") + kDemo + "|150|0;typed.sec|3|0");
             },
             {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"Typed.SEC", "3", "0"}}},
            {"a time typed and entered", 1, 1, 1,
             [](ShowEditTracksTest& t) {
                 QLineEdit* editor = OpenEditor(t.W().SsuiStringGrid1);
                 editor->selectAll();
                 QTest::keyClicks(editor, "42");
                 QTest::keyClick(editor, Qt::Key_Return);
                 QTRY_VERIFY(!OpenEditor(t.W().SsuiStringGrid1));  // the editor hands its text over, then closes
             },
             {{"intro.sec", "42", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}}},
            {"Open, the button clicked from code, in column 2 of row 2", 2, 2, 2,
             [](ShowEditTracksTest& t) {
                 t.W().FileListBox4->SelectName("valid.seq");
                 t.W().BitBtn17->click();
             },
             {{"valid.sec", "5", "0"}, {"valid.ilf", "3", "0"}}},
            {"New, the button clicked from code, in column 1", 3, 1, 1,
             [](ShowEditTracksTest& t) {
                 t.f_->Dialogs().AnswerInput(QString("fresh"));
                 t.W().BitBtn4->click();
             },
             {{"", "0", "0"}}},
            {"Remove, the button clicked from code, in column 2 of the last row", 3, 2, 2,
             [](ShowEditTracksTest& t) { t.W().BitBtn2->click(); },
             {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}}},
        };
        return cases;
    }

    // The row commands as the operator gives them, with the mouse after clicking a cell of track
    // 1 (which opens its editor): the focus stays where the click left it, the command's row is
    // current in the column clicked, and no editor opens; Space then presses the button again
    // (it types into no cell), a right click on the current cell shows the grid's own menu, and
    // Save writes the rows as the presses left them.
    struct FocusCase {
        const char* name;
        int current;  // the cell clicked before the command
        int column;
        // The command: gives the control the operator's click left the focus on.
        std::function<QWidget*(ShowEditTracksTest&)> press;
        int after;            // the current row after the command, in the column clicked
        ShowTrackRows once;   // track 1 after the command
        ShowTrackRows twice;  // after Space too
    };
    static const std::vector<FocusCase>& FocusCases() {
        static const ShowTrackRows kValidRows = {{"valid.sec", "5", "0"}, {"valid.ilf", "3", "0"}};
        static const std::vector<FocusCase> cases = {
            {"Remove", 2, 1,
             [](ShowEditTracksTest& t) -> QWidget* {
                 QTest::mouseClick(t.W().BitBtn2, Qt::LeftButton);
                 return t.W().BitBtn2;
             },
             2, {{"intro.sec", "1", "0"}, {"beam.ilf", "3", "0"}}, {{"intro.sec", "1", "0"}}},
            {"Insert Seg", 1, 2,
             [](ShowEditTracksTest& t) -> QWidget* {
                 t.W().FileListBox2->SelectName("b.sec");
                 QTest::mouseClick(t.W().suiButton8, Qt::LeftButton);
                 return t.W().suiButton8;
             },
             1, {{"b.sec", "7", "0"}, {"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}},
             {{"b.sec", "7", "0"},
              {"b.sec", "7", "0"},
              {"intro.sec", "1", "0"},
              {kDemo, "150", "0"},
              {"beam.ilf", "3", "0"}}},
            {"Add ILD", 2, 0,
             [](ShowEditTracksTest& t) -> QWidget* {
                 t.W().FileListBox3->SelectName("two.ilf");
                 QTest::mouseClick(t.W().suiButton5, Qt::LeftButton);
                 return t.W().suiButton5;
             },
             4, {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}, {"two.ilf", "2", "0"}},
             {{"intro.sec", "1", "0"},
              {kDemo, "150", "0"},
              {"beam.ilf", "3", "0"},
              {"two.ilf", "2", "0"},
              {"two.ilf", "2", "0"}}},
            {"Up on row 1", 1, 1,
             [](ShowEditTracksTest& t) -> QWidget* {
                 QTest::mouseClick(t.W().suiButton9, Qt::LeftButton);
                 return t.W().suiButton9;
             },
             1, kStartRows, kStartRows},
            {"Down on the last row", 3, 2,
             [](ShowEditTracksTest& t) -> QWidget* {
                 QTest::mouseClick(t.W().suiButton10, Qt::LeftButton);
                 return t.W().suiButton10;
             },
             3, kStartRows, kStartRows},
            {"Open", 3, 1,
             [](ShowEditTracksTest& t) -> QWidget* {
                 t.W().FileListBox4->SelectName("valid.seq");
                 QTest::mouseClick(t.W().BitBtn17, Qt::LeftButton);
                 return t.W().BitBtn17;
             },
             2, kValidRows, kValidRows},
            {"New", 2, 2,
             [](ShowEditTracksTest& t) -> QWidget* {
                 t.f_->Dialogs().AnswerInput(QString("fresh"));
                 t.f_->Dialogs().AnswerInput(QString("fresh"));
                 QTest::mouseClick(t.W().BitBtn4, Qt::LeftButton);
                 return t.W().BitBtn4;
             },
             1, {{"", "0", "0"}}, {{"", "0", "0"}}},
            {"Save", 2, 0,
             [](ShowEditTracksTest& t) -> QWidget* {
                 QTest::mouseClick(t.W().BitBtn5, Qt::LeftButton);
                 return t.W().BitBtn5;
             },
             2, kStartRows, kStartRows},
            {"Open behind the stop dialog", 3, 1,
             [](ShowEditTracksTest& t) -> QWidget* {
                 t.W().FileListBox4->SelectName("valid.seq");
                 if (!RunsBehindTheStopDialog(t.W(), [&t] { QTest::mouseClick(t.W().BitBtn17, Qt::LeftButton); }))
                     QTest::qFail("the stop dialog never came up", __FILE__, __LINE__);
                 return t.W().BitBtn17;
             },
             2, kValidRows, kValidRows},
            {"Save behind the stop dialog", 2, 0,
             [](ShowEditTracksTest& t) -> QWidget* {
                 if (!RunsBehindTheStopDialog(t.W(), [&t] { QTest::mouseClick(t.W().BitBtn5, Qt::LeftButton); }))
                     QTest::qFail("the stop dialog never came up", __FILE__, __LINE__);
                 return t.W().BitBtn5;
             },
             2, kStartRows, kStartRows},
            {"a drop from the segment library", 1, 1,
             [](ShowEditTracksTest& t) -> QWidget* {
                 ClickEntry(t.W().FileListBox2, "b.sec");  // where the drag starts
                 Drop(t.W().SsuiStringGrid1, DragOf("FileListBox2"));
                 return t.W().FileListBox2;
             },
             4, {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}, {"b.sec", "7", "0"}},
             {{"intro.sec", "1", "0"}, {kDemo, "150", "0"}, {"beam.ilf", "3", "0"}, {"b.sec", "7", "0"}}},
        };
        return cases;
    }

private slots:
    void init() {
        f_ = std::make_unique<ShowEditFixture>();
        f_->Write("Section/Show1.sec", kSegmentOf150);
        f_->Write("Section/b.sec", "[SectionContent]\r\n1|7|null|0|\r\n[DrawingList]\r\n");
        f_->Write("Frames/seven.ilf", kFrameListOf7Lines);
        f_->Write("Frames/two.ilf", "[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n\r\n");
        f_->Write("Sequence/Show1.seq", "[Music]\r\n\r\n[Track1]\r\n[Track2]\r\n[Track3]\r\n");
        f_->NewWindow();
        W().show();
        W().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&W()));
    }
    void cleanup() { f_.reset(); }

    void addFillsTheEmptyRowThenAppends() {
        QCOMPARE(W().FileListBox2->Name(W().FileListBox2->ItemIndex()), std::string("b.sec"));
        ClickEntry(W().FileListBox2, "Show1.sec");
        QTest::mouseClick(W().suiButton7, Qt::LeftButton);
        QCOMPARE(W().SsuiStringGrid1->RowCount(), 1);
        QCOMPARE(RowText(W().SsuiStringGrid1, 0), QStringList({"show1.sec", "150", "0"}));

        W().Edit1->setText(" 5");
        ClickEntry(W().FileListBox3, "seven.ilf");
        W().N5->trigger();  // frame-list popup "Add ILD"
        QCOMPARE(W().SsuiStringGrid1->RowCount(), 2);
        QCOMPARE(RowText(W().SsuiStringGrid1, 1), QStringList({"seven.ilf", "3", " 5"}));
        QCOMPARE(W().SsuiStringGrid1->currentIndex().row(), 1);
        QCOMPARE(W().Label18->text(), QString("Windows Media Player 9 find noting in regedit"));  // no status

        // The other tracks are untouched until they are the edit track.
        QCOMPARE(GridText(W().SsuiStringGrid2), QString("|0|"));
        W().RadioTrack3->click();
        QTest::mouseClick(W().suiButton5, Qt::LeftButton);
        QCOMPARE(GridText(W().SsuiStringGrid3), QString("seven.ilf|3| 5"));
        QVERIFY(f_->Dialogs().Errors().isEmpty());
    }

    void insertMovesRowsDownAndReadsTheFrameHoldFirst() {
        W().SsuiStringGrid1->SetRows({{"a.sec", "1", ""}, {"b.sec", "", ""}, {"c.ilf", "3", "30"}}, 2);
        ClickEntry(W().FileListBox2, "Show1.sec");
        W().Edit1->setText("9");
        QTest::mouseClick(W().suiButton8, Qt::LeftButton);
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("a.sec|1|;show1.sec|150|9;b.sec||0;c.ilf|3|30"));
        QCOMPARE(W().Label18->text(), QString("insert"));
        QCOMPARE(W().SsuiStringGrid1->currentIndex().row(), 1);

        // Frame hold 0: time "0", the start of the row that was there stays.
        W().suiEdit2->setText("0");
        ClickEntry(W().FileListBox3, "two.ilf");
        W().N6->trigger();
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("a.sec|1|;two.ilf|0|9;show1.sec|150|9;b.sec||0;c.ilf|3|30"));

        // A frame hold that is no integer stops Insert before the grid changes.
        W().suiEdit2->setText("x");
        const QString before = GridText(W().SsuiStringGrid1);
        QTest::mouseClick(W().suiButton6, Qt::LeftButton);
        QCOMPARE(f_->Dialogs().Errors(), QStringList({"'x' is not a valid integer value"}));
        QCOMPARE(GridText(W().SsuiStringGrid1), before);
    }

    void removeUpAndDown() {
        ShowTrackGrid* grid = W().SsuiStringGrid2;
        W().RadioTrack2->click();
        grid->SetRows({{"a.sec", "1", ""}, {"b.sec", "2", ""}, {"c.ilf", "3", "30"}}, 1);
        QTest::mouseClick(W().suiButton10, Qt::LeftButton);  // down
        QCOMPARE(GridText(grid), QString("b.sec|2|;a.sec|1|;c.ilf|3|30"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QTest::mouseClick(W().suiButton9, Qt::LeftButton);  // up
        QCOMPARE(GridText(grid), QString("a.sec|1|;b.sec|2|;c.ilf|3|30"));
        QTest::mouseClick(W().suiButton9, Qt::LeftButton);  // up on row 1: nothing
        QCOMPARE(GridText(grid), QString("a.sec|1|;b.sec|2|;c.ilf|3|30"));

        QTest::mouseClick(W().BitBtn2, Qt::LeftButton);  // remove row 1: the rows below move up
        QCOMPARE(GridText(grid), QString("b.sec|2|0;c.ilf|3|30"));
        QCOMPARE(W().Label18->text(), QString("Remove a line"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        W().MenuItem4->trigger();  // grid popup "Remove" on the last row
        QCOMPARE(GridText(grid), QString("b.sec|2|0"));
        W().Label18->clear();
        W().BitBtn2->click();  // the only row: emptied and kept
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(GridText(grid), QString("||"));
        QVERIFY(W().Label18->text().isEmpty());
    }

    // Every command that fills or reorders a grid, reached without the focus leaving the grid
    // (from code, a menu, a popup, a drop), while the operator has left an editor open on the
    // current cell of track 1: the cells are what the command gives, and so is the file a
    // click on Save writes once the focus has left the cell. Text typed into the editor before
    // the command counts as typed, as leaving the cell would make it count. The command's row
    // is current afterwards in the column that was (Open and New keep the current cell, on the
    // last row when the show is shorter), no editor is open and the grid keeps the focus.
    void commandsLeaveEveryCellAsTheyGiveWhileAnEditorIsOpen_data() {
        QTest::addColumn<int>("which");
        for (int i = 0; i < static_cast<int>(EditorCases().size()); ++i) QTest::newRow(EditorCases()[i].name) << i;
    }

    void commandsLeaveEveryCellAsTheyGiveWhileAnEditorIsOpen() {
        QFETCH(int, which);
        const EditorCase& c = EditorCases()[static_cast<size_t>(which)];
        f_->Write("Sequence/valid.seq", kValidShow);
        W().FileListBox4->Refresh();
        SetTextSilently(W().suiEdit1, "mine");
        ShowTrackGrid* grid = W().SsuiStringGrid1;
        grid->SetRows(c.start, c.current);
        grid->setCurrentIndex(grid->model()->index(c.current - 1, c.column));
        grid->setFocus();
        grid->edit(grid->currentIndex());
        QVERIFY(OpenEditor(grid));
        QCOMPARE(OpenEditor(grid)->text(), ShownName(c.start[static_cast<size_t>(c.current - 1)][static_cast<size_t>(c.column)]));

        c.command(*this);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(GridText(grid), ShownRows(c.rows));
        QVERIFY(f_->Dialogs().Errors().isEmpty());
        QCOMPARE(grid->currentIndex(), Cell(grid, c.after, c.column));
        QVERIFY(!AnyEditorOpen(grid));
        // (A command that brought up the stop dialog gives the window back its focus once the
        // dialog has gone, as the window is activated again.)
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), grid, 10000);

        // Save with the mouse: the focus leaves the cell for the button.
        const std::string name = EditBytes(W().suiEdit1);
        QTest::mouseClick(W().BitBtn5, Qt::LeftButton);
        QVERIFY(f_->Dialogs().Errors().isEmpty());
        QCOMPARE(GridText(grid), ShownRows(c.rows));
        const std::string file = f_->Read("Sequence/" + name + ".seq");
        QCOMPARE(Track1Lines(file), FileRows(c.rows));
        if (name == "valid") QCOMPARE(file, std::string(kValidShow));
    }

    void commandsLeaveTheFocusWhereTheClickLeftIt_data() {
        QTest::addColumn<int>("which");
        for (int i = 0; i < static_cast<int>(FocusCases().size()); ++i) QTest::newRow(FocusCases()[i].name) << i;
    }

    void commandsLeaveTheFocusWhereTheClickLeftIt() {
        QFETCH(int, which);
        const FocusCase& c = FocusCases()[static_cast<size_t>(which)];
        f_->Write("Sequence/valid.seq", kValidShow);
        W().FileListBox4->Refresh();
        SetTextSilently(W().suiEdit1, "mine");
        ShowTrackGrid* grid = W().SsuiStringGrid1;
        grid->SetRows(kStartRows);
        EditCellByClick(grid, c.current, c.column);
        if (QTest::currentTestFailed()) return;

        QWidget* const focus = c.press(*this);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(GridText(grid), ShownRows(c.once));
        // (A command that brought up the stop dialog gives the window back its focus once the
        // dialog has gone, as the window is activated again.)
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focus, 10000);
        QVERIFY(!AnyEditorOpen(grid));
        QCOMPARE(grid->currentIndex(), Cell(grid, c.after, c.column));

        // Space is the focused control's: a button is pressed again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(GridText(grid), ShownRows(c.twice));
        QCOMPARE(QApplication::focusWidget(), focus);
        QVERIFY(!AnyEditorOpen(grid));
        QVERIFY(f_->Dialogs().Errors().isEmpty());

        QWidget* const menu = MenuOfARightClickOnTheCurrentCell(grid);
        QCOMPARE(menu, static_cast<QWidget*>(W().suiPopupMenu4));
        QVERIFY(!AnyEditorOpen(grid));

        const std::string name = EditBytes(W().suiEdit1);
        QTest::mouseClick(W().BitBtn5, Qt::LeftButton);
        QVERIFY(f_->Dialogs().Errors().isEmpty());
        QCOMPARE(GridText(grid), ShownRows(c.twice));
        const std::string file = f_->Read("Sequence/" + name + ".seq");
        QCOMPARE(Track1Lines(file), FileRows(c.twice));
    }

    // A show whose names are bytes of no text encoding (neither UTF-8 nor GBK), UTF-8, and
    // longer than a line edit holds by default: the operator clicks through every cell of
    // track 1, each editor opening on the cell and closing unchanged as the next cell is
    // clicked, the last as Save is clicked. The file is written back byte for byte.
    void cellsLeftUnchangedInTheirEditorsKeepTheirBytes() {
        const std::string longName = std::string(40000, 'n') + ".ilf";
        const std::vector<std::string> names = {"q\xff\xfe\x80.ilf", "\xe4\xb8\xad\xe6\x96\x87.sec", longName};
        std::string show = "[Music]\r\n\r\n[Track1]\r\n";
        for (size_t r = 0; r < names.size(); ++r) show += names[r] + "|" + std::to_string(r + 3) + "|0\r\n";
        show += "[Track2]\r\n\xe4\xb8\xad.sec|2|0\r\n[Track3]\r\n";
        f_->Write("Sequence/cells.seq", show);
        W().FileListBox4->Refresh();
        ClickEntry(W().FileListBox4, "cells.seq");
        QTest::mouseClick(W().BitBtn17, Qt::LeftButton);
        ShowTrackGrid* grid = W().SsuiStringGrid1;
        QCOMPARE(grid->RowCount(), 3);
        QCOMPARE(W().suiEdit1->text(), QString("cells"));

        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 3; ++c) {
                EditCellByClick(grid, r, c);
                if (QTest::currentTestFailed()) return;
                const std::string& cell = grid->Rows()[static_cast<size_t>(r - 1)][static_cast<size_t>(c)];
                QVERIFY2(OpenEditor(grid)->text() == ShownName(cell), qPrintable(QString("row %1, column %2").arg(r).arg(c)));
            }
        QTest::mouseClick(W().BitBtn5, Qt::LeftButton);
        QVERIFY(!AnyEditorOpen(grid));
        QVERIFY(f_->Dialogs().Errors().isEmpty());
        const std::string saved = f_->Read("Sequence/cells.seq");
        QVERIFY2(saved == show, qPrintable(QString("%1 bytes saved for %2; track 1 starts \"%3\"")
                                               .arg(saved.size())
                                               .arg(show.size())
                                               .arg(QString::fromLatin1(Track1Lines(saved).substr(0, 40)))));
    }

    void aGridWithoutRowsKeepsItsHeader() {
        // A show whose track 2 is empty opens with only the header row.
        ShowTrackGrid* grid = W().SsuiStringGrid2;
        W().RadioTrack2->click();
        grid->SetRows({}, 0);
        for (QPushButton* command : {W().BitBtn2, W().suiButton9, W().suiButton10}) {
            command->click();
            QCOMPARE(grid->RowCount(), 0);
        }
        QCOMPARE(HeaderText(grid, 0), QString("文件名"));
        W().suiButton8->click();  // insert: the first row below the header
        QCOMPARE(GridText(grid), QString("b.sec|7|0"));
        QCOMPARE(HeaderText(grid, 2), QString("开始时间"));
        QVERIFY(f_->Dialogs().Errors().isEmpty());
    }

    void editCommandsNeedAShowName() {
        SetTextSilently(W().suiEdit1, " ");
        for (QPushButton* command : {W().suiButton7, W().suiButton8, W().suiButton5, W().suiButton6, W().BitBtn2})
            command->click();
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("|0|"));
        // "Edit track" set to none of the three: nothing either.
        SetTextSilently(W().suiEdit1, "show");
        W().suiRadioGroup1Items->setExclusive(false);
        W().RadioTrack1->setChecked(false);
        W().suiButton7->click();
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("|0|"));
    }

    void clickingOrEnteringAGridMakesItTheEditTrack() {
        ShowTrackGrid* grid3 = W().SsuiStringGrid3;
        QTest::mouseClick(grid3->viewport(), Qt::LeftButton, {}, grid3->visualRect(grid3->model()->index(0, 1)).center());
        QCOMPARE(W().suiRadioGroup1Items->checkedId(), 2);
        W().SsuiStringGrid2->setFocus(Qt::TabFocusReason);
        QCOMPARE(W().suiRadioGroup1Items->checkedId(), 1);
        QTest::mouseClick(W().suiButton7, Qt::LeftButton);
        QCOMPARE(GridText(W().SsuiStringGrid2), QString("b.sec|7|0"));
    }

    void dropsAddToTheGridDroppedOn() {
        // Edit track 1, no show name: a drop still goes to the grid it lands on.
        SetTextSilently(W().suiEdit1, "");
        ClickEntry(W().FileListBox3, "seven.ilf");
        Drop(W().SsuiStringGrid3, DragOf("FileListBox3"));
        QCOMPARE(GridText(W().SsuiStringGrid3), QString("seven.ilf|3|0"));
        Drop(W().SsuiStringGrid3, DragOf("FileListBox2"));
        QCOMPARE(GridText(W().SsuiStringGrid3), QString("seven.ilf|3|0;b.sec|7|0"));
        // Any other source is accepted and changes nothing.
        Drop(W().SsuiStringGrid3, DragOf("FileListBox4"));
        auto* text = new QMimeData;
        text->setText("Show1.sec");
        Drop(W().SsuiStringGrid3, text);
        QCOMPARE(W().SsuiStringGrid3->RowCount(), 2);
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("|0|"));
    }

    void doubleClicksAdd() {
        // A double click: the first click's press and release, then the second press.
        const auto doubleClick = [](FileListBox* list, const char* name) {
            const QPoint at = list->visualItemRect(list->item(list->IndexOfName(name))).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        };
        doubleClick(W().FileListBox2, "Show1.sec");
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("show1.sec|150|0"));
        doubleClick(W().FileListBox3, "two.ilf");
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("show1.sec|150|0;two.ilf|2|0"));
        // The show library's double click plays; it adds nothing.
        doubleClick(W().FileListBox4, "Show1.seq");
        QCOMPARE(W().SsuiStringGrid1->RowCount(), 2);
    }

    void deleteKeyDeletesTheFileAndSelectsItsNeighbour() {
        f_->Write("Section/z.sec", "");
        W().FileListBox2->Refresh();
        ClickEntry(W().FileListBox2, "z.sec");  // the last: the one before it follows
        QTest::keyClick(W().FileListBox2, Qt::Key_Delete);
        QVERIFY(!f_->Exists("Section/z.sec"));
        QCOMPARE(W().FileListBox2->Name(W().FileListBox2->ItemIndex()), std::string("Show1.sec"));
        W().FileListBox2->SetItemIndex(0);  // b.sec: the one after it follows
        W().N30->trigger();
        QCOMPARE(W().FileListBox2->Names(), std::vector<std::string>{"Show1.sec"});
        QCOMPARE(W().FileListBox2->ItemIndex(), 0);
        // The only file: the list is left empty, without selection.
        W().N30->trigger();
        QCOMPARE(W().FileListBox2->Count(), 0);
        QCOMPARE(W().FileListBox2->ItemIndex(), -1);
        W().N30->trigger();  // nothing left: nothing happens
        // Shows too, without a question.
        W().FileListBox4->SetItemIndex(0);
        QTest::keyClick(W().FileListBox4, Qt::Key_Delete);
        QVERIFY(!f_->Exists("Sequence/Show1.seq"));
        QVERIFY(f_->Dialogs().Records().empty());
    }

    void listedNamesNeverLeaveTheirFolder() {
        // A file whose own name holds "\" ("\" reads as a separator, so the name would reach the
        // program folder) is not listed: Add and Delete act on the entry selected before it.
        const struct {
            const char* folder;
            const char* name;
            FileListBox* list;
            QPushButton* add;
        } libraries[] = {{"Section/", "x\\..\\..\\outside.sec", W().FileListBox2, W().suiButton7},
                         {"Frames/", "x\\..\\..\\outside.ilf", W().FileListBox3, W().suiButton5}};
        for (const auto& l : libraries) {
            const std::string inside = std::string(l.folder) + l.name;
            const std::string outside = std::string("outside") + (l.list == W().FileListBox2 ? ".sec" : ".ilf");
            QVERIFY(QDir().mkpath(QString::fromStdString(f_->Path(std::string(l.folder) + "x"))));
            f_->Write(outside, l.list == W().FileListBox2 ? kSegmentOf150 : kFrameListOf7Lines);
            f_->Write(inside, kSegmentOf150);
            l.list->Refresh();
            QCOMPARE(l.list->IndexOfName(l.name), -1);
            f_->Dialogs().Clear();
            l.add->click();
            QTest::keyClick(l.list, Qt::Key_Delete);
            QVERIFY(f_->Exists(outside));
            QVERIFY(f_->Exists(inside));
        }
    }

    void refreshKeepsTheSelectedName() {
        ClickEntry(W().FileListBox2, "Show1.sec");
        f_->Write("Section/a.sec", "");
        W().N16->trigger();  // "refresgh segment"
        QCOMPARE(W().FileListBox2->Count(), 3);
        QCOMPARE(W().FileListBox2->Name(W().FileListBox2->ItemIndex()), std::string("Show1.sec"));
        // The Search menu's "Find &Seg " refreshes the segment library too.
        f_->Remove("Section/Show1.sec");
        W().N22->trigger();
        QCOMPARE(W().FileListBox2->ItemIndex(), 0);
        f_->Write("Frames/a.ilf", "");
        W().U1->trigger();
        QCOMPARE(W().FileListBox3->Count(), 3);
        f_->Write("Sequence/a.seq", "");
        W().MenuItem3->trigger();
        QCOMPARE(W().FileListBox4->Count(), 2);
    }

    void findSegment() {
        f_->Dialogs().AnswerInput(QString("show1"));
        W().suiButton2->click();
        QCOMPARE(W().FileListBox2->Name(W().FileListBox2->ItemIndex()), std::string("Show1.sec"));
        QCOMPARE(f_->Dialogs().Records().back().title, QString("find Seg"));
        QCOMPARE(f_->Dialogs().Records().back().text, QString("Seg file"));
        QCOMPARE(f_->Dialogs().Records().back().detail, QString("Section1"));
        // The extension must be exact: Show1.SEC is looked for as Show1.SEC.sec.
        f_->Dialogs().AnswerInput(QString("B.SEC"));
        W().E1->trigger();  // the Search menu's "Refres&h Seg" finds a segment
        QCOMPARE(W().Label18->text(), QString("segmeng no fing!"));
        QCOMPARE(W().FileListBox2->Name(W().FileListBox2->ItemIndex()), std::string("Show1.sec"));
        f_->Dialogs().AnswerInput(QString("B.sec"));
        W().suiButton2->click();
        QCOMPARE(W().FileListBox2->Name(W().FileListBox2->ItemIndex()), std::string("b.sec"));
        W().Label18->clear();
        f_->Dialogs().AnswerInput(QString("  "));
        W().suiButton2->click();
        f_->Dialogs().AnswerInput(std::nullopt);
        W().suiButton2->click();
        QVERIFY(W().Label18->text().isEmpty());
    }

    void findMusic() {
        f_->Write("Music/Song.mp3", "x");
        f_->Write("elsewhere.mp3", "x");
        // The dialog gives the Music folder in other letter case: still the bare name.
        QString music = QString::fromStdString(f_->Path("Music/Song.mp3"));
        music.replace("/Music/", "/MUSIC/");
        QVERIFY(QDir().mkpath(QString::fromStdString(f_->Path("MUSIC"))));
        f_->Write("MUSIC/Song.mp3", "x");
        f_->Dialogs().AnswerOpenFile(music);
        W().suiButton4->click();
        QCOMPARE(W().suiEdit3->text(), QString("Song.mp3"));
        f_->Dialogs().AnswerOpenFile(QString::fromStdString(f_->Path("elsewhere.mp3")));
        W().suiButton4->click();
        QCOMPARE(W().suiEdit3->text(), QString::fromStdString(f_->Path("elsewhere.mp3")));
        // Cancelled, or a file that does not exist: unchanged.
        f_->Dialogs().AnswerOpenFile(std::nullopt);
        W().suiButton4->click();
        f_->Dialogs().AnswerOpenFile(QString::fromStdString(f_->Path("Music/none.mp3")));
        W().suiButton4->click();
        QCOMPARE(W().suiEdit3->text(), QString::fromStdString(f_->Path("elsewhere.mp3")));
    }

    void colourPanelsAndMenu() {
        const std::array<QLabel*, 12> panels{W().Panel1, W().Panel2, W().Panel3,  W().Panel4,  W().Panel5,  W().Panel6,
                                             W().Panel7, W().Panel8, W().Panel9, W().Panel10, W().Panel11, W().Panel12};
        const auto lowered = [&] {
            int which = -1, count = 0;
            for (int i = 0; i < 12; ++i)
                if (panels[i]->frameShape() == QFrame::Panel) which = i, ++count;
            return count == 1 ? which : -count;
        };
        QCOMPARE(lowered(), 8);
        QTest::mouseClick(W().Panel3, Qt::LeftButton);
        QCOMPARE(ShowColorMode.load(), 2);
        QCOMPARE(lowered(), 2);
        W().Rnd31->trigger();
        QCOMPARE(ShowColorMode.load(), 260);
        QCOMPARE(lowered(), 11);
        W().MenuItem7->trigger();
        QCOMPARE(ShowColorMode.load(), 257);
        QCOMPARE(lowered(), 8);
        W().BlackB1->trigger();
        QCOMPARE(ShowColorMode.load(), 0);
        QCOMPARE(lowered(), 0);
    }

    void thePlayerIsGivenTheDevicesAndTheFrameHoldAsTyped() {
        QCOMPARE(ShowFrameHold.load(), 2);
        W().suiEdit2->selectAll();
        QTest::keyClicks(W().suiEdit2, "15");
        QCOMPARE(ShowFrameHold.load(), 15);
        QTest::keyClicks(W().suiEdit2, "x");  // "15x": not an integer, 15 stays in force
        QCOMPARE(ShowFrameHold.load(), 15);
        QVERIFY(f_->Dialogs().Errors().isEmpty());

        for (int i = 0; i < 4; ++i) QTest::keyClick(W().ComboBox2, Qt::Key_Down);
        QCOMPARE(ShowTrackDevice[1].load(), W().ComboBox2->currentIndex());
        QCOMPARE(ShowTrackDevice[0].load(), W().ComboBox1->currentIndex());
    }
};

QTEST_MAIN(ShowEditTracksTest)
#include "ShowEditTracksTest.moc"
