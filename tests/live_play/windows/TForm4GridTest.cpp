// Quick play's drawing grid and ILDA list driven as the operator does: pages, cell clicks,
// Find, Refresh, the "Select play" choice, opening a drawing in Picture edit, the ILDA size
// texts, the animated preview, Find, deletion and the "Read Error!" message.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/OutputSettings.h"
#include "live_play/windows/TForm4.h"
#include "output/windows/MainWindow.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/FileIO.h"
#include "platform/gui/ScriptedDialogs.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

// One object of `points` lit points along a line at y, from x = 10.
TDrawing Line(int points, int y = 100) {
    // X runs from 10 to 209 and then starts over, so Line(412) still fits a narrow strip: point
    // 200 lies at X = 10 again, on top of point 0. Tests that need to tell drawings apart do it by
    // the number of points.
    TDrawObject object;
    for (int i = 0; i < points; ++i) object.push_back({10 + i % 200, y, 0, 1, 0, 0});
    return {object};
}

// An ILDA image of `frames` frames, frame k holding k + 1 lit points.
TILDAimage Ilda(int frames) {
    // The sizes serve as fingerprints: the number of frames tells which file was loaded, and no
    // two frames of one image hold the same number of points.
    TILDAimage image;
    for (int k = 0; k < frames; ++k) {
        TILDAframe frame;
        for (int i = 0; i <= k; ++i) frame.Points.push_back({-100 + 10 * i, 20, 0, 2, 0, 0});
        // The count is a field of its own beside the vector, so it has to be set after the points
        // are in.
        frame.PointCount = static_cast<int32_t>(frame.Points.size());
        image.IldaFrames.push_back(frame);
    }
    return image;
}

// An image without pixels passes, since no pixel differs. The comparison includes alpha, and qRgb
// gives an opaque colour, so a transparent pixel does not match.
bool AllPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

// Padding to three digits makes the alphabetical order of the files equal to their numeric order,
// so drawing i sits at list index i: Name(7) is "d007", and Name(37) is "d037".
QString Name(int i) { return QString("d%1").arg(i, 3, 10, QChar('0')); }

}  // namespace

// Each test and each data row gets an application of its own: Start writes the files and brings
// the windows up, the test works the widgets of Form4 and reads the result back from its labels,
// lists and cell pixmaps, and cleanup takes the application down. Captions such as "d007:8"
// combine file name and point count, which is why the files are written with differing counts. A
// column added in a _data function needs the same name and type in the matching QFETCH.
class TForm4GridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> app;
    // Not owned by the test. Start sets it from the global Form4, so no test may use it before
    // calling Start.
    TForm4* form = nullptr;

    // The files have to be written by `fill`, which is handed to the fixture as BeforeStart; files
    // written after Start are seen only once the list is read again. `folder` ends with a slash,
    // as the callers append "Drawing/..." directly.
    void Start(const std::function<void(const std::string& folder)>& fill) {
        AppFixture::Options options;
        options.BeforeStart = fill;
        app = std::make_unique<AppFixture>(options);
        // Comes after the fixture is built, because the global windows are used from here on. With
        // this timer stopped, its ticks cannot come between the steps of a test.
        Form15->Timer1->stop();
        form = Form4;
    }
    // `count` drawings d000.ddr.. in the Drawing folder, drawing i holding i + 1 points.
    void StartWithDrawings(int count) {
        // `count` is captured by value because the function is handed on through the options. With
        // i + 1 points, drawing 0 shows as "d000:1" and drawing 64 as "d064:65", so a caption
        // proves both the name and the content.
        Start([count](const std::string& folder) {
            for (int i = 0; i < count; ++i)
                WriteDrawingFile(folder + "Drawing/" + Name(i).toStdString() + ".ddr", Line(i + 1), 1);
        });
    }
    std::string Path(const std::string& relative) const { return app->Path(relative); }
    // `c` is the position on the visible page, 0 to 29, not the index in the file list; with page
    // 2 showing, cell 7 stands for drawing 37.
    QImage Cell(int c) const { return form->CellImages[static_cast<size_t>(c)]->pixmap().toImage(); }
    QString Caption(int c) const { return form->CellLabels[static_cast<size_t>(c)]->text(); }
    // A real mouse event on the image widget, so the test goes through the form's own click
    // handling instead of calling a handler.
    void ClickCell(int c) { QTest::mouseClick(form->CellImages[static_cast<size_t>(c)], Qt::LeftButton); }
    // The operator picks entry `index` of the ILDA list (the change event follows).
    void ChooseIlda(int index) { form->FileListBox2->setCurrentRow(index, QItemSelectionModel::ClearAndSelect); }
    // The frame is read from a single pixel on the left edge, ten rows down, which is pure red
    // when the cell carries it. Changing the frame's colour or moving it inwards breaks every
    // check that uses this.
    bool Framed(int c) const { return Cell(c).pixel(0, 10) == qRgb(255, 0, 0); }

