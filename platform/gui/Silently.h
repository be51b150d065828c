#pragma once
// Controls changed by code raise no events: a value set through these helpers reaches the
// control with its signals blocked, so no handler runs.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace vantoro {

// Runs `change(widget)` with the widget's signals blocked.
template <typename Widget, typename Change>
void Silently(Widget* widget, Change&& change) {
    const QSignalBlocker blocker(widget);
    change(widget);
}

inline void SetCheckedSilently(QAbstractButton* button, bool checked) {
    Silently(button, [checked](QAbstractButton* b) { b->setChecked(checked); });
}

inline void SetTextSilently(QLineEdit* edit, const QString& text) {
    Silently(edit, [&text](QLineEdit* e) { e->setText(text); });
}

inline void SetItemIndexSilently(QComboBox* box, int index) {
    Silently(box, [index](QComboBox* b) { b->setCurrentIndex(index); });
}

inline void SetItemIndexSilently(QListWidget* list, int index) {
    Silently(list, [index](QListWidget* l) {
        if (index < 0 || index >= l->count()) {
            l->clearSelection();
            l->setCurrentRow(-1);
        } else {
            l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    });
}

}  // namespace vantoro
