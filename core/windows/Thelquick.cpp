/*
 * Shows a JPEG picture from the program's resources in a window set up from its layout; the
 * button's click goes through `BitBtn1Click`, which closes the window.
 */
#include "core/windows/Thelquick.h"

#include "core/windows/TForm14.h"
#include "ui_Thelquick.h"

namespace vantoro {

Thelquick* helquick = nullptr;

Thelquick::Thelquick(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Thelquick>()) {
    ui->setupUi(this);
    Image1 = ui->Image1;
    BitBtn1 = ui->BitBtn1;
    Image1->setPixmap(LoadLayoutJpeg(":/forms/Thelquick.jpg"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

Thelquick::~Thelquick() = default;

void Thelquick::BitBtn1Click() { close(); }

}  // namespace vantoro
