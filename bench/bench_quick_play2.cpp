// Quick play II live: a key fires a new frame list while another is being scanned out on a
// simulated controller, and a page of 46 thumbnails is turned.
//
// BM_KeyToFirstPacket: a 600-point frame (about 11.4 ms of scan at the scan speed used) is
// playing; the time from the key press (Enter on the selected slot) until the controller
// starts the first write of the new 300-point frame. Live play is fired on the beat, so this
// must stay within the scan time of the frame being written plus 10 ms.
//
// BM_TurnPage: "Down Page" / "Up Page" over 92 frame lists of 20 frames of 300 points each:
// the 46 thumbnails of the new page are read (each file's first lines only) and drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/AllWindows.h"
#include "core/settings/OutputSettings.h"
#include "live_play/QuickFramePlayer.h"
#include "live_play/windows/TForm29.h"
#include "output/devices/DeviceBackend.h"
#include "output/devices/EzUsbControl.h"
#include "output/devices/SimulatedBackend.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/windows/MainWindow.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string TempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
}

// A frame list of `frames` frames of `points` points each.
std::string FrameList(int frames, int points) {
    std::string text = "[DrawingList]\r\n";
    for (int f = 0; f < frames; ++f) {
        text += "DrawingName=" + std::to_string(f) + "\r\n";
        for (int i = 0; i < points; ++i) {
            const int status = i == 0 ? 1 : i + 1 == points ? 128 : 0;
            text += std::to_string((i * 7 + f) % 256) + "," + std::to_string((i * 13) % 256) + ",0," +
                    std::to_string(1 + i % 7) + ",0," + std::to_string(status) + "|";
        }
        text += "\r\n";
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string MakeProgramFolder() {
    const std::string folder = TempFolder("vantoro-bench-quick2");
    for (const char* sub : {"Drawing", "ILDAimage", "Frames", "Section", "Effect", "EffectLIST", "Sequence", "Music",
                            "quickList"})
        fs::create_directories(folder + sub);
    return folder;
}

// Durations of the simulated controller's writes, seen as they start.
struct WriteWatch {
    std::atomic<long long> longest{0};            // ns; the beat frame's write, the longest seen
    std::atomic<long long> armedAt{0};            // ns since the clock's epoch; 0: not watching
    std::atomic<long long> seenAt{0};
};

WriteWatch& Watch() {
    static WriteWatch watch;
    return watch;
}

long long Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

void BM_KeyToFirstPacket(benchmark::State& state) {
    const std::string folder = MakeProgramFolder();
    WriteFile(folder + "quickframe/A/1-beat.ilf", FrameList(1, 600));
    WriteFile(folder + "quickframe/A/2-fire.ilf", FrameList(1, 300));
    const std::string devices = TempFolder("vantoro-bench-devices");
    fs::create_directories(devices + "ezusb-0");
    {
        const vantoro::DeviceDescriptor d{18, 1, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 64, 0x99, 0x99, 0x66, 0x66,
                                          0x01, 0x00, 0, 0, 0, 1};
        std::ofstream(devices + "ezusb-0/descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
    }
    vantoro::SetDeviceBackend(std::make_shared<vantoro::SimulatedDeviceBackend>(
        devices, [](std::chrono::nanoseconds duration) {
            WriteWatch& w = Watch();
            // The new frame has half the points of the beat frame: its writes are the short ones.
            if (duration.count() > w.longest.load()) w.longest.store(duration.count());
            if (w.armedAt.load() != 0 && w.seenAt.load() == 0 && duration.count() * 4 < w.longest.load() * 3)
                w.seenAt.store(Now());
            std::this_thread::sleep_for(duration);
        }));
    vantoro::SetProgramFolderOverride(folder);
    vantoro::CreateAllWindows();
    vantoro::Form15->Timer1->stop();
    vantoro::SetMasterDeviceName("ezusb-0");
    vantoro::OutputSettings.ScanSpeed.store(30);
    vantoro::QuickPlay2FadeHold.store(50);
    vantoro::TForm29* form = vantoro::Form29;

    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The beat frame plays; a moment later the operator fires the other one.
        form->FormKeyDown(Qt::Key_1, Qt::NoModifier);
        form->Image1DblClick();
        const auto settle = Clock::now() + std::chrono::milliseconds(30);
        while (Clock::now() < settle) QCoreApplication::processEvents();
        form->FormKeyDown(Qt::Key_2, Qt::NoModifier);
        Watch().seenAt.store(0);
        state.ResumeTiming();

        const long long pressed = Now();
        Watch().armedAt.store(pressed);
        form->FormKeyDown(Qt::Key_Return, Qt::NoModifier);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Watch().seenAt.load() == 0 && Clock::now() < deadline) QCoreApplication::processEvents();
        if (Watch().seenAt.load() == 0) {
            state.SkipWithError("the new frame never reached the controller");
            break;
        }
        const double ms = static_cast<double>(Watch().seenAt.load() - pressed) / 1e6;
        Watch().armedAt.store(0);
        state.SetIterationTime(ms / 1000.0);
        if (ms > worst) worst = ms;
    }
    state.counters["worst_ms"] = worst;
    state.counters["beat_scan_ms"] = static_cast<double>(Watch().longest.load()) / 1e6;
    vantoro::Players().StopAll();
    vantoro::DestroyAllWindows();
    vantoro::SetProgramFolderOverride({});
    vantoro::SetDeviceBackend(nullptr);
    fs::remove_all(folder);
    fs::remove_all(devices);
}
BENCHMARK(BM_KeyToFirstPacket)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_TurnPage(benchmark::State& state) {
    const std::string folder = MakeProgramFolder();
    const std::string list = FrameList(20, 300);
    for (int i = 0; i < 92; ++i) WriteFile(folder + "quickframe/A/f" + std::to_string(100 + i) + ".ilf", list);
    vantoro::SetProgramFolderOverride(folder);
    vantoro::CreateAllWindows();
    vantoro::Form15->Timer1->stop();
    vantoro::TForm29* form = vantoro::Form29;
    for (auto _ : state) {
        if (form->QuickPage == 0)
            form->Button2Click();
        else
            form->Button1Click();
    }
    vantoro::DestroyAllWindows();
    vantoro::SetProgramFolderOverride({});
    fs::remove_all(folder);
}
BENCHMARK(BM_TurnPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(vantoro::kApplicationTitle));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
