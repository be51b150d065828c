/*
 * Sets up a fixed-size dialog from its generated layout and closes it when OK is clicked, the
 * click going through `OKButtonClick`.
 */
#include "core/windows/TAboutBox.h"

#include "ui_TAboutBox.h"

namespace vantoro {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    setFixedSize(size());
    OKButton = ui->OKButton;
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick() { close(); }

}  // namespace vantoro
