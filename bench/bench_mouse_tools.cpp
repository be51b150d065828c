// Picture edit's pointer movements over a drawing of 10,000 points: a rubber band of a figure
// tool (the whole canvas rendered again, then the figure drawn over it), and the Move tool
// carrying every point of the drawing along (restore, move, render).
#include <benchmark/benchmark.h>

#include <QImage>
#include <random>

#include "core/geometry/PointGenerators.h"
#include "core/render/GridBackgroundImage.h"
#include "core/render/PointListDrawing.h"
#include "picture_editor/commands/EditorTools.h"
#include "picture_editor/tools/MouseTools.h"

using namespace vantoro;

namespace {

// Exact size of the drawing: EditorDrawing cuts its last figure so that the total lands on this
// number.
constexpr size_t kPoints = 10000;

// Ellipses and filled polygons with points a few units apart, as the editor makes them.
TDrawing EditorDrawing() {
    // The fixed seed gives each Editor the same drawing, so the three benchmarks work on equal
    // material.
    std::mt19937 rng(7);
    // With these ranges cx - r to cx + r stays within 5 to 505, inside the 512-pixel Bitmap.
    std::uniform_int_distribution<int> centre(70, 440), radius(15, 65), colour(1, 230);
    TDrawing drawing;
    size_t total = 0;
    for (int i = 0; total < kPoints; ++i) {
        TDrawObject object;
        const int cx = centre(rng), cy = centre(rng), r = radius(rng);
        if (i % 2 == 0) {
            EllipsePoints(cx - r, cy - r / 2, cx + r, cy + r / 2, 4, object);
        } else {
            TDrawObject corners;
            PolygonPoints(cx, cy, cx + r, cy, 6, corners);
            for (size_t k = 0; k < corners.size(); ++k) {
                // The first corner has no predecessor, so it adds only its own point.
                if (k > 0) LinePoints(corners[k - 1].X, corners[k - 1].Y, corners[k].X, corners[k].Y, 4, object);
                object.push_back(corners[k]);
            }
        }
        const auto c = static_cast<uint8_t>(colour(rng));
        for (auto& p : object) p.Color = c;
        // Cuts the last figure to fit: at a total of 9,950 a figure of 120 points keeps 50. The
        // loop condition keeps total below kPoints here, so the unsigned subtraction cannot wrap.
        if (object.size() > kPoints - total) object.resize(kPoints - total);
        // Must come before front(), which is undefined on an empty object; the loop then goes on
        // with the other kind of figure.
        if (object.empty()) continue;
        object.front().Blank = 1;
        // Counted before the move below, which gives the points away.
        total += object.size();
        drawing.push_back(std::move(object));
    }
    return drawing;
}

struct Editor {
    TDrawing Drawing = EditorDrawing();
    TSelection Selection;
    std::vector<TPointRecord> PendingClicks;
    std::vector<TPointRecord> MoveOrigins;
    TSelection MoveOriginRefs;
    int32_t NewObject = -1;
    bool LineStarted = false;
    int32_t CurrentColor = 4;
    QImage Bitmap{512, 512, QImage::Format_RGB32};

    ToolDocument Doc(int32_t tool) {
        return ToolDocument{Drawing, Selection, PendingClicks, MoveOrigins, MoveOriginRefs, NewObject,
                            LineStarted, CurrentColor, 4, 6, false, tool};
    }

    // Both callbacks capture this, so the Editor must outlive the canvas and stay at its address.
    // The first repaints the grid and every object, the second the grid alone.
    PreviewCanvas Canvas() {
        return PreviewCanvas{Bitmap,
                             [this] {
                                 DrawGridBackground(Bitmap, nullptr, 16, 16, 0);
                                 for (TDrawObject& o : Drawing) DrawEditorPointList(Bitmap, o, true, true, 0);
                             },
                             [this] { DrawGridBackground(Bitmap, nullptr, 16, 16, 0); }, true, 0};
    }
};

// Times one pointer move per iteration. The document and canvas are made before the loop, so their
// cost is not measured; the caller must already have pressed the button with the same tool.
void Glide(benchmark::State& state, Editor& e, int32_t tool) {
    ToolDocument doc = e.Doc(tool);
    PreviewCanvas canvas = e.Canvas();
    int32_t x = 100;
    for (auto _ : state) {
        // Steps 101, 102 and so on to 400, then back to 100, so no move repeats the position
        // before it.
        x = x == 400 ? 100 : x + 1;
        benchmark::DoNotOptimize(ToolMouseMove(doc, canvas, false, x, 300));
    }
}

void BM_RubberBand_Line_Drawing10k(benchmark::State& state) {
    Editor e;
    // Glide builds a second ToolDocument, so what the press leaves behind can reach the moves only
    // through the Editor that both are made from.
    ToolDocument doc = e.Doc(EditorTool::Line);
    ToolMouseDown(doc, MouseButton::Left, false, 256, 256);
    Glide(state, e, EditorTool::Line);
}
BENCHMARK(BM_RubberBand_Line_Drawing10k)->Unit(benchmark::kMicrosecond);

void BM_RubberBand_Polygon_Drawing10k(benchmark::State& state) {
    Editor e;
    ToolDocument doc = e.Doc(EditorTool::MultiPointPolygon);
    ToolMouseDown(doc, MouseButton::Left, false, 256, 256);
    Glide(state, e, EditorTool::MultiPointPolygon);
}
BENCHMARK(BM_RubberBand_Polygon_Drawing10k)->Unit(benchmark::kMicrosecond);

void BM_MoveTool_10kSelectedPoints(benchmark::State& state) {
    Editor e;
    for (size_t o = 0; o < e.Drawing.size(); ++o)
        for (size_t j = 0; j < e.Drawing[o].size(); ++j) {
            // Each point is marked twice, by its own State and by its object and point index in
            // Selection; the two have to agree.
            e.Drawing[o][j].State = kStateSelected;
            e.Selection.push_back({static_cast<int32_t>(o), static_cast<int32_t>(j)});
        }
    ToolDocument doc = e.Doc(EditorTool::MoveSelection);
    // The press comes after the selection is complete, so the drag starts with all 10,000 points
    // selected.
    ToolMouseDown(doc, MouseButton::Left, false, 256, 256);
    Glide(state, e, EditorTool::MoveSelection);
}
BENCHMARK(BM_MoveTool_10kSelectedPoints)->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
