// Picture edit's mouse tools on the real canvas: click sequences of the drawing, selection and
// editing tools with the left, right and middle buttons and Ctrl, asserting the drawing, the undo
// steps, the labels and the pointer confinement; the rubber bands probed on the canvas image; and
// moves, scales and open lines that something else interrupts.
#include <QAbstractButton>
#include <QtTest>
#include <fstream>
#include <memory>

#include "core/geometry/PointGenerators.h"
#include "core/render/ColorTable.h"
#include "picture_editor/Rotation.h"
#include "picture_editor/commands/EditorTools.h"
#include "picture_editor/windows/TForm1.h"
#include "picture_editor/windows/TForm17.h"
#include "picture_editor/windows/TForm3.h"
#include "platform/gui/PointerConfinement.h"
#include "support/AppFixture.h"

using namespace vantoro;
using vantoro::test::AppFixture;

namespace {

// A press on the canvas, or a click on a button of the window (a tool, a command, the copy flag).
struct Step {
    Qt::MouseButton Button;
    QPoint At;
    Qt::KeyboardModifiers Keys = Qt::NoModifier;
    const char* WindowButton = nullptr;
};

Step Use(const char* button) { return {Qt::NoButton, {}, Qt::NoModifier, button}; }

Step Left(int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier) { return {Qt::LeftButton, {x, y}, keys}; }
Step Right() { return {Qt::RightButton, {5, 5}}; }
Step Middle(int x, int y) { return {Qt::MiddleButton, {x, y}}; }

// (Clicks avoid (0, 0): Qt Test takes a null position for the middle of the widget.)
void Press(const Step& s) { QTest::mouseClick(Form1->Image90, s.Button, s.Keys, s.At); }

void Click(const char* name);

void Presses(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.WindowButton)
            Click(s.WindowButton);
        else
            Press(s);
    }
}

void Pointer(int x, int y, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // A movement with no button down, as the canvas gets it while the pointer glides over it.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Form1->Image90->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     Qt::NoButton, keys);
    QCoreApplication::sendEvent(Form1->Image90, &move);
}

void Click(const char* name) {
    auto* button = Form1->findChild<QAbstractButton*>(name);
    QVERIFY2(button, name);
    button->click();
}

bool Confined() {
    auto* confinement = Form1->Image90->findChild<PointerConfinement*>();
    return confinement && confinement->Active();
}

QString Positions(const TDrawObject& object) {
    QStringList out;
    for (const TPointRecord& p : object) out << QString("%1,%2").arg(p.X).arg(p.Y);
    return out.join(' ');
}

QRgb Canvas(int x, int y) { return Form1->CanvasBitmap.pixel(x, y); }

void Start(AppFixture&) {
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->PointSpace = 20;
    Form1->ShowPoints = true;
}

// A drawing put on the canvas as if opened: the first undo step.
void Put(const TDrawing& drawing) {
    Form1->Drawing = drawing;
    Form1->RecordUndoStep();
    Form1->RedrawCanvas();
}

TPointRecord Pt(int x, int y, uint8_t colour = 4) { return TPointRecord{x, y, 2, colour, 0, 0}; }

// The window system's pointer grab, recording what the canvas asks of it.
struct GrabRecord {
    std::vector<QWidget*> Confined;
    int Releases = 0;
};

