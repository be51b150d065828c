// The main window's controller scan and device timer over the libusb backend and the real
// libusb, against controllers emulated by umockdev (run under umockdev-wrapper).
#include <QApplication>
#include <QTest>

#include <memory>

#include "app/TForm15.h"
#include "core/settings/OutputSettings.h"
#include "output/devices/DeviceBackend.h"
#include "output/devices/DeviceScan.h"
#include "output/devices/LibusbCalls.h"
#include "output/devices/UsbBackend.h"
#include "output/play/DeviceTargets.h"
#include "support/AppFixture.h"
#include "usb/EmulatedUsb.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::EmulatedUsb;
using vantoro::test::UsbTransfer;

namespace {

QStringList BoxItems(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// True once libusb has taken the uevents and a backend of its own numbers `count` controllers.
bool LibusbSees(int count) {
    return EmulatedUsb::WaitUntil([count] {
        UsbBackend probe(MakeLibusbCalls());
        for (int number = 0; number < count; ++number)
            if (!probe.Open(number)) return false;
        return !probe.Open(count);
    });
}

}  // namespace

class TForm15UsbTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (!usb().Usable()) QSKIP(qPrintable("USB emulation unavailable: " + QString::fromStdString(usb().WhyUnusable())));
        usb().ClearTransfers();
        // Each test is a new run of the program: numbers start again at 0.
        SetDeviceBackend(std::make_shared<UsbBackend>(MakeLibusbCalls()));
    }

    void cleanup() {
        SetDeviceBackend(nullptr);
        if (!usb().Usable()) return;
        usb().UnplugAll();
        QVERIFY(LibusbSees(0));
    }

    void startUpListsTheControllersInPortOrder() {
        usb().Plug(4);
        usb().Plug(1, 0x04B4, 0x8613);  // another vendor's device
        usb().Plug(2);
        QVERIFY(LibusbSees(2));
        AppFixture app;
        QCOMPARE(BoxItems(MainForm()->ComboBox1), (QStringList{"Usb-0", "Usb-1"}));
        QCOMPARE(MasterDeviceName(), std::string("ezusb-0"));
        // A controller found at start-up is never greeted by the device timer.
        MainForm()->Timer1Timer();
        QVERIFY(usb().Transfers(2).empty());
        QVERIFY(usb().Transfers(4).empty());
    }

    void aControllerPluggedInWhileRunningIsFoundAndGreetedByTheDeviceTimer() {
        AppFixture app;
        QCOMPARE(MainForm()->ComboBox1->count(), 0);
        QVERIFY(MainForm()->Timer1->isActive());
        OutputSettings.BlankDelay = 44;
        OutputSettings.ScanSpeed = 100;
        OutputSettings.PipeNumber = 1;

        // Plugged in: libusb learns of it by the "add" uevent, and the timer's next tick finds
        // it, makes it the master and greets it.
        usb().Plug(3);
        QTRY_COMPARE_WITH_TIMEOUT(MasterDeviceName(), std::string("ezusb-0"), 10000);
        QCOMPARE(BoxItems(MainForm()->ComboBox1), QStringList{"Usb-0"});
        const std::vector<UsbTransfer> greeting{{.Kind = 'B', .Endpoint = 0x06, .Bytes = {0}},
                                                {.Kind = 'B', .Endpoint = 0x06, .Bytes = {44, 100}}};
        QTRY_COMPARE(usb().Transfers(3), greeting);
        // Listed now: later ticks do nothing.
        MainForm()->Timer1Timer();
        QCOMPARE(usb().Transfers(3), greeting);
    }

private:
    static EmulatedUsb& usb() { return EmulatedUsb::Get(); }
};

QTEST_MAIN(TForm15UsbTest)
#include "TForm15UsbTest.moc"
