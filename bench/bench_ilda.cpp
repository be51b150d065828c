// ILDA reading and writing speed on a show-sized file: 1,500 format-0 frames of 320 points
// (480,000 points), built here.
#include <benchmark/benchmark.h>

#include "platform/MemoryTuning.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/files/IldaFile.h"

namespace {

using namespace vantoro;

constexpr int kFrames = 1500;
constexpr int kPointsPerFrame = 320;

TILDAimage MakeImage() {
    TILDAimage image;
    image.IldaFrames.resize(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        auto& pts = image.IldaFrames[f].Points;
        pts.resize(kPointsPerFrame);
        for (int i = 0; i < kPointsPerFrame; ++i) {
            pts[i].X = (i * 7 + f) % 256 - 128;
            pts[i].Y = (i * 13 + f * 3) % 256 - 128;
            pts[i].Color = static_cast<uint8_t>(i % 64);
            pts[i].Blank = i % 16 == 0;
        }
    }
    return image;
}

const TILDAimage& Image() {
    static const TILDAimage image = MakeImage();
    return image;
}

const std::string& FileBytes() {
    static const std::string bytes = BuildIldaFile(Image());
    return bytes;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".ild")).string();
}

void SetPoints(benchmark::State& state) {
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * kPointsPerFrame,
                                                    benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FileBytes().size()));
}

// Parsing the bytes in memory into a fresh image.
void BM_ParseIlda(benchmark::State& state) {
    const std::string& bytes = FileBytes();
    for (auto _ : state) {
        TILDAimage image;
        benchmark::DoNotOptimize(ParseIldaFile(bytes, image));
        benchmark::DoNotOptimize(image.IldaFrames.data());
    }
    SetPoints(state);
}
BENCHMARK(BM_ParseIlda)->Unit(benchmark::kMillisecond);

// For comparison: only allocating and filling the same amount of fresh point memory (1,500
// lists of 320 points) and freeing it. Where the system's page faults are slow, this floor
// dominates every read into a fresh image.
void BM_FreshPointMemoryFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::vector<TPointRecord>> lists(kFrames);
        for (auto& l : lists) {
            l.resize(kPointsPerFrame);
            benchmark::DoNotOptimize(l.data());
        }
    }
    SetPoints(state);
}
BENCHMARK(BM_FreshPointMemoryFloor)->Unit(benchmark::kMillisecond);

// Parsing again into an image that already held the file, as a player that holds one image
// and reloads it does.
void BM_ParseIldaReused(benchmark::State& state) {
    const std::string& bytes = FileBytes();
    TILDAimage image;
    ParseIldaFile(bytes, image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseIldaFile(bytes, image));
        benchmark::DoNotOptimize(image.IldaFrames.data());
    }
    SetPoints(state);
}
BENCHMARK(BM_ParseIldaReused)->Unit(benchmark::kMillisecond);

// Reading the file from disk (page cache), into a fresh image and into a reused one.
void BM_ReadIldaFile(benchmark::State& state) {
    const bool reuse = state.range(0) != 0;
    const std::string path = TempPath("vantoro-bench-read-");
    WriteIldaFile(path, Image());
    TILDAimage kept;
    for (auto _ : state) {
        TILDAimage fresh;
        TILDAimage& image = reuse ? kept : fresh;
        benchmark::DoNotOptimize(ReadIldaFile(path, image));
        benchmark::DoNotOptimize(image.IldaFrames.data());
    }
    std::remove(path.c_str());
    SetPoints(state);
}
BENCHMARK(BM_ReadIldaFile)->ArgName("reused")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Building the file's bytes in memory.
void BM_BuildIlda(benchmark::State& state) {
    const TILDAimage& image = Image();
    for (auto _ : state) {
        std::string bytes = BuildIldaFile(image);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetPoints(state);
}
BENCHMARK(BM_BuildIlda)->Unit(benchmark::kMillisecond);

// Writing the file: build, temporary file, flush to disk, rename.
void BM_WriteIldaFile(benchmark::State& state) {
    const std::string path = TempPath("vantoro-bench-write-");
    const TILDAimage& image = Image();
    for (auto _ : state) WriteIldaFile(path, image);
    std::remove(path.c_str());
    SetPoints(state);
}
BENCHMARK(BM_WriteIldaFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Measured as the program runs: with freed memory kept for reuse.
int main(int argc, char** argv) {
    vantoro::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
