// A label for long texts shows what fits, cut with "…", paints it as a plain label would, and
// offers the whole text as its tooltip only while the text is cut.
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

#include "platform/gui/ElidingLabel.h"

using namespace vantoro;

namespace {

// One label gets a text that fits, then one that does not, and its shown text, hover text, real
// tooltip and painted pixels are checked. A plain QLabel with the same geometry, alignment and
// frame is the reference for the pixels. Tooltips are tested by sending the widget a tooltip event
// and reading back what QToolTip shows; any earlier tip is hidden first, so it is not taken for
// the new one.
QString TipAfterHover(QWidget& widget) {
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&widget, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

class ElidingLabelTest : public QObject {
    Q_OBJECT

private slots:
    void longTextIsCutAndOfferedWhole_data() {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<int>("alignment");
        QTest::newRow("plain") << false << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("framed") << true << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("right") << true << int(Qt::AlignRight | Qt::AlignVCenter);
    }
    void longTextIsCutAndOfferedWhole() {
        QFETCH(bool, framed);
        QFETCH(int, alignment);
        QWidget window;
        window.resize(300, 40);
        ElidingLabel label(&window);
        QLabel reference(&window);
        for (QLabel* each : {static_cast<QLabel*>(&label), &reference}) {
            each->setGeometry(4, 4, 120, 18);
            each->setAlignment(Qt::Alignment(alignment));
            if (framed) each->setFrameShape(QFrame::Panel);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString shortText = QStringLiteral("Ready");
        label.setText(shortText);
        QCOMPARE(label.ShownText(), shortText);
        QVERIFY(label.HoverText().isEmpty());
        QVERIFY(TipAfterHover(label).isEmpty());

        const QString longText =
            QStringLiteral("Z Zoom click a center point,and move mouse to scale factor,press ctrl to constrain");
        label.setText(longText);
        QCOMPARE(label.text(), longText);
        const QString shown = label.ShownText();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        // Without the final "…", one QChar, the rest must be an unchanged start of the text.
        QVERIFY(longText.startsWith(shown.chopped(1)));
        // The contents rectangle leaves out the frame, so framed rows have less than 120 pixels
        // for the text.
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
        QCOMPARE(label.HoverText(), longText);
        QCOMPARE(TipAfterHover(label), longText);

        // The cut text is painted where and as a plain label paints it.
        reference.setText(shown);
        QCOMPARE(label.grab().toImage(), reference.grab().toImage());

        // A tooltip set by code wins over the whole text, even while the text is cut.
        label.setToolTip(QStringLiteral("own tip"));
        QCOMPARE(label.HoverText(), QStringLiteral("own tip"));
        QCOMPARE(TipAfterHover(label), QStringLiteral("own tip"));
        // The tip is shared by the whole application and would otherwise stay up into the next
        // row.
        QToolTip::hideText();
    }
};

QTEST_MAIN(ElidingLabelTest)
#include "ElidingLabelTest.moc"
