// The X11 side of PointerConfinement: a pointer grab whose confine-to window is an input-only
// window laid exactly over the canvas. The canvas is not a window of its own for X (Qt draws
// it into its top-level window), so the grab gets one: it takes no input and no events of its
// own, so the canvas's events still reach the top-level window as before.
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "platform/gui/PointerConfinement.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vantoro {

#if QT_CONFIG(xcb)

namespace {

class X11PointerGrab final : public NativePointerGrab {
public:
    explicit X11PointerGrab(xcb_connection_t* connection) : connection_(connection) {}
    ~X11PointerGrab() override { Release(); }

    bool Confine(QWidget& canvas) override {
        Release();
        QWidget* top = canvas.window();
        if (!top || !top->windowHandle() || !canvas.isVisible()) return false;
        parent_ = top->windowHandle();
        const auto parent = static_cast<xcb_window_t>(top->winId());
        const qreal ratio = top->devicePixelRatio();
        const QPoint at = canvas.mapTo(top, QPoint(0, 0));
        const auto x = static_cast<int16_t>(std::clamp(qRound(at.x() * ratio), -32768, 32767));
        const auto y = static_cast<int16_t>(std::clamp(qRound(at.y() * ratio), -32768, 32767));
        const auto width = static_cast<uint16_t>(std::clamp(qRound(canvas.width() * ratio), 1, 65535));
        const auto height = static_cast<uint16_t>(std::clamp(qRound(canvas.height() * ratio), 1, 65535));
        box_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, 0, box_, parent, x, y, width, height, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection_, box_);
        // The press that starts a figure holds the pointer in the press's own implicit grab,
        // which would refuse this one: it is let go first (the button's release still reaches
        // the canvas, which is now the only place the pointer can be).
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        const uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                XCB_EVENT_MASK_LEAVE_WINDOW;
        const xcb_grab_pointer_cookie_t cookie =
            xcb_grab_pointer(connection_, 1, parent, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, box_,
                             XCB_NONE, XCB_CURRENT_TIME);
        xcb_generic_error_t* error = nullptr;
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection_, cookie, &error);
        grabbed_ = reply && !error && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        std::free(error);
        if (!grabbed_) DestroyBox();
        xcb_flush(connection_);
        return grabbed_;
    }

    void Release() override {
        if (grabbed_) xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        grabbed_ = false;
        DestroyBox();
        xcb_flush(connection_);
    }

private:
    void DestroyBox() {
        // A box whose top-level window has gone went with it.
        if (box_ != XCB_NONE && parent_) xcb_destroy_window(connection_, box_);
        box_ = XCB_NONE;
        parent_.clear();
    }

    xcb_connection_t* connection_;
    xcb_window_t box_ = XCB_NONE;
    QPointer<QWindow> parent_;
    bool grabbed_ = false;
};

}  // namespace

std::unique_ptr<NativePointerGrab> MakeX11PointerGrab() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11PointerGrab>(x11->connection());
}

#else

std::unique_ptr<NativePointerGrab> MakeX11PointerGrab() { return nullptr; }

#endif

}  // namespace vantoro
