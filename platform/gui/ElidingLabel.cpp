/*
 * Paints a label's text cut at the right when it is too wide, and offers the whole text on
 * hovering. TextWidth works out the room for the text and ShownText cuts to it; HoverText and
 * paintEvent compare the result with text() to learn whether anything was cut. The cut form is
 * worked out anew each time, so it follows the current size, font and text.
 */
#include "platform/gui/ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace vantoro {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

int ElidingLabel::TextWidth() const {
    // QLabel indents text in a framed label by half an "x" on its aligned side.
    int indentWidth = indent();
    // A negative indent means that none was set; with a frame and an "x" 7 pixels wide this gives
    // 3.
    if (indentWidth < 0) indentWidth = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    if (!(horizontal & (Qt::AlignLeft | Qt::AlignRight))) indentWidth = 0;
    return contentsRect().width() - 2 * margin() - indentWidth;
}

QString ElidingLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextWidth());
}

QString ElidingLabel::HoverText() const {
    if (!toolTip().isEmpty()) return toolTip();
    return ShownText() == text() ? QString() : text();
}

bool ElidingLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = HoverText();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // Paint the frame as QLabel does, then the cut text where QLabel would put the whole one.
    QFrame::paintEvent(event);
    QPainter painter(this);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    // Recovers the indent that TextWidth took off: contents 100 wide, margin 2 and indent 3 give a
    // TextWidth of 93, and 100 - 4 - 93 = 3. Centred text has no indent, so its area stays as it
    // is.
    const int cut = contentsRect().width() - 2 * margin() - TextWidth();
    if (align & Qt::AlignRight) area.setRight(area.right() - cut);
    else area.setLeft(area.left() + cut);
    style()->drawItemText(&painter, area, int(align) | Qt::TextSingleLine, palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace vantoro
