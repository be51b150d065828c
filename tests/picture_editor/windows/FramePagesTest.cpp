// Picture edit's frame-list pages in the whole program: pages of thumbnails, the selected
// frame and its mark, New, Open, Save and Save As of ".ilf" files, Add, insert, Delete and the
// copies between the canvas and the frames.
#include <QPushButton>
#include <QtTest>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/textformats/FrameListFile.h"
#include "picture_editor/windows/TForm1.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

bool HasRed(const QLabel* image) {
    const QImage picture = image->pixmap().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(255, 0, 0)) return true;
    return false;
}

// Slots that carry the mark, and slots shown.
QList<int> Marked() {
    QList<int> marked;
    for (int s = 0; s < 24; ++s)
        if (!Form1->FrameImages[size_t(s)]->isHidden() && HasRed(Form1->FrameImages[size_t(s)])) marked << s;
    return marked;
}

int ShownCount() {
    int shown = 0;
    for (QLabel* image : Form1->FrameImages) shown += image->isHidden() ? 0 : 1;
    return shown;
}

// "frames, page count, page label, FrameNO"
QString Counters() {
    return QString("%1 %2/%3 #%4")
        .arg(Form1->Label30->text(), Form1->Label41->text(), Form1->Label40->text(), Form1->Label32->text());
}

std::string Write(AppFixture& app, const std::string& name, const std::string& text) {
    const std::string path = app.Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Open(AppFixture& app, const std::string& path) {
    app.Dialogs().AnswerOpenFile(QString::fromStdString(path));
    Form1->suiButton4Click();
}

// A list of `count` frames, frame k holding one point at (k, k).
void MakeList(int count) {
    Form1->suiButton1Click();
    Form1->FrameList.assign(size_t(count), TDrawing{});
    for (int k = 0; k < count; ++k) Form1->FrameList[size_t(k)] = {{{k, k, 0, 1, 0, 0}}};
    Form1->suiButton7Click();  // Add, then take it off again: the counters are refreshed
    Form1->FrameList.pop_back();
    Form1->suiButton2Click();
}

}  // namespace

class FramePagesTest : public QObject {
    Q_OBJECT
private slots:
    void createdWithTwentyFourEmptyFramesAndNew() {
        AppFixture app;
        QCOMPARE(Form1->FrameList.size(), size_t(24));
        QCOMPARE(ShownCount(), 24);
        QCOMPARE(Form1->ThumbnailFrames[23], std::string("23"));
        QCOMPARE(Form1->FramePageCount, 0);
        QCOMPARE(Form1->Label26->text(), QString("NewImage.ilf"));
        Form1->suiButton3Click();  // page count 0: nothing
        QCOMPARE(Form1->FramePage, 0);

        // A thumbnail shows its frame at a quarter of its size; a blanked move draws no line.
        Form1->FrameList[1] = {{{0, 128, 0, 1, 0, 0}, {252, 128, 0, 1, 0, 0}, {252, 200, 0, 1, 0, 1}}};
        Form1->ShowFramePage(0);
        const QImage thumbnail = Form1->FrameImages[1]->pixmap().toImage();
        QCOMPARE(thumbnail.size(), QSize(64, 64));
        QCOMPARE(thumbnail.pixelColor(40, 32), QColor(Qt::white));
        QCOMPARE(thumbnail.pixelColor(63, 40), QColor(Qt::black));
        QCOMPARE(thumbnail.pixelColor(40, 60), QColor(Qt::black));

        Form1->FrameList.resize(30);
        Form1->Label32->setText("3");
        Form1->suiButton1Click();
        QCOMPARE(Form1->FrameList.size(), size_t(24));
        QCOMPARE(Counters(), QString("24 1/1 #0"));
        QCOMPARE(Marked(), QList<int>{});
    }

