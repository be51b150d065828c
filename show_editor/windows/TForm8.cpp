#include "show_editor/windows/TForm8.h"

#include <QPixmap>
#include <utility>

#include "core/settings/SettingsFile.h"
#include "output/windows/TForm13.h"
#include "output/windows/WindowMenu.h"
#include "converters/windows/TForm9.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/gui/ErrorBoundary.h"
#include "segment_editor/windows/EditorWindowSupport.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/ShowEditState.h"
#include "ui_TForm8.h"

static void InitTForm8Resources() { Q_INIT_RESOURCE(TForm8); }

namespace vantoro {

TForm8* Form8 = nullptr;

namespace {
constexpr int kGridColumnWidths[3] = {124, 56, 60};
constexpr int kDeviceEntries = 129;  // "usb-0" .. "usb-128"

// Selects the entry of a stored device number; a number outside the list selects none.
void SelectDevice(QComboBox* box, int32_t device) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(device >= 0 && device < box->count() ? device : -1);
}
}  // namespace

TForm8::TForm8(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm8>()) {
    InitTForm8Resources();
    ui->setupUi(this);

    SsuiStringGrid1 = ui->SsuiStringGrid1;
    SsuiStringGrid2 = ui->SsuiStringGrid2;
    SsuiStringGrid3 = ui->SsuiStringGrid3;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    ComboBox3 = ui->ComboBox3;
    Image1 = ui->Image1;
    Image2 = ui->Image2;
    Image4 = ui->Image4;
    suiRadioGroup1 = ui->suiRadioGroup1;
    suiRadioGroup1Items = new QButtonGroup(this);
    suiRadioGroup1Items->setObjectName(QStringLiteral("suiRadioGroup1Items"));
    suiRadioGroup1Items->addButton(ui->RadioTrack1, 0);
    suiRadioGroup1Items->addButton(ui->RadioTrack2, 1);
    suiRadioGroup1Items->addButton(ui->RadioTrack3, 2);

    suiEdit1 = ui->suiEdit1;
    suiEdit3 = ui->suiEdit3;
    Edit1 = ui->Edit1;
    suiEdit2 = ui->suiEdit2;
    suiButton4 = ui->suiButton4;
    BitBtn4 = ui->BitBtn4;
    BitBtn17 = ui->BitBtn17;
    BitBtn5 = ui->BitBtn5;
    BitBtn16 = ui->BitBtn16;
    suiButton7 = ui->suiButton7;
    suiButton8 = ui->suiButton8;
    suiButton5 = ui->suiButton5;
    suiButton6 = ui->suiButton6;
    BitBtn2 = ui->BitBtn2;
    suiButton9 = ui->suiButton9;
    suiButton10 = ui->suiButton10;
    Label18 = ui->Label18;

    FileListBox2 = ui->FileListBox2;
    FileListBox3 = ui->FileListBox3;
    FileListBox4 = ui->FileListBox4;
    suiButton2 = ui->suiButton2;
    suiButton3 = ui->suiButton3;
    Image3 = ui->Image3;
    suiCheckBox1 = ui->suiCheckBox1;
    Label5 = ui->Label5;
    Label6 = ui->Label6;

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

    suiToolBar1 = ui->suiToolBar1;
    ToolButton2 = ui->ToolButton2;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton4 = ui->ToolButton4;
    ToolButton1 = ui->ToolButton1;
    // A widget on a tool bar is hidden through its action.
    for (QAction* a : suiToolBar1->actions())
        if (suiToolBar1->widgetForAction(a) == ToolButton1) a->setVisible(false);

    suiPopupMenu1 = ui->suiPopupMenu1;
    N3 = ui->N3;
    N4 = ui->N4;
    N16 = ui->N16;
    N30 = ui->N30;
    suiPopupMenu2 = ui->suiPopupMenu2;
    N5 = ui->N5;
    N6 = ui->N6;
    N13 = ui->N13;
    N14 = ui->N14;
    N18 = ui->N18;
    N28 = ui->N28;
    suiPopupMenu3 = ui->suiPopupMenu3;
    N8 = ui->N8;
    MenuItem1 = ui->MenuItem1;
    MenuItem3 = ui->MenuItem3;
    N24 = ui->N24;
    suiPopupMenu4 = ui->suiPopupMenu4;
    MenuItem4 = ui->MenuItem4;

    suiMainMenu1 = ui->suiMainMenu1;
    MenuItem5 = ui->MenuItem5;
    ILDI1 = ui->ILDI1;
    T1 = ui->T1;
    A2 = ui->A2;
    C2 = ui->C2;
    MenuItem7 = ui->MenuItem7;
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
    P1 = ui->P1;
    MenuItem10 = ui->MenuItem10;
    L1 = ui->L1;
    H1 = ui->H1;
    V1 = ui->V1;
    S1 = ui->S1;
    O1 = ui->O1;
    D1 = ui->D1;
    MenuItem13 = ui->MenuItem13;
    ILD1 = ui->ILD1;
    U1 = ui->U1;
    N22 = ui->N22;
    E1 = ui->E1;
    A1 = ui->A1;
    N2 = ui->N2;
    Y2 = ui->Y2;
    N25 = ui->N25;
    Y1 = ui->Y1;
    U2 = ui->U2;
    N21 = ui->N21;
    N1 = ui->N1;
    K1 = ui->K1;
    D2 = ui->D2;
    E2 = ui->E2;
    X1 = ui->X1;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setTimerType(Qt::PreciseTimer);
    Timer3->setInterval(20);
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(1000);

    for (QTableWidget* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) {
        for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, kGridColumnWidths[c]);
        AttachPopup(grid, suiPopupMenu4);
    }
    FileListBox2->SetMask("*.sec");
    FileListBox3->SetMask("*.ilf");
    FileListBox4->SetMask("*.SEQ");
    AttachPopup(FileListBox2, suiPopupMenu1);
    AttachPopup(FileListBox3, suiPopupMenu2);
    AttachPopup(FileListBox4, suiPopupMenu3);
    setFixedSize(size());

    ConnectMenus();
}

