// The Converter's commands and conversions, and the ILD to ilf dialog, driven through the real
// windows over a program folder made by the test.
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/SettingsFile.h"
#include "platform/FileIO.h"
#include "platform/StringList.h"
#include "platform/gui/ItemNames.h"
#include "support/AppFixture.h"
#include "ConverterProgram.h"

using namespace vantoro;
namespace fs = std::filesystem;

namespace {

// Builds a point for the tests. Fields not named here keep the defaults of TPointRecord, so two
// points made from the same arguments compare equal.
TPointRecord P(int32_t x, int32_t y, uint8_t color = 1, uint8_t blank = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Color = color;
    p.Blank = blank;
    return p;
}

// An ILDA image of `frames` frames, frame f holding the points (f, i) for i < points.
TILDAimage Image(int frames, int points = 2) {
    // X carries the frame number and colour is fixed at 2, so a test can tell which source frame a
    // point came from. Image(2) gives frame 1 the points (1, 0) and (1, 10).
    TILDAimage image;
    for (int f = 0; f < frames; ++f) {
        TILDAframe& frame = image.IldaFrames.emplace_back();
        for (int i = 0; i < points; ++i) frame.Points.push_back(P(f, i * 10, 2));
    }
    return image;
}

using Program = test::ConverterProgram;

// Reads the texts as displayed, in row order. For a file box these are the shown names, which can
// differ from the bytes on disk.
QStringList Items(const QListWidget* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->item(i)->text();
    return names;
}

// Selects the named entries of a list as the operator would (the first one focused).
void Select(QListWidget* box, const QStringList& names) {
    // Names not in the list are skipped without complaint, so a misspelt name leaves nothing
    // selected and shows up only in the checks that follow.
    box->clearSelection();
    bool first = true;
    for (int i = 0; i < box->count(); ++i) {
        if (!names.contains(box->item(i)->text())) continue;
        // Focusing with ClearAndSelect drops any other selection, so it is done for the first
        // match alone, before later matches are added to the selection.
        if (first) box->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        box->item(i)->setSelected(true);
        first = false;
    }
}

// Splits a written frame list into lines. An empty point line stays as an empty string, so line
// positions can be worked out from the frame number.
std::vector<std::string> Lines(const std::string& path) { return StringList::LoadFromFile(path).Lines(); }

// Starts from an empty image, so the frames returned come from the file just written and from
// nothing read earlier.
TILDAimage ReadImage(const std::string& path) {
    TILDAimage image;
    ReadIldaFile(path, image);
    return image;
}

// Answers the ILD to ilf dialog once it is shown (the source is read before that, while
// events go on).
void WhenDialogShows(std::function<void(TForm22*)> act) {
    // Call this before the click that opens the dialog, because that click does not return until
    // the dialog has closed. The timer belongs to Form22 and goes with it.
    auto* poll = new QTimer(Form22);
    QObject::connect(poll, &QTimer::timeout, Form22, [poll, act] {
        if (!Form22->isVisible()) return;
        // The timer is stopped before the action runs, so events handled during the action cannot
        // start it a second time. Deletion is put off because this very lambda hangs on the
        // timer's connection.
        poll->deleteLater();
        poll->stop();
        act(Form22);
    });
    // Polling each millisecond lets the source be read in its own time. A single delayed shot
    // might come before the dialog is visible.
    poll->start(1);
}

}  // namespace

// Qt Test runs the private slots in the order declared here. Each one starts its own Program over
// its own files, so none relies on what an earlier one left behind.
class ConverterOperationsTest : public QObject {
    Q_OBJECT
private slots:
    void convertListToFrameListGivesMissingDrawingsEmptyFrames();
    void convertListToIldaAsksNamesAndFocusesOnlyWhatWasWritten();
    void mergeReadsEverySourceBeforeWritingTheTarget();
    void frameListFromIldaWritesTheListAndNumberedDrawings();
    void frameListFromIldaWithoutFrames();
    void explosionAppendsNumberedDrawingsOrWritesNothing();
    void renameNeverReplacesAnotherFile();
    void convertAndMergeListEditing();
    void deleteKeyAndRemoveFromDisk();
    void findAndSizeLabels();
    void dialogPagesSelectionAndReduction();
    void previewsCycleThroughTheirFrames();
    void dialogKeepsOpenWhenItsFrameListCannotBeWritten();
    void namesAreTheSourcesOwnBytes();
};

