// The main window's controller scan, Detect Device, master choice and device timer, over
// simulated controllers.
#include <QApplication>
#include <QTest>

#include "core/settings/OutputSettings.h"
#include "app/TForm15.h"
#include "output/play/DeviceTargets.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/Dialogs.h"
#include "support/AppFixture.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::SimulatedDevices;

namespace {

// Runs the main window over simulated controllers and checks what the controller box, the master
// device name, the titles and the bytes sent to a device become after a scan, a choice or a timer
// tick. Each test declares SimulatedDevices before AppFixture, so the devices outlive the windows
// that use them. The tests call the handlers themselves, suiButton1Click for a new scan and
// Timer1Timer for a tick, instead of waiting for events. The last test runs a real worker thread
// and closes the window while it sends.
QStringList BoxItems(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Takes a row of the box, not a device number. The handler is called by hand because QComboBox
// does not emit activated for an index set from code.
void ChooseMaster(int position) {
    MainForm()->ComboBox1->setCurrentIndex(position);
    MainForm()->ComboBox1Change();
}

}  // namespace

class TForm15DevicesTest : public QObject {
    Q_OBJECT
private slots:
    void startUpListsControllersAndTakesTheFirstAsMaster() {
        SimulatedDevices devices;
        devices.AddController(0);
        devices.AddController(3);
        devices.AddDevice(5, vantoro::test::MakeDescriptor(0x1234, 0x6666));  // foreign: not listed
        devices.AddDevice(7, std::nullopt);                                   // descriptor fails
        AppFixture app;
        // Names keep the device number, gaps included: controllers 0 and 3 give Usb-0 and Usb-3,
        // not Usb-0 and Usb-1.
        QCOMPARE(BoxItems(MainForm()->ComboBox1), (QStringList{"Usb-0", "Usb-3"}));
        QCOMPARE(MainForm()->Memo1->Lines.Lines(), (std::vector<std::string>{"ezusb-0", "ezusb-3"}));
        QCOMPARE(MainForm()->ComboBox1->currentIndex(), 0);
        QCOMPARE(MasterDeviceName(), std::string("ezusb-0"));
        QCOMPARE(QApplication::applicationName(), QString("Vantoro 2-0"));
        QCOMPARE(MainForm()->windowTitle(), QString("Vantoro 2-0"));
        // A controller found at start-up is never greeted by the device timer.
        MainForm()->Timer1Timer();
        QVERIFY(devices.Writes(0).empty());
    }

    void detectDeviceKeepsOrLosesTheChosenPosition() {
        SimulatedDevices devices;
        devices.AddController(2);
        devices.AddController(5);
        AppFixture app;
        ChooseMaster(1);
        QCOMPARE(MasterDeviceName(), std::string("ezusb-5"));
        // The suffix is the position in the box, not the device number: position 1 holds device 5,
        // and the title ends in -1.
        QCOMPARE(QApplication::applicationName(), QString("Vantoro 2-1"));

        // Both still there: the box stays on position 1.
        MainForm()->suiButton1Click();
        QCOMPARE(MainForm()->ComboBox1->currentIndex(), 1);
        QCOMPARE(MasterDeviceName(), std::string("ezusb-5"));

        // Device 2 gone: the one left is chosen, whatever its position was.
        devices.Remove(2);
        MainForm()->suiButton1Click();
        QCOMPARE(BoxItems(MainForm()->ComboBox1), QStringList{"Usb-5"});
        QCOMPARE(MainForm()->ComboBox1->currentIndex(), 0);
        QCOMPARE(MasterDeviceName(), std::string("ezusb-5"));
        // The title changes only with a master choice.
        QCOMPARE(QApplication::applicationName(), QString("Vantoro 2-1"));

        // None left: the base title, the caption keeps its last text, no master.
        devices.Remove(5);
        MainForm()->suiButton1Click();
        QCOMPARE(MainForm()->ComboBox1->count(), 0);
        QCOMPARE(QApplication::applicationName(), QString("Vantoro 2"));
        QCOMPARE(MainForm()->windowTitle(), QString("Vantoro 2-1"));
        QCOMPARE(MasterDeviceName(), std::string());
    }

    void aVanishedPositionLeavesTheBoxWithoutSelection() {
        SimulatedDevices devices;
        devices.AddController(1);
        devices.AddController(4);
        devices.AddController(6);
        AppFixture app;
        ChooseMaster(2);
        devices.Remove(1);
        MainForm()->suiButton1Click();
        QCOMPARE(MainForm()->ComboBox1->count(), 2);
        // Device 6 is still connected, but the new scan keeps the position, not the device: two
        // entries leave positions 0 and 1, so old position 2 selects nothing. Unlike the case with
        // a single controller left, no other one is chosen.
        QCOMPARE(MainForm()->ComboBox1->currentIndex(), -1);
        QCOMPARE(MasterDeviceName(), std::string());
    }

