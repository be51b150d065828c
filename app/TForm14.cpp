#include "app/TForm14.h"

#include <QFile>
#include <QScreen>

#include "platform/gui/Jpeg.h"

// The window's pictures are compiled into the windows library and registered by name
// (Q_INIT_RESOURCE is called outside any namespace).
static void InitTForm14Resources() { Q_INIT_RESOURCE(TForm14); }

namespace vantoro {

TForm14* Form14 = nullptr;

QPixmap LoadLayoutJpeg(const char* resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return QPixmap::fromImage(DecodeJpeg(bytes));
}

TForm14::TForm14(QWidget* parent) : QWidget(parent) {
    InitTForm14Resources();
    setupUi(this);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(319, 287);
    Image1->setPixmap(LoadLayoutJpeg(":/forms/TForm14.jpg"));
    if (QScreen* screen = this->screen()) move(screen->geometry().center() - rect().center());
}

TForm14::~TForm14() = default;

}  // namespace vantoro
