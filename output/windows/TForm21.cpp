#include "output/windows/TForm21.h"

#include <QPixmap>

#include "ui_TForm21.h"

namespace vantoro {

TForm21* Form21 = nullptr;

TForm21::TForm21(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm21>()) {
    ui->setupUi(this);
    setFixedSize(size());

    Image1 = ui->Image1;
    Label1 = ui->Label1;
    Label3 = ui->Label3;
    ToolButton1 = ui->ToolButton1;
    ToolButton5 = ui->ToolButton5;
    ToolButton8 = ui->ToolButton8;
    ToolButton9 = ui->ToolButton9;
    ToolButton3 = ui->ToolButton3;
    ToolButton10 = ui->ToolButton10;
    ToolButton2 = ui->ToolButton2;

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
}

TForm21::~TForm21() = default;

void TForm21::FormCreate() {
    PlayOwner = -1;
    PreviewBitmap.fill(Qt::black);
    Image1->setPixmap(QPixmap::fromImage(PreviewBitmap));
}

}  // namespace vantoro
