// Segment Edit's effect list and effect library, driven through the window with scripted
// dialogs and Effect Edit answered as the operator would, over a program folder made by the
// test: default, open and save of effect lists, effect files added, made, edited and deleted,
// and the list the players see after every command.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "platform/FileIO.h"
#include "platform/FileMask.h"
#include "platform/gui/ScriptedDialogs.h"
#include "segment_editor/SegmentDocument.h"
#include "segment_editor/SegmentEditState.h"
#include "segment_editor/windows/TForm20.h"
#include "segment_editor/windows/TForm5.h"
#include "support/MainWindowStub.h"

using namespace vantoro;

namespace {

using Lines = std::vector<std::string>;

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

std::vector<Lines> StepsOf(const TForm5& w) {
    std::vector<Lines> steps;
    for (const StringList& s : w.EffectSteps) steps.push_back(s.Lines());
    return steps;
}

// Runs `act` on Effect Edit once it is shown modally.
void WhenEffectEditShows(std::function<void(TForm20&)> act) {
    QTimer::singleShot(0, Form20, [act] {
        QVERIFY(Form20->isVisible());
        act(*Form20);
    });
}

}  // namespace

class SegmentEffectsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::string root_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<DialogsOverride> override_;
    std::unique_ptr<TForm5> window_;

    TForm5& W() { return *window_; }
    std::string Effect(const std::string& name) { return root_ + "Effect/" + name; }
    std::string List(const std::string& name) { return root_ + "EffectLIST/" + name; }

    // The window's list as the players see it: names, steps and selection as the window holds them.
    void ExpectPublished() {
        const std::shared_ptr<const EffectListSnapshot> seen = SegmentEffects.Current();
        std::vector<std::string> names;
        for (const QString& item : Items(W().ListBox1)) names.push_back(item.toStdString());
        QCOMPARE(seen->Names, names);
        QCOMPARE(seen->Steps, StepsOf(W()));
        QCOMPARE(seen->Selected, W().ListBox1->currentRow());
    }

    // An effect put into the window's list as a segment file would put it there.
    void AddEffect(const QString& name, Lines steps = {}) {
        W().EffectSteps.push_back(StringList(std::move(steps)));
        W().ListBox1->addItem(name);
    }

    void Reopen() {
        window_ = std::make_unique<TForm5>();
        Form5 = window_.get();
        W().FormCreate();
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        root_ = folder_.path().toStdString() + "/";
        Form15 = new test::MainWindowStub;
        Form15->ProgramFolder = root_;
        Form15->Memo2->Lines = DefaultSettingsLines();
        override_ = std::make_unique<DialogsOverride>(dialogs_);
        Form20 = new TForm20;
        Form20->FormCreate();
    }

    void init() {
        for (const char* sub : {"Effect", "EffectLIST"}) {
            QDir(folder_.path() + "/" + sub).removeRecursively();
            QVERIFY(QDir(folder_.path()).mkpath(sub));
        }
        dialogs_.Clear();
        Form20->ListBox1->clear();
        Form20->Edit1->setText("MyEffect1");
        Reopen();
    }

    void cleanup() {
        window_.reset();
        Form5 = nullptr;
    }

    void cleanupTestCase() {
        delete Form20;
        Form20 = nullptr;
        override_.reset();
        delete Form15;
        Form15 = nullptr;
    }

    void theDefaultListIsLoadedAtStartAndOnRequest() {
        QCOMPARE(W().ListBox1->count(), 0);
        QCOMPARE(W().Label1->text(), QString("neweffect.ecl"));
        QCOMPARE(W().EffectListPath, List("neweffect.ecl"));
        WriteFileAtomic(List("neweffect.ecl"), "[EffectList]\r\nEffectName=spin.ect\r\nro:1,2,3\r\n\r\n"
                                               "EffectName=wave.ect\r\nhb:9\r\n");
        Reopen();
        QCOMPARE(Items(W().ListBox1), QStringList({"spin.ect", "wave.ect"}));
        QCOMPARE(StepsOf(W()), (std::vector<Lines>{{"ro:1,2,3", ""}, {"hb:9"}}));
        ExpectPublished();

        // Back to the default list after another one was opened; a missing one gives an empty list.
        WriteFileAtomic(List("other.ecl"), "[EffectList]\r\nEffectName=x\r\n");
        dialogs_.AnswerOpenFile(QString::fromStdString(List("other.ecl")));
        W().Button6->click();
        QCOMPARE(W().Label1->text(), QString("other.ecl"));
        W().Button5->click();
        QCOMPARE(W().Label1->text(), QString("neweffect.ecl"));
        QCOMPARE(W().ListBox1->count(), 2);
        QFile::remove(QString::fromStdString(List("neweffect.ecl")));
        W().Button5->click();
        QCOMPARE(W().ListBox1->count(), 0);
        QVERIFY(W().EffectSteps.empty());
        ExpectPublished();
    }

    void openReadsAListAndChangesNothingWhenNoneIsChosen() {
        W().Button5->click();
        WriteFileAtomic(List("plain.ecl"), "EffectName=a.ect\r\n\r\nvb:1\r\nEffectName=b.ect\r\n");
        dialogs_.AnswerOpenFile(std::nullopt);
        dialogs_.AnswerOpenFile(QString::fromStdString(List("gone.ecl")));
        W().Button6->click();
        W().Button6->click();
        QCOMPARE(W().Label1->text(), QString("neweffect.ecl"));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::OpenFile).at(0).detail,
                 QString::fromStdString(root_ + "EffectLIST"));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::OpenFile).at(0).text, QString("ecl|*.ecl"));

        // Without "[EffectList]" the file is read from its first line.
        dialogs_.AnswerOpenFile(QString::fromStdString(List("plain.ecl")));
        W().Button6->click();
        QCOMPARE(W().Label1->text(), QString("plain.ecl"));
        QCOMPARE(W().EffectListPath, List("plain.ecl"));
        QCOMPARE(Items(W().ListBox1), QStringList({"a.ect", "b.ect"}));
        QCOMPARE(StepsOf(W()), (std::vector<Lines>{{"", "vb:1"}, {}}));
        ExpectPublished();
        QVERIFY(dialogs_.Errors().isEmpty());
    }

    void saveWritesTheListAndAsksOnlyForTheDefaultList() {
        AddEffect("spin.ect", {"ro:1,2,3", ""});
        AddEffect("wave.ect", {"hb:9"});
        const std::string bytes = "[EffectList]\r\nEffectName=spin.ect\r\nro:1,2,3\r\n\r\nEffectName=wave.ect\r\nhb:9\r\n";

        // The default list: cancelling writes nothing; No to the replace question writes nothing
        // and the next Save asks again.
        WriteFileAtomic(List("there.ecl"), "old");
        dialogs_.AnswerSaveFile(std::nullopt);
        W().Button7->click();
        dialogs_.AnswerSaveFile(QString::fromStdString(List("there")));
        dialogs_.AnswerYesNo(kAnswerNo);
        W().Button7->click();
        QCOMPARE(ReadWholeFile(List("there.ecl")), std::string("old"));
        QCOMPARE(W().Label1->text(), QString("neweffect.ecl"));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::YesNo).at(0).text, QString("效果已存在,你要替换吗?"));
        dialogs_.AnswerSaveFile(QString::fromStdString(List("there.ecl")));
        dialogs_.AnswerYesNo(kAnswerYes);
        W().Button7->click();
        QCOMPARE(ReadWholeFile(List("there.ecl")), bytes);
        QCOMPARE(W().Label1->text(), QString("there.ecl"));
        QCOMPARE(W().EffectListPath, List("there.ecl"));

        // Named now: Save writes at once.
        W().ListBox1->setCurrentRow(1);
        W().suiButton8Click();
        W().Button7->click();
        QCOMPARE(ReadWholeFile(List("there.ecl")), std::string("[EffectList]\r\nEffectName=spin.ect\r\nro:1,2,3\r\n\r\n"));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::SaveFile).size(), size_t(3));

        // Save AS never asks; the default extension is added to a bare name.
        dialogs_.AnswerSaveFile(QString::fromStdString(List("copy")));
        W().Button8->click();
        QCOMPARE(W().Label1->text(), QString("copy.ECl"));
        QCOMPARE(ReadWholeFile(List("copy.ECl")), ReadWholeFile(List("there.ecl")));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::YesNo).size(), size_t(2));

        // A list that would not read back is refused and the file stays.
        W().EffectSteps[0].Add("hb:1 EffectName=oops");
        W().Button7->click();
        QCOMPARE(dialogs_.Errors().size(), 1);
        QCOMPARE(ReadWholeFile(List("copy.ECl")), ReadWholeFile(List("there.ecl")));
        QVERIFY(dialogs_.AllAnswersUsed());
    }

    void addingEffectFilesToTheList() {
        WriteFileAtomic(Effect("wave.ect"), "EffectName=wave.ect\r\nhb:10\r\nvb:20\r\n");
        WriteFileAtomic(Effect("WAVE.ECT"), "EffectName=WAVE.ect\r\nco:1\r\n");
        WriteFileAtomic(Effect("Notes.txt"), "line 0\r\n");
        WriteFileAtomic(Effect("empty.ect"), "");
        W().suiButton11Click();  // "Refrect"
        FileListBox* files = W().FileListBox1;
        QCOMPARE(files->Count(), 4);
        AddEffect("first.ect");

        files->SetItemIndex(files->IndexOfName("wave.ect"));
        W().N10->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"first.ect", "wave.ect"}));
        QCOMPARE(StepsOf(W()), (std::vector<Lines>{{}, {"hb:10", "vb:20"}}));

        // A name that differs only in letter case asks; No changes nothing, Yes moves it to the end.
        W().ListBox1->setCurrentRow(0);
        files->SetItemIndex(files->IndexOfName("WAVE.ECT"));
        dialogs_.AnswerYesNo(kAnswerNo);
        W().N10->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"first.ect", "wave.ect"}));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::YesNo).at(0).text, QString("effect exit,do you want to change?"));
        AddEffect("last.ect", {"co:5"});
        dialogs_.AnswerYesNo(kAnswerYes);
        W().N10->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"first.ect", "last.ect", "WAVE.ECT"}));
        QCOMPARE(StepsOf(W()), (std::vector<Lines>{{}, {"co:5"}, {"co:1"}}));
        QCOMPARE(W().ListBox1->currentRow(), 0);  // the selection is not changed
        ExpectPublished();

        // Any file of the folder can be added under its own name; one line gives no steps.
        files->SetItemIndex(files->IndexOfName("Notes.txt"));
        W().N10->trigger();
        QCOMPARE(Items(W().ListBox1).last(), QString("Notes.txt"));
        QVERIFY(W().EffectSteps.back().Empty());

        // An empty file and a file gone from the folder are errors and add nothing.
        files->SetItemIndex(files->IndexOfName("empty.ect"));
        W().N10->trigger();
        QFile::remove(QString::fromStdString(Effect("wave.ect")));
        files->SetItemIndex(files->IndexOfName("wave.ect"));
        W().N10->trigger();
        QCOMPARE(dialogs_.Errors().size(), 2);
        QVERIFY(dialogs_.Errors().at(0).contains("List index out of bounds (0)"));
        QVERIFY(dialogs_.Errors().at(1).contains("Cannot open file"));
        QCOMPARE(W().ListBox1->count(), 4);
        QCOMPARE(W().EffectSteps.size(), size_t(4));
        ExpectPublished();
    }

    void newAddEffectReplacesAListedEffectAndMovesItToTheEnd() {
        AddEffect("a.ect", {"hb:1"});
        AddEffect("b.ect", {"hb:2"});

        // Cancel changes nothing; the dialog's list was emptied but its name kept.
        Form20->ListBox1->addItem("left(over)");
        Form20->Edit1->setText("A");
        WhenEffectEditShows([](TForm20& d) {
            QCOMPARE(d.ListBox1->count(), 0);
            QCOMPARE(d.Edit1->text(), QString("A"));
            d.Button26->click();
        });
        W().N3->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"a.ect", "b.ect"}));

        WhenEffectEditShows([](TForm20& d) {
            d.TrackBars[15]->setValue(40);
            d.AddButtons[9]->click();     // co:40
            d.ListBox1->addItem("xx:1");  // an unknown key comes back as an empty line
            d.Button25->click();
        });
        W().N3->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"b.ect", "A.ect"}));
        QCOMPARE(StepsOf(W()), (std::vector<Lines>{{"hb:2"}, {"co:40", ""}}));
        QCOMPARE(W().ListBox1->currentRow(), 0);  // none was selected: the first one is
        QCOMPARE(ReadWholeFile(Effect("A.ect")), std::string("EffectName=A.ect\r\nco:40\r\n\r\n"));
        QVERIFY(W().FileListBox1->IndexOfName("A.ect") >= 0);  // the library was read again
        ExpectPublished();
    }

    void editEffectChangesItsStepsAndNameInPlace() {
        AddEffect("one.ect", {"hb:1"});
        AddEffect("Two.ECT", {"zoom:1,2,3", "xx:5", "nocolon"});
        AddEffect("three.ect", {"vb:3"});
        W().ListBox1->setCurrentRow(1);

        QStringList shown;
        WhenEffectEditShows([&shown](TForm20& d) {
            shown = Items(d.ListBox1);
            QCOMPARE(d.Edit1->text(), QString("Two.ECT"));
            d.ListBox1->setCurrentRow(0);
            d.Button23->click();  // remove the zoom line
            d.AddButtons[0]->click();
            d.Button25->click();
        });
        W().N4->trigger();
        QCOMPARE(shown, QStringList({"zoom:1,2,3(zoom)", "xx", ""}));
        QCOMPARE(Items(W().ListBox1), QStringList({"one.ect", "Two.ect", "three.ect"}));
        QCOMPARE(StepsOf(W())[1], (Lines{"", "", "hb:128"}));
        QCOMPARE(W().ListBox1->currentRow(), 1);
        // Ok stored it in the Effect folder under the name it was listed with.
        QCOMPARE(ReadWholeFile(Effect("Two.ECT")), std::string("EffectName=Two.ect\r\n\r\n\r\nhb:128\r\n"));
        ExpectPublished();

        // Cancel leaves the effect as it was.
        WhenEffectEditShows([](TForm20& d) {
            d.Button24->click();
            d.Button26->click();
        });
        W().N4->trigger();
        QCOMPARE(StepsOf(W())[1], (Lines{"", "", "hb:128"}));

        // Without a selected effect nothing is shown.
        W().ListBox1->setCurrentRow(-1);
        W().N4->trigger();
        W().N5->trigger();
        QCOMPARE(W().ListBox1->count(), 3);
    }

    void removeEffectSelectsTheNextOrTheNewLast() {
        for (const char* name : {"a", "b", "c"}) AddEffect(name, {std::string("hb:") + name});
        W().ListBox1->setCurrentRow(2);
        W().N5->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"a", "b"}));
        QCOMPARE(W().ListBox1->currentRow(), 1);
        W().ListBox1->setCurrentRow(0);
        W().N5->trigger();
        QCOMPARE(Items(W().ListBox1), QStringList({"b"}));
        QCOMPARE(StepsOf(W()), (std::vector<Lines>{{"hb:b"}}));
        QCOMPARE(W().ListBox1->currentRow(), 0);
        W().N5->trigger();
        QCOMPARE(W().ListBox1->count(), 0);
        QCOMPARE(W().ListBox1->currentRow(), -1);
        ExpectPublished();
    }

    // The players read the copy the window publishes while the list changes row by row: no
    // copy on the way may pair a name with another effect's steps.
    void everyPublishedListPairsEachNameWithItsOwnSteps() {
        // Each effect's steps name it: "hb:<name>".
        const auto stepsOf = [](const std::string& name) { return Lines{"hb:" + name}; };
        std::vector<std::string> mismatches;
        const auto check = [&] {
            const std::shared_ptr<const EffectListSnapshot> seen = SegmentEffects.Current();
            for (size_t i = 0; i < seen->Names.size() && i < seen->Steps.size(); ++i)
                if (seen->Steps[i] != stepsOf(seen->Names[i])) mismatches.push_back(seen->Names[i]);
        };
        for (const char* name : {"a", "b", "c"}) AddEffect(name, stepsOf(name));
        QAbstractItemModel* model = W().ListBox1->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, check);
        connect(model, &QAbstractItemModel::rowsRemoved, this, check);

        W().ListBox1->setCurrentRow(0);
        W().N5->trigger();  // remove "a"
        WriteFileAtomic(Effect("b"), "EffectName=b\r\nhb:b\r\n");
        W().suiButton11Click();
        W().FileListBox1->SetItemIndex(W().FileListBox1->IndexOfName("b"));
        dialogs_.AnswerYesNo(kAnswerYes);
        W().N10->trigger();  // "b" again, moved to the end
        WriteFileAtomic(List("next.ecl"), "[EffectList]\r\nEffectName=d\r\nhb:d\r\nEffectName=e\r\nhb:e\r\n");
        dialogs_.AnswerOpenFile(QString::fromStdString(List("next.ecl")));
        W().Button6->click();
        QVERIFY(QDir(folder_.path()).mkpath("Section"));
        WriteFileAtomic(root_ + "Section/seg.sec", "[SectionContent]\r\n1|5|f|0|\r\n[DrawingList]\r\nDrawingName=0\r\n\r\n"
                                                   "[EffectList]\r\nEffectName=f\r\nhb:f\r\nEffectName=g\r\nhb:g\r\n");
        dialogs_.AnswerOpenFile(QString::fromStdString(root_ + "Section/seg.sec"));
        W().BitBtn17->click();
        QCOMPARE(Items(W().ListBox1), QStringList({"f", "g"}));
        QVERIFY(dialogs_.Errors().isEmpty());
        QCOMPARE(mismatches, std::vector<std::string>());
        ExpectPublished();
    }

    void namesFromAListNeverLeaveTheEffectFolder() {
        WriteFileAtomic(List("evil.ecl"), "[EffectList]\r\nEffectName=../../escape.ect\r\nhb:1\r\n"
                                          "EffectName=sub/inner.ect\r\nhb:2\r\n");
        dialogs_.AnswerOpenFile(QString::fromStdString(List("evil.ecl")));
        W().Button6->click();
        for (int row : {0, 1}) {
            W().ListBox1->setCurrentRow(row);
            bool stayedOpen = false;
            WhenEffectEditShows([&stayedOpen](TForm20& d) {
                d.Button25->click();
                stayedOpen = d.isVisible();
                d.Button26->click();
            });
            W().N4->trigger();
            QVERIFY(stayedOpen);
        }
        QCOMPARE(dialogs_.Messages().size(), 2);
        QVERIFY(!QFile::exists(folder_.path() + "/../escape.ect"));
        QVERIFY(!QFile::exists(folder_.path() + "/escape.ect"));
        QVERIFY(QDir(folder_.path() + "/Effect").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        QCOMPARE(Items(W().ListBox1), QStringList({"../../escape.ect", "sub/inner.ect"}));
    }

    void effectFilesThroughEffectEditAndDelete() {
        WriteFileAtomic(Effect("spin.ect"), "EffectName=spin.ect\r\nro:1,2,3\r\nhb:4\r\n");
        WriteFileAtomic(Effect("zap.ect"), "EffectName=zap.ect\r\n");
        W().suiButton11Click();
        FileListBox* files = W().FileListBox1;
        files->SetItemIndex(files->IndexOfName("zap.ect"));

        // Edit effect: the dialog shows the file's name and described steps; the library is read
        // again whatever the answer, and the segment's list does not change.
        QStringList shown;
        WhenEffectEditShows([&shown](TForm20& d) {
            shown = Items(d.ListBox1);
            shown.prepend(d.Edit1->text());
            d.Edit1->setText("spun");
            d.Button25->click();
        });
        files->SetItemIndex(files->IndexOfName("spin.ect"));
        W().N6->trigger();
        QCOMPARE(shown, QStringList({"spin.ect", "ro:1,2,3(rotate)", "hb:4(horizontal move)"}));
        QCOMPARE(ReadWholeFile(Effect("spun.ect")), std::string("EffectName=spun.ect\r\nro:1,2,3\r\nhb:4\r\n"));
        QCOMPARE(files->Count(), 3);
        QCOMPARE(files->Name(files->ItemIndex()), std::string("spin.ect"));  // kept by name
        QCOMPARE(W().ListBox1->count(), 0);

        // New effect: the dialog as it was left.
        WhenEffectEditShows([](TForm20& d) {
            QCOMPARE(d.Edit1->text(), QString("spun"));
            QCOMPARE(d.ListBox1->count(), 2);
            d.Edit1->setText("fresh");
            d.Button25->click();
        });
        W().N7->trigger();
        QVERIFY(files->IndexOfName("fresh.ect") >= 0);
        QCOMPARE(W().ListBox1->count(), 0);

        // Delete: the selected file goes at once, without a question; the list is read again.
        files->SetItemIndex(files->IndexOfName("zap.ect"));
        W().N9->trigger();
        QVERIFY(!QFile::exists(QString::fromStdString(Effect("zap.ect"))));
        QCOMPARE(files->IndexOfName("zap.ect"), -1);
        QCOMPARE(files->ItemIndex(), 0);
        // A file already gone: nothing deleted, the folder read again.
        QFile::remove(QString::fromStdString(Effect("fresh.ect")));
        files->SetItemIndex(files->IndexOfName("fresh.ect"));
        W().N9->trigger();
        QCOMPARE(files->IndexOfName("fresh.ect"), -1);
        // Edit of a file gone from the folder is an error and the dialog is not shown.
        QFile::remove(QString::fromStdString(Effect("spun.ect")));
        files->SetItemIndex(files->IndexOfName("spun.ect"));
        W().N6->trigger();
        QCOMPARE(dialogs_.Errors().size(), 1);
        QVERIFY(dialogs_.Records().size() == 1);
        files->SetItemIndex(-1);
        W().N9->trigger();
        QCOMPARE(QDir(folder_.path() + "/Effect").entryList(QDir::Files).size(), 1);
    }

    // An effect file's name is its bytes: Latin-1 (which shows with U+FFFD), UTF-8 and GBK names
    // show alike in the file list, the effect list and the grid, and every copy of the name (the
    // list, the grid, the players' list, a saved segment, Effect Edit) is the file's own bytes.
    void effectNamesAreTheirFilesBytes() {
        const std::vector<std::string> names{"caf\xe9.ect", "\xC3\xA9t\xC3\xA9.ect", "\xCE\xC4.ect"};
        for (const std::string& name : names) WriteFileAtomic(Effect(name), "EffectName=x.ect\r\nro:1,2,3\r\n");
        W().suiButton11Click();
        FileListBox* files = W().FileListBox1;
        QCOMPARE(files->Count(), 3);
        for (const std::string& name : names) {
            files->SetItemIndex(files->IndexOfName(name));
            W().suiButton2Click();  // "Add effect"
        }
        QCOMPARE(W().EffectNames(), names);
        QCOMPARE(StepsOf(W()), (std::vector<Lines>(3, Lines{"ro:1,2,3"})));
        QCOMPARE(SegmentEffects.Current()->Names, names);

        std::vector<SegmentGridRow> rows;
        for (const std::string& name : names) rows.push_back({"0", "100", name, "257"});
        W().SetGridRows(rows);
        QCOMPARE(W().GridRows(), rows);
        const auto expectShownAlike = [&] {
            for (size_t i = 0; i < names.size(); ++i) {
                const QString shown = files->item(files->IndexOfName(names[i]))->text();
                QCOMPARE(W().ListBox1->item(W().IndexOfEffect(names[i]))->text(), shown);
                QCOMPARE(W().suiStringGrid1->item(static_cast<int>(i), 2)->text(), shown);
            }
        };
        expectShownAlike();
        // A row selects its effect by the effect's bytes.
        W().suiStringGrid1->setCurrentCell(1, 0);
        QCOMPARE(W().ListBox1->currentRow(), 1);
        W().suiStringGrid1->setCurrentCell(0, 0);
        QCOMPARE(W().ListBox1->currentRow(), 0);
        QCOMPARE(SegmentEffects.Current()->Selected, 0);

        // Saved and read back: the segment file holds the bytes, and shows them alike again.
        const std::string segment = root_ + "names.sec";
        dialogs_.AnswerSaveFile(QString::fromStdString(segment));
        W().BitBtn16Click();
        const SegmentDocument saved = ReadSegmentDocument(segment);
        QCOMPARE(saved.EffectNames, names);
        QCOMPARE(saved.Rows, rows);
        Reopen();
        files = W().FileListBox1;
        dialogs_.AnswerOpenFile(QString::fromStdString(segment));
        W().BitBtn17Click();
        QCOMPARE(W().EffectNames(), names);
        QCOMPARE(W().GridRows(), rows);
        expectShownAlike();

        // Effect Edit given back the name it was shown stores under that name (and asks about
        // replacing that file), from the library and from the list alike.
        dialogs_.AnswerYesNo(kAnswerYes);
        files->SetItemIndex(files->IndexOfName(names[0]));
        WhenEffectEditShows([&](TForm20& d) {
            QCOMPARE(d.Edit1->text(), files->item(files->ItemIndex())->text());
            d.ListBox1->addItem("hb:9(horizontal move)");
            d.Button25->click();
        });
        W().N6->trigger();
        QCOMPARE(ReadWholeFile(Effect(names[0])), "EffectName=" + names[0] + "\r\nro:1,2,3\r\nhb:9\r\n");
        W().ListBox1->setCurrentRow(0);
        dialogs_.AnswerYesNo(kAnswerYes);
        WhenEffectEditShows([](TForm20& d) { d.Button25->click(); });
        W().suiButton9Click();
        QVERIFY(dialogs_.AllAnswersUsed());
        QCOMPARE(W().EffectNames(), names);
        QCOMPARE(ListFolderFiles(root_ + "Effect", ""), names);  // no file under another name
    }
};

QTEST_MAIN(SegmentEffectsTest)
#include "SegmentEffectsTest.moc"
