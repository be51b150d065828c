// The effect-step interpreter per point with every step kind active: as the segment players
// run it (the effect's lines parsed and decoded once per change of the effect list), over
// parsed steps not decoded, and with every line parsed again for every point.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "output/chain/EffectSteps.h"
#include "segment_editor/SegmentPlayers.h"

namespace {

using namespace vantoro;

const std::vector<std::string> kEveryKind = {
    "hb:150",         "vb:200",          "hs:140",         "vs:250",   "hr:160", "vr:220",  "ro:128,128,150",
    "zoom:128,128,220", "co:200",        "sd:0,257,250",   "upm:200",  "downm:1", "leftm:130", "rightm:60"};

// The n-th point the benchmarks feed the steps: coordinates and point number that keep
// changing, as along an object.
EffectPoint BenchPoint(uint32_t n) {
    EffectPoint p;
    p.X = static_cast<double>(n % 256);
    p.Y = static_cast<double>((n * 7) % 256);
    p.PointNumber = n % 1000;
    return p;
}

// Runs `program` over runs of kSegmentEffectRun fresh points, as the segment players do.
void RunInRuns(benchmark::State& state, const EffectProgram& program) {
    EffectState s;
    s.RowStart(1000);
    std::vector<EffectPoint> points(kSegmentEffectRun);
    uint32_t n = 0;
    for (auto _ : state) {
        for (EffectPoint& p : points) p = BenchPoint(n++);
        RunEffectProgram(program, s, points);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// As the segment players run it: the points of an object in runs of kSegmentEffectRun.
void BM_EffectStepsEveryKindPreParsed(benchmark::State& state) {
    RunInRuns(state, DecodeEffectSteps(ParseEffectSteps(kEveryKind)));
}
BENCHMARK(BM_EffectStepsEveryKindPreParsed);

// Runs `run(state, point)` on one fresh point at a time.
template <class Run>
void PointByPoint(benchmark::State& state, Run run) {
    EffectState s;
    s.RowStart(1000);
    uint32_t n = 0;
    for (auto _ : state) {
        EffectPoint p = BenchPoint(n++);
        run(s, p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}

// One point at a time over the decoded steps.
void BM_EffectStepsEveryKindPointByPoint(benchmark::State& state) {
    const EffectProgram program = DecodeEffectSteps(ParseEffectSteps(kEveryKind));
    PointByPoint(state, [&](EffectState& s, EffectPoint& p) { RunEffectProgram(program, s, p); });
}
BENCHMARK(BM_EffectStepsEveryKindPointByPoint);

void BM_EffectStepsEveryKindNotDecoded(benchmark::State& state) {
    const std::vector<EffectStep> steps = ParseEffectSteps(kEveryKind);
    PointByPoint(state, [&](EffectState& s, EffectPoint& p) { RunEffectSteps(steps, s, p); });
}
BENCHMARK(BM_EffectStepsEveryKindNotDecoded);

void BM_EffectStepsEveryKindParsedPerPoint(benchmark::State& state) {
    PointByPoint(state, [](EffectState& s, EffectPoint& p) { RunEffectLines(kEveryKind, s, p); });
}
BENCHMARK(BM_EffectStepsEveryKindParsedPerPoint);

// One step kind at a time (argument: index into kEveryKind), in runs as the players run it.
void BM_EffectStepKind(benchmark::State& state) {
    RunInRuns(state, DecodeEffectSteps(ParseEffectSteps(std::span(&kEveryKind[state.range(0)], 1))));
    state.SetLabel(kEveryKind[state.range(0)]);
}
BENCHMARK(BM_EffectStepKind)->DenseRange(0, 13);

void BM_EffectStepParse(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseEffectStep(kEveryKind[i]));
        if (++i == kEveryKind.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectStepParse);

}  // namespace

BENCHMARK_MAIN();
