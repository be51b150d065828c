#include "live_play/windows/TForm4.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>

#include "converters/windows/TForm9.h"
#include "core/settings/OutputSettings.h"
#include "output/windows/TForm13.h"
#include "output/windows/WindowMenu.h"
#include "live_play/QuickPlayState.h"
#include "live_play/windows/TForm6.h"
#include "output/windows/TForm19.h"
#include "picture_editor/windows/TForm1.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "ui_TForm4.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm4Resources() { Q_INIT_RESOURCE(TForm4); }

namespace vantoro {

TForm4* Form4 = nullptr;

namespace {

constexpr int kCellsPerPage = 30;

QImage FilledImage(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm4>()) {
    InitTForm4Resources();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());

    FileListBox1 = ui->FileListBox1;
    FileListBox2 = ui->FileListBox2;
    FileListBox3 = ui->FileListBox3;
    FileListBox4 = ui->FileListBox4;
    suiButton1 = ui->suiButton1;
    suiButton3 = ui->suiButton3;
    Label24 = ui->Label24;
    Label78 = ui->Label78;

    suiRadioGroup1 = ui->suiRadioGroup1;
    selectPlayButtons_ = new QButtonGroup(this);
    selectPlayButtons_->addButton(ui->suiRadioGroup1Item0, 0);
    selectPlayButtons_->addButton(ui->suiRadioGroup1Item1, 1);
    selectPlayButtons_->addButton(ui->suiRadioGroup1Item2, 2);
    selectPlayButtons_->addButton(ui->suiRadioGroup1Item3, 3);
    ComboBox1 = ui->ComboBox1;
    suiToolBar1 = ui->suiToolBar1;
    ToolButton1 = ui->ToolButton1;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton2 = ui->ToolButton2;

    Image1 = ui->Image1;
    Label1 = ui->Label1;
    Label50 = ui->Label50;
    Label126 = ui->Label126;
    Label30 = ui->Label30;
    Label18 = ui->Label18;

    CellImages = {ui->Image4,  ui->Image5,  ui->Image6,  ui->Image7,  ui->Image8,  ui->Image9,
                  ui->Image10, ui->Image11, ui->Image12, ui->Image13, ui->Image14, ui->Image15,
                  ui->Image16, ui->Image17, ui->Image18, ui->Image19, ui->Image20, ui->Image21,
                  ui->Image22, ui->Image23, ui->Image24, ui->Image25, ui->Image26, ui->Image27,
                  ui->Image28, ui->Image29, ui->Image30, ui->Image31, ui->Image32, ui->Image33};
    CellLabels = {ui->Label96,  ui->Label97,  ui->Label98,  ui->Label99,  ui->Label100,
                  ui->Label101, ui->Label102, ui->Label103, ui->Label104, ui->Label105,
                  ui->Label106, ui->Label107, ui->Label108, ui->Label109, ui->Label110,
                  ui->Label111, ui->Label112, ui->Label113, ui->Label114, ui->Label115,
                  ui->Label116, ui->Label117, ui->Label118, ui->Label119, ui->Label120,
                  ui->Label121, ui->Label122, ui->Label123, ui->Label124, ui->Label125};
    suiButton4 = ui->suiButton4;
    suiButton5 = ui->suiButton5;
    suiButton6 = ui->suiButton6;
    suiButton2 = ui->suiButton2;
    Label84 = ui->Label84;
    Label87 = ui->Label87;
    Label85 = ui->Label85;
    Label86 = ui->Label86;
    Label88 = ui->Label88;
    Label29 = ui->Label29;
    Label89 = ui->Label89;
    Label94 = ui->Label94;

    Image3 = ui->Image3;
    Label95 = ui->Label95;
    Label6 = ui->Label6;
    suiCheckBox1 = ui->suiCheckBox1;

    TrackBar2 = ui->TrackBar2;
    TrackBar5 = ui->TrackBar5;
    TrackBar10 = ui->TrackBar10;
    TrackBar7 = ui->TrackBar7;
    TrackBar4 = ui->TrackBar4;
    TrackBar3 = ui->TrackBar3;
    TrackBar8 = ui->TrackBar8;
    TrackBar9 = ui->TrackBar9;
    TrackBar6 = ui->TrackBar6;
    suiTrackBar3 = ui->suiTrackBar3;
    Label10 = ui->Label10;
    Label15 = ui->Label15;
    Label49 = ui->Label49;
    Label45 = ui->Label45;
    Label12 = ui->Label12;
    Label11 = ui->Label11;
    Label41 = ui->Label41;
    Label37 = ui->Label37;
    Label52 = ui->Label52;
    Label61 = ui->Label61;
    suiCheckBox3 = ui->suiCheckBox3;
    suiTrackBar9 = ui->suiTrackBar9;
    Label90 = ui->Label90;
    Label91 = ui->Label91;
    Label92 = ui->Label92;
    Label93 = ui->Label93;
    Panels = {ui->Panel1, ui->Panel2, ui->Panel3,  ui->Panel4,  ui->Panel5,  ui->Panel6,
              ui->Panel7, ui->Panel8, ui->Panel9, ui->Panel10, ui->Panel11, ui->Panel12};

