// File list boxes: a folder's plain files matching a mask ignoring case, sorted ignoring case,
// re-read on request, selected by code without raising handlers.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "platform/gui/FileListBox.h"
#include "platform/gui/ItemNames.h"

using namespace vantoro;

namespace {

void Touch(const QString& path) { std::ofstream(QFile::encodeName(path).toStdString()) << "x"; }

}  // namespace

class FileListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        const QDir dir(tmp->path());
        dir.mkpath("quickframe/Tab A/sub.ilf");
        for (const char* name : {"zeta.ilf", "Alpha.ILF", "beta.Ilf", "ALPHA2.ilf", "readme.txt", ".hidden.ilf"})
            Touch(dir.filePath(QString("quickframe/Tab A/") + name));
        // A name that is not UTF-8: the program's own GBK bytes.
        std::ofstream((tmp->path() + "/quickframe/Tab A/").toStdString() + "\xC6\xAC\xB6\xCE.ilf") << "x";
        folder = tmp->path().toStdString();
    }

    // Qt cannot remove a name that is not UTF-8; the file system calls can.
    void cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void listsMatchingPlainFilesSortedIgnoringCase() {
        FileListBox box;
        box.SetMask("*.ilf");
        // The main window forms the folder with "\" and a doubled separator.
        box.SetFolder(folder + "/\\quickframe\\Tab A");
        QCOMPARE(box.Folder(), folder + "/quickframe/Tab A");
        const std::vector<std::string> want{"Alpha.ILF", "ALPHA2.ilf", "beta.Ilf", "zeta.ilf", "\xC6\xAC\xB6\xCE.ilf"};
        QCOMPARE(box.Names(), want);
        QCOMPARE(box.count(), 5);
        QCOMPARE(box.item(1)->text(), QStringLiteral("ALPHA2.ilf"));
        QCOMPARE(box.item(4)->text(), QString::fromUtf8("\xE7\x89\x87\xE6\xAE\xB5.ilf"));  // shown as text, kept as bytes
        for (int i = 0; i < box.count(); ++i) QCOMPARE(ItemName(box.item(i)), box.Name(i));
        QCOMPARE(box.ItemIndex(), -1);

        box.SetMask("*.TXT");
        QCOMPARE(box.Names(), std::vector<std::string>{"readme.txt"});
        box.SetMask("");
        QCOMPARE(box.Count(), 6);
    }

    // The list is read again on request and when the folder changes; the same folder set again,
    // however spelt, keeps the list and its selection.
    void updateOrAnotherFolderReadsTheFolderAgain() {
        FileListBox box;
        box.SetMask("*.ilf");
        box.SetFolder(folder + "/quickframe/Tab A/");
        box.SetItemIndex(2);
        QVERIFY(QFile::remove(tmp->filePath("quickframe/Tab A/Alpha.ILF")));
        Touch(tmp->filePath("quickframe/Tab A/Aardvark.ilf"));
        QCOMPARE(box.Count(), 5);  // not before it is asked to
        for (const std::string& same : {folder + "/quickframe/Tab A", folder + "\\quickframe\\Tab A\\"}) {
            box.SetFolder(same);
            QCOMPARE(box.Name(0), std::string("Alpha.ILF"));
            QCOMPARE(box.ItemIndex(), 2);
            QVERIFY(box.item(2)->isSelected());
        }
        box.Update();
        QCOMPARE(box.Name(0), std::string("Aardvark.ilf"));
        QCOMPARE(box.IndexOfName("alpha.ilf"), -1);
        QCOMPARE(box.ItemIndex(), -1);

        Touch(tmp->filePath("quickframe/Tab A/Zulu.ilf"));
        box.SetItemIndex(1);
        box.SetFolder(folder + "/quickframe");
        QCOMPARE(box.Count(), 0);
        box.SetFolder(folder + "/quickframe/Tab A");
        QCOMPARE(box.Count(), 6);
        QCOMPARE(box.ItemIndex(), -1);
    }

    void refreshKeepsTheSelectedNameOrTakesTheFirst() {
        FileListBox box;
        box.SetMask("*.ilf");
        box.SetFolder(folder + "/quickframe/Tab A");
        QSignalSpy row(&box, &QListWidget::currentRowChanged);
        box.SetItemIndex(2);  // beta.Ilf
        Touch(tmp->filePath("quickframe/Tab A/Aardvark.ilf"));
        box.Refresh();
        QCOMPARE(box.Name(box.ItemIndex()), std::string("beta.Ilf"));
        QCOMPARE(box.ItemIndex(), 3);
        // The selected file is gone: the first entry.
        std::filesystem::remove(folder + "/quickframe/Tab A/beta.Ilf");
        box.Refresh();
        QCOMPARE(box.ItemIndex(), 0);
        // Nothing selected: the first entry too.
        box.SetItemIndex(-1);
        box.Refresh();
        QCOMPARE(box.ItemIndex(), 0);
        box.SelectName("ZETA.ILF");
        QCOMPARE(box.Name(box.ItemIndex()), std::string("zeta.ilf"));
        box.SelectName("gone.ilf");
        QCOMPARE(box.ItemIndex(), 0);
        QCOMPARE(row.count(), 0);
        // An empty list has nothing to select.
        box.SetFolder(folder + "/no-such-folder");
        box.Refresh();
        QCOMPARE(box.ItemIndex(), -1);
    }

    void selectionByCodeRaisesNoSignal() {
        FileListBox box;
        box.SetMask("*.ilf");
        QSignalSpy row(&box, &QListWidget::currentRowChanged);
        QSignalSpy selection(&box, &QListWidget::itemSelectionChanged);
        box.SetFolder(folder + "/quickframe/Tab A");
        box.SetItemIndex(3);
        QCOMPARE(box.ItemIndex(), 3);
        QCOMPARE(box.FileName(), folder + "/quickframe/Tab A/zeta.ilf");
        QVERIFY(box.item(3)->isSelected());
        box.SetItemIndex(-1);
        QCOMPARE(box.ItemIndex(), -1);
        QCOMPARE(box.FileName(), std::string());
        box.SetItemIndex(99);
        QCOMPARE(box.ItemIndex(), -1);
        box.Update();
        QCOMPARE(row.count(), 0);
        QCOMPARE(selection.count(), 0);

        // The operator's own choice does raise them.
        box.show();
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.visualItemRect(box.item(1)).center());
        QCOMPARE(box.ItemIndex(), 1);
        QVERIFY(row.count() > 0);
    }

    void namesAreLookedUpIgnoringCaseAndIndexIsChecked() {
        FileListBox box;
        box.SetMask("*.ilf");
        box.SetFolder(folder + "/quickframe/Tab A");
        QCOMPARE(box.IndexOfName("BETA.ILF"), 2);
        QCOMPARE(box.IndexOfName("alpha2.ilf"), 1);
        QCOMPARE(box.IndexOfName("gamma.ilf"), -1);
        try {
            (void)box.Name(5);
            QFAIL("no error");
        } catch (const ListIndexError& e) {
            QCOMPARE(QString(e.what()), QStringLiteral("List index out of bounds (5)"));
        }
    }

    void missingFolderGivesAnEmptyList() {
        FileListBox box;
        box.SetFolder(folder + "/no-such-folder");
        QCOMPARE(box.Count(), 0);
        box.SetFolder(folder + "/quickframe/Tab A/zeta.ilf");
        QCOMPARE(box.Count(), 0);
        QCOMPARE(box.FileName(), std::string());
    }

private:
    std::unique_ptr<QTemporaryDir> tmp;
    std::string folder;
};

QTEST_MAIN(FileListBoxTest)
#include "FileListBoxTest.moc"
