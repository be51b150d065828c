// The Setting window's create handler: settings lines 13 to 43 into the output settings.
#include <QtTest>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "support/MainWindowStub.h"
#include "platform/Errors.h"

using namespace vantoro;

namespace {

// The output setting that a settings line goes into.
int32_t SettingOfLine(int line) {
    // The fields are read through a reference at the moment of the call, so the function has to be
    // called after FormCreate to see what it stored. Every field widens to int32_t, which lets
    // byte-sized and wider settings share one expected column.
    const OutputSettingsT& s = OutputSettings;
    switch (line) {
        case SettingsLine::OffsetX: return s.OffsetX;
        case SettingsLine::OffsetY: return s.OffsetY;
        case SettingsLine::LocateAngle: return s.LocateAngle;
        case SettingsLine::ScanSpeed: return s.ScanSpeed;
        case SettingsLine::SizeX: return s.SizeX;
        case SettingsLine::SizeY: return s.SizeY;
        case SettingsLine::BlankDelay: return s.BlankDelay;
        case SettingsLine::PipeNumber: return s.PipeNumber;
        case SettingsLine::IldaFrameInterval: return s.IldaFrameInterval;
        case SettingsLine::TextLargeSize: return s.TextLargeSize;
        case SettingsLine::QuickTextLargeSize: return s.QuickTextLargeSize;
        case SettingsLine::RedDepth: return s.RedDepth;
        case SettingsLine::GreenDepth: return s.GreenDepth;
        case SettingsLine::BlueDepth: return s.BlueDepth;
        case SettingsLine::Brightness: return s.Brightness;
    }
    // No row of the table expects this value, so a line without a case above fails its comparison
    // instead of passing by chance.
    return -12345;
}

}  // namespace

// One pair of windows serves the whole class, and OutputSettings is shared too, so each test sets
// up the lines and fields it checks.
class TForm13Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The stub comes first because FormCreate takes its settings lines from Form15->Memo2;
        // cleanupTestCase deletes the two in the reverse order.
        Form15 = new test::MainWindowStub;
        Form13 = new TForm13;
    }

    void cleanupTestCase() {
        delete Form13;
        delete Form15;
    }

    void createReadsOutputSettings_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("setting");
        QTest::newRow("offset x, negative") << 13 << -40 << -40;
        QTest::newRow("offset y") << 15 << 300 << 300;
        QTest::newRow("locate angle") << 17 << 90 << 90;
        // 356 - 256 = 100: the value is cut to eight bits, not limited to 255.
        QTest::newRow("scan speed keeps the low byte") << 19 << 356 << 100;
        QTest::newRow("scan speed in range") << 19 << 230 << 230;
        QTest::newRow("size x") << 21 << 30 << 30;
        QTest::newRow("size y") << 23 << 10 << 10;
        // 300 - 256 = 44, while the same 300 stored for offset y above stays whole.
        QTest::newRow("blank delay keeps the low byte") << 25 << 300 << 44;
        QTest::newRow("pipe number -1 is byte 255") << 27 << -1 << 255;
        QTest::newRow("ILDA frame interval") << 29 << 1000 << 1000;
        QTest::newRow("text large size") << 31 << 1 << 1;
        QTest::newRow("quick text large size") << 33 << 1 << 1;
        QTest::newRow("quick text small size") << 33 << 0 << 0;
        QTest::newRow("red depth keeps the low byte") << 37 << 456 << 200;
        QTest::newRow("green depth") << 39 << 0 << 0;
        // 255 already fits in a byte, so the low byte alone would leave it unchanged; the 200
        // comes from the slider's upper limit.
        QTest::newRow("blue depth, brought into its slider's range") << 41 << 255 << 200;
        // -256 is a whole multiple of 256, so its low byte is 0.
        QTest::newRow("brightness -256 is byte 0") << 43 << -256 << 0;
    }

    void createReadsOutputSettings() {
        QFETCH(int, line);
        QFETCH(int, stored);
        QFETCH(int, setting);
        // Starting from the default lines keeps every other line readable, so only the line under
        // test can change the outcome.
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, line, stored);
        Form15->Memo2->Lines = lines;
        // The owner and the label get values that differ from the expected ones, so the checks
        // below prove that FormCreate resets both.
        Form13->SettingsOwner = 3;
        Form13->Label50->setText("old");

        Form13->FormCreate();

        QCOMPARE(SettingOfLine(line), setting);
        QCOMPARE(Form13->SettingsOwner, -1);
        QVERIFY(Form13->Label50->text().isEmpty());
    }

    void mediaPlayerPathIsTakenAsText() {
        StringList lines = DefaultSettingsLines();
        // A path with GBK bytes and a backslash, as an older settings file may hold it.
        const std::string path = "C:\\\xb2\xa5\xb7\xc5\xc6\xf7\\mplayer 2.exe";
        // SettingOfLine returns numbers only, so the path is compared here, as a std::string, byte
        // for byte and without any conversion of its text.
        SetSettingsLine(lines, SettingsLine::MediaPlayerPath, path);
        Form15->Memo2->Lines = lines;
        Form13->FormCreate();
        QCOMPARE(OutputSettings.MediaPlayerPath, path);
    }

    void anUnreadableLineStopsTheReading() {
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, SettingsLine::SizeY, 7);
        // The middle character is the letter O, not a zero, so the conversion to a number throws.
        SetSettingsLine(lines, SettingsLine::BlankDelay, "1O0");
        // A known value beforehand shows that the failed line left the setting alone. SizeY keeps
        // its new 7, so a failed read leaves the settings partly updated.
        OutputSettings.BlankDelay = 9;
        QVERIFY_THROWS_EXCEPTION(ConvertError, TForm13::ReadSettingsLines(lines));
        QCOMPARE(OutputSettings.SizeY.load(), 7);          // read before the bad line
        QCOMPARE(OutputSettings.BlankDelay.load(), uint8_t{9});  // not reached
    }

    void layoutStartValues() {
        QCOMPARE(Form13->windowTitle(), QStringLiteral("Setting"));
        QCOMPARE(Form13->size(), QSize(928, 563));
        struct Range {
            QSlider* slider;
            int low, high, start;
        };
        // QSlider keeps its value within its range, so each start has to lie between low and high;
        // TrackBar1, with a low of 2, cannot start at 0.
        for (const Range& r : {Range{Form13->TrackBar6, 20, 250, 150}, Range{Form13->TrackBar7, 0, 255, 100},
                               Range{Form13->suiTrackBar1, 0, 40, 20}, Range{Form13->suiTrackBar2, 0, 40, 20},
                               Range{Form13->suiTrackBar3, 0, 360, 0}, Range{Form13->TrackBar1, 2, 1000, 2},
                               Range{Form13->suiTrackBar4, 0, 200, 100}, Range{Form13->suiTrackBar7, 0, 200, 100}}) {
            QCOMPARE(r.slider->minimum(), r.low);
            QCOMPARE(r.slider->maximum(), r.high);
            QCOMPARE(r.slider->value(), r.start);
        }
        QCOMPARE(Form13->Image2->pixmap().size(), QSize(256, 256));
        QCOMPARE(Form13->Timer1->interval(), 90);
        // The interval is set without the timer being started.
        QVERIFY(!Form13->Timer1->isActive());
        QVERIFY(Form13->ToolButton5->isCheckable());
        QVERIFY(!Form13->ToolButton1->isCheckable());
    }
};

QTEST_MAIN(TForm13Test)
#include "TForm13Test.moc"
