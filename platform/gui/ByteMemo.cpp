/*
 * Decodes Lines into the unwrapped control as one text joined by LF; ShowLines copies, so later
 * changes to Lines need another call.
 */
#include "platform/gui/ByteMemo.h"

#include "platform/gui/Text8.h"

namespace vantoro {

ByteMemo::ByteMemo(QWidget* parent) : PlainTextBox(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void ByteMemo::ShowLines() {
    QStringList shown;
    shown.reserve(Lines.Count());
    for (const std::string& line : Lines.Lines()) shown << FromText8(line);
    setPlainText(shown.join(QLatin1Char('\n')));
}

}  // namespace vantoro