class RecordingGrab : public NativePointerGrab {
public:
    explicit RecordingGrab(std::shared_ptr<GrabRecord> record) : record_(std::move(record)) {}
    bool Confine(QWidget& canvas) override {
        record_->Confined.push_back(&canvas);
        return true;
    }
    void Release() override { ++record_->Releases; }

private:
    std::shared_ptr<GrabRecord> record_;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TForm1MouseToolsTest : public QObject {
    Q_OBJECT

private slots:
    void clickSequencesMakeTheirFigures_data() {
        QTest::addColumn<QString>("preset");  // the drawing before the sequence
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<QString>("objects");  // positions of every object, "|" between objects
        QTest::addColumn<int>("undoSteps");
        QTest::addColumn<bool>("confined");

        QTest::newRow("line, right click ends") << "" << "BitBtn27"
            << std::vector<Step>{Left(10, 10), Left(100, 10), Left(100, 100), Right()}
            << "10,10 100,10 100,100" << 2 << false;
        QTest::newRow("line still open is confined") << "" << "BitBtn27"
            << std::vector<Step>{Left(10, 10), Left(100, 10)} << "10,10 100,10" << 1 << true;
        QTest::newRow("line, one click then right") << "" << "BitBtn27"
            << std::vector<Step>{Left(10, 10), Right()} << "" << 0 << false;
        QTest::newRow("line, Ctrl snaps") << "" << "BitBtn27"
            << std::vector<Step>{Left(100, 100), Left(130, 110, Qt::ControlModifier), Left(140, 140, Qt::ControlModifier),
                                 Right()}
            << "100,100 130,100 130,140" << 2 << false;
        QTest::newRow("rectangle") << "" << "suiButton16"
            << std::vector<Step>{Left(10, 20), Left(50, 60)} << "10,20 10,60 50,60 50,20 10,20" << 1 << false;
        QTest::newRow("rectangle, middle does nothing") << "" << "suiButton16"
            << std::vector<Step>{Middle(30, 30), Left(10, 20), Middle(40, 40), Left(50, 60)}
            << "10,20 10,60 50,60 50,20 10,20" << 1 << false;
        QTest::newRow("rectangle cancelled") << "" << "suiButton16"
            << std::vector<Step>{Left(10, 20), Right(), Left(50, 60)} << "" << 0 << true;
        QTest::newRow("flat ellipse with Ctrl") << "" << "suiButton15"
            << std::vector<Step>{Left(100, 100), Left(100, 150, Qt::ControlModifier)} << "" << 0 << false;
        QTest::newRow("point") << "" << "suiButton13"
            << std::vector<Step>{Left(7, 8), Right(), Left(9, 9)} << "7,8|9,9" << 2 << false;
        QTest::newRow("ellipse click, then rectangle") << "" << "suiButton15"
            << std::vector<Step>{Left(10, 20), Use("suiButton16"), Left(50, 60)} << "10,20 10,60 50,60 50,20 10,20" << 1
            << false;
        QTest::newRow("open line across a rectangle") << "" << "BitBtn27"
            << std::vector<Step>{Left(1, 1), Left(10, 1), Use("suiButton16"), Left(100, 100), Use("BitBtn27"),
                                 Left(200, 200), Left(300, 300)}
            << "1,1 10,1 300,300|10,1 10,100 100,100 100,1 10,1" << 3 << true;
        QTest::newRow("arc without radius") << "" << "suiButton14"
            << std::vector<Step>{Left(100, 100), Left(100, 100), Left(150, 100)} << "(empty)" << 1 << false;
        QTest::newRow("add a point to overlapping lines") << "two lines" << "BitBtn13"
            << std::vector<Step>{Left(50, 1), Right()} << "0,0 50,1 100,0|0,2 50,1 100,2" << 1 << false;
        QTest::newRow("blanking twice") << "two lines" << "suiButton23"
            << std::vector<Step>{Left(50, 0), Left(50, 0)} << "0,0 100,0|0,2 100,2" << 2 << false;
        QTest::newRow("copies of two selected objects") << "two lines" << "suiButton22"
            << std::vector<Step>{Left(110, 5), Left(50, 0), Use("suiCheckBox1"), Use("BitBtn7"), Left(5, 5),
                                 Left(5, 105)}
            << "0,0 100,0|0,2 100,2|0,100 100,100|0,102 100,102" << 1 << false;
        QTest::newRow("move cancelled by a right click") << "two lines" << "suiButton22"
            << std::vector<Step>{Left(50, 1), Use("BitBtn7"), Left(5, 5), Right()} << "0,0 100,0|0,2 100,2" << 0
            << false;
        QTest::newRow("scale, Ctrl with a flat second click") << "two lines" << "suiButton21"
            << std::vector<Step>{Left(100, 0), Use("BitBtn8"), Left(0, 50), Left(50, 50, Qt::ControlModifier)}
            << "0,0 100,100|0,2 100,98" << 1 << false;
    }

    void clickSequencesMakeTheirFigures() {
        QFETCH(QString, preset);
        QFETCH(QString, button);
        QFETCH(std::vector<Step>, steps);
        QFETCH(QString, objects);
        QFETCH(int, undoSteps);
        QFETCH(bool, confined);
        AppFixture app;
        Start(app);
        if (preset == "two lines") Put({TDrawObject{Pt(0, 0), Pt(100, 0)}, TDrawObject{Pt(0, 2), Pt(100, 2)}});
        const int32_t undoBefore = Form1->UndoIndex;
        Click(button.toLatin1().constData());
        Presses(steps);
        QStringList shown;
        for (const TDrawObject& o : Form1->Drawing) shown << (o.empty() ? QString("(empty)") : Positions(o));
        QCOMPARE(shown.join('|'), objects);
        QCOMPARE(Form1->UndoIndex - undoBefore, undoSteps);
        QCOMPARE(Confined(), confined);
        QCOMPARE(Form1->Modified, undoSteps > 0 || !preset.isEmpty());
        const auto lastPress = std::find_if(steps.rbegin(), steps.rend(), [](const Step& s) { return !s.WindowButton; });
        QCOMPARE(Form1->Label2->text(), QString::number(lastPress->At.x()));
        ReleaseAll();
    }

    // The window system keeps the pointer on the canvas from a figure's first click until it
    // is complete, cancelled, or the window goes inactive.
    void theWindowSystemHoldsThePointerWhileAFigureIsDrawn() {
        AppFixture app;
        Start(app);
        auto record = std::make_shared<GrabRecord>();
        Form1->Image90->findChild<PointerConfinement*>()->SetNativeGrab(std::make_unique<RecordingGrab>(record));
        const auto held = [&] { return int(record->Confined.size()) - record->Releases; };

        Click("suiButton16");
        Press(Left(10, 20));
        QCOMPARE(record->Confined, std::vector<QWidget*>{Form1->Image90});
        QCOMPARE(held(), 1);
        Press(Left(50, 60));  // the rectangle is complete
        QCOMPARE(held(), 0);

        Click("BitBtn27");
        Presses({Left(10, 10), Left(20, 10), Left(30, 10)});  // held across the line's vertices
        QCOMPARE(record->Confined.size(), size_t(2));
        QCOMPARE(held(), 1);
        Form1->FormKeyDown(0x1B);  // Esc
        QCOMPARE(held(), 0);

        Click("suiButton14");
        Press(Left(100, 100));
        QCOMPARE(held(), 1);
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(Form1, &deactivate);
        QCOMPARE(held(), 0);
        QVERIFY(!Confined());
    }

    void ellipseWithCtrlIsDrawnInASquareBox() {
        AppFixture app;
        Start(app);
        Click("suiButton15");
        Presses({Left(100, 100), Left(160, 120, Qt::ControlModifier)});
        TDrawObject expected;
        EllipsePoints(100, 100, 160, 160, Form1->PointSpace, expected);
        QCOMPARE(Form1->Drawing.size(), size_t{1});
        QCOMPARE(Positions(Form1->Drawing[0]), Positions(expected));
        QCOMPARE(Form1->Label6->text(), QString::number(expected.size()));
    }

    void selectionToolsSelectMoveAndScale() {
        AppFixture app;
        Start(app);
        Put({TDrawObject{Pt(150, 150), Pt(300, 300)}, TDrawObject{Pt(400, 50), Pt(450, 50)}});
        const int32_t undoBefore = Form1->UndoIndex;

        Click("suiButton22");  // select objects: a click 1 pixel off a segment
        Press(Left(425, 51));
        QCOMPARE(Form1->Selection.size(), size_t{2});
        Click("suiButton21");  // select points: a click within 4 pixels toggles one
        Press(Left(153, 147));
        QCOMPARE(Form1->Selection.size(), size_t{3});
        QCOMPARE(Form1->Drawing[0][0].State, uint8_t{1});

        // Scale about (100, 100) to (200, 125), with Ctrl: (150, 150) goes to (200, 200).
        Click("BitBtn8");
        Press(Left(100, 100));
        QVERIFY(Confined());
        Press(Left(200, 125, Qt::ControlModifier));
        QCOMPARE(Positions(Form1->Drawing[0]), QString("200,200 300,300"));
        QCOMPARE(Positions(Form1->Drawing[1]), QString("700,0 800,0"));
        QVERIFY(!Confined());
        QCOMPARE(Form1->UndoIndex - undoBefore, 1);

        // Move one point: 3 pixels from it, then to (20, 30).
        Click("BitBtn12");
        Presses({Left(297, 300), Left(20, 30)});
        QCOMPARE(Positions(Form1->Drawing[0]), QString("200,200 20,30"));
        QVERIFY(Form1->Selection.empty());
        QCOMPARE(Form1->UndoIndex - undoBefore, 2);

        // The dropper shows the colour it took.
        Form1->Drawing[1][1].Color = 3;
        Form1->Drawing[1][0] = Pt(400, 50);
        Form1->Drawing[1][1] = TPointRecord{450, 50, 0, 3, 0, 0};
        Click("suiButton29");
        Press(Left(425, 50));
        QCOMPARE(Form1->CurrentColor, 3);
        QCOMPARE(Form1->Label34->text(), QString("3"));
        QCOMPARE(Form1->Label13->text(), QString::number(ColorTable[3].Red));
        QCOMPARE(Form1->Label22->text(), QString::number(ColorTable[3].Green));
        QCOMPARE(Form1->Label24->text(), QString::number(ColorTable[3].Blue));
        QCOMPARE(Form1->Panel1->palette().color(QPalette::Window).rgb(), PaletteRgb(3));
        QCOMPARE(Form1->UndoIndex - undoBefore, 2);
    }

    void rubberBandsAreDrawnOverTheCanvas() {
        AppFixture app;
        Start(app);
        const QRgb background = Canvas(300, 301);
        Form1->CurrentColor = 2;
        Click("BitBtn27");
        Press(Left(100, 100));
        Pointer(200, 100);
        QCOMPARE(Form1->Label17->text(), QString("200"));
        QCOMPARE(Canvas(150, 100), PaletteRgb(2));
        Pointer(200, 130, Qt::ControlModifier);
        QCOMPARE(Canvas(150, 100), PaletteRgb(2));  // snapped horizontal
        QCOMPARE(Canvas(150, 115), background);
        // What the operator sees is the canvas image.
        QCOMPARE(Form1->Image90->pixmap().toImage().pixel(180, 100), PaletteRgb(2));
        Press(Right());
        QCOMPARE(Canvas(150, 100), background);
        Pointer(300, 300);
        QCOMPARE(Canvas(250, 200), background);  // nothing pending: nothing drawn

        // The selection box: red and dashed, the point count still shown.
        Put({TDrawObject{Pt(400, 400), Pt(450, 400)}});
        Click("suiButton21");
        Press(Left(100, 100));
        Pointer(200, 150);
        QCOMPARE(Canvas(105, 100), qRgb(255, 0, 0));
        QCOMPARE(Canvas(199, 140), qRgb(255, 0, 0));
        QCOMPARE(Canvas(150, 125), background);
        QCOMPARE(Form1->Label6->text(), QString("2"));
        Press(Right());
        QCOMPARE(Canvas(105, 100), Canvas(105, 101));
    }

    void movesInterruptedBySomethingElsePutTheirPointsBack_data() {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("interruption");
        for (bool copy : {false, true}) {
            for (const char* what : {"Esc", "tool button", "tool key", "select all", "save to buffer",
                                     "get from drawing", "import PLT"}) {
                QTest::newRow(qPrintable(QString("%1%2").arg(what).arg(copy ? ", copies" : ""))) << copy << QString(what);
            }
        }
    }

    void movesInterruptedBySomethingElsePutTheirPointsBack() {
        QFETCH(bool, copy);
        QFETCH(QString, interruption);
        AppFixture app;
        Start(app);
        Put({TDrawObject{Pt(100, 100), Pt(200, 200)}});
        Form1->CopyObjects = copy;
        Click("suiButton21");
        Press(Left(100, 100));
        Click("BitBtn7");
        Press(Left(50, 50));
        Pointer(80, 90);
        QCOMPARE(Positions(Form1->Drawing[0]), QString("130,140 200,200"));

        if (interruption == "Esc") Form1->FormKeyDown(0x1B);
        if (interruption == "tool button") Click("BitBtn27");
        if (interruption == "tool key") Form1->FormKeyDown('Z');
        if (interruption == "select all") Click("suiButton28");
        if (interruption == "save to buffer") {
            Click("suiButton30");
            QCOMPARE(Positions(Form1->ObjectBuffer.at(0)), QString("100,100 200,200"));
        }
        if (interruption == "get from drawing") {
            Form1->ImageClick(0);  // frame 1
            Click("suiButton5");
            QCOMPARE(Positions(Form1->FrameList.at(0).at(0)), QString("50,50 100,100"));
        }
        if (interruption == "import PLT") {
            const std::string plt = app.Path("line.plt");
            std::ofstream(plt, std::ios::binary) << "IN;\r\nLT;\r\nPU0 0;\r\nPD100 0;\r\nSP0;\r\n";
            Form17->Edit1->setText(QString::fromStdString(plt));
            Form17->BitBtn1->click();
            QCOMPARE(Form1->Drawing.size(), size_t{2});
            QCOMPARE(Form1->Drawing[0][0].State, uint8_t{0});
        }
        QCOMPARE(Positions(Form1->Drawing[0]), QString("100,100 200,200"));
        QVERIFY(Form1->MoveOrigins.empty());
        if (interruption != "select all") return;

        // The move goes on with the grown selection, from where its points are now. In both
        // modes the selected points follow the pointer; with copies the object is also still
        // drawn where it is, and the copies appear at the second click.
        const QRgb background = Canvas(300, 301);
        Pointer(60, 50);
        QCOMPARE(Positions(Form1->Drawing[0]), QString("110,100 210,200"));
        QCOMPARE(Canvas(160, 150), PaletteRgb(4));
        QCOMPARE(Canvas(150, 150), copy ? PaletteRgb(4) : background);
        Press(Left(70, 50));
        if (copy) {
            QCOMPARE(Positions(Form1->Drawing[0]), QString("100,100 200,200"));
            QCOMPARE(Positions(Form1->Drawing[1]), QString("120,100 220,200"));
        } else {
            QCOMPARE(Positions(Form1->Drawing[0]), QString("120,100 220,200"));
        }
    }

    void commandsThatMoveTheSelectionStartFromItsTruePlaces_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");  // the object right after the command
        const TPointRecord turned = RotatedPoint(Pt(100, 100), 90, RotationCentre{128, 128});
        QTest::newRow("rotation") << "rotation" << QString("%1,%2 200,200").arg(turned.X).arg(turned.Y);
        // Rotation is modeless: its slider can turn the preview before the move begins, and its
        // OK comes while the move is under way.
        QTest::newRow("rotation previewed before the move")
            << "rotation previewed" << QString("%1,%2 200,200").arg(turned.X).arg(turned.Y);
        QTest::newRow("horizontal mirror") << "BitBtn17" << "100,410 200,200";
        QTest::newRow("vertical mirror") << "BitBtn18" << "410,100 200,200";
    }

