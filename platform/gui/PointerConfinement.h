#pragma once
// Keeps the mouse on a canvas while a figure is drawn. Where the window system can (X11), the
// pointer itself is confined to the canvas's rectangle on the screen. Everywhere (also where it
// cannot: Wayland, offscreen) the canvas grabs the mouse, and every mouse event it gets at a
// position outside its rectangle is delivered instead at the nearest position inside.
// Confinement ends by End(), when the canvas's window loses activation, and when the canvas is
// hidden.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace vantoro {

// How the window system holds the pointer inside a canvas.
class NativePointerGrab {
public:
    virtual ~NativePointerGrab() = default;
    // Confines the pointer to `canvas`'s rectangle on the screen; false when the window system
    // refuses (another program holds the pointer, the canvas is not on the screen).
    virtual bool Confine(QWidget& canvas) = 0;
    // Lets the pointer go again; nothing happens when it is not held.
    virtual void Release() = 0;
};

// The X11 pointer grab confined to the canvas; nullptr when the application does not run on
// X11 (XCB).
std::unique_ptr<NativePointerGrab> MakeX11PointerGrab();

class PointerConfinement : public QObject {
    Q_OBJECT
public:
    // Uses the X11 pointer grab when the application runs on X11.
    explicit PointerConfinement(QWidget* canvas);
    ~PointerConfinement() override;

    void Begin();
    void End();
    bool Active() const { return active_; }

    // The window system's grab used from now on (none: only the canvas's grab and the
    // clamping); a pointer held by the previous one is let go first.
    void SetNativeGrab(std::unique_ptr<NativePointerGrab> grab);
    // The window system holds the pointer inside the canvas now.
    bool NativelyConfined() const { return nativelyConfined_; }

    // `local` (canvas coordinates) moved to the nearest point of the canvas rectangle.
    QPoint Clamp(QPoint local) const;

signals:
    // Confinement ended by the window losing activation or the canvas being hidden.
    void Lost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release(bool lost);
    void ReleaseNative();
    void WatchWindow();

    QPointer<QWidget> canvas_;
    QPointer<QWidget> window_;
    std::unique_ptr<NativePointerGrab> native_;
    bool active_ = false;
    bool nativelyConfined_ = false;
};

}  // namespace vantoro
