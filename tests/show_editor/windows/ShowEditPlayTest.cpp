// Show Edit's Play and Stop: a three-track show played to three simulated controllers, each
// track on its own controller with its own headers, the media player started on the music
// file as one argument and ended at Stop, and the end of the show on the window.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "core/settings/OutputSettings.h"
#include "output/play/DeviceTargets.h"
#include "output/play/MusicPlayer.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "output/windows/WindowRegistry.h"
#include "output/windows/WindowSeams.h"
#include "platform/Process.h"
#include "support/Gate.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"
#include "ShowEditFixture.h"

using namespace vantoro;

namespace {

// A frame of one line from (x, 40) to (x + 10, 40), the first point blanked.
TDrawing FrameAt(int x) {
    TDrawing d(1);
    for (int i = 0; i < 2; ++i) {
        TPointRecord p;
        p.X = x + 10 * i;
        p.Y = 40;
        p.Color = 2;
        p.Blank = i == 0 ? 1 : 0;
        d[0].push_back(p);
    }
    return d;
}

// Quick play as the holder of the live picture.
class QuickPlayStandIn : public QWidget, public LivePicture {
public:
    void ShowLivePicture(const QImage& picture) override { shown = picture; }
    QImage shown;
};

}  // namespace

class ShowEditPlayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShowEditFixture> f_;
    std::unique_ptr<test::SimulatedDevices> devices_;
    TForm8& W() { return f_->W(); }

