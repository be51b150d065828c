#include "app/TAboutBox.h"


// The window's pictures are compiled into the windows library and registered by name
// (Q_INIT_RESOURCE is called outside any namespace).
static void InitTAboutBoxResources() { Q_INIT_RESOURCE(TAboutBox); }

namespace vantoro {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    InitTAboutBoxResources();
    setupUi(this);
    setFixedSize(size());
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OKButtonClick() { close(); }

}  // namespace vantoro
