// Segment Edit playing a looping segment of 1,000-point frames to one simulated controller,
// with every window of the program created (offscreen) and Segment Edit's own play button,
// the play controller's frame ticks, the preview timer and preview painting: the process CPU
// time over 10 seconds of play, in percent of one core (BM_SegmentWindowPlayCpu). The main
// window's device timer runs as it does in the program. BM_ProgramIdleCpu measures the same
// program with nothing playing, in the same run: what the play adds is the difference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowBenchSupport.h"
#include "app/AllWindows.h"
#include "core/settings/OutputSettings.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/windows/MainWindow.h"
#include "segment_editor/windows/TForm5.h"

namespace {

namespace fs = std::filesystem;
using namespace vantoro;

// A frame of `points` points in one object, as a point string.
std::string FrameText(int frame, int points) {
    std::string text;
    for (int i = 0; i < points; ++i) {
        const int status = i == 0 ? 1 : i + 1 == points ? 128 : 0;
        text += std::to_string((i * 3 + frame) % 256) + "," + std::to_string((i * 7) % 256) + ",0," +
                std::to_string(1 + i % 7) + ",0," + std::to_string(status) + "|";
    }
    return text;
}

// The program with its windows and a looping segment of ten 1,000-point rows in Segment Edit.
struct Program {
    std::string folder = vantoro::bench::MakeProgramFolder("vantoro-bench-segment");

    Program() {
        bench::ControllerForTheRun();
        SetProgramFolderOverride(folder);
        CreateAllWindows();
        SetMasterDeviceName("ezusb-0");
        OutputSettings.ScanSpeed = 0;  // the fastest rate a controller takes
        OutputSettings.BlankDelay = 10;

        TForm5& window = *Form5;
        StringList frames({""});
        std::vector<SegmentGridRow> rows;
        for (int f = 1; f <= 10; ++f) {
            frames.Add(FrameText(f, 1000));
            rows.push_back({std::to_string(f), "400", "spin", "257"});
        }
        window.FrameStrings = frames;
        window.SetGridRows(rows);
        window.ListBox1->clear();
        window.ListBox1->addItem(QStringLiteral("spin"));
        window.EffectSteps = {StringList({"ro:128,128,150", "co:200", "hs:140"})};
        window.PublishEffects();
        window.suiEdit3->setText(QString());
        window.show();
    }
    ~Program() {
        Players().StopAll();
        SetMasterDeviceName("");
        DestroyAllWindows();
        SetProgramFolderOverride({});
        fs::remove_all(folder);
    }
};

void BM_SegmentWindowPlayCpu(benchmark::State& state) {
    Program program;
    LoopPlay.store(1);
    for (auto _ : state) {
        Form5->ToolButton1->click();
        state.counters["cpu_percent_of_one_core"] = bench::CpuPercentWhileRunning(10000);
        Form5->ToolButton8->click();
    }
    LoopPlay.store(0);
}
BENCHMARK(BM_SegmentWindowPlayCpu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// For comparison: the same program with nothing playing (its timers, such as the main
// window's device timer, running as they do).
void BM_ProgramIdleCpu(benchmark::State& state) {
    Program program;
    for (auto _ : state) state.counters["cpu_percent_of_one_core"] = bench::CpuPercentWhileRunning(10000);
}
BENCHMARK(BM_ProgramIdleCpu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return vantoro::bench::RunWindowBenchmarks(argc, argv); }