private slots:
    void init() {
        f_ = std::make_unique<test::ShowEditFixture>();
        devices_ = std::make_unique<test::SimulatedDevices>([](std::chrono::nanoseconds) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        });
        for (int n = 0; n < 3; ++n) devices_->AddController(n);
        // The tracks send only to controllers a scan found, as the main window's would.
        SetDetectedDevices({"ezusb-0", "ezusb-1", "ezusb-2"});
        test::UseNeutralOutput();
        LoopPlay.store(0);
        PausePlay.store(0);
        InvertX.store(0);
        InvertY.store(0);
        // A media player that writes its arguments, one a line, and then waits to be ended.
        f_->Write("player.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\nexec sleep 30\n");
        std::filesystem::permissions(f_->Path("player.sh"), std::filesystem::perms::owner_all);
        OutputSettings.MediaPlayerPath = f_->Path("player.sh");
        f_->Write("Section/s.sec", test::kSegmentOf150);
        f_->Write("Frames/f.ilf", test::kFrameListOf7Lines);
        f_->Write("Music/my song.mp3", "");
        f_->Write("Sequence/show.seq",
                  "[Music]\r\nmy song.mp3\r\n[Track1]\r\ns.sec|40|0\r\n[Track2]\r\nf.ilf|10|0\r\n[Track3]\r\nf.ilf|5|0\r\n");
        f_->NewWindow();
        W().ComboBox1->setCurrentIndex(0);
        W().ComboBox2->setCurrentIndex(1);
        W().ComboBox3->setCurrentIndex(2);
        W().FileListBox4->SetItemIndex(0);
    }
    void cleanup() {
        W().ToolButton8->click();
        Players().StopAll();
        SetShowTrackBegin({});
        f_.reset();
        devices_.reset();
        SetDetectedDevices({});
        OutputSettings.MediaPlayerPath.clear();
    }

    void playsEachTrackOnItsOwnControllerToTheEnd() {
        W().ToolButton2->click();
        QCOMPARE(W().Label18->text(), QString("begin"));
        QVERIFY(MusicProcess != 0);
        QTRY_COMPARE_WITH_TIMEOUT(W().Label18->text(), QString("over"), 20000);
        QCOMPARE(int(StopPlay.load()), 1);
        QCOMPARE(MusicProcess, ProcessHandle(0));
        QTRY_VERIFY_WITH_TIMEOUT(!W().Timer4->isActive(), 20000);
        QCOMPARE(int(ShowStarted.load()), 0);
        // The player got the music file as one argument, blank and all.
        QCOMPARE(f_->Read("args"), f_->Path("Music/my song.mp3") + "\n");

        const std::vector<std::uint8_t> headers[] = {{7, 21}, {7, 0}, {7, 0}};
        for (int n = 0; n < 3; ++n) {
            const auto writes = devices_->Writes(n);
            QVERIFY2(!writes.empty(), std::to_string(n).c_str());
            QCOMPARE(writes.front(), headers[n]);
            for (const auto& w : writes)
                if (w.size() == 2) QCOMPARE(w, headers[n]);
        }
        // The segment's point (10, 20) reached track 1's controller only.
        const auto hasSegmentPoint = [&](int n) {
            for (const auto& w : devices_->Writes(n))
                for (size_t i = 0; i + 3 < w.size() && w.size() != 2; i += 4)
                    if (w[i + 2] == 255 - 10 && w[i + 3] == 255 - 20) return true;
            return false;
        };
        QVERIFY(hasSegmentPoint(0));
        QVERIFY(!hasSegmentPoint(1));
        QVERIFY(!hasSegmentPoint(2));
    }

    // The preview draws whenever a track asks for a picture, but puts it on the screen again
    // only when it differs from the one shown.
    void aTrackPictureIsShownAgainOnlyWhenItChanged() {
        PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{FrameAt(20), FrameAt(120)}}};
        ShowTracks[0].Running.store(1);
        ShowTracks[0].RowIndex.store(0);
        ShowTracks[0].FrameIndex.store(0);
        const auto tick = [&] {
            RaisePreviewDirty();
            W().Timer2Timer();
            return W().Image1->pixmap().cacheKey();
        };
        const qint64 first = tick();
        QCOMPARE(W().Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), W().TrackPreviewBitmap[0]);
        QCOMPARE(W().Image1->pixmap().toImage().pixel(7, 10), qRgb(255, 0, 0));
        QCOMPARE(tick(), first);  // the same picture: the screen is left alone
        ShowTracks[0].FrameIndex.store(1);
        QVERIFY(tick() != first);
        QCOMPARE(W().Image1->pixmap().toImage().pixel(32, 10), qRgb(255, 0, 0));
        QCOMPARE(W().Image1->pixmap().toImage().pixel(7, 10), qRgb(0, 0, 0));
        ShowTracks[0].Running.store(0);
        W().Timer2->stop();
        PlayingShow = TSequence{};
    }

    // Between frames the preview waits for the tracks instead of polling: a track's new frame
    // wakes it and reaches the screen, nothing new leaves the screen alone, and the end of
    // the tracks ends its waiting.
    void theTracksWakeThePreviewForEachNewFrame() {
        PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{FrameAt(20), FrameAt(120)}}};
        ShowTracks[0].Running.store(1);
        ShowTracks[0].RowIndex.store(0);
        ShowTracks[0].FrameIndex.store(0);
        ShowPreviewRunning.store(1);
        RaisePreviewDirty();
        W().Timer2Timer();  // the preview's first run
        const qint64 first = W().Image1->pixmap().cacheKey();
        QVERIFY(W().ShowPreviewWait->Waiting());
        QVERIFY(!W().Timer2->isActive());  // no timer polls
        QTest::qWait(100);
        QCOMPARE(W().Image1->pixmap().cacheKey(), first);

        std::thread([] {  // a track's next frame
            ShowTracks[0].FrameIndex.store(1);
            RaisePreviewDirty();
        }).join();
        QTRY_VERIFY_WITH_TIMEOUT(W().Image1->pixmap().cacheKey() != first, 10000);
        QCOMPARE(W().Image1->pixmap().toImage().pixel(32, 10), qRgb(255, 0, 0));
        QVERIFY(!PreviewDirtyRaised());
        QTRY_VERIFY_WITH_TIMEOUT(W().ShowPreviewWait->Waiting() || W().Timer2->isActive(), 10000);

        std::thread([] {  // the track ends, as its worker's end wakes the preview
            ShowTracks[0].Running.store(0);
            WakePreviews();
        }).join();
        QTRY_COMPARE_WITH_TIMEOUT(int(ShowPreviewRunning.load()), 0, 10000);
        QVERIFY(!W().ShowPreviewWait->Waiting());
        QVERIFY(!W().Timer2->isActive());
        PlayingShow = TSequence{};
    }

    // The picture of all the tracks goes to Quick play's live picture as it goes to the Setting
    // window's.
    void theShowPictureAlsoGoesToQuickPlay() {
        QuickPlayStandIn quickPlay;
        RegisterWindow(WindowId::QuickPlay, &quickPlay);
        PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{FrameAt(20)}}};
        ShowTracks[0].Running.store(1);
        ShowTracks[0].RowIndex.store(0);
        ShowTracks[0].FrameIndex.store(0);
        RaisePreviewDirty();
        W().Timer2Timer();
        QVERIFY(!quickPlay.shown.isNull());
        QCOMPARE(quickPlay.shown, W().PreviewBitmap);
        bool lit = false;
        for (int y = 0; y < quickPlay.shown.height() && !lit; ++y)
            for (int x = 0; x < quickPlay.shown.width() && !lit; ++x) lit = quickPlay.shown.pixel(x, y) != qRgb(0, 0, 0);
        QVERIFY(lit);
        ShowTracks[0].Running.store(0);
        W().Timer2->stop();
        PlayingShow = TSequence{};
    }

    // Other plays draw into the same live pictures between two shows: a new show puts its
    // first picture there even when it equals the last one the show before left.
    void aNewShowShowsItsFirstPictureAgain() {
        QuickPlayStandIn quickPlay;
        RegisterWindow(WindowId::QuickPlay, &quickPlay);
        const auto showFrame = [&] {
            PlayingShow.Track1 = {TSequenceRecord{"f.ilf", 10, 0, {}, std::vector<TDrawing>{FrameAt(20)}}};
            ShowTracks[0].Running.store(1);
            ShowTracks[0].RowIndex.store(0);
            ShowTracks[0].FrameIndex.store(0);
            RaisePreviewDirty();
            W().Timer2Timer();
        };
        showFrame();
        const QImage first = quickPlay.shown;
        QVERIFY(!first.isNull());
        ShowTracks[0].Running.store(0);

        QImage other(256, 256, QImage::Format_RGB32);
        other.fill(Qt::blue);
        quickPlay.shown = other;  // another play's picture meanwhile
        W().ToolButton2->click();  // the next show
        W().Timer2->stop();        // its pictures come from the ticks below only
        Players().StopAll();
        showFrame();
        QCOMPARE(quickPlay.shown, first);
        ShowTracks[0].Running.store(0);
        W().Timer2->stop();
        PlayingShow = TSequence{};
        RegisterWindow(WindowId::QuickPlay, nullptr);
    }

    void stopEndsPlayMusicAndLoopTimer() {
        W().ToolButton5->click();  // Loop on
        QCOMPARE(int(LoopPlay.load()), 1);
        W().ToolButton2->click();
        QVERIFY(W().Timer4->isActive());
        const ProcessHandle player = MusicProcess;
        QVERIFY(player != 0);
        W().ToolButton8->click();
        QCOMPARE(int(StopPlay.load()), 1);
        QCOMPARE(MusicProcess, ProcessHandle(0));
        QVERIFY(!W().Timer4->isActive());
        QCOMPARE(int(ShowStarted.load()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!AnyTrackRunning(), 20000);
        W().ToolButton5->click();  // Loop off
        QCOMPARE(int(LoopPlay.load()), 0);
    }

    // A Stop right after Play, before the tracks' threads got to run: however late they run,
    // none marks the show started or sends, and the loop timer stays off.
    void aStopBeforeTheTracksBeginLeavesTheShowNotStarted() {
        W().ToolButton5->click();  // Loop on
        // Kept by the tracks that wait at it, and opened however the test ends, so the
        // cleanup can join them.
        const auto begin = std::make_shared<test::Gate>();
        struct Opener {
            test::Gate& gate;
            ~Opener() { gate.Open(); }
        } opener{*begin};
        SetShowTrackBegin([begin](int) { begin->Wait(); });
        W().ToolButton2->click();
        QCOMPARE(W().Label18->text(), QString("begin"));
        W().ToolButton8->click();
        begin->Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Players().Running(), 20000);
        QCOMPARE(int(ShowStarted.load()), 0);
        QVERIFY(!AnyTrackRunning());
        QVERIFY(!W().Timer4->isActive());
        for (int n = 0; n < 3; ++n) QVERIFY2(devices_->Writes(n).empty(), std::to_string(n).c_str());
        W().ToolButton5->click();  // Loop off
    }

    // Another window's Play stops the show; the show's end, seen by the preview afterwards,
    // neither stops that play nor ends its music.
    void theEndOfAShowLeavesANewerPlayAlone() {
        RegisterPlayJob(PlayJobCode::Segment, [](const PlayJobContext&) {
            while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        W().ToolButton2->click();
        QCOMPARE(W().Label18->text(), QString("begin"));
        EndMusicPlayer();  // the newer play's window ends the show's music first
        const std::optional<PlayTicket> newer = Players().BeginPlay();
        QVERIFY(newer);
        mythread& worker = Players().CreatePlayThread(*newer);
        worker.PlayJob = PlayJobCode::Segment;
        QVERIFY(Players().Resume(worker));
        MusicProcess = MediaPlayerLaunch(ChooseMediaPlayer(OutputSettings.MediaPlayerPath, {}),
                                         f_->Path("Music/my song.mp3"));
        const ProcessHandle music = MusicProcess;
        QVERIFY(music != 0);
        QVERIFY(!AnyTrackRunning());

        W().Timer2Timer();
        QCOMPARE(W().Label18->text(), QString("over"));
        QCOMPARE(int(StopPlay.load()), 0);
        QVERIFY(Players().Running());
        QCOMPARE(MusicProcess, music);
        Players().StopAll();
        EndMusicPlayer();
        RegisterPlayJob(PlayJobCode::Segment, {});
    }

    // A show whose name is not ASCII ("演出" as GBK bytes, shown decoded) plays from its own
    // bytes, also right after another show was playing.
    void aShowNamedInGbkPlays() {
        f_->Write("Sequence/\xd1\xdd\xb3\xf6.seq", "[Music]\r\n\r\n[Track1]\r\nf.ilf|7|0\r\n[Track2]\r\n[Track3]\r\n");
        W().FileListBox4->Refresh();
        W().FileListBox4->SelectName("show.seq");
        W().ToolButton2->click();
        QCOMPARE(W().Label18->text(), QString("begin"));
        W().FileListBox4->SelectName("\xd1\xdd\xb3\xf6.seq");
        QCOMPARE(W().FileListBox4->currentItem()->text(), QString::fromUtf8("演出.seq"));
        W().Label18->setText(QString());
        W().ToolButton2->click();
        QCOMPARE(W().Label18->text(), QString("begin"));
        QVERIFY(AnyTrackRunning());
        QCOMPARE(PlayingShow.Track1.size(), size_t(1));
        QCOMPARE(PlayingShow.Track1[0].Time, 7);
        QCOMPARE(PlayingShow.Track1[0].IlfFrames.size(), size_t(3));
        QVERIFY(PlayingShow.Track2.empty());
    }

    // A large show is read for Play while the program answers; a stop while it is read starts
    // nothing and leaves the playing show as it was, and the next Play starts it whole.
    void aLargeShowIsReadForPlayWithStop() {
        constexpr int kRows = 30000;
        std::string text = "[Music]\r\n\r\n[Track1]\r\n";
        for (int r = 0; r < kRows; ++r) text += "f.ilf|" + std::to_string(1 + r % 5) + "|0\r\n";
        f_->Write("Sequence/zlarge.seq", text + "[Track2]\r\n[Track3]\r\n");
        W().FileListBox4->Refresh();
        W().FileListBox4->SelectName("show.seq");
        W().ToolButton2->click();
        QCOMPARE(PlayingShow.Track1.size(), size_t(1));
        W().FileListBox4->SelectName("zlarge.seq");

        bool asked = false;
        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] {
            ++turns;
            if (asked || !W().Work.Running()) return;
            W().Work.StopButton()->click();
            asked = true;
        });
        ticker.start();
        W().Label18->setText(QString());
        W().ToolButton2->click();
        ticker.stop();
        QVERIFY(asked);
        QVERIFY(turns > 0);
        QVERIFY(f_->Dialogs().Errors().isEmpty());
        QVERIFY(W().Label18->text() != QString("begin"));
        QVERIFY(!AnyTrackRunning());
        QCOMPARE(PlayingShow.Track1.size(), size_t(1));
        QCOMPARE(PlayingShow.Track1[0].FileName, std::string("s.sec"));

        W().ToolButton2->click();
        QCOMPARE(W().Label18->text(), QString("begin"));
        QCOMPARE(PlayingShow.Track1.size(), size_t(kRows));
        QVERIFY(PlayingShow.Track1.back().IlfFrames.SharesWith(PlayingShow.Track1.front().IlfFrames));
    }

    // Each toggle writes its own state into its flag: a Run menu entry its check mark, a tool
    // button its being down, whatever the other one shows.
    void eachToggleWritesItsOwnState() {
        struct Toggle {
            const char* name;
            QToolButton* button;
            QAction* entry;
            std::atomic<uint8_t>* flag;
        };
        const Toggle toggles[] = {{"Loop", W().ToolButton5, W().L1, &LoopPlay},
                                  {"Invert X", W().ToolButton9, W().H1, &InvertX},
                                  {"Invert Y", W().ToolButton3, W().V1, &InvertY},
                                  {"Pause", W().ToolButton10, W().MenuItem10, &PausePlay}};
        for (const Toggle& t : toggles) {
            t.flag->store(0);
            QVERIFY2(!t.entry->isChecked() && !t.button->isChecked(), t.name);
            t.button->click();  // down
            QCOMPARE(int(t.flag->load()), 1);
            QVERIFY2(!t.entry->isChecked(), t.name);  // the menu is not kept in step
            t.entry->trigger();  // ticked: on, and the button stays down
            QVERIFY2(t.entry->isChecked(), t.name);
            QVERIFY2(t.button->isChecked(), t.name);
            QCOMPARE(int(t.flag->load()), 1);
            t.entry->trigger();  // unticked: off
            QVERIFY2(!t.entry->isChecked(), t.name);
            QCOMPARE(int(t.flag->load()), 0);
            QVERIFY2(t.button->isChecked(), t.name);
            t.button->click();  // up: off
            QCOMPARE(int(t.flag->load()), 0);
            t.entry->trigger();  // ticked while the button is up: on
            QCOMPARE(int(t.flag->load()), 1);
            QVERIFY2(!t.button->isChecked(), t.name);
            t.entry->trigger();
            QCOMPARE(int(t.flag->load()), 0);
        }
    }

    void loopingShowStartsAgain() {
        W().L1->trigger();  // Run > Loop ticked
        QCOMPARE(int(LoopPlay.load()), 1);
        W().ToolButton2->click();
        QTRY_COMPARE_WITH_TIMEOUT(W().Label18->text(), QString("over"), 20000);
        // At its next tick the loop timer starts the show again.
        QTRY_COMPARE_WITH_TIMEOUT(W().Label18->text(), QString("begin"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(AnyTrackRunning(), 20000);
        W().L1->trigger();
        QCOMPARE(int(LoopPlay.load()), 0);
    }
};

QTEST_MAIN(ShowEditPlayTest)
#include "ShowEditPlayTest.moc"