    void openReadsPointStringsAndAnEmptyList() {
        AppFixture app;
        Open(app, Write(app, "Frames/a.ilf",
                        "[DrawingList]\r\nDrawingName=0\r\n10,20,0,2,1,129|\r\nDrawingName=1\r\n1,1,0,300,0,0|2,2,0,1,0,128|\r\n"));
        QCOMPARE(Form1->Label26->text(), QString("a.ilf"));
        QCOMPARE(Counters(), QString("2 1/1 #0"));
        QCOMPARE(ShownCount(), 2);
        QCOMPARE(Form1->FrameList[0], (TDrawing{{{10, 20, 0, 2, 0, 1}}}));
        QCOMPARE(Form1->FrameList[1][0][0].Color, uint8_t(44));
        QCOMPARE(app.Dialogs().Records().back().detail, QString::fromStdString(app.Path("Frames")));

        Open(app, Write(app, "Frames/empty.ilf", "[DrawingList]\r\n"));
        QCOMPARE(Counters(), QString("0 1/0 #0"));
        QCOMPARE(ShownCount(), 0);

        // A name that does not exist only renames the list.
        Form1->suiButton7Click();
        Open(app, app.Path("Frames/new.ilf"));
        QCOMPARE(Form1->Label26->text(), QString("new.ilf"));
        QCOMPARE(Form1->FrameList.size(), size_t(1));
    }

    void anEvenLineCountKeepsTheCompleteFramesAndRaisesTheListError() {
        AppFixture app;
        MakeList(30);
        Form1->suiButton3Click();
        Form1->ImageClick(5);  // frame 30 selected on page 2
        QCOMPARE(Form1->Label32->text(), QString("30"));
        app.Dialogs().AnswerOpenFile(QString::fromStdString(
            Write(app, "Frames/odd.ilf", "[DrawingList]\r\nDrawingName=0\r\n1,1,0,1,0,128|\r\nDrawingName=1\r\n")));
        Form1->findChild<QPushButton*>("suiButton4")->click();
        QCOMPARE(app.Dialogs().Errors(), QStringList{"List index out of bounds (4)"});
        // The complete frame, and the frame of the last name line, empty.
        QCOMPARE(Form1->FrameList, (TFrameList{TDrawing{{{1, 1, 0, 1, 0, 0}}}, TDrawing{}}));
        QCOMPARE(Counters(), QString("2 1/1 #0"));
        QCOMPARE(ShownCount(), 2);
        // Nothing names a frame that is gone: the operations stay within the list.
        QCOMPARE(Form1->Label32->text(), QString("0"));
        QCOMPARE(Form1->FramePage, 0);
        Form1->ImageClick(20);
        Form1->suiButton9Click();
        Form1->suiButton5Click();
        QCOMPARE(Form1->Label32->text(), QString("0"));
        QCOMPARE(Form1->Label26->text(), QString("NewImage.ilf"));
    }

    void saveAfterAFailedOpenWritesOverNoFile_data() {
        QTest::addColumn<QString>("bad");  // the text of the file that cannot be read whole
        QTest::newRow("a field that is no integer")
            << "[DrawingList]\r\nDrawingName=0\r\n1,1,0,1,0,128|\r\nDrawingName=1\r\nx,1,0,1,0,128|\r\n"
               "DrawingName=2\r\n3,3,0,1,0,128|\r\n";
        QTest::newRow("a name line without its points")
            << "[DrawingList]\r\nDrawingName=0\r\n1,1,0,1,0,128|\r\nDrawingName=1\r\n";
    }

    // After an Open that failed part way, the list holds only the frames read before the fault.
    // Save must then ask for a name: writing to the file that failed would lose its later
    // frames, writing to the list's former file would replace that list.
    void saveAfterAFailedOpenWritesOverNoFile() {
        QFETCH(QString, bad);
        AppFixture app;
        const std::string good = "[DrawingList]\r\nDrawingName=0\r\n5,5,0,1,0,128|\r\n";
        const std::string goodPath = Write(app, "Frames/good.ilf", good);
        Open(app, goodPath);
        QCOMPARE(Form1->Label26->text(), QString("good.ilf"));
        const std::string badPath = Write(app, "Frames/bad.ilf", bad.toStdString());
        app.Dialogs().AnswerOpenFile(QString::fromStdString(badPath));
        Form1->findChild<QPushButton*>("suiButton4")->click();
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        QCOMPARE(Form1->FrameList.front(), (TDrawing{{{1, 1, 0, 1, 0, 0}}}));

        Form1->findChild<QPushButton*>("suiButton10")->click();  // Save: the name dialog, cancelled
        QCOMPARE(Read(badPath), bad.toStdString());
        QCOMPARE(Read(goodPath), good);
        QCOMPARE(app.Dialogs().RecordsOf(ScriptedDialogs::Kind::SaveFile).size(), size_t(1));
        QCOMPARE(Form1->Label26->text(), QString("NewImage.ilf"));

        // Saved under a name chosen now, the frames read are written there.
        app.Dialogs().AnswerSaveFile(QString::fromStdString(app.Path("Frames/kept.ilf")));
        Form1->findChild<QPushButton*>("suiButton10")->click();
        QCOMPARE(Form1->Label26->text(), QString("kept.ilf"));
        QCOMPARE(Read(app.Path("Frames/kept.ilf")).substr(0, 46), std::string("[DrawingList]\r\nDrawingName=0\r\n1,1,0,1,0,128|\r\n"));
        QCOMPARE(Read(badPath), bad.toStdString());
    }

