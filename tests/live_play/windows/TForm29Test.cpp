// Quick play II driven as the operator does: the keyboard grid with its pages and tabs, grid
// and playlist plays on a simulated controller, the playlist's commands and quick lists.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/settings/OutputSettings.h"
#include "live_play/QuickFramePlayer.h"
#include "live_play/QuickPlay2State.h"
#include "live_play/windows/TForm29.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/windows/MainWindow.h"
#include "output/windows/TForm13.h"
#include "picture_editor/windows/TForm1.h"
#include "platform/FileIO.h"
#include "platform/gui/MultiRowTabWidget.h"
#include "segment_editor/windows/TForm5.h"
#include "show_editor/windows/TForm8.h"
#include "support/NeutralOutput.h"
#include "support/AppFixture.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;
using vantoro::test::AppFixture;
using vantoro::test::SimulatedDevices;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kPatience = 20000;  // ms
// A frame hold of minutes: a play ends by a Stop or another play, whatever the test's pace.
constexpr int kHeldUntilStopped = 100000;

// A frame list of `frames` frames, frame k one lit point at x = x0 + k.
std::string FrameList(int frames, int x0) {
    std::string text = "[DrawingList]\r\n";
    for (int k = 0; k < frames; ++k) {
        text += "DrawingName=" + std::to_string(k) + "\r\n";
        text += std::to_string(x0 + k) + ",100,0,2,0,0|" + std::to_string(x0 + k) + ",140,0,2,0,128|\r\n";
    }
    return text;
}

