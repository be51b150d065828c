#pragma once
// The program's plain-text box. It ignores pasted or dropped data that offers no formats:
// Qt 6.4's text control reads the first format of such data without looking, and the X
// selection has no formats when it has no owner or its owner does not answer (the usual
// state on a fresh desktop), so a middle click in a text box would end the program.
#include <QPlainTextEdit>

namespace vantoro {

class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace vantoro
