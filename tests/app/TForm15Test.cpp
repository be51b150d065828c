// The main window: start-up over good and damaged settings files, the launcher, the close.
#include <QApplication>
#include <QSignalBlocker>
#include <QTest>
#include <filesystem>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "app/TForm15.h"
#include "converters/windows/TForm9.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/FileIO.h"
#include "platform/StrictInt.h"
#include "platform/StringList.h"
#include "platform/gui/FileListBox.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

// Starts the main window over settings files that are complete, absent, short, damaged or
// unreadable, and checks the state start-up reaches and the file that close() writes back. The
// file alternates labels on even line indexes with values on odd ones. A first failed write keeps
// the window open; a second one lets the program end. Fixture options are filled in before
// AppFixture is constructed, because they prepare the folder that start-up reads. The other tests
// click the launcher buttons and check the windows they open.
StringList SavedSettings(const AppFixture& app) {
    return StringList::LoadFromFile(app.Path(kSettingsFileName));
}

void ExpectCompleteFile(const StringList& saved) {
    QCOMPARE(saved.Count(), kSettingsLineCount);
    for (int line = 1; line < kSettingsLineCount; line += 2) {
        // This value is a path, so it need not parse as a number.
        if (line == SettingsLine::MediaPlayerPath) continue;
        QVERIFY2(TryStrToInt(saved[line]).has_value(), qPrintable(QString("line %1").arg(line)));
    }
}

}  // namespace

class TForm15Test : public QObject {
    Q_OBJECT

private slots:
    void startsWithoutControllersUnderItsTitles() {
        AppFixture app;
        // The two titles differ as long as no master has been chosen. With a controller at
        // start-up both would read "Vantoro 2-0".
        QCOMPARE(QApplication::applicationName(), QString("Vantoro 2"));
        QCOMPARE(MainForm()->windowTitle(), QString("Vantoro"));
        QCOMPARE(MainForm()->ComboBox1->count(), 0);
        QVERIFY(MainForm()->Memo1->Lines.Empty());
        QVERIFY(MainForm()->Timer1->isActive());
        QCOMPARE(MainForm()->Timer1->interval(), 2000);
        QCOMPARE(MainForm()->ProgramFolder, app.Folder());
        QVERIFY(app.Dialogs().Errors().isEmpty());
        // A normal top-level window: a dialog would be kept above every other window of the
        // program and left off the taskbar.
        QCOMPARE(MainForm()->windowType(), Qt::Window);
        QVERIFY(!(MainForm()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(MainForm()->windowFlags() & Qt::WindowCloseButtonHint);
    }

    void aSettingsFileThatCannotBeReadIsReportedAndStartUpGoesOn() {
        AppFixture::Options options;
        options.BeforeStart = [](const std::string& folder) {
            // A folder under the settings file's name exists but cannot be opened as a file, so
            // start-up takes the error path. A file that is merely absent raises no error, as the
            // "no file" row below shows. The folder string already ends in a separator.
            std::filesystem::create_directories(folder + kSettingsFileName);
        };
        AppFixture app(options);
        const QString path = QString::fromStdString(app.Path(kSettingsFileName));
        QCOMPARE(app.Dialogs().Errors(), QStringList{"Cannot open file \"" + path + "\"."});
        QCOMPARE(app.Dialogs().RecordsOf(ScriptedDialogs::Kind::Error).front().title, QString("Vantoro 2"));
        // The rest of the creation ran on the start values.
        QCOMPARE(MainForm()->Memo2->Lines.Count(), kSettingsLineCount);
        QVERIFY(MainForm()->Timer1->isActive());
        QCOMPARE(OutputSettings.SizeX.load(), 20);
    }

    // Each row is one run of the test below. The "present" column keeps an absent file apart from
    // an empty one, which the content alone could not do.
    void damagedSettingsFilesStartAndAreWrittenCompleteAtExit_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << false << QByteArray();
        QTest::newRow("short file") << true << QByteArray("label\r\n3\r\nlabel\r\n0\r\n");
        StringList abc = DefaultSettingsLines();
        // The file is complete except for this value, so the line count is right and only reading
        // the number can go wrong.
        abc[SettingsLine::OffsetX] = "abc";
        QTest::newRow("value abc") << true << QByteArray::fromStdString(abc.Text());
    }
    void damagedSettingsFilesStartAndAreWrittenCompleteAtExit() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        AppFixture::Options options;
        // Left unset for "no file", so that the fixture is given no settings at all.
        if (present) options.Settings = content.toStdString();
        AppFixture app(options);
        // Every later step of the main window's creation ran, and so did the other windows'.
        QVERIFY(MainForm()->Timer1->isActive());
        QCOMPARE(MainForm()->Memo2->Lines.Count(), kSettingsLineCount);
        QCOMPARE(OutputSettings.SizeX.load(), 20);
        QVERIFY(app.Dialogs().Errors().isEmpty());

        QVERIFY(MainForm()->close());
        const StringList saved = SavedSettings(app);
        // By now the short file's 4 lines have grown to the full count, and "abc" has given way to
        // a number.
        ExpectCompleteFile(saved);
        if (present && content.startsWith("label")) {
            QCOMPARE(saved[0], std::string("label"));
            QCOMPARE(saved[1], std::string("3"));  // Picture edit's background colour, kept
        }
    }

