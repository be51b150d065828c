#include "output/windows/TForm7.h"

#include "ui_TForm7.h"

namespace vantoro {

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm7>()) {
    ui->setupUi(this);
    Edit1 = ui->Edit1;
    Button1 = ui->Button1;
    Memo1 = ui->Memo1;
    ComboBox1 = ui->ComboBox1;
    Button2 = ui->Button2;
    Button3 = ui->Button3;
    ComboBox1->setCurrentIndex(0);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
}

TForm7::~TForm7() = default;

}  // namespace vantoro
