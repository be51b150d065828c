// Show Edit's documents through the window, with scripted answers: Save asks for a name once,
// Save As appends ".seq" to what is typed, New and Open name the show, Open commits only a
// whole file, typed names stay in the Sequence folder, and Save refuses cells that would not
// read back, keeping the old file, as a Save stopped before the writing does.
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/textformats/ShowFile.h"
#include "platform/gui/Silently.h"
#include "ShowEditFixture.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

constexpr const char* kFreshShow = "[Music]\r\n\r\n[Track1]\r\n|0|\r\n[Track2]\r\n|0|\r\n[Track3]\r\n|0|\r\n";
constexpr const char* kNewShow = "[Music]\r\n\r\n[Track1]\r\n|0|0\r\n[Track2]\r\n|0|0\r\n[Track3]\r\n|0|0\r\n";

// A cell typed in (the grid grown to that row first, with empty cells).
void TypeCell(ShowTrackGrid* grid, int row, int column, const QString& text) {
    if (row >= grid->RowCount()) {
        ShowTrackRows rows = grid->Rows();
        rows.resize(static_cast<size_t>(row) + 1);
        grid->SetRows(std::move(rows));
    }
    QVERIFY(grid->model()->setData(grid->model()->index(row, column), text));
}

}  // namespace

class ShowEditDocumentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ShowEditFixture> f_;
    TForm8& W() { return f_->W(); }
    ScriptedDialogs& D() { return f_->Dialogs(); }

    // A show of kLargeRows rows on each track, row r of track t being LargeRow(t, r).
    static constexpr int kLargeRows = 30000;
    static QString LargeRow(int t, int r) { return QString("s%1.sec|%2|%3").arg(t).arg(r).arg(r % 7); }
    void WriteLargeShow(const std::string& name) {
        QString text = "[Music]\r\nbig.mp3\r\n";
        for (int t = 0; t < 3; ++t) {
            text += QString("[Track%1]\r\n").arg(t + 1);
            for (int r = 0; r < kLargeRows; ++r) text += LargeRow(t, r) + "\r\n";
        }
        f_->Write("Sequence/" + name, text.toStdString());
        W().FileListBox4->Refresh();
        W().FileListBox4->SelectName(name);
    }