void ConverterOperationsTest::convertListToFrameListGivesMissingDrawingsEmptyFrames() {
    // The folder is filled before the windows start, so the file boxes already list these drawings
    // and need no refresh.
    Program program([](const std::string& folder) {
        WriteDrawingFile(folder + "Drawing/a.ddr", {{P(1, 2, 3), P(4, 5, 6)}}, 1);
        WriteDrawingFile(folder + "Drawing/b.ddr", {{P(7, 8, 9)}}, 1);
    });
    TForm9* form = program.form;
    Select(form->FileListBox1, {"a.ddr", "b.ddr"});
    form->BitBtn2->click();
    Select(form->FileListBox1, {"a.ddr"});
    // A second click appends a.ddr again. The list may hold the same name twice, and the repeat
    // after b.ddr is what the missing-file check below needs.
    form->BitBtn2->click();
    QCOMPARE(Items(form->ListBox1), QStringList({"a.ddr", "b.ddr", "a.ddr"}));
    // The file goes after it was listed, so entries 0 and 2 now name a missing drawing, one before
    // and one after b.ddr. If points were carried over from the previous entry, entry 2 would show
    // those of b.ddr.
    fs::remove(program.Path("Drawing/a.ddr"));

    // A blank name box becomes "newframe"; the missing drawing gives empty point lines, not
    // the points of the entry before it.
    form->suiEdit1->setText("  ");
    // Building the list also writes the name actually used back into the box, which is how the
    // replaced blank name becomes visible.
    form->suiButton4->click();
    QCOMPARE(form->suiEdit1->text(), QString("newframe"));
    // Each entry takes a title line numbered from 0 and one point line. The point (7, 8) of colour
    // 9 becomes 7,8,0,9,0,128, with 128 in the last field because it is the last point of its
    // drawing.
    const std::vector<std::string> expected = {"[DrawingList]", "DrawingName=0", "", "DrawingName=1",
                                               "7,8,0,9,0,128|", "DrawingName=2", ""};
    QCOMPARE(Lines(program.Path("Frames/newframe.ilf")), expected);
    // The new file has to appear in the frame-list box without the operator refreshing it.
    QVERIFY(form->FileListBox2->IndexOfName("newframe.ilf") >= 0);

    // An extension typed in capitals counts as the extension, so the name is used as typed and no
    // second one is added.
    form->suiEdit1->setText("Mine.ILF");
    form->suiButton4->click();
    QVERIFY(fs::exists(program.Path("Frames/Mine.ILF")));
    QVERIFY(!fs::exists(program.Path("Frames/Mine.ILF.ilf")));

    // A typed name never leaves the Frames folder.
    form->suiEdit1->setText("../escape");
    form->suiButton4->click();
    QVERIFY(!fs::exists(program.Path("escape.ilf")));
    // One error in total also shows that the two earlier conversions raised none, although a
    // drawing was missing.
    QCOMPARE(program.Dialogs().Errors().size(), 1);
}

void ConverterOperationsTest::convertListToIldaAsksNamesAndFocusesOnlyWhatWasWritten() {
    Program program([](const std::string& folder) {
        WriteDrawingFile(folder + "Drawing/a.ddr", {{P(10, 50, 3), P(30, 50, 4)}}, 1);
        WriteIldaFile(folder + "ILDAimage/old.ild", Image(1));
    });
    TForm9* form = program.form;
    // Three copies of one drawing give three frames, enough to check both the number of frames and
    // their numbering.
    Select(form->FileListBox1, {"a.ddr"});
    form->BitBtn2->click();
    form->BitBtn2->click();
    form->BitBtn2->click();

    // The spaces around the name are trimmed and the capital extension is kept, so the file is
    // Show.ILD and not Show.ILD.ild.
    form->suiEdit3->setText(" Show.ILD ");
    form->suiButton9->click();
    TILDAimage image = ReadImage(program.Path("ILDAimage/Show.ILD"));
    QCOMPARE(image.IldaFrames.size(), size_t{3});
    // Frames are numbered from 0, so the third carries 2.
    QCOMPARE(image.IldaFrames[2].FrameNumber, 2);
    // The two points are 20 apart on X. Steps of 4 give five intervals, hence six points: 10, 14,
    // 18, 22, 26 and 30.
    QCOMPARE(image.IldaFrames[0].Points.size(), size_t{6});  // filled at the start distance 4
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("Show.ILD"));

    // An existing target asks; No writes nothing.
    form->suiEdit3->setText("old");
    const std::string before = ReadWholeFile(program.Path("ILDAimage/old.ild"));
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still running.
    program.Dialogs().AnswerYesNo(kAnswerNo);
    form->suiButton9->click();
    QCOMPARE(program.Dialogs().Records().back().text, QString("Image exit do you want to save?"));
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/old.ild")), before);

    // A failed write is shown, and nothing is focused as new.
    fs::create_directory(program.Path("ILDAimage/folder.ild"));
    form->FileListBox3->Update();
    // Focus is put on a known other file first. If it is still there afterwards, the failed
    // conversion did not move it.
    form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName("old.ild"));
    form->suiEdit3->setText("folder");
    program.Dialogs().AnswerYesNo(kAnswerYes);
    form->suiButton9->click();
    QCOMPARE(program.Dialogs().Errors().size(), 1);
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("old.ild"));
}

