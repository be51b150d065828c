// Checks over every window the program creates: each text box is the guarded plain-text box,
// each caption shows whole at the application's font without covering the controls beside
// it, and the point-count labels have room for large counts.
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QLabel>
#include <utility>

#include "platform/gui/PlainTextBox.h"
#include "support/AppFixture.h"
#include "support/ControlFit.h"

using namespace vantoro;

namespace {

// The program's windows as start-up leaves them: every top-level widget but the menus.
QList<QWidget*> Windows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu*>(widget)) windows << widget;
    return windows;
}

// Looks a window up by object name, such as "TForm4", not by the name of its global pointer,
// Form4. Gives null when there is no match, so callers must check before use.
QWidget* WindowNamed(const QString& name) {
    for (QWidget* window : Windows())
        if (window->objectName() == name) return window;
    return nullptr;
}

}  // namespace

// Each test creates its own AppFixture. The first three gather their findings in a list and fail
// once at the end, so a single run names every control that breaks the rule.
class WindowControlsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTextBoxIsGuarded() {
        vantoro::test::AppFixture app;
        QStringList unguarded;
        int boxes = 0;
        for (QWidget* window : Windows()) {
            QList<QWidget*> texts;
            // The search covers nested children as well. Two searches are needed because neither
            // Qt class derives from the other, and for the same reason no box is counted twice.
            for (auto* box : window->findChildren<QPlainTextEdit*>()) texts << box;
            for (auto* box : window->findChildren<QTextEdit*>()) texts << box;
            for (QWidget* box : texts) {
                ++boxes;
                if (!qobject_cast<PlainTextBox*>(box))
                    unguarded << window->objectName() + QLatin1Char('.') + box->objectName();
            }
        }
        // Without this the test would also pass if the windows were missing and no box had been
        // looked at.
        QVERIFY(boxes > 0);
        QVERIFY2(unguarded.isEmpty(), qPrintable(unguarded.join(QStringLiteral(", "))));
    }

    void everyCaptionShowsWhole() {
        vantoro::test::AppFixture app;
        QStringList cut;
        for (QWidget* window : Windows()) {
            // Qt applies style and font settings when a widget is first shown. These windows are
            // not shown, so they are polished here before text is measured.
            window->ensurePolished();
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const QString problem = vantoro::test::TextFitProblem(*control);
                if (!problem.isEmpty()) cut << problem;
            }
        }
        for (const QString& problem : cut) qWarning("%s", qPrintable(problem));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // A caption or a button widened to show its text never covers a control beside it.
    void noCaptionCoversAnotherControl() {
        vantoro::test::AppFixture app;
        QStringList covered;
        for (QWidget* window : Windows()) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const bool captioned = qobject_cast<QLabel*>(control) ||
                                       (qobject_cast<QAbstractButton*>(control) && !qobject_cast<QToolButton*>(control));
                // isHidden() is used because these windows are never shown: isVisible() would be
                // false for every control, while isHidden() is true only for a child hidden on
                // purpose.
                if (!captioned || control->isHidden() || !control->parentWidget()) continue;
                // Only siblings are compared, because geometry() is relative to the parent and
                // rectangles under different parents do not share an origin. Two captioned
                // controls that overlap are reported twice, once from each side.
                for (QObject* child : control->parentWidget()->children()) {
                    auto* other = qobject_cast<QWidget*>(child);
                    // A child that is a window has its geometry in screen coordinates, so it
                    // cannot be compared with its siblings.
                    if (!other || other == control || other->isHidden() || other->isWindow()) continue;
                    if (control->geometry().intersects(other->geometry()))
                        covered << window->objectName() + QLatin1Char('.') + control->objectName() + QStringLiteral(" / ") +
                                       other->objectName();
                }
            }
        }
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QLatin1Char('\n'))));
    }

    // The labels the players and editors write point counts into show eight digits.
    void pointCountsShowEightDigits() {
        vantoro::test::AppFixture app;
        const std::pair<const char*, const char*> labels[] = {
            {"TForm1", "Label6"},  {"TForm13", "Label46"}, {"TForm21", "Label1"}, {"TForm4", "Label50"},
            {"TForm6", "Label40"}, {"TForm6", "Label6"},   {"TForm29", "Label56"}, {"TForm9", "Label29"},
            {"TForm9", "Label6"},  {"TForm17", "Label5"},
        };
        const QString count = QStringLiteral("10000000");
        for (const auto& [windowName, name] : labels) {
            const QString where = QLatin1String(windowName) + QLatin1Char('.') + QLatin1String(name);
            QWidget* window = WindowNamed(QLatin1String(windowName));
            // A window that is not found gives a null label too, so the one check below covers
            // both names and has to come before setText().
            QLabel* label = window ? window->findChild<QLabel*>(QLatin1String(name)) : nullptr;
            QVERIFY2(label, qPrintable(where));
            label->setText(count);
            // Measured in the label's own font and against the space inside its margins, which is
            // where the text is drawn.
            QVERIFY2(label->fontMetrics().horizontalAdvance(count) <= label->contentsRect().width(), qPrintable(where));
        }
    }
};

QTEST_MAIN(WindowControlsTest)
#include "WindowControlsTest.moc"
