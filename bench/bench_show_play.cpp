// A three-track show of 1,000-point frames played to three simulated controllers, with the
// tracks' 5 ms ticks and the show preview drawn every 2 ms as Show Edit does: the CPU the
// process uses while the show plays, and the show's wall-clock length against the length
// its rows give at the 5 ms tick.
#include <benchmark/benchmark.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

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

void PlayShow(benchmark::State& state, bool controllers) {
    const std::string folder = controllers ? bench::MakeControllers(3) : std::string();
    ::setenv("VANTORO_DEVICES", controllers ? folder.c_str() : "/nonexistent-vantoro-devices", 1);
    if (controllers) SetDetectedDevices({"ezusb-0", "ezusb-1", "ezusb-2"});
    OutputSettings.ScanSpeed.store(0);  // the fastest scan: 60,000 points a second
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
        while (AnyTrackRunning()) {
            DrawShowPreview(all, small);
            std::this_thread::sleep_for(2ms);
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
    }
    PlayingShow = TSequence{};
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

void BM_ShowPlayThreeControllers(benchmark::State& state) { PlayShow(state, true); }
void BM_ShowPlayWithoutController(benchmark::State& state) { PlayShow(state, false); }

}  // namespace

BENCHMARK(BM_ShowPlayThreeControllers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ShowPlayWithoutController)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
