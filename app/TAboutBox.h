#pragma once
// The About box: product name, version and an OK button that closes it.
#include <QDialog>
#include <QPushButton>
#include <memory>

#include "ui_TAboutBox.h"

namespace vantoro {

class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    void OKButtonClick();
};

extern TAboutBox* AboutBox;

}  // namespace vantoro
