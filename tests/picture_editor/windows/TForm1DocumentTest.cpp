// Picture edit's document: undo and redo, new, open, save and save as with their questions
// about unsaved changes, the object buffer, the close question, the modal use and the main
// window's exit while the drawing holds unsaved changes.
#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <unistd.h>

#include "core/files/DrawingFile.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using Kind = ScriptedDialogs::Kind;

namespace {

// A drawing of one object whose first point has X = marker (an even canvas coordinate, so
// it comes back unchanged from a drawing file).
TDrawing Marked(int marker) {
    return TDrawing{TDrawObject{{marker, 100, 2, 4, 0, 1}, {200, 300, 0, 4, 0, 0}}};
}

int MarkerOf(const TDrawing& drawing) { return drawing.empty() || drawing[0].empty() ? -1 : drawing[0][0].X; }

int MarkerInFile(const std::string& path) {
    TDrawing read;
    return ReadDrawingFile(path, read, 2) ? MarkerOf(read) : -2;
}

// A change as the tools make one: the drawing changes, then a step is recorded.
void Change(int marker) {
    Form1->Drawing = Marked(marker);
    Form1->RecordUndoStep();
}

QString Q(const std::string& path) { return QString::fromStdString(path); }

void Click(const char* button) {
    auto* b = Form1->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    b->click();
}

void Trigger(const char* item) {
    auto* a = Form1->findChild<QAction*>(item);
    QVERIFY2(a, item);
    a->trigger();
}

// Opens `path` into the editor through the Open command (no unsaved changes).
void OpenDrawing(AppFixture& app, const std::string& path) {
    app.Dialogs().AnswerOpenFile(Q(path));
    Click("BitBtn3");
    QCOMPARE(Form1->DrawingFileName, path);
}

}  // namespace

class TForm1DocumentTest : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedoThroughTheButtons() {
        AppFixture app;
        Change(2);
        Click("suiButton32");  // the first change goes back to the window's empty drawing
        QVERIFY(Form1->Drawing.empty());
        QCOMPARE(Form1->UndoIndex, 0);
        QCOMPARE(Form1->Label1->text(), QString("undo a action!"));
        Form1->Label1->setText("-");
        Click("suiButton32");  // nothing before it
        QVERIFY(Form1->Drawing.empty());
        QCOMPARE(Form1->Label1->text(), QString("-"));
        Click("suiButton33");
        QCOMPARE(MarkerOf(Form1->Drawing), 2);
        QCOMPARE(Form1->UndoIndex, 1);

        Change(4);
        Change(6);
        Form1->Modified = false;  // undo and redo leave the flag alone
        Form1->Drawing[0][0].State = kStateSelected;
        Form1->Selection = {{0, 0}};
        Form1->PendingClicks.push_back({});
        Trigger("U1");
        QCOMPARE(MarkerOf(Form1->Drawing), 4);
        QCOMPARE(Form1->UndoIndex, 2);
        QVERIFY(Form1->Selection.empty());
        QVERIFY(Form1->PendingClicks.empty());
        QCOMPARE(Form1->Drawing[0][0].State, kStateNormal);
        QCOMPARE(Form1->Label1->text(), QString("undo a action!"));
        QCOMPARE(Form1->Label6->text(), QString("2"));
        QVERIFY(!Form1->Modified);

        Form1->Label1->setText("-");
        Click("suiButton33");
        QCOMPARE(MarkerOf(Form1->Drawing), 6);
        QCOMPARE(Form1->Label1->text(), QString("-"));  // redo shows no message
        Trigger("R1");                                  // nothing further to redo
        QCOMPARE(Form1->UndoIndex, 3);
        QVERIFY(!Form1->Modified);

