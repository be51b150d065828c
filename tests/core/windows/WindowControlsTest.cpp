// Checks over every window the program creates: each text box is the guarded plain-text box.
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "platform/gui/PlainTextBox.h"
#include "support/AppFixture.h"

using namespace vantoro;

namespace {

// The program's windows as start-up leaves them: every top-level widget but the menus.
QList<QWidget*> Windows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu*>(widget)) windows << widget;
    return windows;
}

}  // namespace

class WindowControlsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextBoxIsGuarded() {
        vantoro::test::AppFixture app;
        QStringList unguarded;
        int boxes = 0;
        for (QWidget* window : Windows()) {
            QList<QWidget*> texts;
            for (auto* box : window->findChildren<QPlainTextEdit*>()) texts << box;
            for (auto* box : window->findChildren<QTextEdit*>()) texts << box;
            for (QWidget* box : texts) {
                ++boxes;
                if (!qobject_cast<PlainTextBox*>(box))
                    unguarded << window->objectName() + QLatin1Char('.') + box->objectName();
            }
        }
        QVERIFY(boxes > 0);
        QVERIFY2(unguarded.isEmpty(), qPrintable(unguarded.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(WindowControlsTest)
#include "WindowControlsTest.moc"
