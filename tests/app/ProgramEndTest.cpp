// Closing the main window ends the program whatever else is up: a long work behind its stop
// dialog (Show Edit's Open, Play and Save of a large show, the Converter's explosion of a large
// frame list, the frame list the ILD to ilf dialog saves), a question, an input box, an error
// box, a dialog, a report waiting for a dialog. The program's loop ends, the settings are written as at every close, and what
// the interrupted command writes is whole or absent: a save under way is finished and written
// whole, a box ended by the close counts as its No or Cancel.
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "app/TForm15.h"
#include "converters/Conversions.h"
#include "converters/Naming.h"
#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "live_play/windows/TForm4.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ScriptedDialogs.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/SettingsFile.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "output/windows/MainWindow.h"
#include "platform/FileIO.h"
#include "platform/StringList.h"
#include "platform/gui/LongWork.h"
#include "platform/gui/ProgramLoop.h"
#include "platform/gui/QtDialogs.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "support/AppFixture.h"
#include "support/NumberedFrames.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::NumberedFrames;
namespace fs = std::filesystem;

namespace {

// A loop still running this long after the close has hung: the guard ends it with its own code.
constexpr int kHangGuardMs = 60000;
constexpr int kGuardCode = 0x6A6E;

// Holds a long work's job at its first report from `step` on until the test lets it go, so the
// main window closes while the job runs however fast either side is. A hold never let go ends
// after a long while, so a fault fails the test rather than hanging it.
class HeldWork {
public:
    HeldWork(LongWork& work, size_t step) : work_(work) {
        work_.AfterReport = [this, step](size_t done, size_t) {
            if (done < step || reached_.exchange(true)) return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!released_.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }
    ~HeldWork() { work_.AfterReport = nullptr; }
    bool Reached() const { return reached_.load(); }
    void Release() { released_.store(true); }

private:
    LongWork& work_;
    std::atomic<bool> reached_{false};
    std::atomic<bool> released_{false};
};

bool StopDialogUp(const LongWork& work) { return work.StopDialog() && work.StopDialog()->isVisible(); }

template <typename Box>
bool BoxUp() {
    return qobject_cast<Box*>(QApplication::activeModalWidget()) != nullptr;
}

// The messages shown while the ILD to ilf dialog was up, in the case of a waiting report.
std::optional<QStringList> reportsWhileUp;
size_t reportsWaitingWhileUp = 0;

constexpr int kShowRows = 100000;     // rows on each track of the large show
constexpr int kFrames = 20000;        // frames of the large frame list
constexpr size_t kExplodedAtClose = 1000;  // drawings written when the main window closes
constexpr size_t kSaveBuiltAtClose = 4096;  // rows a save has gone through when the main window closes

// A large show file, as Show Edit's Save writes it, with `row(track, r)` on each row.
std::string LargeShowText(const std::function<std::string(int track, int r)>& row) {
    std::string text = "[Music]\r\nsong.mp3\r\n";
    for (int t = 1; t <= 3; ++t) {
        text += "[Track" + std::to_string(t) + "]\r\n";
        for (int r = 0; r < kShowRows; ++r) text += row(t, r) + "\r\n";
    }
    return text;
}

void WriteLargeShow(const std::string& folder, const std::string& row) {
    WriteFileAtomic(folder + "Sequence/large.seq", LargeShowText([&row](int, int) { return row; }));
}

// Every row of the show its own.
const std::string& NumberedShowText() {
    static const std::string text = LargeShowText([](int track, int r) {
        return "t" + std::to_string(track) + "r" + std::to_string(r) + ".sec|" + std::to_string(r % 1000) + "|" +
               std::to_string(track);
    });
    return text;
}

// Show Edit shown with the large show chosen in its library; its long work.
LongWork* ChooseLargeShow() {
    ShowWindow(Form8);
    Form8->FileListBox4->SelectName("large.seq");
    return &Form8->Work;
}

// The Converter shown with the ILDA file "show.ild" chosen in its ILDA library.
void ChooseIldaInConverter() {
    ShowWindow(Form9);
    Form9->FileListBox3->SetItemIndex(Form9->FileListBox3->IndexOfName("show.ild"));
}

// Opens the large show in Show Edit, and gives its file other bytes: only a save writes it back.
LongWork* OpenLargeShow() {
    ChooseLargeShow();
    Form8->BitBtn17->click();
    WriteFileAtomic(Form15->ProgramPath("Sequence/large.seq"), "old");
    return &Form8->Work;
}

void WriteSmallIlda(const std::string& path) {
    TILDAimage image;
    TPointRecord p;
    p.X = 10;
    p.Y = -10;
    p.Color = 1;
    image.IldaFrames.emplace_back().Points.push_back(p);
    WriteIldaFile(path, image);
}

// Hidden files of a folder: the temporary files of writes in flight.
QStringList HiddenFiles(const std::string& folder) {
    QStringList names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().front() == '.') names << QString::fromStdString(e.path().filename());
    return names;
}

// The bytes of a file, or "(none)" when there is no such file.
std::string FileBytes(const std::string& path) { return fs::exists(path) ? ReadWholeFile(path) : "(none)"; }

int FileCount(const std::string& folder) {
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
    return files;
}

// The Qt dialogs, but for the save chooser, which answers at once with the file a case chose:
// the box to stay up is the question after it.
class RealBoxes : public QtDialogs {
public:
    std::optional<QString> ChosenSaveFile;

protected:
    std::optional<QString> RunSaveFile(const FileChooser& chooser) override {
        return ChosenSaveFile ? ChosenSaveFile : QtDialogs::RunSaveFile(chooser);
    }
};

// Clicks the ILD to ilf dialog's Save once the dialog is up.
void SaveInIldToIlfOnceUp() {
    auto* poll = new QTimer(Form22);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, Form22, [poll] {
        if (QApplication::activeModalWidget() != Form22) return;
        poll->stop();
        poll->deleteLater();
        Form22->Button3->click();
    });
    poll->start();
}

