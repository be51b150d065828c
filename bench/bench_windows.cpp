// Creating all nineteen windows of the program, offscreen, over a fresh program folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PlayBenchSupport.h"
#include "app/AllWindows.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "live_play/windows/TForm4.h"
#include "platform/FileIO.h"
#include "platform/MemoryTuning.h"

namespace {

// Times the creation of every window over the program folder `folder`, then removes it.
void TimeStartUps(benchmark::State& state, const std::string& folder) {
    vantoro::SetProgramFolderOverride(folder);
    for (auto _ : state) {
        vantoro::CreateAllWindows();
        state.PauseTiming();
        vantoro::DestroyAllWindows();
        state.ResumeTiming();
    }
    vantoro::SetProgramFolderOverride({});
    std::filesystem::remove_all(folder);
}

void BM_CreateAllWindows(benchmark::State& state) {
    const std::string folder = vantoro::bench::MakeProgramFolder();
    TimeStartUps(state, folder);
}
BENCHMARK(BM_CreateAllWindows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A drawing of 20 objects of 10 points each, shifted by `seed`.
vantoro::TDrawing BenchDrawing(int seed) {
    vantoro::TDrawing drawing;
    for (int o = 0; o < 20; ++o) {
        vantoro::TDrawObject object;
        for (int i = 0; i < 10; ++i)
            object.push_back({(seed + o * 12 + i * 7) % 256, (seed * 3 + o * 5 + i * 11) % 256, 0,
                              static_cast<uint8_t>(1 + (o + i) % 7), 0, static_cast<uint8_t>(i == 0)});
        drawing.push_back(std::move(object));
    }
    return drawing;
}

// Fills the libraries: `drawings` drawings, `ildaFiles` ILDA files of 10 frames of 100
// points, `segments` segment files.
void FillLibraries(const std::string& folder, int drawings, int ildaFiles, int segments) {
    char name[32];
    for (int i = 0; i < drawings; ++i) {
        std::snprintf(name, sizeof name, "Drawing/d%04d.ddr", i);
        vantoro::WriteFileAtomic(folder + name, vantoro::BuildDrawingFile(BenchDrawing(i), 1));
    }
    vantoro::TILDAimage image;
    for (int f = 0; f < 10; ++f) {
        vantoro::TILDAframe frame;
        for (int i = 0; i < 100; ++i) frame.Points.push_back({i - 50, f * 10 - 50, 0, 2, 0, 0});
        image.IldaFrames.push_back(std::move(frame));
    }
    const std::string ilda = vantoro::BuildIldaFile(image);
    for (int i = 0; i < ildaFiles; ++i) {
        std::snprintf(name, sizeof name, "ILDAimage/i%04d.ild", i);
        vantoro::WriteFileAtomic(folder + name, ilda);
    }
    for (int i = 0; i < segments; ++i) {
        std::snprintf(name, sizeof name, "Section/s%04d.sec", i);
        vantoro::WriteFileAtomic(folder + name, "[SectionContent]\r\n1|10|e|257|\r\n[DrawingList]\r\n[EffectList]\r\n");
    }
}

// Start-up of every window over empty libraries (0) and over 1,000 drawings, 1,000 ILDA files
// and 200 segments (1): Quick play reads and draws every drawing at its creation. 2, 3 and 4
// fill one library each (drawings, ILDA files, segments) to show what each one costs. 5 is 1
// with libraries last changed a few seconds before the start, as they are when the program
// starts: the windows then share one reading of each folder (a folder changed within the last
// two seconds is read by each list anew).
void BM_CreateAllWindowsWithLibraries(benchmark::State& state) {
    const std::string folder = vantoro::bench::MakeProgramFolder();
    if (state.range(0) == 1 || state.range(0) == 5) FillLibraries(folder, 1000, 1000, 200);
    if (state.range(0) == 2) FillLibraries(folder, 1000, 0, 0);
    if (state.range(0) == 3) FillLibraries(folder, 0, 1000, 0);
    if (state.range(0) == 4) FillLibraries(folder, 0, 0, 200);
    if (state.range(0) == 5) std::this_thread::sleep_for(std::chrono::seconds(3));
    TimeStartUps(state, folder);
}
BENCHMARK(BM_CreateAllWindowsWithLibraries)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Quick play's Refresh over 1,000 drawings: the library re-read, every drawing read and drawn
// into its thumbnail, the page painted.
void BM_QuickPlayRefreshThousandDrawings(benchmark::State& state) {
    const std::string folder = vantoro::bench::MakeProgramFolder();
    FillLibraries(folder, 1000, 0, 0);
    vantoro::SetProgramFolderOverride(folder);
    vantoro::CreateAllWindows();
    for (auto _ : state) vantoro::Form4->suiButton6Click();
    if (vantoro::Form4->Thumbnails.size() != 1000) state.SkipWithError("not every drawing was read");
    vantoro::DestroyAllWindows();
    vantoro::SetProgramFolderOverride({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_QuickPlayRefreshThousandDrawings)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vantoro::KeepFreedMemoryForReuse();  // as the program's start does
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(vantoro::kApplicationTitle));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