private slots:
    // Qt Test calls this after every test function and every data row, also after a failed check,
    // so no window or folder is carried over to the next Start.
    void cleanup() { app.reset(); }

    void pagesOfThirtyCells_data();
    void pagesOfThirtyCells();
    void pageTurnsKeepTheFramedPosition_data();
    void pageTurnsKeepTheFramedPosition();
    void clickingAGreyCellKeepsTheSelectedDrawing();
    void findDrawing_data();
    void findDrawing();
    void refreshFollowsTheSelectedDrawing();
    void playKindFollowsTheListsAndTheFileMenu();
    void refreshOpensTheDrawingInPictureEdit();
    void ildaSizeTexts_data();
    void ildaSizeTexts();
    void ildaPreviewCyclesThroughTheLoadedImage();
    void ildaFileThatIsGonePreviewsNothing();
    void ildaFind_data();
    void ildaFind();
    void ildaDeleteRemovesOnlyTheListedFile_data();
    void ildaDeleteRemovesOnlyTheListedFile();
    void ildaReadErrorIsShownOncePerFile();
    void ildaSelectedFileGoneSaysSo_data();
    void ildaSelectedFileGoneSaysSo();
    void ildaDeleteLeavesALinkAndSaysWhy();
    void activationShowsTheScanRateInForce_data();
    void activationShowsTheScanRateInForce();
};

// ---- Grid ----

void TForm4GridTest::pagesOfThirtyCells_data() {
    // The expected page count is drawings / 30 + 1 in whole numbers: 0 gives 1, 30 gives 2, 31
    // gives 2 and 65 gives 3. A full page is therefore followed by an empty one, and an empty
    // library still has one page.
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("filledOnLastPage");
    QTest::newRow("none") << 0 << "1" << 0;
    QTest::newRow("one") << 1 << "1" << 1;
    QTest::newRow("thirty: a second, grey page") << 30 << "2" << 0;
    QTest::newRow("thirty-one") << 31 << "2" << 1;
    QTest::newRow("sixty-five") << 65 << "3" << 5;
}

void TForm4GridTest::pagesOfThirtyCells() {
    QFETCH(int, drawings);
    QFETCH(QString, pages);
    QFETCH(int, filledOnLastPage);
    StartWithDrawings(drawings);
    QCOMPARE(form->Label86->text(), pages);
    QCOMPARE(form->Label87->text(), QString("1"));
    QCOMPARE(form->Label94->text(), QString("None"));  // until the first click, Find or page turn
    QCOMPARE(int(form->Thumbnails.size()), drawings);
    if (drawings > 0) {
        QCOMPARE(Caption(0), QString("d000:1"));
        // With a single drawing the second cell is rightly grey, so this check only bites from two
        // drawings up.
        QVERIFY(!AllPixels(Cell(1 % 30), qRgb(128, 128, 128)) || drawings == 1);
    }
    // The frame sits on the first cell from the start, even with no drawing in the library.
    QVERIFY(Framed(0));
    QVERIFY(!Framed(1));

    // Next page until the last, and one more press changes nothing.
    const int last = pages.toInt();
    // Reaching the last page takes last - 1 presses and the loop makes `last` of them: with 3
    // pages p runs 2, 3, 4, and the third press has to leave page 3 showing.
    for (int p = 2; p <= last + 1; ++p) QTest::mouseClick(form->suiButton5, Qt::LeftButton);
    QCOMPARE(form->Label87->text(), pages);
    // CurrentPage counts from 0, while the label beside it counts from 1.
    QCOMPARE(form->CurrentPage, last - 1);
    for (int c = 0; c < 30; ++c) {
        // List index of the drawing behind cell c. For 65 drawings the last page starts at 2 * 30
        // = 60, so cells 0 to 4 hold d060 to d064 and the other 25 are grey without a caption.
        const int i = (last - 1) * 30 + c;
        if (c < filledOnLastPage) {
            QCOMPARE(Caption(c), QString("%1:%2").arg(Name(i)).arg(i + 1));
            QVERIFY(!AllPixels(Cell(c), qRgb(128, 128, 128)));
        } else {
            QCOMPARE(Caption(c), QString());
            QImage grey = Cell(c);
            if (c == 0) continue;  // carries the frame
            QVERIFY2(AllPixels(grey, qRgb(128, 128, 128)), qPrintable(QString::number(c)));
        }
    }
    // Back to the first page; one more press changes nothing.
    for (int p = 0; p < last + 1; ++p) QTest::mouseClick(form->suiButton4, Qt::LeftButton);
    QCOMPARE(form->CurrentPage, 0);
    QCOMPARE(form->Label87->text(), QString("1"));
}

void TForm4GridTest::pageTurnsKeepTheFramedPosition_data() {
    QTest::addColumn<int>("drawings");
    QTest::addColumn<int>("selectedAfter");  // -1: nothing
    QTest::addColumn<QString>("name");
    // Position 7 on the second page is index 30 + 7 = 37. Of 40 drawings that one exists; 35
    // drawings end at index 34, so the cell is grey and the selection becomes empty.
    QTest::newRow("a drawing under the frame") << 40 << 37 << "d037.ddr";
    QTest::newRow("a grey cell under the frame") << 35 << -1 << "None";
}

