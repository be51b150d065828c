// Pointer confinement: while a figure is drawn the canvas holds the mouse and sees every
// position inside its rectangle; losing the window's activation lets go.
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/gui/PointerConfinement.h"

using namespace vantoro;

namespace {

class Canvas : public QWidget {
public:
    std::vector<QPoint> moves, presses;

protected:
    void mouseMoveEvent(QMouseEvent* e) override { moves.push_back(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->position().toPoint()); }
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

private:
    std::unique_ptr<QWidget> window;
    Canvas* canvas = nullptr;
    PointerConfinement* confinement = nullptr;
};

QTEST_MAIN(PointerConfinementTest)
#include "PointerConfinementTest.moc"