    void saveWritesTheFileByteExact() {
        AppFixture app;
        Form1->suiButton1Click();
        Form1->FrameList.resize(2);
        Form1->FrameList[0] = {{{10, 20, 2, 5, 0, 0}, {30, 40, 0, 5, 0, 1}, {50, 60, 0, 5, 0, 0}}};
        Form1->FrameList[1] = {};
        app.Dialogs().AnswerSaveFile(QString::fromStdString(app.Path("Frames/out")));
        Form1->suiButton10Click();
        const std::string expected =
            "[DrawingList]\r\nDrawingName=0\r\n10,20,2,5,0,0|30,40,0,5,0,1|50,60,0,5,0,128|\r\nDrawingName=1\r\n\r\n";
        QCOMPARE(Read(app.Path("Frames/out.ilf")), expected);
        QCOMPARE(Form1->Label26->text(), QString("out.ilf"));
        QCOMPARE(app.Dialogs().Records().back().text, QString("ILDA files(*.ilf)|*.ilf"));

        // Named now: Save writes without asking; Save As always asks.
        Form1->FrameList.pop_back();
        Form1->suiButton10Click();
        QCOMPARE(Read(app.Path("Frames/out.ilf")), expected.substr(0, expected.size() - 17));
        QVERIFY(app.Dialogs().AllAnswersUsed());
        Form1->suiButton11Click();  // cancelled
        QCOMPARE(int(app.Dialogs().RecordsOf(ScriptedDialogs::Kind::SaveFile).size()), 2);

        // A list opened from a file named "NewImage.ilf" still asks for a name.
        const std::string named = Write(app, "Frames/NewImage.ilf", "[DrawingList]\r\n");
        Open(app, named);
        Form1->suiButton10Click();
        QCOMPARE(int(app.Dialogs().RecordsOf(ScriptedDialogs::Kind::SaveFile).size()), 3);

        // A file that cannot be written: the error box, the name label unchanged.
        app.Dialogs().AnswerSaveFile(QString::fromStdString(app.Path("nofolder/x.ilf")));
        Form1->findChild<QPushButton*>("suiButton11")->click();
        QCOMPARE(app.Dialogs().Errors().size(), 1);
        QCOMPARE(Form1->Label26->text(), QString("NewImage.ilf"));
    }

    void insertAndDeleteKeepTheMarkOnTheSelectedFrame() {
        AppFixture app;
        Form1->suiButton1Click();
        Form1->suiButton8Click();  // nothing selected: a frame at the end, frame 1 selected
        QCOMPARE(Counters(), QString("25 1/2 #1"));
        QCOMPARE(Marked(), QList<int>{0});
        QVERIFY(Form1->FrameList.back().empty());

        MakeList(25);
        Form1->ImageClick(4);  // frame 5
        QCOMPARE(Form1->Label36->text(), QString("1"));
        Form1->suiButton8Click();
        QCOMPARE(Counters(), QString("26 1/2 #5"));
        QVERIFY(Form1->FrameList[4].empty());
        QCOMPARE(Form1->FrameList[5][0][0].X, 4);
        QCOMPARE(Marked(), QList<int>{4});

        // Delete of the last frame while page 2 shows it: the mark follows FrameNO to the new
        // last frame on page 1.
        MakeList(25);
        Form1->suiButton3Click();
        Form1->ImageClick(0);
        QCOMPARE(Form1->Label32->text(), QString("25"));
        QCOMPARE(Marked(), QList<int>{0});
        Form1->suiButton9Click();
        QCOMPARE(Counters(), QString("24 1/1 #24"));
        QCOMPARE(Form1->FramePage, 0);
        QCOMPARE(Marked(), QList<int>{23});
        QCOMPARE(Form1->SelectedThumbnail, Form1->FrameImages[23]);
    }

