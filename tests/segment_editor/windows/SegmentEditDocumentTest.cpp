// Segment Edit's document commands and play controls, driven through the window with
// scripted dialogs over a program folder made by the test: Open commits only a whole file,
// Save refuses what would not read back, typed names stay in the Section folder, the row
// commands, and a segment played to a simulated controller until "Play over.....".
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>
#include <thread>

#include "core/settings/SettingsFile.h"
#include "core/textformats/PointString.h"
#include "core/textformats/SectionFile.h"
#include "output/chain/ChainSettings.h"
#include "output/chain/ChannelLevels.h"
#include "output/chain/PointChain.h"
#include "output/chain/PreviewLine.h"
#include "output/play/DeviceTargets.h"
#include "output/play/MusicPlayer.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayWorkers.h"
#include "output/play/PlayState.h"
#include "output/windows/MainWindow.h"
#include "output/windows/TForm13.h"
#include "platform/FileIO.h"
#include "platform/gui/ScriptedDialogs.h"
#include "segment_editor/SegmentEditState.h"
#include "segment_editor/SegmentPlayers.h"
#include "segment_editor/windows/TForm5.h"
#include "support/MainWindowStub.h"
#include "support/NeutralOutput.h"
#include "support/SimulatedDevices.h"

using namespace vantoro;

namespace {

QStringList Row(TForm5& w, int row) {
    QStringList cells;
    const std::vector<SegmentGridRow> rows = w.GridRows();
    for (const std::string& c : rows.at(static_cast<size_t>(row - 1))) cells << QString::fromStdString(c);
    return cells;
}

void Fill(TForm5& w, const std::vector<SegmentGridRow>& rows) { w.SetGridRows(rows); }

}  // namespace

class SegmentEditDocumentTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::string root_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<DialogsOverride> override_;
    std::unique_ptr<TForm5> window_;

    TForm5& W() { return *window_; }

    // The play a Play here follows: one whose worker has nothing to play and ends at once.
    static TickedPlay FollowAPlay() {
        const std::optional<PlayTicket> ticket = Players().BeginPlay();
        if (!ticket) return {};
        mythread& worker = Players().CreatePlayThread(*ticket);
        TickedPlay ticked = Players().StartFrameTicks(worker, FrameTick, std::chrono::milliseconds(100));
        Players().Resume(worker);
        return ticked;
    }
    std::string Section(const std::string& name) { return root_ + "Section/" + name; }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        root_ = folder_.path().toStdString() + "/";
        for (const char* sub : {"Effect", "Section", "Music"}) QVERIFY(QDir(folder_.path()).mkpath(sub));
        Form15 = new test::MainWindowStub;
        Form15->ProgramFolder = root_;
        Form15->Memo2->Lines = DefaultSettingsLines();
        override_ = std::make_unique<DialogsOverride>(dialogs_);
    }

    void init() {
        dialogs_.Clear();
        window_ = std::make_unique<TForm5>();
        Form5 = window_.get();
        W().FormCreate();
    }

    void cleanup() {
        Players().StopAll();
        window_.reset();
        Form5 = nullptr;
    }

    void cleanupTestCase() {
        override_.reset();
        delete Form15;
        Form15 = nullptr;
    }

    void saveAsThenOpenGivesTheSameDocument() {
        Fill(W(), {{"1", "10", "Spin", "257"}, {"2", "20", "null", "3"}});
        W().FrameStrings = StringList({"", "1,2,0,3,0,128|", "5,6,2,1,0,129|"});
        W().ListBox1->addItem("Spin");
        W().EffectSteps = {StringList({"ro:128,128,150", "co:255"})};
        dialogs_.AnswerSaveFile(QString::fromStdString(Section("trip")));
        W().BitBtn16->click();
        QCOMPARE(W().Label18->text(), QString("Save As"));
        QCOMPARE(W().suiEdit1->text(), QString("trip.sec"));

        std::vector<TSectionRecord> core;
        ReadSectionFile(Section("trip.sec"), core);
        QCOMPARE(core.size(), size_t(2));
        QCOMPARE(core[0].EffectName, std::string("Spin"));
        QCOMPARE(core[1].FrameDrawing->size(), size_t(1));

        init();
        dialogs_.AnswerOpenFile(QString::fromStdString(Section("trip.sec")));
        W().BitBtn17->click();
        QVERIFY(dialogs_.Errors().isEmpty());
        QCOMPARE(Row(W(), 1), QStringList({"1", "10", "Spin", "257"}));
        QCOMPARE(Row(W(), 2), QStringList({"2", "20", "null", "3"}));
        QCOMPARE(W().FrameStrings.Lines(), (std::vector<std::string>{"", "1,2,0,3,0,128|", "5,6,2,1,0,129|"}));
        QCOMPARE(W().ListBox1->count(), 1);
        QCOMPARE(W().EffectSteps.at(0).Lines(), (std::vector<std::string>{"ro:128,128,150", "co:255"}));
        QCOMPARE(W().SegmentPath, Section("trip.sec"));
    }

    void aFailedOpenLeavesTheDocumentAsItWas() {
        Fill(W(), {{"1", "7", "e", "0"}});
        W().FrameStrings = StringList({"", "a|"});
        W().ListBox1->addItem("e");
        W().EffectSteps = {StringList({"hb:1"})};
        W().SegmentPath = "kept";
        const struct {
            const char* name;
            const char* bytes;
        } bad[] = {{"time.sec", "[SectionContent]\r\n1|x|e|0|\r\n[DrawingList]\r\nDrawingName=0\r\n\r\n"},
                   {"key.sec", "[SectionContent]\r\n1|1|e|0|\r\n[DrawingList]\r\nDrawingName=-3\r\n\r\n[EffectList]\r\n"},
                   {"huge.sec", "[SectionContent]\r\n[DrawingList]\r\nDrawingName=2000000000\r\nx\r\n"},
                   {"last.sec", "[SectionContent]\r\n[DrawingList]\r\nDrawingName=0\r\n"}};
        for (const auto& b : bad) {
            WriteFileAtomic(Section(b.name), b.bytes);
            dialogs_.AnswerOpenFile(QString::fromStdString(Section(b.name)));
            W().BitBtn17->click();
        }
        dialogs_.AnswerOpenFile(QString::fromStdString(Section("missing.sec")));
        W().BitBtn17->click();
        QCOMPARE(dialogs_.Errors().size(), 5);
        QCOMPARE(W().suiEdit1->text(), QString("NewSection"));
        QCOMPARE(W().SegmentPath, std::string("kept"));
        QCOMPARE(W().suiStringGrid1->rowCount(), 1);
        QCOMPARE(Row(W(), 1), QStringList({"1", "7", "e", "0"}));
        QCOMPARE(W().FrameStrings.Lines(), (std::vector<std::string>{"", "a|"}));
        QCOMPARE(W().ListBox1->count(), 1);
        QCOMPARE(W().EffectSteps.size(), size_t(1));
    }

    void aFileWithoutEffectListKeepsItsFrames() {
        WriteFileAtomic(Section("noeff.sec"), "[SectionContent]\r\n1|5|null|0|\r\n[DrawingList]\r\nDrawingName=0\r\n"
                                              "\r\nDrawingName=1\r\n1,2,0,3,0,128|\r\n");
        dialogs_.AnswerOpenFile(QString::fromStdString(Section("noeff.sec")));
        W().BitBtn17->click();
        QCOMPARE(W().FrameStrings.Lines(), (std::vector<std::string>{"", "1,2,0,3,0,128|"}));
    }

    void saveRefusesCellsThatWouldNotReadBack() {
        WriteFileAtomic(Section("old.sec"), "old");
        W().SegmentPath = Section("old.sec");
        W().suiEdit1->setText("old.sec");
        for (const SegmentGridRow& row : std::vector<SegmentGridRow>{
                 {"1", "ten", "e", "0"}, {"1", "1", "a|b", "0"}, {"1", "1", "e", "2.5"}, {"1\n2", "1", "e", "0"}}) {
            Fill(W(), {row});
            W().Label18->setText("-");
            W().BitBtn5->click();
            QCOMPARE(W().Label18->text(), QString("-"));
        }
        QCOMPARE(dialogs_.Errors().size(), 4);
        QVERIFY(dialogs_.Errors().at(0).contains("not an integer"));
        QCOMPARE(ReadWholeFile(Section("old.sec")), std::string("old"));
    }

    // A frame whose line Open would take for the tag ending the frames is refused by Save and
    // Save As alike: nothing is written, and the document keeps its name and path.
    void saveAndSaveAsRefuseAFrameTheReadersWouldMisread() {
        WriteFileAtomic(Section("old.sec"), "old");
        W().SegmentPath = Section("old.sec");
        W().suiEdit1->setText("old.sec");
        Fill(W(), {{"1", "5", "null", "0"}, {"2", "5", "null", "0"}});
        W().FrameStrings = StringList({"", "1,2,0,3,0,128|", "[EffectList]"});
        W().Label18->setText("-");
        W().BitBtn5->click();
        dialogs_.AnswerSaveFile(QString::fromStdString(Section("new")));
        W().BitBtn16->click();
        QCOMPARE(dialogs_.Errors().size(), 2);
        for (const QString& error : dialogs_.Errors())
            QVERIFY2(error.contains("segment not saved: frame 2 would be read as the tag \"[EffectList]\""),
                     qPrintable(error));
        QCOMPARE(W().Label18->text(), QString("-"));
        QCOMPARE(W().suiEdit1->text(), QString("old.sec"));
        QCOMPARE(W().SegmentPath, Section("old.sec"));
        QCOMPARE(ReadWholeFile(Section("old.sec")), std::string("old"));
        QVERIFY(!QFile::exists(QString::fromStdString(Section("new.sec"))));

        // Once the frame is a picture again, what Save As writes opens as it was.
        W().FrameStrings.Set(2, "5,6,2,1,0,129|");
        dialogs_.AnswerSaveFile(QString::fromStdString(Section("new")));
        W().BitBtn16->click();
        QCOMPARE(W().Label18->text(), QString("Save As"));
        init();
        dialogs_.AnswerOpenFile(QString::fromStdString(Section("new.sec")));
        W().BitBtn17->click();
        QVERIFY(dialogs_.Errors().isEmpty());
        QCOMPARE(W().FrameStrings.Lines(), (std::vector<std::string>{"", "1,2,0,3,0,128|", "5,6,2,1,0,129|"}));
        QCOMPARE(W().suiStringGrid1->rowCount(), 2);
    }

    void saveOfAnUnnamedSegmentAsksBeforeReplacing() {
        WriteFileAtomic(Section("there.sec"), "old");
        dialogs_.AnswerSaveFile(QString::fromStdString(Section("there")));
        dialogs_.AnswerYesNo(kAnswerNo);
        W().BitBtn5->click();
        QCOMPARE(ReadWholeFile(Section("there.sec")), std::string("old"));
        QCOMPARE(W().suiEdit1->text(), QString("NewSection"));
        QCOMPARE(dialogs_.RecordsOf(ScriptedDialogs::Kind::YesNo).at(0).text, QString("片段已存在,你要替换吗?"));
        dialogs_.AnswerSaveFile(QString::fromStdString(Section("there")));
        dialogs_.AnswerYesNo(kAnswerYes);
        W().BitBtn5->click();
        QCOMPARE(W().Label18->text(), QString("save"));
        // Named now: the next Save writes at once.
        W().BitBtn5->click();
        QVERIFY(dialogs_.AllAnswersUsed());
        QCOMPARE(dialogs_.Unanswered(), 0);
    }

    void newKeepsTypedNamesInTheSectionFolder() {
        for (const char* name : {"../escape", "a/b", ".."}) {
            dialogs_.AnswerInput(QString(name));
            W().BitBtn4->click();
            QVERIFY(W().SegmentPath.empty());
            QCOMPARE(W().suiEdit1->text(), QString("NewSection"));
        }
        QVERIFY(!QFile::exists(QString::fromStdString(root_ + "escape.sec")));
        WriteFileAtomic(Section("taken.sec"), "x");
        dialogs_.AnswerInput(QString("taken"));
        W().BitBtn4->click();
        QCOMPARE(W().Label18->text(), QString("segment exit,new false"));
        dialogs_.AnswerInput(QString("fresh"));
        W().BitBtn4->click();
        QCOMPARE(W().Label18->text(), QString("create new segment"));
        QCOMPARE(W().suiEdit1->text(), QString("fresh.sec"));
        QCOMPARE(W().SegmentPath, Section("fresh.sec"));
        QCOMPARE(Row(W(), 1), QStringList({"", "0", "", "0"}));
    }

    void rowCommands() {
        W().FrameStrings = StringList({"", "1,1,0,1,0,128|", "2,2,0,1,0,128|"});
        W().SelectedCell = 1;
        W().suiEdit2->setText("30");
        W().suiButton2->click();  // fills the fresh row
        QCOMPARE(W().suiStringGrid1->rowCount(), 1);
        QCOMPARE(Row(W(), 1), QStringList({"1", "30", "null", "257"}));
        W().SelectedCell = 2;
        W().suiButton2->click();
        QCOMPARE(Row(W(), 2), QStringList({"2", "30", "null", "257"}));
        W().suiStringGrid1->setCurrentCell(0, 0);
        QCOMPARE(W().SelectedCell, 1);  // the row's frame became the selected one
        W().SelectedCell = 2;
        W().suiButton7->click();  // insert at the cursor
        QCOMPARE(W().Label18->text(), QString("insert"));
        QCOMPARE(W().suiStringGrid1->rowCount(), 3);
        QCOMPARE(Row(W(), 1), QStringList({"2", "30", "null", "257"}));
        QCOMPARE(Row(W(), 2), QStringList({"1", "30", "null", "257"}));
        W().suiStringGrid1->setCurrentCell(1, 0);
        W().suiButton3->click();  // Up
        QCOMPARE(Row(W(), 1), QStringList({"1", "30", "null", "257"}));
        QCOMPARE(W().suiStringGrid1->currentRow(), 0);
        W().suiButton3->click();  // Up on row 1 does nothing
        QCOMPARE(Row(W(), 1), QStringList({"1", "30", "null", "257"}));
        W().BitBtn2->click();  // remove row 1
        QCOMPARE(W().Label18->text(), QString("remove a line"));
        QCOMPARE(W().suiStringGrid1->rowCount(), 2);
        // A typed negative NUM is an error when the row is selected, not an index out of range.
        W().SetGridRows({{"-1", "1", "null", "0"}, {"45", "1", "null", "0"}});
        W().suiStringGrid1->setCurrentCell(0, 1);
        QCOMPARE(dialogs_.Errors().size(), 1);
        W().suiStringGrid1->setCurrentCell(1, 1);
        // Frame 45 lies beyond this three-entry list: the page shown is the last one the page
        // buttons reach.
        QCOMPARE(W().CurrentPage, 1);
        QCOMPARE(W().SelectedCell, 5);
        QVERIFY(W().CurrentDrawing.empty());
        QCOMPARE(dialogs_.Errors().size(), 1);
    }

    void aRowDraggedWithTheMouseMovesThere() {
        W().show();
        Fill(W(), {{"1", "1", "a", "0"}, {"2", "2", "b", "0"}, {"3", "3", "c", "0"}});
        QWidget* viewport = W().suiStringGrid1->viewport();
        const auto at = [&](int row) {
            return QPointF(W().suiStringGrid1->columnViewportPosition(1) + 5,
                           W().suiStringGrid1->rowViewportPosition(row) + 5);
        };
        const auto send = [&](QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at(row), viewport->mapToGlobal(at(row)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(Row(W(), 1), QStringList({"2", "2", "b", "0"}));
        QCOMPARE(Row(W(), 2), QStringList({"3", "3", "c", "0"}));
        QCOMPARE(Row(W(), 3), QStringList({"1", "1", "a", "0"}));
        QCOMPARE(W().suiStringGrid1->currentRow(), 2);
        // A click without moving leaves the rows where they are.
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 0, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(Row(W(), 1), QStringList({"2", "2", "b", "0"}));
    }

    // A segment of two rows plays row after row until "Play over.....": to the controller, the
    // header and then the frames of the first row and of the second, none of the first after
    // the second; with no controller to send to (an empty controller folder), the rows go by
    // all the same, the preview following them. The frame ticks stop with the play.
    void segmentPlaysRowAfterRowUntilPlayOver() {
        auto setting = std::make_unique<TForm13>();
        Form13 = setting.get();
        const auto noSettingWindow = qScopeGuard([] { Form13 = nullptr; });
        for (const bool controller : {true, false}) {
            const QString trace = controller ? "controller" : "no controller";
            test::SimulatedDevices devices;
            if (controller) devices.AddController(0);
            test::UseNeutralOutput("ezusb-0");
            LoopPlay.store(0);
            PausePlay.store(0);
            W().FrameStrings = StringList({"", "10,20,0,3,0,128|", "200,40,0,5,0,1|90,60,0,5,0,128|"});
            Fill(W(), {{"1", "10", "null", "257"}, {"2", "20", "null", "257"}});
            W().suiEdit3->setText("");
            W().suiEdit1->setText("two rows");
            W().ToolButton1->click();
            QCOMPARE(W().Label18->text(), QString("segment playing..."));
            QCOMPARE(MusicProcess, ProcessHandle(0));
            QVERIFY2(Players().FrameTicksRunning(), qPrintable(trace));
            QTRY_COMPARE_WITH_TIMEOUT(W().Label18->text(), QString("Play over....."), 20000);
            QVERIFY2(!Players().FrameTicksRunning(), qPrintable(trace));
            QCOMPARE(FrameTick.load(), uint8_t(0));
            // The preview showed the second row's frame, with its number and point count.
            QCOMPARE(W().PreviewNumber, 2);
            QCOMPARE(W().PreviewText.Count(), 1);
            QCOMPARE(setting->Label46->text(), QString("2"));
            QCOMPARE(setting->Label50->text(), QString("two rows"));
            if (!controller) continue;

            const auto frameOf = [](const TDrawing& drawing) {
                PointChain chain;
                chain.BeginPass(ReadChainSettings(false, false), 0);
                for (const TDrawObject& o : drawing)
                    for (const TPointRecord& p : o) chain.Run(p, kColorModeAuto, 0);
                return std::vector<uint8_t>(chain.Frame().Data(), chain.Frame().Data() + chain.Frame().Length());
            };
            const auto first = frameOf(PointStringToDrawing(W().FrameStrings[1]));
            const auto second = frameOf(PointStringToDrawing(W().FrameStrings[2]));
            const auto writes = devices.Writes(0);
            QVERIFY(!writes.empty());
            QCOMPARE(writes[0], (std::vector<uint8_t>{7, 30}));
            int firstSent = 0, secondSent = 0;
            for (size_t i = 1; i < writes.size(); ++i) {
                if (writes[i].empty()) continue;
                if (writes[i] == first) {
                    QVERIFY2(secondSent == 0, "a frame of the first row after the second's");
                    ++firstSent;
                } else {
                    QCOMPARE(writes[i], second);
                    ++secondSent;
                }
            }
            QVERIFY(firstSent > 0 && secondSent > 0);
        }
        SetMasterDeviceName("");
    }

    // The preview takes every frame at once and paints the one taken last: the first at once,
    // one taken within the paint period when the period is over. Lit points are reached by
    // lines, blanked ones get a dot, in the colour of their palette index, mirrored as the
    // laser draws them, with the row number in the corner.
    void thePreviewPaintsTheFrameTakenLastAtMostOncePerPeriod() {
        auto setting = std::make_unique<TForm13>();
        Form13 = setting.get();
        const auto noSettingWindow = qScopeGuard([] { Form13 = nullptr; });
        test::UseNeutralOutput("");
        SegmentPreviewKind.store(0);
        PlayActive.store(0);
        PreviewFrameIndex.store(4);
        const uint32_t c = PreviewPenColor(ChannelLevelStage(3, ReadChainSettings(false, false).Levels));
        const QColor pen(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
        QVERIFY(pen != QColor(Qt::black));
        const auto shown = [&](int x, int y) { return setting->PreviewBitmap.pixelColor(x, y); };

        std::string first, second;
        AppendPreviewPoint(first, 200, 200, 0, 3, false);  // a line from the corner to (55, 55)
        AppendPreviewPoint(first, 100, 100, 0, 3, true);   // a dot at (155, 155)
        AppendPreviewPoint(second, 0, 255, 0, 3, false);   // a line along the top row
        W().FollowedPlay = FollowAPlay();  // as a Play here would have set it
        SegmentPreviewText = StringList({first});
        RaisePreviewDirty();
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        W().Timer2Timer();
        QVERIFY(!PreviewDirtyRaised());
        QCOMPARE(shown(30, 30), pen);
        QCOMPARE(shown(55, 55), pen);
        QCOMPARE(shown(155, 155), pen);
        QCOMPARE(shown(154, 154), pen);
        QCOMPARE(shown(100, 30), QColor(Qt::black));
        QCOMPARE(shown(128, 0), QColor(Qt::black));
        bool number = false;  // "5" in white
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) number = number || qGray(shown(x, y).rgb()) > 200;
        QVERIFY(number);

        SegmentPreviewText = StringList({second});
        RaisePreviewDirty();
        W().Timer2Timer();
        QVERIFY(!PreviewDirtyRaised());  // taken at once
        QCOMPARE(W().PreviewText.Lines(), std::vector<std::string>{second});
        // Painted later, unless this slow machine is already past the paint period.
        if (sinceFirst.elapsed() < 40) QCOMPARE(shown(128, 0), QColor(Qt::black));
        QTRY_COMPARE_WITH_TIMEOUT(shown(128, 0), pen, 20000);
        QCOMPARE(shown(30, 30), QColor(Qt::black));
    }

    // A picture drawn from what the Setting window already shows (the same text, row number
    // and pens, and the very picture still there) is neither drawn nor shown again; a new row
    // number, new levels or another play's picture in between are drawn again.
    void aPictureLikeTheOneShownIsNotDrawnAgain() {
        auto setting = std::make_unique<TForm13>();
        Form13 = setting.get();
        const auto noSettingWindow = qScopeGuard([] { Form13 = nullptr; });
        test::UseNeutralOutput("");
        SegmentPreviewKind.store(0);
        PlayActive.store(0);
        PreviewFrameIndex.store(4);
        std::string text;
        AppendPreviewPoint(text, 200, 200, 0, 3, false);
        W().FollowedPlay = FollowAPlay();
        const auto take = [&] {  // the frame published again, taken, and its paint due
            SegmentPreviewText = StringList({text});
            RaisePreviewDirty();
            W().Timer2Timer();
            QVERIFY(!PreviewDirtyRaised());
            W().PaintPreview();
        };
        const auto shown = [&] { return setting->Image2->pixmap().cacheKey(); };
        take();
        const QImage first = setting->PreviewBitmap.copy();
        qint64 last = shown();
        take();
        QCOMPARE(shown(), last);  // not shown again

        PreviewFrameIndex.store(5);
        take();
        QVERIFY(shown() != last);
        QVERIFY(setting->PreviewBitmap != first);  // the new number
        last = shown();

        OutputSettings.RedDepth.store(50);
        const auto fullLevels = qScopeGuard([] { OutputSettings.RedDepth.store(100); });
        take();
        QVERIFY(shown() != last);
        last = shown();
        take();
        QCOMPARE(shown(), last);

        QImage other(256, 256, QImage::Format_RGB32);
        other.fill(Qt::white);
        setting->ShowPreview(other);  // another play's picture
        take();
        QVERIFY(shown() != last);
        QCOMPARE(setting->PreviewBitmap, W().PreviewBitmap);
    }

    // Between frames the preview waits for the player's news instead of polling: while the play
    // has nothing new its timer does not run, and the end of the play (here a Stop) still
    // wakes it, so the end text shows and the frame ticks stop. Both plays, with players that
    // publish one frame and then play on without news.
    void thePreviewRunsOnlyOnNewsAndSeesTheEnd_data() {
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<QString>("over");
        QTest::newRow("segment") << false << "Play over.....";
        QTest::newRow("drawing") << true << "play over.....";
    }
    void thePreviewRunsOnlyOnNewsAndSeesTheEnd() {
        QFETCH(bool, drawing);
        QFETCH(QString, over);
        test::UseNeutralOutput("");
        const auto players = qScopeGuard([] {
            Players().StopAll();
            RegisterSegmentPlayers();
        });
        RegisterPlayJob(drawing ? PlayJobCode::SegmentDrawing : PlayJobCode::Segment, [](const PlayJobContext&) {
            SegmentPreviewText = StringList({"one frame"});
            RaisePreviewDirty();
            while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        W().FrameStrings = StringList({"", "10,20,0,3,0,128|"});
        Fill(W(), {{"1", "10", "null", "257"}});
        W().suiStringGrid1->setCurrentCell(0, 0);  // frame 1 selected for the drawing play
        W().suiEdit3->setText("");
        int runs = 0;
        connect(W().Timer2, &QTimer::timeout, &W(), [&] { ++runs; });
        if (drawing)
            W().N2->trigger();
        else
            W().ToolButton1->click();
        QTRY_COMPARE_WITH_TIMEOUT(W().PreviewText.Lines(), std::vector<std::string>{"one frame"}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(W().PreviewWait->Waiting() && !W().Timer2->isActive(), 20000);
        const int taken = runs;
        QTest::qWait(300);
        QCOMPARE(runs, taken);  // nothing new: the preview did not run
        QVERIFY(!W().Timer2->isActive());
        QVERIFY(W().Label18->text() != over);
        W().ToolButton8->click();
        QTRY_COMPARE_WITH_TIMEOUT(W().Label18->text(), over, 20000);
        QVERIFY(!W().PreviewWait->Waiting());
        QVERIFY(!Players().FrameTicksRunning());
    }

    // Each frame either player publishes wakes the preview, which takes it: a play of a frame
    // that repeats goes on reaching the preview, frame after frame, until stopped.
    void eachPublishedFrameWakesThePreview_data() {
        QTest::addColumn<bool>("drawing");
        QTest::newRow("segment") << false;
        QTest::newRow("drawing") << true;
    }
    void eachPublishedFrameWakesThePreview() {
        QFETCH(bool, drawing);
        test::UseNeutralOutput("");
        LoopPlay.store(1);
        PausePlay.store(0);
        const auto noLoop = qScopeGuard([] { LoopPlay.store(0); });
        W().FrameStrings = StringList({"", "10,20,0,3,0,128|"});
        Fill(W(), {{"1", "100000", "null", "257"}});
        W().suiStringGrid1->setCurrentCell(0, 0);
        W().suiEdit3->setText("");
        int runs = 0;  // after the first, each run was woken by news
        connect(W().Timer2, &QTimer::timeout, &W(), [&] { ++runs; });
        if (drawing)
            W().N2->trigger();
        else
            W().ToolButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(runs >= 10, 20000);
        QCOMPARE(W().PreviewText.Count(), 1);
        W().ToolButton8->click();
        QTRY_VERIFY_WITH_TIMEOUT(!W().PreviewWait->Waiting() && !W().Timer2->isActive(), 20000);
    }

    // Once another play has begun, Segment Edit's timers stop following: its end text shows,
    // its tick stops, and the new play's frames are left to their own window.
    void anotherPlayEndsTheFollowingWithoutTakingItsFrames() {
        test::SimulatedDevices devices;
        devices.AddController(0);
        SetMasterDeviceName("ezusb-0");
        LoopPlay.store(1);
        W().FrameStrings = StringList({"", "10,20,0,3,0,128|"});
        Fill(W(), {{"1", "10", "null", "257"}});
        W().suiEdit3->setText("");
        W().ToolButton1->click();
        QTRY_VERIFY(W().PreviewFollowing);
        // Another window's Play: ours is stopped and joined, theirs runs until stopped.
        RegisterPlayJob(PlayJobCode::QuickDrawing, [](const PlayJobContext&) {
            while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        const auto unregister = qScopeGuard([] {
            Players().StopAll();
            RegisterPlayJob(PlayJobCode::QuickDrawing, {});
        });
        const std::optional<PlayTicket> ticket = Players().BeginPlay();
        QVERIFY(ticket);
        LoopPlay.store(0);
        mythread& theirs = Players().CreatePlayThread(*ticket);
        theirs.PlayJob = PlayJobCode::QuickDrawing;
        QVERIFY(Players().Resume(theirs));
        QTRY_COMPARE(PlayActive.load(), uint8_t(1));
        SegmentPreviewText = StringList({"theirs"});
        RaisePreviewDirty();
        W().Timer2Timer();
        QCOMPARE(W().Label18->text(), QString("Play over....."));
        QVERIFY(!W().Timer2->isActive());
        QVERIFY(!W().FollowedPlay.Current());
        QVERIFY(!Players().FrameTicksRunning());  // ours stopped with our play; theirs has none
        QVERIFY(PreviewDirtyRaised());
        QVERIFY(W().PreviewText.Lines() != std::vector<std::string>{"theirs"});
        ClearPreviewDirty();
        SetMasterDeviceName("");
    }

    // A row whose NUM lies past the frame list, however far, plays the empty picture for its
    // Time, and selecting it shows no frame; neither is an error.
    void aRowPastTheFrameListPlaysTheEmptyPicture() {
        test::SimulatedDevices devices;
        devices.AddController(0);
        SetMasterDeviceName("ezusb-0");
        LoopPlay.store(0);
        PausePlay.store(0);
        W().FrameStrings = StringList({"", "10,20,0,3,0,128|"});
        Fill(W(), {{"1", "3", "null", "257"}, {"2000000000", "3", "null", "257"}, {"5", "3", "null", "257"}});
        W().suiEdit3->setText("");
        W().ToolButton1->click();
        QVERIFY(dialogs_.Errors().isEmpty());
        QCOMPARE(W().Label18->text(), QString("segment playing..."));
        QCOMPARE(SectionPlayList.size(), size_t(3));
        QCOMPARE(SectionPlayList[0].FrameDrawing->size(), size_t(1));
        QVERIFY(SectionPlayList[1].FrameDrawing->empty());
        QVERIFY(SectionPlayList[2].FrameDrawing->empty());
        QTRY_COMPARE_WITH_TIMEOUT(W().Label18->text(), QString("Play over....."), 20000);
        QCOMPARE(PreviewFrameIndex.load(), 2);  // every row was played
        W().suiStringGrid1->setCurrentCell(1, 0);
        QVERIFY(dialogs_.Errors().isEmpty());
        QVERIFY(W().CurrentDrawing.empty());
        SetMasterDeviceName("");
    }

    void aBadCellStopsThePlayBeforeAnythingStarts() {
        Fill(W(), {{"1", "x", "null", "0"}});
        W().ToolButton1->click();
        QCOMPARE(dialogs_.Errors().size(), 1);
        QVERIFY(!Players().FrameTicksRunning());
        QVERIFY(!Players().Running());
    }
};

QTEST_MAIN(SegmentEditDocumentTest)
#include "SegmentEditDocumentTest.moc"
