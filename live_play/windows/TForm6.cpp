#include "live_play/windows/TForm6.h"

#include <QPixmap>
#include <QSignalBlocker>

#include "core/settings/OutputSettings.h"
#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "live_play/TextPlayState.h"
#include "ui_TForm6.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm6Resources() { Q_INIT_RESOURCE(TForm6); }

namespace vantoro {

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm6>()) {
    InitTForm6Resources();
    ui->setupUi(this);
    setFixedSize(size());

    suiMemo1 = ui->suiMemo1;
    BitBtn1 = ui->BitBtn1;
    BitBtn2 = ui->BitBtn2;
    BitBtn3 = ui->BitBtn3;
    BitBtn4 = ui->BitBtn4;
    TrackBar1 = ui->TrackBar1;
    TrackBar2 = ui->TrackBar2;
    suiTrackBar1 = ui->suiTrackBar1;
    suiTrackBar2 = ui->suiTrackBar2;
    suiTrackBar3 = ui->suiTrackBar3;
    Label4 = ui->Label4;
    Label10 = ui->Label10;
    Label7 = ui->Label7;
    Label9 = ui->Label9;
    Label18 = ui->Label18;
    Label19 = ui->Label19;
    Label25 = ui->Label25;
    suiCheckBox1 = ui->suiCheckBox1;
    suiCheckBox2 = ui->suiCheckBox2;
    Image1 = ui->Image1;
    Label6 = ui->Label6;

    TrackBar3 = ui->TrackBar3;
    TrackBar4 = ui->TrackBar4;
    TrackBar5 = ui->TrackBar5;
    Label36 = ui->Label36;
    Label37 = ui->Label37;
    Label38 = ui->Label38;
    CheckBox1 = ui->CheckBox1;
    suiToolBar1 = ui->suiToolBar1;
    ToolButton1 = ui->ToolButton1;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton2 = ui->ToolButton2;
    Image2 = ui->Image2;
    Label40 = ui->Label40;
    Panels = {ui->Panel1, ui->Panel2, ui->Panel3,  ui->Panel4,  ui->Panel5,  ui->Panel6,
              ui->Panel7, ui->Panel8, ui->Panel9, ui->Panel10, ui->Panel11, ui->Panel12};

    ConnectCommands();
}

TForm6::~TForm6() = default;

void TForm6::ConnectCommands() {
    const std::pair<QSlider*, void (TForm6::*)()> sliders[] = {
        {TrackBar1, &TForm6::suitempTrackBar1Change}, {TrackBar2, &TForm6::suitempTrackBar2Change},
        {suiTrackBar1, &TForm6::suiTrackBar1Change},  {suiTrackBar2, &TForm6::suiTrackBar2Change},
        {suiTrackBar3, &TForm6::suiTrackBar3Change},  {TrackBar3, &TForm6::TrackBar3Change},
        {TrackBar4, &TForm6::TrackBar4Change},        {TrackBar5, &TForm6::TrackBar5Change}};
    for (const auto& [slider, handler] : sliders)
        connect(slider, &QSlider::actionTriggered, this, [this, handler = handler] { (this->*handler)(); });
    connect(suiCheckBox2, &QCheckBox::clicked, this, [this] { suiCheckBox2Click(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
}

void TForm6::FormCreate() {
    // The outline font: a Song-style face for Chinese and Latin text alike.
    FontDialog1.Font.Name = "宋体";
    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
    CharOutlines.clear();
    CharWidthFactor = TrackBar2->value();
    CharHeightFactor = suiTrackBar1->value();
    WidthIntervalFactor = suiTrackBar2->value();
    HeightIntervalFactor = suiTrackBar3->value();
    FineFactor = TrackBar1->value();
    const QSignalBlocker block(suiCheckBox2);
    suiCheckBox2->setChecked(OutputSettings.TextLargeSize != 0);
}

// ---- Layout factors: each keeps its position in a field and shows it ----

void TForm6::suitempTrackBar1Change() {
    FineFactor = TrackBar1->sliderPosition();
    Label4->setText(QString::number(FineFactor));
}

void TForm6::suitempTrackBar2Change() {
    const int position = TrackBar2->sliderPosition();
    Label10->setText(QString::number(position));
    Label7->setText(QString::number(256 / position));
    CharWidthFactor = position;
    TextWidthFactor = CharWidthFactor;
}

void TForm6::suiTrackBar1Change() {
    const int position = suiTrackBar1->sliderPosition();
    Label9->setText(QString::number(position));
    Label18->setText(QString::number(256 / position));
    CharHeightFactor = position;
    TextHeightFactor = CharHeightFactor;
}

void TForm6::suiTrackBar2Change() {
    WidthIntervalFactor = suiTrackBar2->sliderPosition();
    Label19->setText(QString::number(WidthIntervalFactor));
}

void TForm6::suiTrackBar3Change() {
    HeightIntervalFactor = suiTrackBar3->sliderPosition();
    Label25->setText(QString::number(HeightIntervalFactor));
}

void TForm6::suiCheckBox2Click() { OutputSettings.TextLargeSize = suiCheckBox2->isChecked() ? 1 : 0; }

// ---- Rolling settings: read by the text players while they run ----

void TForm6::TrackBar3Change() {
    TextRollStep = TrackBar3->sliderPosition();
    Label36->setText(QString::number(TextRollStep.load()));
}

void TForm6::TrackBar4Change() {
    TextStayTime = TrackBar4->sliderPosition();
    Label37->setText(QString::number(TextStayTime.load()));
}

void TForm6::TrackBar5Change() {
    TextWindowChars = TrackBar5->sliderPosition();
    Label38->setText(QString::number(TextWindowChars.load()));
}

void TForm6::ToolButton2Click() {
    if (Form13) ShowWindow(Form13);
}

}  // namespace vantoro
