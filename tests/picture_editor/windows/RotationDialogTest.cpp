// The Rotation dialog in the whole program: preview with the centre mark, the centre picked on
// the preview, OK turning the selection or adding turned copies as one undo step, Cancel.
#include <QtTest>

#include "core/render/ColorTable.h"
#include "picture_editor/windows/TForm1.h"
#include "picture_editor/windows/TForm3.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

// One object of three points, the first two selected, and a second object unselected.
void SetUpDrawing() {
    Form1->Drawing = TDrawing{TDrawObject{{356, 256, 2, 4, 1, 0}, {256, 156, 0, 4, 1, 0}, {100, 100, 0, 4, 0, 0}},
                              TDrawObject{{10, 10, 3, 2, 0, 0}}};
    Form1->Selection = {{0, 0}, {0, 1}};
    Form1->RecordUndoStep();
    Form1->Modified = false;
}

void SetAngle(int degrees) {
    Form3->TrackBar1->setSliderPosition(degrees);
    Form3->suitempTrackBar1Change();
}

}  // namespace

class RotationDialogTest : public QObject {
    Q_OBJECT
private slots:
    void previewShowsTheTurnedSelectionAndTheCentre() {
        AppFixture app;
        SetUpDrawing();
        Form3->FormActivate();
        SetAngle(90);
        QCOMPARE(Form3->Label1->text(), QString("90"));
        QCOMPARE(Form3->PreviewPoints.size(), size_t(2));
        QCOMPARE(Form3->PreviewPoints[0].X, 256);
        QCOMPARE(Form3->PreviewPoints[0].Y, 356);
        QCOMPARE(Form3->PreviewBitmap.pixelColor(128 - 2, 128 - 2), QColor(255, 0, 0));
        QCOMPARE(Form3->PreviewBitmap.pixelColor(128, 128), QColor(Qt::black));

        // A press on the preview moves the centre and its mark there.
        QTest::mouseClick(Form3->Image1, Qt::LeftButton, {}, QPoint(10, 200));
        QCOMPARE(Form3->CentreX, 10);
        QCOMPARE(Form3->CentreY, 200);
        const QImage shown = Form3->Image1->pixmap().toImage();
        QCOMPARE(shown.pixelColor(8, 198), QColor(255, 0, 0));

        // Each activation brings the angle back to 0; the centre stays.
        Form3->FormActivate();
        QCOMPARE(Form3->TrackBar1->value(), 0);
        QCOMPARE(Form3->Label1->text(), QString("0"));
        QCOMPARE(Form3->CentreX, 10);
        QCOMPARE(Form3->PreviewPoints[0].X, 356);
    }

    void copyModePreviewsTheSelectionBesideItsTurnedCopies_data() {
        QTest::addColumn<bool>("copy");
        QTest::newRow("move") << false;
        QTest::newRow("copies") << true;
    }

    // At half scale the selected line runs (178, 128)-(128, 78); turned by 90 degrees about the
    // middle it runs (128, 178)-(178, 128). The turned line is always previewed; the selected
    // points themselves only in copy mode, where they stay.
    void copyModePreviewsTheSelectionBesideItsTurnedCopies() {
        QFETCH(bool, copy);
        AppFixture app;
        SetUpDrawing();
        Form1->CopyObjects = copy;
        Form3->FormActivate();
        Form3->CentreX = Form3->CentreY = 128;
        SetAngle(90);
        const QImage shown = Form3->Image1->pixmap().toImage();
        const QColor lineColour = QColor::fromRgb(PaletteRgb(4));
        QCOMPARE(shown.pixelColor(153, 153), lineColour);
        QCOMPARE(shown.pixelColor(153, 103), copy ? lineColour : QColor(Qt::black));
        QCOMPARE(shown.pixelColor(103, 153), QColor(Qt::black));
        Form1->CopyObjects = false;
    }

    void okTurnsTheSelectionAsOneUndoStep() {
        AppFixture app;
        SetUpDrawing();
        const size_t steps = Form1->UndoSteps.size();
        Form3->show();
        Form3->FormActivate();
        Form3->CentreX = Form3->CentreY = 128;
        Form3->suiCheckBox1->setChecked(true);  // anticlockwise
        SetAngle(90);
        Form3->BitBtn1->click();
        QVERIFY(!Form3->isVisible());
        QCOMPARE(Form1->Drawing[0][0].X, 256);
        QCOMPARE(Form1->Drawing[0][0].Y, 156);
        QCOMPARE(Form1->Drawing[0][2], (TPointRecord{100, 100, 0, 4, 0, 0}));
        QCOMPARE(Form1->UndoSteps.size(), steps + 1);
        QVERIFY(Form1->Modified);
        // Undo brings the drawing back as it was before the rotation.
        Form1->suiButton32Click();
        QCOMPARE(Form1->Drawing[0][0].X, 356);
        QCOMPARE(Form1->Drawing[0][0].Y, 256);
        Form3->suiCheckBox1->setChecked(false);
    }

    void copyModeAddsTurnedCopiesAndKeepsTheSources() {
        AppFixture app;
        SetUpDrawing();
        Form1->CopyObjects = true;
        const size_t steps = Form1->UndoSteps.size();
        Form3->FormActivate();
        Form3->CentreX = Form3->CentreY = 128;
        SetAngle(0);
        Form3->suitempBitBtn1Click();
        QCOMPARE(Form1->Drawing.size(), size_t(3));
        QCOMPARE(Form1->Drawing[2], (TDrawObject{{356, 256, 2, 4, 0, 0}, {256, 156, 0, 4, 0, 0}}));
        QCOMPARE(Form1->Drawing[0][0].State, uint8_t(1));
        QCOMPARE(Form1->UndoSteps.size(), steps + 1);
        Form1->CopyObjects = false;
    }

    void cancelAndAnEmptySelectionChangeNothing() {
        AppFixture app;
        SetUpDrawing();
        const TDrawing before = Form1->Drawing;
        const size_t steps = Form1->UndoSteps.size();
        Form3->show();
        Form3->FormActivate();
        SetAngle(45);
        QTest::keyClick(Form3, Qt::Key_Escape);
        QVERIFY(!Form3->isVisible());
        QVERIFY(Form3->PreviewPoints.empty());
        QCOMPARE(Form1->Drawing, before);

        Form1->Selection.clear();
        Form3->FormActivate();
        SetAngle(45);
        QVERIFY(Form3->PreviewPoints.empty());
        Form3->suitempBitBtn1Click();
        QCOMPARE(Form1->Drawing, before);
        QCOMPARE(Form1->UndoSteps.size(), steps);
        QVERIFY(!Form1->Modified);
    }
};

QTEST_MAIN(RotationDialogTest)
#include "RotationDialogTest.moc"
