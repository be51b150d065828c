// The Select device window over simulated controllers in the whole program: master box,
// multi-device output, the extra-device boxes, All and None, Detect Device bringing the
// window up to date, and Reset device with its exact request sequences.
#include <QApplication>
#include <QTest>

#include "app/TForm15.h"
#include "output/play/DeviceTargets.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm19.h"
#include "support/AppFixture.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::SimulatedDevices;

namespace {

QStringList ExtraList() {
    QStringList items;
    for (int i = 0; i < MainForm()->ListBox1->count(); ++i) items << MainForm()->ListBox1->item(i)->text();
    return items;
}

std::vector<std::string> Strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

// Device numbers of the ticked boxes, and of the visible ones.
QList<int> Ticked() {
    QList<int> ticked;
    for (int n = 0; n < TForm19::kDeviceCount; ++n)
        if (Form19->DeviceChecks[size_t(n)]->isChecked()) ticked << n;
    return ticked;
}

QList<int> Shown() {
    QList<int> shown;
    for (int n = 0; n < TForm19::kDeviceCount; ++n)
        if (Form19->DeviceChecks[size_t(n)]->isVisible()) shown << n;
    return shown;
}

void SwitchMultiDevice(bool on) {
    Form19->CheckBox131->setChecked(on);
    Form19->suitempCheckBox131Click();
}

void ClickBox(int n) {
    QCheckBox* box = Form19->DeviceChecks[size_t(n)];
    box->setChecked(!box->isChecked());
    Form19->DeviceCheckClicked(box);
}

// The request lines of a controller without their sequence numbers.
QStringList Requests(const SimulatedDevices& devices, int n) {
    QStringList bodies;
    for (const auto& r : devices.Requests(n)) bodies << QString::fromStdString(r.Line.substr(r.Line.find(' ') + 1));
    return bodies;
}

}  // namespace

class SelectDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void allTicksEveryFoundControllerAndListsAllButTheMaster_data() {
        QTest::addColumn<QList<int>>("controllers");
        QTest::addColumn<QStringList>("extras");
        QTest::newRow("0 1 2") << QList<int>{0, 1, 2} << QStringList{"Usb-1", "Usb-2"};
        QTest::newRow("3 7") << QList<int>{3, 7} << QStringList{"Usb-7"};
    }

    void allTicksEveryFoundControllerAndListsAllButTheMaster() {
        QFETCH(QList<int>, controllers);
        QFETCH(QStringList, extras);
        SimulatedDevices devices;
        for (int n : controllers) devices.AddController(n);
        AppFixture app;
        Form19->show();
        Form19->FormActivate();
        QVERIFY(Form19->CheckBox131->isEnabled());
        SwitchMultiDevice(true);
        QCOMPARE(int(MultiDevice), 1);
        QCOMPARE(Shown(), controllers);
        QVERIFY(Form19->suiButton2->isVisible());
        QCOMPARE(Ticked(), QList<int>{controllers.front()});  // the master

        Form19->suiButton2Click();
        QCOMPARE(Ticked(), controllers);
        QCOMPARE(ExtraList(), extras);
        QCOMPARE(SlaveDevices(), Strings(extras));

        // None unticks all but the master and empties the list.
        Form19->suiButton3Click();
        QCOMPARE(Ticked(), QList<int>{controllers.front()});
        QCOMPARE(ExtraList(), QStringList{});
        QVERIFY(SlaveDevices().empty());

        // Off: the boxes go, the list and the flag follow the switch only.
        Form19->suiButton2Click();
        SwitchMultiDevice(false);
        QCOMPARE(int(MultiDevice), 0);
        QCOMPARE(Shown(), QList<int>{});
        QVERIFY(!Form19->suiButton2->isVisible());
        QCOMPARE(ExtraList(), extras);
    }

    void deviceBoxesEditTheListButTheMastersBoxDoesNot() {
        SimulatedDevices devices;
        for (int n : {0, 1, 2}) devices.AddController(n);
        AppFixture app;
        Form19->show();
        SwitchMultiDevice(true);
        ClickBox(2);
        ClickBox(1);
        ClickBox(2);
        ClickBox(2);
        QCOMPARE(ExtraList(), (QStringList{"Usb-1", "Usb-2"}));
        // The master's own box toggles its tick and leaves the list alone.
        ClickBox(0);
        QVERIFY(!Form19->DeviceChecks[0]->isChecked());
        QCOMPARE(ExtraList(), (QStringList{"Usb-1", "Usb-2"}));
        QCOMPARE(SlaveDevices(), (std::vector<std::string>{"Usb-1", "Usb-2"}));
        ClickBox(1);
        QCOMPARE(SlaveDevices(), std::vector<std::string>{"Usb-2"});
    }

    void aMasterChosenHereLeavesTheListAndRetitles() {
        SimulatedDevices devices;
        for (int n : {0, 1, 2}) devices.AddController(n);
        AppFixture app;
        Form19->show();
        Form19->FormActivate();
        SwitchMultiDevice(true);
        Form19->suiButton2Click();
        Form19->ComboBox1->setCurrentIndex(2);
        Form19->suitempComboBox1Change();
        QCOMPARE(MainForm()->ComboBox1->currentIndex(), 2);
        QCOMPARE(MasterDeviceName(), std::string("ezusb-2"));
        QCOMPARE(QApplication::applicationName(), QString("Vantoro 2-2"));
        QCOMPARE(MainForm()->windowTitle(), QString("Vantoro 2-2"));
        // The former master keeps its tick and does not join the list.
        QCOMPARE(ExtraList(), QStringList{"Usb-1"});
        QCOMPARE(Ticked(), (QList<int>{0, 1, 2}));
    }

    void detectDeviceDropsExtrasNotFoundAgain() {
        SimulatedDevices devices;
        for (int n : {0, 1, 2}) devices.AddController(n);
        AppFixture app;
        Form19->show();
        SwitchMultiDevice(true);
        ClickBox(1);
        ClickBox(2);
        devices.Remove(1);
        MainForm()->suiButton1Click();
        QCOMPARE(ExtraList(), QStringList{"Usb-2"});
        QCOMPARE(SlaveDevices(), std::vector<std::string>{"Usb-2"});
        // Box 2 is the only ticked box beside the master's; box 1 is no longer shown.
        QCOMPARE(Ticked(), (QList<int>{0, 2}));
        QCOMPARE(Shown(), (QList<int>{0, 2}));
        QCOMPARE(int(MultiDevice), 1);
        QVERIFY(Form19->CheckBox131->isEnabled());
        QCOMPARE(Form19->ComboBox1->count(), 2);
        QCOMPARE(Form19->ComboBox1->currentIndex(), 0);

        // Down to one controller: multi-device goes off and cannot be switched on.
        devices.Remove(2);
        MainForm()->suiButton1Click();
        QCOMPARE(int(MultiDevice), 0);
        QVERIFY(!Form19->CheckBox131->isEnabled());
        QVERIFY(Form19->CheckBox131->isChecked());
        QCOMPARE(Shown(), QList<int>{});
        QCOMPARE(ExtraList(), QStringList{});
    }

    void aFrameReachesTheExtraDevicesAfterDetectDevice() {
        SimulatedDevices devices;
        devices.AddController(0);
        AppFixture app;
        QVERIFY(!Form19->CheckBox131->isEnabled());
        devices.AddController(4);
        MainForm()->suiButton1Click();
        QVERIFY(Form19->CheckBox131->isEnabled());
        Form19->show();
        Form19->FormActivate();
        SwitchMultiDevice(true);
        Form19->suiButton2Click();
        const std::array<uint8_t, 4> point{15, 0, 10, 20};
        QVERIFY(FrameSend(point));
        QCOMPARE(devices.Writes(0).back(), (std::vector<uint8_t>{15, 0, 10, 20}));
        QCOMPARE(devices.Writes(4).back(), (std::vector<uint8_t>{15, 0, 10, 20}));
        SwitchMultiDevice(false);
    }

    void resetAbortsThePipesAndResetsEachDevice() {
        SimulatedDevices devices;
        for (int n : {0, 1, 2}) devices.AddController(n);
        AppFixture app;
        Form19->show();
        Form19->FormActivate();
        const QStringList reset{"V a000927f000001000001", "V a000927f000001000000"};
        for (int n : {0, 1, 2}) devices.ClearLog(n);  // the scan's descriptor requests

        // Multi-device off: the master alone, pipes 1, 3 and 5.
        Form19->suitempBitBtn2Click();
        QCOMPARE(Requests(devices, 0), (QStringList{"A 1", "A 3", "A 5"} + reset));
        QVERIFY(Requests(devices, 1).isEmpty());

        // On, with the extra devices 2 and 1 in that order: pipes 1, 2 and 3 each.
        for (int n : {0, 1, 2}) devices.ClearLog(n);
        SwitchMultiDevice(true);
        ClickBox(2);
        ClickBox(1);
        Form19->suitempBitBtn2Click();
        QCOMPARE(Requests(devices, 0), (QStringList{"A 1", "A 3", "A 5"} + reset));
        QCOMPARE(Requests(devices, 1), (QStringList{"A 1", "A 2", "A 3"} + reset));
        QCOMPARE(Requests(devices, 2), (QStringList{"A 1", "A 2", "A 3"} + reset));
        QVERIFY(devices.Requests(2).front().Seq < devices.Requests(1).front().Seq);
        QVERIFY(devices.Requests(0).back().Seq < devices.Requests(2).front().Seq);
        QVERIFY(app.Dialogs().Messages().isEmpty());

        // Controllers that do not answer: one message each, in order, each shown before the
        // next device is reset.
        devices.Remove(0);
        devices.Remove(1);
        devices.ClearLog(2);
        QList<qsizetype> extraRequestsAtMessage;
        app.Dialogs().OnShown([&](const ScriptedDialogs::Record&) { extraRequestsAtMessage << Requests(devices, 2).size(); });
        Form19->suitempBitBtn2Click();
        app.Dialogs().OnShown({});
        QCOMPARE(app.Dialogs().Messages(), (QStringList{"Failed to reset Usb-0", "Failed to reset Usb-1"}));
        QCOMPARE(extraRequestsAtMessage, (QList<qsizetype>{0, 5}));
        SwitchMultiDevice(false);
    }

    void okHidesTheWindow() {
        SimulatedDevices devices;
        AppFixture app;
        Form19->show();
        Form19->suiButton1Click();
        QVERIFY(!Form19->isVisible());
    }
};

QTEST_MAIN(SelectDeviceTest)
#include "SelectDeviceTest.moc"
