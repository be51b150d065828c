// Show Edit playing a three-track show of 1,000-point frames on three simulated controllers,
// with every window of the program created (offscreen) and Show Edit's own Play: the play
// controller's frame ticks, the three track workers, the preview timer drawing the tracks into
// Show Edit, the Setting window and Quick play, and the loop timer. BM_ShowWindowPlay gives the
// process CPU time over the whole show in percent of one core, the show's wall-clock length
// and the length its rows give at the 5 ms tick. BM_ShowProgramIdleCpu measures the same
// program with nothing playing: what the show adds is the difference.
//
// A track counts a raised tick once at its next stage, so while a controller takes longer
// than a tick to scan one frame, ticks merge and the track's clock steps once per frame: a
// 1,000-point frame takes 18 ms at the segment rows' speed byte 21 and 17 ms at the frame
// lists' 0, which makes wall_s some 3.6 times rows_s here.
//
// BM_ShowOpen and BM_ShowPlayStart time Show Edit's Open (until the grids hold every row) and
// Play (until the tracks have started) of shows of 1,000 (the reference), 100,000 and
// 1,000,000 rows, and the longest time the event loop went without turning meanwhile.
// BM_ShowEditCommand does the same for Open, a stopped Open, New, Save and the row commands
// while the grids hold 1,000 or 1,000,000 rows, and for Open and New while each track holds
// 1,000 or 1,000,000 rows of 40-byte names that an Open put there (OpenOver: Open of a show
// as large over one as large).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "WindowBenchSupport.h"
#include "app/AllWindows.h"
#include "core/settings/OutputSettings.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "output/windows/MainWindow.h"
#include "platform/Disposer.h"
#include "platform/gui/ScriptedDialogs.h"
#include "show_editor/windows/TForm8.h"

