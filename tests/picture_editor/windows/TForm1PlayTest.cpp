// Picture edit's Play and Stop: the drawing sent to a simulated controller at half scale, again
// and again, until Stop; "Over..." at the end; the inversion toggles and the scan-rate slider.
#include <QAction>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/settings/OutputSettings.h"
#include "output/windows/MainWindow.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "picture_editor/DrawingPlayer.h"
#include "picture_editor/windows/TForm1.h"
#include "support/AppFixture.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::SimulatedDevices;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kPatience = 20000;  // ms

// Canvas points: a selected, blanked green anchor, a green point beyond the bottom edge, and
// a red lone point outside the canvas on both axes.
TDrawing CanvasDrawing() {
    return {TDrawObject{{20, 40, 2, 4, kStateSelected, 1}, {301, 510, 0, 4, 0, 0}}, TDrawObject{{-2, 600, 3, 2, 0, 0}}};
}

// As played: (10, 20), (150, 255), (0, 255); each leaves as {colour bits, status, 255 - x, 255 - y}.
const Bytes kFrame{5, 3, 245, 235, 5, 0, 105, 0, 9, 2, 255, 0};
// The same with InvertX: x := 255 - x.
const Bytes kFrameInvertedX{5, 3, 10, 235, 5, 0, 150, 0, 9, 2, 0, 0};
const Bytes kHeader{7, 30};

}  // namespace

class TForm1PlayTest : public QObject {
    Q_OBJECT

    // Each write of points takes a little time, so a play makes a countable number of them.
    // While holdWrites is set, a write of points does not return (writeHeld tells that one is
    // waiting), so a test can keep the worker running for as long as it needs.
    std::unique_ptr<SimulatedDevices> devices;
    std::unique_ptr<AppFixture> app;
    std::atomic<bool> holdWrites{false};
    std::atomic<bool> writeHeld{false};