    void masterChoiceFollowsInTheSelectDeviceWindow() {
        SimulatedDevices devices;
        devices.AddController(1);
        devices.AddController(4);
        AppFixture app;
        ChooseMaster(1);
        // The other window's box follows the choice without being touched here.
        QCOMPARE(Form19->ComboBox1->currentIndex(), 1);
        QCOMPARE(MasterDeviceName(), std::string("ezusb-4"));
    }

    void theTimerGreetsANewlyFoundMasterOnce() {
        SimulatedDevices devices;
        AppFixture app;
        QCOMPARE(MainForm()->ComboBox1->count(), 0);
        // Two different values, so the second write shows both which settings it carries and their
        // order.
        OutputSettings.BlankDelay = 44;
        OutputSettings.ScanSpeed = 100;

        // Added after start-up, so it is the timer's scan that finds the controller and greets it.
        devices.AddController(6);
        MainForm()->Timer1Timer();
        QCOMPARE(MasterDeviceName(), std::string("ezusb-6"));
        const auto writes = devices.Writes(6);
        // A failed QCOMPARE leaves the test function, so the indexing below stays within the
        // writes.
        QCOMPARE(writes.size(), size_t(2));
        QCOMPARE(writes[0], (std::vector<uint8_t>{0}));
        QCOMPARE(writes[1], (std::vector<uint8_t>{44, 100}));
        // Listed now: later ticks do nothing.
        MainForm()->Timer1Timer();
        QCOMPARE(devices.Writes(6).size(), size_t(2));
    }

    void aTickThatFindsNothingStillTriesTheWritesHarmlessly() {
        SimulatedDevices devices;
        AppFixture app;
        MainForm()->Timer1Timer();
        QCOMPARE(MasterDeviceName(), std::string());
        QCOMPARE(MainForm()->ComboBox1->count(), 0);
    }

    void closingTheMainWindowDuringAPlayEndsEveryWorkerFirst() {
        SimulatedDevices devices;
        devices.AddController(0);
        AppFixture app;
        std::atomic<bool> sending{false};
        // This job sends one point over and over until a stop is requested, so the play cannot end
        // by itself. The flag tells the test thread that a frame has gone out.
        RegisterPlayJob(PlayJobCode::QuickDrawing, [&sending](const PlayJobContext&) {
            const std::array<uint8_t, 4> point{15, 0, 128, 128};
            while (!StopRequested()) {
                FrameSend(point);
                sending = true;
            }
        });
        // The order matters: BeginPlay gives a ticket or nothing, the worker is created from the
        // ticket, and its job code is set before Resume lets it run.
        auto ticket = Players().BeginPlay();
        QVERIFY(ticket.has_value());
        mythread& worker = Players().CreatePlayThread(*ticket);
        worker.PlayJob = PlayJobCode::QuickDrawing;
        QVERIFY(Players().Resume(worker));
        QTRY_VERIFY(sending.load());

        // Cancel in Picture edit's question cancels the exit: the play goes on untouched.
        Form1->Modified = true;
        // The answer is queued first because the question comes up inside close().
        app.Dialogs().AnswerYesNoCancel(kAnswerCancel);
        QVERIFY(!MainForm()->close());
        QVERIFY(!StopRequested());
        QVERIFY(Players().Running());
        QVERIFY(MainForm()->Timer1->isActive());
        // An earlier total would not show that the worker is still alive, so the test waits for
        // the count to grow past this one.
        const size_t before = devices.Writes(0).size();
        QTRY_VERIFY(devices.Writes(0).size() > before);

        app.Dialogs().AnswerYesNoCancel(kAnswerNo);
        QVERIFY(MainForm()->close());
        QCOMPARE(Players().WorkerCount(), size_t(0));
        QVERIFY(!Players().Running());
        const size_t writes = devices.Writes(0).size();
        QVERIFY(writes > 0);
        // A worker left running would add writes in this time, since its loop sends without a
        // pause.
        QTest::qWait(50);
        QCOMPARE(devices.Writes(0).size(), writes);  // nothing is sent after the close
        // The registered lambda refers to the local flag, so an empty job replaces it before the
        // flag goes out of scope.
        RegisterPlayJob(PlayJobCode::QuickDrawing, {});
    }
};

QTEST_MAIN(TForm15DevicesTest)
#include "TForm15DevicesTest.moc"
