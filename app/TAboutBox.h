#pragma once
// The About box: product name, version and an OK button that closes it.
#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class TAboutBox;
}

namespace vantoro {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    QPushButton* OKButton = nullptr;
    void OKButtonClick();

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

extern TAboutBox* AboutBox;

}  // namespace vantoro