    void labelLinesComeBackByteForByte() {
        StringList lines = DefaultSettingsLines();
        // These labels hold bytes that are not valid UTF-8, and they end in blanks. A text
        // conversion or a trim anywhere between loading and saving would change them.
        lines[0] = "\xb1\xb3\xbe\xb0\xd1\xd5\xc9\xab  ";
        lines[12] = "\xc6\xab\xd2\xc6 X \t";
        lines[48] = "   ";
        lines[SettingsLine::ScanSpeed] = "356";  // a byte value keeps its low 8 bits
        AppFixture::Options options;
        options.Settings = lines.Text();
        AppFixture app(options);
        QVERIFY(MainForm()->close());
        const StringList saved = SavedSettings(app);
        QCOMPARE(saved.Count(), kSettingsLineCount);
        // Only the even lines are compared. Value lines are written from the parsed settings, so
        // their text may differ from what was loaded.
        for (int line = 0; line < kSettingsLineCount; line += 2) QCOMPARE(saved[line], lines[line]);
        // 356 is 256 + 100, so a byte holds 100, and that is what the file gets.
        QCOMPARE(saved[SettingsLine::ScanSpeed], std::string("100"));
        // The raw bytes also show the line ending: 8 label bytes, 2 spaces and CR LF make 12.
        QCOMPARE(ReadWholeFile(app.Path(kSettingsFileName)).substr(0, 12),
                 std::string("\xb1\xb3\xbe\xb0\xd1\xd5\xc9\xab  \r\n", 12));
    }

    void aFailedSettingsWriteKeepsTheProgramRunning() {
        AppFixture app;
        // A folder in the settings file's place cannot be replaced by a file.
        std::filesystem::create_directories(app.Path(std::string(kSettingsFileName) + "/x"));
        // Shown first, so that the visibility check after the refused close means something; a
        // window never shown would be hidden either way.
        MainForm()->show();
        QVERIFY(!MainForm()->close());
        QVERIFY(MainForm()->isVisible());
        // A refused exit must not have stopped the device timer, or the program would go on
        // without looking for controllers.
        QVERIFY(MainForm()->Timer1->isActive());
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        // A later exit tries again.
        std::filesystem::remove_all(app.Path(kSettingsFileName));
        QVERIFY(MainForm()->close());
        QCOMPARE(SavedSettings(app).Count(), kSettingsLineCount);
    }

    void anExitThatFailsASecondTimeEndsTheProgram() {
        AppFixture app;
        std::filesystem::create_directories(app.Path(std::string(kSettingsFileName) + "/x"));
        MainForm()->show();
        QVERIFY(!MainForm()->close());
        QVERIFY(MainForm()->isVisible());
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        // The folder is still not writable: the error is shown again and the program ends.
        QVERIFY(MainForm()->close());
        QVERIFY(!MainForm()->isVisible());
        QVERIFY(!MainForm()->Timer1->isActive());
        // The list of errors is not cleared between the two attempts, so 2 means one message for
        // each close.
        QCOMPARE(app.Dialogs().Errors().size(), 2);
        QVERIFY(app.Dialogs().Errors().back().contains(QStringLiteral("Cannot create file")));
    }

