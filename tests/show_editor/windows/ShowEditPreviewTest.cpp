// Show Edit's frame-list preview: the frames in order one per step at half size with their
// number and point count, objects by status, the size label, the check box, popups, Find and
// deletions, bad files, and the step timer running while the window is open.
#include <QTest>
#include <memory>

#include "ShowEditFixture.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

// Frame 1: one point; frame 2: two; frame 3: three points with the statuses 128, 1 and 128,
// which make two objects: a lone point, then a blanked point and a point joined to it.
constexpr const char* kThreeFrames =
    "[DrawingList]\r\nDrawingName=0\r\n10,10,2,1,0,128|\r\nDrawingName=1\r\n10,10,2,1,0,0|20,20,2,1,0,128|\r\n"
    "DrawingName=2\r\n40,40,2,1,0,128|100,100,2,2,0,1|120,140,2,3,0,128|\r\n";

QRgb Pixel(const TForm8& w, int x, int y) { return w.Image3->pixmap().toImage().pixel(x, y) & 0xFFFFFF; }

size_t Points(const TDrawing& frame) {
    size_t n = 0;
    for (const TDrawObject& object : frame) n += object.size();
    return n;
}

bool AnyLightPixel(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 128) return true;
    return false;
}

}  // namespace

class ShowEditPreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShowEditFixture> f_;
    TForm8& W() { return f_->W(); }

    // One step of the animation, as Timer3 takes it.
    QString Step() {
        W().Timer3Timer();
        return W().Label6->text();
    }