bool AnyLit(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

bool AllPixels(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

}  // namespace

class TForm29Test : public QObject {
    Q_OBJECT

    std::unique_ptr<SimulatedDevices> devices;
    std::unique_ptr<AppFixture> app;
    TForm29* form = nullptr;

    // Starts the program over a folder whose files `fill` writes (paths below the folder).
    void Start(const std::function<void(const std::string& folder)>& fill, bool libraryFolders = true) {
        AppFixture::Options options;
        options.LibraryFolders = libraryFolders;
        options.BeforeStart = fill;
        app = std::make_unique<AppFixture>(options);
        Form15->Timer1->stop();  // no device scan of its own during the test
        SetMasterDeviceName("ezusb-0");
        form = Form29;
    }

    static void Write(const std::string& path, const std::string& bytes) {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        WriteFileAtomic(path, bytes);
    }

    // A key as the operator types it: to the focused control, or the window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = form->focusWidget() ? form->focusWidget() : form;
        QTest::keyClick(target, key, modifiers);
    }

    std::vector<Bytes> WritesSoFar() {
        for (int attempt = 0;; ++attempt) {
            try {
                return devices->Writes(0);
            } catch (const std::runtime_error&) {
                if (attempt == 1000) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    // The x of the first point of every distinct run of frames sent (x = 255 - stored x).
    std::vector<int> SentFrames() {
        std::vector<int> runs;
        for (const Bytes& w : WritesSoFar()) {
            if (w.size() != 8) continue;
            const int x = 255 - w[2];
            if (runs.empty() || runs.back() != x) runs.push_back(x);
        }
        return runs;
    }
    int SlotShown() const { return form->SelectedSlot; }

    // A double click as the system delivers it: a click, then the double click.
    static void DoubleClick(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::mouseDClick(widget, Qt::LeftButton);
    }

private slots:
    void init() {
        devices = std::make_unique<SimulatedDevices>(
            [](std::chrono::nanoseconds) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
        devices->AddController(0);
        test::UseNeutralOutput();
    }

    void cleanup() {
        app.reset();  // stops and joins every worker
        SetMasterDeviceName("");
        devices.reset();
        form = nullptr;
    }

    // The preview timer runs from the start: about a second later it finds no play and shows
    // the end, and stops.
    void theEndShowsAboutASecondAfterStartUp() {
        Start([](const std::string& folder) { Write(folder + "quickframe/A/one.ilf", FrameList(1, 10)); });
        QTRY_COMPARE_WITH_TIMEOUT(form->Label40->text(), QString("ILF   over....."), kPatience);
        QVERIFY(!form->Timer2->isActive());
        QVERIFY(!Players().FrameTicksRunning());
    }

    // 47 files make two pages; one malformed file is black and the page goes on; keys pick
    // their slots with or without shift, the keypad's digits do nothing; paging keeps the
    // slot; a tab change starts again at page 0, slot 0.
    void gridPagesKeysAndTabs() {
        Start([](const std::string& folder) {
            for (int i = 0; i < 47; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "f%02d.ilf", i);
                Write(folder + "quickframe/A/" + name,
                      i == 5 ? "[DrawingList]\r\nDrawingName=a\r\n1,x,0,2,0,0|9,9,0,2,0,128|\r\n" : FrameList(1, 4 * i));
            }
            Write(folder + "quickframe/B/jeep.ilf", FrameList(1, 50));
        });
        QCOMPARE(form->PageControl2->tabText(0), QString("A"));
        QCOMPARE(form->LastQuickPage, 1);
        QCOMPARE(form->Label1->text(), QString("0"));
        QCOMPARE(form->Label3->text(), QString("1"));
        QCOMPARE(int(form->Thumbnails.size()), 46);
        QVERIFY(!AnyLit(form->Thumbnails[5]));  // the malformed file
        QVERIFY(AnyLit(form->Thumbnails[4]));
        QVERIFY(AnyLit(form->Thumbnails[6]));   // the page went on after it
        QVERIFY(AnyLit(form->Thumbnails[45]));
        QCOMPARE(form->SlotLabels[0]->text(), QString("f00.ilf"));
        QCOMPARE(form->SlotLabels[45]->text(), QString("f45.ilf"));
        QCOMPARE(form->FileListBox1->ItemIndex(), 0);

        struct KeyCase {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int slot;
        };
        const KeyCase keys[] = {
            {Qt::Key_H, Qt::NoModifier, 30},          {Qt::Key_H, Qt::ShiftModifier, 30},
            {Qt::Key_Exclam, Qt::ShiftModifier, 0},   {Qt::Key_Question, Qt::ShiftModifier, 45},
            {Qt::Key_BraceRight, Qt::ShiftModifier, 23}, {Qt::Key_Backslash, Qt::NoModifier, 24},
            {Qt::Key_Apostrophe, Qt::NoModifier, 35}, {Qt::Key_Z, Qt::NoModifier, 36},
            {Qt::Key_5, Qt::KeypadModifier, 36},      {Qt::Key_F5, Qt::NoModifier, 36},
        };
        for (const KeyCase& k : keys) {
            Key(k.key, k.modifiers);
            QCOMPARE(SlotShown(), k.slot);
            QCOMPARE(form->SelectedImage, form->SlotImages[size_t(k.slot)]);
            QCOMPARE(form->FileListBox1->ItemIndex(), k.slot);
        }

        // Slot 24 shows "\" when painted and selected, "|" once the selection has left it.
        Key(Qt::Key_Backslash);
        const QImage selected24 = form->SlotPictures[24];
        Key(Qt::Key_A);
        QVERIFY(form->SlotPictures[24] != selected24);

        // Down Page keeps slot 30; page 1 has one file, so the file of page 0 stays selected.
        Key(Qt::Key_H);
        Key(Qt::Key_PageDown);
        QCOMPARE(form->QuickPage, 1);
        QCOMPARE(form->Label1->text(), QString("1"));
        QCOMPARE(SlotShown(), 30);
        QCOMPARE(int(form->Thumbnails.size()), 1);
        QCOMPARE(form->SlotLabels[0]->text(), QString("f46.ilf"));
        QCOMPARE(form->SlotLabels[1]->text(), QString());
        QVERIFY(AllPixels(form->SlotPictures[1].copy(20, 20, 40, 40), qRgb(0x80, 0x80, 0x80)));
        QCOMPARE(form->FileListBox1->ItemIndex(), 30);
        Key(Qt::Key_PageDown);  // no page 2
        QCOMPARE(form->QuickPage, 1);
        Key(Qt::Key_1);
        QCOMPARE(form->FileListBox1->ItemIndex(), 46);
        Key(Qt::Key_W);  // a slot without a file: the selection stays
        QCOMPARE(SlotShown(), 13);
        QCOMPARE(form->FileListBox1->ItemIndex(), 46);
        Key(Qt::Key_PageUp);
        QCOMPARE(form->QuickPage, 0);
        QCOMPARE(form->FileListBox1->ItemIndex(), 13);

        // Typing in the quick-list name box still picks slots.
        form->Edit1->setFocus();
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->Edit1));
        Key(Qt::Key_K);
        QCOMPARE(SlotShown(), 32);

        form->PageControl2->setCurrentIndex(1);  // as a click on the tab
        QCOMPARE(form->QuickPage, 0);
        QCOMPARE(SlotShown(), 0);
        QCOMPARE(form->LastQuickPage, 0);
        QCOMPARE(form->FileListBox1->Count(), 1);
        QCOMPARE(form->FileListBox1->ItemIndex(), 0);
        QCOMPARE(form->SlotLabels[0]->text(), QString("jeep.ilf"));
        QCOMPARE(int(form->Thumbnails.size()), 1);
        form->suiButton6Click();
        form->suiButton1Click();  // Add
        QCOMPARE(form->ListBox1->item(0)->text(), QString("B\\jeep.ilf"));
    }

    // The ways the window is opened: the main window's "Quick Play2", Segment Edit's and Show
    // Edit's menu entries.
    static std::vector<std::function<void()>> Openings() {
        return {[] { QTest::mouseClick(Form15->findChild<QPushButton*>("suiButton3"), Qt::LeftButton); },
                [] { Form5->Quick2Play1->trigger(); },
                [] { Form8->N25->trigger(); }};
    }

    // Opening the window again keeps the files and the selection it shows: a file added on
    // disk since moves no slot, and slot 0 still plays the file it shows.
    void openingAgainKeepsTheFilesAndTheSelection() {
        Start([](const std::string& folder) {
            Write(folder + "quickframe/A/b.ilf", FrameList(1, 10));
            Write(folder + "quickframe/A/c.ilf", FrameList(1, 20));
            Write(folder + "quickframe/A/d.ilf", FrameList(1, 30));
        });
        Key(Qt::Key_3);
        QCOMPARE(form->FileListBox1->ItemIndex(), 2);
        Write(app->Path("quickframe/A/a.ilf"), FrameList(1, 40));  // sorts first
        for (const auto& open : Openings()) {
            form->hide();
            open();
            QVERIFY(form->isVisible());
            QCOMPARE(QString::fromStdString(form->FileListBox1->Folder()),
                     QString::fromStdString(app->Path("quickframe/A")));
            QCOMPARE(form->FileListBox1->Count(), 3);
            QCOMPARE(form->FileListBox1->Name(0), std::string("b.ilf"));
            QCOMPARE(form->FileListBox1->ItemIndex(), 2);
            QCOMPARE(form->SelectedSlot, 2);
        }
        Key(Qt::Key_Return);  // nothing played yet
        QCOMPARE(Players().WorkerCount(), size_t(0));
        DoubleClick(form->SlotImages[0]);
        QCOMPARE(form->FileListBox1->ItemIndex(), 0);
        QCOMPARE(QuickPlay2Frames.size(), size_t(1));
        QCOMPARE(QuickPlay2Frames[0][0][0].X, 10);
        form->ToolButton8Click();
    }

    // Tabs that do not fit one row wrap onto further rows, all shown: the grid and the playlist
    // under them move down and the window grows, the preview beside them stays; a tab of a
    // lower row is picked by a click. With one row again the stored layout is back.
    void tabsWrapOntoRows() {
        constexpr int kTabs = 16;
        const auto name = [](int i) { return "Sub-folder number " + std::to_string(10 + i); };
        Start([&](const std::string& folder) {
            for (int i = 0; i < kTabs; ++i) Write(folder + "quickframe/" + name(i) + "/f" + std::to_string(i) + ".ilf", FrameList(1, 10));
        }, false);
        MultiRowTabWidget* tabs = form->PageControl2;
        MultiRowTabBar* bar = tabs->RowBar();
        QCOMPARE(tabs->count(), kTabs);
        const int rows = tabs->RowCount();
        QVERIFY2(rows >= 2, qPrintable(QString::number(rows)));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(bar->height(), rows * tabs->RowHeight());
        QVERIFY(bar->RowTabRect(kTabs - 1).top() >= bar->RowTabRect(0).bottom());
        for (int i = 0; i < kTabs; ++i) {
            const QRect shown = bar->RowTabRect(i).translated(bar->pos());
            QVERIFY2(tabs->rect().contains(shown), qPrintable(QString::number(i)));
            QCOMPARE(tabs->tabBar()->tabText(i), QString::fromStdString(name(i)));
        }
        const int extra = (rows - 1) * tabs->RowHeight();
        QCOMPARE(tabs->height(), 28 + extra);
        QCOMPARE(form->SlotImages[0]->y(), 36 + extra);
        QCOMPARE(form->SlotImages[45]->y() - form->SlotImages[0]->y(), 294 - 36);  // the grid keeps its shape
        QCOMPARE(form->ListBox1->y(), 434 + extra);
        QCOMPARE(form->height(), 700 + extra);
        QVERIFY(form->rect().contains(form->ListBox1->geometry()));
        QCOMPARE(form->Image37->pos(), QPoint(880, 36));

        // The tab standing under tab 1, in the second row.
        int under = -1;
        for (int i = 0; i < kTabs; ++i)
            if (bar->RowTabRect(i).topLeft() == bar->RowTabRect(1).bottomLeft() + QPoint(0, 1)) under = i;
        QVERIFY(under > 1);
        QImage underPicture;
        for (const int tab : {kTabs - 1, 1}) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->RowTabRect(tab).center());
            QCOMPARE(tabs->currentIndex(), tab);
            QCOMPARE(QString::fromStdString(form->FileListBox1->Folder()),
                     QString::fromStdString(app->Path("quickframe/" + name(tab))));
            QCOMPARE(form->SlotLabels[0]->text(), QString("f%1.ilf").arg(tab));
            // The current tab does not reach over the tab under it.
            const QImage picture = bar->grab(bar->RowTabRect(under)).toImage();
            if (!underPicture.isNull()) QCOMPARE(picture, underPicture);
            underPicture = picture;
        }

        for (int i = 2; i < kTabs; ++i) QVERIFY(QDir(QString::fromStdString(app->Path("quickframe/" + name(i)))).removeRecursively());
        form->FormCreate();
        QCOMPARE(tabs->RowCount(), 1);
        QCOMPARE(tabs->height(), 28);
        QCOMPARE(form->SlotImages[0]->y(), 36);
        QCOMPARE(form->ListBox1->y(), 434);
        QCOMPARE(form->height(), 700);
    }

    // Without any sub-folder the grid is empty and grey, and Play, Add and the keys do nothing,
    // however the window was opened.
    void noSubFolderGivesAnEmptyGridThatDoesNothing() {
        Start([](const std::string& folder) { Write(folder + "quickframe/loose.ilf", FrameList(1, 10)); }, false);
        QCOMPARE(form->PageControl2->count(), 0);
        for (const auto& open : Openings()) {
            open();
            QCOMPARE(form->FileListBox1->Count(), 0);
        }
        for (int s = 0; s < TForm29::kSlotCount; ++s) QCOMPARE(form->SlotLabels[size_t(s)]->text(), QString());
        QVERIFY(AllPixels(form->SlotPictures[10].copy(20, 20, 40, 40), qRgb(0x80, 0x80, 0x80)));
        const int entries = form->ListBox1->count();
        form->suiButton1Click();
        form->suiButton2Click();
        QCOMPARE(form->ListBox1->count(), entries);
        DoubleClick(form->SlotImages[0]);
        Key(Qt::Key_Return);
        Key(Qt::Key_G);
        Key(Qt::Key_PageDown);
        QCOMPARE(Players().WorkerCount(), size_t(0));
        QVERIFY(app->Dialogs().Errors().isEmpty());
    }

    // A double click plays the slot's file; the preview follows; Stop ends it and the preview
    // shows the end.
    void gridPlaySendsTheFramesUntilStopped() {
        Start([](const std::string& folder) {
            Write(folder + "quickframe/A/one.ilf", FrameList(2, 10));
            Write(folder + "quickframe/A/two.ilf", FrameList(1, 30));
        });
        QuickPlay2FadeHold.store(kHeldUntilStopped);
        DoubleClick(form->SlotImages[1]);
        QCOMPARE(form->PlaySource, QuickPlaySource::Grid);
        QCOMPARE(form->Label40->text(), QString("ILF   begin Play..."));
        QCOMPARE(QuickPlay2Frames.size(), size_t(1));
        QTRY_VERIFY_WITH_TIMEOUT(!SentFrames().empty(), kPatience);
        QCOMPARE(SentFrames().front(), 30);
        QTRY_COMPARE_WITH_TIMEOUT(form->Label56->text(), QString("2"), kPatience);
        QVERIFY(AnyLit(form->PreviewBitmap));
        QCOMPARE(Form13->SettingsOwner, 5);

        // A colour panel takes effect on the running play: "Rnd2", then "Black" (unlit).
        QTest::mouseClick(form->Panels[10], Qt::LeftButton);
        QCOMPARE(QuickPlay2ColorMode.load(), 259);
        QCOMPARE(form->Label59->text(), QString("259"));
        QCOMPARE(form->Panels[10]->frameShadow(), QFrame::Sunken);
        QCOMPARE(form->Panels[8]->frameShadow(), QFrame::Plain);
        QTest::mouseClick(form->Panels[0], Qt::LeftButton);
        QCOMPARE(QuickPlay2ColorMode.load(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!WritesSoFar().empty() && WritesSoFar().back().size() == 8 && WritesSoFar().back()[0] == 0, kPatience);
        QTest::mouseClick(form->Panels[8], Qt::LeftButton);  // Auto again

        // The Setting window's Play repeats the grid play.
        form->Label40->setText("-");
        Form13->ToolButton1->click();
        QCOMPARE(form->Label40->text(), QString("ILF   begin Play..."));
        QVERIFY(Players().Running());
        QVERIFY(Players().FrameTicksRunning());
        form->ToolButton8->click();
        QTRY_COMPARE_WITH_TIMEOUT(form->Label40->text(), QString("ILF   over....."), kPatience);
        QVERIFY(!Players().FrameTicksRunning());
        QCOMPARE(FrameTick.load(), uint8_t(0));
    }

    // The player wakes the preview for each new frame: while it holds a frame the picture is
    // drawn once and the preview waits, with no timer polling; the next frame reaches it.
    void previewDrawsEachFrameOnce() {
        Start([](const std::string& folder) { Write(folder + "quickframe/A/one.ilf", FrameList(2, 10)); });
        QuickPlay2FadeHold.store(100000);  // the first frame is held until the test moves on
        DoubleClick(form->SlotImages[0]);
        QTRY_VERIFY_WITH_TIMEOUT(AnyLit(form->PreviewBitmap), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(form->PreviewWait->Waiting() && !form->Timer2->isActive(), kPatience);
        const qint64 shown = form->Image37->pixmap().cacheKey();
        const size_t sent = WritesSoFar().size();
        int runs = 0;
        const QMetaObject::Connection counting = connect(form->Timer2, &QTimer::timeout, [&] { ++runs; });
        QTest::qWait(150);
        disconnect(counting);
        QVERIFY(WritesSoFar().size() > sent + 2);  // it plays the frame on
        QCOMPARE(runs, 0);                          // and nothing wakes the preview
        QCOMPARE(form->Image37->pixmap().cacheKey(), shown);
        QVERIFY(!form->Timer2->isActive());
        QuickPlay2FadeHold.store(0);  // on to the next frame
        QTRY_VERIFY_WITH_TIMEOUT(form->Image37->pixmap().cacheKey() != shown, kPatience);
        form->ToolButton8->click();
        QTRY_COMPARE_WITH_TIMEOUT(form->Label40->text(), QString("ILF   over....."), kPatience);
        QVERIFY(!form->PreviewWait->Waiting());
    }

    // Another window's play ends this window's play: its preview shows the end and stops
    // following, and leaves the other window's preview alone.
    void anotherWindowsPlayEndsTheFollowing() {
        Start([](const std::string& folder) { Write(folder + "quickframe/A/one.ilf", FrameList(2, 10)); });
        QuickPlay2FadeHold.store(kHeldUntilStopped);
        DoubleClick(form->SlotImages[0]);
        QTRY_VERIFY_WITH_TIMEOUT(!SentFrames().empty(), kPatience);
        Form1->Drawing = TDrawing{TDrawObject{{20, 40, 0, 2, 0, 1}, {60, 80, 0, 2, 0, 0}}};
        Form1->ToolButton1Click();
        QVERIFY(Players().Running());
        QTRY_COMPARE_WITH_TIMEOUT(form->Label40->text(), QString("ILF   over....."), kPatience);
        QVERIFY(!Players().FrameTicksRunning());
        QVERIFY(!form->Timer2->isActive());
        QVERIFY(Players().Running());  // the drawing plays on
        Form1->ToolButton8Click();
    }

    // A file that does not read, with a field that is no integer or a last name without its
    // point line, shows its error, leaves the last frames and starts nothing.
    void aPlayReplacesTheFramesOnlyWithACompleteRead() {
        Start([](const std::string& folder) {
            Write(folder + "quickframe/A/a-good.ilf", FrameList(3, 10));
            Write(folder + "quickframe/A/b-bad.ilf", FrameList(1, 10) + "DrawingName=x\r\n5,y,0,2,0,0|\r\n");
            Write(folder + "quickframe/A/c-even.ilf", FrameList(2, 40) + "DrawingName=x\r\n");
        });
        Key(Qt::Key_1);
        Key(Qt::Key_Return);  // nothing played yet: Enter plays nothing
        QCOMPARE(Players().WorkerCount(), size_t(0));
        DoubleClick(form->SlotImages[0]);
        QCOMPARE(QuickPlay2Frames.size(), size_t(3));
        const TFrameList good = QuickPlay2Frames;
        QVERIFY(Players().Running());

        Key(Qt::Key_2);
        Key(Qt::Key_Return);
        QCOMPARE(app->Dialogs().Errors(), QStringList({"'y' is not a valid integer value"}));
        QCOMPARE(QuickPlay2Frames, good);
        QVERIFY(!Players().Running());

        Key(Qt::Key_1);
        Key(Qt::Key_Return);
        QVERIFY(Players().Running());
        Key(Qt::Key_3);
        Key(Qt::Key_Return);
        QCOMPARE(app->Dialogs().Errors(),
                 QStringList({"'y' is not a valid integer value", "List index out of bounds (6)"}));
        QCOMPARE(QuickPlay2Frames, good);
        QVERIFY(!Players().Running());
    }

    // Add, Insert, Up, Down, Remove, Clear and New; quick lists opened (appended) and saved.
    void playlistCommandsAndQuickLists() {
        Start([](const std::string& folder) {
            Write(folder + "quickframe/A/cat.ilf", FrameList(1, 10));
            Write(folder + "quickframe/A/dog.ilf", FrameList(1, 20));
            Write(folder + "quickList/three.qst", "A\\cat.ilf\r\nA\\dog.ilf\nB\\x.ilf");
        });
        auto entries = [this] {
            QStringList e;
            for (int i = 0; i < form->ListBox1->count(); ++i) e << form->ListBox1->item(i)->text();
            return e;
        };
        form->suiButton6->click();  // Clear
        QCOMPARE(form->ListBox1->count(), 0);
        form->suiButton1->click();  // Add: A\cat.ilf
        Key(Qt::Key_2);
        form->suiButton2->click();  // Insert, none selected: appends
        QCOMPARE(entries(), QStringList({"A\\cat.ilf", "A\\dog.ilf"}));
        form->ListBox1->setCurrentRow(0);
        form->suiButton2->click();  // Insert before the selected entry
        QCOMPARE(entries(), QStringList({"A\\dog.ilf", "A\\cat.ilf", "A\\dog.ilf"}));
        QCOMPARE(form->ListBox1->currentRow(), 1);
        form->suiButton3->click();  // Up
        QCOMPARE(form->ListBox1->currentRow(), 0);
        QCOMPARE(entries(), QStringList({"A\\cat.ilf", "A\\dog.ilf", "A\\dog.ilf"}));
        form->suiButton3->click();  // Up on the first: nothing
        QCOMPARE(form->ListBox1->currentRow(), 0);
        form->ListBox1->setCurrentRow(2);
        form->suiButton4->click();  // Down on the last: nothing
        QCOMPARE(form->ListBox1->currentRow(), 2);
        form->ListBox1->setCurrentRow(0);
        form->suiButton4->click();  // Down
        QCOMPARE(entries(), QStringList({"A\\dog.ilf", "A\\cat.ilf", "A\\dog.ilf"}));
        form->suiButton5->click();  // Remove the selected
        QCOMPARE(entries(), QStringList({"A\\dog.ilf", "A\\dog.ilf"}));
        QCOMPARE(form->ListBox1->currentRow(), -1);

        // Open appends, twice over.
        const QString three = QString::fromStdString(app->Path("quickList/three.qst"));
        app->Dialogs().AnswerOpenFile(three);
        app->Dialogs().AnswerOpenFile(three);
        form->suiButton8->click();
        form->suiButton8->click();
        QCOMPARE(form->ListBox1->count(), 8);
        QCOMPARE(form->Edit1->text(), QString("three.qst"));
        QCOMPARE(form->ListBox1->item(4)->text(), QString("B\\x.ilf"));

        // Save under the name typed, unchanged; "newquick.qst" or nothing asks for a name.
        form->suiButton7->click();  // New
        QCOMPARE(form->ListBox1->count(), 0);
        QCOMPARE(form->Edit1->text(), QString());
        form->suiButton1->click();
        form->Edit1->setText("mylist");
        form->suiButton9->click();
        QCOMPARE(QString::fromStdString(ReadWholeFile(app->Path("quickList/mylist"))), QString("A\\dog.ilf\r\n"));
        for (const QString& name : {QString("newquick.qst"), QString(), QString("../escape.qst")}) {
            form->Edit1->setText(name);
            app->Dialogs().AnswerSaveFile(std::nullopt);  // cancelled: nothing written
            form->suiButton9->click();
            QVERIFY(app->Dialogs().AllAnswersUsed());
            QCOMPARE(form->Edit1->text(), name);
        }
        QVERIFY(!QFile::exists(QString::fromStdString(app->Path("escape.qst"))));
        app->Dialogs().AnswerSaveFile(QString::fromStdString(app->Path("quickList/chosen.qst")));
        form->suiButton10->click();  // Save AS
        QCOMPARE(form->Edit1->text(), QString("chosen.qst"));
        QCOMPARE(QString::fromStdString(ReadWholeFile(app->Path("quickList/chosen.qst"))), QString("A\\dog.ilf\r\n"));
        QVERIFY(app->Dialogs().Errors().isEmpty());
    }

    // An entry leading out of the quickframe folder plays nothing.
    void playlistEntriesNeverLeaveTheQuickframeFolder() {
        Start([](const std::string& folder) {
            Write(folder + "secret.ilf", FrameList(1, 10));
            Write(folder + "quickframe/A/ok.ilf", FrameList(1, 10));
            Write(folder + "quickList/out.qst", "..\\secret.ilf\r\nA\\..\\..\\secret.ilf\r\n");
        });
        form->suiButton6->click();
        app->Dialogs().AnswerOpenFile(QString::fromStdString(app->Path("quickList/out.qst")));
        form->suiButton8->click();
        QCOMPARE(form->ListBox1->count(), 2);
        for (int row = 0; row < 2; ++row) {
            form->ListBox1->setCurrentRow(row);
            form->ToolButton1->click();
            QCOMPARE(Players().WorkerCount(), size_t(0));
            QVERIFY(QuickPlay2Frames.empty());
        }
    }

    // "in order" from entry 1 plays 1 and 2 and ends; "Loop in order" wraps to the first; a
    // Stop ends the sequence.
    void playlistGoesOnByThePlayMode() {
        Start([](const std::string& folder) {
            Write(folder + "quickframe/A/a.ilf", FrameList(1, 10));
            Write(folder + "quickframe/A/b.ilf", FrameList(1, 20));
            Write(folder + "quickframe/A/c.ilf", FrameList(1, 30));
            Write(folder + "quickList/abc.qst", "A\\a.ilf\r\nA\\b.ilf\r\nA\\c.ilf\r\n");
        });
        form->suiButton7->click();
        app->Dialogs().AnswerOpenFile(QString::fromStdString(app->Path("quickList/abc.qst")));
        form->suiButton8->click();
        form->TrackBar1->setValue(0);
        form->TrackBar1Change();
        QCOMPARE(QuickPlay2FadeHold.load(), 0);

        form->suiComboBox1->setCurrentIndex(2);  // in order
        form->ListBox1->setCurrentRow(1);
        form->ToolButton1->click();
        // Once the last entry has been sent, "over" can only mean that its play has ended.
        QTRY_VERIFY_WITH_TIMEOUT(SentFrames().size() == 2 && form->Label40->text() == "ILF   over.....", kPatience);
        QCOMPARE(form->ListBox1->currentRow(), 2);
        QTest::qWait(50);
        QCOMPARE(SentFrames(), (std::vector<int>{20, 30}));
        QVERIFY(!Players().Running());

        devices->ClearLog(0);
        form->suiComboBox1->setCurrentIndex(3);  // Loop in order
        form->ListBox1->setCurrentRow(1);
        form->ToolButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(SentFrames().size() >= 4, kPatience);
        form->ToolButton8->click();
        QTRY_COMPARE_WITH_TIMEOUT(form->Label40->text(), QString("ILF   over....."), kPatience);
        const std::vector<int> sent = SentFrames();
        QCOMPARE(std::vector<int>(sent.begin(), sent.begin() + 4), (std::vector<int>{20, 30, 10, 20}));
        QTest::qWait(50);
        QVERIFY(!Players().Running());  // nothing after the Stop
    }

    // With no controller to send to (an empty controller folder) the frames are held their
    // ticks all the same, so a playlist "in order" goes on to its next entries and ends after
    // the last, the preview showing each in turn.
    void playlistGoesOnWithoutAController() {
        Start([](const std::string& folder) {
            Write(folder + "quickframe/A/a.ilf", FrameList(1, 10));
            Write(folder + "quickframe/A/b.ilf", FrameList(2, 20));
            Write(folder + "quickframe/A/c.ilf", FrameList(3, 30));
            Write(folder + "quickList/abc.qst", "A\\a.ilf\r\nA\\b.ilf\r\nA\\c.ilf\r\n");
        });
        devices->Remove(0);
        form->suiButton7->click();
        app->Dialogs().AnswerOpenFile(QString::fromStdString(app->Path("quickList/abc.qst")));
        form->suiButton8->click();
        form->TrackBar1->setValue(0);
        form->TrackBar1Change();
        form->suiComboBox1->setCurrentIndex(2);  // in order
        form->ListBox1->setCurrentRow(0);
        form->ToolButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(form->ListBox1->currentRow() == 2 && form->Label40->text() == "ILF   over....." &&
                                     !Players().Running(),
                                 kPatience);
        QCOMPARE(QuickPlay2Frames.size(), size_t(3));  // c.ilf, the last entry
        QCOMPARE(QuickPlay2Frames[0][0][0].X, 30);
        QCOMPARE(form->Label56->text(), QString("2"));
        QVERIFY(AnyLit(form->PreviewBitmap));
        QVERIFY(!Players().FrameTicksRunning());
        QVERIFY(app->Dialogs().Errors().isEmpty());
    }
};

QTEST_MAIN(TForm29Test)
#include "TForm29Test.moc"
