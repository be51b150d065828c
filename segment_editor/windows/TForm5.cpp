#include "segment_editor/windows/TForm5.h"

#include "output/windows/TForm13.h"
#include "output/windows/WindowMenu.h"
#include "converters/windows/TForm9.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/ErrorBoundary.h"
#include "segment_editor/SegmentEditState.h"
#include "segment_editor/windows/EditorWindowSupport.h"
#include "show_editor/windows/TForm8.h"
#include "ui_TForm5.h"

static void InitTForm5Resources() { Q_INIT_RESOURCE(TForm5); }

namespace vantoro {

TForm5* Form5 = nullptr;

namespace {
constexpr int kGridColumnWidths[4] = {64, 64, 84, 121};
}  // namespace

TForm5::TForm5(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm5>()) {
    InitTForm5Resources();
    ui->setupUi(this);

    suiEdit1 = ui->suiEdit1;
    suiEdit2 = ui->suiEdit2;
    suiEdit3 = ui->suiEdit3;
    Button1 = ui->Button1;
    suiStringGrid1 = ui->suiStringGrid1;
    BitBtn4 = ui->BitBtn4;
    BitBtn17 = ui->BitBtn17;
    BitBtn5 = ui->BitBtn5;
    BitBtn16 = ui->BitBtn16;
    BitBtn2 = ui->BitBtn2;
    suiButton3 = ui->suiButton3;
    suiButton4 = ui->suiButton4;
    suiButton2 = ui->suiButton2;
    suiButton7 = ui->suiButton7;
    Label18 = ui->Label18;

    Label1 = ui->Label1;
    Label2 = ui->Label2;
    Label5 = ui->Label5;
    ListBox1 = ui->ListBox1;
    FileListBox1 = ui->FileListBox1;
    Button5 = ui->Button5;
    Button6 = ui->Button6;
    Button7 = ui->Button7;
    Button8 = ui->Button8;

    GroupBox1 = ui->GroupBox1;
    Panel1 = ui->Panel1;
    Panel2 = ui->Panel2;
    Panel3 = ui->Panel3;
    Panel4 = ui->Panel4;
    Panel5 = ui->Panel5;
    Panel6 = ui->Panel6;
    Panel7 = ui->Panel7;
    Panel8 = ui->Panel8;
    Panel9 = ui->Panel9;
    Panel10 = ui->Panel10;
    Panel11 = ui->Panel11;
    Panel12 = ui->Panel12;
    Label50 = ui->Label50;

    ToolBar1 = ui->ToolBar1;
    suiMainMenu2 = ui->suiMainMenu2;
    N27 = ui->N27;
    N29 = ui->N29;
    N30 = ui->N30;
    N37 = ui->N37;
    N38 = ui->N38;
    N32 = ui->N32;
    N34 = ui->N34;
    N35 = ui->N35;
    N36 = ui->N36;
    for (int c = 0; c < 20; ++c) {
        CellImages[c] = findChild<QLabel*>(QStringLiteral("Image%1").arg(3 + c));
        CellLabels[c] = findChild<QLabel*>(QStringLiteral("Label%1").arg(70 + c));
    }
    Label90 = ui->Label90;
    Label91 = ui->Label91;
    Label92 = ui->Label92;
    Label93 = ui->Label93;
    suiButton5 = ui->suiButton5;
    suiButton6 = ui->suiButton6;

    suiPopupMenu1 = ui->suiPopupMenu1;
    N3 = ui->N3;
    N4 = ui->N4;
    N5 = ui->N5;
    suiPopupMenu2 = ui->suiPopupMenu2;
    N10 = ui->N10;
    N7 = ui->N7;
    N6 = ui->N6;
    N8 = ui->N8;
    N9 = ui->N9;
    suiPopupMenu3 = ui->suiPopupMenu3;
    MenuItem1 = ui->MenuItem1;
    suiPopupMenu4 = ui->suiPopupMenu4;
    N23 = ui->N23;
    N24 = ui->N24;
    N25 = ui->N25;
    N1 = ui->N1;
    N2 = ui->N2;
    N12 = ui->N12;

    suiToolBar1 = ui->suiToolBar1;
    ToolButton1 = ui->ToolButton1;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton2 = ui->ToolButton2;

    suiMainMenu1 = ui->suiMainMenu1;
    NewSegment1 = ui->NewSegment1;
    OpenSegment1 = ui->OpenSegment1;
    SaveSegment1 = ui->SaveSegment1;
    SaveAsSegment1 = ui->SaveAsSegment1;
    Close1 = ui->Close1;
    MenuItem4 = ui->MenuItem4;
    Rnd1R1 = ui->Rnd1R1;
    Rnd2E1 = ui->Rnd2E1;
    Rnd31 = ui->Rnd31;
    BlackB1 = ui->BlackB1;
    White1 = ui->White1;
    Red1 = ui->Red1;
    YellowY1 = ui->YellowY1;
    GreenG1 = ui->GreenG1;
    CyanC1 = ui->CyanC1;
    BlueL1 = ui->BlueL1;
    MagentaM1 = ui->MagentaM1;
    Playing1 = ui->Playing1;
    MenuItem7 = ui->MenuItem7;
    S1 = ui->S1;
    L1 = ui->L1;
    H1 = ui->H1;
    V1 = ui->V1;
    O1 = ui->O1;
    D1 = ui->D1;
    RefreshDrawing1 = ui->RefreshDrawing1;
    FindSeg1 = ui->FindSeg1;
    FindSeg2 = ui->FindSeg2;
    About1 = ui->About1;
    N26 = ui->N26;
    PicEdit1 = ui->PicEdit1;
    QuickPlay1 = ui->QuickPlay1;
    Quick2Play1 = ui->Quick2Play1;
    ShowEdit1 = ui->ShowEdit1;
    Converter1 = ui->Converter1;
    TextEdit1 = ui->TextEdit1;
    MainWindow1 = ui->MainWindow1;
    DetectDevice1 = ui->DetectDevice1;
    SelectDevice1 = ui->SelectDevice1;
    Exit1 = ui->Exit1;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setTimerType(Qt::PreciseTimer);

    for (int c = 0; c < 4; ++c) suiStringGrid1->setColumnWidth(c, kGridColumnWidths[c]);
    setFixedSize(size());

    AttachPopup(suiStringGrid1, suiPopupMenu3);
    AttachPopup(ListBox1, suiPopupMenu1);
    AttachPopup(FileListBox1, suiPopupMenu2);
    for (QLabel* image : CellImages) AttachPopup(image, suiPopupMenu4);

    ConnectMenus();
}

TForm5::~TForm5() = default;

void TForm5::ConnectMenus() {
    connect(Close1, &QAction::triggered, this, [this] { close(); });
    connect(ToolButton2, &QToolButton::clicked, this, Guarded(this, &TForm5::ToolButton2Click));
    connect(O1, &QAction::triggered, this, Guarded(this, &TForm5::ToolButton2Click));
    ConnectMenu(this, {{About1, ShowsAboutBox()},
                       {N26, ShowsAboutBox()},
                       {PicEdit1, ShowsWindow(Form1)},
                       {QuickPlay1, ShowsWindow(Form4)},
                       {Quick2Play1, ShowQuickPlay2},
                       {ShowEdit1, ShowsWindow(Form8)},
                       {Converter1, ShowsWindow(Form9)},
                       {TextEdit1, ShowsWindow(Form6)},
                       {SelectDevice1, ShowsWindow(Form19)},
                       {MainWindow1, ShowsWindow(Form15)},
                       {DetectDevice1, DetectsDevice()},
                       {Exit1, ExitsProgram()}});
}

void TForm5::FormCreate() {
    PreviewText.Clear();
    FrameStrings.Clear();
    DrawingListLines.Clear();
    CurrentDrawing.clear();
    ParsedDrawing.clear();
    LoadedRows.clear();
    EffectSteps.clear();
    PageBitmaps.clear();
    SectionPlayList.clear();
    SegmentDrawingPlayList.clear();
    FrameStrings.Add(std::string());

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);

    suiStringGrid1->setHorizontalHeaderLabels({"NUM", "Time", "effect", "color"});
    FileListBox1->SetFolder(Form15->ProgramPath("Effect"));

    suiEdit1->setText(QStringLiteral("NewSection"));
    suiStringGrid1->setRowCount(1);
    SetGridRow(suiStringGrid1, 0, {"", "500", "", "0"});

    EmptyThumbnail = QImage(64, 64, QImage::Format_RGB32);
    EmptyThumbnail.fill(QColor(128, 128, 128));

    Label18->setText(QStringLiteral("Auto"));
    SegmentColorMode = 257;

    const MediaPlayerRegistry player = ReadMediaPlayerRegistry();
    SegmentRegistryPlayerPath = player.Path;
    SegmentRegistryPlayerName = player.Name;
    SegmentRegistryPlayerFolder = player.Folder;
    if (!player.Found) Label18->setText(QString::fromLatin1(kNoMediaPlayerText));

    CurrentPage = 0;
    SelectedCell = 0;
    SelectedImage = CellImages[0];
}

void TForm5::ToolButton2Click() { ShowWindow(Form13); }


}  // namespace vantoro
