// Rendering and per-point geometry costs: thumbnails of a full drawing, the editor canvas, and
// the effect primitives the output chain runs for every point.
#include <benchmark/benchmark.h>

#include <QImage>
#include <random>

#include "core/geometry/EffectPrimitives.h"
#include "core/geometry/PointGenerators.h"
#include "core/render/GridBackground.h"
#include "core/render/PointListDrawing.h"

using namespace vantoro;

namespace {

constexpr size_t kPoints = 10000;

// A drawing as Picture edit makes it (0..510): ellipses and filled polygons with points a few
// units apart, each object starting with a blanked move, 10,000 points in all.
TDrawing EditorDrawing() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> centre(70, 440), radius(15, 65), colour(1, 230), sides(3, 8);
    TDrawing drawing;
    size_t total = 0;
    for (int i = 0; total < kPoints; ++i) {
        TDrawObject object;
        const int cx = centre(rng), cy = centre(rng), r = radius(rng);
        if (i % 2 == 0) {
            EllipsePoints(cx - r, cy - r / 2, cx + r, cy + r / 2, 4, object);
        } else {
            TDrawObject corners;
            PolygonPoints(cx, cy, cx + r, cy, sides(rng), corners);
            for (size_t k = 0; k < corners.size(); ++k) {
                if (k > 0) LinePoints(corners[k - 1].X, corners[k - 1].Y, corners[k].X, corners[k].Y, 4, object);
                object.push_back(corners[k]);
            }
        }
        const auto c = static_cast<uint8_t>(colour(rng));
        for (auto& p : object) p.Color = c;
        if (object.size() > kPoints - total) object.resize(kPoints - total);
        if (object.empty()) continue;
        object.front().Blank = 1;
        total += object.size();
        drawing.push_back(std::move(object));
    }
    return drawing;
}

// The worst case for a thumbnail: every point a random jump across the canvas.
TDrawing RandomJumps() {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(0, 510), colour(1, 230);
    TDrawObject object(kPoints);
    for (auto& p : object) {
        p.X = coord(rng);
        p.Y = coord(rng);
        p.Color = static_cast<uint8_t>(colour(rng));
    }
    return {object};
}

void DrawThumbnail(benchmark::State& state, TDrawing drawing) {
    QImage image(256, 256, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        for (auto& object : drawing) DrawPointList(image, object, 0, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

void BM_DrawPointList_Drawing10k_256(benchmark::State& state) { DrawThumbnail(state, EditorDrawing()); }
BENCHMARK(BM_DrawPointList_Drawing10k_256)->Unit(benchmark::kMicrosecond);

void BM_DrawPointList_RandomJumps10k_256(benchmark::State& state) { DrawThumbnail(state, RandomJumps()); }
BENCHMARK(BM_DrawPointList_RandomJumps10k_256)->Unit(benchmark::kMicrosecond);

void BM_EditorCanvas_Drawing10k_512(benchmark::State& state) {
    TDrawing drawing = EditorDrawing();
    QImage image(512, 512, QImage::Format_RGB32);
    for (auto _ : state) {
        DrawGridBackground(image, false, "", 16, 16, 0);
        for (auto& object : drawing) DrawEditorPointList(image, object, true, true, 7);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}
BENCHMARK(BM_EditorCanvas_Drawing10k_512)->Unit(benchmark::kMicrosecond);

// Stretch, bounce, scale, rotation and fold on one point, as a busy effect would apply them.
void BM_EffectPrimitives_PerPoint(benchmark::State& state) {
    double x = 37, y = 200;
    int i = 0;
    for (auto _ : state) {
        const int a = i++ & 255;
        double px = StretchCoordX(a, x), py = StretchCoordY(a, y);
        px = BounceMoveX(a, px);
        py = BounceMoveY(a, py);
        const TPointD s = ScaleAboutCentre(120, px, py);
        const TPointD r = RotateAboutCentre(a, s.X, s.Y);
        benchmark::DoNotOptimize(FoldCoordX(a, r.X));
        benchmark::DoNotOptimize(FoldCoordY(a, r.Y));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_EffectPrimitives_PerPoint);

}  // namespace

BENCHMARK_MAIN();
