// The Converter and the ILD to ilf dialog as start-up leaves them, over a program folder made
// by the test.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "converters/windows/TForm22.h"
#include "converters/windows/TForm9.h"
#include "core/settings/SettingsFile.h"
#include "support/AppFixture.h"

using namespace vantoro;

namespace {

// A program folder holding the given files (paths relative to it), the default settings file
// and every window of the program created over it.
class ProgramFolderFixture {
public:
    // Members are initialised in the order they are declared, so the environment variable is set
    // before the program starts and reads it.
    explicit ProgramFolderFixture(const QStringList& files)
        : devices_(EnvironmentOfDevices()), app_(Options(files)) {}
    // The variable is cleared before the members go. The program is then destroyed ahead of the
    // devices folder it was started with.
    ~ProgramFolderFixture() { qunsetenv("VANTORO_DEVICES"); }
    QString Path(const QString& relative) const { return QString::fromStdString(app_.Path(relative.toStdString())); }

private:
    // Static, because it runs while the fixture is still being built. The caller owns the folder,
    // which is deleted with its owner.
    static std::unique_ptr<QTemporaryDir> EnvironmentOfDevices() {
        auto devices = std::make_unique<QTemporaryDir>();
        qputenv("VANTORO_DEVICES", devices->path().toUtf8());
        return devices;
    }
    static test::AppFixture::Options Options(const QStringList& files) {
        test::AppFixture::Options options;
        // Without the ready-made library folders, just those implied by the given file names
        // exist, so a test can also start with none.
        options.LibraryFolders = false;
        options.Settings = DefaultSettingsLines().Text();
        // The names are captured by value, since this runs later, during the start of the program.
        options.BeforeStart = [files](const std::string& folder) {
            const QDir dir(QString::fromStdString(folder));
            for (const QString& name : files) {
                const QString path = dir.filePath(name);
                QDir().mkpath(QFileInfo(path).path());
                QFile file(path);
                // Opening for writing is enough to create an empty file; the lists go by names,
                // not contents.
                file.open(QIODevice::WriteOnly);
            }
        };
        return options;
    }

    // Keep this above app_: the order here decides both construction and destruction.
    std::unique_ptr<QTemporaryDir> devices_;
    test::AppFixture app_;
};

QStringList Items(const QListWidget* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->item(i)->text();
    return names;
}

// Stops at the first pixel that differs. An image without pixels passes, so the size needs a check
// of its own.
bool AllPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

}  // namespace

class ConverterWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void converterListsItsLibraries();
    void converterStartsWithEmptyListsAndBlackPreviews();
    void ildToIlfDialogStartsOnItsFirstSlotAndCancels();
};

