#pragma once
// The up-down spinner beside Picture edit's number edits. Each click on an arrow (or the Up
// and Down keys while it has the focus) is a click, also when the position already stands at
// that end of the range: the position then stays and the click still reports it, so the
// number beside it can be set back from the spinner. Setting the position by code is no
// click. The spinner shows no text of its own; its number lives in the edit beside it.
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <utility>

namespace vantoro {

class UpDownSpinner : public QSpinBox {
    Q_OBJECT
public:
    explicit UpDownSpinner(QWidget* parent = nullptr) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }

    // Runs after every click, with the position already moved (or kept at its end).
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

    void stepBy(int steps) override {
        QSpinBox::stepBy(steps);
        if (onClick_) onClick_();
    }

protected:
    // No text of its own, so no sliver of the number shows beside the arrows; the position
    // is never read back from text.
    QString textFromValue(int) const override { return {}; }
    int valueFromText(const QString&) const override { return value(); }

    StepEnabled stepEnabled() const override {
        if (isReadOnly()) return StepNone;
        return StepUpEnabled | StepDownEnabled;
    }

private:
    std::function<void()> onClick_;
};

}  // namespace vantoro
