#include "picture_editor/windows/TForm3.h"

#include <QSignalBlocker>

#include "ui_TForm3.h"

namespace vantoro {

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm3>()) {
    ui->setupUi(this);
    // A dialog border without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());

    Image1 = ui->Image1;
    TrackBar1 = ui->TrackBar1;
    Label1 = ui->Label1;
    suiCheckBox1 = ui->suiCheckBox1;
    BitBtn1 = ui->BitBtn1;
    BitBtn2 = ui->BitBtn2;

    PreviewBitmap = QImage(256, 256, QImage::Format_RGB32);
    PreviewBitmap.fill(Qt::black);
}

TForm3::~TForm3() = default;

void TForm3::FormCreate() {
    {
        const QSignalBlocker block(TrackBar1);
        TrackBar1->setValue(0);
    }
    Label1->setText(QStringLiteral("0"));
    PreviewPoints.clear();
    CentreX = 128;
    CentreY = 128;
}

}  // namespace vantoro
