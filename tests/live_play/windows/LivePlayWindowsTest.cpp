// Quick play, Text edit and play and Quick play II as start-up leaves them, over program
// folders made by the tests.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "output/windows/MainWindow.h"
#include "converters/windows/TForm9.h"
#include "live_play/QuickPlay2State.h"
#include "output/play/PlayController.h"
#include "live_play/QuickPlayState.h"
#include "output/text/TextPlayState.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "platform/gui/ScriptedDialogs.h"
#include "support/AppFixture.h"
#include "show_editor/windows/TForm8.h"

using namespace vantoro;

namespace {

// A program folder of the given files and folders (paths relative to it; a path ending in
// "/" is a folder), with the settings file made from the default lines and `settings` applied.
class ProgramFolderFixture {
public:
    // The devices folder comes first: its initializer sets VANTORO_DEVICES, and the program that
    // `app_` starts must find the variable already there.
    ProgramFolderFixture(const QStringList& entries, const std::function<void(StringList&)>& settings = {})
        : devices_(EnvironmentOfDevices()), app_(Options(entries, settings)) {}
    // The body runs before the members go, so the variable is unset first, then `app_` ends the
    // program, then `devices_` removes its folder from the disk.
    ~ProgramFolderFixture() { qunsetenv("VANTORO_DEVICES"); }
    QString Path(const QString& relative) const { return QString::fromStdString(app_.Path(relative.toStdString())); }
    ScriptedDialogs& Dialogs() { return app_.Dialogs(); }

private:
    // Makes an empty temporary folder and points VANTORO_DEVICES at it. The caller has to keep the
    // returned pointer, since a QTemporaryDir deletes its folder when it is destroyed.
    static std::unique_ptr<QTemporaryDir> EnvironmentOfDevices() {
        auto devices = std::make_unique<QTemporaryDir>();
        qputenv("VANTORO_DEVICES", devices->path().toUtf8());
        return devices;
    }
    // Static because it runs while `app_` is still to be built, so no member may be used here
    // except through the arguments.
    static test::AppFixture::Options Options(const QStringList& entries,
                                             const std::function<void(StringList&)>& settings) {
        test::AppFixture::Options options;
        options.LibraryFolders = false;
        StringList lines = DefaultSettingsLines();
        // `settings` edits the full set of default lines, so a test names just the line it cares
        // about. An empty function leaves the defaults as they are.
        if (settings) settings(lines);
        options.Settings = lines.Text();
        // The list is captured by value: the callback is kept in the returned options and outlives
        // this call.
        options.BeforeStart = [entries](const std::string& folder) {
            const QDir dir(QString::fromStdString(folder));
            for (const QString& entry : entries) {
                const QString path = dir.filePath(entry);
                // "Drawing/" makes an empty folder; "Drawing/b.ddr" makes the folder Drawing and
                // then the file in it.
                if (entry.endsWith('/')) {
                    QDir().mkpath(path);
                } else {
                    // QFile creates a file but not its parent folders, so the path above it has to
                    // exist before the open.
                    QDir().mkpath(QFileInfo(path).path());
                    QFile file(path);
                    file.open(QIODevice::WriteOnly);
                    // The single byte is a filler, not a readable drawing or frame list; the tests
                    // here check names, counts and folders.
                    file.write("x");
                }
            }
        };
        return options;
    }

    // Must stay declared above `app_`. Members are built in the order of declaration and destroyed
    // in reverse, which is what puts the variable in place before start-up and keeps the folder
    // until the program has ended.
    std::unique_ptr<QTemporaryDir> devices_;
    test::AppFixture app_;
};

// Takes the names from the rows as displayed, top to bottom, so a comparison with it checks the
// order as well as the contents.
QStringList Items(const FileListBox* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->item(i)->text();
    return names;
}

// Compares the alpha byte too: qRgb gives an opaque colour, so a transparent black pixel would not
// match qRgb(0, 0, 0). An image without pixels passes, which is why the bitmap checks compare the
// size first.
bool AllPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

// The order counts, not just the texts: both windows are expected to start at index 0, which is
// "single".
const QStringList kPlayModes = {"single", "single loop", "in order", "Loop in order"};

}  // namespace

