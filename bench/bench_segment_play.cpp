// Segment Edit's segment player on one simulated controller, driven as the window drives it:
// the play controller's frame ticks (first after 100 ms, then every kFrameTickPeriod) and the
// preview timer with the players' wakes, which take each frame's text (without painting it). The whole
// program playing from Segment Edit's window is measured by bench_segment_window.
//  - BM_SegmentPlayCpu: process CPU time while a looping segment of 1,000-point frames plays
//    for 10 seconds, in percent of one core.
//  - BM_SegmentWallClock: the wall-clock length of a 100-row segment of Time 20, with frames
//    of the given number of points; the ticks alone would make it 100 x 20 x 5 ms = 10 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "core/settings/OutputSettings.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "output/play/PreviewWaiter.h"
#include "segment_editor/SegmentPlayers.h"
#include "PlayBenchSupport.h"

namespace {

using namespace vantoro;

using bench::ProcessCpuSeconds;

std::vector<TSectionRecord> Rows(int count, int time, int points) {
    TDrawObject object;
    for (int p = 0; p < points; ++p)
        object.push_back({(p * 3) % 256, (p * 7) % 256, 0, static_cast<uint8_t>(1 + p % 7), 0, 0});
    const SharedDrawing frame(TDrawing{object});  // every row names frame 1
    std::vector<TSectionRecord> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        rows[r].Num = "1";
        rows[r].Time = time;
        rows[r].EffectName = "spin";
        rows[r].Color = kColorModeAuto;
        rows[r].FrameDrawing = frame;
    }
    return rows;
}

// Plays `rows` as Segment Edit does until the play ends or `limit` passes; the wall-clock
// seconds it took.
double Play(const std::vector<TSectionRecord>& rows, std::chrono::milliseconds limit) {
    SectionPlayList = rows;
    EffectListSnapshot effects;
    effects.Names = {"spin"};
    effects.Steps = {{"ro:128,128,150", "co:200", "hs:140"}};
    SegmentEffects.Publish(effects);
    RegisterSegmentPlayers();

    QEventLoop loop;
    QTimer preview;
    preview.setTimerType(Qt::PreciseTimer);
    // Timer2 as the window runs it: after its first timeout it waits for the players' news (a
    // new frame, the end of the play) and takes each frame as soon as the event loop is back.
    PreviewWaiter waiter(&preview, [] { return PreviewDirtyRaised() || PlayActive.load() == 0; });
    const auto takePreview = [&] {
        preview.stop();
        preview.setInterval(0);
        if (PreviewDirtyRaised()) {
            const StringList copy = SegmentPreviewText;
            benchmark::DoNotOptimize(copy.Count());
            ClearPreviewDirty();
        }
        if (PlayActive.load() == 0) {
            waiter.Stop();
            loop.quit();
            return;
        }
        waiter.Wait();
    };
    QObject::connect(&preview, &QTimer::timeout, takePreview);
    auto ticket = Players().BeginPlay();
    mythread& worker = Players().CreatePlayThread(*ticket);
    worker.PlayJob = PlayJobCode::Segment;
    FrameTick.store(0);
    Players().StartFrameTicks(worker, FrameTick, std::chrono::milliseconds(100));
    preview.start(50);
    const auto start = std::chrono::steady_clock::now();
    Players().Resume(worker);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Players().StopAll();
    waiter.Stop();
    preview.stop();
    return seconds;
}

// The controller and the output settings of every play here, set up once.
void Controller() {
    static const bool once = [] {
        bench::ControllerForTheRun();
        SetMasterDeviceName("ezusb-0");
        OutputSettings.ScanSpeed = 0;  // the fastest rate a controller takes
        OutputSettings.BlankDelay = 10;
        OutputSettings.SizeX = 20;
        OutputSettings.SizeY = 20;
        OutputSettings.RedDepth = OutputSettings.GreenDepth = OutputSettings.BlueDepth = 100;
        OutputSettings.Brightness = 100;
        return true;
    }();
    (void)once;
}

void BM_SegmentPlayCpu(benchmark::State& state) {
    Controller();
    LoopPlay.store(1);
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        const double seconds = Play(Rows(10, 400, 1000), std::chrono::seconds(10));
        state.counters["cpu_percent_of_one_core"] = 100.0 * (ProcessCpuSeconds() - cpuBefore) / seconds;
    }
    LoopPlay.store(0);
}
BENCHMARK(BM_SegmentPlayCpu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SegmentWallClock(benchmark::State& state) {
    Controller();
    LoopPlay.store(0);
    for (auto _ : state) {
        const double seconds = Play(Rows(100, 20, static_cast<int>(state.range(0))), std::chrono::seconds(120));
        state.counters["segment_seconds"] = seconds;
        state.counters["rows_reached"] = PreviewFrameIndex.load() + 1;
    }
}
BENCHMARK(BM_SegmentWallClock)->Arg(10)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