    // The master's writes so far. While a worker writes, the log's last line may be half
    // written; then the log is read again a moment later.
    std::vector<Bytes> WritesSoFar() {
        for (int attempt = 0;; ++attempt) {
            try {
                return devices->Writes(0);
            } catch (const std::runtime_error&) {
                if (attempt == 1000) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    size_t WriteCount() { return WritesSoFar().size(); }
    bool LastWriteIs(const Bytes& bytes) {
        const auto writes = WritesSoFar();
        return !writes.empty() && writes.back() == bytes;
    }

    void Play() { Form1->ToolButton1->click(); }
    void Stop() { Form1->ToolButton8->click(); }

private slots:
    void init() {
        holdWrites = false;
        devices = std::make_unique<SimulatedDevices>([this](std::chrono::nanoseconds) {
            while (holdWrites.load()) {
                writeHeld = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            writeHeld = false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        devices->AddController(0);
        app = std::make_unique<AppFixture>();
        Form15->Timer1->stop();  // no device scan of its own during the test
        SetMasterDeviceName("ezusb-0");
        OutputSettings.BlankDelay.store(7);
        OutputSettings.ScanSpeed.store(30);
        OutputSettings.PipeNumber.store(2);
        OutputSettings.RedDepth.store(100);
        OutputSettings.GreenDepth.store(100);
        OutputSettings.BlueDepth.store(100);
        OutputSettings.Brightness.store(100);
        OutputSettings.OffsetX.store(0);
        OutputSettings.OffsetY.store(0);
        OutputSettings.LocateAngle.store(0);
        OutputSettings.SizeX.store(20);
        OutputSettings.SizeY.store(20);
        Form1->Drawing = CanvasDrawing();
    }

    void cleanup() {
        holdWrites = false;
        app.reset();  // stops and joins every worker
        SetMasterDeviceName("");
        devices.reset();
    }

    void playSendsTheHeaderThenTheFrameUntilStopped() {
        Form1->Label1->setText("-");
        Play();
        QCOMPARE(Form1->Label1->text(), QString("start to play drawing..."));
        QCOMPARE(DrawingPlayList, PlayListOf(CanvasDrawing()));
        QCOMPARE(DrawingPlayList[0][0], (TPointRecord{10, 20, 2, 4, 4, 1}));  // State: the colour
        // The play list is a copy: edits made during the play do not reach it.
        Form1->Drawing[0][0].X = 500;
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 5, kPatience);
        QVERIFY(Players().Running());

        Stop();
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Label1->text(), QString("Over..."), kPatience);
        QVERIFY(!Players().Running());
        QCOMPARE(StopPlay.load(), uint8_t{1});

        const auto writes = devices->Writes(0);
        QCOMPARE(writes.front(), kHeader);
        for (size_t i = 1; i < writes.size(); ++i) QCOMPARE(writes[i], kFrame);
        for (const auto& request : devices->Requests(0))
            if (request.Kind == 'W') QCOMPARE(request.Pipe, 2u);
    }

    void closingTheProgramDuringAPlayEndsIt() {
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);
        app.reset();
        QVERIFY(!Players().Running());
        QVERIFY(DrawingPlayList.empty());
        const size_t written = WriteCount();
        QTest::qWait(50);
        QCOMPARE(WriteCount(), written);
    }

    void theMenuPlaysAndStopsToo() {
        Form1->findChild<QAction*>("P2")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);
        Form1->findChild<QAction*>("S2")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Label1->text(), QString("Over..."), kPatience);
    }

    void playWithAnEmptyDrawingStopsThePlayAndStartsNothing() {
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);
        Form1->Drawing.clear();
        Form1->Label1->setText("-");
        Play();
        // The running play has ended and was joined; nothing new runs.
        QVERIFY(!Players().Running());
        QCOMPARE(Players().WorkerCount(), size_t{0});
        QVERIFY(DrawingPlayList.empty());
        const size_t written = WriteCount();
        QTest::qWait(50);
        QCOMPARE(WriteCount(), written);
        // No start message, but the stopped play reports its end: nothing newer started.
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Label1->text(), QString("Over..."), kPatience);
    }

    void aStopDuringTheWaitOfANewPlayLeavesTheEndOfTheRunningOneShown() {
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);
        // The running play is held inside a write, so the second Play waits for it; the
        // operator presses Stop during that wait, and then the write returns.
        holdWrites = true;
        QTRY_VERIFY_WITH_TIMEOUT(writeHeld.load(), kPatience);
        QTimer::singleShot(0, [this] {
            Stop();
            holdWrites = false;
        });
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(!Players().Running(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Label1->text(), QString("Over..."), kPatience);
        QCOMPARE(StopPlay.load(), uint8_t{1});
        // The second play never started: one header, then the first play's frames only.
        const auto writes = devices->Writes(0);
        QCOMPARE(writes.front(), kHeader);
        for (size_t i = 1; i < writes.size(); ++i) QCOMPARE(writes[i], kFrame);
    }

    void playTwiceRefillsTheListOnlyAfterTheFirstWorkerEnded() {
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);
        // The second drawing: one blanked green anchor at canvas (100, 100).
        Form1->Drawing = {TDrawObject{{100, 100, 2, 4, 0, 1}}};
        Play();
        const size_t atSecondPress = WriteCount();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= atSecondPress + 3, kPatience);
        // The first play's end report never lands after the second play's message.
        QCOMPARE(Form1->Label1->text(), QString("start to play drawing..."));
        Stop();
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Label1->text(), QString("Over..."), kPatience);

        // Header, the first drawing's frames, then a new header and only the second drawing's.
        const Bytes second{5, 3, 205, 205};
        const auto writes = devices->Writes(0);
        QCOMPARE(writes.front(), kHeader);
        size_t i = 1;
        while (i < writes.size() && writes[i] == kFrame) ++i;
        QVERIFY(i >= 3);
        QVERIFY(i < writes.size());
        QCOMPARE(writes[i], kHeader);
        QVERIFY(i <= atSecondPress);  // the first play had ended when the second press returned
        for (++i; i < writes.size(); ++i) QCOMPARE(writes[i], second);  // nothing of it after
    }

    void invertTogglesStayInStepAndActAtOnce() {
        QAction* h3 = Form1->H3;
        QAction* n35 = Form1->N35;
        QToolButton* invert = Form1->ToolButton9;
        QToolButton* vert = Form1->ToolButton3;

        h3->trigger();  // checks itself
        QVERIFY(invert->isChecked());
        QCOMPARE(InvertX.load(), uint8_t{1});
        invert->click();
        QVERIFY(!h3->isChecked());
        QCOMPARE(InvertX.load(), uint8_t{0});

        vert->click();
        QVERIFY(n35->isChecked());
        QCOMPARE(InvertY.load(), uint8_t{1});
        n35->trigger();
        QVERIFY(!vert->isChecked());
        QCOMPARE(InvertY.load(), uint8_t{0});

        // Play takes both flags from the toolbar buttons.
        InvertX.store(1);
        Play();
        QCOMPARE(InvertX.load(), uint8_t{0});
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);

        // During the play the toggle reaches the output at once.
        h3->trigger();
        const size_t toggledAt = WriteCount();
        QTRY_VERIFY_WITH_TIMEOUT(LastWriteIs(kFrameInvertedX), kPatience);
        Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!Players().Running(), kPatience);
        const auto writes = devices->Writes(0);
        for (size_t i = toggledAt + 1; i < writes.size(); ++i) QCOMPARE(writes[i], kFrameInvertedX);
        h3->trigger();
    }

    void scanRateSliderWritesTheSpeedByte_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("rate");
        QTest::newRow("low end") << 20 << 230 << "4800";
        QTest::newRow("high end") << 250 << 0 << "60000";
        QTest::newRow("start position") << 150 << 100 << "36000";
        QTest::newRow("below the range") << 5 << 230 << "4800";
    }
    void scanRateSliderWritesTheSpeedByte() {
        QFETCH(int, position);
        QFETCH(int, speed);
        QFETCH(QString, rate);
        OutputSettings.ScanSpeed.store(77);
        Form1->TrackBar1->setValue(position == 150 ? 100 : 150);  // by code: no effect
        QCOMPARE(OutputSettings.ScanSpeed.load(), uint8_t{77});
        Form1->TrackBar1->setSliderPosition(position);  // as the operator's drag does
        QCOMPARE(OutputSettings.ScanSpeed.load(), uint8_t(speed));
        QCOMPARE(Form1->Label21->text(), rate);
    }

    void scanRateChangeDuringPlaySendsANewHeader() {
        Play();
        QTRY_VERIFY_WITH_TIMEOUT(WriteCount() >= 3, kPatience);
        Form1->TrackBar1->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(OutputSettings.ScanSpeed.load(), uint8_t{0});
        // One new header, then frames again.
        const auto headerThenFrame = [this] {
            const auto writes = WritesSoFar();
            const auto header = std::find(writes.begin(), writes.end(), Bytes{7, 0});
            return header != writes.end() && header + 1 != writes.end() && header[1] == kFrame;
        };
        QTRY_VERIFY_WITH_TIMEOUT(headerThenFrame(), kPatience);
        Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!Players().Running(), kPatience);
        const auto writes = devices->Writes(0);
        QCOMPARE(std::count(writes.begin(), writes.end(), Bytes{7, 0}), 1);
        QCOMPARE(std::count(writes.begin(), writes.end(), kHeader), 1);
    }
};

QTEST_MAIN(TForm1PlayTest)
#include "TForm1PlayTest.moc"
