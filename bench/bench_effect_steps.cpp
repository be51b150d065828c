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

// As the segment players run it: the points of an object in runs of kSegmentEffectRun.
void BM_EffectStepsEveryKindPreParsed(benchmark::State& state) {
    const EffectProgram program = DecodeEffectSteps(ParseEffectSteps(kEveryKind));
    EffectState s;
    s.RowStart(1000);
    std::vector<EffectPoint> points(kSegmentEffectRun);
    uint32_t n = 0;
    for (auto _ : state) {
        for (EffectPoint& p : points) {
            p = EffectPoint{};
            p.X = static_cast<double>(n % 256);
            p.Y = static_cast<double>((n * 7) % 256);
            p.PointNumber = n % 1000;
            ++n;
        }
        RunEffectProgram(program, s, points);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_EffectStepsEveryKindPreParsed);

// One point at a time over the decoded steps.
void BM_EffectStepsEveryKindPointByPoint(benchmark::State& state) {
    const EffectProgram program = DecodeEffectSteps(ParseEffectSteps(kEveryKind));
    EffectState s;
    s.RowStart(1000);
    uint32_t n = 0;
    for (auto _ : state) {
        EffectPoint p;
        p.X = static_cast<double>(n % 256);
        p.Y = static_cast<double>((n * 7) % 256);
        p.PointNumber = n % 1000;
        RunEffectProgram(program, s, p);
        benchmark::DoNotOptimize(p);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectStepsEveryKindPointByPoint);

void BM_EffectStepsEveryKindNotDecoded(benchmark::State& state) {
    const std::vector<EffectStep> steps = ParseEffectSteps(kEveryKind);
    EffectState s;
    s.RowStart(1000);
    uint32_t n = 0;
    for (auto _ : state) {
        EffectPoint p;
        p.X = static_cast<double>(n % 256);
        p.Y = static_cast<double>((n * 7) % 256);
        p.PointNumber = n % 1000;
        RunEffectSteps(steps, s, p);
        benchmark::DoNotOptimize(p);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectStepsEveryKindNotDecoded);

void BM_EffectStepsEveryKindParsedPerPoint(benchmark::State& state) {
    EffectState s;
    s.RowStart(1000);
    uint32_t n = 0;
    for (auto _ : state) {
        EffectPoint p;
        p.X = static_cast<double>(n % 256);
        p.Y = static_cast<double>((n * 7) % 256);
        p.PointNumber = n % 1000;
        RunEffectLines(kEveryKind, s, p);
        benchmark::DoNotOptimize(p);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EffectStepsEveryKindParsedPerPoint);

// One step kind at a time (argument: index into kEveryKind), in runs as the players run it.
void BM_EffectStepKind(benchmark::State& state) {
    const EffectProgram program = DecodeEffectSteps(ParseEffectSteps(std::span(&kEveryKind[state.range(0)], 1)));
    EffectState s;
    s.RowStart(1000);
    std::vector<EffectPoint> points(kSegmentEffectRun);
    uint32_t n = 0;
    for (auto _ : state) {
        for (EffectPoint& p : points) {
            p = EffectPoint{};
            p.X = static_cast<double>(n % 256);
            p.Y = static_cast<double>((n * 7) % 256);
            p.PointNumber = n % 1000;
            ++n;
        }
        RunEffectProgram(program, s, points);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(kEveryKind[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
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