private slots:
    void init() {
        f_ = std::make_unique<ShowEditFixture>();
        f_->NewWindow();
        W().show();
        QVERIFY(QTest::qWaitForWindowExposed(&W()));
    }
    void cleanup() { f_.reset(); }

    void saveAsksForANameOnceThenWritesWithoutAsking() {
        D().AnswerInput(QString("abc"));
        W().BitBtn5->click();
        QCOMPARE(D().Records().size(), size_t(1));
        QCOMPARE(D().Records()[0].title, QString("Save show"));
        QCOMPARE(D().Records()[0].text, QString("show file name"));
        QCOMPARE(D().Records()[0].detail, QString());
        QCOMPARE(f_->Read("Sequence/abc.seq"), std::string(kFreshShow));
        QCOMPARE(W().suiEdit1->text(), QString("abc"));
        QCOMPARE(W().FileListBox4->Name(W().FileListBox4->ItemIndex()), std::string("abc.seq"));
        QCOMPARE(W().Label18->text(), QString("Save......"));

        TypeCell(W().SsuiStringGrid2, 0, 0, "X.SEC");
        W().T1->trigger();  // File > "&Save show"
        QCOMPARE(D().Records().size(), size_t(1));
        QCOMPARE(f_->Read("Sequence/abc.seq"),
                 std::string("[Music]\r\n\r\n[Track1]\r\n|0|\r\n[Track2]\r\nx.sec|0|\r\n[Track3]\r\n|0|\r\n"));

        // An empty answer on an unnamed show ends Save.
        f_->NewWindow();
        D().AnswerInput(QString("  "));
        W().BitBtn5->click();
        QCOMPARE(W().suiEdit1->text(), QString("NewSequence"));
        QCOMPARE(W().FileListBox4->Count(), 1);
    }

    void saveAsAppendsTheExtensionToWhatIsTyped() {
        D().AnswerInput(QString("abc.seq"));
        W().BitBtn16->click();
        QCOMPARE(D().Records().back().title, QString("save As"));
        QCOMPARE(D().Records().back().text, QString("show name"));
        QVERIFY(f_->Exists("Sequence/abc.seq.seq"));
        QVERIFY(!f_->Exists("Sequence/abc.seq"));
        QCOMPARE(W().suiEdit1->text(), QString("abc.seq"));
        QCOMPARE(W().Label18->text(), QString("Save As"));
        // Trimmed for the file, kept as typed in the name.
        D().AnswerInput(QString(" two "));
        W().A2->trigger();
        QVERIFY(f_->Exists("Sequence/two.seq"));
        QCOMPARE(W().suiEdit1->text(), QString(" two "));
        QCOMPARE(W().FileListBox4->Name(W().FileListBox4->ItemIndex()), std::string("two.seq"));
        D().AnswerInput(std::nullopt);
        W().BitBtn16->click();
        QCOMPARE(W().FileListBox4->Count(), 2);
    }

    void newNamesAShowWithoutWriting() {
        f_->Write("Sequence/abc.seq", "kept");
        W().FileListBox4->Refresh();
        SetTextSilently(W().suiEdit3, "Song.mp3");
        TypeCell(W().SsuiStringGrid1, 1, 0, "b.sec");
        // Typed with the extension, in any letter case: the show exists.
        D().AnswerInput(QString("ABC.SEQ"));
        W().BitBtn4->click();
        QCOMPARE(D().Records().back().title, QString("建立新序列"));
        QCOMPARE(D().Records().back().text, QString("新序列名"));
        QCOMPARE(W().Label18->text(), QString("show exit,false"));
        QCOMPARE(W().SsuiStringGrid1->RowCount(), 2);
        QCOMPARE(W().suiEdit1->text(), QString("NewSequence"));
        // Without it nothing matches: the grids are reset and the show is named.
        D().AnswerInput(QString("abc"));
        W().MenuItem5->trigger();
        QCOMPARE(W().Label18->text(), QString("create a new show....."));
        QCOMPARE(W().suiEdit1->text(), QString("abc"));
        for (int t = 0; t < 3; ++t) QCOMPARE(GridText(W().TrackGrid(t)), QString("|0|0"));
        QCOMPARE(f_->Read("Sequence/abc.seq"), std::string("kept"));
        // Save then replaces abc.seq without a question, with the music kept from before.
        W().BitBtn5->click();
        QCOMPARE(f_->Read("Sequence/abc.seq"),
                 std::string("[Music]\r\nSong.mp3\r\n[Track1]\r\n|0|0\r\n[Track2]\r\n|0|0\r\n[Track3]\r\n|0|0\r\n"));
        QCOMPARE(D().Records().size(), size_t(2));
        // A blank answer does nothing.
        D().AnswerInput(QString(" "));
        W().BitBtn4->click();
        QCOMPARE(W().suiEdit1->text(), QString("abc"));
    }

    void openCopiesTheFileIntoTheGrids() {
        f_->Write("Sequence/Show.SEQ",
                  "[Music]\r\nC:\\Music\\Song.MP3\r\n[Track1]\r\na.sec|100|0\r\nb.ilf|3|100\r\n[Track2]\r\n"
                  "[Track3]\r\nc.sec||\r\n");
        W().FileListBox4->Refresh();
        W().FileListBox4->SelectName("Show.SEQ");
        W().BitBtn17->click();
        QVERIFY(D().Errors().isEmpty());
        QCOMPARE(W().suiEdit1->text(), QString("Show"));
        QCOMPARE(W().suiEdit3->text(), QString("C:\\Music\\Song.MP3"));
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("a.sec|100|0;b.ilf|3|100"));
        QCOMPARE(W().SsuiStringGrid2->RowCount(), 0);
        QCOMPARE(GridText(W().SsuiStringGrid3), QString("c.sec|0|0"));
        QCOMPARE(W().EditedShow.Track1.size(), size_t(2));
        // Save rewrites the file it came from: an empty track is its tag alone.
        W().BitBtn5->click();
        QCOMPARE(f_->Read("Sequence/Show.SEQ"),
                 std::string("[Music]\r\nC:\\Music\\Song.MP3\r\n[Track1]\r\na.sec|100|0\r\nb.ilf|3|100\r\n[Track2]\r\n"
                             "[Track3]\r\nc.sec|0|0\r\n"));
        QVERIFY(!f_->Exists("Sequence/Show.seq"));
        QCOMPARE(W().FileListBox4->Count(), 1);

        // The show popup's "open", and a show that vanished after the listing: nothing.
        f_->Remove("Sequence/Show.SEQ");
        SetTextSilently(W().suiEdit1, "other");
        W().MenuItem1->trigger();
        QCOMPARE(W().suiEdit1->text(), QString("other"));
        QVERIFY(D().Errors().isEmpty());
    }

    void openCommitsOnlyAWholeFile() {
        SetTextSilently(W().suiEdit1, "mine");
        SetTextSilently(W().suiEdit3, "mine.mp3");
        TypeCell(W().SsuiStringGrid1, 0, 0, "kept.sec");
        W().EditedShow.MusicFile = "before";
        // Track 1 reads well; track 3 holds a time that is no integer.
        f_->Write("Sequence/bad.seq", "[Music]\r\nnew.mp3\r\n[Track1]\r\na.sec|1|0\r\n[Track2]\r\n[Track3]\r\nb.sec|x|0\r\n");
        W().FileListBox4->Refresh();
        W().FileListBox4->SelectName("bad.seq");
        W().ILDI1->trigger();
        QCOMPARE(D().Errors(), QStringList({"'x' is not a valid integer value"}));
        QCOMPARE(W().suiEdit1->text(), QString("mine"));
        QCOMPARE(W().suiEdit3->text(), QString("mine.mp3"));
        QCOMPARE(GridText(W().SsuiStringGrid1), QString("kept.sec|0|"));
        QCOMPARE(GridText(W().SsuiStringGrid3), QString("|0|"));
        QCOMPARE(W().EditedShow.MusicFile, std::string("before"));
    }

    // A show of many rows opens whole while the event loop goes on turning, and is saved whole.
    void aLargeShowOpensWholeWhileTheProgramAnswers() {
        WriteLargeShow("large.seq");
        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        ticker.start();
        W().BitBtn17->click();
        ticker.stop();
        QVERIFY(D().Errors().isEmpty());
        QVERIFY(turns > 0);
        QCOMPARE(W().suiEdit1->text(), QString("large"));
        QCOMPARE(W().suiEdit3->text(), QString("big.mp3"));
        for (int t = 0; t < 3; ++t) {
            const ShowTrackGrid* grid = W().TrackGrid(t);
            QCOMPARE(grid->RowCount(), kLargeRows);
            for (const int r : {0, kLargeRows / 2, kLargeRows - 1})
                QCOMPARE(RowText(grid, r).join('|'), LargeRow(t, r));
        }
        QCOMPARE(W().EditedShow.Track3.size(), size_t(kLargeRows));

        // Save writes it back byte for byte.
        const std::string file = f_->Read("Sequence/large.seq");
        f_->Write("Sequence/large.seq", "old");
        W().BitBtn5->click();
        QVERIFY(D().Errors().isEmpty());
        QCOMPARE(W().Label18->text(), QString("Save......"));
        QVERIFY(f_->Read("Sequence/large.seq") == file);
    }

    // Stopping the Open of a large show, while it is read or once it is read whole, leaves the
    // show being edited as it was; the next Open goes through. The job waits at the chosen
    // report until Stop has been pressed.
    void aStoppedOpenLeavesTheShowAsItWas() {
        WriteLargeShow("large.seq");
        struct Case {
            const char* name;
            std::function<bool(size_t done, size_t total)> holdAt;
        };
        const Case cases[] = {
            {"while reading", [](size_t done, size_t total) { return done > 0 && done < total; }},
            {"once read whole", [](size_t done, size_t total) { return done == total; }},
        };
        for (const Case& c : cases) {
            f_->NewWindow();
            W().FileListBox4->SelectName("large.seq");
            SetTextSilently(W().suiEdit1, "mine");
            SetTextSilently(W().suiEdit3, "mine.mp3");
            TypeCell(W().SsuiStringGrid1, 0, 0, "kept.sec");
            TypeCell(W().SsuiStringGrid2, 1, 2, "5");
            W().EditedShow.MusicFile = "before";
            const QString before[] = {GridText(W().SsuiStringGrid1), GridText(W().SsuiStringGrid2),
                                      GridText(W().SsuiStringGrid3)};
            QVERIFY2(StopsAtReport(W(), [this] { W().BitBtn17->click(); }, c.holdAt), c.name);
            QVERIFY(D().Errors().isEmpty());
            QCOMPARE(W().suiEdit1->text(), QString("mine"));
            QCOMPARE(W().suiEdit3->text(), QString("mine.mp3"));
            QCOMPARE(W().EditedShow.MusicFile, std::string("before"));
            for (int t = 0; t < 3; ++t) QCOMPARE(GridText(W().TrackGrid(t)), before[t]);

            W().BitBtn17->click();
            QCOMPARE(W().suiEdit1->text(), QString("large"));
            QCOMPARE(W().SsuiStringGrid3->RowCount(), kLargeRows);
        }
    }

    // Stopping the Save of a large show, while its bytes are built or once they are built whole
    // (before the writing), leaves the old file and says nothing was saved; the next Save goes
    // through. The job waits at the chosen report until Stop has been pressed.
    void aStoppedSaveKeepsTheOldFile() {
        WriteLargeShow("large.seq");
        W().BitBtn17->click();
        QCOMPARE(W().SsuiStringGrid3->RowCount(), kLargeRows);
        const std::string file = f_->Read("Sequence/large.seq");
        struct Case {
            const char* name;
            std::function<bool(size_t done, size_t total)> holdAt;
        };
        const Case cases[] = {
            {"while building", [](size_t done, size_t total) { return done > 0 && done < total; }},
            {"once built whole", [](size_t done, size_t total) { return done == total; }},
        };
        for (const Case& c : cases) {
            f_->Write("Sequence/large.seq", "old");
            W().Label18->setText("before");
            QVERIFY2(StopsAtReport(W(), [this] { W().BitBtn5->click(); }, c.holdAt), c.name);
            QVERIFY(D().Errors().isEmpty());
            QVERIFY2(f_->Read("Sequence/large.seq") == "old", c.name);
            for (const auto& e : std::filesystem::directory_iterator(f_->Path("Sequence")))
                QVERIFY2(e.path().filename() == "large.seq", e.path().c_str());
            QCOMPARE(W().Label18->text(), QString("before"));

            W().BitBtn5->click();
            QVERIFY2(f_->Read("Sequence/large.seq") == file, c.name);
            QCOMPARE(W().Label18->text(), QString("Save......"));
        }
    }

    void typedNamesNeverLeaveTheSequenceFolder() {
        const char* names[] = {"../escape", "..\\escape", "sub/escape", "/tmp/escape", ".."};
        for (const char* name : names) {
            D().AnswerInput(QString(name));
            W().BitBtn16->click();
            QCOMPARE(W().Label18->text(), QString("show name not allowed"));
            W().Label18->clear();
            D().AnswerInput(QString(name));
            W().BitBtn5->click();  // the unnamed show's Save asks too
            QCOMPARE(W().Label18->text(), QString("show name not allowed"));
            W().Label18->clear();
            D().AnswerInput(QString(name));
            W().BitBtn4->click();
            QCOMPARE(W().Label18->text(), QString("show name not allowed"));
            QCOMPARE(W().suiEdit1->text(), QString("NewSequence"));
        }
        QVERIFY(!f_->Exists("escape.seq"));
        QVERIFY(!f_->Exists("Sequence/sub"));
        QCOMPARE(W().FileListBox4->Count(), 0);
        QVERIFY(D().Errors().isEmpty());
    }

    void cellsAreWrittenLowerCasedAndMusicAsIs() {
        SetTextSilently(W().suiEdit3, "/Music Files/Song.MP3");
        TypeCell(W().SsuiStringGrid1, 0, 0, "Show1.SEC");
        TypeCell(W().SsuiStringGrid1, 0, 2, "10");
        TypeCell(W().SsuiStringGrid3, 1, 0, "LOOP.ILF");
        TypeCell(W().SsuiStringGrid3, 1, 1, "5");
        D().AnswerInput(QString("Caps"));
        W().BitBtn16->click();
        QCOMPARE(f_->Read("Sequence/Caps.seq"),
                 std::string("[Music]\r\n/Music Files/Song.MP3\r\n[Track1]\r\nshow1.sec|0|10\r\n[Track2]\r\n|0|\r\n"
                             "[Track3]\r\n|0|\r\nloop.ilf|5|\r\n"));
        TSequence back;
        ReadShowHeader(f_->Path("Sequence/Caps.seq"), back);
        QCOMPARE(back.Track3.at(1).FileName, std::string("loop.ilf"));
        QCOMPARE(back.Track3.at(1).Time, 5);
    }

    void saveRefusesCellsThatWouldNotReadBack() {
        f_->Write("Sequence/abc.seq", "kept");
        W().FileListBox4->Refresh();
        SetTextSilently(W().suiEdit1, "abc");
        W().Label18->setText("before");
        TypeCell(W().SsuiStringGrid2, 0, 1, "ten");
        W().BitBtn5->click();
        QCOMPARE(D().Errors().size(), qsizetype(1));
        QVERIFY(D().Errors()[0].contains("track 2 row 1 time"));
        QCOMPARE(f_->Read("Sequence/abc.seq"), std::string("kept"));
        QCOMPARE(W().Label18->text(), QString("before"));
        TypeCell(W().SsuiStringGrid2, 0, 1, "10");
        TypeCell(W().SsuiStringGrid2, 0, 0, "a|b.sec");
        W().BitBtn5->click();
        QCOMPARE(D().Errors().size(), qsizetype(2));
        QCOMPARE(f_->Read("Sequence/abc.seq"), std::string("kept"));
    }

    void newThenSaveWritesEightLines() {
        D().AnswerInput(QString("fresh"));
        W().BitBtn4->click();
        W().BitBtn5->click();
        QCOMPARE(f_->Read("Sequence/fresh.seq"), std::string(kNewShow));
    }
};

QTEST_MAIN(ShowEditDocumentTest)
#include "ShowEditDocumentTest.moc"
