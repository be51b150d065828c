// The Converter's merge on a show-sized job: eight ILDA files of 200 frames of 300 points
// (480,000 points in all), built here, merged into one file in the same folder; and the
// explosion of a long frame list into 10,000 numbered drawings.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "NumberedDrawings.h"
#include "converters/Conversions.h"
#include "core/files/IldaFile.h"
#include "platform/MemoryTuning.h"

namespace {

using namespace vantoro;
namespace fs = std::filesystem;

constexpr int kFiles = 8;
constexpr int kFramesPerFile = 200;
constexpr int kPointsPerFrame = 300;

class MergeFolder {
public:
    MergeFolder() : folder_(fs::temp_directory_path() / ("vantoro-merge-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        for (int n = 0; n < kFiles; ++n) {
            TILDAimage image;
            image.IldaFrames.resize(kFramesPerFile);
            for (int f = 0; f < kFramesPerFile; ++f) {
                auto& points = image.IldaFrames[f].Points;
                points.resize(kPointsPerFrame);
                for (int i = 0; i < kPointsPerFrame; ++i) {
                    points[i].X = (i * 7 + f + n) % 256 - 128;
                    points[i].Y = (i * 13 + f * 3) % 256 - 128;
                    points[i].Color = static_cast<uint8_t>(i % 64);
                    points[i].Blank = i % 16 == 0;
                }
            }
            const std::string name = "part" + std::to_string(n) + ".ild";
            WriteIldaFile((folder_ / name).string(), image);
            entries_.push_back(name);
        }
    }
    ~MergeFolder() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string Folder() const { return folder_.string(); }
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    fs::path folder_;
    std::vector<std::string> entries_;
};

// Reading every source, building the merged file and writing it through a temporary file.
void BM_MergeIldaFiles(benchmark::State& state) {
    const MergeFolder sources;
    const std::string target = sources.Folder() + "/merged.ild";
    size_t frames = 0;
    for (auto _ : state) {
        frames = MergeIldaFiles(sources.Folder(), sources.Entries(), target).value_or(0);
        benchmark::DoNotOptimize(frames);
    }
    if (frames != static_cast<size_t>(kFiles * kFramesPerFile)) state.SkipWithError("wrong frame count");
    state.counters["points"] = static_cast<double>(kFiles * kFramesPerFile * kPointsPerFrame);
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFiles * kFramesPerFile * kPointsPerFrame, benchmark::Counter::kIsRate);
}
// Wall time: the write ends with an fsync, which is most of it.
BENCHMARK(BM_MergeIldaFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kNumberedDrawings = 10000;
constexpr int kPointsPerDrawing = 60;

// Writing 10,000 numbered drawings of 60 points (two objects each) into an empty folder, as
// the explosion of a frame list and "Frame list<-ILD" do: each file whole or absent, one flush
// for the batch.
void BM_WriteNumberedDrawings(benchmark::State& state) {
    const TFrameList frames = bench::NumberedDrawings(kNumberedDrawings, kPointsPerDrawing);
    const fs::path folder = fs::temp_directory_path() / ("vantoro-numbered-bench-" + std::to_string(::getpid()));
    std::vector<std::string> written;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        written.clear();
        state.ResumeTiming();
        WriteNumberedDrawings(frames, folder.string(), "show_Frames_", written);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (written.size() != static_cast<size_t>(kNumberedDrawings)) state.SkipWithError("wrong file count");
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kNumberedDrawings,
                                                   benchmark::Counter::kIsRate);
}
// Wall time, flush included.
BENCHMARK(BM_WriteNumberedDrawings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// Measured as the program runs: with freed memory kept for reuse.
int main(int argc, char** argv) {
    vantoro::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