void TForm4GridTest::pageTurnsKeepTheFramedPosition() {
    QFETCH(int, drawings);
    QFETCH(int, selectedAfter);
    QFETCH(QString, name);
    StartWithDrawings(drawings);
    ClickCell(7);
    QCOMPARE(form->FileListBox1->ItemIndex(), 7);
    QCOMPARE(form->Label94->text(), QString("d007.ddr"));
    // Drawing 7 was written with 8 points, and the click puts that count into the label.
    QCOMPARE(form->Label29->text(), QString("8"));
    QVERIFY(Framed(7) && !Framed(0));

    // Set after the click, because a click on a cell puts the play kind back to 0. The value 2
    // then shows whether the page turn touches it.
    form->SetSelectPlayIndex(2);
    QTest::mouseClick(form->suiButton5, Qt::LeftButton);
    // The page turn moves the selection to whatever lies under the frame and updates the name, but
    // not the point count: d037 has 38 points and the label still says 8.
    QCOMPARE(form->FileListBox1->ItemIndex(), selectedAfter);
    QCOMPARE(form->Label94->text(), name);
    QVERIFY(Framed(7));
    QCOMPARE(form->Label29->text(), QString("8"));  // the page turn leaves the count
    QCOMPARE(form->SelectPlayIndex(), 2);           // and the play kind
    // Nothing is selected for Play to output on a grey position.
    QCOMPARE(form->FileListBox1->FileName().empty(), selectedAfter < 0);
}

void TForm4GridTest::clickingAGreyCellKeepsTheSelectedDrawing() {
    StartWithDrawings(3);
    ClickCell(2);
    // Any kind other than 0 would do; it makes the reset by the next click visible.
    form->SetSelectPlayIndex(3);
    // Only cells 0 to 2 hold drawings. A click on an empty cell moves the frame and chooses
    // drawings as the play kind, yet the selection stays at index 2, unlike a page turn onto a
    // grey cell, which clears it.
    ClickCell(12);
    QVERIFY(Framed(12) && !Framed(2));
    QCOMPARE(form->SelectPlayIndex(), 0);
    QCOMPARE(form->FileListBox1->ItemIndex(), 2);
    QCOMPARE(form->Label94->text(), QString("d002.ddr"));
}

void TForm4GridTest::findDrawing_data() {
    QTest::addColumn<QString>("answer");  // "<cancel>": the box is cancelled
    QTest::addColumn<int>("found");       // -1: not found; -2: nothing looked for
    // The index follows from the sorted list: a.b is 0, md000 to md039 are 1 to 40, and star is
    // 41.
    QTest::newRow("letter case ignored") << "STAR" << 41;
    QTest::newRow("trimmed") << "  star  " << 41;
    QTest::newRow("the extension as typed") << "star.ddr" << 41;
    // Only the lower case extension is recognised as already typed, so this answer is looked up as
    // "star.DDR.ddr" and matches nothing, although the name itself ignores letter case.
    QTest::newRow("extension in capitals is appended again") << "star.DDR" << -1;
    // The dot in the name is not taken for the start of an extension, so "a.b" is looked up as
    // "a.b.ddr".
    QTest::newRow("a dotted name gets the extension") << "a.b" << 0;
    QTest::newRow("no such drawing") << "none" << -1;
    QTest::newRow("blank") << "   " << -2;
    QTest::newRow("cancel") << "<cancel>" << -2;
}

void TForm4GridTest::findDrawing() {
    QFETCH(QString, answer);
    QFETCH(int, found);
    Start([](const std::string& folder) {
        WriteDrawingFile(folder + "Drawing/a.b.ddr", Line(2), 1);
        for (int i = 0; i < 40; ++i)
            WriteDrawingFile(folder + "Drawing/m" + Name(i).toStdString() + ".ddr", Line(1), 1);
        // The only drawing with 412 points, so the caption "star:412" cannot come from a
        // neighbouring file.
        WriteDrawingFile(folder + "Drawing/star.ddr", Line(412), 1);
    });
    QCOMPARE(form->FileListBox1->Count(), 42);
    // The answer has to be queued before the button handler runs, since the handler asks for it at
    // once. An empty optional stands for the cancelled box.
    app->Dialogs().AnswerInput(answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer));
    form->suiButton2Click();
    const auto input = app->Dialogs().RecordsOf(ScriptedDialogs::Kind::Input);
    QCOMPARE(int(input.size()), 1);
    QCOMPARE(input[0].title, QString("find drawing"));
    QCOMPARE(input[0].text, QString("Drawing FileName"));
    // The detail of the recorded box is the text offered as the default answer.
    QCOMPARE(input[0].detail, QString("drawing1"));
    if (found >= 0) {
        QCOMPARE(form->FileListBox1->ItemIndex(), found);
        // For star, 41 / 30 = 1 is the second page, shown as "2", and 41 % 30 = 11 is the cell
        // that gets the frame.
        QCOMPARE(form->CurrentPage, found / 30);
        QCOMPARE(form->Label87->text(), QString::number(found / 30 + 1));
        QCOMPARE(form->SelectedCell, found % 30);
        QVERIFY(Framed(found % 30));
        QCOMPARE(Caption(found % 30), found == 41 ? QString("star:412") : QString("a.b:2"));
        QCOMPARE(form->Label18->text(), QString("Ready"));
        QCOMPARE(form->Label29->text(), QString("00000"));  // Find leaves the count
    } else {
        // A name that is not found gets a message, while a blank or cancelled answer leaves the
        // line at "Ready". In both cases page and selection stay where they were.
        QCOMPARE(form->Label18->text(), found == -1 ? QString("drawing nothing!") : QString("Ready"));
        QCOMPARE(form->CurrentPage, 0);
        QCOMPARE(form->FileListBox1->ItemIndex(), 0);
    }
}

