// The whole output chain on a 1,000-point frame, effects off: start orientation, inversion,
// placement, clamp, colour index, channel levels and packet, as every player runs it per pass.
#include <benchmark/benchmark.h>

#include <random>

#include "core/geometry/EffectPrimitives.h"
#include "core/settings/OutputSettings.h"
#include "output/chain/ChainJob.h"
#include "output/chain/FrameBuild.h"

using namespace vantoro;

namespace {

constexpr int kPoints = 1000;

// Ten objects of 100 points, each starting with a blanked move, colours across the palette.
TDrawing Frame() {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(0, 255), colour(0, 231), kind(0, 3);
    TDrawing frame(10);
    for (int i = 0; i < kPoints; ++i) {
        TPointRecord p;
        p.X = coord(rng);
        p.Y = coord(rng);
        p.Kind = kind(rng);
        p.Color = static_cast<uint8_t>(colour(rng));
        p.Blank = i % 100 == 0;
        frame[i / 100].push_back(p);
    }
    return frame;
}

void SetOutputSettings(int angle) {
    OutputSettings.OffsetX = 6;
    OutputSettings.OffsetY = -4;
    OutputSettings.LocateAngle = angle;
    OutputSettings.SizeX = 18;
    OutputSettings.SizeY = 22;
    OutputSettings.RedDepth = 90;
    OutputSettings.GreenDepth = 100;
    OutputSettings.BlueDepth = 120;
    OutputSettings.Brightness = 80;
    OutputSettings.ScanSpeed = 10;
    OutputSettings.BlankDelay = 5;
}

// One pass per iteration: pass start (settings snapshot, settings and header checks) and the
// frame built through the chain. Arguments: LocateAngle, colour mode.
void BM_OutputChainPass(benchmark::State& state) {
    SetOutputSettings(static_cast<int>(state.range(0)));
    const int mode = static_cast<int>(state.range(1));
    const TDrawing frame = Frame();
    ChainJob job;
    job.Start(ReadChainSettings(true, false), ReadHeaderSettings());
    int cycle = 0;
    for (auto _ : state) {
        const PassStartResult r = job.BeginPass(ReadChainSettings(true, false), ReadHeaderSettings(), cycle);
        benchmark::DoNotOptimize(r);
        BuildFrame(job.Chain, frame, mode, cycle);
        benchmark::DoNotOptimize(job.Chain.Frame().Data());
        benchmark::ClobberMemory();
        cycle = (cycle + 1) % kColorCycleLength;
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OutputChainPass)->Args({15, 257})->Args({15, 260})->Args({0, 257})->Args({0, 258});

// The same pass with the preview-line stage writing the window's preview text.
void BM_OutputChainPassWithPreview(benchmark::State& state) {
    SetOutputSettings(15);
    const TDrawing frame = Frame();
    ChainJob job;
    job.Start(ReadChainSettings(false, false), ReadHeaderSettings());
    StringList preview;
    for (auto _ : state) {
        job.BeginPass(ReadChainSettings(false, false), ReadHeaderSettings(), 0);
        preview.Clear();
        BuildFrame(job.Chain, frame, 257, 0, &preview);
        benchmark::DoNotOptimize(preview.Lines().data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OutputChainPassWithPreview);

// For comparison: every stage straight from its definition, the settings read at every point,
// the rotation's trigonometry and the channel scaling worked out for every point.
void BM_OutputChainPerPointReference(benchmark::State& state) {
    SetOutputSettings(15);
    const TDrawing frame = Frame();
    FrameBuffer buffer;
    for (auto _ : state) {
        buffer.Clear();
        int rnd3 = 0;
        for (const TDrawObject& object : frame)
            for (const TPointRecord& p : object) {
                const ChainSettings s = ReadChainSettings(true, false);
                TPointD d = InversionStage(StartOrientation(p), s.InvertX, s.InvertY);
                d = RotateAboutCentre(s.Placement.LocateAngle, d.X, d.Y);
                d.X -= s.Placement.OffsetX;
                d.Y -= s.Placement.OffsetY;
                const OutputXY o = ClampStage({SizeAboutCentreX(TruncToInt(d.X), s.Placement.SizeX),
                                               SizeAboutCentreY(TruncToInt(d.Y), s.Placement.SizeY)});
                const uint8_t index = ColorIndexStage(260, p.Color, 0, rnd3);
                const ChannelLevels l = ChannelLevelStage(index, s.Levels);
                buffer.Append(PointPacket::Make(l.Red, l.Green, l.Blue, p.Blank != 0, p.Kind, o.X, o.Y));
                rnd3 = (rnd3 + 1) % kColorCycleLength;
            }
        benchmark::DoNotOptimize(buffer.Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OutputChainPerPointReference);

}  // namespace

BENCHMARK_MAIN();
