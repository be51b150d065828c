#pragma once
// The help window: one picture and an "ok" button that closes it.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "ui_Thelquick.h"

namespace vantoro {

class Thelquick : public QWidget, public Ui::Thelquick {
    Q_OBJECT
public:
    explicit Thelquick(QWidget* parent = nullptr);
    ~Thelquick() override;

    void BitBtn1Click();
};

extern Thelquick* helquick;

}  // namespace vantoro
