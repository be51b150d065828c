#pragma once
// Whether a control shows its whole caption at its size and the application's font: a label
// every line of its text (or its text wrapped within its height), a check box, radio button or
// push button its text beside its indicator or icon. A control that shows a cut text and
// offers the whole text as its tooltip counts as showing it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

#include "platform/gui/ElidingLabel.h"

namespace vantoro::test {

namespace detail {

// The text as drawn: a single "&" marks a mnemonic and is not shown, "&&" shows one "&".
inline QString WithoutMnemonics(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

inline QString Describe(const QWidget& control, const QString& text, QSize needs, QSize has) {
    return QStringLiteral("%1.%2 \"%3\" needs %4 x %5, has %6 x %7")
        .arg(control.window()->objectName(), control.objectName(), text)
        .arg(needs.width())
        .arg(needs.height())
        .arg(has.width())
        .arg(has.height());
}

inline QString LabelProblem(const QLabel& label) {
    const QString text = label.text();
    if (text.isEmpty() || !label.pixmap().isNull()) return {};
    if (auto* eliding = qobject_cast<const ElidingLabel*>(&label)) {
        if (eliding->ShownText() == text || eliding->HoverText() == text) return {};
        return Describe(label, text, {}, {});
    }
    if (label.toolTip() == text) return {};
    const QFontMetrics metrics(label.font());
    int indent = label.indent();
    if (indent < 0) indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = label.alignment();
    const QRect area = label.contentsRect().adjusted(
        label.margin() + (align & Qt::AlignLeft ? indent : 0), label.margin() + (align & Qt::AlignTop ? indent : 0),
        -label.margin() - (align & Qt::AlignRight ? indent : 0),
        -label.margin() - (align & Qt::AlignBottom ? indent : 0));
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const QString shown = label.buddy() ? WithoutMnemonics(text) : text;
    QSize needs;
    if (rich) {
        needs = label.wordWrap() ? QSize(0, label.heightForWidth(label.width())) : label.sizeHint();
        needs -= label.size() - area.size();
    } else if (label.wordWrap()) {
        int widest = 0;
        for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        needs = QSize(widest, metrics.boundingRect(QRect(0, 0, area.width(), 100000),
                                                   Qt::TextWordWrap | int(align), shown).height());
    } else {
        needs = metrics.size(0, shown);
    }
    if (needs.width() <= area.width() && needs.height() <= area.height()) return {};
    return Describe(label, text, needs, area.size());
}

inline QString ButtonProblem(const QAbstractButton& button) {
    const QString text = WithoutMnemonics(button.text());
    if (text.isEmpty() || button.toolTip() == button.text()) return {};
    QStyle::SubElement contents;
    if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton*>(&button))
        contents = QStyle::SE_PushButtonContents;
    else
        return {};  // tool buttons show their icon; their text is their tooltip
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect area = button.style()->subElementRect(contents, &option, &button);
    const QFontMetrics metrics(button.font());
    QSize needs = metrics.size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) needs.rwidth() += button.iconSize().width() + 4;
    if (needs.width() <= area.width() && needs.height() <= area.height()) return {};
    return Describe(button, button.text(), needs, area.size());
}

}  // namespace detail

// Empty when the control shows its whole text, else what it needs and has.
inline QString TextFitProblem(const QWidget& control) {
    if (auto* label = qobject_cast<const QLabel*>(&control)) return detail::LabelProblem(*label);
    if (auto* button = qobject_cast<const QAbstractButton*>(&control)) return detail::ButtonProblem(*button);
    return {};
}

}  // namespace vantoro::test