void TForm4GridTest::refreshFollowsTheSelectedDrawing() {
    StartWithDrawings(35);
    ClickCell(3);
    // The frame stays at position 3, so the page turn selects index 30 + 3 = 33.
    QTest::mouseClick(form->suiButton5, Qt::LeftButton);  // d033 selected on page 2
    QCOMPARE(form->FileListBox1->ItemIndex(), 33);

    // A new drawing before it moves it; Refresh follows it by name.
    WriteDrawingFile(Path("Drawing/a-new.ddr"), Line(5), 1);
    // "a-new" sorts before every "d...", which pushes d033 from index 33 to 34, that is page 1,
    // cell 4. Had Refresh kept the index, d032 would now be selected. Unlike a page turn, Refresh
    // also brings the point count up to date: 34.
    form->RefreshDrawing1->trigger();
    QCOMPARE(form->FileListBox1->Name(form->FileListBox1->ItemIndex()), std::string("d033.ddr"));
    QCOMPARE(form->CurrentPage, 1);
    QCOMPARE(form->SelectedCell, 4);
    QVERIFY(Framed(4) && !Framed(3));
    QCOMPARE(form->Label94->text(), QString("d033.ddr"));
    QCOMPARE(form->Label29->text(), QString("34"));
    QCOMPARE(Caption(4), QString("d033:34"));

    // The selected drawing removed: the first drawing, page 1, cell 0.
    QVERIFY(QFile::remove(QString::fromStdString(Path("Drawing/d033.ddr"))));
    // The button is used here and the menu command above, so both ways to Refresh are covered.
    QTest::mouseClick(form->suiButton6, Qt::LeftButton);
    QCOMPARE(form->FileListBox1->ItemIndex(), 0);
    QCOMPARE(form->CurrentPage, 0);
    QCOMPARE(form->SelectedImage, form->CellImages[0]);
    QVERIFY(Framed(0));
    QCOMPARE(form->Label87->text(), QString("1"));
    // 35 drawings, one added and one removed, leave 35, hence still two pages.
    QCOMPARE(form->Label86->text(), QString("2"));
    QCOMPARE(form->Label94->text(), QString("a-new.ddr"));
    QCOMPARE(form->Label29->text(), QString("5"));
}

void TForm4GridTest::playKindFollowsTheListsAndTheFileMenu() {
    Start([](const std::string& folder) {
        WriteDrawingFile(folder + "Drawing/a.ddr", Line(2), 1);
        WriteFileAtomic(folder + "ILDAimage/a.ild", "");
        WriteFileAtomic(folder + "Section/s.sec", "");
        WriteFileAtomic(folder + "Sequence/w.seq", "");
    });
    // The steps below send clicks to the list viewports and move the keyboard focus, which needs a
    // window that is really on screen.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // One digit for each menu mark, in the order N10, ILDI1, T1; "010" means only ILDI1 is
    // checked.
    const auto marks = [this] {
        return QString("%1%2%3").arg(int(form->N10->isChecked())).arg(int(form->ILDI1->isChecked())).arg(int(form->T1->isChecked()));
    };
    QCOMPARE(marks(), QString("100"));
    // The steps build on each other and must run in this order, since many of them check that the
    // marks of an earlier step are still there. The File menu commands set both play kind and
    // mark; clicks on lists and cells change only the kind. Of the radio buttons, Drawing and ILDA
    // move the mark too, while show leaves it.
    const struct {
        const char* gesture;
        std::function<void()> act;
        int index;
        const char* marks;
    } steps[] = {
        {"File &ILD", [this] { form->ILDI1->trigger(); }, 1, "010"},
        {"click on the segment list", [this] { QTest::mouseClick(form->FileListBox3->viewport(), Qt::LeftButton); }, 2, "010"},
        {"click on the show list", [this] { QTest::mouseClick(form->FileListBox4->viewport(), Qt::LeftButton); }, 3, "010"},
        {"click on a cell", [this] { ClickCell(0); }, 0, "010"},
        {"click on the ILDA list", [this] { QTest::mouseClick(form->FileListBox2->viewport(), Qt::LeftButton); }, 1, "010"},
        {"File &Text", [this] { form->T1->trigger(); }, 2, "001"},
        {"operator picks show", [this] { QTest::mouseClick(form->suiRadioGroup1Item3, Qt::LeftButton); }, 3, "001"},
        {"operator picks Drawing", [this] { QTest::mouseClick(form->suiRadioGroup1Item0, Qt::LeftButton); }, 0, "100"},
        {"segment list gains the focus", [this] { form->FileListBox3->setFocus(Qt::OtherFocusReason); }, 2, "100"},
        {"operator picks ILDA", [this] { QTest::mouseClick(form->suiRadioGroup1Item1, Qt::LeftButton); }, 1, "010"},
        {"File &Drawing", [this] { form->N10->trigger(); }, 0, "100"},
        {"File &Drawing again stays marked", [this] { form->N10->trigger(); }, 0, "100"},
    };
    for (const auto& step : steps) {
        step.act();
        QCOMPARE(form->SelectPlayIndex(), step.index);
        // The message names the gesture, because the line number is the same for every step.
        QVERIFY2(marks() == step.marks, step.gesture);
    }
}

