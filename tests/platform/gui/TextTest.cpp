// 8-bit text in controls: the program's GBK labels show as Unicode and go back to the same
// bytes; a memo keeps its lines' bytes even where they are no valid GBK; items that show file
// names keep the names' bytes.
#include <QtTest>

#include <QListWidgetItem>
#include <QTableWidgetItem>
#include <memory>

#include "platform/gui/ByteMemo.h"
#include "platform/gui/ItemNames.h"
#include "platform/gui/Text8.h"

using namespace vantoro;

class TextTest : public QObject {
    Q_OBJECT

private slots:
    void labelBytesRoundTrip() {
        const std::pair<const char*, const char*> labels[] = {
            {"\xCF\xFB\xCF\xA2\x3A", "\xE6\xB6\x88\xE6\x81\xAF:"},  // 消息:
            {"\xCF\xC2\xD4\xD8\xCE\xC4\xBC\xFE\xD6\xC1\xB5\xC6\xC4\xDA\xB4\xE6\xB4\xA2\xC6\xF7",
             "\xE4\xB8\x8B\xE8\xBD\xBD\xE6\x96\x87\xE4\xBB\xB6\xE8\x87\xB3\xE7\x81\xAF\xE5\x86\x85\xE5\xAD\x98\xE5\x82\xA8"
             "\xE5\x99\xA8"},
            {"DrawingName=\xCB\xCE", "DrawingName=\xE5\xAE\x8B"},
            {"Usb-0", "Usb-0"},
        };
        for (const auto& [gbk, utf8] : labels) {
            const QString shown = FromText8(gbk);
            QCOMPARE(shown, QString::fromUtf8(utf8));
            QCOMPARE(ToText8(shown), std::string(gbk));
        }
    }

    void textOfEitherOriginIsShownReadably() {
        QCOMPARE(FromUtf8OrText8("\xE6\x96\x87.ilf"), QString::fromUtf8("\xE6\x96\x87.ilf"));  // UTF-8
        QCOMPARE(FromUtf8OrText8("\xCE\xC4.ilf"), QString::fromUtf8("\xE6\x96\x87.ilf"));      // GBK
        const std::pair<const char*, bool> utf8[] = {
            {"plain", true}, {"\xE6\x96\x87", true}, {"\xF0\x9F\x98\x80", true},
            {"\xCE\xC4", false}, {"\xC0\x80", false}, {"\xED\xA0\x80", false}, {"\xE6\x96", false},
            {"\xF4\x90\x80\x80", false}, {"\xFF", false},
        };
        for (const auto& [bytes, valid] : utf8) QCOMPARE(IsValidUtf8(bytes), valid);
    }

    void memoKeepsItsLinesBytes() {
        ByteMemo memo;
        memo.Lines = StringList({"\xCB\xCE\xCC\xE5", "bad \xFF byte", "31"});
        memo.ShowLines();
        QCOMPARE(memo.toPlainText(),
                 QString::fromUtf8("\xE5\xAE\x8B\xE4\xBD\x93\nbad \xEF\xBF\xBD byte\n31"));
        QCOMPARE(memo.Lines.Lines(), (std::vector<std::string>{"\xCB\xCE\xCC\xE5", "bad \xFF byte", "31"}));
    }

    // A name's shown text may lose bytes (U+FFFD) and may be another name's too: the item
    // keeps the bytes, and gives them back while it still shows them.
    void nameItemsKeepTheNamesBytes() {
        const std::string latin1 = "caf\xe9.ild";  // two Latin-1 names shown alike
        const std::string other = "caf\xe8.ild";
        const std::string names[] = {latin1, other, "\xE6\x96\x87.ilf", "\xCE\xC4.ilf", "plain.ddr", ""};
        QCOMPARE(ShownName(latin1), ShownName(other));
        QCOMPARE(ShownName(latin1), QString::fromUtf8("caf\xEF\xBF\xBD.ild"));
        for (const std::string& name : names) {
            const std::unique_ptr<QListWidgetItem> item(NewNameItem(name));
            QCOMPARE(item->text(), ShownName(name));
            QCOMPARE(ItemName(item.get()), name);
            QTableWidgetItem cell;
            SetItemName(&cell, name);
            QCOMPARE(cell.text(), ShownName(name));
            QCOMPARE(ItemName(&cell), name);
            QCOMPARE(NameShownAs(ShownName(name), name), name);
        }

        // Text typed over a name, or an item without bytes: the typed text's bytes, the
        // program's 8-bit text where it shows back as typed, else UTF-8.
        const std::pair<QString, std::string> typed[] = {
            {QStringLiteral("new.ild"), "new.ild"},
            {QString::fromUtf8("\xE6\x96\x87.ilf"), "\xCE\xC4.ilf"},
            {QString::fromUtf8("caf\xEF\xBF\xBD.ild"), "caf\xEF\xBF\xBD.ild"},
            {QString::fromUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80"},
        };
        for (const auto& [text, bytes] : typed) {
            QCOMPARE(NameOfText(text), bytes);
            QCOMPARE(ShownName(NameOfText(text)), text);
            QCOMPARE(NameShownAs(text, "old.ild"), bytes);
            const std::unique_ptr<QListWidgetItem> item(NewNameItem("old.ild"));
            item->setText(text);
            QCOMPARE(ItemName(item.get()), bytes);
            QListWidgetItem bare(text);
            QCOMPARE(ItemName(&bare), bytes);
        }
        QCOMPARE(ItemName(static_cast<const QListWidgetItem*>(nullptr)), std::string());
        QCOMPARE(ItemName(static_cast<const QTableWidgetItem*>(nullptr)), std::string());
    }
};

QTEST_MAIN(TextTest)
#include "TextTest.moc"
