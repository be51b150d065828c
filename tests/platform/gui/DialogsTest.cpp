// Dialogs: the scripted dialogs answer and record as tests need, the Qt dialogs give the
// platform's answer numbers, and a report that must not open over another box waits for every
// box of the dialog layer to close.
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "platform/gui/Dialogs.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/ScriptedDialogs.h"

using namespace vantoro;
using Kind = ScriptedDialogs::Kind;

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void scriptedAnswersComeInOrderAndEveryDialogIsRecorded() {
        ScriptedDialogs dialogs;
        DialogsOverride use(dialogs);
        dialogs.AnswerYesNo(kAnswerYes);
        dialogs.AnswerYesNoCancel(kAnswerNo);
        dialogs.AnswerInput(QStringLiteral("Tab 7"));
        dialogs.AnswerInput(std::nullopt);
        dialogs.AnswerSaveFile(QStringLiteral("/lib/Frames/loop"));
        QFont song(QStringLiteral("AR PL UMing CN"));
        dialogs.AnswerFont(song);

        const QString replace = QString::fromUtf8("\xE7\x89\x87\xE6\xAE\xB5\xE5\xB7\xB2\xE5\xAD\x98\xE5\x9C\xA8");
        QCOMPARE(AskYesNo(replace), kAnswerYes);
        QCOMPARE(AskYesNoCancel("Picture edit", "File have been changed,Save it?"), kAnswerNo);
        QCOMPARE(InputBox("New tab", "Name:", "Tab"), std::optional<QString>("Tab 7"));
        QCOMPARE(InputBox("New tab", "Name:", "Tab"), std::optional<QString>());
        FileChooser frames;
        frames.filter = "ilf|*.ilf";
        frames.defaultExt = "ilf";
        frames.initialFolder = "/lib/Frames";
        QCOMPARE(ChooseSaveFile(frames), std::optional<QString>("/lib/Frames/loop.ilf"));
        QCOMPARE(ChooseFont(QFont()), std::optional<QFont>(song));
        ShowMessage(QStringLiteral("done"));
        QVERIFY(dialogs.AllAnswersUsed());
        QCOMPARE(dialogs.Unanswered(), 0);

        const auto& r = dialogs.Records();
        QCOMPARE(int(r.size()), 7);
        QCOMPARE(r[0].kind, Kind::YesNo);
        QCOMPARE(r[0].title, QStringLiteral("Confirm"));
        QCOMPARE(r[0].text, replace);
        QCOMPARE(r[1].title, QStringLiteral("Picture edit"));
        QCOMPARE(r[1].answer, kAnswerNo);
        QCOMPARE(r[2].detail, QStringLiteral("Tab"));
        QCOMPARE(r[4].kind, Kind::SaveFile);
        QCOMPARE(r[4].text, QStringLiteral("ilf|*.ilf"));
        QCOMPARE(r[4].detail, QStringLiteral("/lib/Frames"));
        QCOMPARE(dialogs.Messages(), QStringList({"done"}));
        QCOMPARE(r[6].title, QCoreApplication::applicationName());
    }

    void unscriptedQuestionsChangeNothing() {
        ScriptedDialogs dialogs;
        DialogsOverride use(dialogs);
        QCOMPARE(AskYesNo("Replace it?"), kAnswerNo);
        QCOMPARE(AskYesNoCancel("c", "Save it?"), kAnswerCancel);
        QVERIFY(!InputBox("c", "p", "v"));
        QVERIFY(!ChooseOpenFile({}));
        QVERIFY(!ChooseOpenPicture({}));
        QVERIFY(!ChooseFont(QFont()));
        QCOMPARE(dialogs.Unanswered(), 6);
    }

    void overrideIsUndoneAtTheEndOfItsScope() {
        ScriptedDialogs outer, inner;
        {
            DialogsOverride a(outer);
            {
                DialogsOverride b(inner);
                QCOMPARE(&CurrentDialogs(), static_cast<Dialogs*>(&inner));
            }
            QCOMPARE(&CurrentDialogs(), static_cast<Dialogs*>(&outer));
        }
        QVERIFY(dynamic_cast<QtDialogs*>(&CurrentDialogs()) != nullptr);
    }

    void defaultExtensionGoesOnlyOnNamesWithout() {
        const std::tuple<const char*, const char*, const char*> cases[] = {
            {"/a/loop", "ilf", "/a/loop.ilf"},
            {"/a/loop.ILF", "ilf", "/a/loop.ILF"},
            {"/a/loop.txt", "ilf", "/a/loop.txt"},
            {"/a.b/loop", ".qst", "/a.b/loop.qst"},
            {"c:\\x\\loop", "ECl", "c:\\x\\loop.ECl"},
            {"/a/", "ilf", "/a/"},
            {"/a/loop", "", "/a/loop"},
        };
        for (const auto& [path, ext, want] : cases) QCOMPARE(WithDefaultExt(path, ext), QString(want));
    }

    void storedFiltersBecomeQtFilters() {
        const std::pair<const char*, QStringList> cases[] = {
            {"ilf|*.ilf", {"ilf (*.ilf)"}},
            {"Pictures|*.bmp;*.jpg|All|*.*", {"Pictures (*.bmp *.jpg)", "All (*)"}},
            {"", {}},
            // A description that already shows its patterns lists them once.
            {"drawing files(*.ddr)|*.ddr", {"drawing files(*.ddr)"}},
            {"Binary Files(*.bin)|*.bin", {"Binary Files(*.bin)"}},
            {"Bitmaps (*.bmp)|*.bmp", {"Bitmaps (*.bmp)"}},
            {"Frames (*.ILF)|*.ilf", {"Frames (*.ilf)"}},  // written with the patterns used
            {"Execute File(*.exe)|*.exe|All files(*.*)|*.*", {"Execute File(*.exe)", "All files(*)"}},
            {"Pictures(*.bmp;*.jpg)|*.bmp;*.jpg", {"Pictures(*.bmp *.jpg)"}},
            // Parentheses that name other patterns are part of the description.
            {"Pictures (*.bmp)|*.bmp;*.jpg", {"Pictures (*.bmp) (*.bmp *.jpg)"}},
            {"Old (1998)|*.ddr", {"Old (1998) (*.ddr)"}},
            {"Anything()|", {"Anything() (*)"}},
        };
        for (const auto& [stored, qt] : cases) QCOMPARE(QtNameFilters(stored), qt);
    }

    // The real open, save and picture dialogs list each stored filter once, as converted.
    void qtFileDialogsListEachFilterOnce() {
        QtDialogs qt;
        using Run = std::optional<QString> (QtDialogs::*)(const FileChooser&);
        const std::tuple<Run, const char*, QStringList> cases[] = {
            {&QtDialogs::OpenFile, "drawing files(*.ddr)|*.ddr", {"drawing files(*.ddr)"}},
            {&QtDialogs::SaveFile, "drawing files(*.ddr)|*.ddr", {"drawing files(*.ddr)"}},
            {&QtDialogs::OpenPicture, "Bitmaps (*.bmp)|*.bmp", {"Bitmaps (*.bmp)"}},
            {&QtDialogs::OpenFile, "Execute File(*.exe)|*.exe|All files(*.*)|*.*",
             {"Execute File(*.exe)", "All files(*)"}},
        };
        for (const auto& [run, stored, shown] : cases) {
            QStringList listed;
            QTimer::singleShot(0, this, [&listed] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types);
                for (int i = 0; i < types->count(); ++i) listed << types->itemText(i);
                dialog->reject();
            });
            FileChooser chooser;
            chooser.filter = QString::fromLatin1(stored);
            QCOMPARE((qt.*run)(chooser), std::optional<QString>());
            QCOMPARE(listed, shown);
        }
    }

    // The real message boxes, answered by pressing their buttons.
    void qtQuestionsAnswerWithThePlatformNumbers() {
        QtDialogs qt;
        const std::tuple<QMessageBox::StandardButton, bool, int> yesNo[] = {
            {QMessageBox::Yes, false, kAnswerYes}, {QMessageBox::No, false, kAnswerNo}, {QMessageBox::NoButton, true, kAnswerNo}};
        for (const auto& [button, escape, want] : yesNo) {
            Answer(button, escape);
            QCOMPARE(qt.AskYesNo("Confirm", "Replace it?"), want);
        }
        const std::tuple<QMessageBox::StandardButton, bool, int> yesNoCancel[] = {
            {QMessageBox::Yes, false, kAnswerYes}, {QMessageBox::No, false, kAnswerNo},
            {QMessageBox::Cancel, false, kAnswerCancel}, {QMessageBox::NoButton, true, kAnswerCancel}};
        for (const auto& [button, escape, want] : yesNoCancel) {
            Answer(button, escape);
            QCOMPARE(qt.AskYesNoCancel("Picture edit", "Save it?"), want);
        }
    }

    void qtInputBoxCancelGivesNothing() {
        QtDialogs qt;
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename"));
            dialog->setTextValue(QStringLiteral("typed"));
            dialog->accept();
        });
        QCOMPARE(qt.InputBox("Rename", "New name:", "old"), std::optional<QString>("typed"));
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        QCOMPARE(qt.InputBox("Rename", "New name:", "old"), std::optional<QString>());
    }

    // A report asked for while a box of any kind is shown (the box's modal loop runs other
    // work) waits until that box has closed and the code that showed it has gone on; then the
    // waiting reports run one after another, none inside another and none lost. A report that
    // comes while a waiting report's box is shown waits for that one too.
    void reportsWaitForEveryKindOfBox() {
        const std::pair<const char*, std::function<void()>> boxes[] = {
            {"yes/no", [] { AskYesNo("Replace it?"); }},
            {"yes/no/cancel", [] { AskYesNoCancel("Picture edit", "Save it?"); }},
            {"input box", [] { InputBox("find drawing", "Drawing FileName", "drawing1"); }},
            {"open file", [] { ChooseOpenFile({}); }},
            {"save file", [] { ChooseSaveFile({}); }},
            {"open picture", [] { ChooseOpenPicture({}); }},
            {"font", [] { ChooseFont(QFont()); }},
            {"error box", [] { ShowErrorBox(QStringLiteral("List index out of bounds (3)")); }},
            {"message", [] { ShowMessage(QStringLiteral("Cannot delete")); }},
        };
        for (const auto& [name, showBox] : boxes) {
            ScriptedDialogs dialogs;
            DialogsOverride use(dialogs);
            int depth = 0, deepest = 0;
            QStringList order;  // what happened, in order
            auto report = [&](const QString& text) {
                return [text] { ShowMessage(text); };
            };
            dialogs.OnShown([&](const ScriptedDialogs::Record& shown) {
                deepest = std::max(deepest, ++depth);
                order << (order.isEmpty() ? QStringLiteral("box") : shown.text);
                QCOMPARE(BoxesShown(), depth);
                if (shown.text == "report 1") WhenNoBoxIsShown(report("report 3"));
                if (order.size() == 1) {
                    WhenNoBoxIsShown(report("report 1"));
                    WhenNoBoxIsShown(report("report 2"));
                    // The modal loop runs: nothing comes up inside the box.
                    QCoreApplication::processEvents();
                }
                --depth;
            });
            showBox();
            QCOMPARE(BoxesShown(), 0);
            order << QStringLiteral("went on");
            QTRY_COMPARE_WITH_TIMEOUT(order.size(), 5, 10000);
            QCoreApplication::processEvents();
            QVERIFY2(order == QStringList({"box", "went on", "report 1", "report 2", "report 3"}),
                     qPrintable(QStringLiteral("%1: %2").arg(name, order.join(", "))));
            QVERIFY2(deepest == 1, name);
        }
    }

    // With no box shown a report comes at once.
    void reportComesAtOnceWithNoBoxShown() {
        ScriptedDialogs dialogs;
        DialogsOverride use(dialogs);
        QCOMPARE(BoxesShown(), 0);
        WhenNoBoxIsShown([] { ShowMessage(QStringLiteral("Read Error!")); });
        QCOMPARE(dialogs.Messages(), QStringList({"Read Error!"}));
    }

    // The real boxes count while their modal loop runs, a box inside another's loop too.
    void realBoxesCountWhileShown() {
        QtDialogs qt;
        DialogsOverride use(qt);
        QStringList order;
        QTimer::singleShot(0, this, [&] {
            order << QStringLiteral("outer shown %1").arg(BoxesShown());
            WhenNoBoxIsShown([&] { order << QStringLiteral("report with %1 shown").arg(BoxesShown()); });
            // A question over the message, as a handler run by its loop could ask.
            QTimer::singleShot(0, this, [&] {
                order << QStringLiteral("inner shown %1").arg(BoxesShown());
                QApplication::activeModalWidget()->close();
            });
            AskYesNo("Replace it?");
            order << QStringLiteral("inner closed %1").arg(BoxesShown());
            QCoreApplication::processEvents();
            QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        });
        ShowMessage(QStringLiteral("Cannot delete"));
        order << QStringLiteral("outer closed %1").arg(BoxesShown());
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 5, 10000);
        QCOMPARE(order, QStringList({"outer shown 1", "inner shown 2", "inner closed 1", "outer closed 0",
                                     "report with 0 shown"}));
    }

    // A window's own modal dialog (shown by exec, as Effect Edit is), a window-modal dialog
    // left up while the program goes on (as a long work's stop dialog is) and a window shown
    // application-modal by a loop of its own (as Picture edit is for Segment Edit) keep a
    // report waiting until they are hidden or gone, each with the layout and controls a real
    // window has; so does a modal window over another, until both have gone.
    void reportsWaitForAWindowsModalDialog() {
        ScriptedDialogs dialogs;
        DialogsOverride use(dialogs);
        QWidget owner;
        owner.show();
        const auto report = [] { WhenNoBoxIsShown([] { ShowMessage(QStringLiteral("Read Error!")); }); };
        const auto reports = [&] { return dialogs.Messages().size(); };

        QDialog picker(&owner);
        FillWithControls(picker);
        qsizetype shownInside = -1;
        QTimer::singleShot(0, this, [&] {
            report();
            QCoreApplication::processEvents();
            shownInside = reports();
            picker.reject();
        });
        picker.exec();
        QCOMPARE(shownInside, 0);
        QCOMPARE(reports(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(reports(), 1, 10000);

        // Shows `window` with its controls as a modal window, and raises a report, which waits.
        const auto upWithAReportWaiting = [&](QWidget& window, Qt::WindowModality modality) {
            FillWithControls(window);
            window.setWindowModality(modality);
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == &window, 10000);
            const qsizetype before = reports();
            report();
            QTest::qWait(50);
            QCOMPARE(reports(), before);
        };

        QDialog stop(&owner);
        upWithAReportWaiting(stop, Qt::WindowModal);
        if (QTest::currentTestFailed()) return;
        stop.hide();
        QTRY_COMPARE_WITH_TIMEOUT(reports(), 2, 10000);

        // A dialog of the modal window's own comes up over it while reports wait, and goes:
        // they go on waiting for the window below until it has closed.
        QWidget editor;
        upWithAReportWaiting(editor, Qt::ApplicationModal);
        QDialog over(&editor);
        upWithAReportWaiting(over, Qt::WindowModal);
        if (QTest::currentTestFailed()) return;
        over.hide();
        QTest::qWait(50);
        QCOMPARE(reports(), 2);
        editor.close();
        QTRY_COMPARE_WITH_TIMEOUT(reports(), 4, 10000);

        // A modal window deleted while up lets the report come too.
        auto* gone = new QDialog(&owner);
        upWithAReportWaiting(*gone, Qt::WindowModal);
        if (QTest::currentTestFailed()) return;
        delete gone;
        QTRY_COMPARE_WITH_TIMEOUT(reports(), 5, 10000);

        // A window hidden after its modality was reset while it was shown (as a dialog whose
        // exec the program's end cut short) keeps no report waiting, though Qt may still
        // count it as modal.
        QDialog stale(&owner);
        FillWithControls(stale);
        stale.setWindowModality(Qt::WindowModal);
        stale.show();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == &stale, 10000);
        stale.setWindowModality(Qt::NonModal);
        stale.hide();
        report();
        QTRY_COMPARE_WITH_TIMEOUT(reports(), 6, 10000);
    }

private:
    // A layout, a label, a line editor and buttons, as the program's windows have.
    static void FillWithControls(QWidget& window) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Frame list"), &window));
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
        layout->addWidget(new QPushButton(QStringLiteral("Cancel"), &window));
    }

    void Answer(QMessageBox::StandardButton button, bool escape) {
        QTimer::singleShot(0, this, [button, escape] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(button)->click();
        });
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