void ConverterOperationsTest::mergeReadsEverySourceBeforeWritingTheTarget() {
    Program program([](const std::string& folder) {
        WriteIldaFile(folder + "ILDAimage/a.ild", Image(2));
        WriteIldaFile(folder + "ILDAimage/b.ild", Image(3));
        // The first 48 bytes hold one whole frame: a 32-byte ILDA header and two points of 8
        // bytes. The text after it stands where the next header would be, so reading gets one good
        // frame and then fails.
        WriteFileAtomic(folder + "ILDAimage/bad.ild", BuildIldaFile(Image(1)).substr(0, 48) + "no ILDA here, none at all");
    });
    TForm9* form = program.form;
    // The sources are added one at a time because a single selection would follow the order of the
    // box and could not hold a.ild twice.
    for (const QString& name : QStringList{"b.ild", "a.ild", "bad.ild", "a.ild"}) {
        Select(form->FileListBox3, {name});
        form->suiButton10->click();
    }
    QCOMPARE(Items(form->ListBox2), QStringList({"b.ild", "a.ild", "bad.ild", "a.ild"}));
    // The target a.ild is also a source, listed twice. Writing it before the last source was read
    // would change what the final entry contributes.
    form->suiEdit4->setText("a");
    program.Dialogs().AnswerYesNo(kAnswerYes);
    form->suiButton16->click();
    QCOMPARE(program.Dialogs().RecordsOf(ScriptedDialogs::Kind::YesNo).front().text,
             QString("ILDA exit do you want to save?"));
    // The damaged source is reported once, and the merge still goes on with the sources after it.
    QCOMPARE(program.Dialogs().Messages(), QStringList({"Read Error!"}));
    const TILDAimage merged = ReadImage(program.Path("ILDAimage/a.ild"));
    // b.ild gives 3 frames, a.ild 2, bad.ild the 1 read before its error, and a.ild 2 again, so 8
    // in all.
    QCOMPARE(merged.IldaFrames.size(), size_t{3 + 2 + 1 + 2});
    std::vector<int32_t> firstXs;
    for (const TILDAframe& frame : merged.IldaFrames) firstXs.push_back(frame.Points[0].X);
    // The first X of each frame is its number within its source, so this sequence proves the
    // order: 0 1 2 from b.ild, 0 1 from a.ild, 0 from bad.ild, then 0 1 again.
    QCOMPARE(firstXs, (std::vector<int32_t>{0, 1, 2, 0, 1, 0, 0, 1}));
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("a.ild"));
}

void ConverterOperationsTest::frameListFromIldaWritesTheListAndNumberedDrawings() {
    // Twelve frames take the numbering past 9, where the zero padding of the drawing names has to
    // give way to a second digit.
    Program program([](const std::string& folder) { WriteIldaFile(folder + "ILDAimage/laser.ild", Image(12)); });
    TForm9* form = program.form;
    form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName("laser.ild"));

    // Cancel changes nothing.
    WhenDialogShows([](TForm22* dialog) { dialog->Button4->click(); });
    form->suiButton7->click();
    QCOMPARE(form->ListBox1->count(), 0);
    QVERIFY(!fs::exists(program.Path("Frames/laser.ilf")));

    WhenDialogShows([](TForm22* dialog) {
        // The dialog already shows the name of the list it will write, taken from the source with
        // its extension replaced.
        QCOMPARE(dialog->Label49->text(), QString("laser.ilf"));
        QCOMPARE(dialog->WorkingFrames.size(), size_t{12});
        dialog->Button3->click();
    });
    form->suiButton7->click();
    const std::vector<std::string> lines = Lines(program.Path("Frames/laser.ilf"));
    // One header line and two lines for each of the 12 frames make 25. Frame k has its title at
    // index 1 + 2k, so frame 11 is at 23 and its points at 24.
    QCOMPARE(lines.size(), size_t{25});
    QCOMPARE(lines[23], std::string("DrawingName=11"));
    // Frame 11 holds (11, 0) and (11, 10). That gives x = 11 + 128 = 139 and y = 127 and 117, with
    // 128 in the last field of the final point only.
    QCOMPARE(lines[24], std::string("139,127,0,2,0,0|139,117,0,2,0,128|"));  // x = X + 128, y = 127 - Y
    QStringList names;
    // Drawing files are numbered from 1 in five digits, while the DrawingName entries count from
    // 0. Frame 11 is thus laser_Frames_00012.ddr.
    for (int i = 1; i <= 12; ++i) names << QString("laser_Frames_%1.ddr").arg(i, 5, 10, QChar('0'));
    QCOMPARE(Items(form->ListBox1), names);
    for (const QString& name : names) QVERIFY(form->FileListBox1->IndexOfName(name.toStdString()) >= 0);
    QVERIFY(form->FileListBox2->IndexOfName("laser.ilf") >= 0);

    // Again: the frame list exists and is asked about; No ends it.
    program.Dialogs().AnswerYesNo(kAnswerNo);
    form->suiButton7->click();
    QCOMPARE(program.Dialogs().Records().back().text, QString("Frame list have exists,Replace it?"));
}

void ConverterOperationsTest::frameListFromIldaWithoutFrames() {
    // The source is a valid image file without a single frame, so the whole command has to run
    // through with nothing to show or write.
    Program program([](const std::string& folder) { WriteIldaFile(folder + "ILDAimage/none.ild", TILDAimage{}); });
    TForm9* form = program.form;
    Form22->CurrentPage = 3;  // left over from an earlier use
    form->FileListBox3->SetItemIndex(0);
    WhenDialogShows([](TForm22* dialog) {
        // The page left at 3 has to be reset on opening, since without frames the first page is
        // also the last.
        QCOMPARE(dialog->CurrentPage, 0);
        QCOMPARE(dialog->LastPage, 0);
        QVERIFY(dialog->PageBitmaps.empty());
        dialog->Button1->click();  // nothing to reduce
        dialog->Button2->click();
        // Confirming still writes a list, even though there is nothing to put in it.
        dialog->Button3->click();
    });
    form->suiButton7->click();
    // Comparing the whole file also checks the CRLF line end, which a comparison by lines would
    // hide.
    QCOMPARE(ReadWholeFile(program.Path("Frames/none.ilf")), std::string("[DrawingList]\r\n"));
    QCOMPARE(form->ListBox1->count(), 0);
}

