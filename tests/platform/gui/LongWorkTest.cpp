// Long work: the job runs off the interface thread, its progress is shown on the interface
// thread, a stop dialog comes up for a long job and its button stops it, and a failure of the
// job comes back to the caller.
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <thread>

#include "platform/Errors.h"
#include "platform/gui/LongWork.h"

using namespace vantoro;

class LongWorkTest : public QObject {
    Q_OBJECT
private slots:
    void aLongJobShowsProgressAndStopsAtTheStopButton();
    void shortJobsFailuresAndASecondJob();
    void slicesFollowTheJobOnTheInterfaceThread();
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

QTEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