    MainMenu1 = ui->MainMenu1;
    N10 = ui->N10;
    ILDI1 = ui->ILDI1;
    T1 = ui->T1;
    Close1 = ui->Close1;
    N13 = ui->N13;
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
    N16 = ui->N16;
    S1 = ui->S1;
    L1 = ui->L1;
    H1 = ui->H1;
    V1 = ui->V1;
    O1 = ui->O1;
    FindDrawing1 = ui->FindDrawing1;
    RefreshDrawing1 = ui->RefreshDrawing1;
    ILD1 = ui->ILD1;
    U1 = ui->U1;
    ILDP1 = ui->ILDP1;
    PicEdit1 = ui->PicEdit1;
    SegmentEdit1 = ui->SegmentEdit1;
    ShowEdit1 = ui->ShowEdit1;
    Converter1 = ui->Converter1;
    TextEdit1 = ui->TextEdit1;
    Mainwindow1 = ui->Mainwindow1;
    Detectdevice1 = ui->Detectdevice1;
    Selectdevice1 = ui->Selectdevice1;
    Exitsystem1 = ui->Exitsystem1;
    About1 = ui->About1;
    AboutVantoro1 = ui->AboutVantoro1;
    suiPopupMenu1 = ui->suiPopupMenu1;
    N2 = ui->N2;
    N8 = ui->N8;
    N1 = ui->N1;
    suiPopupMenu2 = ui->suiPopupMenu2;
    N7 = ui->N7;
    N9 = ui->N9;
    MenuItem2 = ui->MenuItem2;
    N4 = ui->N4;
    MenuItem1 = ui->MenuItem1;
    MenuItem3 = ui->MenuItem3;
    suiPopupMenu3 = ui->suiPopupMenu3;
    Play1 = ui->Play1;
    Stop1 = ui->Stop1;

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    Timer2 = new QTimer(this);
    Timer2->setInterval(25);
    Timer3 = new QTimer(this);
    Timer3->setInterval(20);

    IldaPreviewImage = &emptyPreviewImage_;

    ConnectCommands();
}

TForm4::~TForm4() = default;

void TForm4::ConnectCommands() {
    // Live effect sliders: every operator move stores the new position.
    const std::pair<QSlider*, void (TForm4::*)()> sliders[] = {
        {TrackBar2, &TForm4::TrackBar2Change},   {TrackBar5, &TForm4::TrackBar5Change},
        {TrackBar10, &TForm4::TrackBar10Change}, {TrackBar7, &TForm4::TrackBar7Change},
        {TrackBar4, &TForm4::TrackBar4Change},   {TrackBar3, &TForm4::TrackBar3Change},
        {TrackBar8, &TForm4::TrackBar8Change},   {TrackBar9, &TForm4::TrackBar9Change},
        {TrackBar6, &TForm4::TrackBar6Change},   {suiTrackBar3, &TForm4::suiTrackBar3Change},
        {suiTrackBar9, &TForm4::suiTrackBar9Change}};
    for (const auto& [slider, handler] : sliders)
        connect(slider, &QSlider::actionTriggered, this, [this, handler = handler] { (this->*handler)(); });
    connect(suiCheckBox3, &QCheckBox::clicked, this, [this] { suiCheckBox3Click(); });

    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(O1, &QAction::triggered, this, [this] { O1Click(); });
    connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });

    // Other windows of the program.
    ConnectMenu(this, {{PicEdit1, ShowsWindow(Form1)},
                       {SegmentEdit1, ShowsWindow(Form5)},
                       {ShowEdit1, ShowsWindow(Form8)},
                       {Converter1, ShowsWindow(Form9)},
                       {TextEdit1, ShowsWindow(Form6)},
                       {Mainwindow1, ShowsWindow(Form15)},
                       {Selectdevice1, ShowsWindow(Form19)},
                       {About1, ShowsAboutBox()},
                       {AboutVantoro1, ShowsAboutBox()},
                       {Detectdevice1, DetectsDevice()},
                       {Exitsystem1, ExitsProgram()}});
}

