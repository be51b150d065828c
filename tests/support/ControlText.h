#pragma once
// The text a control of a window shows: a menu entry's caption, a tool button's hint, or the
// text of any other control; fails the running test when the window has no such control.
#include <QAction>
#include <QObject>
#include <QTest>
#include <QToolButton>

namespace vantoro::test {

inline void CompareControlText(const QObject& window, const QString& name, const QString& text) {
    QObject* control = window.findChild<QObject*>(name);
    QVERIFY2(control, qPrintable(name));
    if (auto* action = qobject_cast<QAction*>(control))
        QCOMPARE(action->text(), text);
    else if (auto* tool = qobject_cast<QToolButton*>(control))
        QCOMPARE(tool->toolTip(), text);
    else
        QCOMPARE(control->property("text").toString(), text);
}

}  // namespace vantoro::test
