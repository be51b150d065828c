// Import PLT and Rotation at creation.
#include <QtTest>

#include "picture_editor/windows/TForm17.h"
#include "picture_editor/windows/TForm3.h"

using namespace vantoro;

// Builds each dialog on the stack without the application fixture, calls FormCreate by hand and
// compares what its controls and fields then hold. No other window takes part, so the expected
// values have to come from the dialog's constructor and FormCreate alone.
class PictureDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void importPltShowsItsSliderValues() {
        TForm17 dialog;
        dialog.FormCreate();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import PLT"));
        QCOMPARE(dialog.TrackBar1->minimum(), 0);
        QCOMPARE(dialog.TrackBar1->maximum(), 40);
        QCOMPARE(dialog.Label1->text(), QStringLiteral("5"));
        QCOMPARE(dialog.TrackBar2->maximum(), 20);
        QCOMPARE(dialog.Label7->text(), QStringLiteral("20"));
        QVERIFY(dialog.BitBtn1->isDefault());
        QCOMPARE(dialog.PreviewBitmap.size(), QSize(256, 256));
        QCOMPARE(dialog.Image1->pixmap().toImage().pixelColor(100, 100), QColor(Qt::black));
    }

    void rotationStartsAtZeroAboutTheMiddle() {
        TForm3 dialog;
        // The angle, CentreX and the points are first moved away from their starting state, so the
        // 0, 128 and empty list below prove that FormCreate resets a dialog already used.
        dialog.TrackBar1->setValue(90);
        dialog.CentreX = 10;
        dialog.PreviewPoints.resize(3);
        dialog.FormCreate();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rotation"));
        QCOMPARE(dialog.TrackBar1->value(), 0);
        QCOMPARE(dialog.TrackBar1->maximum(), 360);
        QCOMPARE(dialog.Label1->text(), QStringLiteral("0"));
        QCOMPARE(dialog.CentreX, 128);
        QCOMPARE(dialog.CentreY, 128);
        QVERIFY(dialog.PreviewPoints.empty());
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
};

QTEST_MAIN(PictureDialogsTest)
#include "PictureDialogsTest.moc"
