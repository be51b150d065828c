// The Setting window at work: sliders and their clamps, the offset pad, the media player
// path, the play toolbar and its Play relay, the colour palette and the live preview.
#include <QMouseEvent>
#include <QTest>
#include <array>
#include <climits>
#include <filesystem>
#include <memory>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "live_play/QuickPlay2State.h"
#include "live_play/QuickPlayState.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/play/MusicPlayer.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "platform/FileIO.h"
#include "platform/Process.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/Silently.h"
#include "segment_editor/SegmentEditState.h"
#include "show_editor/ShowEditState.h"
#include "support/AppFixture.h"
#include "support/PlayToggleButtons.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using namespace vantoro::test;

namespace {

// The output setting of a name as the tables give it.
int32_t Setting(const QString& name) {
    // Byte settings such as ScanSpeed widen to int32_t on return, so the data tables can hold the
    // expected values of all settings as plain ints.
    const OutputSettingsT& s = OutputSettings;
    if (name == "ScanSpeed") return s.ScanSpeed;
    if (name == "BlankDelay") return s.BlankDelay;
    if (name == "SizeX") return s.SizeX;
    if (name == "SizeY") return s.SizeY;
    if (name == "LocateAngle") return s.LocateAngle;
    if (name == "IldaFrameInterval") return s.IldaFrameInterval;
    if (name == "RedDepth") return s.RedDepth;
    if (name == "GreenDepth") return s.GreenDepth;
    if (name == "BlueDepth") return s.BlueDepth;
    if (name == "Brightness") return s.Brightness;
    // Ends the whole run, so a misspelt name in a data row cannot pass as some default value.
    qFatal("unknown setting %s", qPrintable(name));
}

// Finds the slider by its object name, which lets the data tables name widgets as text. Form13 has
// to exist, so it is called from within a case and not while the tables are built.
QSlider* Slider(const char* name) {
    QSlider* slider = Form13->findChild<QSlider*>(name);
    if (!slider) qFatal("no slider %s", name);
    return slider;
}

QString LabelText(const char* name) {
    QLabel* label = Form13->findChild<QLabel*>(name);
    if (!label) qFatal("no label %s", name);
    return label->text();
}

// Delivers the event directly and synchronously, so its effect can be checked on the next line.
// The point may lie outside the widget, which the drag case uses. A move names no button of its
// own, as Qt expects; what is pressed during it is told by `held` alone, and a release passes
// NoButton there.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}


// Writes the flags directly, past the buttons, so a case can make flags and buttons disagree
// before the click it tests.
void SetFlags(PlayToggles t) {
    LoopPlay = t.Loop ? 1 : 0;
    InvertX = t.Invert ? 1 : 0;
    InvertY = t.Vert ? 1 : 0;
    PausePlay = t.Pause ? 1 : 0;
}

// A mixed pattern, so each of the four copies is seen on its own, and its opposite.
constexpr PlayToggles kToolbar{true, false, true, true};
// Differs from kToolbar in each of its values, so a flag or button that was not copied cannot
// match by chance.
constexpr PlayToggles kOpposite{false, true, false, false};

}  // namespace

// Each case gets its own AppFixture and works on the global windows. Cases about loaded values
// edit a copy of the default settings lines and pass them through CreateWith; cases about the
// operator's actions move sliders, click or send mouse events, then compare OutputSettings, the
// labels and the play flags. Owner plays are registered in a global table, so cleanup has to empty
// it.
class TForm13BehaviourTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> app;

    // Runs the create handler again over `lines`.
    static void CreateWith(const StringList& lines) {
        // FormCreate reads its values from this memo, so the lines have to be in place before it
        // is called.
        Form15->Memo2->Lines = lines;
        Form13->FormCreate();
    }