void TForm4::FormCreate() {
    SectionEffectSteps.clear();
    SectionEffectNames.Clear();
    SectionPreviewText.Clear();
    QuickSectionRows.clear();
    IldaImage = TILDAimage{};
    emptyPreviewImage_ = TILDAimage{};
    IldaPreviewImage = &emptyPreviewImage_;

    FileListBox1->SetMask("*.ddr");
    FileListBox1->SetFolder(Form15->ProgramPath("Drawing"));
    FileListBox1->SetItemIndex(0);
    FileListBox2->SetMask("*.ild");
    FileListBox2->SetFolder(Form15->ProgramPath("ILDAimage"));
    FileListBox2->SetItemIndex(0);
    FileListBox3->SetMask("");
    FileListBox3->SetFolder(Form15->ProgramPath("Section"));
    FileListBox3->SetItemIndex(0);
    FileListBox4->SetMask("*.seq");
    FileListBox4->SetFolder(Form15->ProgramPath("Sequence"));
    FileListBox4->SetItemIndex(0);

    DrawingObjects.clear();
    Thumbnails.clear();
    ThumbnailPointCounts.Clear();
    ClearQuickPlayLists();

    PreviewBitmap = FilledImage(256, 256, Qt::black);
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
    SectionPreviewBitmap = FilledImage(256, 256, Qt::black);
    IldaPreviewBitmap = FilledImage(128, 128, Qt::black);
    Image3->setPixmap(QPixmap::fromImage(IldaPreviewBitmap));
    TextBitmap = FilledImage(256, 256, Qt::black);
    EmptyThumbnail = FilledImage(64, 64, QColor(128, 128, 128));

    QuickColorMode = kColorModeAuto;
    TextColorIndex = 4;
    LastPageIndex = FileListBox1->Count() / kCellsPerPage;
    CurrentPage = 0;
    SelectedCell = 0;
    SelectedImage = CellImages[0];
    Label86->setText(QString::number(LastPageIndex + 1));
    Label87->setText(QString::number(CurrentPage + 1));
}

void TForm4::FormClose() { Timer3->stop(); }

void TForm4::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

int TForm4::SelectPlayIndex() const { return selectPlayButtons_->checkedId(); }

void TForm4::SetSelectPlayIndex(int index) {
    QAbstractButton* button = selectPlayButtons_->button(index);
    if (!button) return;
    const QSignalBlocker block(button);
    button->setChecked(true);
}

// ---- Live effect sliders ----

namespace {

// Shows the slider's position in its value label and stores it unchanged.
void StoreSliderPosition(QSlider* slider, QLabel* label, std::atomic<int32_t>& value) {
    const int position = slider->sliderPosition();
    label->setText(QString::number(position));
    value = position;
}

}  // namespace

void TForm4::TrackBar2Change() { StoreSliderPosition(TrackBar2, Label10, QuickEffects.Rotation); }
void TForm4::TrackBar5Change() { StoreSliderPosition(TrackBar5, Label15, QuickEffects.SlowDraw); }
void TForm4::TrackBar10Change() { StoreSliderPosition(TrackBar10, Label49, QuickEffects.HStretch); }
void TForm4::TrackBar7Change() { StoreSliderPosition(TrackBar7, Label45, QuickEffects.VStretch); }
void TForm4::TrackBar4Change() { StoreSliderPosition(TrackBar4, Label12, QuickEffects.HRotate); }
void TForm4::TrackBar3Change() { StoreSliderPosition(TrackBar3, Label11, QuickEffects.VRotate); }
void TForm4::TrackBar8Change() { StoreSliderPosition(TrackBar8, Label41, QuickEffects.HMove); }
void TForm4::TrackBar9Change() { StoreSliderPosition(TrackBar9, Label37, QuickEffects.VMove); }
void TForm4::TrackBar6Change() { StoreSliderPosition(TrackBar6, Label52, QuickEffects.Zoom); }
void TForm4::suiTrackBar3Change() { StoreSliderPosition(suiTrackBar3, Label61, QuickEffects.ColorSpeed); }

void TForm4::suiTrackBar9Change() {
    const int position = suiTrackBar9->sliderPosition();
    OutputSettings.ScanSpeed = static_cast<uint8_t>(250 - position);
    Label92->setText(QString::number(position * 240));
}

void TForm4::suiCheckBox3Click() { ForcePointFlag = suiCheckBox3->isChecked() ? 1 : 0; }

void TForm4::ToolButton2Click() { ShowWindow(Form13); }

void TForm4::O1Click() { ShowWindow(Form13); }

void TForm4::Close1Click() { close(); }

}  // namespace vantoro
