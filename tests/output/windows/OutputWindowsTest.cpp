// Select device, the Play window and the serial download window at creation.
#include <QtTest>

#include "output/windows/MainWindow.h"
#include "support/MainWindowStub.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm19.h"
#include "output/windows/TForm21.h"
#include "output/windows/TForm7.h"

using namespace vantoro;

// Creates three output windows and compares their widgets with fixed expectations, without
// starting a play or a download. The main window stub in Form15 lives for the whole run, because
// TForm19's FormCreate copies the device list and the selection from its ComboBox1. The first case
// also passes state through the global MultiDevice: it sets it before creation, reads it after and
// puts it back to 0 for the cases that follow. TForm21 gets its FormCreate called by hand, while
// TForm7 is checked straight from its constructor.
class OutputWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Form15 = new test::MainWindowStub; }
    void cleanupTestCase() { delete Form15; }

    void selectDeviceCopiesTheMasterBox_data() {
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("master");
        QTest::addColumn<bool>("multiDeviceEnabled");
        QTest::addColumn<int>("multiDevice");  // MultiDevice after creation, from 1
        QTest::newRow("two controllers") << QStringList{"Usb-0", "Usb-3"} << 1 << true << 1;
        QTest::newRow("one controller") << QStringList{"Usb-2"} << 0 << false << 0;
        QTest::newRow("none") << QStringList{} << -1 << false << 0;
    }

    void selectDeviceCopiesTheMasterBox() {
        QFETCH(QStringList, found);
        QFETCH(int, master);
        QFETCH(bool, multiDeviceEnabled);
        QFETCH(int, multiDevice);
        Form15->ComboBox1->clear();
        Form15->ComboBox1->addItems(found);
        Form15->ComboBox1->setCurrentIndex(master);
        // Starts at 1 so that both results can be seen: with two controllers the 1 survives
        // creation, with one or none FormCreate has to turn it to 0.
        MultiDevice = 1;

        TForm19 window;
        // A child of a hidden window reports isVisible() as false whatever its own state is, so
        // the window is shown first. Without this the visibility checks below would pass for
        // nothing.
        window.show();
        window.FormCreate();

        QStringList copied;
        for (int i = 0; i < window.ComboBox1->count(); ++i) copied << window.ComboBox1->itemText(i);
        QCOMPARE(copied, found);
        QCOMPARE(window.ComboBox1->currentIndex(), master);
        QCOMPARE(window.CheckBox131->isEnabled(), multiDeviceEnabled);
        QCOMPARE(int(MultiDevice), multiDevice);
        for (QCheckBox* box : window.DeviceChecks) QVERIFY(!box->isVisible());
        QVERIFY(!window.suiButton2->isVisible());
        QVERIFY(!window.suiButton3->isVisible());
        MultiDevice = 0;
    }

    void deviceBoxesStandInEightColumnsOfSixteen() {
        TForm19 window;
        QCOMPARE(window.size(), QSize(512, 385));
        // The numbers sit at the column edges: 15 ends the first column and 16 starts the second.
        // Box 63 is in column 3, row 15, so it stands at x = 13 + 61 * 3 = 196 and y = 52 + 17 *
        // 15 = 307.
        for (int n : {0, 15, 16, 63, 127}) {
            QCheckBox* box = window.DeviceChecks[size_t(n)];
            QVERIFY(box);
            QCOMPARE(box->objectName(), QStringLiteral("CheckBox%1").arg(n));
            QCOMPARE(box->text(), QStringLiteral("Usb-%1").arg(n));
            QCOMPARE(box->geometry().topLeft(), QPoint(13 + 61 * (n / 16), 52 + 17 * (n % 16)));
        }
    }

    void playWindowHasNoOwnerAndABlackPreview() {
        TForm21 window;
        // Any value but -1 will do here; it shows that FormCreate itself clears the owner.
        window.PlayOwner = 4;
        window.FormCreate();
        QCOMPARE(window.windowTitle(), QStringLiteral("Play"));
        QCOMPARE(window.PlayOwner, -1);
        const QImage preview = window.Image1->pixmap().toImage();
        QCOMPARE(preview.size(), QSize(256, 256));
        QCOMPARE(preview.pixelColor(200, 30), QColor(Qt::black));
        for (QToolButton* toggle : {window.ToolButton5, window.ToolButton9, window.ToolButton3,
                                    window.ToolButton10})
            QVERIFY(toggle->isCheckable());
    }

    void serialWindowOffersFivePorts() {
        TForm7 window;
        QCOMPARE(window.windowTitle(), QStringLiteral("下载文件至灯内存储器"));
        QCOMPARE(window.ComboBox1->count(), 5);
        QCOMPARE(window.ComboBox1->itemText(0), QStringLiteral("Com1"));
        QCOMPARE(window.ComboBox1->itemText(4), QStringLiteral("Com5"));
        QCOMPARE(window.ComboBox1->currentIndex(), 0);
        QCOMPARE(window.Timer1->interval(), 1000);
        // The interval is set at creation but the timer stays stopped, as there is no reply to
        // wait for until a download begins.
        QVERIFY(!window.Timer1->isActive());
        QVERIFY(!window.DownloadBusy);
    }
};

QTEST_MAIN(OutputWindowsTest)
#include "OutputWindowsTest.moc"