    // A command that moves the selected points while a move is under way: the points turn or
    // mirror from where they are, not from where the move's preview shows them; the move goes on
    // from the command's result, and a right click leaves that result.
    void commandsThatMoveTheSelectionStartFromItsTruePlaces() {
        QFETCH(QString, command);
        QFETCH(QString, after);
        AppFixture app;
        Start(app);
        Put({TDrawObject{Pt(100, 100), Pt(200, 200)}});
        const int32_t undoBefore = Form1->UndoIndex;
        const auto previewRotation = [] {
            Form3->FormActivate();
            Form3->CentreX = Form3->CentreY = 128;
            Form3->TrackBar1->setSliderPosition(90);
            Form3->suitempTrackBar1Change();
        };
        if (command == "rotation previewed") previewRotation();
        Click("suiButton21");
        Press(Left(100, 100));
        Click("BitBtn7");
        Press(Left(50, 50));
        Pointer(80, 90);
        QCOMPARE(Positions(Form1->Drawing[0]), QString("130,140 200,200"));

        if (command.startsWith("rotation")) {
            if (command == "rotation") previewRotation();
            Form3->BitBtn1->click();
        } else {
            Click(command.toLatin1().constData());
        }
        QCOMPARE(Positions(Form1->Drawing[0]), after);
        QCOMPARE(Form1->UndoIndex - undoBefore, 1);

        Pointer(60, 50);  // 10 to the right of the move's first click
        const TPointRecord& moved = Form1->Drawing[0][0];
        const QStringList parts = after.split(' ').first().split(',');
        QCOMPARE(moved.X, parts[0].toInt() + 10);
        QCOMPARE(moved.Y, parts[1].toInt());
        Press(Right());
        QCOMPARE(Positions(Form1->Drawing[0]), after);
        QCOMPARE(Form1->UndoIndex - undoBefore, 1);
    }