namespace {

namespace fs = std::filesystem;
using namespace vantoro;

constexpr int kShowTicks = 800;  // 4 s at 5 ms
constexpr int kPoints = 1000;

// A circle of kPoints points in one object, as a point string.
std::string CircleText(int radius) {
    std::string text;
    for (int i = 0; i < kPoints; ++i) {
        const int x = 128 + static_cast<int>(radius * std::cos(i * 6.283 / kPoints));
        const int y = 128 + static_cast<int>(radius * std::sin(i * 6.283 / kPoints));
        const int status = i == 0 ? 1 : i + 1 == kPoints ? 128 : 0;
        text += std::to_string(x) + "," + std::to_string(y) + ",0," + std::to_string(1 + i % 200) + ",0," +
                std::to_string(status) + "|";
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The program with its windows and, in its library, a show of one segment row (four rows of
// circles) on track 1 and one frame-list row (two circles, each held 2 ticks) on tracks 2 and 3.
struct Program {
    std::string folder = vantoro::bench::MakeProgramFolder("vantoro-bench-show");

    Program() {
        bench::ControllerForTheRun(3);
        std::string segment = "[SectionContent]\r\n";
        for (int k = 1; k <= 4; ++k) segment += std::to_string(k) + "|" + std::to_string(kShowTicks / 4) + "|null|257|\r\n";
        segment += "[DrawingList]\r\n";
        for (int k = 1; k <= 4; ++k) segment += "DrawingName=" + std::to_string(k) + "\r\n" + CircleText(40 + 20 * k) + "\r\n";
        segment += "[EffectList]\r\n";
        WriteFile(folder + "Section/s.sec", segment);
        WriteFile(folder + "Frames/f.ilf", "[DrawingList]\r\nDrawingName=0\r\n" + CircleText(60) +
                                               "\r\nDrawingName=1\r\n" + CircleText(90) + "\r\n");
        WriteFile(folder + "Sequence/show.seq", "[Music]\r\n\r\n[Track1]\r\ns.sec|" + std::to_string(kShowTicks) +
                                                    "|0\r\n[Track2]\r\nf.ilf|" + std::to_string(kShowTicks / 2) +
                                                    "|0\r\n[Track3]\r\nf.ilf|" + std::to_string(kShowTicks / 2) +
                                                    "|0\r\n");
        SetProgramFolderOverride(folder);
        CreateAllWindows();
        OutputSettings.ScanSpeed = 0;  // the fastest rate a controller takes: 60,000 points a second
        OutputSettings.BlankDelay = 10;
        TForm8& window = *Form8;
        window.ComboBox1->setCurrentIndex(0);
        window.ComboBox2->setCurrentIndex(1);
        window.ComboBox3->setCurrentIndex(2);
        window.suiEdit2->setText(QStringLiteral("2"));
        window.FileListBox4->SetItemIndex(0);
        window.show();
    }
    ~Program() {
        Players().StopAll();
        DestroyAllWindows();
        SetProgramFolderOverride({});
        fs::remove_all(folder);
    }
};

double CpuPercent(double cpuSeconds, double wallSeconds) { return 100.0 * cpuSeconds / wallSeconds; }

void BM_ShowWindowPlay(benchmark::State& state) {
    Program program;
    LoopPlay.store(0);
    for (auto _ : state) {
        const double cpuBefore = bench::ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        Form8->ToolButton2->click();
        // The show is over when the window says so; the event loop runs the program meanwhile.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!AnyTrackRunning() && Form8->Label18->text() == QStringLiteral("over")) loop.quit();
        });
        poll.start(20);
        QTimer::singleShot(10 * kShowTicks * 5, &loop, &QEventLoop::quit);  // a show that never ends
        loop.exec();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.counters["cpu_percent_of_one_core"] = CpuPercent(bench::ProcessCpuSeconds() - cpuBefore, seconds);
        state.counters["wall_s"] = seconds;
        state.counters["rows_s"] = kShowTicks * 0.005;
        state.counters["track1_clock"] = ShowTracks[0].Clock.load();
        Form8->ToolButton8->click();
    }
}
BENCHMARK(BM_ShowWindowPlay)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// For comparison: the same program with nothing playing.
void BM_ShowProgramIdleCpu(benchmark::State& state) {
    Program program;
    for (auto _ : state) state.counters["cpu_percent_of_one_core"] = bench::CpuPercentWhileRunning(10000);
}
BENCHMARK(BM_ShowProgramIdleCpu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// Times a command on the interface thread: its wall-clock time, and the longest time the
// event loop went without turning meanwhile (the command's start and end count as turns).
struct CommandTiming {
    double seconds = 0;
    double longestUnansweredMs = 0;
};
CommandTiming TimeCommand(const std::function<void()>& command) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    answer.start();
    command();
    const qint64 end = clock.nsecsElapsed();
    answer.stop();
    longest = std::max(longest, end - last);
    return {static_cast<double>(end) / 1e9, static_cast<double>(longest) / 1e6};
}

// A show of `rows` rows in all, a third on each track, the rows naming the segment and the
// frame list of the program's library in turn: some 15 bytes a row, as the operator's shows.
std::string WriteShowOfRows(const Program& program, int rows) {
    const std::string name = "rows" + std::to_string(rows) + ".seq";
    std::string text = "[Music]\r\n\r\n";
    for (int t = 0; t < 3; ++t) {
        text += "[Track" + std::to_string(t + 1) + "]\r\n";
        for (int r = t; r < rows; r += 3) text += (r % 2 ? "f.ilf|" : "s.sec|") + std::to_string(1 + r % 50) + "|0\r\n";
    }
    WriteFile(program.folder + "Sequence/" + name, text);
    Form8->FileListBox4->Refresh();
    Form8->FileListBox4->SelectName(name);
    return name;
}

int GridRowCount(int track) { return Form8->TrackGrid(track)->RowCount(); }

// Show Edit's Open of a show of range(0) rows: from the click until the three grids hold every
// row (the show of 1,000 rows is the reference).
void BM_ShowOpen(benchmark::State& state) {
    Program program;
    const int rows = static_cast<int>(state.range(0));
    WriteShowOfRows(program, rows);
    for (auto _ : state) {
        for (int t = 0; t < 3; ++t) Form8->TrackGrid(t)->SetRows({{"", "0", ""}});  // as created
        QCoreApplication::processEvents();  // the window repainted before the command
        const CommandTiming timing = TimeCommand([] { Form8->BitBtn17->click(); });
        state.SetIterationTime(timing.seconds);
        state.counters["longest_unanswered_ms"] = timing.longestUnansweredMs;
        const int held = GridRowCount(0) + GridRowCount(1) + GridRowCount(2);
        if (held != rows) state.SkipWithError("the grids do not hold the show");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ShowOpen)->Arg(1000)->Arg(100000)->Arg(1000000)->Iterations(1)->Repetitions(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Show Edit's Play of a show of range(0) rows: from the click until its tracks have started
// (every row's file found and loaded); the play is then stopped.
void BM_ShowPlayStart(benchmark::State& state) {
    Program program;
    const int rows = static_cast<int>(state.range(0));
    WriteShowOfRows(program, rows);
    LoopPlay.store(0);
    for (auto _ : state) {
        Form8->Label18->setText(QString());
        QCoreApplication::processEvents();
        const CommandTiming timing = TimeCommand([] { Form8->ToolButton2->click(); });
        state.SetIterationTime(timing.seconds);
        state.counters["longest_unanswered_ms"] = timing.longestUnansweredMs;
        if (Form8->Label18->text() != QStringLiteral("begin") || PlayingShow.Track1.size() != size_t((rows + 2) / 3))
            state.SkipWithError("the show did not start");
        Form8->ToolButton8->click();
        Players().StopAll();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ShowPlayStart)->Arg(1000)->Arg(100000)->Arg(1000000)->Iterations(1)->Repetitions(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Show Edit's commands on a show of range(0) rows in the grids (a third on each track, as
// WriteShowOfRows makes them; 1,000 rows are the reference): the longest time the event loop
// went without turning from the command's start to its end, and the command's wall-clock time.
// The edit track is track 1 and its current row the middle one. With range(1) 0 the rows name
// the library's files and are put in the grids directly; otherwise their names have range(1)
// bytes and the grids get them as the operator does, by an Open of the show (so the rows and
// the show read are as large as the grids). Open reads a show of one row; StopOpen is that Open
// with Stop pressed while the file is read; OpenOver opens the show of the grids' rows again;
// Save writes the rows in the grids to the show library.
enum class EditCommand { Open, StopOpen, OpenOver, New, Save, Add, Insert, Remove, Up, Down };

// The rows of track `t` of a show of `rows` rows in all, as WriteShowOfRows writes them, with
// names of `nameBytes` bytes unless that is 0.
vantoro::ShowTrackRows TrackRowsOfShow(int rows, int t, int nameBytes) {
    vantoro::ShowTrackRows track;
    for (int r = t; r < rows; r += 3) {
        std::string name = r % 2 ? "f.ilf" : "s.sec";
        if (nameBytes > 5) name.insert(1, static_cast<size_t>(nameBytes - 5), r % 2 ? 'f' : 's');
        track.push_back({std::move(name), std::to_string(1 + r % 50), "0"});
    }
    return track;
}

// The show file of those rows.
std::string ShowFileOf(const std::array<vantoro::ShowTrackRows, 3>& show) {
    std::string text = "[Music]\r\n\r\n";
    for (int t = 0; t < 3; ++t) {
        text += "[Track" + std::to_string(t + 1) + "]\r\n";
        for (const vantoro::ShowGridRow& row : show[static_cast<size_t>(t)])
            text += row[0] + "|" + row[1] + "|" + row[2] + "\r\n";
    }
    return text;
}

void BM_ShowEditCommand(benchmark::State& state, EditCommand command) {
    Program program;
    ScriptedDialogs dialogs;
    const DialogsOverride answers(dialogs);
    const int rows = static_cast<int>(state.range(0));
    const int nameBytes = static_cast<int>(state.range(1));
    WriteFile(program.folder + "Sequence/one.seq", "[Music]\r\n\r\n[Track1]\r\ns.sec|800|0\r\n[Track2]\r\n[Track3]\r\n");
    std::array<vantoro::ShowTrackRows, 3> show;
    for (int t = 0; t < 3; ++t) show[static_cast<size_t>(t)] = TrackRowsOfShow(rows, t, nameBytes);
    const int middle = static_cast<int>(show[0].size() / 2) + 1;
    const bool byOpen = nameBytes != 0;
    if (byOpen) {
        WriteFile(program.folder + "Sequence/large.seq", ShowFileOf(show));
        show = {};
    }
    Form8->FileListBox4->Refresh();
    Form8->FileListBox2->SelectName("s.sec");
    Form8->FileListBox3->SelectName("f.ilf");
    Form8->RadioTrack1->click();

    // The job of a stopped Open is held at its first report until Stop has been pressed.
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    QTimer stopper;
    stopper.setInterval(0);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (!held.load() || released.load()) return;
        Form8->Work.RequestStop();
        released.store(true);
    });
    if (command == EditCommand::StopOpen)
        Form8->Work.AfterReport = [&](size_t, size_t) {
            held.store(true);
            while (!released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };

    for (auto _ : state) {
        if (byOpen) {
            Form8->FileListBox4->SelectName("large.seq");
            Form8->BitBtn17->click();
            Form8->TrackGrid(0)->setCurrentIndex(Form8->TrackGrid(0)->model()->index(middle - 1, 0));
        } else {
            for (int t = 0; t < 3; ++t) Form8->TrackGrid(t)->SetRows(show[static_cast<size_t>(t)], middle);
        }
        Form8->FileListBox4->SelectName(command == EditCommand::OpenOver ? "large.seq" : "one.seq");
        Form8->suiEdit1->setText(QStringLiteral("bench"));
        dialogs.Clear();
        if (command == EditCommand::New) dialogs.AnswerInput(QStringLiteral("fresh"));
        held.store(false);
        released.store(false);
        stopper.start();
        BackgroundDisposer().Drain();       // what the set-up let go of is freed
        QCoreApplication::processEvents();  // the window repainted before the command
        const int before = GridRowCount(0);
        QAbstractButton* button = nullptr;
        switch (command) {
            case EditCommand::Open:
            case EditCommand::StopOpen:
            case EditCommand::OpenOver: button = Form8->BitBtn17; break;
            case EditCommand::New: button = Form8->BitBtn4; break;
            case EditCommand::Save: button = Form8->BitBtn5; break;
            case EditCommand::Add: button = Form8->suiButton7; break;
            case EditCommand::Insert: button = Form8->suiButton8; break;
            case EditCommand::Remove: button = Form8->BitBtn2; break;
            case EditCommand::Up: button = Form8->suiButton9; break;
            case EditCommand::Down: button = Form8->suiButton10; break;
        }
        const CommandTiming timing = TimeCommand([button] { button->click(); });
        stopper.stop();
        state.SetIterationTime(timing.seconds);
        state.counters["longest_unanswered_ms"] = timing.longestUnansweredMs;
        int expected = before;
        switch (command) {
            case EditCommand::Open: expected = 1; break;
            case EditCommand::OpenOver: expected = (rows + 2) / 3; break;
            case EditCommand::New: expected = 1; break;
            case EditCommand::Add:
            case EditCommand::Insert: expected = before + 1; break;
            case EditCommand::Remove: expected = before - 1; break;
            default: break;
        }
        if (GridRowCount(0) != expected || !dialogs.Errors().isEmpty() ||
            (command == EditCommand::StopOpen && !released.load()))
            state.SkipWithError("the command did not do its work");
    }
    Form8->Work.AfterReport = nullptr;
    state.counters["rows"] = rows;
}
#define VANTORO_EDIT_COMMAND(name)                                                                          \
    BENCHMARK_CAPTURE(BM_ShowEditCommand, name, EditCommand::name)                                            \
        ->Args({1000, 0})->Args({1000000, 0})->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond)
VANTORO_EDIT_COMMAND(Open);
VANTORO_EDIT_COMMAND(StopOpen);
VANTORO_EDIT_COMMAND(New);
VANTORO_EDIT_COMMAND(Save);
VANTORO_EDIT_COMMAND(Add);
VANTORO_EDIT_COMMAND(Insert);
VANTORO_EDIT_COMMAND(Remove);
VANTORO_EDIT_COMMAND(Up);
VANTORO_EDIT_COMMAND(Down);
// 1,000 and 1,000,000 rows on each track, names of 40 bytes, the grids filled by Open.
#define VANTORO_LARGE_EDIT_COMMAND(name)                                                                    \
    BENCHMARK_CAPTURE(BM_ShowEditCommand, name##Large, EditCommand::name)                                     \
        ->Args({3000, 40})->Args({3000000, 40})->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond)
VANTORO_LARGE_EDIT_COMMAND(Open);
VANTORO_LARGE_EDIT_COMMAND(OpenOver);
VANTORO_LARGE_EDIT_COMMAND(New);

}  // namespace

int main(int argc, char** argv) { return vantoro::bench::RunWindowBenchmarks(argc, argv); }
