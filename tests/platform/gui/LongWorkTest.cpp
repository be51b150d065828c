// Long work: the job runs off the interface thread, its progress is shown on the interface
// thread, a stop dialog comes up for a long job and its button stops it, and a failure of the
// job comes back to the caller. The end of the program's loop stops the job and ends Run, but
// finishes a job whose result is to be kept.
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>

#include "platform/Errors.h"
#include "platform/gui/LongWork.h"
#include "platform/gui/ProgramLoop.h"

using namespace vantoro;

// Runs the program's loop until it ends; a loop still running after a minute has hung, and a
// guard ends it. Whether it ended by itself, with code 0.
bool ProgramLoopEndsByItself() {
    bool guarded = false;
    QTimer guard;
    guard.setSingleShot(true);
    guard.setInterval(60000);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guarded = true;
        QCoreApplication::exit(1);
    });
    guard.start();
    const int code = RunProgramLoop();
    return !guarded && code == 0;
}

class LongWorkTest : public QObject {
    Q_OBJECT
private slots:
    void aLongJobShowsProgressAndStopsAtTheStopButton();
    void shortJobsFailuresAndASecondJob();
    void slicesFollowTheJobOnTheInterfaceThread();
    void theProgramsEndStopsTheJobAndEndsRun();
    void theProgramsEndFinishesAKeptJob();
};

void LongWorkTest::aLongJobShowsProgressAndStopsAtTheStopButton() {
    QWidget owner;
    owner.show();
    LongWork work(&owner);
    constexpr size_t kSteps = 100000;
    size_t stepsDone = 0;
    const QThread* jobThread = nullptr;
    QList<size_t> shown;
    bool offThread = true;
    bool ownerBlocked = false;
    const bool ran = work.Run(
        "Writing",
        [&](WorkProgress& progress) {
            jobThread = QThread::currentThread();
            for (size_t i = 0; i < kSteps && !progress.StopRequested(); ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                progress.Report(++stepsDone, kSteps);
            }
        },
        [&](size_t done, size_t total) {
            QCOMPARE(total, kSteps);
            offThread = offThread && QThread::currentThread() == owner.thread() && jobThread != owner.thread();
            shown << done;
            // Once the stop dialog is up it keeps the operator from its owner; stop there, after
            // the progress was shown more than once.
            if (shown.size() >= 2 && work.StopDialog()->isVisible() && work.StopButton()->isEnabled()) {
                ownerBlocked = QApplication::activeModalWidget() == work.StopDialog();
                work.StopButton()->click();
            }
        });
    QVERIFY(!ran);
    QVERIFY(offThread);
    QVERIFY(ownerBlocked);
    QVERIFY(stepsDone > 0 && stepsDone < kSteps);
    QVERIFY(shown.size() >= 2);
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    QCOMPARE(shown.back(), stepsDone);  // the last report is shown too
    QVERIFY(!work.StopDialog()->isVisible());
    QVERIFY(!work.Running());
}

void LongWorkTest::shortJobsFailuresAndASecondJob() {
    QWidget owner;
    LongWork work(&owner);
    // A short job ends before the stop dialog would come up: the dialog shows only once the
    // job has run for the dialog's delay (which a busy machine may take for a short job).
    bool dialogSeen = false;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(work.Run("Short", [&](WorkProgress& progress) { progress.Report(1, 1); },
                     [&](size_t, size_t) { dialogSeen = dialogSeen || work.StopDialog()->isVisible(); }));
    QVERIFY(!dialogSeen || clock.elapsed() >= LongWork::kStopDialogDelayMs);

    // A failure of the job comes back to the caller once the job has ended.
    try {
        work.Run("Failing", [](WorkProgress&) { throw FileWriteError("/x", "No space left on device"); });
        QFAIL("the failure was lost");
    } catch (const FileWriteError&) {
    }
    QVERIFY(!work.Running());

    // No second job starts while one runs.
    bool secondRan = false;
    bool secondAnswer = true;
    QVERIFY(work.Run(
        "First",
        [](WorkProgress& progress) {
            progress.Report(1, 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * LongWork::kProgressPeriodMs));
            progress.Report(2, 2);
        },
        [&](size_t, size_t) {
            if (!work.Running()) return;
            secondAnswer = work.Run("Second", [&](WorkProgress&) { secondRan = true; });
        }));
    QVERIFY(!secondRan);
    QVERIFY(!secondAnswer);
}