    void anOpenLineIsNeverExtendedIntoAReplacedDrawing_data() {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("undo") << "undo";
        QTest::newRow("redo") << "redo";
        QTest::newRow("new") << "new";
        QTest::newRow("assigned") << "assigned";
    }

    void anOpenLineIsNeverExtendedIntoAReplacedDrawing() {
        QFETCH(QString, replacement);
        AppFixture app;
        Start(app);
        Click("BitBtn27");
        Presses({Left(10, 10), Left(20, 10), Left(30, 10)});
        QVERIFY(Form1->LineStarted);
        if (replacement == "undo") Click("suiButton32");
        if (replacement == "redo") {
            Click("suiButton32");
            Presses({Left(40, 40), Left(50, 50)});  // a new line after the undo
            Click("suiButton32");
            Click("suiButton33");
        }
        if (replacement == "new") {
            app.Dialogs().AnswerYesNoCancel(7);  // forget the changes
            Click("BitBtn1");
        }
        if (replacement == "assigned") Form1->Drawing = TDrawing{};  // a load from elsewhere
        const size_t before = Form1->Drawing.size();
        Presses({Left(100, 100), Left(200, 100), Right()});
        QCOMPARE(Form1->Drawing.size(), before + 1);
        // Undo, redo and New also drop the pending vertex; a drawing replaced without telling
        // the window leaves it pending, and a fresh line starts there.
        QCOMPARE(Positions(Form1->Drawing.back()),
                 QString(replacement == "assigned" ? "30,10 100,100 200,100" : "100,100 200,100"));
    }

private:
    void ReleaseAll() {
        if (Confined()) Form1->ReleaseCursorClip();
    }
};

QTEST_MAIN(TForm1MouseToolsTest)
#include "TForm1MouseToolsTest.moc"