TForm8::~TForm8() = default;

void TForm8::ConnectMenus() {
    connect(C2, &QAction::triggered, this, [this] { close(); });
    connect(ToolButton4, &QToolButton::clicked, this, Guarded(this, &TForm8::ToolButton4Click));
    connect(O1, &QAction::triggered, this, Guarded(this, &TForm8::ToolButton4Click));
    ConnectMenu(this, {{A1, ShowsAboutBox()},
                       {N2, ShowsAboutBox()},
                       {Y2, ShowsWindow(Form4)},
                       {N25, ShowQuickPlay2},
                       {Y1, ShowsWindow(Form1)},
                       {U2, ShowsWindow(Form5)},
                       {N21, ShowsWindow(Form9)},
                       {N1, ShowsWindow(Form6)},
                       {E2, ShowsWindow(Form19)},
                       {K1, ShowsWindow(Form15)},
                       {D2, DetectsDevice()},
                       {X1, ExitsProgram()}});
}

void TForm8::FormCreate() {
    for (auto& ready : PreviewReady) ready.store(0, std::memory_order_release);
    for (int t = 0; t < kShowTrackCount; ++t) {
        TrackEffectSteps[t].clear();
        TrackPreviewText[t].Clear();
        TrackEffectNames[t].Clear();
    }

    QStringList devices;
    for (int n = 0; n < kDeviceEntries; ++n) devices << QStringLiteral("usb-%1").arg(n);
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(devices);
        box->setCurrentIndex(-1);
    }

    EditedShow = TSequence{};
    PlayingShow = TSequence{};

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    for (QImage& track : TrackPreviewBitmap) {
        track = QImage(64, 64, QImage::Format_RGB32);
        track.fill(Qt::black);
    }
    FramesPreviewFrames.clear();
    FramesPreviewIndex = 0;
    FramesPreviewOn = false;
    FramesPreviewBitmap = QImage(128, 128, QImage::Format_RGB32);
    FramesPreviewBitmap.fill(Qt::black);
    Image3->setPixmap(QPixmap::fromImage(FramesPreviewBitmap));

    const std::pair<FileListBox*, const char*> libraries[] = {
        {FileListBox2, "Section"}, {FileListBox3, "Frames"}, {FileListBox4, "Sequence"}};
    for (const auto& [library, folder] : libraries) {
        library->SetFolder(Form15->ProgramPath(folder));
        if (library->ItemIndex() < 0 && library->Count() > 0) library->SetItemIndex(0);
    }

    suiEdit1->setText(QStringLiteral("NewSequence"));
    for (QTableWidget* grid : {SsuiStringGrid1, SsuiStringGrid2, SsuiStringGrid3}) {
        grid->setHorizontalHeaderLabels({QStringLiteral("文件名"), QStringLiteral("时间"), QStringLiteral("开始时间")});
        grid->setRowCount(1);
        SetGridRow(grid, 0, {"", "0", ""});
    }

    ShowColorMode = 257;
    Label18->setText(QStringLiteral("auto create show"));

    const MediaPlayerRegistry player = ReadMediaPlayerRegistry();
    RegistryPlayerPath = player.Path;
    RegistryPlayerName = player.Name;
    RegistryPlayerFolder = player.Folder;
    if (!player.Found) Label18->setText(QString::fromLatin1(kNoMediaPlayerText));

    // The stored device of each track comes last, so that a settings line that is no
    // integer stops nothing but the boxes that follow it.
    SelectDevice(ComboBox1, SettingsInt(Form15->Memo2->Lines, SettingsLine::Track1DeviceIndex));
    SelectDevice(ComboBox2, SettingsInt(Form15->Memo2->Lines, SettingsLine::Track2DeviceIndex));
    SelectDevice(ComboBox3, SettingsInt(Form15->Memo2->Lines, SettingsLine::Track3DeviceIndex));
}

void TForm8::ToolButton4Click() { ShowWindow(Form13); }


}  // namespace vantoro
