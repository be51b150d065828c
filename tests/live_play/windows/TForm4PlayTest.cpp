// Quick play's play controls driven as the operator does: Play and Stop of drawings, ILDA
// files and segments on a simulated controller and with no controller, what follows the end of
// an item by play mode, the live effect sliders and colour panels as the controller sees them,
// the labels of the Setting and Play windows, and the preview.
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/OutputSettings.h"
#include "live_play/QuickPlayState.h"
#include "live_play/windows/TForm4.h"
#include "output/play/ColorModes.h"
#include "output/play/DeviceTargets.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/quick/QuickPreview.h"
#include "output/show/ShowState.h"
#include "output/windows/ColorPanels.h"
#include "output/windows/MainWindow.h"
#include "output/windows/TForm13.h"
#include "output/windows/TForm21.h"
#include "platform/FileIO.h"
#include "show_editor/windows/TForm8.h"
#include "converters/windows/TForm22.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/LongWork.h"
#include "support/NeutralOutput.h"
#include "support/AppFixture.h"
#include "support/ManualTickClock.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::SimulatedDevices;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kPatience = 20000;  // ms

void Write(const std::string& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    WriteFileAtomic(path, bytes);
}

// A drawing of one object of `points` lit points (colour 2) along a line.
TDrawing LineDrawing(int points) {
    TDrawObject object;
    for (int i = 0; i < points; ++i) object.push_back({40 + 15 * i, 60 + 5 * i, 0, 2, 0, 0});
    return {object};
}

// An ILDA image of one frame of `points` points.
TILDAimage IldaImage(int points) {
    TILDAframe frame;
    frame.Name = "frame";
    frame.Company = "test";
    for (int i = 0; i < points; ++i) frame.Points.push_back({-60 + 20 * i, 30, 0, 3, 0, 0});
    frame.PointCount = points;
    frame.FrameTotal = 1;
    TILDAimage image;
    image.IldaFrames.push_back(frame);
    return image;
}

// A segment of one row of `points` lit points lasting three ticks.
std::string Segment(int points) {
    std::string text = "[SectionContent]\r\n0|2|null|257|\r\n[DrawingList]\r\nDrawingName=0\r\n";
    for (int i = 0; i < points; ++i)
        text += std::to_string(30 + 20 * i) + ",90,0,2,0," + (i + 1 == points ? "128" : "0") + "|";
    return text + "\r\n";
}

