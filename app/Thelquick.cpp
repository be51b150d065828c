#include "app/Thelquick.h"

#include "app/TForm14.h"

// The window's pictures are compiled into the windows library and registered by name
// (Q_INIT_RESOURCE is called outside any namespace).
static void InitThelquickResources() { Q_INIT_RESOURCE(Thelquick); }

namespace vantoro {

Thelquick* helquick = nullptr;

Thelquick::Thelquick(QWidget* parent) : QWidget(parent) {
    InitThelquickResources();
    setupUi(this);
    Image1->setPixmap(LoadLayoutJpeg(":/forms/Thelquick.jpg"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

Thelquick::~Thelquick() = default;

void Thelquick::BitBtn1Click() { close(); }

}  // namespace vantoro