private slots:
    void init() {
        f_ = std::make_unique<ShowEditFixture>();
        f_->Write("Frames/a3.ilf", kThreeFrames);
        f_->Write("Frames/b7.ilf", kFrameListOf7Lines);
        f_->NewWindow();
        W().show();
    }
    void cleanup() { f_.reset(); }

    void framesInOrderWithNumberAndPointCount() {
        QVERIFY(!W().FramesPreviewOn);
        QCOMPARE(Step(), QString("0"));  // off: nothing drawn
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        QVERIFY(W().FramesPreviewOn);
        QCOMPARE(W().FramesPreviewFrames.size(), size_t(3));
        QCOMPARE(Step(), QString("1"));
        QCOMPARE(Step(), QString("2"));
        QCOMPARE(Step(), QString("3"));
        // Frame 3 at half size: the blanked point is reached by a move and marked by a dot in its
        // colour, the next point is joined to it by a line in that point's colour.
        QCOMPARE(Pixel(W(), 49, 49), qRgb(255, 0, 0) & 0xFFFFFF);
        QCOMPARE(Pixel(W(), 55, 60), qRgb(255, 255, 0) & 0xFFFFFF);
        QCOMPARE(Pixel(W(), 35, 35), 0u);  // no line from the lone point to the blanked one
        QVERIFY(AnyLightPixel(W().Image3->pixmap().toImage(), QRect(0, 0, 12, 10)));  // "3"
        QCOMPARE(W().Image3->pixmap().size(), QSize(128, 128));
        QCOMPARE(Step(), QString("1"));
        QCOMPARE(W().Timer3->interval(), 20);
    }

    void uncheckingStopsAndCheckingStartsAgainAtFrameOne() {
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        Step();
        Step();
        const QImage shown = W().Image3->pixmap().toImage();
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        QVERIFY(!W().FramesPreviewOn);
        QCOMPARE(Step(), QString("2"));
        QCOMPARE(W().Image3->pixmap().toImage(), shown);
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        QCOMPARE(Step(), QString("1"));
    }

    void popupPreviewUntilTheSelectionTakesTheCheckBox() {
        W().N13->trigger();  // "preview"
        QVERIFY(W().FramesPreviewOn);
        QVERIFY(!W().suiCheckBox1->isChecked());
        QCOMPARE(Step(), QString("1"));
        ClickEntry(W().FileListBox3, "b7.ilf");
        QVERIFY(!W().FramesPreviewOn);
        QCOMPARE(Step(), QString("1"));
        W().N13->trigger();
        QCOMPARE(W().FramesPreviewFrames.size(), size_t(3));
        QCOMPARE(Step(), QString("1"));
        W().N14->trigger();  // "Stop pre"
        QVERIFY(!W().FramesPreviewOn);
        QCOMPARE(W().FramesPreviewFrames.size(), size_t(3));  // the frames stay
    }

    void sizeOfTheSelectedFile_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        QTest::newRow("512") << 512 << "512 Byte" << "512 Byte";
        QTest::newRow("1 KB") << 1024 << "1 KB" << "1 KB(1024 Byte)";
        QTest::newRow("1024 KB") << 1048576 << "1024 KB" << "1024 KB(1048576 Byte)";
        QTest::newRow("1.00 MB") << 1049600 << "1.00 MB" << "1.00 MB(1049600 Byte)";
        QTest::newRow("1.5 MB") << 1572864 << "1.5 MB" << "1.5 MB(1572864 Byte)";
    }

    void sizeOfTheSelectedFile() {
        QFETCH(int, bytes);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        f_->Write("Frames/sized.ilf", std::string(static_cast<size_t>(bytes), '\n'));
        W().FileListBox3->Refresh();
        ClickEntry(W().FileListBox3, "sized.ilf");
        QCOMPARE(W().Label5->text(), label);
        QCOMPARE(W().FileListBox3->toolTip(), hint);
    }

    void findFrameList() {
        f_->Write("Frames/iil.ilf", kFrameListOf7Lines);
        W().FileListBox3->Refresh();
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        f_->Dialogs().AnswerInput(QString("IIL"));  // the default answer, looked up as IIL.ilf
        W().suiButton3->click();
        const auto& asked = f_->Dialogs().Records().back();
        QCOMPARE(asked.title, QString("find  ILf image"));
        QCOMPARE(asked.text, QString("ILf name"));
        QCOMPARE(asked.detail, QString("IIL"));
        QCOMPARE(W().FileListBox3->Name(W().FileListBox3->ItemIndex()), std::string("iil.ilf"));
        QCOMPARE(W().FramesPreviewFrames.size(), size_t(3));
        QCOMPARE(W().FramesPreviewFrames[1].size(), size_t(0));  // kFrameListOf7Lines' empty frame
        // Not found: the selection and the preview stay.
        f_->Dialogs().AnswerInput(QString("a3.ILF"));
        W().ILD1->trigger();
        QCOMPARE(W().Label18->text(), QString("Image no find!"));
        QCOMPARE(W().FileListBox3->Name(W().FileListBox3->ItemIndex()), std::string("iil.ilf"));
        f_->Dialogs().AnswerInput(QString("a3"));
        W().ILD1->trigger();
        QCOMPARE(W().FileListBox3->Name(W().FileListBox3->ItemIndex()), std::string("a3.ilf"));
        QCOMPARE(W().FramesPreviewFrames[1].size(), size_t(1));
    }

    void deletionsInTheLibrary() {
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        QCOMPARE(Step(), QString("1"));
        Step();
        QTest::keyClick(W().FileListBox3, Qt::Key_Delete);  // a3.ilf: its neighbour b7.ilf follows
        QVERIFY(!f_->Exists("Frames/a3.ilf"));
        QCOMPARE(W().FileListBox3->Name(W().FileListBox3->ItemIndex()), std::string("b7.ilf"));
        QCOMPARE(W().FramesPreviewIndex, 0);
        QCOMPARE(W().FramesPreviewFrames[0].front().size(), size_t(1));
        QCOMPARE(W().FramesPreviewFrames[2].front().front().X, 2);  // b7's frames
        W().N28->trigger();  // "Remove" of the only file: the preview is off
        QCOMPARE(W().FileListBox3->Count(), 0);
        QVERIFY(!W().FramesPreviewOn);
    }

    void badFramesKeepWhatWasReadBefore() {
        f_->Write("Frames/a3.ilf",
                  "[DrawingList]\r\nDrawingName=0\r\n1,1,2,1,0,128|\r\nDrawingName=1\r\nx,1,2,1,0,128|\r\n");
        f_->Write("Frames/b7.ilf", "[DrawingList]\r\nDrawingName=0\r\n1,1,2,1,0,128|\r\nDrawingName=1\r\n");
        W().FramesPreviewIndex = 5;
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        QCOMPARE(f_->Dialogs().Errors(), QStringList({"'x' is not a valid integer value"}));
        QVERIFY(!W().FramesPreviewFrames.empty());
        QCOMPARE(W().FramesPreviewFrames[0].size(), size_t(1));
        QCOMPARE(W().FramesPreviewIndex, 5);  // not reset
        Step();  // the index is taken modulo the frames
        QCOMPARE(W().Label6->text(), QString::number(Points(W().FramesPreviewFrames[5 % W().FramesPreviewFrames.size()])));
        ClickEntry(W().FileListBox3, "b7.ilf");
        QCOMPARE(f_->Dialogs().Errors().size(), qsizetype(2));
        QCOMPARE(f_->Dialogs().Errors()[1], QString("List index out of bounds (4)"));
        QCOMPARE(W().FramesPreviewFrames.size(), size_t(2));
        Step();
    }

    void missingFileKeepsTheFramesAndRestarts() {
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        Step();
        Step();
        f_->Remove("Frames/b7.ilf");
        ClickEntry(W().FileListBox3, "b7.ilf");
        QCOMPARE(W().Label5->text(), QString("-1 Byte"));
        QCOMPARE(W().FramesPreviewFrames.size(), size_t(3));
        QCOMPARE(Step(), QString("1"));
    }

    // The steps run while the window is open and the preview is on with frames to show; with
    // nothing to show the timer is off and does not wake the program.
    void stepsRunWhileTheWindowIsOpen() {
        W().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&W()));
        QVERIFY(!W().Timer3->isActive());  // the preview is off
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);
        QVERIFY(W().Timer3->isActive());
        QTRY_VERIFY(W().Label6->text() != "0");  // the timer steps on its own
        W().C2->trigger();  // File > "close(&C)"
        QVERIFY(!W().isVisible());
        QVERIFY(!W().Timer3->isActive());
        W().show();
        W().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&W()));
        QVERIFY(W().Timer3->isActive());
        QTest::mouseClick(W().suiCheckBox1, Qt::LeftButton);  // off
        QVERIFY(!W().Timer3->isActive());
        W().Timer3Timer();  // a step with nothing to show leaves the timer off
        QVERIFY(!W().Timer3->isActive());
    }
};

QTEST_MAIN(ShowEditPreviewTest)
#include "ShowEditPreviewTest.moc"