bool AnyLit(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

// Processes events until `done`, at most kPatience ms.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kPatience) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits, without processing events (so nothing the workers queued for the interface thread
// runs), until no worker plays any more. The test takes the frames in place of the preview,
// so a segment goes on to its end.
bool WaitForWorkerEndQuietly() {
    for (int i = 0; i < kPatience; ++i) {
        if (PlayActive.load() == 0) return true;
        ClearPreviewDirty();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits, without processing events, until `done`.
bool WaitQuietly(const std::function<bool()>& done) {
    for (int i = 0; i < kPatience; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// An ILDA image of `frames` frames, frame k (from 1) of k points: the point count shown with
// a preview picture tells its frame.
TILDAimage CountingFrames(int frames) {
    TILDAimage image;
    for (int points = 1; points <= frames; ++points) image.IldaFrames.push_back(IldaImage(points).IldaFrames.front());
    return image;
}

// Whether the point counts the preview showed, one after another, name frames in the order
// they played: never an older frame after a newer one.
bool InPlayOrder(const QStringList& counts) {
    for (qsizetype i = 1; i < counts.size(); ++i)
        if (counts[i].toInt() <= counts[i - 1].toInt()) return false;
    return true;
}

const TickClock::TimePoint kClockStart = TickClock::TimePoint{} + std::chrono::hours(1);

}  // namespace

class TForm4PlayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimulatedDevices> devices;
    std::unique_ptr<AppFixture> app;
    TForm4* form = nullptr;
    bool controller = true;

    // Three drawings, ILDA files and segments whose frames have 1, 2 and 3 points, so the
    // size of a frame sent tells which item plays.
    void Start(bool withController) {
        controller = withController;
        AppFixture::Options options;
        options.BeforeStart = [](const std::string& folder) {
            const char* names[] = {"a", "b", "c"};
            for (int i = 0; i < 3; ++i) {
                QDir().mkpath(QString::fromStdString(folder + "Drawing"));
                WriteDrawingFile(folder + "Drawing/" + names[i] + ".ddr", LineDrawing(i + 1), 1);
                QDir().mkpath(QString::fromStdString(folder + "ILDAimage"));
                WriteIldaFile(folder + "ILDAimage/" + names[i] + ".ild", IldaImage(i + 1));
                Write(folder + "Section/" + names[i] + ".sec", Segment(i + 1));
            }
            QDir().mkpath(QString::fromStdString(folder + "Drawing"));
            WriteDrawingFile(folder + "Drawing/ten.ddr", LineDrawing(10), 1);
            // Shows without rows: each starts and ends at once.
            for (const char* name : names)
                Write(folder + "Sequence/" + name + ".seq", "[Music]\r\n\r\n[Track1]\r\n[Track2]\r\n[Track3]\r\n");
        };
        app = std::make_unique<AppFixture>(options);
        Form15->Timer1->stop();  // no device scan of its own during the test
        test::UseNeutralOutput(withController ? "ezusb-0" : "");
        OutputSettings.IldaFrameInterval.store(20);
        form = Form4;
    }

    std::vector<Bytes> WritesSoFar() {
        if (!controller) return {};
        for (int attempt = 0;; ++attempt) {
            try {
                return devices->Writes(0);
            } catch (const std::runtime_error&) {  // a line being written
                if (attempt == 1000) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    // The point frames written from write number `from` on.
    std::vector<Bytes> FramesFrom(size_t from) {
        std::vector<Bytes> frames;
        const std::vector<Bytes> writes = WritesSoFar();
        for (size_t i = from; i < writes.size(); ++i)
            if (writes[i].size() >= 4 && writes[i].size() % 4 == 0) frames.push_back(writes[i]);
        return frames;
    }

    void Choose(int kind, int item, int mode = 0) {
        form->SetSelectPlayIndex(kind);
        FileListBox* lists[] = {form->FileListBox1, form->FileListBox2, form->FileListBox3, form->FileListBox4};
        lists[kind]->SetItemIndex(item);
        form->ComboBox1->setCurrentIndex(mode);
    }
    void Play() { QTest::mouseClick(form->ToolButton1, Qt::LeftButton); }
    void Stop() { QTest::mouseClick(form->ToolButton8, Qt::LeftButton); }
    // The preview still follows the play: its timer runs, or it waits for the player's news.
    bool PreviewFollows() const { return form->Timer2->isActive() || form->PreviewWait->Waiting(); }

    void StopAndSettle() {
        Stop();
        QVERIFY(WaitFor([] { return !Players().Running(); }));
    }

    // The frame ticks on a clock the test moves (until cleanup): each tick comes when the
    // test gives it, whatever the machine's speed.
    std::shared_ptr<test::ManualTickClock> UseManualTicks() {
        auto clock = std::make_shared<test::ManualTickClock>(kClockStart);
        Players().SetTickClock(clock);
        return clock;
    }
    // Moves the clock to `at` from its start and waits until the tick source sleeps to its
    // next deadline, which it returns; with `events`, processing events meanwhile.
    std::optional<TickClock::TimePoint> TickAt(test::ManualTickClock& clock, std::chrono::milliseconds at,
                                               bool events = true) {
        const std::size_t before = clock.DeadlineCount();
        clock.Set(kClockStart + at);
        const auto deadlines = clock.Deadlines(before + 1, [events] {
            if (events) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
        if (!deadlines) return std::nullopt;
        return deadlines->back();
    }
    // The point counts the preview shows after each of its runs, each once.
    void RecordPreviewCounts(QStringList& counts) {
        connect(form->Timer2, &QTimer::timeout, this, [&counts, w = form] {
            const QString now = w->Label50->text();
            if (now != "0" && (counts.isEmpty() || counts.back() != now)) counts << now;
        });
    }

private slots:
    void init() {
        devices = std::make_unique<SimulatedDevices>(
            [](std::chrono::nanoseconds) { std::this_thread::sleep_for(std::chrono::microseconds(300)); });
        devices->AddController(0);
        LoopPlay.store(0);
        QuickColorMode.store(kColorModeAuto);
        for (auto* v : {&QuickEffects.Rotation, &QuickEffects.SlowDraw, &QuickEffects.HStretch, &QuickEffects.VStretch,
                        &QuickEffects.HRotate, &QuickEffects.VRotate, &QuickEffects.HMove, &QuickEffects.VMove,
                        &QuickEffects.Zoom})
            v->store(0);
        QuickEffects.ColorSpeed.store(30);
        ForcePointFlag.store(0);
    }

    void cleanup() {
        app.reset();  // stops and joins every worker
        Players().SetTickClock(nullptr);
        SetMasterDeviceName("");
        devices.reset();
        form = nullptr;
    }

    // At the end of an ILDA file or a segment the play mode decides what follows: nothing, the
    // same item, the next, or the first after the last; with and without a controller.
    void naturalEndFollowsThePlayMode() {
        struct Case {
            int mode;
            int item;
            int next;  // -1: the play ends there
        };
        const Case cases[] = {{0, 0, -1}, {0, 2, -1}, {1, 0, 0}, {1, 2, 2},
                              {2, 0, 1},  {2, 2, -1}, {3, 0, 1}, {3, 2, 0}};
        for (bool withController : {true, false}) {
            Start(withController);
            for (int kind : {QuickPlayKind::Ilda, QuickPlayKind::Section}) {
                FileListBox* list = kind == QuickPlayKind::Ilda ? form->FileListBox2 : form->FileListBox3;
                for (const Case& c : cases) {
                    const QByteArray what = QString("controller %1 kind %2 mode %3 item %4")
                                                .arg(withController).arg(kind).arg(c.mode).arg(c.item).toUtf8();
                    Choose(kind, c.item, c.mode);
                    // Counted before Play: the item's first frame may be written at once.
                    const size_t writesBefore = WritesSoFar().size();
                    Play();
                    const PlayGeneration started = Players().Generation();
                    // Either the next play begins, or the item ends with nothing queued after it.
                    QVERIFY2(WaitFor([&] {
                                 if (Players().Generation() != started) return true;
                                 if (Players().Running() || PreviewFollows()) return false;
                                 Players().RunQueuedInterfaceWork();
                                 return Players().Generation() == started;
                             }),
                             what.constData());
                    if (c.next < 0) {
                        QVERIFY2(Players().Generation() == started, what.constData());
                        QVERIFY2(list->ItemIndex() == c.item, what.constData());
                        const QString over = kind == QuickPlayKind::Ilda ? "ILDA image over" : "section over.....";
                        QVERIFY2(form->Label18->text() == over, what.constData());
                        continue;
                    }
                    QVERIFY2(list->ItemIndex() == c.next, what.constData());
                    QVERIFY2(WaitFor([] { return Players().Running(); }), what.constData());
                    QVERIFY2(Form21->Label3->text() == list->item(c.next)->text(), what.constData());
                    if (withController) {
                        // The item played first, then the next one reached the controller.
                        QVERIFY2(!FramesFrom(writesBefore).empty() &&
                                     FramesFrom(writesBefore).front().size() == 4 * size_t(c.item + 1),
                                 what.constData());
                        // Searched from the item's first frame on: the next item may already
                        // have written its frames.
                        QVERIFY2(WaitFor([&] {
                                     const std::vector<Bytes> frames = FramesFrom(writesBefore);
                                     for (size_t i = 1; i < frames.size(); ++i)
                                         if (frames[i].size() == 4 * size_t(c.next + 1)) return true;
                                     return false;
                                 }),
                                 what.constData());
                    }
                    StopAndSettle();
                }
            }
            cleanup();
            init();
        }
    }

    // An end already handed to the interface thread is dropped by a Stop or a newer Play that
    // comes before it runs.
    void stopOrNewerPlayDropsAQueuedEnd() {
        for (bool withController : {true, false}) {
            Start(withController);
            for (int kind : {QuickPlayKind::Ilda, QuickPlayKind::Section}) {
                FileListBox* list = kind == QuickPlayKind::Ilda ? form->FileListBox2 : form->FileListBox3;
                for (bool newerPlay : {false, true}) {
                    const QByteArray what = QString("controller %1 kind %2 newer play %3")
                                                .arg(withController).arg(kind).arg(newerPlay).toUtf8();
                    Choose(kind, 0, QuickPlayMode::LoopInOrder);
                    Play();
                    const PlayGeneration started = Players().Generation();
                    QVERIFY2(WaitForWorkerEndQuietly(), what.constData());  // its end is queued now
                    const size_t writesBefore = WritesSoFar().size();
                    // The handlers themselves: a click would let the queued end run first.
                    if (newerPlay) {
                        Choose(kind, 2, QuickPlayMode::Single);
                        form->ToolButton1Click();
                        QVERIFY2(Players().Generation() == started + 1, what.constData());
                    } else {
                        form->ToolButton8Click();
                    }
                    Players().RunQueuedInterfaceWork();
                    QTest::qWait(50);
                    // Item 1, which the end would have chosen, never plays.
                    QVERIFY2(list->ItemIndex() == (newerPlay ? 2 : 0), what.constData());
                    QVERIFY2(Players().Generation() == started + (newerPlay ? 1 : 0), what.constData());
                    for (const Bytes& frame : FramesFrom(writesBefore)) QVERIFY2(frame.size() != 8, what.constData());
                    StopAndSettle();
                }
            }
            cleanup();
            init();
        }
    }

    // Play with nothing chosen leaves what plays alone; a drawing or ILDA file that has gone
    // from its folder plays nothing, not the material played before.
    void nothingChosenOrMissingFilePlaysNothingNew() {
        Start(true);
        Choose(QuickPlayKind::Drawing, 0);
        Play();
        QVERIFY(WaitFor([&] { return FramesFrom(0).size() > 2; }));
        const PlayGeneration playing = Players().Generation();
        for (int kind : {QuickPlayKind::Drawing, QuickPlayKind::Ilda, QuickPlayKind::Section, QuickPlayKind::Show}) {
            Choose(kind, -1);
            Play();
            QCOMPARE(Players().Generation(), playing);
            QVERIFY(Players().Running());
        }
        for (int kind : {QuickPlayKind::Drawing, QuickPlayKind::Ilda}) {
            const std::string path = kind == QuickPlayKind::Drawing ? app->Path("Drawing/b.ddr") : app->Path("ILDAimage/b.ild");
            Choose(kind, 0);
            Play();
            QVERIFY(WaitFor([&] { return FramesFrom(0).size() > 2; }));
            QVERIFY(QFile::remove(QString::fromStdString(path)));
            Choose(kind, 1);  // still listed
            Play();
            QVERIFY(WaitFor([] { return !Players().Running(); }));
            const size_t writesAfter = WritesSoFar().size();
            QTest::qWait(150);
            QVERIFY2(!Players().Running(), kind == 0 ? "drawing" : "ILDA");
            QCOMPARE(FramesFrom(writesAfter).size(), size_t(0));
        }
    }

    // With the ILDA preview on, the file that follows by play mode is the one that plays and
    // the one the preview shows, not the image the preview held before.
    void nextIldaFilePlaysWithThePreviewOn() {
        Start(true);
        Choose(QuickPlayKind::Ilda, 0, QuickPlayMode::InOrder);
        QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);  // the preview loads a.ild
        QVERIFY(form->suiCheckBox1->isChecked());
        QCOMPARE(form->IldaPreviewImage->IldaFrames.at(0).Points.size(), size_t(1));
        const size_t writesBefore = WritesSoFar().size();
        Play();
        QVERIFY(WaitFor([&] { return form->FileListBox2->ItemIndex() == 1 && Players().Running(); }));
        QCOMPARE(form->Label126->text(), QString("b.ild"));
        QCOMPARE(form->IldaPreviewImage->IldaFrames.at(0).Points.size(), size_t(2));
        // b.ild's frames of two points reach the controller.
        QVERIFY(WaitFor([&] {
            for (const Bytes& f : FramesFrom(writesBefore))
                if (f.size() == 8) return true;
            return false;
        }));
        StopAndSettle();
        form->Timer3->stop();
    }

    // "Read Error!" is shown on the interface thread once for each damaged file of a play chain
    // (a report the preview made before the Play counts), while the chain goes on, and never one
    // box over another. Each box here does what a modal loop does: it runs the interface
    // thread's events while it is shown, until the chain has gone on by a few items.
    void readErrorShownOncePerFile() {
        struct Case {
            const char* name;
            std::vector<int> damaged;  // items cut short (their first frame still plays)
            int mode;
            bool previewFirst;  // the ILDA preview loads item 0 before the Play
            int boxesOnPlay;    // boxes shown once the Play was given
        };
        const Case cases[] = {
            {"one file played again and again", {0}, QuickPlayMode::SingleLoop, false, 1},
            {"two damaged files in a looping chain", {0, 1}, QuickPlayMode::LoopInOrder, false, 2},
            {"the preview reported the file before", {0}, QuickPlayMode::SingleLoop, true, 0},
            {"the preview reported one of two", {0, 1}, QuickPlayMode::LoopInOrder, true, 1},
        };
        for (const Case& c : cases) {
            Start(true);
            for (int item : c.damaged) {
                const std::string path = app->Path("ILDAimage/" + form->FileListBox2->Name(item));
                QFile file(QString::fromStdString(path));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QByteArray bytes = file.readAll();
                file.close();
                bytes.chop(10);  // the closing header cut short: the frame before it still plays
                Write(path, bytes.toStdString());
            }
            auto boxes = [&] { return int(app->Dialogs().RecordsOf(ScriptedDialogs::Kind::Information).size()); };
            int depth = 0;
            bool nested = false, chainWentOn = true;
            app->Dialogs().OnShown([&](const ScriptedDialogs::Record&) {
                if (++depth > 1) {
                    nested = true;
                } else if (Players().Running() && boxes() <= 4) {  // past a few boxes, closed at once
                    const PlayGeneration shownAt = Players().Generation();
                    chainWentOn = WaitFor([&] { return Players().Generation() >= shownAt + 4; }) && chainWentOn;
                }
                --depth;
            });

            Choose(QuickPlayKind::Ilda, 0, c.mode);
            if (c.previewFirst) {
                QTest::mouseClick(form->suiCheckBox1, Qt::LeftButton);  // the preview loads item 0
                QVERIFY2(boxes() == 1, c.name);
                form->suiCheckBox1->setChecked(false);
            }
            const int before = boxes();
            Play();
            const PlayGeneration first = Players().Generation();
            // The chain goes on well past every file a few times over.
            QVERIFY2(WaitFor([&] { return Players().Generation() >= first + 12; }), c.name);
            QVERIFY2(boxes() - before == c.boxesOnPlay, c.name);
            QVERIFY2(!nested, c.name);
            QVERIFY2(chainWentOn, c.name);
            for (const auto& record : app->Dialogs().RecordsOf(ScriptedDialogs::Kind::Information))
                QVERIFY2(record.text == "Read Error!", c.name);
            StopAndSettle();
            app->Dialogs().OnShown({});
            form->Timer3->stop();
            cleanup();
            init();
        }
    }

    // A damaged file that a play chain reaches while another box of the program is up (here the
    // box saying that a link cannot be deleted, whose modal loop runs the chain's next items) is
    // reported once that box has closed, and once.
    void readErrorWaitsUntilAnotherBoxCloses() {
        Start(true);
        // a.ild a link to a good file beside the library; b.ild cut short (its first frame
        // still plays); c.ild good.
        const std::string a = app->Path("ILDAimage/a.ild");
        const std::string elsewhere = app->Path("elsewhere.ild");
        QVERIFY(QFile::rename(QString::fromStdString(a), QString::fromStdString(elsewhere)));
        std::filesystem::create_symlink(elsewhere, a);
        const std::string b = app->Path("ILDAimage/b.ild");
        std::string bytes = ReadWholeFile(b);
        bytes.resize(bytes.size() - 10);
        Write(b, bytes);

        const QString cannotDelete = "Cannot delete \"a.ild\": it is a link, not a file of the library.";
        int depth = 0, deepest = 0;
        bool chainEndedInsideBox = false;
        QStringList shownInsideBox;
        app->Dialogs().OnShown([&](const ScriptedDialogs::Record& record) {
            deepest = std::max(deepest, ++depth);
            if (record.text == cannotDelete) {
                // The box's modal loop: the chain goes on through b.ild and c.ild to its end.
                chainEndedInsideBox = WaitFor([&] {
                    return form->Label126->text() == "c.ild" && !Players().Running() &&
                           form->Label18->text() == "ILDA image over";
                });
                shownInsideBox = app->Dialogs().Messages();
            }
            --depth;
        });
        Choose(QuickPlayKind::Ilda, 0, QuickPlayMode::InOrder);
        Play();
        QVERIFY(WaitForWorkerEndQuietly());  // a.ild has played; its end waits for the interface thread
        form->FileListBox2->setFocus();
        QTest::keyClick(form->FileListBox2, Qt::Key_Delete);
        QVERIFY(chainEndedInsideBox);
        QCOMPARE(shownInsideBox, QStringList({cannotDelete}));
        QVERIFY(WaitFor([&] { return app->Dialogs().Messages().size() == 2; }));
        QTest::qWait(100);
        QCOMPARE(app->Dialogs().Messages(), QStringList({cannotDelete, "Read Error!"}));
        QCOMPARE(deepest, 1);
        QVERIFY(std::filesystem::is_symlink(a));
        app->Dialogs().OnShown({});
        form->Timer3->stop();
    }

    // A damaged file that a play chain reaches while a modal window of the program is up is
    // reported once that window has closed, never over it: a window's own dialog with its
    // controls (ILD to ilf), a long work's stop dialog, and Picture edit shown modally (as
    // Segment Edit shows it). The chain is started from inside the window's loop, standing for
    // a chain already under way when the window came up (it goes on there as it would), and
    // runs to its end before the window closes.
    void readErrorWaitsForAModalWindow() {
        std::atomic<bool> release{false};
        struct Case {
            const char* name;
            std::function<QWidget*()> window;  // the modal window once it is up
            std::function<void()> run;         // shows it and returns once it has closed
            std::function<void()> close;
        };
        const Case cases[] = {
            {"ILD to ilf", [] { return static_cast<QWidget*>(Form22); }, [] { Form22->exec(); },
             [] { Form22->Button4->click(); }},
            {"a long work's stop dialog", [] { return static_cast<QWidget*>(Form8->Work.StopDialog()); },
             [&] {
                 release.store(false);
                 Form8->Work.Run(QStringLiteral("Open show"), [&](WorkProgress&) {
                     while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 });
             },
             [&] { release.store(true); }},
            {"Picture edit shown modally", [] { return static_cast<QWidget*>(Form1); }, [] { Form1->ExecModal(); },
             [] { Form1->close(); }},
        };
        for (const Case& c : cases) {
            Start(true);
            const std::string b = app->Path("ILDAimage/b.ild");
            std::string bytes = ReadWholeFile(b);
            bytes.resize(bytes.size() - 10);  // cut short: its first frame still plays
            Write(b, bytes);
            Choose(QuickPlayKind::Ilda, 0, QuickPlayMode::InOrder);

            enum { Waiting, Playing, Closed } phase = Waiting;
            QStringList shownWhileUp;
            QElapsedTimer patience;  // against a hang: the window closes after it all the same
            patience.start();
            QTimer look;
            look.setInterval(2);
            connect(&look, &QTimer::timeout, this, [&] {
                QWidget* window = c.window();
                if (phase == Waiting && window && QApplication::activeModalWidget() == window) {
                    form->ToolButton1->click();
                    phase = Playing;
                } else if (phase == Playing && form->Label126->text() == "c.ild" && !Players().Running() &&
                           form->Label18->text() == "ILDA image over") {
                    // The chain has gone through b.ild to its end while the window is up.
                    shownWhileUp = app->Dialogs().Messages();
                    phase = Closed;
                    c.close();
                } else if (phase != Closed && patience.elapsed() > kPatience && window && window->isVisible()) {
                    c.close();
                }
            });
            look.start();
            c.run();
            look.stop();
            QVERIFY2(phase == Closed, c.name);
            QVERIFY2(shownWhileUp.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(c.name, shownWhileUp.join(", "))));
            QVERIFY2(WaitFor([&] { return app->Dialogs().Messages().size() == 1; }), c.name);
            QTest::qWait(50);
            QVERIFY2(app->Dialogs().Messages() == QStringList({"Read Error!"}), c.name);
            form->Timer3->stop();
            cleanup();
            init();
        }
    }

    // An item with nothing to play (no ILDA file, a segment without rows, a file removed after
    // the list was read) plays nothing and the chain goes on to the next item; when no item of
    // the list has anything to play, or "single loop" holds such an item, the play ends with its
    // end text.
    void itemsWithNothingToPlayAreSkipped() {
        enum class Broken { NotTheFormat, Removed };
        auto breakItem = [this](int kind, int item, Broken how) {
            FileListBox* list = kind == QuickPlayKind::Ilda ? form->FileListBox2 : form->FileListBox3;
            const std::string path = list->Folder() + "/" + list->Name(item);
            if (how == Broken::Removed)
                QFile::remove(QString::fromStdString(path));
            else
                Write(path, kind == QuickPlayKind::Ilda ? std::string("not an ILDA file") : std::string());
        };
        struct Case {
            int kind;
            Broken how;
            int mode;
            std::vector<int> broken;
            int reached;  // the item whose frames reach the controller; -1: the play ends
            bool loop = false;  // "Loop" down
        };
        const Case cases[] = {
            {QuickPlayKind::Ilda, Broken::NotTheFormat, QuickPlayMode::InOrder, {1}, 2},
            {QuickPlayKind::Ilda, Broken::Removed, QuickPlayMode::LoopInOrder, {1}, 2},
            {QuickPlayKind::Section, Broken::NotTheFormat, QuickPlayMode::InOrder, {1}, 2},
            {QuickPlayKind::Section, Broken::Removed, QuickPlayMode::LoopInOrder, {1}, 2},
            // The play of a broken item goes on to the next one too.
            {QuickPlayKind::Ilda, Broken::NotTheFormat, QuickPlayMode::InOrder, {0, 1}, 2},
            // Nothing to play anywhere: the play ends.
            {QuickPlayKind::Ilda, Broken::NotTheFormat, QuickPlayMode::LoopInOrder, {0, 1, 2}, -1},
            {QuickPlayKind::Section, Broken::Removed, QuickPlayMode::LoopInOrder, {0, 1, 2}, -1},
            {QuickPlayKind::Section, Broken::NotTheFormat, QuickPlayMode::InOrder, {0, 1, 2}, -1},
            {QuickPlayKind::Ilda, Broken::Removed, QuickPlayMode::SingleLoop, {0}, -1},
            {QuickPlayKind::Section, Broken::NotTheFormat, QuickPlayMode::SingleLoop, {0}, -1},
            // With Loop on the play mode is never applied: the item's nothing repeats, so the
            // play ends, though the items after it have something to play.
            {QuickPlayKind::Ilda, Broken::NotTheFormat, QuickPlayMode::InOrder, {0}, -1, true},
            {QuickPlayKind::Ilda, Broken::Removed, QuickPlayMode::LoopInOrder, {0}, -1, true},
            {QuickPlayKind::Section, Broken::Removed, QuickPlayMode::InOrder, {0}, -1, true},
            {QuickPlayKind::Section, Broken::NotTheFormat, QuickPlayMode::LoopInOrder, {0}, -1, true},
        };
        for (const Case& c : cases) {
            const QByteArray what =
                QString("kind %1 how %2 mode %3 broken %4 loop %5")
                    .arg(c.kind).arg(int(c.how)).arg(c.mode).arg(c.broken.size()).arg(c.loop).toUtf8();
            Start(true);
            FileListBox* list = c.kind == QuickPlayKind::Ilda ? form->FileListBox2 : form->FileListBox3;
            for (int item : c.broken) breakItem(c.kind, item, c.how);
            if (c.loop) QTest::mouseClick(form->ToolButton5, Qt::LeftButton);
            QVERIFY2(form->ToolButton5->isChecked() == c.loop, what.constData());
            const QString over = c.kind == QuickPlayKind::Ilda ? "ILDA image over" : "section over.....";
            Choose(c.kind, 0, c.mode);
            Play();
            if (c.reached >= 0) {
                // Item 2's frames of three points reach the controller.
                QVERIFY2(WaitFor([&] {
                             for (const Bytes& f : FramesFrom(0))
                                 if (f.size() == 12) return true;
                             return false;
                         }),
                         what.constData());
                QVERIFY2(list->ItemIndex() == c.reached, what.constData());
                for (const Bytes& f : FramesFrom(0)) QVERIFY2(f.size() != 8, what.constData());  // item 1 played nothing
                if (c.mode == QuickPlayMode::InOrder)
                    QVERIFY2(WaitFor([&] { return !Players().Running() && form->Label18->text() == over; }),
                             what.constData());
            } else {
                QVERIFY2(WaitFor([&] { return !Players().Running() && form->Label18->text() == over; }),
                         what.constData());
                // Nothing starts again.
                const PlayGeneration ended = Players().Generation();
                QTest::qWait(150);
                QVERIFY2(Players().Generation() == ended && !Players().Running(), what.constData());
                QVERIFY2(form->Label18->text() == over, what.constData());
                QVERIFY2(!form->Timer2->isActive(), what.constData());
                QVERIFY2(FramesFrom(0).empty(), what.constData());
            }
            StopAndSettle();
            form->Timer3->stop();
            cleanup();
            init();
        }
    }

    // The live sliders and the colour modes change what the controller receives at once.
    void liveEffectsReachTheController() {
        Start(true);
        Choose(QuickPlayKind::Drawing, 3);  // "ten.ddr": ten points along a line
        QCOMPARE(form->FileListBox1->item(3)->text(), QString("ten.ddr"));
        Play();
        QVERIFY(WaitFor([&] { return FramesFrom(0).size() > 20; }));
        const Bytes plain = FramesFrom(0).back();
        QCOMPARE(plain.size(), size_t(40));

        auto xSpread = [](const Bytes& f) {
            int lo = 255, hi = 0;
            for (size_t i = 0; i < f.size(); i += 4) lo = std::min(lo, int(f[i + 2])), hi = std::max(hi, int(f[i + 2]));
            return hi - lo;
        };
        const int plainSpread = xSpread(plain);
        // Whether a frame's x (or y) bytes differ from the plain frame's.
        auto moved = [&](const Bytes& f, size_t at) {
            if (f.size() != plain.size()) return true;
            for (size_t i = at; i < f.size(); i += 4)
                if (f[i] != plain[i]) return true;
            return false;
        };
        auto xMoved = [&](const Bytes& f) { return moved(f, 2); };
        auto yMoved = [&](const Bytes& f) { return moved(f, 3); };
        struct Case {
            const char* name;
            std::function<void()> set;
            std::function<bool(const std::vector<Bytes>& frames)> seen;
        };
        auto slider = [w = form](QSlider* s, void (TForm4::*handler)(), int v) {
            return std::function<void()>([w, s, handler, v] {
                s->setSliderPosition(v);
                (w->*handler)();
            });
        };
        auto distinctColours = [](const std::vector<Bytes>& frames) {
            std::set<int> colours;
            for (const Bytes& f : frames)
                for (size_t i = 0; i < f.size(); i += 4) colours.insert(f[i]);
            return colours.size();
        };
        const Case cases[] = {
            {"rotation half a turn", slider(form->TrackBar2, &TForm4::TrackBar2Change, 64),
             [&](const std::vector<Bytes>& frames) {
                 const Bytes& f = frames.back();
                 return f.size() == 40 && std::abs(int(f[2]) - (255 - plain[2])) <= 6 &&
                        std::abs(int(f[3]) - (255 - plain[3])) <= 6;
             }},
            {"rotation turning", slider(form->TrackBar2, &TForm4::TrackBar2Change, 191),
             [&](const std::vector<Bytes>& frames) {
                 std::set<int> firstX;
                 for (const Bytes& f : frames) firstX.insert(f[2]);
                 return firstX.size() > 3;
             }},
            {"slow draw", slider(form->TrackBar5, &TForm4::TrackBar5Change, 250),
             [](const std::vector<Bytes>& frames) {
                 std::set<size_t> sizes;
                 for (const Bytes& f : frames) sizes.insert(f.size());
                 return sizes.size() > 3 && *sizes.begin() < 40;
             }},
            {"horizontal fold", slider(form->TrackBar4, &TForm4::TrackBar4Change, 32),
             [&](const std::vector<Bytes>& frames) { return xSpread(frames.back()) < plainSpread / 2; }},
            {"h-strech", slider(form->TrackBar10, &TForm4::TrackBar10Change, 20),
             [&](const std::vector<Bytes>& f) { return xMoved(f.back()) && !yMoved(f.back()); }},
            {"v-strech", slider(form->TrackBar7, &TForm4::TrackBar7Change, 20),
             [&](const std::vector<Bytes>& f) { return !xMoved(f.back()) && yMoved(f.back()); }},
            {"h-move", slider(form->TrackBar8, &TForm4::TrackBar8Change, 20),
             [&](const std::vector<Bytes>& f) { return xMoved(f.back()) && !yMoved(f.back()); }},
            {"v-move", slider(form->TrackBar9, &TForm4::TrackBar9Change, 20),
             [&](const std::vector<Bytes>& f) { return !xMoved(f.back()) && yMoved(f.back()); }},
            {"zoom", slider(form->TrackBar6, &TForm4::TrackBar6Change, 64),
             [&](const std::vector<Bytes>& f) { return f.back().size() == 40 && xSpread(f.back()) < plainSpread * 2 / 3; }},
            {"Rnd1", [this] { form->PanelClick(9); }, [&](const std::vector<Bytes>& f) { return distinctColours(f) > 1; }},
            {"Rnd2", [this] { form->Rnd2E1->trigger(); }, [&](const std::vector<Bytes>& f) { return distinctColours(f) > 1; }},
            {"Rnd3", [this] { form->PanelClick(11); }, [&](const std::vector<Bytes>& f) { return distinctColours(f) > 1; }},
            {"Run menu's horizontal invert", [this] { form->H1->trigger(); },
             [&](const std::vector<Bytes>& frames) {
                 const Bytes& f = frames.back();
                 return form->ToolButton9->isChecked() && f.size() == 40 && std::abs(int(f[2]) - (255 - plain[2])) <= 3 &&
                        f[3] == plain[3];
             }},
            {"mode out of range", [] { QuickColorMode.store(300); },
             [&](const std::vector<Bytes>& f) {
                 return f.size() > 5 && distinctColours({f.end() - 5, f.end()}) == 1 && f.back()[0] == 0;
             }},
        };
        for (const Case& c : cases) {
            // Back to plain output, then the change.
            for (QSlider* s : {form->TrackBar2, form->TrackBar5, form->TrackBar4, form->TrackBar10, form->TrackBar7,
                               form->TrackBar8, form->TrackBar9, form->TrackBar6})
                s->setSliderPosition(0);
            for (auto handler : {&TForm4::TrackBar2Change, &TForm4::TrackBar5Change, &TForm4::TrackBar4Change,
                                 &TForm4::TrackBar10Change, &TForm4::TrackBar7Change, &TForm4::TrackBar8Change,
                                 &TForm4::TrackBar9Change, &TForm4::TrackBar6Change})
                (form->*handler)();
            form->PanelClick(8);  // Auto
            form->suiTrackBar3->setSliderPosition(250);
            form->suiTrackBar3Change();
            if (form->H1->isChecked()) form->H1->trigger();
            // Plain frames again once a pass began after the reset.
            const size_t reset = WritesSoFar().size();
            QVERIFY2(WaitFor([&] {
                         const std::vector<Bytes> frames = FramesFrom(reset + 2);
                         return !frames.empty() && frames.back().size() == 40 && frames.back()[0] == plain[0];
                     }),
                     c.name);
            const size_t from = WritesSoFar().size();
            c.set();
            const bool seen = WaitFor([&] {
                         const std::vector<Bytes> frames = FramesFrom(from + 2);
                         return frames.size() > 30 && c.seen(frames);
                     });
            QVERIFY2(seen, c.name);
        }
        StopAndSettle();
    }

    // The player wakes the preview when it has a new picture: a drawing or a one-frame ILDA
    // file that plays on unchanged is drawn once and the preview then waits, with no timer
    // polling; a new colour mode reaches it at once.
    void previewDrawsOnlyNewPictures() {
        Start(true);
        const std::pair<int, int> cases[] = {{QuickPlayKind::Drawing, 3}, {QuickPlayKind::Ilda, 2}};
        for (const auto& [kind, item] : cases) {
            const QByteArray what = QByteArray::number(kind);
            QuickColorMode.store(kColorModeAuto);
            if (!form->ToolButton5->isChecked()) form->ToolButton5->click();  // Loop: the file plays on
            Choose(kind, item);
            Play();
            QVERIFY2(WaitFor([&] { return AnyLit(form->Image1->pixmap().toImage()); }), what.constData());
            QVERIFY2(WaitFor([&] { return form->PreviewWait->Waiting() && !form->Timer2->isActive(); }),
                     what.constData());
            const qint64 shown = form->Image1->pixmap().cacheKey();
            const size_t sent = FramesFrom(0).size();
            int runs = 0;
            const QMetaObject::Connection counting = connect(form->Timer2, &QTimer::timeout, [&] { ++runs; });
            QTest::qWait(150);
            disconnect(counting);
            QVERIFY2(FramesFrom(0).size() > sent + 2, what.constData());  // it plays on
            QVERIFY2(runs == 0, what.constData());                       // and nothing wakes the preview
            QVERIFY2(form->Image1->pixmap().cacheKey() == shown, what.constData());
            QVERIFY2(!form->Timer2->isActive(), what.constData());
            QuickColorMode.store(2);  // red: a new picture
            QVERIFY2(WaitFor([&] { return form->Image1->pixmap().cacheKey() != shown; }), what.constData());
            form->ToolButton5->click();
            StopAndSettle();
        }
        QuickColorMode.store(kColorModeAuto);
    }

    // The frames of an ILDA file reach the preview in the order they play, never an older one
    // after a newer one, and the last frame is what the preview shows when the file is over,
    // at a long frame interval and at short ones, where the preview may not see every frame.
    // (How many frames reach the preview is a benchmark figure.)
    void ildaFramesReachThePreviewInOrderWithTheLastAtTheEnd_data() {
        QTest::addColumn<int>("interval");
        QTest::newRow("200 ms") << 200;
        QTest::newRow("30 ms") << 30;
        QTest::newRow("10 ms") << 10;
        QTest::newRow("2 ms") << 2;
    }
    void ildaFramesReachThePreviewInOrderWithTheLastAtTheEnd() {
        QFETCH(int, interval);
        Start(true);
        form->show();
        OutputSettings.IldaFrameInterval.store(interval);
        WriteIldaFile(app->Path("ILDAimage/steps.ild"), CountingFrames(8));
        form->FileListBox2->Update();
        Choose(QuickPlayKind::Ilda, 3);
        QCOMPARE(form->FileListBox2->item(3)->text(), QString("steps.ild"));
        QStringList counts;
        RecordPreviewCounts(counts);
        for (int play = 0; play < 3; ++play) {
            counts.clear();
            form->Label18->clear();
            Play();
            QVERIFY(WaitFor([&] { return form->Label18->text() == "ILDA image over"; }));
            QVERIFY2(InPlayOrder(counts), qPrintable(counts.join(' ')));
            QVERIFY2(!counts.isEmpty() && counts.back() == "8", qPrintable(counts.join(' ')));
            QCOMPARE(form->Label50->text(), QString("8"));
            QCOMPARE(Form13->Label46->text(), QString("8"));
        }
    }

    // With the ticks on a clock the test moves, every frame lasts until the preview has shown
    // it: each one reaches the preview. The last frame's tick follows its start before the
    // interface thread runs again, so the worker has ended when the preview first looks at
    // it: it is shown all the same, and then the end of the file.
    void ildaPreviewShowsEachFrameAndTheLastOnceTheFileIsOver() {
        Start(true);
        form->show();
        const auto clock = UseManualTicks();
        OutputSettings.IldaFrameInterval.store(20);
        WriteIldaFile(app->Path("ILDAimage/steps.ild"), CountingFrames(8));
        form->FileListBox2->Update();
        Choose(QuickPlayKind::Ilda, 3);
        QStringList counts;
        RecordPreviewCounts(counts);
        Play();
        QVERIFY(clock->Deadlines(1));
        std::chrono::milliseconds at(100);
        for (int frame = 1; frame <= 7; ++frame) {
            QVERIFY2(WaitFor([&] { return form->Label50->text() == QString::number(frame); }),
                     qPrintable(counts.join(' ')));
            QVERIFY(TickAt(*clock, at, false));
            at += std::chrono::milliseconds(20);
        }
        // The eighth frame has begun and ends at the next tick; nothing of the interface thread
        // runs in between.
        QVERIFY(WaitQuietly([] { return QuickIldaFrameIndex.load() == 7 && QuickFrameTick.load() == 0; }));
        QVERIFY(TickAt(*clock, at, false));
        QVERIFY(WaitQuietly([] { return PlayActive.load() == 0; }));
        QCOMPARE(form->Label50->text(), QString("7"));
        QVERIFY(WaitFor([&] { return form->Label18->text() == "ILDA image over"; }));
        QCOMPARE(counts, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(Form13->Label46->text(), QString("8"));
        QVERIFY(!PreviewFollows());
        QVERIFY(!Players().FrameTicksRunning());
    }

    // A new ILDA frame and the end of the file are drawn at once, not a preview interval (half
    // the frame interval, here 500 ms) after their news: whether the preview waits for news
    // when they come, or runs its interval for news of the frame it holds (an animated
    // rotation). The ticks run on a clock the test moves; between a tick and the look at the
    // preview no event is processed, and the look processes only the events there are, a few
    // times, without waiting for any time to pass: a run that waits its interval is not seen.
    void ildaPreviewTakesANewFrameAndTheEndAtOnce_data() {
        QTest::addColumn<int>("rotation");
        QTest::newRow("the held frame brings no news") << 0;
        QTest::newRow("the held frame's rotation animates") << 200;
    }
    void ildaPreviewTakesANewFrameAndTheEndAtOnce() {
        QFETCH(int, rotation);
        using std::chrono::milliseconds;
        Start(true);
        form->show();
        const auto clock = UseManualTicks();
        OutputSettings.IldaFrameInterval.store(1000);
        form->TrackBar2->setSliderPosition(rotation);  // Rotation, as the operator drags it
        form->TrackBar2Change();
        WriteIldaFile(app->Path("ILDAimage/steps.ild"), CountingFrames(3));
        form->FileListBox2->Update();
        Choose(QuickPlayKind::Ilda, 3);
        QCOMPARE(form->FileListBox2->item(3)->text(), QString("steps.ild"));
        // Processes the events there are, a few times over, until `done`.
        const auto withinAFewPasses = [](const std::function<bool()>& done) {
            for (int pass = 0; pass < 20 && !done(); ++pass) QCoreApplication::processEvents(QEventLoop::AllEvents);
            return done();
        };
        Play();
        QVERIFY(clock->Deadlines(1));
        QVERIFY(WaitFor([&] { return form->Label50->text() == "1"; }));
        milliseconds at(100);
        for (int frame = 2; frame <= 4; ++frame) {
            const QByteArray what = QByteArray::number(frame);
            if (rotation == 0) {
                // Waiting for news, the timer off.
                QVERIFY2(WaitFor([&] { return form->PreviewWait->Waiting() && !form->Timer2->isActive(); }),
                         what.constData());
            } else {
                // The rotation's news has started the timer on its interval, most of which is
                // still to come (a moment chosen so that a run on the interval is not mistaken
                // for one at once; nothing is asserted on it).
                QVERIFY2(WaitFor([&] {
                             return form->Timer2->isActive() && form->Timer2->interval() == 500 &&
                                    form->Timer2->remainingTime() > 400;
                         }),
                         what.constData());
            }
            const size_t writesBefore = WritesSoFar().size();
            QVERIFY2(TickAt(*clock, at, false), what.constData());
            at += milliseconds(1000);
            if (frame <= 3) {
                // The player has raised the frame's news and sends the frame.
                QVERIFY2(WaitQuietly([&] {
                             const std::vector<Bytes> frames = FramesFrom(writesBefore);
                             return std::any_of(frames.begin(), frames.end(),
                                                [&](const Bytes& f) { return f.size() == 4 * size_t(frame); });
                         }),
                         what.constData());
                QVERIFY2(withinAFewPasses([&] { return form->Label50->text() == QString::number(frame); }),
                         qPrintable(what + ": the preview shows " + form->Label50->text()));
            } else {
                QVERIFY(WaitQuietly([] { return PlayActive.load() == 0; }));
                QVERIFY2(withinAFewPasses([&] { return form->Label18->text() == "ILDA image over"; }),
                         qPrintable("the preview says " + form->Label18->text()));
                QCOMPARE(form->Label50->text(), QString("3"));
            }
        }
        QVERIFY(WaitFor([&] { return !PreviewFollows(); }));
        form->TrackBar2->setSliderPosition(0);
        form->TrackBar2Change();
    }

    // A new ILDA frame interval set in the Setting window paces the file playing from the next
    // tick on, whether the preview runs or not: with a file of one frame on Loop (the player
    // has no news for the preview after its first frame) and with one of many frames. The ticks
    // run on a clock the test moves, so the deadlines the tick source sleeps to tell the period.
    void ildaTicksFollowANewFrameIntervalFromTheNextTick_data() {
        QTest::addColumn<int>("frames");
        QTest::newRow("one frame") << 1;
        QTest::newRow("40 frames") << 40;
    }
    void ildaTicksFollowANewFrameIntervalFromTheNextTick() {
        QFETCH(int, frames);
        using std::chrono::milliseconds;
        Start(false);
        form->show();
        Form13->show();
        const auto clock = UseManualTicks();
        Form13->TrackBar1->setValue(1000);  // as the operator drags it
        QCOMPARE(OutputSettings.IldaFrameInterval.load(), 1000);
        WriteIldaFile(app->Path("ILDAimage/zplay.ild"), CountingFrames(frames));
        form->FileListBox2->Update();
        Choose(QuickPlayKind::Ilda, 3);
        QCOMPARE(form->FileListBox2->item(3)->text(), QString("zplay.ild"));
        if (!form->ToolButton5->isChecked()) form->ToolButton5->click();  // Loop
        Play();
        const auto first = clock->Deadlines(1);
        QVERIFY(first);
        QCOMPARE(first->back(), kClockStart + milliseconds(100));
        QVERIFY(WaitFor([&] { return form->Label50->text() == "1"; }));  // the first frame is shown

        // The first tick: the next comes a frame interval later.
        QCOMPARE(TickAt(*clock, milliseconds(100)), std::optional(kClockStart + milliseconds(1100)));
        QVERIFY(WaitFor([] { return QuickFrameTick.load() == 0; }));  // the player took it
        const int second = frames > 1 ? 1 : 0;
        QVERIFY(WaitFor([&] { return QuickIldaFrameIndex.load() == second; }));

        // Set to 20 ms while the tick source sleeps to that deadline, which stays; from its
        // tick on, the ticks come every 20 ms and the player takes each of them.
        Form13->TrackBar1->setValue(20);
        QCOMPARE(OutputSettings.IldaFrameInterval.load(), 20);
        milliseconds at(1100);
        for (int tick = 1; tick <= 4; ++tick) {
            QCOMPARE(TickAt(*clock, at), std::optional(kClockStart + at + milliseconds(20)));
            QVERIFY(WaitFor([] { return QuickFrameTick.load() == 0; }));
            const int frame = frames > 1 ? 1 + tick : 0;
            QVERIFY(WaitFor([&] { return QuickIldaFrameIndex.load() == frame; }));
            at += milliseconds(20);
        }
        QVERIFY(Players().Running());
        form->ToolButton5->click();
        StopAndSettle();
    }

    // Each picture of an ILDA file's preview shows its own frame only: nothing is left over from
    // the pictures before it. The frames take turns in three bands, left, middle and right, and
    // frame f has f + 2 points, which the point count shown with the picture tells.
    void eachIldaPreviewShowsItsOwnFrameOnly() {
        Start(true);
        // Each frame lasts until the preview has shown it: the ticks come when the test says.
        const auto clock = UseManualTicks();
        OutputSettings.IldaFrameInterval.store(30);
        const int bandLeft[] = {-100, -20, 60};
        auto pointX = [&](int frame, int i) { return bandLeft[frame % 3] + 40 * i / (frame + 1); };
        TILDAimage image;
        for (int f = 0; f < 9; ++f) {
            TILDAframe frame;
            // The first point is reached dark: no line from the corner the pen starts in.
            for (int i = 0; i < f + 2; ++i)
                frame.Points.push_back({pointX(f, i), 0, 0, 3, 0, static_cast<uint8_t>(i == 0 ? 1 : 0)});
            frame.PointCount = f + 2;
            frame.FrameTotal = 9;
            image.IldaFrames.push_back(frame);
        }
        WriteIldaFile(app->Path("ILDAimage/zbands.ild"), image);
        form->FileListBox2->Update();
        Choose(QuickPlayKind::Ilda, 3);
        QCOMPARE(form->FileListBox2->item(3)->text(), QString("zbands.ild"));
        std::vector<std::pair<int, QImage>> shown;  // point count and picture at each preview run
        connect(form->Timer2, &QTimer::timeout, this, [&] {
            // A copy: the pictures the preview has let go are free for it to draw into again.
            shown.emplace_back(form->Label50->text().toInt(), form->Image1->pixmap().toImage().copy());
        });
        Play();
        QVERIFY(clock->Deadlines(1));
        std::chrono::milliseconds at(100);
        for (int f = 0; f < 9; ++f) {
            QVERIFY(WaitFor([&] { return form->Label50->text() == QString::number(f + 2); }));
            QVERIFY(TickAt(*clock, at, false));
            at += std::chrono::milliseconds(30);
        }
        QVERIFY(WaitFor([&] { return form->Label18->text() == "ILDA image over"; }));
        disconnect(form->Timer2, &QTimer::timeout, this, nullptr);
        const QuickPreviewSettings settings = ReadQuickPreviewSettings();
        const QuickEffectPhaseValues phases = QuickEffectPhases.Load();
        std::set<int> frames;
        for (const auto& [count, picture] : shown) {
            const int f = count - 2;
            if (f < 0 || f > 8) continue;
            frames.insert(f);
            int left = 255, right = 0;
            for (int i = 0; i < f + 2; ++i) {
                const int x = QuickPreviewPosition({pointX(f, i) + 128, 128}, phases, settings).X;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            // Below the frame number's rows, lit pixels lie in the frame's own band only.
            for (int y = 16; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if ((picture.pixel(x, y) & 0xFFFFFF) != 0 && (x < left - 2 || x > right + 2))
                        QFAIL(qPrintable(QString("frame %1 shows a lit pixel at %2,%3 outside %4..%5")
                                             .arg(f + 1).arg(x).arg(y).arg(left).arg(right)));
        }
        QVERIFY2(frames.size() == 9, qPrintable(QString("%1 frames seen").arg(frames.size())));
    }

    // A colour mode no panel offers (a hand-edited setting) shows an unlit preview, as the
    // controller gets unlit points.
    void previewOfAnUnknownColourModeIsUnlit() {
        Start(true);
        Choose(QuickPlayKind::Drawing, 3);
        Play();
        QVERIFY(WaitFor([&] { return AnyLit(form->Image1->pixmap().toImage()); }));
        QuickColorMode.store(300);
        QVERIFY(WaitFor([&] { return !AnyLit(form->Image1->pixmap().toImage()); }));  // the previews drawn since
        QuickColorMode.store(kColorModeAuto);
        QVERIFY(WaitFor([&] { return AnyLit(form->Image1->pixmap().toImage()); }));
        StopAndSettle();
        QVERIFY(WaitFor([&] { return form->Label18->text() == "drawing over"; }));
        QVERIFY(!PreviewFollows());
        QVERIFY(!Players().FrameTicksRunning());
    }

    // The preview draws what is sent: with Slow-Draw only the points sent so far in the pass
    // (paused, the count stays at the first point), and with the "Point" box each point as a
    // small ring without lines.
    void previewFollowsSlowDrawAndThePointBox() {
        Start(false);
        Choose(QuickPlayKind::Drawing, 3);  // "ten.ddr": ten points along a line, 16 pixels apart
        struct Case {
            const char* name;
            int slowDraw;
            bool point;
            bool lastPointDrawn;  // around the tenth point
            bool lineDrawn;       // half way between the fifth and the sixth
        };
        const Case cases[] = {
            {"whole picture", 0, false, true, true},
            {"slow draw at its first point", 1, false, false, false},
            {"points as rings", 0, true, true, false},
        };
        for (const Case& c : cases) {
            form->TrackBar5->setSliderPosition(c.slowDraw);
            form->TrackBar5Change();
            form->suiCheckBox3->setChecked(c.point);
            form->suiCheckBox3Click();
            if (!form->ToolButton10->isChecked()) QTest::mouseClick(form->ToolButton10, Qt::LeftButton);  // pause
            form->Image1->setPixmap(QPixmap());
            Play();
            QVERIFY2(WaitFor([&] { return AnyLit(form->Image1->pixmap().toImage()); }), c.name);
            const QImage picture = form->Image1->pixmap().toImage();
            const QuickPreviewSettings settings = ReadQuickPreviewSettings();
            const QuickEffectPhaseValues phases = QuickEffectPhases.Load();
            auto at = [&](int i) { return QuickPreviewPosition({40 + 15 * i, 60 + 5 * i}, phases, settings); };
            auto litAround = [&](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (picture.valid(x + dx, y + dy) && (picture.pixel(x + dx, y + dy) & 0xFFFFFF) != 0) return true;
                return false;
            };
            QVERIFY2(litAround(at(9).X, at(9).Y) == c.lastPointDrawn, c.name);
            QVERIFY2(litAround((at(4).X + at(5).X) / 2, (at(4).Y + at(5).Y) / 2) == c.lineDrawn, c.name);
            StopAndSettle();
        }
        QTest::mouseClick(form->ToolButton10, Qt::LeftButton);  // pause off again
    }

    // Play starts the preview at 100 ms; after each run its timer has the interval of what
    // plays: 5 ms for a drawing, half the ILDA frame interval in force for an ILDA file (what
    // does not press waits that long), 1 ms for a segment.
    void previewPeriodFollowsWhatPlays() {
        Start(false);
        OutputSettings.IldaFrameInterval.store(40);
        TILDAimage frames = IldaImage(4);  // many frames: plays for seconds
        frames.IldaFrames.resize(300, frames.IldaFrames.front());
        WriteIldaFile(app->Path("ILDAimage/long.ild"), frames);
        form->FileListBox2->Update();
        // The timer's interval after each run, but for a run that ended by restarting the timer
        // at 0 ms for a new frame that came while it drew.
        std::vector<int> intervals;
        connect(form->Timer2, &QTimer::timeout, this, [&] {
            if (!form->Timer2->isActive() || form->Timer2->interval() != 0) intervals.push_back(form->Timer2->interval());
        });
        const std::pair<int, int> cases[] = {
            {QuickPlayKind::Drawing, 5}, {QuickPlayKind::Ilda, 20}, {QuickPlayKind::Section, 1}};
        for (const auto& [kind, period] : cases) {
            const QByteArray what = QByteArray::number(kind);
            Choose(kind, kind == QuickPlayKind::Ilda ? 3 : 2);
            QVERIFY(kind != QuickPlayKind::Ilda || form->FileListBox2->item(3)->text() == "long.ild");
            intervals.clear();
            Play();
            QCOMPARE(form->Timer2->interval(), 100);
            QVERIFY(form->Timer2->isActive());
            // A drawing that plays on unchanged is drawn once; the others bring news at every frame.
            const size_t runs = kind == QuickPlayKind::Drawing ? 1 : 3;
            QVERIFY2(WaitFor([&] { return intervals.size() >= runs; }), what.constData());
            QString seen;
            for (int i : intervals) seen += QString::number(i) + ' ';
            QVERIFY2(std::all_of(intervals.begin(), intervals.end(), [&](int i) { return i == period; }),
                     qPrintable(what + ": " + seen));
            if (kind == QuickPlayKind::Ilda) {
                // The file plays on (it lasts seconds) while its frame interval changes.
                const PlayGeneration playing = Players().Generation();
                OutputSettings.IldaFrameInterval.store(60);
                QVERIFY(WaitFor([&] { return !intervals.empty() && intervals.back() == 30; }));
                QVERIFY(Players().Running());
                QVERIFY(Players().FrameTicksRunning());
                QCOMPARE(Players().Generation(), playing);  // the same file, still playing
            }
            StopAndSettle();
            QVERIFY(WaitFor([&] { return !PreviewFollows(); }));  // its last run is over
        }
        disconnect(form->Timer2, &QTimer::timeout, this, nullptr);
    }

    // The colour panels and the Color menu set Quick play's and the shows' colour mode and
    // lower the chosen panel only.
    void colourPanelsAndMenuSetBothModes() {
        Start(true);
        const std::array<QAction*, 12> menu{form->BlackB1, form->White1, form->Red1,     form->YellowY1,
                                            form->GreenG1, form->CyanC1, form->BlueL1,   form->MagentaM1,
                                            form->N13,     form->Rnd1R1, form->Rnd2E1,   form->Rnd31};
        for (bool byMenu : {false, true}) {
            for (int panel = 0; panel < 12; ++panel) {
                QuickColorMode.store(-5);
                ShowColorMode.store(-5);
                if (byMenu) {
                    menu[size_t(panel)]->trigger();
                } else {
                    QTest::mouseClick(form->Panels[size_t(panel)], Qt::LeftButton);
                }
                QCOMPARE(QuickColorMode.load(), kPanelColorModes[size_t(panel)]);
                QCOMPARE(ShowColorMode.load(), kPanelColorModes[size_t(panel)]);
                for (int other = 0; other < 12; ++other)
                    QCOMPARE(form->Panels[size_t(other)]->frameShape() == QFrame::Panel, other == panel);
            }
        }
    }

    // The name labels of the Setting and Play windows follow every Quick play play; the
    // Setting window's Play repeats Quick play's play with its own toggles.
    void labelsFollowThePlays() {
        Start(false);
        struct Case {
            int kind;
            int item;
            QString name;
            QString status;
        };
        const Case cases[] = {{QuickPlayKind::Drawing, 1, "b.ddr", "Drawing start"},
                              {QuickPlayKind::Ilda, 2, "c.ild", "ILDAimage starting"},
                              {QuickPlayKind::Section, 0, "a.sec", "Section starting"}};
        for (const Case& c : cases) {
            Choose(c.kind, c.item);
            form->Label18->setText("Ready");
            Play();
            QCOMPARE(Form21->Label3->text(), c.name);
            QCOMPARE(Form13->Label50->text(), c.name);
            QCOMPARE(form->Label18->text(), c.status);
            QCOMPARE(PlayKind.load(), c.kind);
            QCOMPARE(Form13->SettingsOwner, PlayOwner::QuickPlay);
            StopAndSettle();
        }
        // The Setting window's Play: Quick play's toggles take its states, then Play runs.
        Choose(QuickPlayKind::Drawing, 0);
        const PlayGeneration before = Players().Generation();
        QVERIFY(RunOwnerPlay(PlayOwner::QuickPlay));
        QVERIFY(Players().Generation() > before);
        QCOMPARE(Form21->Label3->text(), QString("a.ddr"));
        QVERIFY(WaitFor([&] { return Form21->Label1->text() == "1" && form->Label50->text() == "1"; }));
        StopAndSettle();
    }

    // A show goes to Show Edit's player; when it ends, Quick play's show list goes on by play
    // mode, unless a Stop or another play came since.
    void showListGoesOnByPlayMode() {
        Start(false);
        enum class Then { Nothing, Stop, DrawingPlay };
        struct Case {
            int mode;
            int item;
            Then then;
            std::vector<int> selections;  // the show list's selections, in order
            bool goesOn;                  // the list goes on after them
        };
        const Case cases[] = {{QuickPlayMode::InOrder, 1, Then::Nothing, {1, 2}, false},
                              {QuickPlayMode::LoopInOrder, 2, Then::Nothing, {2, 0, 1}, true},
                              {QuickPlayMode::Single, 0, Then::Nothing, {0}, false},
                              {QuickPlayMode::LoopInOrder, 0, Then::Stop, {0}, false},
                              {QuickPlayMode::LoopInOrder, 0, Then::DrawingPlay, {0}, false}};
        for (const Case& c : cases) {
            const QByteArray what = QString("mode %1 item %2").arg(c.mode).arg(c.item).toUtf8();
            Choose(QuickPlayKind::Show, c.item, c.mode);
            Play();
            QVERIFY2(Form8->Label18->text() == "begin", what.constData());
            QVERIFY2(Form21->Label3->text() == form->FileListBox4->item(c.item)->text(), what.constData());
            QVERIFY2(ShowOwner.load() == 4, what.constData());
            if (c.then == Then::Stop) Stop();
            if (c.then == Then::DrawingPlay) {
                form->SetSelectPlayIndex(QuickPlayKind::Drawing);
                Play();
            }
            // The list goes on only from Show Edit's loop timer, a show at each of its ticks, and
            // is done once that timer is off. A list that goes on is followed to its expected
            // selections; any other until it is done.
            std::vector<int> seen{form->FileListBox4->ItemIndex()};
            const bool followed = WaitFor([&] {
                if (form->FileListBox4->ItemIndex() != seen.back()) seen.push_back(form->FileListBox4->ItemIndex());
                return c.goesOn ? seen.size() >= c.selections.size() : !Form8->Timer4->isActive();
            });
            QVERIFY2(followed, what.constData());
            if (c.goesOn) seen.resize(c.selections.size());
            QVERIFY2(seen == c.selections, what.constData());
            if (c.then == Then::DrawingPlay) QVERIFY2(Players().Running(), what.constData());
            Stop();
            QVERIFY2(WaitFor([] { return !Form8->Timer4->isActive() && !Players().Running(); }), what.constData());
        }
    }

    // Every Play takes the Loop, invert, vert and pause buttons as they are, whatever it plays.
    void playTakesTheToggleButtons() {
        Start(false);
        for (int kind : {QuickPlayKind::Drawing, QuickPlayKind::Ilda, QuickPlayKind::Section, QuickPlayKind::Show}) {
            for (bool down : {true, false}) {
                const QByteArray what = QString("kind %1 down %2").arg(kind).arg(down).toUtf8();
                for (QToolButton* b : {form->ToolButton5, form->ToolButton9, form->ToolButton3, form->ToolButton10})
                    b->setChecked(down);  // as the Setting window sets them: no click
                for (auto* flag : {&LoopPlay, &InvertX, &InvertY, &PausePlay}) flag->store(down ? 0 : 1);
                Choose(kind, 0);
                Play();
                for (auto* flag : {&LoopPlay, &InvertX, &InvertY, &PausePlay})
                    QVERIFY2(flag->load() == (down ? 1 : 0), what.constData());
                StopAndSettle();
            }
        }
    }

    // The toggles and their Run menu twins keep each other and their flag in step.
    void togglesAndRunMenuKeepInStep() {
        Start(false);
        struct Case {
            QToolButton* button;
            QAction* entry;
            std::atomic<uint8_t>* flag;
        };
        const Case cases[] = {{form->ToolButton5, form->L1, &LoopPlay},
                              {form->ToolButton9, form->H1, &InvertX},
                              {form->ToolButton3, form->V1, &InvertY},
                              {form->ToolButton10, form->N16, &PausePlay}};
        for (const Case& c : cases) {
            QTest::mouseClick(c.button, Qt::LeftButton);
            QVERIFY(c.button->isChecked());
            QVERIFY(c.entry->isChecked());
            QCOMPARE(c.flag->load(), uint8_t(1));
            c.entry->trigger();
            QVERIFY(!c.entry->isChecked());
            QVERIFY(!c.button->isChecked());
            QCOMPARE(c.flag->load(), uint8_t(0));
        }
    }
};

QTEST_MAIN(TForm4PlayTest)
#include "TForm4PlayTest.moc"
