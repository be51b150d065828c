// The Converter's long conversions keep the program answering: thousands of numbered drawings
// are written while the event loop goes on, the status line counts "n / total", and a stop
// keeps what was written and writes nothing after it.
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>

#include "converters/Conversions.h"
#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/SettingsFile.h"
#include "platform/FileIO.h"
#include "support/AppFixture.h"
#include "support/NumberedFrames.h"
#include "ConverterProgram.h"

using namespace vantoro;
namespace fs = std::filesystem;

namespace {

// Thousands of drawings, held at a quarter and at half way.
constexpr int kFrames = 10000;
const std::set<size_t> kHolds{kFrames / 4, kFrames / 2};

using Program = test::ConverterProgram;
using test::NumberedFrames;

// The interface thread's answers while a command of the Converter runs, and holds of the job
// at chosen steps. A timer answers every 20 ms, noting the status line and whether the long
// work was running. The job, on its own thread, waits at each step of `holds` until an answer
// has seen that step in the status line ("step / total") and OnHold agreed; so the job gets
// past a hold only while the event loop goes on turning, however fast or slow each side runs.
// A hold that no answer releases ends after a long while (noted), so the test fails instead of
// hanging.
class Answers {
public:
    Answers(TForm9* form, std::set<size_t> holds) : form_(form), holds_(std::move(holds)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        form_->Work.AfterReport = [this](size_t done, size_t total) { Hold(done, total); };
    }
    ~Answers() { form_->Work.AfterReport = nullptr; }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }

    // At a hold, with the status line showing it: true lets the job go on, false waits for a
    // later answer. Lets the job go on at once when not set.
    std::function<bool(size_t step)> OnHold;

    QStringList statusTexts;  // the status line at each answer
    QStringList heldTexts;    // the status line at each answer that let a held job go on
    bool heldWhileStopped = false;  // a hold was let go by an answer that saw no work running
    bool holdTimedOut = false;

private:
    void Answer() {
        const QString text = form_->Label18->text();
        statusTexts << text;
        std::lock_guard lock(mutex_);
        if (held_ == 0 || text != QString("%1 / %2").arg(held_).arg(heldTotal_)) return;
        if (OnHold && !OnHold(held_)) return;
        heldWhileStopped = heldWhileStopped || !form_->Work.Running();
        heldTexts << text;
        held_ = 0;
        released_.notify_all();
    }
    // On the job's thread.
    void Hold(size_t done, size_t total) {
        if (holds_.count(done) == 0) return;
        std::unique_lock lock(mutex_);
        held_ = done;
        heldTotal_ = total;
        if (!released_.wait_for(lock, std::chrono::seconds(30), [this] { return held_ == 0; })) {
            holdTimedOut = true;
            held_ = 0;
        }
    }

    TForm9* form_;
    const std::set<size_t> holds_;
    QTimer timer_;
    std::mutex mutex_;
    std::condition_variable released_;
    size_t held_ = 0;  // the step the job waits at, 0 when none
    size_t heldTotal_ = 0;
};

// The counts of the "n / total" texts among `texts`, in order; fails on any other total.
QList<int> ProgressCounts(const QStringList& texts, int total) {
    static const QRegularExpression progress(QStringLiteral("^(\\d+) / (\\d+)$"));
    QList<int> counts;
    for (const QString& text : texts) {
        const QRegularExpressionMatch m = progress.match(text);
        if (!m.hasMatch()) continue;
        if (m.captured(2).toInt() != total) return {-1};
        counts << m.captured(1).toInt();
    }
    return counts;
}

// Hidden files of a folder: the temporary files of writes in flight.
QStringList HiddenFiles(const std::string& folder) {
    QStringList names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().front() == '.') names << QString::fromStdString(e.path().filename());
    return names;
}

// The stop dialog of the Converter's long work is up.
bool StopDialogUp(const TForm9* form) { return form->Work.StopDialog() && form->Work.StopDialog()->isVisible(); }

QString Numbered(int number) { return QString("show_Frames_%1.ddr").arg(number, 5, 10, QChar('0')); }