void TForm4GridTest::refreshOpensTheDrawingInPictureEdit() {
    Start([](const std::string& folder) {
        WriteDrawingFile(folder + "Drawing/a.ddr", Line(2), 1);
        WriteDrawingFile(folder + "Drawing/b.ddr", Line(3, 40), 1);
    });
    // Selects b.ddr, whose three points at y = 40 are what has to arrive in the editor.
    ClickCell(1);
    QVERIFY(!Form1->isVisible());
    // Unsaved changes in Picture edit are asked about first; Cancel keeps its drawing.
    Form1->Drawing = Line(7, 9);
    // Without this flag there are no unsaved changes to ask about, and the queued answer would go
    // unused.
    Form1->Modified = true;
    app->Dialogs().AnswerYesNoCancel(2);
    form->N1->trigger();
    // Exactly one question was asked, so the editor stayed closed because of the answer and not
    // for lack of a question.
    QCOMPARE(app->Dialogs().RecordsOf(ScriptedDialogs::Kind::YesNoCancel).size(), size_t(1));
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form1->Drawing, Line(7, 9));
    // No: the edits are dropped and the drawing comes in.
    app->Dialogs().AnswerYesNoCancel(7);
    form->N1->trigger();
    QVERIFY(Form1->isVisible());
    // The editor takes the full path of the library file, while its label shows the bare name.
    QCOMPARE(Form1->DrawingFileName, Path("Drawing/b.ddr"));
    QCOMPARE(Form1->Label8->text(), QString("b.ddr"));
    // At Picture edit's twice scale.
    QCOMPARE(int(Form1->Drawing.size()), 1);
    // The three points of b.ddr replaced the seven edited ones. The first was written at (10, 40)
    // and arrives doubled, at (20, 80).
    QCOMPARE(int(Form1->Drawing[0].size()), 3);
    QCOMPARE(Form1->Drawing[0][0].X, 20);
    QCOMPARE(Form1->Drawing[0][0].Y, 80);
}

// ---- ILDA ----

void TForm4GridTest::ildaSizeTexts_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("hint");
    // Below 1024 the size is given in bytes. From there it is in KB until the size reaches 1025
    // KB, so 1048576 is still "1024 KB" and MB begins at 1049600. Decimals are cut and not
    // rounded: 1049599 / 1024 = 1024.999 gives "1024.99". KB drops trailing zeros, MB keeps two
    // decimals, as in "1.00 MB". From 1024 up the hint adds the exact number of bytes.
    QTest::newRow("1023") << 1023 << "1023 Byte" << "1023 Byte";
    QTest::newRow("1024") << 1024 << "1 KB" << "1 KB(1024 Byte)";
    QTest::newRow("1536") << 1536 << "1.5 KB" << "1.5 KB(1536 Byte)";
    QTest::newRow("1048576") << 1048576 << "1024 KB" << "1024 KB(1048576 Byte)";
    QTest::newRow("1049599") << 1049599 << "1024.99 KB" << "1024.99 KB(1049599 Byte)";
    QTest::newRow("1049600") << 1049600 << "1.00 MB" << "1.00 MB(1049600 Byte)";
    QTest::newRow("3000000") << 3000000 << "2.86 MB" << "2.86 MB(3000000 Byte)";
}

void TForm4GridTest::ildaSizeTexts() {
    QFETCH(int, bytes);
    QFETCH(QString, label);
    QFETCH(QString, hint);
    Start([bytes](const std::string& folder) {
        WriteFileAtomic(folder + "ILDAimage/a.ild", "");
        // Only the length matters. It is the second file because the first entry is already
        // current at the start, so choosing index 1 is a real change and raises the change event.
        WriteFileAtomic(folder + "ILDAimage/b.ild", std::string(static_cast<size_t>(bytes), 'x'));
    });
    QCOMPARE(form->Label24->text(), QString("0"));
    ChooseIlda(1);
    QCOMPARE(form->Label24->text(), label);
    QCOMPARE(form->FileListBox2->toolTip(), hint);
    QVERIFY(app->Dialogs().Messages().isEmpty());  // with the preview off nothing is read
}