// The interface thread's part follows the job a slice at a time, with the event loop turning
// between slices; a stop ends the slices, and neither a stopped nor a failed job leads to them.
void LongWorkTest::slicesFollowTheJobOnTheInterfaceThread() {
    QWidget owner;
    owner.show();
    LongWork work(&owner);
    struct Case {
        const char* name;
        bool stopAtSlice;   // the stop button is pressed once the slices have begun
        bool jobStops;      // a stop comes while the job runs
        bool jobFails;
        size_t slicesWanted;  // slices run at most
    };
    const Case cases[] = {
        {"all done", false, false, false, 5},
        {"stopped in the slices", true, false, false, 100000},
        {"stopped in the job", false, true, false, 5},
        {"the job failed", false, false, true, 5},
    };
    for (const Case& c : cases) {
        size_t slicesRun = 0;
        int turnsBetween = 0;  // timer events seen while the slices ran
        bool onInterface = true;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] { turnsBetween += slicesRun > 0 ? 1 : 0; });
        ticker.start();
        bool ran = false;
        bool threw = false;
        try {
            ran = work.Run(
                c.name,
                [&](WorkProgress& progress) {
                    if (c.jobFails) throw FileWriteError("/x", "No space left on device");
                    if (c.jobStops) progress.RequestStop();
                    progress.Report(0, c.slicesWanted);
                },
                {},
                [&](WorkProgress& progress) {
                    onInterface = onInterface && QThread::currentThread() == owner.thread();
                    ++slicesRun;
                    progress.Report(slicesRun, c.slicesWanted);
                    if (c.stopAtSlice && slicesRun == 50) work.StopButton()->click();
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                    return slicesRun == c.slicesWanted;
                });
        } catch (const FileWriteError&) {
            threw = true;
        }
        ticker.stop();
        QVERIFY2(onInterface, c.name);
        QCOMPARE(threw, c.jobFails);
        const bool whole = !c.stopAtSlice && !c.jobStops && !c.jobFails;
        QVERIFY2(ran == whole, c.name);
        if (whole) QCOMPARE(slicesRun, c.slicesWanted);
        if (c.stopAtSlice) QCOMPARE(slicesRun, size_t(50));
        if (c.jobStops || c.jobFails) QCOMPARE(slicesRun, size_t(0));
        if (slicesRun > 1) QVERIFY2(turnsBetween > 0, c.name);
        QVERIFY(!work.Running());
    }
}

