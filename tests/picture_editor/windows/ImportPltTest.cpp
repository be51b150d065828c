// The Import PLT dialog in the whole program: preview, OK merging the objects into Picture
// edit's drawing as the new selection with one undo step, and files that give nothing or fail.
#include <QtTest>
#include <fstream>

#include "picture_editor/windows/TForm1.h"
#include "picture_editor/windows/TForm17.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

const char kTwoObjects[] =
    "IN;\r\nLT;\r\nPU0 0;\r\nPD100 0;\r\nPD100 100;\r\nLT;\r\nPU200 200;\r\nPD300 200;\r\nSP0;\r\n";

std::string Write(AppFixture& app, const std::string& name, const std::string& text) {
    const std::string path = app.Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void Use(const std::string& path, int sizeFactor = 20) {
    Form17->Edit1->setText(QString::fromStdString(path));
    Form17->TrackBar2->setValue(sizeFactor);
}

}  // namespace

class ImportPltTest : public QObject {
    Q_OBJECT
private slots:
    void previewDrawsAtHalfScaleAndCountsThePoints() {
        AppFixture app;
        Use(Write(app, "a.plt", kTwoObjects));
        Form17->suitempBitBtn3Click();
        QCOMPARE(Form17->Label5->text(), QString("5"));
        QCOMPARE(Form1->PltScratch.size(), size_t(2));
        const QImage shown = Form17->Image1->pixmap().toImage();
        // The line from (0, 510) to (100, 510) lies on row 255 at half scale.
        QVERIFY(shown.pixelColor(25, 255) != QColor(Qt::black));
        QCOMPARE(shown.pixelColor(120, 120), QColor(Qt::black));

        Use(Write(app, "a.plt", kTwoObjects), 10);
        Form17->suitempBitBtn3Click();
        QCOMPARE(Form1->PltScratch[0][1].X, 9);
    }

    void okMergesTheObjectsAsTheNewSelectionWithOneUndoStep() {
        AppFixture app;
        Form1->Drawing = TDrawing{TDrawObject{{10, 10, 2, 4, 1, 0}, {20, 20, 0, 4, 0, 0}}};
        Form1->Selection = {{0, 0}};
        Form1->CurrentColor = 6;
        const size_t steps = Form1->UndoSteps.size();
        Form17->show();
        Use(Write(app, "a.plt", kTwoObjects));
        Form17->suitempBitBtn1Click();
        QVERIFY(!Form17->isVisible());
        QCOMPARE(Form1->Drawing.size(), size_t(3));
        QCOMPARE(Form1->Drawing[0][0].State, uint8_t(0));  // the old selection is released
        QCOMPARE(Form1->Selection.size(), size_t(5));
        QCOMPARE(Form1->Selection.front(), (PointRef{1, 0}));
        QCOMPARE(Form1->Selection.back(), (PointRef{2, 1}));
        QCOMPARE(Form1->Drawing[2][1], (TPointRecord{300, 310, 0, 6, 1, 0}));
        QCOMPARE(Form1->Drawing[1][0].Blank, uint8_t(1));
        QCOMPARE(Form1->UndoSteps.size(), steps + 1);
        QVERIFY(Form1->Modified);
        QVERIFY(Form1->PltScratch.empty());
    }

    void filesThatGiveNothingNeverMergeAnEarlierPreview() {
        AppFixture app;
        Use(Write(app, "a.plt", kTwoObjects));
        Form17->suitempBitBtn3Click();
        QCOMPARE(Form1->PltScratch.size(), size_t(2));

        // No LT line: nothing to preview and nothing to merge.
        Use(Write(app, "b.plt", "IN;\r\nPU0 0;\r\nPD5 5;\r\nSP0;\r\n"));
        Form17->suitempBitBtn3Click();
        QCOMPARE(Form17->Label5->text(), QString("0"));
        Form17->suitempBitBtn1Click();
        QVERIFY(Form1->Drawing.empty());

        // A comma pair: the error box, the dialog stays open, nothing merged, no raw points.
        Form17->show();
        Use(Write(app, "a.plt", kTwoObjects));
        Form17->suitempBitBtn3Click();
        Use(Write(app, "c.plt", "LT;\r\nPU0 0;\r\nPD5 5;\r\nLT;\r\nPD100,200;\r\nSP0;\r\n"));
        Form17->BitBtn1->click();
        QCOMPARE(app.Dialogs().Errors(), QStringList{"'' is not a valid integer value"});
        QVERIFY(Form17->isVisible());
        QVERIFY(Form1->Drawing.empty());
        QVERIFY(Form1->PltScratch.empty());

        // A path that names no file: OK closes and merges nothing.
        Use(app.Path("none.plt"));
        Form17->suitempBitBtn1Click();
        QVERIFY(!Form17->isVisible());
        QVERIFY(Form1->Drawing.empty());
    }

    void slidersShowTheirValuesAndFindFillsThePath() {
        AppFixture app;
        Form17->TrackBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(Form17->Label1->text(), QString("6"));
        Form17->TrackBar2->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(Form17->Label7->text(), QString("19"));
        app.Dialogs().AnswerOpenFile(QString("/x/y.plt"));
        Form17->Button1->click();
        QCOMPARE(Form17->Edit1->text(), QString("/x/y.plt"));
        QCOMPARE(app.Dialogs().Records().back().text, QString("HPGL plotter file(*.plt)|*.plt"));
    }
};

QTEST_MAIN(ImportPltTest)
#include "ImportPltTest.moc"