void TForm4GridTest::ildaPreviewCyclesThroughTheLoadedImage() {
    Start([](const std::string& folder) {
        WriteIldaFile(folder + "ILDAimage/a.ild", Ilda(3));
        WriteIldaFile(folder + "ILDAimage/b.ild", Ilda(5));
    });
    QVERIFY(form->IldaPreviewImage->IldaFrames.empty());  // nothing loaded before
    // The timer handler is called directly, so the test decides when a tick happens. With no image
    // loaded a tick changes nothing.
    form->Timer3Timer();
    QCOMPARE(form->Label6->text(), QString("0"));

    // Checking the box loads the current entry, a.ild with its 3 frames, and sets the menu mark as
    // well.
    QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);
    QVERIFY(form->IldaPreviewOn && form->ILDP1->isChecked());
    // One image for the preview and the play: the one the window read.
    QCOMPARE(form->IldaPreviewImage, &form->IldaImage);
    QCOMPARE(int(form->IldaImage.IldaFrames.size()), 3);
    QStringList counts;
    // Seven ticks over three frames go round twice and end on the first frame again.
    for (int tick = 0; tick < 7; ++tick) {
        form->Timer3Timer();
        counts << form->Label6->text();
    }
    QCOMPARE(counts, QStringList({"1", "2", "3", "1", "2", "3", "1"}));
    QVERIFY(!AllPixels(form->Image3->pixmap().toImage(), qRgb(0, 0, 0)));

    // Another file: the same image is refilled and the preview starts again at frame 1.
    ChooseIlda(1);
    // The pointer must still lead to the same object after the reload; only the content changes,
    // from 3 frames to 5.
    QCOMPARE(form->IldaPreviewImage, &form->IldaImage);
    QCOMPARE(int(form->IldaPreviewImage->IldaFrames.size()), 5);
    QCOMPARE(form->IldaPreviewFrame, 0);
    form->Timer3Timer();
    QCOMPARE(form->Label6->text(), QString("1"));

    // "Stop Preview" stops the animation but leaves the box checked.
    form->N4->trigger();
    form->Timer3Timer();
    // The label already read "1" before the stop, and a running preview would have moved on to
    // "2".
    QCOMPARE(form->Label6->text(), QString("1"));
    QVERIFY(form->suiCheckBox1->isChecked());
    // The menu mark switches it on again and checks the box without a click of its own.
    QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);
    QVERIFY(!form->IldaPreviewOn && !form->ILDP1->isChecked());
    form->ILDP1->trigger();
    QVERIFY(form->IldaPreviewOn && form->suiCheckBox1->isChecked());
    // Switching on loads the file again, so the first tick shows frame 1 and does not go on from
    // where the stopped preview was.
    form->Timer3Timer();
    QCOMPARE(form->Label6->text(), QString("1"));

    // A new start of the window begins with no image again.
    form->FormCreate();
    QVERIFY(form->IldaPreviewImage->IldaFrames.empty());
}

void TForm4GridTest::ildaFileThatIsGonePreviewsNothing() {
    Start([](const std::string& folder) {
        WriteIldaFile(folder + "ILDAimage/a.ild", Ilda(4));
        WriteIldaFile(folder + "ILDAimage/b.ild", Ilda(2));
    });
    QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);
    QCOMPARE(int(form->IldaPreviewImage->IldaFrames.size()), 4);
    // Removed behind the window's back, so the list still offers the name. The 4 frames of a.ild
    // must not stay in the preview as if they belonged to b.ild.
    QVERIFY(QFile::remove(QString::fromStdString(Path("ILDAimage/b.ild"))));
    ChooseIlda(1);  // listed, but gone from the disk
    QVERIFY(form->IldaPreviewImage->IldaFrames.empty());
    QCOMPARE(form->IldaPreviewFrame, 0);
}

void TForm4GridTest::ildaFind_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("found");  // -1: not found, -2: nothing looked for
    QTest::newRow("default answer, letter case ignored") << "Image1" << false << 1;
    QTest::newRow("with the preview on") << "image1" << true << 1;
    QTest::newRow("extension as typed") << " image1.ild " << true << 1;
    // As with drawings, a capital extension is not recognised, and "image1.ILD.ild" is what gets
    // looked for.
    QTest::newRow("capital extension appended again") << "image1.ILD" << true << -1;
    QTest::newRow("blank") << "  " << true << -2;
}

void TForm4GridTest::ildaFind() {
    QFETCH(QString, answer);
    QFETCH(bool, preview);
    QFETCH(int, found);
    Start([](const std::string& folder) {
        WriteIldaFile(folder + "ILDAimage/a.ild", Ilda(1));
        WriteIldaFile(folder + "ILDAimage/image1.ild", Ilda(6));
    });
    if (preview) form->ILDP1->trigger();  // loads a.ild
    // With the preview on this is the single frame of a.ild; with it off nothing has been read
    // yet.
    const int before = int(form->IldaPreviewImage->IldaFrames.size());
    // Find only moves the selection. The kind set here has to survive it, and so does the size
    // text, which keeps its starting "0".
    form->SetSelectPlayIndex(3);
    app->Dialogs().AnswerInput(answer);
    form->ILD1->trigger();
    const auto input = app->Dialogs().RecordsOf(ScriptedDialogs::Kind::Input);
    QCOMPARE(input.at(0).title, QString("Find ILDA image"));
    QCOMPARE(input.at(0).text, QString("Image filename"));
    QCOMPARE(input.at(0).detail, QString("Image1"));
    QCOMPARE(form->SelectPlayIndex(), 3);
    QCOMPARE(form->Label24->text(), QString("0"));
    if (found >= 0) {
        QCOMPARE(form->FileListBox2->ItemIndex(), found);
        // Found with the preview on, image1.ild is loaded with its 6 frames; with the preview off
        // the image stays untouched.
        QCOMPARE(int(form->IldaPreviewImage->IldaFrames.size()), preview ? 6 : before);
    } else {
        QCOMPARE(form->FileListBox2->ItemIndex(), 0);
        QCOMPARE(form->Label18->text(), found == -1 ? QString("Image nothing!") : QString("Ready"));
    }
}

void TForm4GridTest::ildaDeleteRemovesOnlyTheListedFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selected");
    QTest::newRow("the last: the one before") << QStringList{"a.ild", "b.ild", "c.ild"} << 2
                                              << QStringList{"a.ild", "b.ild"} << 1;
    QTest::newRow("another: the one after") << QStringList{"a.ild", "b.ild", "c.ild"} << 0
                                            << QStringList{"b.ild", "c.ild"} << 0;
    QTest::newRow("the only one") << QStringList{"a.ild"} << 0 << QStringList{} << -1;
    // This row needs a file system that keeps A.ILD and a.ild as two files.
    QTest::newRow("a name that differs in letter case only stays")
        << QStringList{"A.ILD", "a.ild"} << 0 << QStringList{"a.ild"} << 0;
}