        // A change after two undos drops the two steps redo could reach.
        Click("suiButton32");
        Click("suiButton32");
        Change(8);
        QCOMPARE(Form1->UndoSteps.size(), size_t{3});
        Click("suiButton33");
        QCOMPARE(MarkerOf(Form1->Drawing), 8);
        QVERIFY(Form1->Modified);
    }

    void undoEndsAnOpenLine() {
        AppFixture app;
        Change(2);
        Change(4);
        Form1->LineStarted = true;
        Form1->NewObject = 0;
        Click("suiButton32");
        QVERIFY(!Form1->LineStarted);
        QCOMPARE(Form1->NewObject, -1);
    }

    void erasedPointsNeverComeBackThroughUndoAndRedo() {
        AppFixture app;
        const TPointRecord a{10, 10, 2, 4, 0, 1}, b{20, 20, 0, 4, 0, 0}, c{30, 30, 0, 4, 0, 0}, d{40, 40, 0, 4, 0, 0};
        Form1->Drawing = {TDrawObject{a, b, c}};
        Form1->RecordUndoStep();
        Form1->Drawing[0][1].State = kStateSelected;
        Form1->Selection = {{0, 1}};
        Click("BitBtn14");  // Erase
        QCOMPARE(Form1->Drawing, (TDrawing{TDrawObject{a, c}}));

        Click("suiButton32");
        QCOMPARE(Form1->Drawing, (TDrawing{TDrawObject{a, b, c}}));
        Click("suiButton33");
        QCOMPARE(Form1->Drawing, (TDrawing{TDrawObject{a, c}}));

        Form1->Drawing[0].push_back(d);
        Form1->RecordUndoStep();
        Click("suiButton32");
        QCOMPARE(Form1->Drawing, (TDrawing{TDrawObject{a, c}}));
    }

    // New, open, save and save as start the history afresh with the drawing as it then stands:
    // nothing before it can be undone, and the first change after it can.
    void newOpenAndSaveStartTheHistoryAfresh_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("marker");  // of the drawing afterwards; -1 empty
        QTest::newRow("new") << "new" << -1;
        QTest::newRow("open") << "open" << 40;
        QTest::newRow("save") << "save" << 6;
        QTest::newRow("save as") << "save as" << 6;
    }
    void newOpenAndSaveStartTheHistoryAfresh() {
        QFETCH(QString, command);
        QFETCH(int, marker);
        AppFixture app;
        const std::string file = app.Path("Drawing/a.ddr");
        WriteDrawingFile(file, Marked(40), 2);
        OpenDrawing(app, file);
        Change(2);
        Change(4);
        Change(6);
        if (command == "new" || command == "open") Form1->Modified = false;  // no question
        app.Dialogs().AnswerOpenFile(Q(file));
        app.Dialogs().AnswerSaveFile(Q(app.Path("Drawing/b.ddr")));
        if (command == "new") Click("BitBtn1");
        if (command == "open") Click("BitBtn3");
        if (command == "save") Click("BitBtn4");
        if (command == "save as") Click("BitBtn31");
        QCOMPARE(Form1->UndoSteps.size(), size_t{1});
        QCOMPARE(MarkerOf(Form1->UndoSteps[0]), marker);
        QCOMPARE(Form1->UndoIndex, 0);
        QVERIFY(!Form1->Modified);
        Click("suiButton32");  // nothing before the drawing as it stood
        QCOMPARE(MarkerOf(Form1->Drawing), marker);
        Change(10);
        Click("suiButton32");  // the first change after it is undone
        QCOMPARE(MarkerOf(Form1->Drawing), marker);
        QCOMPARE(Form1->UndoIndex, 0);
        QVERIFY(Form1->Modified);  // undo does not clear the flag
        Click("suiButton33");
        QCOMPARE(MarkerOf(Form1->Drawing), 10);
    }

    // Select all and erase right after opening: Undo brings the drawing back.
    void erasingEverythingRightAfterOpeningIsUndone() {
        AppFixture app;
        const std::string file = app.Path("Drawing/a.ddr");
        const TDrawing drawing = Marked(40);
        WriteDrawingFile(file, drawing, 2);
        OpenDrawing(app, file);
        Click("suiButton28");  // select all
        Click("BitBtn14");     // erase
        QCOMPARE(Form1->Label6->text(), QString("0"));
        Trigger("U1");
        QCOMPARE(Form1->Drawing, drawing);
        QCOMPARE(Form1->Label6->text(), QString("2"));
        QVERIFY(Form1->Selection.empty());
    }

    // New, Open and the close ask only while the drawing has unsaved changes; Yes saves,
    // No goes on without saving, Cancel changes nothing.
    void unsavedChangesQuestions_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("fileMarker");  // the drawing file afterwards
        const QString texts[] = {"File have been changed,Save it?",
                                 "the drawing have been change, do you want to save it?",
                                 "the drawing have been change, do you want to save it??"};
        const char* commands[] = {"new", "open", "close"};
        for (int c = 0; c < 3; ++c) {
            const QString name = commands[c];
            QTest::newRow(qPrintable(name + ", unchanged")) << name << false << 0 << QString() << true << 20;
            QTest::newRow(qPrintable(name + ", Yes")) << name << true << kAnswerYes << texts[c] << true << 30;
            QTest::newRow(qPrintable(name + ", No")) << name << true << kAnswerNo << texts[c] << true << 20;
            QTest::newRow(qPrintable(name + ", Cancel")) << name << true << kAnswerCancel << texts[c] << false << 20;
        }
    }
    void unsavedChangesQuestions() {
        QFETCH(QString, command);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, goesOn);
        QFETCH(int, fileMarker);
        AppFixture app;
        const std::string file = app.Path("Drawing/current.ddr");
        const std::string other = app.Path("Drawing/other.ddr");
        WriteDrawingFile(file, Marked(20), 2);
        WriteDrawingFile(other, Marked(50), 2);
        OpenDrawing(app, file);
        Form1->show();
        if (modified) Change(30);
        app.Dialogs().Clear();
        if (answer) app.Dialogs().AnswerYesNoCancel(answer);
        app.Dialogs().AnswerOpenFile(Q(other));

        if (command == "new") Trigger("N1");
        if (command == "open") Trigger("O1");
        if (command == "close") Trigger("N41");

        const auto asked = app.Dialogs().RecordsOf(Kind::YesNoCancel);
        if (question.isEmpty()) {
            QVERIFY(asked.empty());
        } else {
            QCOMPARE(asked.size(), size_t{1});
            QCOMPARE(asked[0].title, QString("Picture edit"));
            QCOMPARE(asked[0].text, question);
        }
        QVERIFY(app.Dialogs().RecordsOf(Kind::SaveFile).empty());  // the drawing has its file
        QCOMPARE(MarkerInFile(file), fileMarker);
        QCOMPARE(app.Dialogs().RecordsOf(Kind::OpenFile).size(), size_t(command == "open" && goesOn));

        if (command == "close") {
            QCOMPARE(Form1->isVisible(), !goesOn);
            QCOMPARE(Form1->MayClose, goesOn);
            QCOMPARE(MarkerOf(Form1->Drawing), modified ? 30 : 20);  // a closed window keeps it
        } else if (!goesOn) {
            QCOMPARE(MarkerOf(Form1->Drawing), 30);
            QCOMPARE(Form1->DrawingFileName, file);
        } else if (command == "new") {
            QVERIFY(Form1->Drawing.empty());
            QCOMPARE(Form1->Label8->text(), QString("newdrawing"));
            QCOMPARE(Form1->Label1->text(), QString("Create a new drawing"));
            QVERIFY(Form1->DrawingFileName.empty());
        } else {
            QCOMPARE(MarkerOf(Form1->Drawing), 50);
            QCOMPARE(Form1->Label8->text(), QString("other.ddr"));
            QCOMPARE(Form1->DrawingFileName, other);
        }
        QCOMPARE(Form1->Modified, modified && !goesOn);
    }

    // Yes with a drawing that has no file asks for a name; cancelling that dialog keeps
    // everything as Cancel does, and the program does not end.
    void yesThenACancelledSaveDialogActsAsCancel_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
        QTest::newRow("close") << "close";
        QTest::newRow("main window's exit") << "exit";
    }
    void yesThenACancelledSaveDialogActsAsCancel() {
        QFETCH(QString, command);
        AppFixture app;
        Form1->show();
        Change(30);
        app.Dialogs().AnswerYesNoCancel(kAnswerYes);
        app.Dialogs().AnswerSaveFile(std::nullopt);
        app.Dialogs().AnswerOpenFile(Q(app.Path("Drawing/x.ddr")));

        if (command == "new") Click("BitBtn1");
        if (command == "open") Click("BitBtn3");
        if (command == "close") QVERIFY(!Form1->close());
        if (command == "exit") QVERIFY(!Form15->close());

        QCOMPARE(app.Dialogs().RecordsOf(Kind::SaveFile).size(), size_t{1});
        QVERIFY(app.Dialogs().RecordsOf(Kind::OpenFile).empty());
        QCOMPARE(MarkerOf(Form1->Drawing), 30);
        QVERIFY(Form1->Modified);
        QCOMPARE(Form1->UndoSteps.size(), size_t{2});
        QCOMPARE(Form1->Label8->text(), QString("newdrawing"));
        QVERIFY(Form1->isVisible());
        if (command == "close" || command == "exit") QVERIFY(!Form1->MayClose);
        QVERIFY(!std::filesystem::exists(app.Path(kSettingsFileName)));
    }

    void saveAsksForANameOnlyWhileTheDrawingHasNoFile() {
        AppFixture app;
        Change(30);
        // A typed name without extension gets ".ddr"; the dialog starts in the Drawing folder.
        app.Dialogs().AnswerSaveFile(Q(app.Path("Drawing/first")));
        Click("BitBtn4");
        const auto dialogs = app.Dialogs().RecordsOf(Kind::SaveFile);
        QCOMPARE(dialogs.size(), size_t{1});
        QCOMPARE(dialogs[0].text, QString("drawing files(*.ddr)|*.ddr"));
        QCOMPARE(dialogs[0].detail, Q(app.Folder() + "Drawing"));
        const std::string first = app.Path("Drawing/first.ddr");
        QCOMPARE(Form1->DrawingFileName, first);
        QCOMPARE(Form1->Label8->text(), QString("first.ddr"));
        QCOMPARE(MarkerInFile(first), 30);
        QVERIFY(!Form1->Modified);
        QVERIFY(Form1->RedrawPending);

        // Now Save writes to that file without asking; Save As always asks.
        Change(32);
        Trigger("S1");
        QCOMPARE(app.Dialogs().RecordsOf(Kind::SaveFile).size(), size_t{1});
        QCOMPARE(MarkerInFile(first), 32);
        Change(34);
        app.Dialogs().AnswerSaveFile(Q(app.Path("Drawing/second.ddr")));
        Trigger("A1");
        QCOMPARE(app.Dialogs().RecordsOf(Kind::SaveFile).size(), size_t{2});
        QCOMPARE(MarkerInFile(app.Path("Drawing/second.ddr")), 34);
        QCOMPARE(MarkerInFile(first), 32);
        QCOMPARE(Form1->Label8->text(), QString("second.ddr"));

        // A cancelled Save As changes nothing.
        Change(36);
        app.Dialogs().AnswerSaveFile(std::nullopt);
        Click("BitBtn31");
        QVERIFY(Form1->Modified);
        QCOMPARE(Form1->DrawingFileName, app.Path("Drawing/second.ddr"));
        QCOMPARE(MarkerInFile(app.Path("Drawing/second.ddr")), 34);
    }

    void aFailedSaveIsReportedAndKeepsNameChangesAndHistory() {
        AppFixture app;
        const std::string folder = app.Path("Drawing/sub/");
        std::filesystem::create_directories(folder);
        WriteDrawingFile(folder + "a.ddr", Marked(20), 2);
        OpenDrawing(app, folder + "a.ddr");
        Change(30);
        Change(32);
        std::filesystem::remove_all(folder);  // nowhere to write to any more

        Click("BitBtn4");
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        QVERIFY(Form1->Modified);
        QCOMPARE(Form1->UndoSteps.size(), size_t{3});
        QCOMPARE(Form1->UndoIndex, 2);
        QCOMPARE(Form1->DrawingFileName, folder + "a.ddr");
        QCOMPARE(Form1->Label8->text(), QString("a.ddr"));

        // Save As into a missing folder: the name stays the old one.
        app.Dialogs().AnswerSaveFile(Q(app.Path("Missing/b.ddr")));
        Click("BitBtn31");
        QCOMPARE(app.Dialogs().Errors().size(), 2);
        QCOMPARE(Form1->DrawingFileName, folder + "a.ddr");
        QVERIFY(Form1->Modified);

        // Closing: Yes with a save that fails keeps the window and stops the exit.
        Form1->show();
        app.Dialogs().AnswerYesNoCancel(kAnswerYes);
        QVERIFY(!Form15->close());
        QCOMPARE(app.Dialogs().Errors().size(), 3);
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form1->MayClose);
    }

    void openingAFileThatCannotBeReadKeepsTheDrawing() {
        AppFixture app;
        const std::string file = app.Path("Drawing/a.ddr");
        WriteDrawingFile(file, Marked(20), 2);
        OpenDrawing(app, file);
        Change(30);
        Change(32);
        Form1->Modified = false;

        // An existing file that cannot be read: as root, permissions do not stop a read, but
        // the process's memory file refuses one at its start.
        std::string unreadable = app.Path("Drawing/locked.ddr");
        if (::geteuid() == 0) {
            unreadable = "/proc/self/mem";
        } else {
            WriteDrawingFile(unreadable, Marked(50), 2);
            std::filesystem::permissions(unreadable, std::filesystem::perms::none);
        }
        app.Dialogs().AnswerOpenFile(Q(unreadable));
        Click("BitBtn3");
        QCOMPARE(app.Dialogs().Errors(), QStringList{Q("Cannot open file \"" + unreadable + "\".")});
        QCOMPARE(MarkerOf(Form1->Drawing), 32);
        QCOMPARE(Form1->DrawingFileName, file);
        QCOMPARE(Form1->Label8->text(), QString("a.ddr"));
        QCOMPARE(Form1->UndoSteps.size(), size_t{3});

        // A path of no existing file changes nothing and says nothing.
        app.Dialogs().AnswerOpenFile(Q(app.Path("Drawing/none.ddr")));
        Click("BitBtn3");
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        QCOMPARE(MarkerOf(Form1->Drawing), 32);
    }

    void openReadsTheFileAtCanvasScale() {
        AppFixture app;
        const std::string file = app.Path("Drawing/a.ddr");
        WriteFileAtomic(file, std::string("\x0a\x14\x02\x04\x01" "\x64\xff\x00\x05\x80", 10));
        Form1->Selection = {{0, 0}};
        app.Dialogs().AnswerOpenFile(Q(file));
        Click("BitBtn3");
        const TDrawing expected{TDrawObject{{20, 40, 2, 4, 0, 1}, {200, 510, 0, 5, 0, 0}}};
        QCOMPARE(Form1->Drawing, expected);
        QVERIFY(Form1->Selection.empty());
        QCOMPARE(Form1->Label6->text(), QString("2"));
        QVERIFY(Form1->RedrawPending);
        const auto dialogs = app.Dialogs().RecordsOf(Kind::OpenFile);
        QCOMPARE(dialogs.size(), size_t{1});
        QCOMPARE(dialogs[0].text, QString("drawing files(*.ddr)|*.ddr"));
    }

    void objectBufferSavesAndLoadsCopies() {
        AppFixture app;
        // Save to buffer with an empty drawing keeps what the buffer held.
        Form1->ObjectBuffer = {TDrawObject{{2, 2, 3, 1, 0, 1}}};
        Click("suiButton30");
        QCOMPARE(Form1->ObjectBuffer.size(), size_t{1});

        // The objects holding a selected point are saved whole, unselected.
        Form1->Drawing = {TDrawObject{{10, 10, 2, 4, 0, 1}, {20, 20, 0, 4, 1, 0}},
                          TDrawObject{{30, 30, 2, 5, 0, 1}},
                          TDrawObject{{40, 40, 2, 6, 0, 1}, {50, 50, 0, 6, 0, 0}}};
        Form1->Selection = {{0, 1}};
        Trigger("W1");
        QCOMPARE(Form1->Label1->text(), QString("Save selected objects to buffer success!"));
        QCOMPARE(Form1->ObjectBuffer, (std::vector<TDrawObject>{
                                          TDrawObject{{10, 10, 2, 4, 0, 1}, {20, 20, 0, 4, 0, 0}}}));
        QCOMPARE(Form1->Drawing[0][1].State, kStateSelected);  // the drawing is untouched
        QCOMPARE(Form1->UndoSteps.size(), size_t{1});         // and so is the history

        // Nothing selected: every object.
        ReleaseSelection(Form1->Drawing, Form1->Selection);
        Click("suiButton30");
        QCOMPARE(Form1->ObjectBuffer.size(), size_t{3});

        // Loading twice adds the objects twice; the second copy is selected.
        Form1->Drawing.resize(1);
        Click("suiButton31");
        Trigger("N3");
        QCOMPARE(Form1->Drawing.size(), size_t{7});
        QCOMPARE(Form1->Label1->text(), QString("load object from buffer!"));
        QCOMPARE(Form1->Selection.size(), size_t{5});
        for (size_t o = 1; o < 7; ++o)
            for (const TPointRecord& p : Form1->Drawing[o]) QCOMPARE(p.State, o >= 4 ? kStateSelected : kStateNormal);
        QCOMPARE(Form1->Selection.front(), (PointRef{4, 0}));
        QCOMPARE(Form1->UndoSteps.size(), size_t{3});
        QVERIFY(Form1->Modified);
        QCOMPARE(Form1->ObjectBuffer.size(), size_t{3});
    }

    void theMainWindowsExitAsksWhilePictureEditIsHidden_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("never shown") << false;
        QTest::newRow("shown, then hidden") << true;
    }
    void theMainWindowsExitAsksWhilePictureEditIsHidden() {
        QFETCH(bool, shownBefore);
        AppFixture app;
        if (shownBefore) {
            Form1->show();
            Form1->hide();
        }
        Change(30);
        Form15->show();

        app.Dialogs().AnswerYesNoCancel(kAnswerCancel);
        QVERIFY(!Form15->close());
        QCOMPARE(app.Dialogs().RecordsOf(Kind::YesNoCancel).size(), size_t{1});
        QVERIFY(Form15->isVisible());
        QVERIFY(!Form1->MayClose);
        QVERIFY(!std::filesystem::exists(app.Path(kSettingsFileName)));  // untouched
        QVERIFY(Form1->Modified);

        app.Dialogs().AnswerYesNoCancel(kAnswerNo);
        QVERIFY(Form15->close());
        QCOMPARE(app.Dialogs().RecordsOf(Kind::YesNoCancel).size(), size_t{2});
        QVERIFY(std::filesystem::exists(app.Path(kSettingsFileName)));
        QVERIFY(!Form1->Modified);
    }

    // Segment Edit shows the window modally: 6 after Yes, 7 after No, 2 without changes;
    // Cancel keeps it open.
    void modalUseAnswersWithTheQuestion_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<int>>("answers");  // one per close attempt
        QTest::addColumn<int>("result");
        QTest::newRow("unchanged") << false << QList<int>{0} << kAnswerCancel;
        QTest::newRow("Yes") << true << QList<int>{kAnswerYes} << kAnswerYes;
        QTest::newRow("No") << true << QList<int>{kAnswerNo} << kAnswerNo;
        QTest::newRow("Cancel, then No") << true << QList<int>{kAnswerCancel, kAnswerNo} << kAnswerNo;
    }
    void modalUseAnswersWithTheQuestion() {
        QFETCH(bool, modified);
        QFETCH(QList<int>, answers);
        QFETCH(int, result);
        AppFixture app;
        const std::string file = app.Path("Drawing/frame.ddr");
        WriteDrawingFile(file, Marked(20), 2);
        OpenDrawing(app, file);
        if (modified) Change(30);

        QList<bool> stillOpen;
        for (int answer : answers) {
            if (answer) app.Dialogs().AnswerYesNoCancel(answer);
            QTimer::singleShot(0, [&] {
                QVERIFY(Form1->isModal());
                Form1->close();
                stillOpen.append(Form1->isVisible());
            });
        }
        // The timers fire one after the other inside the modal loop; a refused close leaves
        // the window open for the next.
        QCOMPARE(Form1->ExecModal(), result);
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form1->isModal());
        QCOMPARE(stillOpen.size(), answers.size());
        for (int i = 0; i + 1 < stillOpen.size(); ++i) QVERIFY(stillOpen[i]);
        QCOMPARE(MarkerInFile(file), result == kAnswerYes ? 30 : 20);
    }
};

QTEST_MAIN(TForm1DocumentTest)
#include "TForm1DocumentTest.moc"