void ConverterWindowsTest::converterListsItsLibraries() {
    // Each folder holds something to try its filter: c.txt and x.ilf are left out, capital
    // extensions are accepted, and the frame-list box shows even a name without an extension.
    ProgramFolderFixture program({"Drawing/b.ddr", "Drawing/a.DDR", "Drawing/c.txt", "Frames/one.ilf",
                                  "Frames/notes", "ILDAimage/z.ild", "ILDAimage/Y.ILD", "ILDAimage/x.ilf"});
    TForm9* form = Form9;
    QCOMPARE(form->windowTitle(), QString("Converter"));
    const struct {
        FileListBox* box;
        QString folder;
        QStringList items;
        int focused;
    } libraries[] = {
        {form->FileListBox1, "Drawing", {"a.DDR", "b.ddr"}, 0},
        {form->FileListBox2, "Frames", {"notes", "one.ilf"}, -1},  // no focus is asked for here
        {form->FileListBox3, "ILDAimage", {"Y.ILD", "z.ild"}, 0},
    };
    for (const auto& library : libraries) {
        // Comparing as QDir ignores differences in spelling such as a slash at the end.
        QCOMPARE(QDir(QString::fromStdString(library.box->Folder())), QDir(program.Path(library.folder)));
        QCOMPARE(Items(library.box), library.items);
        QCOMPARE(library.box->ItemIndex(), library.focused);
        QCOMPARE(library.box->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

void ConverterWindowsTest::converterStartsWithEmptyListsAndBlackPreviews() {
    ProgramFolderFixture program({});  // no library folders at all
    TForm9* form = Form9;
    // Missing folders must give empty boxes without a focus, not an error at start-up.
    for (FileListBox* box : {form->FileListBox1, form->FileListBox2, form->FileListBox3}) {
        QCOMPARE(box->Count(), 0);
        QCOMPARE(box->ItemIndex(), -1);
    }
    QCOMPARE(form->ListBox1->count(), 0);
    QCOMPARE(form->ListBox2->count(), 0);
    for (const QImage* bitmap : {&form->ConvertPreviewBitmap, &form->DrawingPreviewBitmap,
                                 &form->IldaPreviewBitmap, &form->FramesPreviewBitmap}) {
        QCOMPARE(bitmap->size(), QSize(128, 128));
        QVERIFY(AllPixels(*bitmap, qRgb(0, 0, 0)));
    }
    // These are the pictures on screen; the bitmaps checked above are the images the program draws
    // into.
    for (QLabel* image : {form->Image1, form->Image2, form->Image3})
        QVERIFY(AllPixels(image->pixmap().toImage(), qRgb(0, 0, 0)));
    QVERIFY(!form->IldaPreviewOn && !form->FramesPreviewOn);
    QCOMPARE(form->Label18->text(), QString("Message:"));
    QCOMPARE(form->suiEdit3->text(), QString("NewImage"));
    QCOMPARE(form->suiEdit4->text(), QString("BinerImage1"));
    QCOMPARE(form->suiEdit1->text(), QString("NewFrameList"));

    // The fill distance shows its position when the operator moves it.
    QCOMPARE(form->suiTrackBar1->value(), 4);
    QCOMPARE(form->Label7->text(), QString("4"));
    // triggerAction moves the slider as a key or click would, so the label is updated along the
    // same path as for the operator.
    form->suiTrackBar1->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(form->Label7->text(), QString("20"));
}

void ConverterWindowsTest::ildToIlfDialogStartsOnItsFirstSlotAndCancels() {
    ProgramFolderFixture program({});
    TForm22* dialog = Form22;
    QCOMPARE(dialog->windowTitle(), QString("ILD to ilf"));
    QVERIFY(dialog->SourceFrames.empty() && dialog->WorkingFrames.empty());
    QCOMPARE(dialog->CurrentPage, 0);
    QCOMPARE(dialog->LastPage, 0);
    QCOMPARE(dialog->SelectedSlot, 0);
    // The slot number and the image pointer describe the same selection and have to agree from the
    // start.
    QCOMPARE(dialog->SelectedImage, dialog->SlotImages[0]);
    QCOMPARE(dialog->EmptyThumbnail.size(), QSize(128, 128));
    // This grey picture stands in slots without a frame.
    QVERIFY(AllPixels(dialog->EmptyThumbnail, qRgb(128, 128, 128)));
    QVERIFY(dialog->CheckBox1->isChecked());
    QVERIFY(!dialog->BitBtn1->icon().pixmap(24, 24).isNull());
    QVERIFY(!dialog->BitBtn2->icon().pixmap(24, 24).isNull());
    QCOMPARE(dialog->ReduceDistance(), 0);
    dialog->TrackBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The label is compared with the dialog's own distance, so the test does not depend on the
    // size of a page step.
    QCOMPARE(dialog->Label43->text(), QString::number(dialog->ReduceDistance()));
    QVERIFY(dialog->ReduceDistance() > 0);

    // "&Cancel" and the close box both answer 2.
    QTimer::singleShot(0, dialog, [dialog] { dialog->Button4->click(); });
    QCOMPARE(dialog->exec(), 2);
    QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
    // A plain QDialog gives 0 when its close box is used. The 2 shows that this dialog sets its
    // own result for that path too.
    QCOMPARE(dialog->exec(), 2);
}

QTEST_MAIN(ConverterWindowsTest)
#include "ConverterWindowsTest.moc"
