// Controls set by code raise no events; the operator's own actions do.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include "platform/gui/Silently.h"

using namespace vantoro;

// Spies are attached to four kinds of control before values are set through the silent setters, so
// a signal that leaks out is counted. The values are then read back from the controls, and an
// ordinary change at the end shows that the spy still hears.
class ControlsByCodeTest : public QObject {
    Q_OBJECT

private slots:
    void settingByCodeRaisesNoSignal() {
        QCheckBox check;
        QComboBox combo;
        combo.addItems({"usb-0", "usb-1", "usb-2"});
        QLineEdit edit;
        QListWidget list;
        list.addItems({"a", "b"});
        // Made after the items are added: filling an empty combo box already moves its index from
        // -1 to 0.
        QSignalSpy toggled(&check, &QCheckBox::toggled);
        QSignalSpy comboChanged(&combo, &QComboBox::currentIndexChanged);
        QSignalSpy textChanged(&edit, &QLineEdit::textChanged);
        QSignalSpy rowChanged(&list, &QListWidget::currentRowChanged);

        SetCheckedSilently(&check, true);
        SetItemIndexSilently(&combo, 2);
        SetTextSilently(&edit, QStringLiteral("250"));
        SetItemIndexSilently(&list, 1);
        QVERIFY(check.isChecked());
        QCOMPARE(combo.currentIndex(), 2);
        QCOMPARE(edit.text(), QStringLiteral("250"));
        QCOMPARE(list.currentRow(), 1);
        QVERIFY(list.item(1)->isSelected());
        // Index -1 means no row, so row 1 must lose its selection.
        SetItemIndexSilently(&list, -1);
        QCOMPARE(list.selectedItems().size(), 0);
        QCOMPARE(toggled.count() + comboChanged.count() + textChanged.count() + rowChanged.count(), 0);

        // Signals work again afterwards.
        check.setChecked(false);
        QCOMPARE(toggled.count(), 1);
    }
};

QTEST_MAIN(ControlsByCodeTest)
#include "ControlsByCodeTest.moc"
