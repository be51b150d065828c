#pragma once
// The cell painter of a palette grid: the window draws each cell in its colour
// (its suiDrawGrid1DrawCell), and the current cell gets a dotted white frame.
#include <QModelIndex>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

namespace vantoro {

template <class Form>
class PaletteCellDelegate : public QStyledItemDelegate {
public:
    PaletteCellDelegate(const Form* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        form_->suiDrawGrid1DrawCell(*painter, index.column(), index.row(), option.rect);
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
            painter->save();
            painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }

private:
    const Form* form_;
};

}  // namespace vantoro
