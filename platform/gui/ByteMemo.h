#pragma once
// A memo whose lines are 8-bit text kept byte for byte. The control shows the lines
// decoded (GBK, as the program's text files are written), while `Lines` keeps the bytes
// that are read and written back.
#include "platform/StringList.h"
#include "platform/gui/PlainTextBox.h"

namespace vantoro {

class ByteMemo : public PlainTextBox {
    Q_OBJECT
public:
    explicit ByteMemo(QWidget* parent = nullptr);

    StringList Lines;

    // Shows the current lines in the control (the bytes stay in `Lines`).
    void ShowLines();
};

}  // namespace vantoro