void ConverterOperationsTest::explosionAppendsNumberedDrawingsOrWritesNothing() {
    Program program([](const std::string& folder) {
        // The three entries differ on purpose: entry 0 has a point, entry 1 an empty point line,
        // and entry 2 no point line at all. Only the first two become drawings.
        WriteFileAtomic(folder + "Frames/show.ilf",
                        "[DrawingList]\r\nDrawingName=0\r\n1,2,0,3,0,128|\r\nDrawingName=1\r\n\r\nDrawingName=2\r\n");
        // The first entry is valid and the second is not, so a command that wrote while it parsed
        // would leave a first drawing behind.
        WriteFileAtomic(folder + "Frames/bad.ilf", "[DrawingList]\r\nDrawingName=0\r\n1,2,0,3,0,128|\r\nDrawingName=1\r\nx,2,0,3,0,128|\r\n");
    });
    TForm9* form = program.form;
    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName("show.ilf"));
    // The button and the menu item do the same work. Running both shows that the second run
    // appends the names again instead of replacing the list.
    form->suiButton2->click();
    form->explosion1->trigger();
    QCOMPARE(Items(form->ListBox1), QStringList({"show_Frames_00001.ddr", "show_Frames_00002.ddr",
                                                 "show_Frames_00001.ddr", "show_Frames_00002.ddr"}));
    TDrawing drawing;
    ReadDrawingFile(program.Path("Drawing/show_Frames_00001.ddr"), drawing, 1);
    // The values come back unchanged, x 1, y 2 and colour 3, without the shift used when a frame
    // list is made from an ILDA image.
    QCOMPARE(drawing, (TDrawing{{P(1, 2, 3)}}));
    // An empty point line still gives a file, of zero bytes, so the numbering keeps in step with
    // the entries.
    QCOMPARE(fs::file_size(program.Path("Drawing/show_Frames_00002.ddr")), uintmax_t{0});

    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName("bad.ilf"));
    form->suiButton2->click();
    QCOMPARE(program.Dialogs().Errors(), QStringList({"'x' is not a valid integer value"}));
    QVERIFY(!fs::exists(program.Path("Drawing/bad_Frames_00001.ddr")));
    // The four names from the earlier runs remain; a failed explosion adds none of its own.
    QCOMPARE(form->ListBox1->count(), 4);
}

void ConverterOperationsTest::renameNeverReplacesAnotherFile() {
    Program program([](const std::string& folder) {
        // The one-letter contents show which file is which after a rename, so an overwritten file
        // would be noticed at once.
        WriteFileAtomic(folder + "ILDAimage/a.ild", "A");
        WriteFileAtomic(folder + "ILDAimage/b.ild", "B");
        WriteDrawingFile(folder + "Drawing/a.ddr", {{P(1, 1)}}, 1);
    });
    TForm9* form = program.form;
    form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName("a.ild"));

    // The typed name gets the extension of the file being renamed, so "b" means b.ild, which is
    // taken.
    program.Dialogs().AnswerInput(QString("b"));
    form->rename3->trigger();
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/a.ild")), std::string("A"));
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/b.ild")), std::string("B"));
    // The refusal is told in the message label and names the file in the way.
    QVERIFY(form->Label18->text().contains("b.ild"));
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("a.ild"));

    // Onto itself: nothing is renamed, and the file is selected again.
    program.Dialogs().AnswerInput(QString("a"));
    form->rename3->trigger();
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/a.ild")), std::string("A"));
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("a.ild"));

    // With a free name the rename goes through, and the focus follows the file to its new name.
    program.Dialogs().AnswerInput(QString("c"));
    form->rename3->trigger();
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/c.ild")), std::string("A"));
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("c.ild"));
    const auto input = program.Dialogs().RecordsOf(ScriptedDialogs::Kind::Input).back();
    // The prompt's title means "Rename" and its text "Image name".
    QCOMPARE(input.title, QString::fromUtf8("重命名"));
    QCOMPARE(input.text, QString::fromUtf8("Image名称"));

    form->FileListBox1->SetItemIndex(0);
    program.Dialogs().AnswerInput(QString("a"));  // the completed name is the old one
    form->rename2->trigger();
    // A name with a path in it would move the file out of the Drawing folder, so the drawing has
    // to stay where it is.
    program.Dialogs().AnswerInput(QString("../up"));
    form->rename2->trigger();
    QVERIFY(fs::exists(program.Path("Drawing/a.ddr")));
    QVERIFY(!fs::exists(program.Path("up.ddr")));
}

