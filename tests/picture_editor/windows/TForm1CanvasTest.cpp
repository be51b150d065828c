// Picture edit's canvas: a drawing opened from the Drawing folder on the screen, the redraw
// with its point count and erased points, the redraw timer, the background picture read once
// when chosen, and the canvas's mouse events with the pointer confinement.
#include <QDir>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "core/files/DrawingFile.h"
#include "core/render/ColorTable.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/FileIO.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

QRgb Palette(int index) { return PaletteRgb(static_cast<uint8_t>(index)); }

QRgb CanvasAt(int x, int y) { return Form1->CanvasBitmap.pixel(x, y); }

void Click(const char* button) {
    auto* b = Form1->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    b->click();
}

// A 64 x 64 picture of one colour, written as a BMP file.
std::string WritePicture(const std::string& path, QColor colour) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(colour);
    if (!picture.save(QString::fromStdString(path), "BMP")) qFatal("cannot write %s", path.c_str());
    return path;
}

}  // namespace

class TForm1CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void aDrawingOpenedFromTheDrawingFolderIsSeenOnTheCanvas() {
        AppFixture app;
        // A red square outline (file coordinates 50..150) and a green diagonal, in one file.
        const TDrawing drawing{
            TDrawObject{{100, 100, 2, 2, 0, 1}, {300, 100, 2, 2, 0, 0}, {300, 300, 2, 2, 0, 0},
                        {100, 300, 2, 2, 0, 0}, {100, 100, 2, 2, 0, 0}},
            TDrawObject{{340, 60, 2, 4, 0, 1}, {480, 200, 0, 4, 0, 0}}};
        const std::string file = app.Path("Drawing/square.ddr");
        WriteDrawingFile(file, drawing, 2);
        app.Dialogs().AnswerOpenFile(QString::fromStdString(file));
        Click("BitBtn3");

        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->Label8->text(), QString("square.ddr"));
        QCOMPARE(Form1->Label6->text(), QString("7"));

        // What the operator sees: the image on the window, not only the bitmap behind it.
        const QImage seen = Form1->Image90->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(seen.size(), QSize(512, 512));
        QCOMPARE(seen.pixel(200, 100), Palette(2));  // top edge of the square
        QCOMPARE(seen.pixel(300, 200), Palette(2));  // right edge
        QCOMPARE(seen.pixel(410, 130), Palette(4));  // the diagonal
        QCOMPARE(seen.pixel(200, 200), Palette(Form1->BackColorIndex));  // inside the square

        // The play toolbar shows its pictures.
        for (const char* name : {"ToolButton1", "ToolButton8", "ToolButton9", "ToolButton3", "ToolButton2"}) {
            auto* button = Form1->findChild<QToolButton*>(name);
            QVERIFY2(button && !button->icon().isNull(), name);
        }

        const QString shot = QDir::temp().filePath("vantoro-picture-edit-canvas.png");
        QVERIFY(Form1->grab().save(shot, "PNG"));
        qInfo("window picture: %s", qPrintable(shot));
    }

    void redrawRemovesErasedPointsAndCountsTheRest() {
        AppFixture app;
        Form1->Drawing = {TDrawObject{{10, 10, 2, 4, 0, 1}, {20, 20, 0, 4, kStateErased, 0}, {30, 30, 0, 4, 0, 0}},
                          TDrawObject{{40, 40, 3, 2, kStateErased, 1}}};
        Form1->RedrawCanvas();
        QCOMPARE(Form1->Label6->text(), QString("2"));
        QCOMPARE(Form1->Drawing[0].size(), size_t{2});
        QVERIFY(Form1->Drawing[1].empty());
    }

    void theRedrawTimerRepaintsOnceWhenAsked() {
        AppFixture app;
        QVERIFY(Form1->Timer3->isActive());
        QCOMPARE(Form1->Timer3->interval(), 1000);
        Form1->Drawing = {TDrawObject{{100, 100, 2, 2, 0, 1}, {150, 100, 2, 2, 0, 0}}};
        Form1->Timer3Timer();  // nothing asked: no repaint
        QCOMPARE(Form1->Label6->text(), QString("000"));
        Form1->RedrawPending = true;
        Form1->Timer3Timer();
        QVERIFY(!Form1->RedrawPending);
        QCOMPARE(Form1->Label6->text(), QString("2"));
        QCOMPARE(CanvasAt(120, 100), Palette(2));
    }

    void theBackgroundPictureIsReadOnceWhenChosen() {
        AppFixture app;
        const QRgb background = Palette(Form1->BackColorIndex);
        const std::string picture = WritePicture(app.Path("blue.bmp"), QColor(0, 0, 255));
        app.Dialogs().AnswerOpenPicture(QString::fromStdString(picture));
        Click("BitBtn21");
        QCOMPARE(Form1->Label1->text(), QString("BackgroundPicture import a background picture..."));
        QVERIFY(Form1->ShowBackground);
        QCOMPARE(Form1->BackgroundFileName, picture);
        const auto dialogs = app.Dialogs().RecordsOf(ScriptedDialogs::Kind::OpenPicture);
        QCOMPARE(dialogs.size(), size_t{1});
        QCOMPARE(dialogs[0].text, QString("Bitmaps (*.bmp)|*.bmp"));
        QCOMPARE(CanvasAt(10, 10), qRgb(0, 0, 255));
        QCOMPARE(CanvasAt(100, 10), background);  // unscaled, at the origin

        // The file goes away: the picture was read when chosen and stays, without a word.
        std::filesystem::remove(picture);
        for (int i = 0; i < 3; ++i) Form1->RedrawCanvas();
        QCOMPARE(CanvasAt(10, 10), qRgb(0, 0, 255));
        QVERIFY(app.Dialogs().Errors().isEmpty());

        // The redraw command removes it.
        Click("BitBtn11");
        QVERIFY(!Form1->ShowBackground);
        QVERIFY(Form1->BackgroundFileName.empty());
        QCOMPARE(CanvasAt(10, 10), background);
    }

    void aBackgroundPictureThatCannotBeReadChangesNothing() {
        AppFixture app;
        // Not a picture: the error is shown once, when chosen, and nothing changes.
        WriteFileAtomic(app.Path("text.bmp"), "not a picture");
        app.Dialogs().AnswerOpenPicture(QString::fromStdString(app.Path("text.bmp")));
        Click("BitBtn21");
        QCOMPARE(app.Dialogs().Errors(), QStringList{"Bitmap image is not valid"});
        QVERIFY(!Form1->ShowBackground);
        QVERIFY(Form1->BackgroundFileName.empty());

        // Cancelled, or a path of no file: nothing at all.
        app.Dialogs().AnswerOpenPicture(std::nullopt);
        Click("BitBtn21");
        app.Dialogs().AnswerOpenPicture(QString::fromStdString(app.Path("none.bmp")));
        Click("BitBtn21");
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        QVERIFY(!Form1->ShowBackground);

        // A picture switched on with a path that cannot be read (not chosen here): one
        // message at the first redraw, then the picture is dropped and redraws stay quiet.
        Form1->BackgroundFileName = app.Path("none.bmp");
        Form1->ShowBackground = true;
        for (int i = 0; i < 4; ++i) Form1->RedrawCanvas();
        QCOMPARE(app.Dialogs().Errors().size(), 2);
        QVERIFY(!Form1->ShowBackground);
        QVERIFY(Form1->BackgroundFileName.empty());
    }

    void canvasMouseEventsReachTheHooksClampedWhileConfined() {
        AppFixture app;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QLabel* canvas = Form1->Image90;

        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QCOMPARE(Form1->Label2->text(), QString("30"));
        QCOMPARE(Form1->Label3->text(), QString("40"));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QTest::mouseMove(canvas, QPoint(200, 300));
        QTRY_COMPARE(Form1->Label17->text(), QString("200"));
        QCOMPARE(Form1->Label18->text(), QString("300"));

        // Confined: a press beyond the canvas arrives at the nearest canvas pixel.
        Form1->ClipCursorToCanvas();
        QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, QPoint(600, -20));
        QCOMPARE(Form1->Label2->text(), QString("511"));
        QCOMPARE(Form1->Label3->text(), QString("0"));
        QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(600, -20));
        Form1->ReleaseCursorClip();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(600, 5));
        QCOMPARE(Form1->Label2->text(), QString("600"));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(600, 5));
    }
};

QTEST_MAIN(TForm1CanvasTest)
#include "TForm1CanvasTest.moc"
