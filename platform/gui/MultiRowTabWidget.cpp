/*
 * Lays tabs out in as many rows as the tab widget's width requires, and does its own painting and
 * hit testing on those rows. RowLayout is the single source of tab positions: size hints, painting
 * and clicks each recompute it from LayoutWidth, so they agree without a stored layout. The base
 * bar still holds the tabs, the current index and the size of each tab.
 */
#include "platform/gui/MultiRowTabWidget.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>

namespace vantoro {

MultiRowTabBar::MultiRowTabBar(QWidget* parent) : QTabBar(parent) {
    // The rows replace scrolling; texts are shown whole.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setExpanding(false);
    setMovable(false);
    // Hover marks follow the single-row layout of the base bar, not the rows painted here.
    setAttribute(Qt::WA_Hover, false);
}

int MultiRowTabBar::LayoutWidth() const {
    // The bar's own width results from sizeHint, which is built on this value, so the enclosing
    // tab widget's width is used when there is one.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(parentWidget())) return tabs->width();
    return width();
}

int MultiRowTabBar::RowHeight() const {
    int height = 0;
    for (int i = 0; i < count(); ++i) height = std::max(height, tabSizeHint(i).height());
    return height;
}

// Places tabs left to right and starts a new row when the next one would not fit. With width 100
// and tabs of 60, 50 and 40, the first stands alone (60 + 50 > 100) and the other two share row 1
// at x 0 and 50. A width of 0 or less puts all tabs in one row.
std::vector<QRect> MultiRowTabBar::RowLayout(int width) const {
    std::vector<QRect> rects;
    rects.reserve(static_cast<size_t>(count()));
    const int height = RowHeight();
    int x = 0;
    int row = 0;
    for (int i = 0; i < count(); ++i) {
        int w = tabSizeHint(i).width();
        if (width > 0) {
            // A tab wider than the bar is cut to its width, so no rectangle passes the right edge.
            w = std::min(w, width);
            if (x > 0 && x + w > width) {
                x = 0;
                ++row;
            }
        }
        rects.emplace_back(x, row * height, w, height);
        x += w;
    }
    return rects;
}

int MultiRowTabBar::RowCount() const {
    const std::vector<QRect> rects = RowLayout(LayoutWidth());
    // Rows share one height, so the last tab's y gives its row: y 20 at height 20 is row 1, hence
    // 2 rows. The max keeps a zero height from dividing by zero.
    return rects.empty() ? 0 : rects.back().y() / std::max(1, RowHeight()) + 1;
}

QRect MultiRowTabBar::RowTabRect(int index) const {
    if (index < 0 || index >= count()) return {};
    return RowLayout(LayoutWidth())[static_cast<size_t>(index)];
}

int MultiRowTabBar::RowTabAt(const QPoint& position) const {
    const std::vector<QRect> rects = RowLayout(LayoutWidth());
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(position)) return static_cast<int>(i);
    return -1;
}

QSize MultiRowTabBar::sizeHint() const {
    if (count() == 0) return QTabBar::sizeHint();
    return {LayoutWidth(), RowCount() * RowHeight()};
}

QSize MultiRowTabBar::minimumSizeHint() const {
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, tabSizeHint(i).width());
    return {widest, sizeHint().height()};
}

void MultiRowTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const std::vector<QRect> rects = RowLayout(LayoutWidth());
    const int n = static_cast<int>(rects.size());
    const int current = currentIndex();
    const auto sameRow = [&](int a, int b) { return b >= 0 && b < n && rects[size_t(a)].y() == rects[size_t(b)].y(); };
    const auto draw = [&](int i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // initStyleOption describes the base bar's single row, so the rectangle, position and
        // selected neighbour are replaced with values from the painted rows.
        option.rect = rects[static_cast<size_t>(i)];
        option.text = tabText(i);
        const bool first = !sameRow(i, i - 1);
        const bool last = !sameRow(i, i + 1);
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        // A neighbour in index order counts as adjacent just when it is on the same row; the last
        // tab of one row does not touch the first of the next.
        option.selectedPosition = current == i - 1 && sameRow(i, i - 1)   ? QStyleOptionTab::PreviousIsSelected
                                  : current == i + 1 && sameRow(i, i + 1) ? QStyleOptionTab::NextIsSelected
                                                                          : QStyleOptionTab::NotAdjacent;
        // A style may draw the current tab reaching down into the page; a tab stays on its
        // own row and never covers the row below.
        painter.setClipRect(QRect(0, option.rect.y(), width(), option.rect.height()));
        painter.drawControl(QStyle::CE_TabBarTab, option);
    };
    for (int i = 0; i < n; ++i)
        if (i != current) draw(i);
    if (current >= 0 && current < n) draw(current);  // the current tab over its neighbours
}

void MultiRowTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Left unaccepted, other buttons' presses go on to the parent widget.
        event->ignore();
        return;
    }
    const int index = RowTabAt(event->position().toPoint());
    if (index >= 0 && isTabEnabled(index)) setCurrentIndex(index);
    event->accept();
}

// The base bar would drag or pick tabs by its own single-row layout.
void MultiRowTabBar::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void MultiRowTabBar::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void MultiRowTabBar::tabLayoutChange() {
    // Another tab, text or width can change the rows: the tab widget lays itself out again.
    updateGeometry();
    // The rows can change while the bar keeps its size, so a repaint is requested as well.
    update();
}

MultiRowTabWidget::MultiRowTabWidget(QWidget* parent) : QTabWidget(parent) {
    // Set before any page is added, as QTabWidget requires; the parent given here is what
    // LayoutWidth looks up.
    setTabBar(new MultiRowTabBar(this));
}

}  // namespace vantoro
