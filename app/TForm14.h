#pragma once
// The splash window shown while the windows are created.
#include <QLabel>
#include <QWidget>
#include <memory>

namespace Ui {
class TForm14;
}

namespace vantoro {

class TForm14 : public QWidget {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

    QLabel* Image1 = nullptr;  // the picture, decoded from the layout's JPEG

private:
    std::unique_ptr<Ui::TForm14> ui;
};

extern TForm14* Form14;

// Decodes a JPEG picture stored with the window layouts (a resource under ":/forms/").
QPixmap LoadLayoutJpeg(const char* resource);

}  // namespace vantoro
