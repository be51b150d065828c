#include "converters/windows/TForm22.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui_TForm22.h"

// The pictures of the window live in a resource of the static windows library, which must
// be registered by name (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm22Resources() { Q_INIT_RESOURCE(TForm22); }

namespace vantoro {

TForm22* Form22 = nullptr;

namespace {
constexpr int kCancel = 2;
}  // namespace

TForm22::TForm22(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm22>()) {
    InitTForm22Resources();
    ui->setupUi(this);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    SlotImages = {ui->Image1,  ui->Image2,  ui->Image3,  ui->Image4,  ui->Image5,
                  ui->Image6,  ui->Image7,  ui->Image8,  ui->Image9,  ui->Image10,
                  ui->Image11, ui->Image12, ui->Image13, ui->Image14, ui->Image15,
                  ui->Image16, ui->Image17, ui->Image18, ui->Image19, ui->Image20};
    NumberLabels = {ui->Label1,  ui->Label3,  ui->Label5,  ui->Label7,  ui->Label9,
                    ui->Label11, ui->Label13, ui->Label15, ui->Label17, ui->Label19,
                    ui->Label21, ui->Label23, ui->Label25, ui->Label27, ui->Label29,
                    ui->Label31, ui->Label33, ui->Label35, ui->Label37, ui->Label39};
    CountLabels = {ui->Label2,  ui->Label4,  ui->Label6,  ui->Label8,  ui->Label10,
                   ui->Label12, ui->Label14, ui->Label16, ui->Label18, ui->Label20,
                   ui->Label22, ui->Label24, ui->Label26, ui->Label28, ui->Label30,
                   ui->Label32, ui->Label34, ui->Label36, ui->Label38, ui->Label40};
    Label44 = ui->Label44;
    Label45 = ui->Label45;
    Label46 = ui->Label46;
    Label47 = ui->Label47;
    BitBtn2 = ui->BitBtn2;
    BitBtn1 = ui->BitBtn1;
    TrackBar1 = ui->TrackBar1;
    Label41 = ui->Label41;
    Label42 = ui->Label42;
    Label43 = ui->Label43;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    CheckBox1 = ui->CheckBox1;
    Label48 = ui->Label48;
    Label49 = ui->Label49;
    Button3 = ui->Button3;
    Button4 = ui->Button4;

    connect(TrackBar1, &QSlider::actionTriggered, this, [this] { TrackBar1Change(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
}

TForm22::~TForm22() = default;

void TForm22::FormCreate() {
    SourceFrames.clear();
    WorkingFrames.clear();
    PageBitmaps.clear();
    PagePointCounts.Clear();
    EmptyThumbnail = QImage(128, 128, QImage::Format_RGB32);
    EmptyThumbnail.fill(QColor(128, 128, 128));
    CurrentPage = 0;
    LastPage = 0;
    SelectedSlot = 0;
    SelectedImage = SlotImages[0];
}

void TForm22::TrackBar1Change() { Label43->setText(QString::number(TrackBar1->sliderPosition())); }

void TForm22::Button4Click() { done(kCancel); }

void TForm22::reject() { done(kCancel); }

}  // namespace vantoro