void ConverterOperationsTest::convertAndMergeListEditing() {
    Program program([](const std::string& folder) {
        // The same letters serve for drawings and images, so both lists can be edited from one
        // folder.
        for (const char* name : {"A", "B", "C", "X", "Y"}) {
            WriteDrawingFile(folder + "Drawing/" + name + ".ddr", {{P(1, 1)}}, 1);
            WriteIldaFile(folder + "ILDAimage/" + name + ".ild", Image(1));
        }
    });
    TForm9* form = program.form;
    Select(form->FileListBox1, {"A.ddr", "B.ddr", "C.ddr"});
    form->BitBtn2->click();
    // After adding, the focus is on the last entry added, here row 2.
    QCOMPARE(form->ListBox1->currentRow(), 2);
    form->ListBox1->setCurrentRow(1);
    Select(form->FileListBox1, {"X.ddr", "Y.ddr"});
    // This button inserts before the focused entry and keeps their order. The focus stays with
    // B.ddr, which moves from row 1 to row 3.
    form->BitBtn15->click();
    QCOMPARE(Items(form->ListBox1), QStringList({"A.ddr", "X.ddr", "Y.ddr", "B.ddr", "C.ddr"}));
    QCOMPARE(form->ListBox1->currentItem()->text(), QString("B.ddr"));

    form->ListBox1->setCurrentRow(0);
    form->suiButton5->click();  // Up on the first: nothing
    QCOMPARE(Items(form->ListBox1).first(), QString("A.ddr"));
    // The focus moves with the entry, so repeated clicks carry the same one further down.
    form->suiButton6->click();
    QCOMPARE(Items(form->ListBox1).mid(0, 2), QStringList({"X.ddr", "A.ddr"}));
    QCOMPARE(form->ListBox1->currentRow(), 1);
    form->ListBox1->setCurrentRow(4);
    form->suiButton6->click();  // Down on the last: nothing
    QCOMPARE(Items(form->ListBox1).last(), QString("C.ddr"));
    // With C.ddr gone from the end there is no entry after it, so the focus falls back to the one
    // before, B.ddr.
    form->BitBtn1->click();
    QCOMPARE(form->ListBox1->currentItem()->text(), QString("B.ddr"));

    // Delete in the convert list holding a name twice selects the first of the two.
    form->ListBox1->clear();
    // Adding one name at a time gives the repeated, unsorted order that a single selection cannot.
    for (const QString& name : QStringList{"A.ddr", "B.ddr", "A.ddr", "C.ddr"}) {
        Select(form->FileListBox1, {name});
        form->BitBtn2->click();
    }
    form->ListBox1->setCurrentRow(1);
    QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    QCOMPARE(Items(form->ListBox1), QStringList({"A.ddr", "A.ddr", "C.ddr"}));
    // Rows 0 and 1 now both read A.ddr, so the row number is compared; the text could not tell
    // them apart.
    QCOMPARE(form->ListBox1->currentRow(), 0);

    // Merge list: add, insert before the focused entry, remove the selected, move, clear.
    Select(form->FileListBox3, {"A.ild", "B.ild"});
    form->suiButton10->click();
    // The focus is set on B.ild so that X.ild has a definite place to go in front of.
    form->ListBox2->setCurrentRow(1);
    Select(form->FileListBox3, {"X.ild"});
    form->suiButton12->click();
    QCOMPARE(Items(form->ListBox2), QStringList({"A.ild", "X.ild", "B.ild"}));
    form->ListBox2->setCurrentRow(2);
    // Moving up swaps B.ild with X.ild, and the focus goes along to row 1.
    form->suiButton13->click();
    QCOMPARE(Items(form->ListBox2), QStringList({"A.ild", "B.ild", "X.ild"}));
    QCOMPARE(form->ListBox2->currentRow(), 1);
    Select(form->ListBox2, {"A.ild", "X.ild"});
    // NoUpdate moves the focus to X.ild and leaves both entries selected. A plain setCurrentRow
    // would leave X.ild alone selected, and the removal of several entries would go untested.
    form->ListBox2->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    form->suiButton11->click();
    QCOMPARE(Items(form->ListBox2), QStringList({"B.ild"}));
    form->suiButton15->click();
    QCOMPARE(form->ListBox2->count(), 0);
}

void ConverterOperationsTest::deleteKeyAndRemoveFromDisk() {
    Program program([](const std::string& folder) {
        for (const char* name : {"a", "b", "c"}) WriteDrawingFile(folder + "Drawing/" + name + ".ddr", {{P(1, 1)}}, 1);
        WriteFileAtomic(folder + "Frames/only.ilf", "[DrawingList]\r\n");
    });
    TForm9* form = program.form;
    // Row 2 is c.ddr, the last in the box, so after its deletion the focus has to go to the row
    // before.
    form->FileListBox1->SetItemIndex(2);
    QTest::keyClick(form->FileListBox1, Qt::Key_Delete);
    QVERIFY(!fs::exists(program.Path("Drawing/c.ddr")));
    QCOMPARE(form->FileListBox1->Name(form->FileListBox1->ItemIndex()), std::string("b.ddr"));

    Select(form->FileListBox1, {"a.ddr", "b.ddr"});
    // Unlike removal from the convert list, this deletes from disk, and it takes every selected
    // file, not just the focused one.
    form->N8->trigger();
    QCOMPARE(form->FileListBox1->Count(), 0);

    form->FileListBox2->SetItemIndex(0);
    form->remove1->trigger();
    QCOMPARE(form->FileListBox2->Count(), 0);
    QVERIFY(!fs::exists(program.Path("Frames/only.ilf")));
}

