#include "picture_editor/windows/TForm1.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "converters/windows/TForm9.h"
#include "core/settings/SettingsFile.h"
#include "core/windows/TAboutBox.h"
#include "core/windows/TForm13.h"
#include "core/windows/TForm15.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm17.h"
#include "picture_editor/windows/TForm3.h"
#include "platform/gui/ErrorBoundary.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "ui_TForm1.h"

namespace vantoro {

TForm1* Form1 = nullptr;

namespace {

constexpr int kCanvasSize = 512;
constexpr int kFramesPerPage = 24;

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    Image90 = ui->Image90;
    Label1 = ui->Label1;
    Label8 = ui->Label8;
    Label6 = ui->Label6;
    Edit1 = ui->Edit1;
    Edit2 = ui->Edit2;
    UpDown1 = ui->UpDown1;
    UpDown2 = ui->UpDown2;
    suiCheckBox1 = ui->suiCheckBox1;
    suiDrawGrid1 = ui->suiDrawGrid1;
    TrackBar1 = ui->TrackBar1;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    FrameImages = {ui->Image2,  ui->Image3,  ui->Image4,  ui->Image5,  ui->Image6,  ui->Image7,
                   ui->Image8,  ui->Image9,  ui->Image10, ui->Image11, ui->Image12, ui->Image13,
                   ui->Image14, ui->Image15, ui->Image16, ui->Image17, ui->Image18, ui->Image19,
                   ui->Image20, ui->Image21, ui->Image22, ui->Image23, ui->Image24, ui->Image25};

    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);

    // The canvas exists from the start, black until the first redraw paints it.
    CanvasBitmap = QImage(kCanvasSize, kCanvasSize, QImage::Format_RGB32);
    CanvasBitmap.fill(Qt::black);
    Image90->setPixmap(QPixmap::fromImage(CanvasBitmap));

    ConnectWindowCommands();
}

TForm1::~TForm1() = default;

void TForm1::ConnectWindowCommands() {
    // Dialogs of the editor.
    connect(ui->BitBtn9, &QPushButton::clicked, this, Guarded([this] { BitBtn9Click(); }));
    connect(ui->R2, &QAction::triggered, this, Guarded([this] { BitBtn9Click(); }));
    connect(ui->BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
    connect(ui->N13, &QAction::triggered, this, Guarded([this] { BitBtn5Click(); }));
    connect(ui->ToolButton2, &QToolButton::clicked, this, Guarded([this] { ToolButton2Click(); }));
    connect(ui->O4, &QAction::triggered, this, Guarded([this] { O4Click(); }));
    connect(ui->A4, &QAction::triggered, this, Guarded([this] { A4Click(); }));
    connect(ui->AboutVantoro1, &QAction::triggered, this, Guarded([this] { A4Click(); }));
    connect(ui->N41, &QAction::triggered, this, Guarded([this] { N41Click(); }));

    // Other windows of the program.
    connect(ui->R4, &QAction::triggered, this, Guarded([] { ShowWindow(Form4); }));
    connect(ui->Y1, &QAction::triggered, this, Guarded([] { ShowWindow(Form5); }));
    connect(ui->N31, &QAction::triggered, this, Guarded([] { ShowWindow(Form8); }));
    connect(ui->N32, &QAction::triggered, this, Guarded([] { ShowWindow(Form9); }));
    connect(ui->TextEdit1, &QAction::triggered, this, Guarded([this] { TextEdit1Click(); }));
    connect(ui->K2, &QAction::triggered, this, Guarded([] { ShowWindow(Form15); }));
    connect(ui->D4, &QAction::triggered, this, Guarded([] {
        if (Form15) Form15->suiButton1Click();
    }));
    connect(ui->N42, &QAction::triggered, this, Guarded([] { ShowWindow(Form19); }));
    connect(ui->X2, &QAction::triggered, this, Guarded([] {
        if (Form15) Form15->close();
    }));
}

void TForm1::FormCreate() {
    Tool = 0;
    Label1->setText(QStringLiteral("Auto create a new drawing"));
    Label8->setText(QStringLiteral("newdrawing"));

    PltScratch.clear();
    Drawing.clear();
    PendingClicks.clear();
    Selection.clear();
    MoveOrigins.clear();
    ObjectBuffer.clear();
    UndoSteps.clear();
    NewObject = -1;

    {
        const QSignalBlocker block(suiDrawGrid1);
        suiDrawGrid1->setCurrentCell(4, 0);
    }
    CurrentColor = 4;

    FramePage = 0;
    SelectedFramePage = -1;
    SelectedThumbnail = nullptr;
    FrameList.assign(kFramesPerPage, TDrawing{});

    ShowPoints = true;
    ShowBackground = false;
    LineStarted = false;
    BackgroundFileName.clear();
    RedrawPending = false;
    Modified = false;
    MayClose = true;
    UndoIndex = -1;

    // Last, so that an unreadable line leaves an otherwise complete window.
    ReadSettingsLines(Form15->Memo2->Lines);
}

void TForm1::ReadSettingsLines(const StringList& lines) {
    BackColorIndex = SettingsInt(lines, SettingsLine::BackColorIndex);
    BlankColorIndex = SettingsInt(lines, SettingsLine::BlankColorIndex);
    // The grid is drawn every GridStep pixels and the point generators step by PointSpace:
    // zero or a negative value would never advance.
    GridStepX = std::max(1, SettingsInt(lines, SettingsLine::GridStepX));
    GridStepY = std::max(1, SettingsInt(lines, SettingsLine::GridStepY));

    PointSpace = std::max(1, SettingsInt(lines, SettingsLine::PointSpace));
    Edit2->setText(QString::number(PointSpace));
    {
        const QSignalBlocker block(UpDown2);
        UpDown2->setValue(PointSpace);  // the spinner keeps within its own range
    }

    // A polygon needs at least three sides.
    PolygonSides = std::max(3, SettingsInt(lines, SettingsLine::PolygonSides));
    Edit1->setText(QString::number(PolygonSides));
    {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(PolygonSides);
    }
}

bool TForm1::FormCloseQuery() {
    // Nothing in the window marks the drawing as changed yet, so there is nothing to ask.
    MayClose = true;
    return MayClose;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();  // a closed Picture edit is only hidden
    else
        event->ignore();
}

void TForm1::BitBtn5Click() { ShowWindow(Form17); }

void TForm1::BitBtn9Click() { ShowWindow(Form3); }

void TForm1::ToolButton2Click() { ShowWindow(Form13); }

void TForm1::O4Click() { ToolButton2Click(); }

void TForm1::A4Click() { ShowWindow(AboutBox); }

void TForm1::TextEdit1Click() { ShowWindow(Form6); }

void TForm1::N41Click() { close(); }

}  // namespace vantoro