    void launcherButtonsShowTheirWindows() {
        AppFixture app;
        // The array copies the window pointers, so it must be built after AppFixture has created
        // the windows.
        const std::pair<QPushButton*, QWidget*> buttons[] = {
            {MainForm()->BitBtn1, Form1},    {MainForm()->BitBtn5, Form4}, {MainForm()->BitBtn2, Form5},
            {MainForm()->BitBtn4, Form8},    {MainForm()->BitBtn3, Form9}, {MainForm()->suiButton2, Form6},
            {MainForm()->BitBtn7, Form19},   {MainForm()->suiButton3, Form29},
        };
        for (const auto& [button, window] : buttons) {
            // Checked just before each click, so a window opened by an earlier button would be
            // noticed here.
            QVERIFY(!window->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(window->isVisible(), qPrintable(button->text()));
        }
    }

    void aMinimizedWindowIsRestoredByItsLauncherButton() {
        AppFixture app;
        Form5->show();
        // Adding the flag to the current state keeps whatever other state flags the window has.
        Form5->setWindowState(Form5->windowState() | Qt::WindowMinimized);
        QVERIFY(Form5->isMinimized());
        QTest::mouseClick(MainForm()->BitBtn2, Qt::LeftButton);
        QVERIFY(Form5->isVisible());
        // This is the check that counts: Qt reports a minimized window as visible too, so
        // isVisible() alone would pass without a restore.
        QVERIFY(!Form5->isMinimized());
    }

    // "Quick Play2" points Quick play II's file list at the folder of its current tab and shows
    // the window; the list is read only when that folder is not the one listed.
    void quickPlay2PointsItsFileListAtTheCurrentTab() {
        AppFixture::Options options;
        options.BeforeStart = [](const std::string& folder) {
            WriteFileAtomic(folder + "quickframe/Default/one.ilf", "[DrawingList]\r\n");
            // WriteFileAtomic does not create folders, so Second has to exist before its files are
            // written.
            std::filesystem::create_directories(folder + "quickframe/Second");
            WriteFileAtomic(folder + "quickframe/Second/x.ilf", "[DrawingList]\r\n");
            WriteFileAtomic(folder + "quickframe/Second/y.ilf", "[DrawingList]\r\n");
        };
        AppFixture app(options);
        QCOMPARE(Form29->FileListBox1->ItemIndex(), 0);
        // Written after the list was read. If the click below read the folder again, added.ilf
        // would appear beside one.ilf; its absence from Names() shows that an unchanged folder is
        // left alone, which also keeps the selection at 0.
        WriteFileAtomic(app.Path("quickframe/Default/added.ilf"), "[DrawingList]\r\n");
        QTest::mouseClick(MainForm()->suiButton3, Qt::LeftButton);
        QVERIFY(Form29->isVisible());
        QCOMPARE(QString::fromStdString(Form29->FileListBox1->Folder()),
                 QString::fromStdString(app.Folder() + "quickframe/Default"));
        QCOMPARE(Form29->FileListBox1->Names(), std::vector<std::string>{"one.ilf"});
        QCOMPARE(Form29->FileListBox1->ItemIndex(), 0);

        // The second tab made current without its change handler: the list follows the tab.
        {
            const QSignalBlocker quiet(Form29->PageControl2);
            Form29->PageControl2->setCurrentIndex(1);
        }
        // The tab's handler was kept quiet, so only this click can have moved the list to the new
        // folder.
        QTest::mouseClick(MainForm()->suiButton3, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Form29->FileListBox1->Folder()),
                 QString::fromStdString(app.Folder() + "quickframe/Second"));
        QCOMPARE(Form29->FileListBox1->Names(), (std::vector<std::string>{"x.ilf", "y.ilf"}));
        // Unlike at start-up, where item 0 was selected, the list read by this click has no
        // selection.
        QCOMPARE(Form29->FileListBox1->ItemIndex(), -1);
    }
};

QTEST_MAIN(TForm15Test)
#include "TForm15Test.moc"