void ConverterOperationsTest::findAndSizeLabels() {
    Program program([](const std::string& folder) {
        // The size is 1,048,576 + 1,024 bytes, just above one megabyte, and rounds to 1.00 MB. The
        // contents do not matter here, only the length.
        WriteFileAtomic(folder + "ILDAimage/big.ild", std::string(1049600, '\0'));
        WriteFileAtomic(folder + "ILDAimage/small.ild", std::string(2048, '\0'));
    });
    TForm9* form = program.form;
    // The search ignores case: BIG finds big.ild.
    program.Dialogs().AnswerInput(QString("BIG"));
    form->suiButton3->click();
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("big.ild"));
    program.Dialogs().AnswerInput(QString("none"));
    form->suiButton3->click();
    QCOMPARE(form->Label18->text(), QString("Image nothing!"));

    Select(form->FileListBox3, {"big.ild"});
    QCOMPARE(form->Label5->text(), QString("1.00 MB"));
    // The tool tip adds the exact byte count, which the rounded label cannot give.
    QCOMPARE(form->FileListBox3->toolTip(), QString("1.00 MB(1049600 Byte)"));
    form->suiButton10->click();
    // Selecting the small file changes the box's own label first. The 1.00 MB checked next in the
    // merge list's label must then come from the merge entry.
    Select(form->FileListBox3, {"small.ild"});
    QCOMPARE(form->Label5->text(), QString("2 KB"));
    Select(form->ListBox2, {"big.ild"});
    QCOMPARE(form->Label15->text(), QString("1.00 MB"));
}

void ConverterOperationsTest::dialogPagesSelectionAndReduction() {
    Program program([](const std::string&) {});
    TForm22* dialog = Form22;
    // The source frames are set by hand, so the pages can be tested without reading an image file.
    dialog->SourceFrames.clear();
    for (int f = 0; f < 45; ++f) {
        TDrawObject object;
        // Frame f gets f + 1 points, 2 apart on a line. The count shown in a slot therefore tells
        // which frame it holds.
        for (int i = 0; i <= f; ++i) object.push_back(P(2 * i, 0));
        dialog->SourceFrames.push_back({object});
    }
    dialog->LoadIlfFrames();
    // A page has 20 slots, so 45 frames fill pages 0 and 1 and put five on page 2. LastPage is an
    // index, not a number of pages.
    QCOMPARE(dialog->LastPage, 2);
    QCOMPARE(dialog->Label45->text(), QString("0"));
    QCOMPARE(dialog->Label47->text(), QString("2"));
    dialog->BitBtn2->click();  // already on the first page
    QCOMPARE(dialog->CurrentPage, 0);

    QTest::mouseClick(dialog->SlotImages[3], Qt::LeftButton);
    QCOMPARE(dialog->SelectedSlot, 3);
    // A red pixel halfway down the left edge is part of the frame drawn round the selected slot.
    QCOMPARE(dialog->SelectedImage->pixmap().toImage().pixel(0, 64), qRgb(255, 0, 0));
    dialog->BitBtn1->click();
    QCOMPARE(dialog->CurrentPage, 1);
    // The selection stays at slot 3 when the page turns. On page 1 that slot is 20 + 3 = frame 23,
    // which has 24 points.
    QCOMPARE(dialog->NumberLabels[3]->text(), QString("23"));
    QCOMPARE(dialog->CountLabels[3]->text(), QString("24"));

    // Reducing the selected frame changes frame 23 only, and only its slot.
    dialog->TrackBar1->setValue(2);
    dialog->Button1->click();
    // Neighbours 2 apart have a squared distance of 4, which does not exceed 2 squared, so just
    // one point stays. Measured from the last point kept, every second point would have survived,
    // 12 in all.
    QCOMPARE(dialog->WorkingFrames[23][0].size(), size_t{1});  // 4 is not above 4
    QCOMPARE(dialog->WorkingFrames[22][0].size(), size_t{23});
    QCOMPARE(dialog->CountLabels[3]->text(), QString("1"));
    QCOMPARE(dialog->CountLabels[2]->text(), QString("23"));
    // Redrawing the slot's picture must not wipe out the red selection mark.
    QCOMPARE(dialog->SelectedImage->pixmap().toImage().pixel(0, 64), qRgb(255, 0, 0));

    dialog->BitBtn1->click();
    dialog->BitBtn1->click();  // already on the last page
    QCOMPARE(dialog->CurrentPage, 2);
    // Slot 4 of page 2 is frame 44, the last one, with 45 points. Slot 5 has no frame: its count
    // is blank and its picture grey.
    QCOMPARE(dialog->CountLabels[4]->text(), QString("45"));
    QCOMPARE(dialog->CountLabels[5]->text(), QString());
    // Slots past the last frame keep their numbers, here 40 + 19 = 59.
    QCOMPARE(dialog->NumberLabels[19]->text(), QString("59"));
    QCOMPARE(dialog->SlotImages[5]->pixmap().toImage().pixel(64, 64), qRgb(128, 128, 128));

    // Reducing all frames starts from the source each time.
    dialog->TrackBar1->setValue(1);
    dialog->Button2->click();
    // The squared distance 4 is above 1, so no point goes. Frame 23 was down to one point, so a
    // count of 24 can only come from the source frames.
    QCOMPARE(dialog->WorkingFrames[23][0].size(), size_t{24});
    QVERIFY(dialog->Button2->isEnabled());

    // The next use with fewer frames starts on its own last page.
    dialog->SourceFrames.resize(25);
    dialog->LoadIlfFrames();
    QCOMPARE(dialog->CurrentPage, 1);
    QCOMPARE(dialog->NumberLabels[0]->text(), QString("20"));
    QCOMPARE(dialog->CountLabels[4]->text(), QString("25"));
}