void TForm4GridTest::ildaDeleteRemovesOnlyTheListedFile() {
    QFETCH(QStringList, files);
    QFETCH(int, deleted);
    QFETCH(QStringList, left);
    QFETCH(int, selected);
    Start([files](const std::string& folder) {
        // The number of frames is the length of the file name, 5 for "a.ild", which the last check
        // uses as the expected frame count.
        for (const QString& f : files) WriteIldaFile(folder + "ILDAimage/" + f.toStdString(), Ilda(f.size()));
        // Files of the same name elsewhere stay whatever is deleted.
        for (const QString& f : files) {
            WriteFileAtomic(folder + f.toStdString(), "kept");
            WriteFileAtomic(folder + "Drawing/" + f.toStdString(), "kept");
        }
    });
    // The preview is on so that the deletion also has to deal with the image being shown.
    QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);
    // The name is taken before the deletion, since afterwards the same index belongs to another
    // file or to none.
    const std::string victim = form->FileListBox2->Name(deleted);
    ChooseIlda(deleted);
    form->FileListBox2->setFocus();
    // The key goes to the list itself, the way the operator deletes. Only the entry selected in
    // the list may be affected.
    QTest::keyClick(form->FileListBox2, Qt::Key_Delete);

    QStringList listed;
    for (const std::string& n : form->FileListBox2->Names()) listed << QString::fromStdString(n);
    QCOMPARE(listed, left);
    // The folder is compared as well as the list, in an order that ignores letter case.
    QCOMPARE(QDir(QString::fromStdString(Path("ILDAimage"))).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
             left);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(Path("ILDAimage/" + victim))));
    for (const QString& f : files) {
        QVERIFY(QFileInfo::exists(QString::fromStdString(Path(f.toStdString()))));
        QVERIFY(QFileInfo::exists(QString::fromStdString(Path("Drawing/" + f.toStdString()))));
    }
    // The selection goes to the file that moved up into the place, or to the one before if the
    // last was deleted. With a, b, c, deleting index 2 selects 1, and deleting index 0 selects the
    // new 0.
    QCOMPARE(form->FileListBox2->ItemIndex(), selected);
    if (selected < 0) {
        // With no file left the preview switches itself off, and the box and the menu mark follow.
        QVERIFY(!form->suiCheckBox1->isChecked() && !form->ILDP1->isChecked() && !form->IldaPreviewOn);
    } else {
        // The neighbour is in the preview.
        QCOMPARE(int(form->IldaPreviewImage->IldaFrames.size()), left[selected].size());
    }
}

void TForm4GridTest::ildaReadErrorIsShownOncePerFile() {
    Start([](const std::string& folder) {
        WriteIldaFile(folder + "ILDAimage/a.ild", Ilda(2));
        // One good frame, then a section that is not ILDA; then a file that is not ILDA at all.
        const std::string oneFrame = BuildIldaFile(Ilda(1));
        // An ILDA header is 32 bytes, and the single point takes 8 more. Cutting there drops what
        // follows the first frame, so "JUNK" stands where the next header should begin.
        WriteFileAtomic(folder + "ILDAimage/b.ild", oneFrame.substr(0, 32 + 8) + "JUNK");
        WriteFileAtomic(folder + "ILDAimage/c.ild", "NOT AN ILDA FILE AT ALL, NOT AT ALL.");
    });
    QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);  // a.ild: good
    QVERIFY(app->Dialogs().Messages().isEmpty());
    ChooseIlda(1);
    QCOMPARE(app->Dialogs().Messages(), QStringList({"Read Error!"}));
    // Loaded again and again (preview command, window activation): no second message.
    form->MenuItem2->trigger();
    form->FormActivateIlda();
    QCOMPARE(app->Dialogs().Messages(), QStringList({"Read Error!"}));
    ChooseIlda(2);
    QCOMPARE(app->Dialogs().Messages(), QStringList({"Read Error!", "Read Error!"}));
    // The same file is reported again once another one was chosen in between, so the message is
    // held back only for repeated loads of the current file.
    ChooseIlda(1);
    QCOMPARE(app->Dialogs().Messages(), QStringList({"Read Error!", "Read Error!", "Read Error!"}));
    // Played from the file itself, the file the preview has just reported is not reported again.
    QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);
    // With the preview off, Play has to read the file itself, which is the case checked next.
    QVERIFY(!form->suiCheckBox1->isChecked());
    form->SetSelectPlayIndex(1);
    QTest::mouseClick(form->ToolButton1, Qt::LeftButton);
    QCOMPARE(form->Label126->text(), QString("b.ild"));
    QCOMPARE(app->Dialogs().Messages(), QStringList({"Read Error!", "Read Error!", "Read Error!"}));
    QTest::mouseClick(form->ToolButton8, Qt::LeftButton);
    form->Timer3->stop();
}

// A selected file that has gone since the list was read (removed, or a folder now) is not
// given a size: the size line says it cannot be opened and the list shows what is there.
void TForm4GridTest::ildaSelectedFileGoneSaysSo_data() {
    QTest::addColumn<bool>("folderInstead");
    QTest::newRow("removed") << false;
    QTest::newRow("a folder of that name now") << true;
}

