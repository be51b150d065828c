#pragma once
// The cell painter of a palette grid: the window draws each cell in its colour
// (its suiDrawGrid1DrawCell), and the current cell gets a dotted white frame.
#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <functional>
#include <utility>

namespace vantoro {

class PaletteCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Draws the cell in column `col`, row `row` into `rect`.
    using DrawCell = std::function<void(QPainter& painter, int col, int row, const QRect& rect)>;

    PaletteCellDelegate(DrawCell drawCell, QObject* parent)
        : QStyledItemDelegate(parent), drawCell_(std::move(drawCell)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        drawCell_(*painter, index.column(), index.row(), option.rect);
        if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
            painter->save();
            painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }

private:
    DrawCell drawCell_;
};

}  // namespace vantoro
