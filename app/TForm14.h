#pragma once
// The splash window shown while the windows are created.
#include <QLabel>
#include <QWidget>
#include <memory>

#include "ui_TForm14.h"

namespace vantoro {

class TForm14 : public QWidget, public Ui::TForm14 {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

    // Image1: the picture, decoded from the layout's JPEG
};

extern TForm14* Form14;

// Decodes a JPEG picture stored with the window layouts (a resource under ":/forms/").
QPixmap LoadLayoutJpeg(const char* resource);

}  // namespace vantoro
