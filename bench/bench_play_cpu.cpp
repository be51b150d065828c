// Process CPU time of a play, for 10 seconds: a 1,000-point frame sent again and again through
// the whole output chain to one simulated controller at full speed; and a 200,000-point
// drawing played while its controller is not plugged in.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <thread>

#include "core/settings/OutputSettings.h"
#include "output/chain/ChainJob.h"
#include "output/chain/FrameBuild.h"
#include "output/play/DeviceTargets.h"
#include "output/play/FrameSend.h"
#include "output/play/PlayController.h"
#include "output/play/PlayJobs.h"
#include "output/play/PlayState.h"
#include "PlayBenchSupport.h"

namespace {

using namespace vantoro;

using bench::MakeController;
using bench::ProcessCpuSeconds;

// `objects` objects of 100 points each.
TDrawing Drawing(int objects) {
    // The remainders keep both coordinates within 0 to 255 for any number of objects: object 11,
    // point 50 gives x = 325 % 256 = 69 and y = 361 % 256 = 105.
    TDrawing frame(static_cast<std::size_t>(objects));
    for (int o = 0; o < objects; ++o)
        for (int p = 0; p < 100; ++p)
            frame[o].push_back({(o * 25 + p) % 256, (p * 7 + o) % 256, p == 0 ? 2 : 0,
                                static_cast<uint8_t>(1 + (p % 7)), 0, static_cast<uint8_t>(p == 0)});
    return frame;
}

// Plays `objects` hundred-point objects to `master` (a controller that is there: "ezusb-0").
void MeasurePlay(benchmark::State& state, int objects, const char* master) {
    const std::string folder = MakeController();
    ::setenv("VANTORO_DEVICES", folder.c_str(), 1);
    SetMasterDeviceName(master);
    // These settings are in place before the worker starts, because the job reads them on its own
    // thread, again at each pass.
    OutputSettings.ScanSpeed = 0;  // the fastest rate a controller takes
    OutputSettings.BlankDelay = 10;
    OutputSettings.SizeX = 20;
    OutputSettings.SizeY = 20;
    OutputSettings.RedDepth = OutputSettings.GreenDepth = OutputSettings.BlueDepth = 100;
    OutputSettings.Brightness = 100;

    const TDrawing frame = Drawing(objects);
    // The job holds frame by reference, so it must be unregistered, and its worker stopped, before
    // this function returns.
    RegisterPlayJob(PlayJobCode::QuickDrawing, [&frame](const PlayJobContext&) {
        ChainJob job;
        // The start bytes go out once, ahead of the first pass.
        SendToPlayDevices(job.Start(ReadChainSettings(false, false), ReadHeaderSettings()).Bytes());
        // The loop has no wait of its own: any pacing comes from the calls inside it, and it looks
        // for a stop only between passes.
        while (!StopRequested()) {
            BeginPlayPass(job, ReadChainSettings(false, false), ReadHeaderSettings(), 0);
            BuildFrame(job.Chain, frame, 257, 0);
            FrameSend(job.Chain.Frame().Bytes());
        }
    });

    const double seconds = 10.0;
    for (auto _ : state) {
        auto ticket = Players().BeginPlay();
        mythread& worker = Players().CreatePlayThread(*ticket);
        // The job code is set before Resume lets the worker run.
        worker.PlayJob = PlayJobCode::QuickDrawing;
        // Read before Resume and again after StopAll, so the worker's start and its stopping are
        // counted too.
        const double cpuBefore = ProcessCpuSeconds();
        Players().Resume(worker);
        // This thread sleeps rather than turning an event loop, so it adds next to nothing to the
        // CPU time.
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        Players().StopAll();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        // 0.5 s of CPU time over the 10 s gives 5 percent; several busy threads together can pass
        // 100.
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / seconds;
    }
    // Replaces the job with an empty one while frame, which it refers to, still exists.
    RegisterPlayJob(PlayJobCode::QuickDrawing, {});
    SetMasterDeviceName("");
    std::filesystem::remove_all(folder);
}

// 10 objects of 100 points make the 1,000-point frame.
void BM_PlayCpuUse(benchmark::State& state) { MeasurePlay(state, 10, "ezusb-0"); }
BENCHMARK(BM_PlayCpuUse)->Iterations(1)->Unit(benchmark::kSecond);

// 2,000 objects make 200,000 points, and the master name is not that of the simulated controller.
void BM_PlayCpuUseWithoutController(benchmark::State& state) { MeasurePlay(state, 2000, "ezusb-1"); }
// One iteration already lasts the fixed ten seconds, so the result to read is the CPU counter, not
// the time per iteration.
BENCHMARK(BM_PlayCpuUseWithoutController)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
