#pragma once
// The help window: one picture and an "ok" button that closes it.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

namespace Ui {
class Thelquick;
}

namespace vantoro {

class Thelquick : public QWidget {
    Q_OBJECT
public:
    explicit Thelquick(QWidget* parent = nullptr);
    ~Thelquick() override;

    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    void BitBtn1Click();

private:
    std::unique_ptr<Ui::Thelquick> ui;
};

extern Thelquick* helquick;

}  // namespace vantoro