// One thing up when the main window closes.
struct Case {
    const char* name;
    // Fills the new program folder.
    std::function<void(const std::string& folder)> fill;
    // Real boxes instead of the scripted answers: the box must stay up while the window closes.
    bool realBoxes = false;
    // With real boxes, the file the save chooser answers with (in the program folder).
    const char* chosenSaveFile = nullptr;
    // The window the operator works in, with what they chose, and the long work that is to be
    // held (none for a box).
    std::function<LongWork*(AppFixture& app)> prepare;
    // The report of the long work's job it is held at until the main window has closed.
    size_t holdAt = 0;
    // The operator's click.
    std::function<void()> click;
    // True once what is to be up when the main window closes is up.
    std::function<bool()> up;
    // What the interrupted command left.
    std::function<void(AppFixture& app)> check;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {.name = "Show Edit opens a large show",
         .fill = [](const std::string& folder) { WriteLargeShow(folder, "s.sec|1|0"); },
         .prepare = [](AppFixture&) { return ChooseLargeShow(); },
         .click = [] { Form8->BitBtn17->click(); },
         .up = [] { return StopDialogUp(Form8->Work); },
         .check =
             [](AppFixture&) {
                 // The show was not opened.
                 QVERIFY(Form8->suiEdit1->text() != QString("large"));
                 QVERIFY(Form8->EditedShow.Track1.empty());
             }},
        {.name = "Show Edit plays a large show",
         .fill =
             [](const std::string& folder) {
                 WriteFileAtomic(folder + "Frames/f.ilf", "[DrawingList]\r\nDrawingName=0\r\n1,1,2,1,0,128|\r\n");
                 WriteLargeShow(folder, "f.ilf|1|0");
             },
         .prepare = [](AppFixture&) { return ChooseLargeShow(); },
         .click = [] { Form8->ToolButton2->click(); },
         .up = [] { return StopDialogUp(Form8->Work); },
         .check =
             [](AppFixture&) {
                 // Nothing was started, and the show read in part did not become the playing one.
                 QVERIFY(!AnyTrackRunning());
                 QVERIFY(PlayingShow.Track1.empty());
                 QVERIFY(Form8->Label18->text() != QString("begin"));
             }},
        {.name = "Show Edit saves a large show",
         .fill = [](const std::string& folder) { WriteFileAtomic(folder + "Sequence/large.seq", NumberedShowText()); },
         .prepare = [](AppFixture&) { return OpenLargeShow(); },
         .holdAt = kSaveBuiltAtClose,
         .click = [] { Form8->BitBtn5->click(); },
         .up = [] { return StopDialogUp(Form8->Work); },
         .check =
             [](AppFixture& app) {
                 // The save was finished: the file holds every row, as a save always writes it,
                 // and the command ended as it does.
                 QVERIFY(FileBytes(app.Path("Sequence/large.seq")) == NumberedShowText());
                 QVERIFY(HiddenFiles(app.Path("Sequence")).isEmpty());
                 QCOMPARE(Form8->Label18->text(), QString("Save......"));
             }},
        {.name = "Show Edit saves a large show as another",
         .fill = [](const std::string& folder) { WriteFileAtomic(folder + "Sequence/large.seq", NumberedShowText()); },
         .prepare =
             [](AppFixture& app) {
                 LongWork* work = OpenLargeShow();
                 app.Dialogs().AnswerInput(QString("copy"));
                 return work;
             },
         .holdAt = kSaveBuiltAtClose,
         .click = [] { Form8->BitBtn16->click(); },
         .up = [] { return StopDialogUp(Form8->Work); },
         .check =
             [](AppFixture& app) {
                 QVERIFY(FileBytes(app.Path("Sequence/copy.seq")) == NumberedShowText());
                 QCOMPARE(ReadWholeFile(app.Path("Sequence/large.seq")), std::string("old"));
                 QVERIFY(HiddenFiles(app.Path("Sequence")).isEmpty());
                 QCOMPARE(Form8->suiEdit1->text(), QString("copy"));
                 QCOMPARE(Form8->Label18->text(), QString("Save As"));
             }},
        {.name = "the ILD to ilf dialog saves its frame list",
         .fill = [](const std::string& folder) { WriteSmallIlda(folder + "ILDAimage/show.ild"); },
         .prepare =
             [](AppFixture&) {
                 ChooseIldaInConverter();
                 return &Form22->Work;
             },
         .holdAt = 1,
         .click =
             [] {
                 SaveInIldToIlfOnceUp();
                 Form9->suiButton7->click();
             },
         .up = [] { return StopDialogUp(Form22->Work); },
         .check =
             [](AppFixture& app) {
                 // The frame list was written whole; the drawings that follow it are a
                 // conversion, which the close stops: whatever of them was written is whole.
                 QCOMPARE(FileBytes(app.Path("Frames/show.ilf")),
                          FrameListLines(IldaFileToFrames(app.Path("ILDAimage/show.ild"))).Text());
                 QVERIFY(HiddenFiles(app.Path("Frames")).isEmpty());
                 QVERIFY(HiddenFiles(app.Path("Drawing")).isEmpty());
                 QVERIFY(!Form22->isVisible());
             }},
        {.name = "the Converter explodes a large frame list",
         .fill =
             [](const std::string& folder) {
                 WriteFileAtomic(folder + "Frames/show.ilf", FrameListLines(NumberedFrames(kFrames)).Text());
             },
         .prepare =
             [](AppFixture&) {
                 ShowWindow(Form9);
                 Form9->FileListBox2->SetItemIndex(Form9->FileListBox2->IndexOfName("show.ilf"));
                 return &Form9->Work;
             },
         .holdAt = kExplodedAtClose,
         .click = [] { Form9->suiButton2->click(); },
         .up = [] { return StopDialogUp(Form9->Work); },
         .check =
             [](AppFixture& app) {
                 // The drawings written are each whole, numbered from the first on, and listed;
                 // no temporary file is left behind.
                 const std::string folder = app.Path("Drawing");
                 QVERIFY(HiddenFiles(folder).isEmpty());
                 const int written = FileCount(folder);
                 QVERIFY2(written >= static_cast<int>(kExplodedAtClose) && written <= kFrames,
                          qPrintable(QString::number(written)));
                 QCOMPARE(Form9->ListBox1->count(), written);
                 const TFrameList frames = NumberedFrames(kFrames);
                 for (int k = 1; k <= written; ++k) {
                     const std::string name = NumberedDrawingName("show_Frames_", k);
                     QCOMPARE(Form9->ListBox1->item(k - 1)->text(), QString::fromStdString(name));
                     TDrawing drawing;
                     QVERIFY2(ReadDrawingFile(folder + "/" + name, drawing, 1), name.c_str());
                     QCOMPARE(drawing, frames[static_cast<size_t>(k - 1)]);
                 }
             }},
        {.name = "an input box (Show Edit's Save As)",
         .fill = {},
         .realBoxes = true,
         .prepare =
             [](AppFixture&) {
                 ShowWindow(Form8);
                 return nullptr;
             },
         .click = [] { Form8->BitBtn16->click(); },
         .up = [] { return BoxUp<QInputDialog>(); },
         .check =
             [](AppFixture& app) {
                 // The box was left as by Cancel: nothing was saved.
                 QCOMPARE(FileCount(app.Path("Sequence")), 0);
                 QVERIFY(Form8->Label18->text() != QString("Save As"));
             }},
        {.name = "a question (the Converter's frame list exists)",
         .fill =
             [](const std::string& folder) {
                 WriteSmallIlda(folder + "ILDAimage/show.ild");
                 WriteFileAtomic(folder + "Frames/show.ilf", "mine");
             },
         .realBoxes = true,
         .prepare =
             [](AppFixture&) {
                 ChooseIldaInConverter();
                 return nullptr;
             },
         .click = [] { Form9->suiButton7->click(); },
         .up = [] { return BoxUp<QMessageBox>(); },
         .check =
             [](AppFixture& app) {
                 // The question was left as by its close box (No): the frame list is untouched,
                 // the frames dialog did not come up and nothing was written.
                 QCOMPARE(ReadWholeFile(app.Path("Frames/show.ilf")), std::string("mine"));
                 QCOMPARE(FileCount(app.Path("Drawing")), 0);
                 QVERIFY(!Form22->isVisible());
             }},
        {.name = "a question (Segment Edit's Save replaces a segment)",
         .fill = [](const std::string& folder) { WriteFileAtomic(folder + "Section/kept.sec", "mine"); },
         .realBoxes = true,
         .chosenSaveFile = "Section/kept.sec",
         .prepare =
             [](AppFixture&) {
                 ShowWindow(Form5);
                 return nullptr;
             },
         .click = [] { Form5->BitBtn5->click(); },
         .up = [] { return BoxUp<QMessageBox>(); },
         .check =
             [](AppFixture& app) {
                 // The question was left as by its close box (No): the segment file is
                 // untouched and the segment was not named after it.
                 QCOMPARE(ReadWholeFile(app.Path("Section/kept.sec")), std::string("mine"));
                 QVERIFY(HiddenFiles(app.Path("Section")).isEmpty());
                 QVERIFY(Form5->Label18->text() != QString("save"));
                 QVERIFY(Form5->suiEdit1->text() != QString("kept"));
             }},
        {.name = "the ILD to ilf dialog (the Converter)",
         .fill = [](const std::string& folder) { WriteSmallIlda(folder + "ILDAimage/show.ild"); },
         .realBoxes = true,
         .prepare =
             [](AppFixture&) {
                 ChooseIldaInConverter();
                 return nullptr;
             },
         .click = [] { Form9->suiButton7->click(); },
         .up = [] { return QApplication::activeModalWidget() == Form22; },
         .check =
             [](AppFixture& app) {
                 // The dialog was left as by Cancel: no frame list and no drawing was written.
                 QVERIFY(!fs::exists(app.Path("Frames/show.ilf")));
                 QCOMPARE(FileCount(app.Path("Drawing")), 0);
             }},
        {.name = "a report waits for the ILD to ilf dialog (Quick play reads a damaged file)",
         .fill =
             [](const std::string& folder) {
                 WriteSmallIlda(folder + "ILDAimage/show.ild");
                 WriteFileAtomic(folder + "ILDAimage/z.ild", "NOT AN ILDA FILE AT ALL, NOT AT ALL.");
             },
         .prepare =
             [](AppFixture&) {
                 reportsWhileUp.reset();
                 reportsWaitingWhileUp = 0;
                 ShowWindow(Form4);
                 Form4->FileListBox2->setCurrentRow(Form4->FileListBox2->IndexOfName("show.ild"));
                 Form4->suiCheckBox1->click();  // the ILDA preview reads the chosen file
                 ChooseIldaInConverter();
                 return nullptr;
             },
         .click = [] { Form9->suiButton7->click(); },
         .up =
             [] {
                 if (QApplication::activeModalWidget() != Form22) return false;
                 if (!reportsWhileUp) {
                     // The preview reads the damaged file: its report waits for the dialog.
                     Form4->FileListBox2->setCurrentRow(Form4->FileListBox2->IndexOfName("z.ild"));
                     QCoreApplication::processEvents();
                     reportsWhileUp = dynamic_cast<ScriptedDialogs&>(CurrentDialogs()).Messages();
                     reportsWaitingWhileUp = ReportsWaiting();
                 }
                 return true;
             },
         .check =
             [](AppFixture& app) {
                 QVERIFY(reportsWhileUp);
                 QCOMPARE(*reportsWhileUp, QStringList());
                 QCOMPARE(reportsWaitingWhileUp, 1u);
                 // The program has ended: the report is dropped, so it never comes up after the
                 // main window.
                 QCOMPARE(ReportsWaiting(), 0u);
                 QCoreApplication::sendPostedEvents();
                 QCoreApplication::processEvents();
                 QCOMPARE(app.Dialogs().Messages(), QStringList());
                 QCOMPARE(BoxesShown(), 0);
             }},
        {.name = "an error box (a name the Converter refuses)",
         .fill = {},
         .realBoxes = true,
         .prepare =
             [](AppFixture&) {
                 ShowWindow(Form9);
                 Form9->suiEdit1->setText("../away");
                 return nullptr;
             },
         .click = [] { Form9->suiButton4->click(); },
         .up = [] { return BoxUp<QMessageBox>(); },
         .check =
             [](AppFixture& app) {
                 QCOMPARE(FileCount(app.Path("Frames")), 0);
                 QVERIFY(!fs::exists(app.Path("away.ilf")));
             }},
    };
    return cases;
}

}  // namespace

