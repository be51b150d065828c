#include "live_play/windows/TForm6.h"

#include <QPixmap>
#include <QSignalBlocker>

#include "core/settings/OutputSettings.h"
#include "output/windows/TForm13.h"
#include "output/windows/MainWindow.h"
#include "live_play/TextPlayState.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm6Resources() { Q_INIT_RESOURCE(TForm6); }

namespace vantoro {

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : QWidget(parent) {
    InitTForm6Resources();
    setupUi(this);
    setFixedSize(size());
    Panels = {Panel1, Panel2, Panel3,  Panel4,  Panel5,  Panel6,
              Panel7, Panel8, Panel9, Panel10, Panel11, Panel12};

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