void WriteFrameList(const std::string& path, const TFrameList& frames) {
    WriteFileAtomic(path, FrameListLines(frames).Text());
}

}  // namespace

class ConverterLongWorkTest : public QObject {
    Q_OBJECT
private slots:
    void explosionKeepsTheProgramAnsweringAndCountsItsDrawings();
    void stoppedExplosionKeepsWhatWasWrittenAndNothingAfter();
    void frameListFromIldaKeepsTheProgramAnswering();
    void mergeKeepsTheProgramAnsweringAndAStopWritesNothing();
};

void ConverterLongWorkTest::explosionKeepsTheProgramAnsweringAndCountsItsDrawings() {
    const TFrameList frames = NumberedFrames(kFrames);
    Program program([&frames](const std::string& folder) { WriteFrameList(folder + "Frames/show.ilf", frames); });
    TForm9* form = program.form;
    form->Label18->setText("Drawing nothing!");  // a message from before
    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName("show.ilf"));

    // At each hold the convert list already names the drawings written so far.
    Answers answers(form, kHolds);
    QList<int> listedAtHolds;
    answers.OnHold = [&](size_t) {
        listedAtHolds << form->ListBox1->count();
        return true;
    };
    answers.Start();
    form->suiButton2->click();
    answers.Stop();

    // The event loop answered while the job ran, and the status line moved on between answers.
    QVERIFY(!answers.holdTimedOut);
    QVERIFY(!answers.heldWhileStopped);
    QCOMPARE(answers.heldTexts, QStringList({"2500 / 10000", "5000 / 10000"}));
    QCOMPARE(listedAtHolds, QList<int>({kFrames / 4, kFrames / 2}));
    const QList<int> counts = ProgressCounts(answers.statusTexts, kFrames);
    QVERIFY2(!counts.isEmpty() && counts.front() >= 0, qPrintable(answers.statusTexts.join(", ")));
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    // The status line reads as before now.
    QCOMPARE(form->Label18->text(), QString("Drawing nothing!"));
    QVERIFY(!StopDialogUp(form));

    QCOMPARE(form->ListBox1->count(), kFrames);
    QCOMPARE(form->ListBox1->item(kFrames - 1)->text(), Numbered(kFrames));
    TDrawing last;
    QVERIFY(ReadDrawingFile(program.Path("Drawing/" + Numbered(kFrames).toStdString()), last, 1));
    QCOMPARE(last, frames.back());
    QVERIFY(HiddenFiles(program.Path("Drawing")).isEmpty());
}

void ConverterLongWorkTest::stoppedExplosionKeepsWhatWasWrittenAndNothingAfter() {
    const TFrameList frames = NumberedFrames(kFrames);
    Program program([&frames](const std::string& folder) { WriteFrameList(folder + "Frames/show.ilf", frames); });
    TForm9* form = program.form;
    form->FileListBox2->SetItemIndex(form->FileListBox2->IndexOfName("show.ilf"));

    // The operator presses "Stop" once the stop dialog is up, with the job held after its
    // 1000th drawing; the job asks for a stop before each further drawing.
    constexpr int kStopAt = 1000;
    Answers answers(form, {kStopAt});
    answers.OnHold = [&](size_t) {
        if (!StopDialogUp(form)) return false;
        form->Work.StopButton()->click();
        return true;
    };
    answers.Start();
    form->suiButton2->click();
    answers.Stop();
    QVERIFY(!answers.holdTimedOut);
    QCOMPARE(answers.heldTexts, QStringList({"1000 / 10000"}));
    QCOMPARE(form->Label18->text(), QString("Message:"));

    // The convert list names exactly the drawings written, each whole; none after them is.
    QCOMPARE(form->ListBox1->count(), kStopAt);
    for (int k = 1; k <= kStopAt; ++k) {
        QCOMPARE(form->ListBox1->item(k - 1)->text(), Numbered(k));
        TDrawing drawing;
        QVERIFY(ReadDrawingFile(program.Path("Drawing/" + Numbered(k).toStdString()), drawing, 1));
        QCOMPARE(drawing, frames[static_cast<size_t>(k - 1)]);
    }
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(program.Path("Drawing"))) ++files;
    QCOMPARE(files, kStopAt);
}

