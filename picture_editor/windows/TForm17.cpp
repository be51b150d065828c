#include "picture_editor/windows/TForm17.h"

#include <QPixmap>

#include "ui_TForm17.h"

namespace vantoro {

TForm17* Form17 = nullptr;

TForm17::TForm17(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm17>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());

    Edit1 = ui->Edit1;
    Button1 = ui->Button1;
    Image1 = ui->Image1;
    Label5 = ui->Label5;
    TrackBar1 = ui->TrackBar1;
    Label1 = ui->Label1;
    TrackBar2 = ui->TrackBar2;
    Label7 = ui->Label7;
    BitBtn3 = ui->BitBtn3;
    BitBtn1 = ui->BitBtn1;
    BitBtn2 = ui->BitBtn2;

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
}

TForm17::~TForm17() = default;

void TForm17::FormCreate() {
    Label1->setText(QString::number(TrackBar1->value()));
    Label7->setText(QString::number(TrackBar2->value()));
    QImage black(Image1->size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    Image1->setPixmap(QPixmap::fromImage(black));
}

}  // namespace vantoro