    void pagesKeepTheMarkWithItsFrame() {
        AppFixture app;
        MakeList(30);
        Form1->suiButton2Click();  // first page: nothing
        QCOMPARE(Form1->FramePage, 0);
        Form1->suiButton3Click();
        QCOMPARE(ShownCount(), 6);
        QCOMPARE(Form1->Label41->text(), QString("2"));
        Form1->suiButton3Click();  // last page: nothing
        QCOMPARE(Form1->FramePage, 1);
        // Only a left click selects: the other buttons, and a left press let go off the image,
        // do nothing.
        QTest::mouseClick(Form1->FrameImages[2], Qt::RightButton);
        QTest::mouseClick(Form1->FrameImages[2], Qt::MiddleButton);
        QTest::mousePress(Form1->FrameImages[2], Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(Form1->FrameImages[2], Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(Form1->Label32->text(), QString("0"));
        QCOMPARE(Marked(), QList<int>{});
        QTest::mouseClick(Form1->FrameImages[2], Qt::LeftButton);
        QCOMPARE(Form1->Label32->text(), QString("27"));
        QCOMPARE(Marked(), QList<int>{2});
        QTest::mouseClick(Form1->FrameImages[4], Qt::RightButton);
        QCOMPARE(Form1->Label32->text(), QString("27"));
        Form1->suiButton2Click();
        QCOMPARE(Marked(), QList<int>{});
        Form1->suiButton3Click();
        QCOMPARE(Marked(), QList<int>{2});
        // A hidden slot selects nothing.
        Form1->ImageClick(10);
        QCOMPARE(Form1->Label32->text(), QString("27"));
    }

    void copiesBetweenTheCanvasAndTheFrames() {
        AppFixture app;
        Form1->suiButton1Click();
        Form1->ImageClick(1);
        Form1->Drawing = {{{600, -3, 2, 4, 1, 0}, {509, 510, 0, 5, 0, 1}}};
        Form1->Selection = {{0, 0}};
        Form1->suiButton5Click();  // Get from Drawing
        QCOMPARE(Form1->FrameList[1], (TDrawing{{{255, 0, 2, 4, 0, 0}, {254, 255, 0, 5, 0, 1}}}));

        // Send to Drawing asks first while the drawing has unsaved changes.
        Form1->FrameList[1] = {{{255, 0, 2, 4, 0, 1}}};
        Form1->Modified = true;
        app.Dialogs().AnswerYesNoCancel(kAnswerCancel);
        Form1->suiButton6Click();
        QCOMPARE(Form1->Drawing[0][0].X, 600);
        app.Dialogs().AnswerYesNoCancel(kAnswerNo);
        Form1->suiButton6Click();
        QCOMPARE(Form1->Drawing, (TDrawing{{{510, 0, 2, 4, 0, 1}}}));
        QVERIFY(Form1->Selection.empty());
        // A frame read from a file may hold any 32-bit value: doubled, it stays in range.
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
        Form1->FrameList[1] = {{{kMax, kMin, 0, 4, 0, 0}, {kMax / 2 + 1, -(kMax / 2) - 1, 0, 4, 0, 0}}};
        Form1->Modified = false;
        Form1->findChild<QPushButton*>("suiButton6")->click();
        QCOMPARE(Form1->Drawing, (TDrawing{{{kMax, kMin, 0, 4, 0, 0}, {kMax, kMin, 0, 4, 0, 0}}}));
        QCOMPARE(app.Dialogs().RecordsOf(ScriptedDialogs::Kind::YesNoCancel).size(), size_t(2));

        // Nothing selected: the frame commands do nothing.
        Form1->suiButton1Click();
        Form1->suiButton6Click();
        Form1->suiButton5Click();
        Form1->suiButton9Click();
        QCOMPARE(Form1->FrameList.size(), size_t(24));
        QCOMPARE(Form1->Drawing.size(), size_t(1));
    }
};

QTEST_MAIN(FramePagesTest)
#include "FramePagesTest.moc"