void ConverterLongWorkTest::frameListFromIldaKeepsTheProgramAnswering() {
    Program program([](const std::string& folder) {
        TILDAimage image;
        for (const TDrawing& frame : NumberedFrames(kFrames)) {
            TILDAframe& ilda = image.IldaFrames.emplace_back();
            for (const TPointRecord& p : frame.front()) {
                TPointRecord q = p;
                q.X = p.X - 128;
                q.Y = 127 - p.Y;
                ilda.Points.push_back(q);
            }
        }
        WriteIldaFile(folder + "ILDAimage/show.ild", image);
    });
    TForm9* form = program.form;
    form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName("show.ild"));

    // The frames dialog between the reading and the writing is answered from the event loop too.
    Answers answers(form, kHolds);
    QTimer dialogAnswer;
    dialogAnswer.setInterval(20);
    QObject::connect(&dialogAnswer, &QTimer::timeout, [] {
        if (Form22->isVisible()) Form22->Button3->click();
    });
    dialogAnswer.start();
    answers.Start();
    form->suiButton7->click();
    answers.Stop();

    QVERIFY(!answers.holdTimedOut);
    QVERIFY(!answers.heldWhileStopped);
    QCOMPARE(answers.heldTexts, QStringList({"2500 / 10000", "5000 / 10000"}));
    QVERIFY(fs::exists(program.Path("Frames/show.ilf")));
    QCOMPARE(form->ListBox1->count(), kFrames);
    QCOMPARE(form->FileListBox1->Count(), kFrames);
}

void ConverterLongWorkTest::mergeKeepsTheProgramAnsweringAndAStopWritesNothing() {
    constexpr int kEntries = 20000;
    Program program([](const std::string& folder) {
        TILDAimage one;
        TILDAframe& frame = one.IldaFrames.emplace_back();
        for (int i = 0; i < 300; ++i) {
            TPointRecord p;
            p.X = i % 200 - 100;
            frame.Points.push_back(p);
        }
        WriteIldaFile(folder + "ILDAimage/part.ild", one);
        WriteFileAtomic(folder + "ILDAimage/merged.ild", "old");
    });
    TForm9* form = program.form;
    form->FileListBox3->SetItemIndex(form->FileListBox3->IndexOfName("part.ild"));
    for (int i = 0; i < kEntries; ++i) form->suiButton10->click();
    QCOMPARE(form->ListBox2->count(), kEntries);
    form->suiEdit4->setText("merged");

    // Stopped half way: the old target stays as it was, and nothing is left in flight.
    {
        Answers stopping(form, {kEntries / 2});
        stopping.OnHold = [&](size_t) {
            if (!StopDialogUp(form)) return false;
            form->Work.StopButton()->click();
            return true;
        };
        program.Dialogs().AnswerYesNo(kAnswerYes);
        stopping.Start();
        form->suiButton16->click();
        stopping.Stop();
        QVERIFY(!stopping.holdTimedOut);
        QCOMPARE(stopping.heldTexts, QStringList({"10000 / 20000"}));
    }
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/merged.ild")), std::string("old"));
    QVERIFY(HiddenFiles(program.Path("ILDAimage")).isEmpty());
    QCOMPARE(form->Label18->text(), QString("Message:"));

    Answers answers(form, {kEntries / 4, kEntries / 2});
    program.Dialogs().AnswerYesNo(kAnswerYes);
    answers.Start();
    form->suiButton16->click();
    answers.Stop();
    QVERIFY(!answers.holdTimedOut);
    QVERIFY(!answers.heldWhileStopped);
    QCOMPARE(answers.heldTexts, QStringList({"5000 / 20000", "10000 / 20000"}));
    TILDAimage merged;
    ReadIldaFile(program.Path("ILDAimage/merged.ild"), merged);
    QCOMPARE(merged.IldaFrames.size(), size_t{kEntries});
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("merged.ild"));
}

QTEST_MAIN(ConverterLongWorkTest)
#include "ConverterLongWorkTest.moc"
