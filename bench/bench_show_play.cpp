// A three-track show of 1,000-point frames played to three simulated controllers, to one of
// them or to none, with the tracks' 5 ms ticks and the show preview drawn every 2 ms as Show
// Edit does: the CPU the process uses while the show plays, the show's wall-clock length
// against the length its rows give at the 5 ms tick, and when each track ended. The ticks
// merge while a pass scans, so a track's length follows the time its frames take to scan: a
// track without a controller should take as long as one with, at its header's speed byte
// whatever the Setting window's scan speed.
#include <benchmark/benchmark.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/PlayBenchSupport.h"
#include "core/settings/OutputSettings.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayState.h"
#include "output/show/ShowPreview.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"

namespace {

using namespace vantoro;
using namespace std::chrono_literals;

constexpr int kRowTicks = 400;  // 2 s at 5 ms

TDrawing Circle(int points, int radius) {
    TDrawing d(1);
    for (int i = 0; i < points; ++i) {
        TPointRecord p;
        p.X = 128 + static_cast<int>(radius * std::cos(i * 6.283 / points));
        p.Y = 128 + static_cast<int>(radius * std::sin(i * 6.283 / points));
        p.Color = 1 + i % 200;
        p.Blank = i == 0;
        d[0].push_back(p);
    }
    return d;
}

// Plugs in controllers 0 .. count - 1 of the run's three and unplugs the others (a controller
// is unplugged while its folder is away), and detects them as the main window would.
void PlugIn(int count) {
    const std::filesystem::path folder = bench::ControllerForTheRun(3);
    std::vector<std::string> detected;
    for (int n = 0; n < 3; ++n) {
        const std::filesystem::path in = folder / ("ezusb-" + std::to_string(n)), out = folder / ("away-" + std::to_string(n));
        if (n < count) {
            if (std::filesystem::exists(out)) std::filesystem::rename(out, in);
            detected.push_back("ezusb-" + std::to_string(n));
        } else if (std::filesystem::exists(in)) {
            std::filesystem::rename(in, out);
        }
    }
    SetDetectedDevices(detected);
}

void PlayShow(benchmark::State& state, int controllers, uint8_t scanSpeed = 0) {
    PlugIn(controllers);
    OutputSettings.ScanSpeed.store(scanSpeed);  // 0: the fastest scan, 60,000 points a second
    TSequenceRecord seg;
    seg.FileName = "s.sec";
    seg.Time = kRowTicks;
    std::vector<TSectionRecord> sections;
    for (int k = 0; k < 4; ++k) {
        TSectionRecord s;
        s.Time = kRowTicks / 4;
        s.EffectName = "null";
        s.Color = 257;
        s.FrameDrawing = SharedDrawing(Circle(1000, 40 + 20 * k));
        sections.push_back(s);
    }
    seg.Sections = std::move(sections);
    TSequenceRecord list;
    list.FileName = "f.ilf";
    list.Time = kRowTicks / 2;  // FrameHold 2 x Time
    list.IlfFrames = std::vector<TDrawing>{Circle(1000, 60), Circle(1000, 90)};
    PlayingShow.Track1 = {seg};
    PlayingShow.Track2 = {list};
    PlayingShow.Track3 = {list};
    ShowFrameHold.store(2);
    for (int t = 0; t < 3; ++t) ShowTrackDevice[t].store(t);

    for (auto _ : state) {
        StopPlay.store(0);
        ClearShowTicks();
        ClearPreviewDirty();
        ShowPreviewRunning.store(1);
        const double cpu0 = bench::ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        std::vector<std::thread> tracks;
        for (int t = 1; t <= 3; ++t) {
            ShowTracks[t - 1].Running.store(1);
            tracks.emplace_back([t] { TrackSequencer(t); });
        }
        std::atomic<bool> done{false};
        std::thread ticks([&] {
            auto next = std::chrono::steady_clock::now() + 5ms;
            while (!done.load()) {
                std::this_thread::sleep_until(next);
                next += 5ms;
                RaiseShowTicks();
            }
        });
        QImage all(256, 256, QImage::Format_RGB32);
        std::array<QImage, kShowTrackCount> small;
        for (QImage& i : small) i = QImage(64, 64, QImage::Format_RGB32);
        std::array<double, kShowTrackCount> ended{};
        while (AnyTrackRunning()) {
            DrawShowPreview(all, small);
            std::this_thread::sleep_for(2ms);
            for (int t = 0; t < kShowTrackCount; ++t)
                if (ended[t] == 0 && ShowTracks[t].Running.load() == 0)
                    ended[t] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        }
        done.store(true);
        ticks.join();
        for (std::thread& t : tracks) t.join();
        ShowPreviewRunning.store(0);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = bench::ProcessCpuSeconds() - cpu0;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
        state.counters["wall_s"] = wall;
        state.counters["rows_s"] = kRowTicks * 0.005;
        for (int t = 0; t < kShowTrackCount; ++t) state.counters["track" + std::to_string(t + 1) + "_end_s"] = ended[t];
    }
    PlayingShow = TSequence{};
    PlugIn(3);
    OutputSettings.ScanSpeed.store(0);
}

void BM_ShowPlayThreeControllers(benchmark::State& state) { PlayShow(state, 3); }
void BM_ShowPlayWithoutController(benchmark::State& state) { PlayShow(state, 0); }
// A slower scan speed setting (24,000 points a second), which the tracks' headers (speed bytes
// 21 and 0) leave aside.
constexpr uint8_t kSlowScanSpeed = 150;
void BM_ShowPlayThreeControllersAtScanSpeed150(benchmark::State& state) { PlayShow(state, 3, kSlowScanSpeed); }
void BM_ShowPlayOneControllerOfThreeAtScanSpeed150(benchmark::State& state) { PlayShow(state, 1, kSlowScanSpeed); }
void BM_ShowPlayWithoutControllerAtScanSpeed150(benchmark::State& state) { PlayShow(state, 0, kSlowScanSpeed); }

}  // namespace

BENCHMARK(BM_ShowPlayThreeControllers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ShowPlayWithoutController)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ShowPlayThreeControllersAtScanSpeed150)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ShowPlayOneControllerOfThreeAtScanSpeed150)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ShowPlayWithoutControllerAtScanSpeed150)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
