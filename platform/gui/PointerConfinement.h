#pragma once
// Keeps the mouse on a canvas while a figure is drawn: the canvas grabs the mouse, and every
// mouse event it gets at a position outside its rectangle is delivered instead at the nearest
// position inside. Confinement ends by End(), when the canvas's window loses activation, and
// when the canvas is hidden.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace vantoro {

class PointerConfinement : public QObject {
    Q_OBJECT
public:
    explicit PointerConfinement(QWidget* canvas);
    ~PointerConfinement() override;

    void Begin();
    void End();
    bool Active() const { return active_; }

    // `local` (canvas coordinates) moved to the nearest point of the canvas rectangle.
    QPoint Clamp(QPoint local) const;

signals:
    // Confinement ended by the window losing activation or the canvas being hidden.
    void Lost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release(bool lost);
    void WatchWindow();

    QPointer<QWidget> canvas_;
    QPointer<QWidget> window_;
    bool active_ = false;
};

}  // namespace vantoro
