#pragma once
// A one-line label for texts that may be longer than the label (messages, file names): a
// text that does not fit is shown cut with "…", and the whole text is the label's tooltip.
// A tooltip set on the label itself wins. `text()` always keeps the whole text.
#include <QLabel>

namespace vantoro {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // The text as painted: the whole text when it fits, else its cut form.
    QString ShownText() const;
    // The tooltip shown on hovering: the label's own tooltip if it has one, else the whole
    // text while it is cut, else none.
    QString HoverText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The width the text is laid out in.
    int TextWidth() const;
};

}  // namespace vantoro
