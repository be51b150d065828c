// Effect Edit driven as the operator drives it, over a program folder made by the test: the
// names Ok stores under and the bytes it writes, what keeps the dialog open, the step list
// buttons, the value edits and track bars, the palette, and contents kept between uses.
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/render/ColorTable.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "platform/FileIO.h"
#include "platform/gui/ScriptedDialogs.h"
#include "segment_editor/windows/TForm20.h"
#include "support/MainWindowStub.h"

using namespace vantoro;

namespace {

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

int Selected(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->currentRow() : -1;
}

}  // namespace

class EffectEditTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::string root_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<DialogsOverride> override_;
    std::unique_ptr<TForm20> dialog_;

    TForm20& D() { return *dialog_; }
    std::string Effect(const std::string& name) { return root_ + "Effect/" + name; }
    QStringList EffectFolder() { return QDir(QString::fromStdString(root_ + "Effect")).entryList(QDir::Files); }

    // Ok pressed on the dialog shown as Segment Edit shows it; the modal result, or -1 when the
    // dialog stayed open.
    int PressOk() {
        D().open();
        D().setResult(-1);
        D().Button25->click();
        const int result = D().isVisible() ? -1 : D().result();
        D().hide();
        return result;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        root_ = folder_.path().toStdString() + "/";
        Form15 = new test::MainWindowStub;
        Form15->ProgramFolder = root_;
        Form15->Memo2->Lines = DefaultSettingsLines();
        override_ = std::make_unique<DialogsOverride>(dialogs_);
    }

    void init() {
        QDir(folder_.path() + "/Effect").removeRecursively();
        QVERIFY(QDir(folder_.path()).mkpath("Effect"));
        dialogs_.Clear();
        dialog_ = std::make_unique<TForm20>();
        D().FormCreate();
    }

    void cleanup() { dialog_.reset(); }

    void cleanupTestCase() {
        override_.reset();
        delete Form15;
        Form15 = nullptr;
    }

    void okStoresTheTypedNameAndTheStepLines_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("default name, no steps")
            << "MyEffect1" << QStringList() << "MyEffect1.ect" << "MyEffect1" << QByteArray("EffectName=MyEffect1.ect\r\n");
        QTest::newRow("extension in capitals")
            << "Wave.ECT" << QStringList({"zoom:128,128,128(zoom)"}) << "Wave.ECT" << "Wave"
            << QByteArray("EffectName=Wave.ect\r\nzoom:128,128,128\r\n");
        QTest::newRow("lower-case extension")
            << "spin.ect" << QStringList({"ro:10,20,30(rotate)", "hr:5(horizontal rotate )"}) << "spin.ect" << "spin"
            << QByteArray("EffectName=spin.ect\r\nro:10,20,30\r\nhr:5\r\n");
        // An item without "(" (an unknown key shown alone) is stored as an empty line.
        QTest::newRow("item without description")
            << "odd" << QStringList({"wobble", "co:9(color)"}) << "odd.ect" << "odd"
            << QByteArray("EffectName=odd.ect\r\n\r\nco:9\r\n");
        QTest::newRow("other extension") << "list.txt" << QStringList({"vb:1(vertical move)"}) << "list.txt.ect"
                                         << "list.txt" << QByteArray("EffectName=list.txt.ect\r\nvb:1\r\n");
    }

    void okStoresTheTypedNameAndTheStepLines() {
        QFETCH(QString, typed);
        QFETCH(QStringList, items);
        QFETCH(QString, file);
        QFETCH(QString, nameAfter);
        QFETCH(QByteArray, bytes);
        D().Edit1->setText(typed);
        D().ListBox1->addItems(items);
        QCOMPARE(PressOk(), 1);
        QCOMPARE(EffectFolder(), QStringList({file}));
        QCOMPARE(QByteArray::fromStdString(ReadWholeFile(Effect(file.toStdString()))), bytes);
        QCOMPARE(D().Edit1->text(), nameAfter);
        QCOMPARE(Items(D().ListBox1), items);
        QVERIFY(dialogs_.Records().empty());
    }

    void addedLinesAreWhatOkWrites() {
        D().Edit1->setText("Built");
        D().PageControl1->setCurrentIndex(8);
        D().AddButtons[8]->click();  // zoom at the start positions
        D().TrackBars[6]->setValue(10);
        D().TrackBars[7]->setValue(20);
        D().TrackBars[8]->setValue(30);
        D().AddButtons[6]->click();
        D().TrackBars[2]->setValue(0);
        D().AddButtons[2]->click();
        D().TrackBars[2]->setValue(255);
        D().InsertButtons[2]->click();  // before the selected line 0
        QCOMPARE(Items(D().ListBox1), QStringList({"hr:255(horizontal rotate)", "zoom:128,128,128(zoom)",
                                                   "ro:10,20,30(rotate)", "hr:0(horizontal rotate )"}));
        QCOMPARE(PressOk(), 1);
        QCOMPARE(ReadWholeFile(Effect("Built.ect")),
                 std::string("EffectName=Built.ect\r\nhr:255\r\nzoom:128,128,128\r\nro:10,20,30\r\nhr:0\r\n"));
    }

    void anEmptyOrEscapingNameKeepsTheDialogOpenAndWritesNothing() {
        D().ListBox1->addItem("hb:1(horizontal move)");
        for (const char* typed : {"", "../escape", "..\\escape", "a/b", "/tmp/x", "..", "two\nlines"}) {
            D().Edit1->setText(QString::fromUtf8(typed));
            QCOMPARE(PressOk(), -1);
        }
        const QStringList messages = dialogs_.Messages();
        QCOMPARE(messages.size(), 7);
        QCOMPARE(messages.at(0), QString("请输入文件名"));
        QVERIFY(EffectFolder().isEmpty());
        QVERIFY(!QFile::exists(QString::fromStdString(root_ + "escape.ect")));
        QVERIFY(!QFile::exists(QString::fromStdString(root_ + "..\\escape.ect")));
        QCOMPARE(D().Edit1->text(), QString("two\nlines"));
    }

    void aFailedWriteShowsTheErrorAndKeepsTheDialogOpen() {
        QDir(folder_.path() + "/Effect").removeRecursively();
        D().Edit1->setText("Lost.ect");
        QCOMPARE(PressOk(), -1);
        QCOMPARE(dialogs_.Errors().size(), 1);
        QCOMPARE(D().Edit1->text(), QString("Lost.ect"));
        // Once the folder is back, the same Ok writes.
        QVERIFY(QDir(folder_.path()).mkpath("Effect"));
        QCOMPARE(PressOk(), 1);
        QCOMPARE(EffectFolder(), QStringList({"Lost.ect"}));
    }

    void anExistingFileIsReplacedOnlyAfterYes() {
        WriteFileAtomic(Effect("wave.ect"), "old");
        D().ListBox1->addItem("co:1(color)");
        // The same name in other letters is the same file.
        D().Edit1->setText("WAVE");
        dialogs_.AnswerYesNo(kAnswerNo);
        QCOMPARE(PressOk(), 2);
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::YesNo).at(0).text, QString("effect Exit,change?"));
        QCOMPARE(ReadWholeFile(Effect("wave.ect")), std::string("old"));

        D().Edit1->setText("Wave.Ect");
        dialogs_.AnswerYesNo(kAnswerYes);
        QCOMPARE(PressOk(), 1);
        QCOMPARE(EffectFolder(), QStringList({"wave.ect"}));
        QCOMPARE(ReadWholeFile(Effect("wave.ect")), std::string("EffectName=Wave.ect\r\nco:1\r\n"));
        QCOMPARE(D().Edit1->text(), QString("Wave"));
        QVERIFY(dialogs_.AllAnswersUsed());
    }

    void stepListButtons() {
        QListWidget* list = D().ListBox1;
        list->addItems({"a(1)", "b(2)", "c(3)"});
        // Insert with no line selected puts the line at the top and selects it.
        D().TrackBars[0]->setValue(7);
        D().InsertButtons[0]->click();
        QCOMPARE(Items(list), QStringList({"hb:7(horizontal move)", "a(1)", "b(2)", "c(3)"}));
        QCOMPARE(Selected(list), 0);
        // With line 1 selected the new line becomes line 1; the old line 1 stays selected.
        list->setCurrentRow(1);
        D().InsertButtons[1]->click();
        QCOMPARE(Items(list), QStringList({"hb:7(horizontal move)", "vb:128(vertical move)", "a(1)", "b(2)", "c(3)"}));
        QCOMPARE(list->currentItem()->text(), QString("a(1)"));

        list->setCurrentRow(0);
        D().Button21->click();  // "Uo" on the first line
        QCOMPARE(Items(list).at(0), QString("hb:7(horizontal move)"));
        list->setCurrentRow(4);
        D().Button22->click();  // "Down" on the last line
        QCOMPARE(Items(list).at(4), QString("c(3)"));
        D().Button21->click();
        QCOMPARE(Items(list), QStringList({"hb:7(horizontal move)", "vb:128(vertical move)", "a(1)", "c(3)", "b(2)"}));
        QCOMPARE(Selected(list), 3);
        D().Button22->click();
        QCOMPARE(Items(list).at(4), QString("c(3)"));
        QCOMPARE(Selected(list), 4);

        // "remove" of the last line selects the one before it; in the middle, the next one.
        D().Button23->click();
        QCOMPARE(Items(list), QStringList({"hb:7(horizontal move)", "vb:128(vertical move)", "a(1)", "b(2)"}));
        QCOMPARE(Selected(list), 3);
        list->setCurrentRow(1);
        D().Button23->click();
        QCOMPARE(Items(list), QStringList({"hb:7(horizontal move)", "a(1)", "b(2)"}));
        QCOMPARE(Selected(list), 1);
        D().Button24->click();  // "clear"
        QCOMPARE(list->count(), 0);
        D().Button23->click();  // nothing to remove
        // Add to an empty list selects line 0.
        D().AddButtons[13]->click();
        QCOMPARE(Items(list), QStringList({"rightm:128(Right)"}));
        QCOMPARE(Selected(list), 0);
        D().AddButtons[10]->click();
        QCOMPARE(Selected(list), 0);
    }

    void valueEditsTakeOnlyValuesTheirTrackBarCanHold() {
        D().show();
        QLineEdit* edit = D().ValueEdits[4];  // Edit6 of TrackBar5
        QSlider* bar = D().TrackBars[4];
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, "2x5-6 ");
        QCOMPARE(edit->text(), QString("256"));  // only digits reach the edit
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QString("128"));
        QCOMPARE(bar->value(), 128);

        edit->clear();
        QTest::keyClicks(edit, "0");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(D().ValueLabels[4]->text(), QString("0"));

        edit->clear();
        QTest::keyClicks(edit, "255");
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(bar->value(), 255);

        // An emptied edit gets the position back when it loses the focus to another control,
        // not when a menu or another window takes it for a moment.
        edit->clear();
        QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(edit, &toPopup);
        QCOMPARE(edit->text(), QString());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        QCOMPARE(edit->text(), QString("255"));

        // Pasted text that is no number is the conversion error; the track bar keeps its place.
        edit->setFocus();
        edit->setText("12a");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(dialogs_.Errors().size(), 1);
        QVERIFY(dialogs_.Errors().at(0).contains("is not a valid integer value"));
        QCOMPARE(bar->value(), 255);
        QVERIFY(D().isVisible());  // Enter in an edit presses no button

        // A track bar moved by the operator shows its position; bars without edit have labels.
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(edit->text(), QString("0"));
        D().TrackBars[17]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(D().ValueLabels[17]->text(), QString("129"));
        D().hide();
    }

    void paletteShowsTheChosenEntryAndSelectFeedsSlowDraw() {
        QCOMPARE(D().Label14->text(), QString("4"));
        const TPaletteRgb& four = ColorTable[4];
        QCOMPARE(D().Label11->text(), QString::number(four.Red));
        QCOMPARE(D().Label12->text(), QString::number(four.Green));
        QCOMPARE(D().Label13->text(), QString::number(four.Blue));

        D().suiDrawGrid1->setCurrentCell(5, 2);  // column 2, row 5: index 133
        QCOMPARE(D().SelectedColorIndex, 133);
        QCOMPARE(D().Label14->text(), QString("133"));
        const TPaletteRgb& rgb = ColorTable[133];
        QCOMPARE(D().Label11->text(), QString::number(rgb.Red));
        QCOMPARE(D().Panel1->palette().color(QPalette::Window), QColor(rgb.Red, rgb.Green, rgb.Blue));
        D().Button1->click();
        QCOMPARE(D().TrackBars[9]->value(), 133);
        QCOMPARE(D().ValueEdits[9]->text(), QString("133"));  // Edit11
        D().suiDrawGrid1->setCurrentCell(63, 3);
        D().Button2->click();
        QCOMPARE(D().TrackBars[10]->value(), 255);
        QCOMPARE(D().ValueLabels[10]->text(), QString("255"));
        D().AddButtons[7]->click();
        QCOMPARE(Items(D().ListBox1), QStringList({"sd:133,255,128(Slow draw)"}));
    }

    void theDialogKeepsWhatItShowsBetweenUses() {
        D().Edit1->setText("Kept");
        D().ListBox1->addItem("co:3(color)");
        D().TrackBars[15]->setValue(3);
        D().PageControl1->setCurrentIndex(9);
        D().suiDrawGrid1->setCurrentCell(1, 1);
        QTimer::singleShot(0, &D(), [this] { D().Button26->click(); });
        QCOMPARE(D().exec(), 2);
        QTimer::singleShot(0, &D(), [this] { D().close(); });
        QCOMPARE(D().exec(), 2);
        QCOMPARE(D().Edit1->text(), QString("Kept"));
        QCOMPARE(Items(D().ListBox1), QStringList({"co:3(color)"}));
        QCOMPARE(D().ValueEdits[15]->text(), QString("3"));
        QCOMPARE(D().PageControl1->currentIndex(), 9);
        QCOMPARE(D().SelectedColorIndex, 65);
        QVERIFY(EffectFolder().isEmpty());
    }
};

QTEST_MAIN(EffectEditTest)
#include "EffectEditTest.moc"