// The program's loop ends (its main window closed) while a job runs behind its stop dialog, while
// the slices run, or before a job starts: Run returns false once the job has seen the stop and
// ended, no slice runs after the end, and the program's loop returns.
void LongWorkTest::theProgramsEndStopsTheJobAndEndsRun() {
    QWidget owner;
    owner.show();
    LongWork work(&owner);
    enum class When { InTheJob, InTheSlices, BeforeRun };
    const std::pair<const char*, When> cases[] = {
        {"in the job", When::InTheJob}, {"in the slices", When::InTheSlices}, {"before Run", When::BeforeRun}};
    for (const auto& [name, when] : cases) {
        std::atomic<bool> jobSawStop{false};
        std::atomic<bool> jobEnded{false};
        bool returned = false;
        bool ran = true;
        bool endedAtReturn = false;
        size_t slicesRun = 0;
        QTimer::singleShot(0, &owner, [&, when = when, name = name] {
            if (when == When::BeforeRun) EndProgramLoop();
            ran = work.Run(
                name,
                [&](WorkProgress& progress) {
                    if (when != When::InTheSlices) {
                        // Runs until it is asked to stop; a stop that never comes ends it after a
                        // long while, so the fault fails the test instead of hanging it.
                        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                        for (size_t i = 1; !progress.StopRequested() && std::chrono::steady_clock::now() < deadline; ++i) {
                            progress.Report(i, 0);
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                        jobSawStop = progress.StopRequested();
                    }
                    jobEnded = true;
                },
                [&](size_t, size_t) {
                    if (when == When::InTheJob && work.StopDialog()->isVisible()) EndProgramLoop();
                },
                [&](WorkProgress&) {
                    if (++slicesRun == 3 && when == When::InTheSlices) EndProgramLoop();
                    return false;  // never done: only the program's end ends them
                });
            endedAtReturn = jobEnded;
            returned = true;
        });
        QVERIFY2(ProgramLoopEndsByItself(), name);
        QVERIFY2(returned, name);
        QVERIFY2(!ran, name);
        QVERIFY2(endedAtReturn, name);
        if (when != When::InTheSlices) QVERIFY2(jobSawStop, name);
        QCOMPARE(slicesRun, size_t(when == When::InTheSlices ? 3 : 0));
        QVERIFY(!work.StopDialog()->isVisible());
        QVERIFY(!work.Running());
    }
}

// A kept job (a save) and the program's end, which comes while the job runs behind its stop
// dialog or before RunKept: the job is not asked to stop, it runs on to its own end, and RunKept
// returns true once it has. The operator's Stop still reaches it, the program's end after it
// too: the job sees the stop and RunKept returns false.
void LongWorkTest::theProgramsEndFinishesAKeptJob() {
    QWidget owner;
    owner.show();
    LongWork work(&owner);
    enum class When { InTheJob, BeforeRun, OperatorStop, OperatorStopThenEnd };
    const std::pair<const char*, When> cases[] = {{"the program's end in the job", When::InTheJob},
                                                  {"the program's end before RunKept", When::BeforeRun},
                                                  {"the operator's Stop", When::OperatorStop},
                                                  {"the operator's Stop, then the program's end",
                                                   When::OperatorStopThenEnd}};
    // Steps the job makes once the program's loop has ended, before it ends by itself.
    constexpr size_t kStepsAfterTheEnd = 20;
    for (const auto& [name, when] : cases) {
        const bool operatorStops = when == When::OperatorStop || when == When::OperatorStopThenEnd;
        std::atomic<bool> programEnded{false};
        std::atomic<bool> jobSawStop{false};
        std::atomic<bool> jobFinished{false};
        std::atomic<bool> jobEnded{false};
        bool returned = false;
        bool ran = !operatorStops;
        bool endedAtReturn = false;
        QTimer::singleShot(0, &owner, [&, when = when, name = name] {
            if (when == When::BeforeRun) {
                EndProgramLoop();
                programEnded = true;
            }
            ran = work.RunKept(
                name,
                [&](WorkProgress& progress) {
                    // Runs until it is asked to stop or a while after the program's end; a job
                    // that neither comes to ends after a long while, so the fault fails the test
                    // instead of hanging it.
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                    size_t afterTheEnd = 0;
                    for (size_t i = 1; !progress.StopRequested() && std::chrono::steady_clock::now() < deadline; ++i) {
                        progress.Report(i, 0);
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        if (programEnded.load() && ++afterTheEnd == kStepsAfterTheEnd) {
                            jobFinished = true;
                            break;
                        }
                    }
                    jobSawStop = progress.StopRequested();
                    jobEnded = true;
                },
                [&](size_t, size_t) {
                    if (!work.StopDialog()->isVisible() || !work.StopButton()->isEnabled()) return;
                    if (operatorStops) work.StopButton()->click();
                    if (when == When::InTheJob || when == When::OperatorStopThenEnd) {
                        EndProgramLoop();
                        programEnded = true;
                    }
                });
            endedAtReturn = jobEnded;
            returned = true;
            EndProgramLoop();  // after the operator's Stop alone the program goes on: end it here
        });
        QVERIFY2(ProgramLoopEndsByItself(), name);
        QVERIFY2(returned, name);
        QVERIFY2(endedAtReturn, name);
        QCOMPARE(jobSawStop.load(), operatorStops);
        QCOMPARE(jobFinished.load(), !operatorStops);
        QCOMPARE(ran, !operatorStops);
        QVERIFY(!work.StopDialog()->isVisible());
        QVERIFY(!work.Running());
    }
}

QTEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