// Each test starts a program of its own, but they share one process and its global state. A test
// that checks what start-up does to a global therefore gives it a different value beforehand,
// instead of relying on what an earlier test left.
class LivePlayWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void quickPlayListsItsLibrariesAndStartsClean();
    void quickPlayLiveControlsStoreWhatTheOperatorSets();
    void quickPlayMenusShowTheOtherWindows();
    void textWindowLargeSizeFollowsTheSettings_data();
    void textWindowLargeSizeFollowsTheSettings();
    void textWindowSlidersStoreTheirPositions();
    void aFreshProgramFolderPlaysTextLarge_data();
    void aFreshProgramFolderPlaysTextLarge();
    void quickPlay2TabsAreTheQuickframeSubFolders();
    void quickPlay2WithoutSubFoldersHasNoTabs_data();
    void quickPlay2WithoutSubFoldersHasNoTabs();
};

void LivePlayWindowsTest::quickPlayListsItsLibrariesAndStartsClean() {
    // These globals get leftovers before the start: a colour mode of 3, two drawings and one
    // glyph. The later checks for 257 and for empty lists can then pass only if start-up has reset
    // them.
    QuickColorMode = 3;
    QuickDrawingFrames.assign(2, TDrawObject(3));
    TextGlyphs = {TDrawObject(1)};
    // The odd files test the masks: note.txt, x.ilf and other.sec must be left out of their lists,
    // while A.DDR must match despite its capitals. Section shows even "readme", which has no
    // extension.
    ProgramFolderFixture program({"Drawing/b.ddr", "Drawing/A.DDR", "Drawing/note.txt", "ILDAimage/laser.ild",
                                  "ILDAimage/x.ilf", "Section/s1.sec", "Section/readme", "Sequence/show.seq",
                                  "Sequence/other.sec"});
    TForm4* form = Form4;
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString("Quick play"));
    QCOMPARE(form->size(), QSize(977, 736));

    // Each library box lists its folder by its mask, sorted ignoring case, first entry selected.
    const struct {
        FileListBox* box;
        QString folder;
        QStringList items;
    } libraries[] = {
        {form->FileListBox1, "Drawing", {"A.DDR", "b.ddr"}},
        {form->FileListBox2, "ILDAimage", {"laser.ild"}},
        {form->FileListBox3, "Section", {"readme", "s1.sec"}},
        {form->FileListBox4, "Sequence", {"show.seq"}},
    };
    for (const auto& library : libraries) {
        // Compared as QDir and not as text, so a trailing separator on one side makes no
        // difference.
        QCOMPARE(QDir(QString::fromStdString(library.box->Folder())), QDir(program.Path(library.folder)));
        QCOMPARE(Items(library.box), library.items);
        QCOMPARE(library.box->ItemIndex(), 0);
    }
    // isHidden asks whether the box itself was hidden; isVisible would also be false merely
    // because its window is not shown.
    QVERIFY(form->FileListBox1->isHidden());

    QCOMPARE(form->Label86->text(), QString("1"));  // 2 drawings: one page
    QCOMPARE(form->Label87->text(), QString("1"));
    QCOMPARE(form->SelectedImage, form->CellImages[0]);
    QCOMPARE(QuickColorMode.load(), 257);
    QCOMPARE(int(form->TextColorIndex), 4);
    QVERIFY(QuickDrawingFrames.empty());
    QVERIFY(TextGlyphs.empty());
    QCOMPARE(form->SelectPlayIndex(), 0);

    QStringList modes;
    for (int i = 0; i < form->ComboBox1->count(); ++i) modes << form->ComboBox1->itemText(i);
    QCOMPARE(modes, kPlayModes);
    QCOMPARE(form->ComboBox1->currentIndex(), 0);

    for (const QImage* bitmap : {&form->PreviewBitmap, &form->TextBitmap, &form->SectionPreviewBitmap}) {
        QCOMPARE(bitmap->size(), QSize(256, 256));
        QVERIFY(AllPixels(*bitmap, qRgb(0, 0, 0)));
    }
    QCOMPARE(form->IldaPreviewBitmap.size(), QSize(128, 128));
    QVERIFY(AllPixels(form->EmptyThumbnail, qRgb(128, 128, 128)));
    QCOMPARE(form->Image1->pixmap().size(), QSize(256, 256));
    QVERIFY(AllPixels(form->Image1->pixmap().toImage(), qRgb(0, 0, 0)));
    // The pointer is tested first, so a missing preview fails the check instead of crashing the
    // test.
    QVERIFY(form->IldaPreviewImage && form->IldaPreviewImage->IldaFrames.empty());
    QVERIFY(!form->Timer2->isActive() && !form->Timer3->isActive());
    QVERIFY(!Players().FrameTicksRunning());
    // The intervals are already set while both timers stand still, so a later start needs no
    // interval of its own.
    QCOMPARE(form->Timer2->interval(), 25);
    QCOMPARE(form->Timer3->interval(), 20);

    // Every tool bar button and page button shows its picture, in all three windows.
    const std::initializer_list<QAbstractButton*> buttons = {
        form->ToolButton1,  form->ToolButton5,  form->ToolButton8,  form->ToolButton9, form->ToolButton3,
        form->ToolButton10, form->ToolButton2,  form->suiButton4,   form->suiButton5,  Form6->ToolButton1,
        Form6->ToolButton2, Form29->ToolButton1, Form29->ToolButton10};
    // An icon whose picture could not be loaded yields a null pixmap. The message names the
    // button, as the loop would otherwise not tell which one failed.
    for (QAbstractButton* button : buttons)
        QVERIFY2(!button->icon().pixmap(24, 24).isNull(), qPrintable(button->objectName()));

    // 31 drawings make two pages.
    for (int i = 0; i < 29; ++i) {
        // Makes d00.ddr to d28.ddr; with A.DDR and b.ddr that is 29 + 2 = 31, and note.txt does
        // not count. Opening for writing is enough to create the file, and the QFile closes it at
        // the end of each pass.
        QFile file(program.Path(QString("Drawing/d%1.ddr").arg(i, 2, 10, QChar('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Called by hand to have the folder read again, since the new files were added after start-up.
    form->FormCreate();
    QCOMPARE(form->FileListBox1->Count(), 31);
    QCOMPARE(form->Label86->text(), QString("2"));
}

void LivePlayWindowsTest::quickPlayLiveControlsStoreWhatTheOperatorSets() {
    ProgramFolderFixture program({"Drawing/", "ILDAimage/", "Section/", "Sequence/"});
    TForm4* form = Form4;
    // Checked apart from the loop below, because this value starts at 30 while its label, Label61,
    // reads 0 like the others.
    QCOMPARE(QuickEffects.ColorSpeed.load(), 30);

    // A slider moved by the operator shows and stores its position; one moved by code does not.
    const struct {
        QSlider* slider;
        QLabel* label;
        std::atomic<int32_t>* value;
    } sliders[] = {
        {form->TrackBar2, form->Label10, &QuickEffects.Rotation},  {form->TrackBar5, form->Label15, &QuickEffects.SlowDraw},
        {form->TrackBar10, form->Label49, &QuickEffects.HStretch}, {form->TrackBar7, form->Label45, &QuickEffects.VStretch},
        {form->TrackBar4, form->Label12, &QuickEffects.HRotate},   {form->TrackBar3, form->Label11, &QuickEffects.VRotate},
        {form->TrackBar8, form->Label41, &QuickEffects.HMove},     {form->TrackBar9, form->Label37, &QuickEffects.VMove},
        {form->TrackBar6, form->Label52, &QuickEffects.Zoom},      {form->suiTrackBar3, form->Label61, &QuickEffects.ColorSpeed},
    };
    int step = 0;
    for (const auto& s : sliders) {
        QCOMPARE(s.slider->minimum(), 0);
        QCOMPARE(s.slider->maximum(), 255);
        QCOMPARE(s.label->text(), QString("0"));
        // Every slider gets a different step, 7 for the first up to 16 for the tenth, so a slider
        // wired to another one's value or label shows up as a wrong number.
        s.slider->setSingleStep(7 + step++);
        // triggerAction emits actionTriggered as a key or mouse action does, so it stands for the
        // operator. From position 0 one step lands on the step size itself.
        s.slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(s.value->load(), s.slider->singleStep());
        QCOMPARE(s.label->text(), QString::number(s.slider->singleStep()));
        // setValue changes the position without actionTriggered, so the stored value must stay at
        // the step, for example 7, and not become 200.
        s.slider->setValue(200);
        QCOMPARE(s.value->load(), s.slider->singleStep());
    }

    // Scan rate: the speed byte is 250 - position, the label the points per second.
    QCOMPARE(form->suiTrackBar9->value(), 150);
    QCOMPARE(form->Label92->text(), QString("36000"));
    // The label is 240 times the position: 150 gives 36000. The minimum is position 20, so the
    // byte is 250 - 20 = 230 and the label 4800; the maximum is 250, giving 0 and 60000.
    form->suiTrackBar9->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(int(OutputSettings.ScanSpeed.load()), 230);
    QCOMPARE(form->Label92->text(), QString("4800"));
    form->suiTrackBar9->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(int(OutputSettings.ScanSpeed.load()), 0);
    QCOMPARE(form->Label92->text(), QString("60000"));

    // The "Point" box.
    ForcePointFlag = 0;
    // Two clicks cover both directions, ticking to 1 and unticking to 0. The first one relies on
    // the box starting unticked.
    form->suiCheckBox3->click();
    QCOMPARE(int(ForcePointFlag.load()), 1);
    form->suiCheckBox3->click();
    QCOMPARE(int(ForcePointFlag.load()), 0);
}

void LivePlayWindowsTest::quickPlayMenusShowTheOtherWindows() {
    ProgramFolderFixture program({"Drawing/", "ILDAimage/", "Section/", "Sequence/"});
    const struct {
        QAction* action;
        QWidget* window;
    } entries[] = {
        {Form4->Converter1, Form9}, {Form4->TextEdit1, Form6}, {Form4->ShowEdit1, Form8},
        {Form4->Mainwindow1, Form15}, {Form9->Y2, Form4}, {Form9->Textedie1, Form6}, {Form9->K1, Form15},
    };
    for (const auto& entry : entries) {
        // Hidden first, so that its being visible afterwards is the action's doing. Form6 and
        // Form15 come up twice in the table and would still be open from the earlier row.
        entry.window->hide();
        entry.action->trigger();
        QVERIFY2(entry.window->isVisible(), qPrintable(entry.action->text()));
    }
    // Shown explicitly, so the check after Close1 does not depend on what the loop left.
    Form4->show();
    Form4->Close1->trigger();
    QVERIFY(!Form4->isVisible());
}

void LivePlayWindowsTest::textWindowLargeSizeFollowsTheSettings_data() {
    QTest::addColumn<QString>("line31");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("off") << "0" << false;
    QTest::newRow("on") << "1" << true;
    QTest::newRow("any other number is on") << "7" << true;
}

void LivePlayWindowsTest::textWindowLargeSizeFollowsTheSettings() {
    QFETCH(QString, line31);
    QFETCH(bool, ticked);
    // Capturing by reference is fine here: the fixture calls the function while it is being
    // constructed, when `line31` is still alive.
    ProgramFolderFixture program({}, [&](StringList& lines) {
        SetSettingsLine(lines, SettingsLine::TextLargeSize, line31.toStdString());
    });
    TForm6* form = Form6;
    QCOMPARE(form->windowTitle(), QString("Text  Edit & play"));
    QCOMPARE(form->suiCheckBox2->text(), QString("Large size"));
    QCOMPARE(form->suiCheckBox2->isChecked(), ticked);
    QCOMPARE(form->FontDialog1.Font.Name, std::string("宋体"));
    QCOMPARE(form->PreviewBitmap.size(), QSize(256, 256));
    QVERIFY(AllPixels(form->PreviewBitmap, qRgb(0, 0, 0)));
    QVERIFY(form->CharOutlines.empty());

    // The operator's click writes the setting; the close of the program saves it from there.
    form->suiCheckBox2->click();
    // The expected value is the opposite of the starting tick, whatever number the file held.
    QCOMPARE(OutputSettings.TextLargeSize.load(), ticked ? 0 : 1);
    form->suiCheckBox2->click();
    // The box writes just 0 or 1. In the row with "7" the first click stores 0 and the second 1,
    // so the 7 does not come back.
    QCOMPARE(OutputSettings.TextLargeSize.load(), ticked ? 1 : 0);
}

void LivePlayWindowsTest::aFreshProgramFolderPlaysTextLarge_data() {
    QTest::addColumn<bool>("settingsFile");
    QTest::newRow("the settings file the build lays out") << true;
    QTest::newRow("no settings file") << false;
}

// Scrolling and rolling text is played large until the operator's settings file says otherwise.
void LivePlayWindowsTest::aFreshProgramFolderPlaysTextLarge() {
    QFETCH(bool, settingsFile);
    // Cleared beforehand, so the 1 expected below has to come from start-up and not from an
    // earlier test.
    OutputSettings.QuickTextLargeSize = 0;
    // Uses AppFixture directly, because ProgramFolderFixture always supplies settings lines and
    // could not give the row without a file.
    test::AppFixture::Options options;
    if (settingsFile) options.Settings = DefaultSettingsLines().Text();
    test::AppFixture app(options);
    QCOMPARE(OutputSettings.QuickTextLargeSize.load(), 1);
    // Two separate settings: the quick text size starts on while the one behind the text window's
    // "Large size" box starts off.
    QCOMPARE(OutputSettings.TextLargeSize.load(), 0);
}

void LivePlayWindowsTest::textWindowSlidersStoreTheirPositions() {
    ProgramFolderFixture program({});
    TForm6* form = Form6;
    // Layout factors start from the sliders' stored positions.
    QCOMPARE(form->FineFactor, 3);
    QCOMPARE(form->CharWidthFactor, 4);
    QCOMPARE(form->CharHeightFactor, 4);
    QCOMPARE(form->WidthIntervalFactor, 4);
    QCOMPARE(form->HeightIntervalFactor, 4);
    QCOMPARE(TextWidthFactor.load(), 4);
    QCOMPARE(TextHeightFactor.load(), 4);

    // `stored` hides where a position ends up: some sliders write a global that is read
    // atomically, others a field of the form.
    const struct {
        QSlider* slider;
        int min, max, start;
        QLabel* label;
        std::function<int()> stored;
    } sliders[] = {
        {form->TrackBar3, 0, 64, 5, form->Label36, [] { return TextRollStep.load(); }},
        {form->TrackBar4, 0, 100, 2, form->Label37, [] { return TextStayTime.load(); }},
        {form->TrackBar5, 1, 20, 4, form->Label38, [] { return TextWindowChars.load(); }},
        {form->TrackBar1, 0, 40, 3, form->Label4, [form] { return form->FineFactor; }},
        {form->TrackBar2, 1, 20, 4, form->Label10, [] { return TextWidthFactor.load(); }},
        {form->suiTrackBar1, 1, 20, 4, form->Label9, [] { return TextHeightFactor.load(); }},
        {form->suiTrackBar2, 1, 20, 4, form->Label19, [form] { return form->WidthIntervalFactor; }},
        {form->suiTrackBar3, 1, 20, 4, form->Label25, [form] { return form->HeightIntervalFactor; }},
    };
    for (const auto& s : sliders) {
        QCOMPARE(s.slider->minimum(), s.min);
        QCOMPARE(s.slider->maximum(), s.max);
        QCOMPARE(s.slider->value(), s.start);
        QCOMPARE(s.label->text(), QString::number(s.start));
        QCOMPARE(s.stored(), s.start);
        // Moves the slider as the operator would; the value and the label must both follow to the
        // end of the range.
        s.slider->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(s.stored(), s.max);
        QCOMPARE(s.label->text(), QString::number(s.max));
    }
    // The cell sizes beside the width and height factors: 256 div the factor.
    QCOMPARE(form->Label7->text(), QString("12"));
    QCOMPARE(form->Label18->text(), QString("12"));
    // The form's own factors follow the same sliders as TextWidthFactor and TextHeightFactor, so
    // they must have gone from 4 to 20 with them.
    QCOMPARE(form->CharWidthFactor, 20);
    QCOMPARE(form->CharHeightFactor, 20);
}

void LivePlayWindowsTest::quickPlay2TabsAreTheQuickframeSubFolders() {
    // As in the Quick play test, leftovers go in before the start, here mode 5 and three frames,
    // to show that start-up replaces the one and empties the other.
    QuickPlay2ColorMode = 5;
    QuickPlay2Frames.assign(3, TDrawing(1));
    // Alpha is created after beta but must come first. The hidden folder and the loose file give
    // no tab, while gamma gets one although it is empty.
    ProgramFolderFixture program({"quickframe/beta/z.ilf", "quickframe/beta/Y.ilf", "quickframe/Alpha/only.ilf",
                                  "quickframe/.hidden/h.ilf", "quickframe/loose.ilf", "quickframe/gamma/"});
    TForm29* form = Form29;
    QCOMPARE(form->windowTitle(), QString("Quick play II"));

    QStringList tabs;
    for (int i = 0; i < form->PageControl2->count(); ++i) tabs << form->PageControl2->tabText(i);
    QCOMPARE(tabs, QStringList({"Alpha", "beta", "gamma"}));
    // The folder names are kept in the same order as the tabs, so an index means the same folder
    // in both.
    QCOMPARE(form->TabFolders.Lines(), std::vector<std::string>({"Alpha", "beta", "gamma"}));
    QCOMPARE(form->PageControl2->currentIndex(), 0);

    QCOMPARE(QDir(QString::fromStdString(form->FileListBox1->Folder())), QDir(program.Path("quickframe/Alpha")));
    QCOMPARE(QDir(QString::fromStdString(form->CurrentTabFolder())), QDir(program.Path("quickframe/Alpha")));
    QCOMPARE(Items(form->FileListBox1), QStringList({"only.ilf"}));
    QCOMPARE(form->FileListBox1->ItemIndex(), 0);
    QCOMPARE(QuickPlay2ColorMode.load(), 257);
    QCOMPARE(form->Label59->text(), QString("257"));
    QCOMPARE(form->LastQuickPage, 0);
    QCOMPARE(form->SelectedImage, form->SlotImages[0]);
    QVERIFY(QuickPlay2Frames.empty());
    QCOMPARE(QDir(QString::fromStdString(form->QuickListFolder)), QDir(program.Path("quickList")));

    // The playlist, play mode and quick-list name of the stored layout.
    QCOMPARE(form->ListBox1->count(), 25);
    QCOMPARE(form->ListBox1->item(0)->text(), QString("A\\cashireg.ilf"));
    QCOMPARE(form->ListBox1->item(24)->text(), QString("C\\Xmas.ilf"));
    QStringList modes;
    for (int i = 0; i < form->suiComboBox1->count(); ++i) modes << form->suiComboBox1->itemText(i);
    QCOMPARE(modes, kPlayModes);
    QCOMPARE(form->suiComboBox1->currentIndex(), 0);
    QCOMPARE(form->Edit1->text(), QString("newquick.qst"));

    // "Time Fade" shows its position when the operator moves it.
    QCOMPARE(form->TrackBar1->value(), 2);
    // The slider ends at 50, and the label shows the position as it is.
    form->TrackBar1->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(form->Label53->text(), QString("50"));
}

void LivePlayWindowsTest::quickPlay2WithoutSubFoldersHasNoTabs_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no quickframe folder") << QStringList{};
    QTest::newRow("quickframe without sub-folders") << QStringList{"quickframe/a.ilf"};
}

// Both rows must look alike: a file lying directly in quickframe is neither a tab nor an entry of
// the list.
void LivePlayWindowsTest::quickPlay2WithoutSubFoldersHasNoTabs() {
    QFETCH(QStringList, entries);
    // A value that differs from the 257 set when there is a file, so that leaving it alone can be
    // told from setting it.
    QuickPlay2ColorMode = 6;
    ProgramFolderFixture program(entries);
    TForm29* form = Form29;
    QCOMPARE(form->PageControl2->count(), 0);
    QVERIFY(form->TabFolders.Empty());
    QCOMPARE(form->CurrentTabFolder(), std::string());
    QCOMPARE(form->FileListBox1->Count(), 0);
    // The last page is 0 even without files, the same as for a single page, so paging has no
    // negative number to deal with.
    QCOMPARE(form->LastQuickPage, 0);
    QCOMPARE(QuickPlay2ColorMode.load(), 6);  // no file: the colour mode is left alone
    QCOMPARE(form->Label59->text(), QString());
    QCOMPARE(form->PreviewBitmap.size(), QSize(256, 256));
    QVERIFY(AllPixels(form->PreviewBitmap, qRgb(0, 0, 0)));
    QVERIFY(AllPixels(form->EmptySlotBitmap, qRgb(0x80, 0x80, 0x80)));
    QCOMPARE(form->Image37->pixmap().size(), QSize(256, 256));
}

// Supplies main with a QApplication, which widgets need, and runs the private slots in the order
// they are declared. The moc file is included below because the Q_OBJECT class is defined in this
// source and not in a header.
QTEST_MAIN(LivePlayWindowsTest)
#include "LivePlayWindowsTest.moc"
