/*
 * Turns clicks on twelve labels, and on the menu entries that go with them, into a colour choice
 * for the window that connects them. A click filter on each label reports the mode found at the
 * label's position in kPanelColorModes. The variant with a menu turns that mode back into a
 * position, so label and menu entry end in the same callback. Showing the choice is a separate
 * step, left to the caller through ShowPanelLowered.
 */
#include "output/windows/ColorPanels.h"

#include <QMouseEvent>

#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

namespace {

// Turns a click on one panel into its colour mode. Lives as long as its panel.
class PanelClick : public QObject {
    Q_OBJECT
public:
    PanelClick(QLabel* panel, int32_t mode, std::function<void(int32_t)> picked)
        : QObject(panel), panel_(panel), mode_(mode), picked_(std::move(picked)) {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != panel_ || event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the label, so a press that is dragged off it and let go
        // outside picks nothing.
        if (mouse->button() != Qt::LeftButton || !panel_->rect().contains(mouse->position().toPoint()))
            return false;
        RunGuarded([this] { picked_(mode_); });
        return true;
    }

private:
    QLabel* panel_;
    int32_t mode_;
    std::function<void(int32_t)> picked_;
};

}  // namespace

void ConnectColorPanels(const std::array<QLabel*, 12>& panels, std::function<void(int32_t mode)> picked) {
    for (size_t i = 0; i < panels.size(); ++i) new PanelClick(panels[i], kPanelColorModes[i], picked);
}

void ConnectColorChoices(const std::array<QLabel*, 12>& panels, const std::array<QAction*, 12>& menu,
                         std::function<void(int panel)> picked) {
    ConnectColorPanels(panels, [picked](int32_t mode) {
        // The modes are all different, so a single position matches: mode 257 is found at i = 8
        // and gives picked(8).
        for (int i = 0; i < 12; ++i)
            if (kPanelColorModes[static_cast<size_t>(i)] == mode) picked(i);
    });
    for (int i = 0; i < 12; ++i)
        QObject::connect(menu[static_cast<size_t>(i)], &QAction::triggered, menu[static_cast<size_t>(i)],
                         [picked, i] { RunGuarded([&] { picked(i); }); });
}

void ShowPanelLowered(const std::array<QLabel*, 12>& panels, int lowered) {
    for (size_t i = 0; i < panels.size(); ++i)
        panels[i]->setFrameShape(static_cast<int>(i) == lowered ? QFrame::Panel : QFrame::NoFrame);
}

}  // namespace vantoro

#include "ColorPanels.moc"