void ConverterOperationsTest::previewsCycleThroughTheirFrames() {
    Program program([](const std::string& folder) {
        // Frames told apart by their point counts: 2, 3 and 4.
        TILDAimage three;
        // Each frame is taken from a one-frame image of its own, because Image gives all its
        // frames the same number of points.
        for (int f = 0; f < 3; ++f) three.IldaFrames.push_back(Image(1, f + 2).IldaFrames.front());
        WriteIldaFile(folder + "ILDAimage/three.ild", three);
        WriteFileAtomic(folder + "Frames/dark.ilf", "[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n\r\n");
        WriteFileAtomic(folder + "Frames/two.ilf", "[DrawingList]\r\nDrawingName=0\r\n10,10,0,1,0,128|\r\n"
                                                   "DrawingName=1\r\n10,10,0,1,0,0|200,200,0,1,0,128|\r\n");
    });
    TForm9* form = program.form;
    form->FileListBox3->SetItemIndex(0);
    form->suiCheckBox1->click();
    QVERIFY(form->IldaPreviewOn);
    // Each tick draws the next frame: its point count, and its picture with its number.
    QStringList counts;
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        // The tick is called directly, so the test does not wait for the timer and knows exactly
        // how many frames have been drawn.
        form->Timer3Timer();
        counts << form->Label6->text();
        // The picture is stored as a copy, so the next tick does not alter those already
        // collected.
        pictures.push_back(form->IldaPreviewBitmap);
    }
    // After the third frame the preview goes back to the first.
    QCOMPARE(counts, QStringList({"2", "3", "4", "2"}));
    QVERIFY(pictures[0] != pictures[1] && pictures[1] != pictures[2] && pictures[0] != pictures[2]);
    QCOMPARE(pictures[3], pictures[0]);
    QCOMPARE(form->Timer3->interval(), 20);
    // Unchecking freezes the preview on its frame; checking again starts at frame 1.
    form->suiCheckBox1->click();
    const QImage frozen = form->IldaPreviewBitmap;
    // A tick that still arrives after the box is unchecked must draw nothing.
    form->Timer3Timer();
    QCOMPARE(form->IldaPreviewBitmap, frozen);
    form->suiCheckBox1->click();
    form->Timer3Timer();
    // The fourth tick had drawn frame 1, so carrying on would show 3 here. A count of 2 shows that
    // the preview started over.
    QCOMPARE(form->Label6->text(), QString("2"));
    QCOMPARE(form->IldaPreviewBitmap, pictures[0]);

    // The frame-list preview steps through its point lines too.
    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName("two.ilf"));
    form->suiCheckBox2->click();
    counts.clear();
    for (int i = 0; i < 3; ++i) {
        form->Timer1Timer();
        counts << form->Label29->text();
    }
    QCOMPARE(counts, QStringList({"1", "2", "1"}));
    QCOMPARE(form->Timer1->interval(), 100);

    // A frame list of empty point lines previews as black frames of 0 points.
    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName("dark.ilf"));
    // The preview was on for two.ilf. Switching it off and on again loads the lines of the list
    // now focused.
    form->suiCheckBox2->click();
    form->suiCheckBox2->click();
    // Both empty point lines count as frames; dropping them would leave nothing to play.
    QCOMPARE(form->FramesPreviewLines.Count(), 2);
    form->Timer1Timer();
    QCOMPARE(form->Label29->text(), QString("0"));
    QCOMPARE(form->FramesPreviewBitmap.pixel(5, 5), qRgb(0, 0, 0));
}

void ConverterOperationsTest::dialogKeepsOpenWhenItsFrameListCannotBeWritten() {
    Program program([](const std::string& folder) { WriteIldaFile(folder + "ILDAimage/laser.ild", Image(2)); });
    TForm9* form = program.form;
    form->FileListBox3->SetItemIndex(0);
    // Taking the folder away after start-up leaves the list nowhere to be written, while the image
    // can still be read.
    fs::remove_all(program.Path("Frames"));
    bool stayedOpen = false;
    WhenDialogShows([&stayedOpen](TForm22* dialog) {
        dialog->Button3->click();
        // The state is noted here because the dialog is closed by the time the click returns.
        stayedOpen = dialog->isVisible();
        // After the failed write the dialog has to be cancelled, or the click that opened it would
        // never return.
        dialog->Button4->click();
    });
    form->suiButton7->click();
    QVERIFY(stayedOpen);
    QCOMPARE(program.Dialogs().Errors().size(), 1);
    QCOMPARE(form->ListBox1->count(), 0);  // no drawings after a frame list that was not written
}