class ProgramEndTest : public QObject {
    Q_OBJECT
private slots:
    void closingTheMainWindowEndsTheProgram_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < Cases().size(); ++i) QTest::newRow(Cases()[i].name) << static_cast<int>(i);
    }

    void closingTheMainWindowEndsTheProgram() {
        QFETCH(int, index);
        const Case& c = Cases()[static_cast<size_t>(index)];
        AppFixture::Options options;  // no settings file: the close writes a whole one
        options.BeforeStart = c.fill;
        AppFixture app(options);
        RealBoxes realBoxes;
        if (c.chosenSaveFile) realBoxes.ChosenSaveFile = QString::fromStdString(app.Path(c.chosenSaveFile));
        std::optional<DialogsOverride> real;
        if (c.realBoxes) real.emplace(realBoxes);

        ShowWindow(Form15);
        LongWork* work = c.prepare(app);
        std::optional<HeldWork> held;
        if (work) held.emplace(*work, c.holdAt);

        // The operator clicks, and once the long work or the box is up closes the main window.
        bool closed = false;
        bool guarded = false;
        QTimer::singleShot(0, Form15, [&c] { c.click(); });
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (closed || !c.up() || (held && !held->Reached())) return;
            closed = true;
            Form15->close();
            if (held) held->Release();
        });
        closer.start();
        QTimer guard;
        guard.setSingleShot(true);
        guard.setInterval(kHangGuardMs);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            guarded = true;
            QCoreApplication::exit(kGuardCode);
        });
        guard.start();

        const int code = RunProgramLoop();
        closer.stop();
        guard.stop();
        if (held) held->Release();

        QVERIFY2(closed, "what was to be up never came up");
        QVERIFY2(!guarded, "the program went on after its main window had closed");
        QCOMPARE(code, 0);
        QVERIFY(!Form15->isVisible());
        QVERIFY(!Form15->Timer1->isActive());
        if (work) QVERIFY(!work->Running());
        // The settings were written, whole.
        QCOMPARE(StringList::LoadFromFile(app.Path(kSettingsFileName)).Count(), kSettingsLineCount);
        c.check(app);
        QVERIFY(app.Dialogs().Errors().isEmpty());
    }
};

QTEST_MAIN(ProgramEndTest)
#include "ProgramEndTest.moc"
