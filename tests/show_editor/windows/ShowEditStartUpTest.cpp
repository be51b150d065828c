// Show Edit within the whole program: the track devices come from the settings file at
// start-up and go back into it when the program is left through Show Edit's System menu.
#include <QTest>

#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "show_editor/windows/TForm8.h"
#include "support/AppFixture.h"

using namespace vantoro;

class ShowEditStartUpTest : public QObject {
    Q_OBJECT

private slots:
    void trackDevicesThroughTheSettingsFile() {
        StringList settings = DefaultSettingsLines();
        settings.Set(SettingsLine::Track1DeviceIndex, "7");
        settings.Set(SettingsLine::Track2DeviceIndex, "-1");
        settings.Set(SettingsLine::Track3DeviceIndex, "300");
        test::AppFixture app({.Settings = settings.Text()});

        QCOMPARE(Form8->ComboBox1->currentIndex(), 7);
        QCOMPARE(Form8->ComboBox2->currentIndex(), -1);
        QCOMPARE(Form8->ComboBox3->currentIndex(), -1);
        QCOMPARE(Form8->Label18->text(), QString("Windows Media Player 9 find noting in regedit"));

        // The operator picks device 3 for track 2, then leaves through System > Exit.
        for (int i = 0; i < 4; ++i) QTest::keyClick(Form8->ComboBox2, Qt::Key_Down);
        QCOMPARE(Form8->ComboBox2->currentText(), QString("usb-3"));
        Form8->X1->trigger();

        const StringList saved = StringList::LoadFromFile(app.Path(kSettingsFileName));
        QCOMPARE(saved[SettingsLine::Track1DeviceIndex], std::string("7"));
        QCOMPARE(saved[SettingsLine::Track2DeviceIndex], std::string("3"));
        QCOMPARE(saved[SettingsLine::Track3DeviceIndex], std::string("-1"));
        QVERIFY(app.Dialogs().Errors().isEmpty());
    }
};

QTEST_MAIN(ShowEditStartUpTest)
#include "ShowEditStartUpTest.moc"