private slots:
    void init() { app = std::make_unique<AppFixture>(); }

    void cleanup() {
        // The registered lambdas capture locals of the finished case by reference. They are
        // dropped before the fixture goes, so that no later Play can call into variables that are
        // gone.
        for (int32_t owner = 0; owner < PlayOwner::Count; ++owner) SetOwnerPlay(owner, {});
        app.reset();
    }

    // --- Sliders ---------------------------------------------------------------------------

    // Every loaded value is brought into its slider's range, also where the slider already
    // stands at the end the value is clamped to, so its change would not move it.
    void creationClampsEveryValueToItsSlider_data() {
        // This is the index of the value in the settings lines, so these rows are tied to the
        // layout of the settings file.
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // The scan slider runs against its setting: position = 250 - ScanSpeed, and the label
        // shows position * 240. A stored 240 would give position 10, below the slider's lowest 20,
        // so the setting is brought back to 250 - 20 = 230 and the label to 20 * 240 = 4800. A
        // stored 100 gives 150 and 36000.
        QTest::newRow("scan speed 240 -> lowest rate") << 19 << 240 << "TrackBar6" << 20 << "ScanSpeed" << 230 << "Label6" << "4800";
        QTest::newRow("scan speed 255 -> lowest rate") << 19 << 255 << "TrackBar6" << 20 << "ScanSpeed" << 230 << "Label6" << "4800";
        QTest::newRow("scan speed 100") << 19 << 100 << "TrackBar6" << 150 << "ScanSpeed" << 100 << "Label6" << "36000";
        QTest::newRow("scan speed 0 -> highest rate") << 19 << 0 << "TrackBar6" << 250 << "ScanSpeed" << 0 << "Label6" << "60000";
        // 0, 1 and a negative number all end at the lower limit 2, and a large one at 1000. The
        // setting has to follow the slider, or the plays would run with an interval that the
        // window does not show.
        QTest::newRow("ILDA interval 0 -> 2 ms") << 29 << 0 << "TrackBar1" << 2 << "IldaFrameInterval" << 2 << "Label19" << "2";
        QTest::newRow("ILDA interval 1 -> 2 ms") << 29 << 1 << "TrackBar1" << 2 << "IldaFrameInterval" << 2 << "Label19" << "2";
        QTest::newRow("ILDA interval -40 -> 2 ms") << 29 << -40 << "TrackBar1" << 2 << "IldaFrameInterval" << 2 << "Label19" << "2";
        QTest::newRow("ILDA interval 5000 -> 1000 ms") << 29 << 5000 << "TrackBar1" << 1000 << "IldaFrameInterval" << 1000 << "Label19" << "1000";
        QTest::newRow("ILDA interval 40") << 29 << 40 << "TrackBar1" << 40 << "IldaFrameInterval" << 40 << "Label19" << "40";
        QTest::newRow("angle -30 -> 0") << 17 << -30 << "suiTrackBar3" << 0 << "LocateAngle" << 0 << "Label14" << "0";
        QTest::newRow("angle 400 -> 360") << 17 << 400 << "suiTrackBar3" << 360 << "LocateAngle" << 360 << "Label14" << "360";
        QTest::newRow("size x 50 -> 40") << 21 << 50 << "suiTrackBar1" << 40 << "SizeX" << 40 << "Label9" << "40";
        QTest::newRow("size y -3 -> 0") << 23 << -3 << "suiTrackBar2" << 0 << "SizeY" << 0 << "Label13" << "0";
        QTest::newRow("red depth 250 -> 200") << 37 << 250 << "suiTrackBar4" << 200 << "RedDepth" << 200 << "Label27" << "200";
        QTest::newRow("green depth 0") << 39 << 0 << "suiTrackBar5" << 0 << "GreenDepth" << 0 << "Label32" << "0";
        QTest::newRow("blue depth 255 -> 200") << 41 << 255 << "suiTrackBar6" << 200 << "BlueDepth" << 200 << "Label33" << "200";
        // Brightness is cut to a byte before it meets the slider: 356 - 256 = 100, which is in
        // range. Clamping first would have given the slider's upper end instead.
        QTest::newRow("brightness 356 is byte 100") << 43 << 356 << "suiTrackBar7" << 100 << "Brightness" << 100 << "Label37" << "100";
    }
    void creationClampsEveryValueToItsSlider() {
        QFETCH(int, line);
        QFETCH(int, stored);
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, line, stored);
        // The slider already stands where the value is clamped to.
        SetSliderPosition(Slider(qPrintable(slider)), position);
        CreateWith(lines);
        QCOMPARE(Slider(qPrintable(slider))->value(), position);
        // Compared apart from the slider, because the two can differ: for ScanSpeed, position 20
        // stands for the value 230. For a slider that was already in place no change signal comes,
        // so creation has to write the setting and the label itself.
        QCOMPARE(Setting(setting), value);
        QCOMPARE(LabelText(qPrintable(label)), shown);
    }

    // The program started over a settings file whose ILDA frame interval is 0 runs with 2 ms.
    void startUpNeverKeepsAZeroIldaInterval() {
        // The old fixture has to be gone first. The assignment below alone would build the new one
        // while the old one still lives, and both would work on the same global windows and
        // settings.
        app.reset();
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, SettingsLine::IldaFrameInterval, 0);
        SetSettingsInt(lines, SettingsLine::LocateAngle, -90);
        AppFixture::Options options;
        options.Settings = lines.Text();
        app = std::make_unique<AppFixture>(options);
        QCOMPARE(OutputSettings.IldaFrameInterval.load(), 2);
        QCOMPARE(OutputSettings.LocateAngle.load(), 0);
        // Correcting the values is silent: the start shows no error dialog.
        QVERIFY(app->Dialogs().Errors().isEmpty());
    }

    // FormCreate reads the lines in order and throws at the first that is not a number. What was
    // read before stays in OutputSettings, while the sliders, which are set after the reading,
    // keep their old positions.
    void anUnreadableLineStopsCreationWithTheSlidersUnset() {
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, SettingsLine::LocateAngle, 90);
        SetSettingsLine(lines, SettingsLine::SizeX, "x");
        // Put at 0, away from the stored 90, so that a slider set after all would be noticed.
        SetSliderPosition(Form13->suiTrackBar3, 0);
        Form15->Memo2->Lines = lines;
        // RunGuarded catches the exception, hands its text to the dialogs and returns false;
        // called without it, the exception would leave the test function.
        QVERIFY(!RunGuarded([] { Form13->FormCreate(); }));
        QCOMPARE(app->Dialogs().Errors().size(), 1);
        QCOMPARE(OutputSettings.LocateAngle.load(), 90);  // read before the failing line
        QCOMPARE(Form13->suiTrackBar3->value(), 0);       // the sliders were not reached
    }

    void activationShowsValuesOtherWindowsChanged() {
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, SettingsLine::BlankDelay, 300);
        CreateWith(lines);
        // The setting is a byte, so 300 is kept as 300 - 256 = 44. That is what the slider and its
        // label have to show after activation, not the 300 of the file.
        QCOMPARE(OutputSettings.BlankDelay.load(), uint8_t{44});
        OutputSettings.ScanSpeed = 50;  // as Picture edit's scan-rate slider writes it
        // Stands for a drag whose release did not reach the window; activation has to end it.
        Form13->PadDragging = true;
        Form13->FormActivate();
        QCOMPARE(Form13->TrackBar7->value(), 44);
        QCOMPARE(Form13->Label41->text(), QString("44"));
        QCOMPARE(Form13->TrackBar6->value(), 200);
        QCOMPARE(Form13->Label6->text(), QString("48000"));
        // Slider position 200 maps back to 250 - 200 = 50, so showing the value does not change
        // it.
        QCOMPARE(OutputSettings.ScanSpeed.load(), uint8_t{50});
        QVERIFY(!Form13->PadDragging);
        QVERIFY(Form13->Timer1->isActive());
        // 90 ms later the pad is drawn once, with the marker of the stored offsets.
        Form13->PadX = 40;
        // Set after activation while the timer is still running: the picture is drawn from the
        // position at the tick, not from the one at activation.
        Form13->PadY = 60;
        // Runs the event loop while it waits, which the timer needs in order to fire. The timer
        // being stopped afterwards shows that it fires once per activation.
        QTRY_VERIFY(!Form13->Timer1->isActive());
        const QImage pad = Form13->Image1->pixmap().toImage();
        QCOMPARE(pad.size(), QSize(255, 255));
        // The marker is a circle of radius 3 around (40, 60), so (43, 60) lies on its rim.
        QCOMPARE(pad.pixelColor(43, 60), QColor(255, 0, 0));
    }

    void movingASliderWritesItsSetting_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // Position 100 writes 250 - 100 = 150 and shows 100 * 240 = 24000. The other rows write
        // the position unchanged.
        QTest::newRow("scan rate") << "TrackBar6" << 100 << "ScanSpeed" << 150 << "Label6" << "24000";
        QTest::newRow("blank delay") << "TrackBar7" << 255 << "BlankDelay" << 255 << "Label41" << "255";
        QTest::newRow("horizontal size") << "suiTrackBar1" << 7 << "SizeX" << 7 << "Label9" << "7";
        QTest::newRow("vertical size") << "suiTrackBar2" << 33 << "SizeY" << 33 << "Label13" << "33";
        QTest::newRow("angle") << "suiTrackBar3" << 270 << "LocateAngle" << 270 << "Label14" << "270";
        QTest::newRow("ILDA interval") << "TrackBar1" << 25 << "IldaFrameInterval" << 25 << "Label19" << "25";
        QTest::newRow("red") << "suiTrackBar4" << 150 << "RedDepth" << 150 << "Label27" << "150";
        QTest::newRow("green") << "suiTrackBar5" << 10 << "GreenDepth" << 10 << "Label32" << "10";
        QTest::newRow("blue") << "suiTrackBar6" << 199 << "BlueDepth" << 199 << "Label33" << "199";
        QTest::newRow("brightness") << "suiTrackBar7" << 0 << "Brightness" << 0 << "Label37" << "0";
    }
    void movingASliderWritesItsSetting() {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        // setValue emits valueChanged as a drag does, but only if the value differs from the
        // present one; a new row therefore needs a position other than the default.
        Slider(qPrintable(slider))->setValue(position);  // as the operator drags it
        QCOMPARE(Setting(setting), value);
        QCOMPARE(LabelText(qPrintable(label)), shown);
        // Without the lock the other size stays.
        if (setting == "SizeX") QCOMPARE(OutputSettings.SizeY.load(), 20);
        if (setting == "SizeY") QCOMPARE(OutputSettings.SizeX.load(), 20);
    }

    // The order of the steps matters, as each starts from what the one before left: apart, brought
    // together by the check, moved together from either slider, then apart again. The fixture
    // starts both sizes at 20.
    void lockXYSizeMovesBothSizes() {
        Form13->suiTrackBar1->setValue(12);
        QCOMPARE(OutputSettings.SizeY.load(), 20);
        Form13->suiCheckBox1->click();  // checking it brings the vertical size to the horizontal
        QVERIFY(Form13->suiCheckBox1->isChecked());
        QCOMPARE(Form13->suiTrackBar2->value(), 12);
        QCOMPARE(OutputSettings.SizeY.load(), 12);
        QCOMPARE(Form13->Label13->text(), QString("12"));

        Form13->suiTrackBar1->setValue(30);
        for (QSlider* s : {Form13->suiTrackBar1, Form13->suiTrackBar2}) QCOMPARE(s->value(), 30);
        QCOMPARE(OutputSettings.SizeX.load(), 30);
        QCOMPARE(OutputSettings.SizeY.load(), 30);
        QCOMPARE(Form13->Label9->text(), QString("30"));
        QCOMPARE(Form13->Label13->text(), QString("30"));

        // The lock works in both directions: the vertical slider takes the horizontal one with it,
        // together with its setting and label.
        Form13->suiTrackBar2->setValue(5);
        QCOMPARE(Form13->suiTrackBar1->value(), 5);
        QCOMPARE(OutputSettings.SizeX.load(), 5);
        QCOMPARE(Form13->Label9->text(), QString("5"));

        // Unchecking leaves both where they are; from then on each moves alone.
        Form13->suiCheckBox1->click();
        QCOMPARE(OutputSettings.SizeY.load(), 5);
        Form13->suiTrackBar1->setValue(9);
        QCOMPARE(OutputSettings.SizeY.load(), 5);
        QCOMPARE(Form13->suiTrackBar2->value(), 5);
    }

    // --- Offset pad ------------------------------------------------------------------------

    void padPixelGivesTheOffset_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        // The offset is (pixel - 128) * 2 on both axes: 0 gives -256 and 254 gives 252. The
        // vertical axis is not turned round, so the lower edge of the pad is the positive end.
        QTest::newRow("left bottom") << QPoint(0, 254) << -256 << 252;
        QTest::newRow("centre is 0") << QPoint(128, 128) << 0 << 0;
        QTest::newRow("right top") << QPoint(254, 0) << 252 << -256;
        QTest::newRow("one pixel is two units") << QPoint(129, 127) << 2 << -2;
    }
    void padPixelGivesTheOffset() {
        QFETCH(QPoint, pixel);
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        // The press alone already sets the offsets; no move is needed.
        Mouse(Form13->Image1, QEvent::MouseButtonPress, pixel, Qt::LeftButton);
        QVERIFY(Form13->PadDragging);
        QCOMPARE(OutputSettings.OffsetX.load(), offsetX);
        QCOMPARE(OutputSettings.OffsetY.load(), offsetY);
        QCOMPARE(Form13->Label3->text(), QString::number(offsetX));
        QCOMPARE(Form13->Label4->text(), QString::number(offsetY));
        // The pad keeps the raw pixel beside the offsets, since the marker is drawn from it.
        QCOMPARE(QPoint(Form13->PadX, Form13->PadY), pixel);
        Mouse(Form13->Image1, QEvent::MouseButtonRelease, pixel, Qt::NoButton);
        QVERIFY(!Form13->PadDragging);
    }

    // The offsets are not limited to the pad: (300 - 128) * 2 = 344 and (-20 - 128) * 2 = -296. Qt
    // goes on sending moves to the widget that took the press, so such points do occur in a real
    // drag.
    void draggingFollowsThePointerBeyondThePad() {
        Mouse(Form13->Image1, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        Mouse(Form13->Image1, QEvent::MouseMove, QPoint(300, -20), Qt::LeftButton);
        QCOMPARE(OutputSettings.OffsetX.load(), 344);
        QCOMPARE(OutputSettings.OffsetY.load(), -296);
        QCOMPARE(Form13->Label3->text(), QString("344"));
        QCOMPARE(QPoint(Form13->PadX, Form13->PadY), QPoint(300, -20));
        Mouse(Form13->Image1, QEvent::MouseButtonRelease, QPoint(300, -20), Qt::NoButton);
        // A move with the button up changes nothing.
        Mouse(Form13->Image1, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
        QCOMPARE(OutputSettings.OffsetX.load(), 344);
        QCOMPARE(QPoint(Form13->PadX, Form13->PadY), QPoint(300, -20));
    }

    void resetPutsTheOffsetsAtZero() {
        // Leaves the offsets at (20 - 128) * 2 = -216 and (200 - 128) * 2 = 144, so the reset has
        // something to undo.
        Mouse(Form13->Image1, QEvent::MouseButtonPress, QPoint(20, 200), Qt::LeftButton);
        Mouse(Form13->Image1, QEvent::MouseButtonRelease, QPoint(20, 200), Qt::NoButton);
        Form13->suiButton2->click();
        QCOMPARE(OutputSettings.OffsetX.load(), 0);
        QCOMPARE(OutputSettings.OffsetY.load(), 0);
        QCOMPARE(Form13->Label3->text(), QString("0"));
        QCOMPARE(Form13->Label4->text(), QString("0"));
        QCOMPARE(QPoint(Form13->PadX, Form13->PadY), QPoint(128, 128));
        // The comparison of whole pictures also shows that the reset redraws the pad at once,
        // without waiting for Timer1.
        QCOMPARE(Form13->Image1->pixmap().toImage(), TForm13::PadPicture(128, 128));
    }

    void padPictureHasDashedCentreLinesAndARedMarker() {
        // The marker is placed away from column 128 and row 128, so it does not cover the centre
        // lines counted below.
        const QImage pad = TForm13::PadPicture(40, 200);
        QCOMPARE(pad.size(), QSize(255, 255));
        QCOMPARE(pad.pixelColor(0, 0), QColor(Qt::black));
        for (QPoint rim : {QPoint(43, 200), QPoint(37, 200), QPoint(40, 197), QPoint(40, 203)})
            QCOMPARE(pad.pixelColor(rim), QColor(255, 0, 0));
        QCOMPARE(pad.pixelColor(40, 200), QColor(Qt::black));  // an open circle
        // Each comparison adds 0 or 1 over the first 100 pixels of a line. A line that was not
        // drawn would count 0 and a solid one 100, so a count strictly between 20 and 100 means
        // dashes.
        int greyOnColumn = 0, greyOnRow = 0;
        for (int i = 0; i < 100; ++i) {
            greyOnColumn += pad.pixelColor(128, i) == QColor(0x80, 0x80, 0x80);
            greyOnRow += pad.pixelColor(i, 128) == QColor(0x80, 0x80, 0x80);
        }
        QVERIFY(greyOnColumn > 20 && greyOnColumn < 100);  // dashed, not solid
        QVERIFY(greyOnRow > 20 && greyOnRow < 100);
    }

    void creationPlacesTheMarkerFromTheOffsets_data() {
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        QTest::addColumn<int>("padX");
        QTest::addColumn<int>("padY");
        // The marker is at (offset + 256) / 2, with the division cutting toward zero after the
        // addition. For -41 that is 215 / 2 = 107; 128 + (-41 / 2) would give 108. For 301 it is
        // 557 / 2 = 278.
        QTest::newRow("centre") << 0 << 0 << 128 << 128;
        QTest::newRow("odd offsets truncate") << -41 << 301 << 107 << 278;
        // Here the sums are negative: -257 + 256 = -1 gives 0, and -259 + 256 = -3 gives -1. A
        // shift or a rounding down would give -1 and -2.
        QTest::newRow("toward zero below the pad") << -257 << -259 << 0 << -1;
        // INT_MAX + 256 = 2147483903 does not fit in 32 bits, so the sum has to be made in a wider
        // type; its half, 1073741951, fits again.
        QTest::newRow("extreme stored offsets") << INT_MIN << INT_MAX << -1073741696 << 1073741951;
    }
    void creationPlacesTheMarkerFromTheOffsets() {
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        QFETCH(int, padX);
        QFETCH(int, padY);
        StringList lines = DefaultSettingsLines();
        SetSettingsInt(lines, SettingsLine::OffsetX, offsetX);
        SetSettingsInt(lines, SettingsLine::OffsetY, offsetY);
        CreateWith(lines);
        QCOMPARE(Form13->PadX, padX);
        QCOMPARE(Form13->PadY, padY);
        // The labels show the stored offset itself. Worked back from the pixel, -41 would come out
        // as (107 - 128) * 2 = -42.
        QCOMPARE(Form13->Label3->text(), QString::number(offsetX));
        QCOMPARE(Form13->Label4->text(), QString::number(offsetY));
    }

    // --- Media player path -----------------------------------------------------------------

    void typingThePathSetsTheMediaPlayer() {
        Form13->suiEdit4->clear();
        // The keys arrive one by one, and the setting follows each change of the text without
        // Enter or loss of focus. The two Backspaces then show that deleting counts as well.
        QTest::keyClicks(Form13->suiEdit4, "/usr/bin/mpv");
        QCOMPARE(OutputSettings.MediaPlayerPath, std::string("/usr/bin/mpv"));
        QTest::keyClick(Form13->suiEdit4, Qt::Key_Backspace);
        QTest::keyClick(Form13->suiEdit4, Qt::Key_Backspace);
        QCOMPARE(OutputSettings.MediaPlayerPath, std::string("/usr/bin/m"));
    }

    void findTakesOnlyAnExistingFile_data() {
        // Selects an entry of the choices array in the test; 3 lies past its end and stands for a
        // cancelled dialog.
        QTest::addColumn<int>("choice");  // 0 an existing file, 1 a missing one, 2 a folder, 3 cancel
        QTest::addColumn<bool>("taken");
        QTest::newRow("existing file") << 0 << true;
        QTest::newRow("missing file") << 1 << false;
        QTest::newRow("a folder") << 2 << false;
        QTest::newRow("cancelled") << 3 << false;
    }
    void findTakesOnlyAnExistingFile() {
        QFETCH(int, choice);
        QFETCH(bool, taken);
        const std::string player = app->Path("Music/player");
        // The file has to exist before the click, as that is what tells the first row from the
        // second.
        WriteFileAtomic(player, "#!/bin/sh\n");
        const QString choices[] = {QString::fromStdString(player), QString::fromStdString(app->Path("Music/none")),
                                   QString::fromStdString(app->Path("Music"))};
        // Set without running the edit's handler, so that field and setting are each given "old"
        // on their own and a refused choice can be seen to leave both alone.
        SetTextSilently(Form13->suiEdit4, "old");
        OutputSettings.MediaPlayerPath = "old";
        if (choice < 3)
            app->Dialogs().AnswerOpenFile(choices[choice]);
        else
            app->Dialogs().AnswerOpenFile(std::nullopt);
        Form13->suiButton12->click();
        const auto records = app->Dialogs().RecordsOf(ScriptedDialogs::Kind::OpenFile);
        QCOMPARE(records.size(), size_t{1});
        QVERIFY(records[0].text.startsWith("Execute File(*.exe)|*.exe"));
        // A taken file is stored with its absolute path, so the player does not depend on the
        // current folder.
        const std::string expected = taken ? std::filesystem::absolute(player).string() : "old";
        QCOMPARE(OutputSettings.MediaPlayerPath, expected);
        QCOMPARE(Form13->suiEdit4->text(), QString::fromStdString(expected));
    }

    // --- Toolbar ---------------------------------------------------------------------------

    void toggleButtonsSetTheirFlags() { CompareToggleFlags(OwnButtons(13)); }

    // Loop is mirrored into Quick play's own button, in both directions. The button is set with
    // its signals held back; otherwise its handler would run as if the operator had clicked there.
    void loopAlsoSetsQuickPlaysLoopButton() {
        int quickPlayClicks = 0;
        // toggled is emitted for a change by program as well as for a click, so a count of 0 means
        // that the signal was blocked.
        connect(Form4->ToolButton5, &QToolButton::toggled, [&] { ++quickPlayClicks; });
        Form13->ToolButton5->click();
        QVERIFY(Form4->ToolButton5->isChecked());
        Form13->ToolButton5->click();
        QVERIFY(!Form4->ToolButton5->isChecked());
        QCOMPARE(quickPlayClicks, 0);  // set by program: none of Quick play's handlers ran
    }

    void stopRequestsTheEndAndEndsTheMusic() {
        StopPlay = 0;
        // Takes the ticket without creating a thread, which is the state of a play between its
        // request and its start.
        const std::optional<PlayTicket> ticket = Players().BeginPlay();
        QVERIFY(ticket);
        // Stands for the music player. It would run far longer than the case, so if it has ended
        // after the click, Stop ended it.
        MusicProcess = StartProcess("/bin/sleep", {"30"}, "");
        QVERIFY(MusicProcess != 0);
        // Kept apart because Stop sets MusicProcess to 0, and the old handle is still needed to
        // ask whether the process ended.
        const ProcessHandle music = MusicProcess;

        Form13->ToolButton8->click();

        QCOMPARE(StopPlay.load(), uint8_t{1});
        QVERIFY(!Players().TicketCurrent(*ticket));  // a play being started is abandoned
        QCOMPARE(MusicProcess, ProcessHandle{0});
        QVERIFY(!ProcessRunning(music));
        // Stop with nothing playing changes nothing else.
        Form13->ToolButton8->click();
        QCOMPARE(StopPlay.load(), uint8_t{1});
    }

    // Play copies the toolbar into the play flags (and into the own buttons of Quick play,
    // Text edit and play and Quick play II) and runs only the last owner's Play.
    void playRelaysToTheLastOwner_data() {
        // The value given to SettingsOwner. -1 and 6 lie on either side of the valid owners 0 to
        // 5, and for both of them the click must do nothing.
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("played");  // -1: nothing runs and no flag changes
        QTest::addColumn<int>("window");  // whose own buttons take the toolbar, 0 none
        QTest::newRow("nothing played yet") << -1 << -1 << 0;
        QTest::newRow("Quick play") << 0 << 0 << 4;
        QTest::newRow("Segment Edit, segment") << 1 << 1 << 0;
        QTest::newRow("Segment Edit, drawing") << 2 << 2 << 0;
        QTest::newRow("Show Edit") << 3 << 3 << 0;
        QTest::newRow("Text edit and play") << 4 << 4 << 6;
        QTest::newRow("Quick play II") << 5 << 5 << 29;
        QTest::newRow("no such owner") << 6 << -1 << 0;
    }
    // Replaces the owners' plays by counters, then sets the toolbar to one pattern and everything
    // it could be copied to, to the opposite. After one click the counters tell who ran, and the
    // flags and buttons tell what was copied.
    void playRelaysToTheLastOwner() {
        QFETCH(int, owner);
        QFETCH(int, played);
        QFETCH(int, window);
        std::array<int, PlayOwner::Count> runs{};
        bool ownButtonsSetBeforePlay = false;
        bool flagsSetBeforePlay = false;
        for (int32_t o = 0; o < PlayOwner::Count; ++o)
            SetOwnerPlay(o, [&runs, &ownButtonsSetBeforePlay, &flagsSetBeforePlay, o, window] {
                // The state is looked at inside the play, since the order matters: a play reads
                // the flags when it starts, so copying them afterwards would be too late. Checks
                // after the click alone could not tell the two apart.
                ++runs[size_t(o)];
                flagsSetBeforePlay = FlagsShow(kToolbar);
                // With window 0 the owner has no own buttons to compare, so the check counts as
                // met.
                ownButtonsSetBeforePlay = window == 0 || ButtonsShow(OwnButtons(window), kToolbar);
            });
        SetButtons({Form13->ToolButton5, Form13->ToolButton9, Form13->ToolButton3, Form13->ToolButton10}, kToolbar);
        for (int w : {4, 6, 29}) SetButtons(OwnButtons(w), kOpposite);
        // Written after the buttons, so that the flags start from the opposite pattern even if
        // setting a button touched them.
        SetFlags(kOpposite);
        Form13->SettingsOwner = owner;

        Form13->ToolButton1->click();

        // One click gives one run of the chosen owner and none of the others; with played at -1 no
        // index matches and all the counters must be 0.
        for (int32_t o = 0; o < PlayOwner::Count; ++o) QCOMPARE(runs[size_t(o)], o == played ? 1 : 0);
        QVERIFY(FlagsShow(played < 0 ? kOpposite : kToolbar));
        if (played >= 0) {
            QVERIFY(flagsSetBeforePlay);
            QVERIFY(ownButtonsSetBeforePlay);
        }
        // The windows that do not own the play keep the opposite pattern, so the toolbar reaches
        // the owner's buttons and no others.
        for (int w : {4, 6, 29}) QVERIFY(ButtonsShow(OwnButtons(w), w == window ? kToolbar : kOpposite));
    }

    void playWithNoPlayRegisteredOnlyCopiesTheToolbar() {
        SetButtons({Form13->ToolButton5, Form13->ToolButton9, Form13->ToolButton3, Form13->ToolButton10}, kToolbar);
        SetFlags(kOpposite);
        // A valid owner without a play differs from no owner at all: the flags are still copied,
        // and the empty play is skipped without an error.
        Form13->SettingsOwner = PlayOwner::ShowPlay;
        Form13->ToolButton1->click();
        QVERIFY(FlagsShow(kToolbar));
        QVERIFY(app->Dialogs().Errors().isEmpty());
    }

    // Each window's Play names itself the owner; the Setting window's Play repeats whichever
    // played last.
    void playRepeatsTheLastPlaysOwner() {
        // Records the owners in the order they ran. The first 4 comes from RunOwnerPlay and the
        // next two from the clicks; then 2 comes once from RunOwnerPlay and once from the last
        // click.
        std::vector<int> plays;
        for (int32_t o = 0; o < PlayOwner::Count; ++o)
            SetOwnerPlay(o, [&plays, o] {
                plays.push_back(o);
                Form13->SettingsOwner = o;
            });
        // SettingsOwner is still the -1 of creation, so the click finds no owner to run.
        Form13->ToolButton1->click();  // nothing has played
        QVERIFY(plays.empty());
        RunOwnerPlay(PlayOwner::TextPlay);  // Text edit and play's Play
        Form13->ToolButton1->click();
        Form13->ToolButton1->click();
        RunOwnerPlay(PlayOwner::SegmentDrawingPlay);  // then Segment Edit's drawing play
        Form13->ToolButton1->click();
        QCOMPARE(plays, (std::vector<int>{4, 4, 4, 2, 2}));
    }

    void anExceptionInTheOwnersPlayIsShown() {
        // The exception must not pass through Qt's signal delivery. It is caught on the way out of
        // the click and its text becomes an error dialog.
        SetOwnerPlay(PlayOwner::QuickPlay, [] { throw std::runtime_error("no drawing"); });
        Form13->SettingsOwner = PlayOwner::QuickPlay;
        Form13->ToolButton1->click();
        QCOMPARE(app->Dialogs().Errors(), QStringList{"no drawing"});
    }

    void toolbarButtonsShowTheirPictures() {
        for (QToolButton* b : {Form13->ToolButton1, Form13->ToolButton5, Form13->ToolButton8, Form13->ToolButton9,
                               Form13->ToolButton3, Form13->ToolButton10, Form13->ToolButton2})
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    }

    // --- Colour palette --------------------------------------------------------------------

    void panelSetsEveryColourMode_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("mode");
        // Compared letter for letter with the panels' texts, so the spelling here has to stay that
        // of the window. The entries pair by index with modes.
        const char* captions[] = {"Black", "Whilte", "Red", "Yellow", "Green", "Cyan",
                                  "Blue",  "Mage",   "Auto", "Rnd1",  "Rnd2",  "Rnd3"};
        // The first eight panels give their own index as the mode; the last four continue at 257,
        // so the mode cannot be worked out from the panel number alone.
        const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 257, 258, 259, 260};
        for (int i = 0; i < 12; ++i)
            QTest::addRow("Panel%d %s", i + 1, captions[i]) << i + 1 << captions[i] << modes[i];
    }
    void panelSetsEveryColourMode() {
        QFETCH(int, panel);
        QFETCH(QString, caption);
        QFETCH(int, mode);
        // 99 is the mode of no panel, so each of the four variables has to be written by the click
        // to pass.
        for (auto* m : {&SegmentColorMode, &ShowColorMode, &QuickColorMode, &QuickPlay2ColorMode}) *m = 99;
        QLabel* p = Form13->Panels[size_t(panel - 1)];
        QCOMPARE(p->objectName(), QString("Panel%1").arg(panel));
        QCOMPARE(p->text(), caption);
        const QString look = p->styleSheet();
        QTest::mouseClick(p, Qt::LeftButton);
        QCOMPARE(SegmentColorMode.load(), mode);
        QCOMPARE(ShowColorMode.load(), mode);
        QCOMPARE(QuickColorMode.load(), mode);
        QCOMPARE(QuickPlay2ColorMode.load(), mode);
        // The choice leaves no mark on the panel: its style is the same as before the click.
        QCOMPARE(p->styleSheet(), look);
    }

    // The mode is taken when the button is released, not when it is pressed. Panels[10] is
    // Panel11, counted from 1, with the mode 259.
    void aPressWithoutReleaseOnAPanelChoosesNothing() {
        QuickColorMode = 99;
        QTest::mousePress(Form13->Panels[10], Qt::LeftButton);
        QCOMPARE(QuickColorMode.load(), 99);
        QTest::mouseRelease(Form13->Panels[10], Qt::LeftButton);
        QCOMPARE(QuickColorMode.load(), 259);
    }

    // --- Live preview ----------------------------------------------------------------------

    void creationShowsABlackPreviewAndAnEmptyName() {
        // Puts a name left from an earlier play into the label, so the second creation has
        // something to clear.
        Form13->Label50->setText("tune.ild");
        Form13->FormCreate();
        QVERIFY(Form13->Label50->text().isEmpty());
        QCOMPARE(Form13->SettingsOwner, -1);
        const QImage shown = Form13->Image2->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(256, 256));
        // The last corner is tested, as it would be the first to be left out if the black picture
        // were smaller than the preview.
        QCOMPARE(shown.pixelColor(255, 255), QColor(Qt::black));
    }

    // The two coloured pixels lie unevenly, one at the corner and one at (200, 17), so a shift, a
    // scaling or a swap of the axes would move at least one of them. The frame is kept in
    // PreviewBitmap as well as shown.
    void previewIsCopiedAtTheOrigin() {
        QImage frame(256, 256, QImage::Format_RGB32);
        frame.fill(Qt::black);
        frame.setPixelColor(0, 0, QColor(0, 255, 0));
        frame.setPixelColor(200, 17, QColor(255, 0, 255));
        Form13->ShowPreview(frame);
        const QImage shown = Form13->Image2->pixmap().toImage();
        QCOMPARE(shown.pixelColor(0, 0), QColor(0, 255, 0));
        QCOMPARE(shown.pixelColor(200, 17), QColor(255, 0, 255));
        QCOMPARE(Form13->PreviewBitmap.pixelColor(200, 17), QColor(255, 0, 255));
    }
};

QTEST_MAIN(TForm13BehaviourTest)
#include "TForm13BehaviourTest.moc"
