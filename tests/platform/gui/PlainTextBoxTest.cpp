// The program's plain-text boxes take pasted and dropped text as usual and ignore data that
// offers no formats (what a middle click hands over when the X selection has no answering
// owner), leaving their text as it was.
#include <QMimeData>
#include <QtTest>
#include <memory>

#include "platform/gui/ByteMemo.h"
#include "platform/gui/PlainTextBox.h"

using namespace vantoro;

namespace {

// Opens the protected paste entry points that the text control calls.
template <typename Box>
class PasteProbe : public Box {
public:
    using Box::canInsertFromMimeData;
    using Box::insertFromMimeData;
};

template <typename Box>
void CheckPastes() {
    PasteProbe<Box> box;
    box.setPlainText(QStringLiteral("ab"));
    box.moveCursor(QTextCursor::End);

    QMimeData empty;
    QVERIFY(empty.formats().isEmpty());
    QVERIFY(!box.canInsertFromMimeData(&empty));
    box.insertFromMimeData(&empty);
    QCOMPARE(box.toPlainText(), QStringLiteral("ab"));
    QVERIFY(!box.canInsertFromMimeData(nullptr));
    box.insertFromMimeData(nullptr);
    QCOMPARE(box.toPlainText(), QStringLiteral("ab"));

    // Data whose only format is one the box cannot read changes nothing either.
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-vantoro-probe"), QByteArray("zz"));
    box.insertFromMimeData(&foreign);
    QCOMPARE(box.toPlainText(), QStringLiteral("ab"));

    QMimeData text;
    text.setText(QStringLiteral("c\nd"));
    QVERIFY(box.canInsertFromMimeData(&text));
    box.insertFromMimeData(&text);
    QCOMPARE(box.toPlainText(), QStringLiteral("abc\nd"));
}

}  // namespace

class PlainTextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void plainTextBoxIgnoresDataWithoutFormats() { CheckPastes<PlainTextBox>(); }
    void byteMemoIgnoresDataWithoutFormats() { CheckPastes<ByteMemo>(); }
};

QTEST_MAIN(PlainTextBoxTest)
#include "PlainTextBoxTest.moc"
