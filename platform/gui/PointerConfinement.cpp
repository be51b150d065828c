/*
 * Holds the mouse in two layers, an optional window-system grab and Qt's grab on the canvas, while
 * an event filter corrects positions that still fall outside. Begin takes the grabs; End and the
 * filter both finish through Release, which undoes them once. The filter sits on the canvas for
 * its mouse events and on the top-level window for deactivation, so WatchWindow has to follow the
 * canvas into another window.
 */
#include "platform/gui/PointerConfinement.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>

namespace vantoro {

PointerConfinement::PointerConfinement(QWidget* canvas)
    : QObject(canvas), canvas_(canvas), native_(MakeX11PointerGrab()) {
    canvas->installEventFilter(this);
    WatchWindow();
}

PointerConfinement::~PointerConfinement() {
    ReleaseNative();
    if (active_ && canvas_ && QWidget::mouseGrabber() == canvas_) canvas_->releaseMouse();
}

// A new grab confines nothing until the next Begin, even while confinement is active.
void PointerConfinement::SetNativeGrab(std::unique_ptr<NativePointerGrab> grab) {
    ReleaseNative();
    native_ = std::move(grab);
}

void PointerConfinement::ReleaseNative() {
    if (nativelyConfined_ && native_) native_->Release();
    nativelyConfined_ = false;
}

void PointerConfinement::WatchWindow() {
    if (!canvas_) return;
    QWidget* window = canvas_->window();
    if (window == window_) return;
    // When the canvas is itself the top-level window, the constructor's filter on it must stay, or
    // its mouse events would go unseen.
    if (window_ && window_ != canvas_) window_->removeEventFilter(this);
    window_ = window;
    if (window_ && window_ != canvas_) window_->installEventFilter(this);
}

void PointerConfinement::Begin() {
    if (!canvas_) return;
    WatchWindow();
    active_ = true;
    if (!canvas_->isVisible()) return;
    // The window system's confinement first: on X11 the canvas's own grab would stand in its
    // way. The canvas grab then only routes the mouse events to the canvas.
    if (native_ && !nativelyConfined_) nativelyConfined_ = native_->Confine(*canvas_);
    canvas_->grabMouse();
}

void PointerConfinement::End() { Release(false); }

void PointerConfinement::Release(bool lost) {
    if (!active_) return;
    // Cleared before the signal, so a handler of Lost that calls End finds nothing left to do.
    active_ = false;
    ReleaseNative();
    if (canvas_ && QWidget::mouseGrabber() == canvas_) canvas_->releaseMouse();
    if (lost) emit Lost();
}

QPoint PointerConfinement::Clamp(QPoint local) const {
    if (!canvas_) return local;
    // With a width of 200, x = 250 becomes 199 and x = -5 becomes 0. An empty canvas gives 0,
    // since std::clamp needs an upper bound not below the lower.
    const int right = std::max(0, canvas_->width() - 1);
    const int bottom = std::max(0, canvas_->height() - 1);
    return {std::clamp(local.x(), 0, right), std::clamp(local.y(), 0, bottom)};
}

bool PointerConfinement::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || !canvas_) return false;
    const QEvent::Type type = event->type();
    if (watched == window_ && type == QEvent::WindowDeactivate) {
        Release(true);
        return false;
    }
    if (watched == canvas_ && type == QEvent::Hide) {
        Release(true);
        return false;
    }
    if (watched == canvas_ && type == QEvent::ParentChange) {
        WatchWindow();
        return false;
    }
    if (watched != canvas_) return false;
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint local = mouse->position().toPoint();
    const QPoint inside = Clamp(local);
    if (inside == local) return false;
    // Deliver the same event at the clamped position instead.
    QMouseEvent clamped(type, QPointF(inside), canvas_->mapTo(canvas_->window(), QPointF(inside)),
                        canvas_->mapToGlobal(QPointF(inside)), mouse->button(), mouse->buttons(),
                        mouse->modifiers(), mouse->pointingDevice());
    // The sent event passes through this filter again, is found inside and goes on to the canvas;
    // returning true stops the original.
    QCoreApplication::sendEvent(canvas_, &clamped);
    return true;
}

}  // namespace vantoro