// Latin-1 names: "café" is 63 61 66 e9, and "cafè" 63 61 66 e8 shows the same (both undecodable
// bytes show as U+FFFD). Each source's outputs are named from its own bytes, so neither the
// name written nor the name asked about is another's.
void ConverterOperationsTest::namesAreTheSourcesOwnBytes() {
    const std::string cafe = "caf\xe9";
    const std::string cafe2 = "caf\xe8";
    Program program([&](const std::string& folder) {
        // The two sources have 2 and 3 frames, so the length of a written list tells which one it
        // came from.
        WriteIldaFile(folder + "ILDAimage/" + cafe + ".ild", Image(2));
        WriteIldaFile(folder + "ILDAimage/" + cafe2 + ".ild", Image(3));
        fs::create_directory(folder + "ILDAimage/sub\xe9");
        // A hex escape takes in every hex digit after it. The slash is not one, so the byte ends
        // at e9.
        WriteIldaFile(folder + "ILDAimage/sub\xe9/in.ild", Image(1));
    });
    TForm9* form = program.form;
    // The test depends on both names looking alike on screen; if they differed, the checks below
    // would prove nothing.
    QCOMPARE(ShownName(cafe + ".ild"), ShownName(cafe2 + ".ild"));

    struct Source { std::string name; size_t frames; };
    for (const Source& source : {Source{cafe, 2}, Source{cafe2, 3}}) {
        // IndexOfName looks for the bytes, so it finds the right one of two rows that read the
        // same.
        form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName(source.name + ".ild"));
        WhenDialogShows([&](TForm22* dialog) {
            QCOMPARE(dialog->Label49->text(), ShownName(source.name + ".ilf"));
            dialog->Button3->click();
        });
        form->suiButton7->click();
        // Had the second source been looked up by its shown name, the first one's list would seem
        // to be in the way and a question would appear.
        QVERIFY(program.Dialogs().RecordsOf(ScriptedDialogs::Kind::YesNo).empty());  // nothing to replace
        // One header and two lines for each frame make 5 lines for the first source and 7 for the
        // second.
        QCOMPARE(Lines(program.Path("Frames/" + source.name + ".ilf")).size(), 1 + 2 * source.frames);
        QVERIFY(fs::exists(program.Path("Drawing/" + source.name + "_Frames_00001.ddr")));
    }
    QCOMPARE(form->FileListBox2->Names(), (std::vector<std::string>{cafe2 + ".ilf", cafe + ".ilf"}));
    // Five lines are 1 + 2 * 2, so the list of the two-frame source survived the run of the other.
    QCOMPARE(Lines(program.Path("Frames/" + cafe + ".ilf")).size(), size_t{5});  // not replaced

    // The name offered for renaming, given back as shown, is the old name: nothing is renamed.
    form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName(cafe + ".ild"));
    // The shown name holds U+FFFD in place of e9. Saved as typed, it would become the bytes ef bf
    // bd, a different file name.
    program.Dialogs().AnswerInput(ShownName(cafe + ".ild"));
    form->rename3->trigger();
    form->FileListBox1->SetItemIndex(form->FileListBox1->IndexOfName(cafe + "_Frames_00001.ddr"));
    // Here the name is given without its extension, so the completed name also has to be
    // recognised as the old one.
    program.Dialogs().AnswerInput(ShownName(cafe + "_Frames_00001"));
    form->rename2->trigger();
    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName(cafe + ".ilf"));
    program.Dialogs().AnswerInput(ShownName(cafe + ".ilf"));
    form->rename1->trigger();
    QCOMPARE(form->FileListBox3->Names(), (std::vector<std::string>{cafe2 + ".ild", cafe + ".ild"}));
    QCOMPARE(form->FileListBox2->Names(), (std::vector<std::string>{cafe2 + ".ilf", cafe + ".ilf"}));
    QVERIFY(fs::exists(program.Path("Drawing/" + cafe + "_Frames_00001.ddr")));

    // A folder of the ILDA box's folder list is entered under its own bytes.
    QListWidgetItem* sub = nullptr;
    for (int i = 0; i < form->DirectoryListBox1->count(); ++i)
        if (form->DirectoryListBox1->item(i)->text() == "[" + ShownName("sub\xe9") + "]") sub = form->DirectoryListBox1->item(i);
    QVERIFY(sub);
    // The signal is emitted directly in place of the operator's double-click or Enter key.
    emit form->DirectoryListBox1->itemActivated(sub);
    QCOMPARE(form->FileListBox3->Folder(), program.Path("ILDAimage/sub\xe9"));
    QCOMPARE(form->FileListBox3->Names(), std::vector<std::string>{"in.ild"});
    // Inside a folder the first row leads back up, and activating it must restore the original
    // path.
    QCOMPARE(form->DirectoryListBox1->item(0)->text(), QString("[..]"));
    emit form->DirectoryListBox1->itemActivated(form->DirectoryListBox1->item(0));
    QCOMPARE(form->FileListBox3->Folder(), program.Path("ILDAimage"));
}

QTEST_MAIN(ConverterOperationsTest)
#include "ConverterOperationsTest.moc"
