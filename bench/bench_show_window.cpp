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
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "WindowBenchSupport.h"
#include "app/AllWindows.h"
#include "core/settings/OutputSettings.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "output/windows/MainWindow.h"
#include "show_editor/windows/TForm8.h"

namespace {

namespace fs = std::filesystem;
using namespace vantoro;

constexpr int kShowTicks = 800;  // 4 s at 5 ms
constexpr int kPoints = 1000;

std::string MakeProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantoro-bench-show-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    for (const char* sub : {"Drawing", "ILDAimage", "Frames", "Section", "Effect", "EffectLIST", "Sequence", "Music",
                            "quickframe/Default", "quickList"})
        fs::create_directories(fs::path(pattern) / sub);
    return pattern + "/";
}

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
    std::string folder = MakeProgramFolder();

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

}  // namespace

int main(int argc, char** argv) { return vantoro::bench::RunWindowBenchmarks(argc, argv); }
