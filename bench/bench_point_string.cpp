// Point-string reading and writing, in points per second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/textformats/PointString.h"

using namespace vantoro;

namespace {

// A frame as the editor makes them: objects of anchors and filled-in points over 0..255.
TDrawing MakeFrame(int objects, int pointsPerObject) {
    // The fixed seed gives the same points on each call with the same sizes, so runs can be
    // compared.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(0, 255);
    std::uniform_int_distribution<int> color(1, 15);
    TDrawing d(static_cast<size_t>(objects));
    for (auto& o : d) {
        for (int i = 0; i < pointsPerObject; ++i) {
            TPointRecord p;
            p.X = coord(rng);
            p.Y = coord(rng);
            // Point 0 opens its object as a blanked anchor; the points after it are unblanked and
            // of the other kind.
            p.Kind = i == 0 ? kKindAnchor : kKindOther;
            p.Color = static_cast<uint8_t>(color(rng));
            p.Blank = i == 0 ? 1 : 0;
            o.push_back(p);
        }
    }
    return d;
}

void BM_ReadPointString(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    // The text is built before the loop, so only reading is timed.
    const std::string text = WritePointString(MakeFrame(objects, perObject));
    for (auto _ : state) {
        // A fresh drawing each pass keeps earlier results out, and its allocation and release
        // count in the time.
        TDrawing d;
        ReadPointString(text, d);
        benchmark::DoNotOptimize(d.data());
    }
    state.SetItemsProcessed(state.iterations() * objects * perObject);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
// The first three pairs all make 2000 points, in 1, 40 or 500 objects, so their differences show
// the cost per object; the last makes only 100.
BENCHMARK(BM_ReadPointString)->Args({1, 2000})->Args({40, 50})->Args({500, 4})->Args({10, 10});

void BM_ReadPointStringCanvas(benchmark::State& state) {
    const std::string text = WritePointString(MakeFrame(40, 50));
    PointStringOptions canvas;
    // Compare with the 40 by 50 run above: same frame, only the options differ.
    canvas.Scale = 2;
    for (auto _ : state) {
        TDrawing d;
        ReadPointString(text, d, canvas);
        benchmark::DoNotOptimize(d.data());
    }
    state.SetItemsProcessed(state.iterations() * 40 * 50);
}
BENCHMARK(BM_ReadPointStringCanvas);

void BM_WritePointString(benchmark::State& state) {
    const TDrawing frame = MakeFrame(40, 50);
    for (auto _ : state) {
        // Building and freeing the string is part of the measured cost.
        std::string text = WritePointString(frame);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * 40 * 50);
}
BENCHMARK(BM_WritePointString);

}  // namespace

BENCHMARK_MAIN();
