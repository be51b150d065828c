// Creating all nineteen windows of the program, offscreen, over a fresh program folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "app/AllWindows.h"

namespace {

std::string MakeProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    for (const char* sub : {"Drawing", "ILDAimage", "Frames", "Section", "Effect", "EffectLIST", "Sequence",
                            "Music", "quickframe/Default", "quickList"})
        std::filesystem::create_directories(std::filesystem::path(pattern) / sub);
    return pattern + "/";
}

void BM_CreateAllWindows(benchmark::State& state) {
    const std::string folder = MakeProgramFolder();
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
BENCHMARK(BM_CreateAllWindows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(vantoro::kApplicationTitle));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
