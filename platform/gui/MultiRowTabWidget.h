#pragma once
// A multi-line tab control: a tab widget whose tabs wrap onto further rows when they do not
// fit its width, instead of scrolling. Tab 0 stands at the top left and each row is filled
// from the left; every tab keeps its natural width (a tab wider than the control is cut to
// its width). The rows stay in tab order whichever tab is current.
#include <QTabBar>
#include <QTabWidget>
#include <vector>

namespace vantoro {

class MultiRowTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit MultiRowTabBar(QWidget* parent = nullptr);

    // The tabs' rectangles laid out in rows `width` wide, in tab order.
    std::vector<QRect> RowLayout(int width) const;
    // At the width the bar is laid out in (its tab widget's width).
    int RowCount() const;
    int RowHeight() const;  // 0 without tabs
    QRect RowTabRect(int index) const;  // empty for an index that is no tab
    int RowTabAt(const QPoint& position) const;  // -1 where there is no tab

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabLayoutChange() override;

private:
    int LayoutWidth() const;
};

class MultiRowTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit MultiRowTabWidget(QWidget* parent = nullptr);

    MultiRowTabBar* RowBar() const { return static_cast<MultiRowTabBar*>(tabBar()); }
    int RowCount() const { return RowBar()->RowCount(); }
    int RowHeight() const { return RowBar()->RowHeight(); }
};

}  // namespace vantoro