void TForm4GridTest::ildaSelectedFileGoneSaysSo() {
    QFETCH(bool, folderInstead);
    Start([](const std::string& folder) {
        for (const char* name : {"a.ild", "b.ild", "c.ild"}) WriteIldaFile(folder + "ILDAimage/" + name, Ilda(2));
    });
    const QString b = QString::fromStdString(Path("ILDAimage/b.ild"));
    QVERIFY(QFile::remove(b));
    // A folder of that name exists on the disk but cannot be opened as a file, so a mere check for
    // existence would not be enough.
    if (folderInstead) QVERIFY(QDir().mkdir(b));
    ChooseIlda(1);
    QCOMPARE(form->Label24->text(), QString("Cannot open file"));
    QCOMPARE(form->FileListBox2->toolTip(), QString("Cannot open file \"b.ild\"."));
    // The failed choice makes the list read the folder again. Nothing is selected afterwards, so
    // c.ild, which moved up to index 1, is not taken for the operator's choice.
    QCOMPARE(form->FileListBox2->Names(), (std::vector<std::string>{"a.ild", "c.ild"}));
    QCOMPARE(form->FileListBox2->ItemIndex(), -1);
    // The next choice shows its size as ever.
    ChooseIlda(1);
    // Index 1 is now c.ild. Its two tiny frames stay below 1024 bytes, so the text ends in "Byte"
    // and not in "KB".
    QVERIFY(form->Label24->text().endsWith(" Byte"));
}

// Delete on an entry that is a link deletes neither the link nor what it points at, says why,
// and keeps the entry listed and selected.
void TForm4GridTest::ildaDeleteLeavesALinkAndSaysWhy() {
    Start([](const std::string& folder) {
        WriteIldaFile(folder + "ILDAimage/a.ild", Ilda(2));
        WriteIldaFile(folder + "ILDAimage/c.ild", Ilda(3));
        // The target lies outside the ILDAimage folder, so it shows whether a deletion followed
        // the link.
        WriteIldaFile(folder + "elsewhere.ild", Ilda(4));
        // This form of create_symlink throws if the system refuses to make the link, and the test
        // then ends there.
        std::filesystem::create_symlink(folder + "elsewhere.ild", folder + "ILDAimage/b.ild");
    });
    QCOMPARE(form->FileListBox2->Names(), (std::vector<std::string>{"a.ild", "b.ild", "c.ild"}));
    ChooseIlda(1);
    form->FileListBox2->setFocus();
    QTest::keyClick(form->FileListBox2, Qt::Key_Delete);
    // is_symlink looks at the link itself, whereas QFileInfo::exists below follows links and is
    // used for the target.
    QVERIFY(std::filesystem::is_symlink(Path("ILDAimage/b.ild")));
    QVERIFY(QFileInfo::exists(QString::fromStdString(Path("elsewhere.ild"))));
    QCOMPARE(form->FileListBox2->Names(), (std::vector<std::string>{"a.ild", "b.ild", "c.ild"}));
    QCOMPARE(form->FileListBox2->ItemIndex(), 1);
    QCOMPARE(app->Dialogs().Messages(),
             QStringList({"Cannot delete \"b.ild\": it is a link, not a file of the library."}));
    // A plain file beside it is deleted as ever.
    ChooseIlda(2);
    QTest::keyClick(form->FileListBox2, Qt::Key_Delete);
    QCOMPARE(form->FileListBox2->Names(), (std::vector<std::string>{"a.ild", "b.ild"}));
    // c.ild was the last entry, so the selection falls back to the one before it, which is the
    // link.
    QCOMPARE(form->FileListBox2->ItemIndex(), 1);
}

// ---- Activation ----

void TForm4GridTest::activationShowsTheScanRateInForce_data() {
    QTest::addColumn<int>("scanSpeed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    // The slider runs against the stored speed: position = 250 - scanSpeed, and the label shows
    // position * 240. Thus 100 gives 150 and 36000, and 0 gives 250 and 60000.
    QTest::newRow("middle") << 100 << 150 << "36000";
    QTest::newRow("slowest") << 230 << 20 << "4800";
    QTest::newRow("fastest") << 0 << 250 << "60000";
    // 250 - 245 would be 5, but the slider ends at 20, so the label shows 20 * 240 = 4800.
    QTest::newRow("slower than the slider goes") << 245 << 20 << "4800";
}

void TForm4GridTest::activationShowsTheScanRateInForce() {
    QFETCH(int, scanSpeed);
    QFETCH(int, position);
    QFETCH(QString, label);
    Start([](const std::string&) {});
    // Another window (the Setting window, Picture edit) wrote the speed while this one was away.
    OutputSettings.ScanSpeed.store(static_cast<uint8_t>(scanSpeed));
    // The event is sent by hand, so the result does not depend on the window manager. sendEvent
    // returns only after it has been handled, and the checks can follow directly.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form, &activate);
    QCOMPARE(form->suiTrackBar9->value(), position);
    QCOMPARE(form->Label92->text(), label);
    // Showing the speed does not write it.
    QCOMPARE(int(OutputSettings.ScanSpeed.load()), scanSpeed);
    form->Timer3->stop();
}

// Q_OBJECT is used in a .cpp file here, so the generated .moc has to be included at the end, after
// the class is complete.
QTEST_MAIN(TForm4GridTest)
#include "TForm4GridTest.moc"
