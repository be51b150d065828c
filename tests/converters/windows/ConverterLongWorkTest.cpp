// The Converter's long conversions keep the program answering: thousands of numbered drawings
// are written while the event loop goes on, the status line counts "n / total", and a stop
// keeps what was written and writes nothing after it.
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "converters/Conversions.h"
#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/SettingsFile.h"
#include "platform/FileIO.h"
#include "support/AppFixture.h"
#include "ConverterProgram.h"

using namespace vantoro;
namespace fs = std::filesystem;

namespace {

// Enough frames that writing them takes far longer than the event loop may go without
// answering, with or without sanitizers.
constexpr int kFrames = 10000;

// Frame f: one object of three points that tell the frames apart.
TFrameList NumberedFrames(int count) {
    TFrameList frames(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        TDrawObject& object = frames[static_cast<size_t>(f)].emplace_back();
        for (int i = 0; i < 3; ++i) {
            TPointRecord p;
            p.X = f % 256;
            p.Y = (f / 256 + i * 40) % 256;
            p.Color = static_cast<uint8_t>(1 + i);
            object.push_back(p);
        }
    }
    return frames;
}

using Program = test::ConverterProgram;

// Answers every 20 ms while a command runs, noting the longest time between two answers (the
// command's start and end included) and the status line as it read at each answer.
class Answers {
public:
    explicit Answers(const QLabel* status) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, status] {
            Note();
            statusTexts << status->text();
            if (OnAnswer) OnAnswer();
        });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void Stop() {
        Note();
        timer_.stop();
    }
    qint64 LongestGapMs() const { return longest_; }

    QStringList statusTexts;
    std::function<void()> OnAnswer;

private:
    void Note() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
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

    Answers answers(form->Label18);
    answers.Start();
    form->suiButton2->click();
    answers.Stop();

    QVERIFY2(answers.LongestGapMs() < 100, qPrintable(QString("no answer for %1 ms").arg(answers.LongestGapMs())));
    // The status line counted the drawings while they were written, and reads as before now.
    const QList<int> counts = ProgressCounts(answers.statusTexts, kFrames);
    QVERIFY2(!counts.isEmpty() && counts.front() >= 0, qPrintable(answers.statusTexts.join(", ")));
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    QVERIFY(std::any_of(counts.begin(), counts.end(), [](int n) { return n > 0 && n < kFrames; }));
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

    // The operator presses "Stop" once the stop dialog is up and drawings are being written.
    Answers answers(form->Label18);
    bool stopped = false;
    answers.OnAnswer = [&] {
        const QList<int> counts = ProgressCounts({form->Label18->text()}, kFrames);
        if (stopped || counts.isEmpty() || counts.front() <= 0 || !StopDialogUp(form)) return;
        form->Work.StopButton()->click();
        stopped = true;
    };
    answers.Start();
    form->suiButton2->click();
    answers.Stop();
    QVERIFY(stopped);
    QCOMPARE(form->Label18->text(), QString("Message:"));

    // The convert list names exactly the drawings written, each whole; none after them is.
    const int written = form->ListBox1->count();
    QVERIFY2(written > 0 && written < kFrames, qPrintable(QString::number(written)));
    for (int k = 1; k <= written; ++k) {
        QCOMPARE(form->ListBox1->item(k - 1)->text(), Numbered(k));
        TDrawing drawing;
        QVERIFY(ReadDrawingFile(program.Path("Drawing/" + Numbered(k).toStdString()), drawing, 1));
        QCOMPARE(drawing, frames[static_cast<size_t>(k - 1)]);
    }
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(program.Path("Drawing"))) ++files;
    QCOMPARE(files, written);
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

    Answers answers(form->Label18);
    answers.OnAnswer = [] {
        if (Form22->isVisible()) Form22->Button3->click();
    };
    answers.Start();
    form->suiButton7->click();
    answers.Stop();

    QVERIFY2(answers.LongestGapMs() < 100, qPrintable(QString("no answer for %1 ms").arg(answers.LongestGapMs())));
    QVERIFY(fs::exists(program.Path("Frames/show.ilf")));
    QCOMPARE(form->ListBox1->count(), kFrames);
    QCOMPARE(form->FileListBox1->Count(), kFrames);
    QVERIFY(!ProgressCounts(answers.statusTexts, kFrames).isEmpty());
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

    // Stopped: the old target stays as it was, and nothing is left in flight.
    Answers stopping(form->Label18);
    bool stopped = false;
    stopping.OnAnswer = [&] {
        if (stopped || !StopDialogUp(form)) return;
        form->Work.StopButton()->click();
        stopped = true;
    };
    program.Dialogs().AnswerYesNo(kAnswerYes);
    stopping.Start();
    form->suiButton16->click();
    stopping.Stop();
    QVERIFY(stopped);
    QCOMPARE(ReadWholeFile(program.Path("ILDAimage/merged.ild")), std::string("old"));
    QVERIFY(HiddenFiles(program.Path("ILDAimage")).isEmpty());
    QCOMPARE(form->Label18->text(), QString("Message:"));

    Answers answers(form->Label18);
    program.Dialogs().AnswerYesNo(kAnswerYes);
    answers.Start();
    form->suiButton16->click();
    answers.Stop();
    QVERIFY2(answers.LongestGapMs() < 100, qPrintable(QString("no answer for %1 ms").arg(answers.LongestGapMs())));
    const QList<int> counts = ProgressCounts(answers.statusTexts, kEntries);
    QVERIFY(std::any_of(counts.begin(), counts.end(), [](int n) { return n > 0 && n < kEntries; }));
    TILDAimage merged;
    ReadIldaFile(program.Path("ILDAimage/merged.ild"), merged);
    QCOMPARE(merged.IldaFrames.size(), size_t{kEntries});
    QCOMPARE(form->FileListBox3->Name(form->FileListBox3->ItemIndex()), std::string("merged.ild"));
}

QTEST_MAIN(ConverterLongWorkTest)
#include "ConverterLongWorkTest.moc"
