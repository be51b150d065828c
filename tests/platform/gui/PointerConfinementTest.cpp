// Pointer confinement: while a figure is drawn the canvas holds the mouse and sees every
// position inside its rectangle, and the window system (X11) keeps the pointer itself on the
// canvas; losing the window's activation lets go. Run under X11 (QT_QPA_PLATFORM=xcb, for
// example in xvfb-run), the real pointer grab is tried as well.
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/gui/PointerConfinement.h"

using namespace vantoro;

namespace {

class Canvas : public QWidget {
    Q_OBJECT
public:
    std::vector<QPoint> moves, presses;

protected:
    void mouseMoveEvent(QMouseEvent* e) override { moves.push_back(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->position().toPoint()); }
};

// A window system's grab that records what it is asked to do.
struct GrabLog {
    std::vector<QWidget*> confined;  // the canvas of every Confine
    int releases = 0;
    bool refuse = false;
};

class RecordingGrab : public NativePointerGrab {
public:
    explicit RecordingGrab(GrabLog& log) : log_(log) {}
    bool Confine(QWidget& canvas) override {
        log_.confined.push_back(&canvas);
        return !log_.refuse;
    }
    void Release() override { ++log_.releases; }

private:
    GrabLog& log_;
};

void Send(QWidget* to, QEvent::Type type, QPoint local) {
    QMouseEvent e(type, QPointF(local), to->mapToGlobal(QPointF(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &e);
}

}  // namespace

class PointerConfinementTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        canvas = new Canvas;
        canvas->setFixedSize(512, 300);
        layout->addWidget(canvas);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        confinement = new PointerConfinement(canvas);
    }
    void cleanup() { window.reset(); }

    void positionsOutsideAreClampedWhileConfined() {
        confinement->Begin();
        QVERIFY(confinement->Active());
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget*>(canvas));

        const std::pair<QPoint, QPoint> moves[] = {
            {{100, 100}, {100, 100}}, {{-20, 50}, {0, 50}},    {{600, 50}, {511, 50}},
            {{30, -1}, {30, 0}},       {{30, 900}, {30, 299}}, {{-5, -5}, {0, 0}},
            {{511, 299}, {511, 299}},
        };
        for (const auto& [sent, seen] : moves) {
            canvas->moves.clear();
            Send(canvas, QEvent::MouseMove, sent);
            QCOMPARE(canvas->moves, std::vector<QPoint>{seen});
        }
        Send(canvas, QEvent::MouseButtonPress, {700, 10});
        QCOMPARE(canvas->presses, std::vector<QPoint>{QPoint(511, 10)});

        confinement->End();
        QVERIFY(!confinement->Active());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        canvas->moves.clear();
        Send(canvas, QEvent::MouseMove, {-20, 50});
        QCOMPARE(canvas->moves, std::vector<QPoint>{QPoint(-20, 50)});
    }

    void losingTheWindowReleasesTheMouse() {
        QSignalSpy lost(confinement, &PointerConfinement::Lost);
        confinement->Begin();
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(window.get(), &deactivate);
        QVERIFY(!confinement->Active());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(lost.count(), 1);

        confinement->Begin();
        canvas->hide();
        QVERIFY(!confinement->Active());
        QCOMPARE(lost.count(), 2);
        confinement->End();  // ending again does nothing
        QCOMPARE(lost.count(), 2);
    }

    void theWindowSystemConfinesThePointerWhileConfinementLasts() {
        GrabLog log;
        confinement->SetNativeGrab(std::make_unique<RecordingGrab>(log));
        confinement->Begin();
        QCOMPARE(log.confined, std::vector<QWidget*>{canvas});
        QVERIFY(confinement->NativelyConfined());
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget*>(canvas));
        confinement->Begin();  // the next click of the same figure: held already
        QCOMPARE(log.confined.size(), size_t(1));
        confinement->End();
        QCOMPARE(log.releases, 1);
        QVERIFY(!confinement->NativelyConfined());
        confinement->End();
        QCOMPARE(log.releases, 1);

        // Losing the window, hiding the canvas and the confinement going also let go.
        confinement->Begin();
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(window.get(), &deactivate);
        QCOMPARE(log.releases, 2);
        confinement->Begin();
        canvas->hide();
        QCOMPARE(log.releases, 3);
        // A hidden canvas is not on the screen: nothing is asked of the window system.
        confinement->Begin();
        QCOMPARE(log.confined.size(), size_t(3));
        confinement->End();
        canvas->show();
        confinement->Begin();
        QCOMPARE(log.confined.size(), size_t(4));
        delete confinement;
        confinement = nullptr;
        QCOMPARE(log.releases, 4);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void whereTheWindowSystemRefusesThePositionsAreClamped() {
        GrabLog log;
        log.refuse = true;
        confinement->SetNativeGrab(std::make_unique<RecordingGrab>(log));
        confinement->Begin();
        QCOMPARE(log.confined.size(), size_t(1));
        QVERIFY(confinement->Active());
        QVERIFY(!confinement->NativelyConfined());
        Send(canvas, QEvent::MouseMove, {-20, 900});
        QCOMPARE(canvas->moves, std::vector<QPoint>{QPoint(0, 299)});
        confinement->Begin();  // asked again at the next click
        QCOMPARE(log.confined.size(), size_t(2));
        confinement->End();
        QCOMPARE(log.releases, 0);  // nothing was held
    }

    // Offscreen (and on Wayland) there is no X11 grab: only the canvas grab and the clamping.
    // Under X11 the pointer cannot be put outside the canvas while confined, and can again after.
    void theX11GrabHoldsThePointerOnTheCanvas() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QVERIFY(!MakeX11PointerGrab());
            QSKIP("not running on X11");
        }
        QVERIFY(MakeX11PointerGrab());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QRect onScreen(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
        QCursor::setPos(onScreen.center());
        confinement->Begin();
        QVERIFY(confinement->NativelyConfined());
        QCursor::setPos(onScreen.right() + 200, onScreen.bottom() + 200);
        QTRY_COMPARE(QCursor::pos(), onScreen.bottomRight());
        QCursor::setPos(0, 0);
        QTRY_COMPARE(QCursor::pos(), onScreen.topLeft());
        confinement->End();
        QVERIFY(!confinement->NativelyConfined());
        QCursor::setPos(onScreen.right() + 200, onScreen.bottom() + 200);
        QTRY_COMPARE(QCursor::pos(), QPoint(onScreen.right() + 200, onScreen.bottom() + 200));
    }

private:
    std::unique_ptr<QWidget> window;
    Canvas* canvas = nullptr;
    PointerConfinement* confinement = nullptr;
};

QTEST_MAIN(PointerConfinementTest)
#include "PointerConfinementTest.moc"
