// Quick play live: Play fires a new item while another is being scanned out on a simulated
// controller.
//
// BM_PlayToFirstPacket/kind: a 600-point item (about 11.4 ms of scan at the scan speed used)
// is playing; the time from Play of the next item (300 points) of the same kind until the
// controller starts the first write of the new item. Kind 0 drawings, 1 ILDA files, 2 segments.
// Live play is fired on the beat, so a drawing or an ILDA file must stay within the scan time
// of the frame being written plus 10 ms. A segment's first row is built only once the preview
// has taken the row start, and the preview first runs 100 ms after Play.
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
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/OutputSettings.h"
#include "live_play/windows/TForm4.h"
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

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

vantoro::TDrawing Drawing(int points) {
    vantoro::TDrawObject object;
    for (int i = 0; i < points; ++i) object.push_back({(i * 7) % 256, (i * 13) % 256, 0, uint8_t(1 + i % 7), 0, 0});
    return {object};
}

vantoro::TILDAimage Ilda(int points) {
    vantoro::TILDAframe frame;
    for (int i = 0; i < points; ++i) frame.Points.push_back({(i * 7) % 256 - 128, (i * 13) % 256 - 128, 0, uint8_t(1 + i % 7), 0, 0});
    frame.PointCount = points;
    frame.FrameTotal = 1;
    vantoro::TILDAimage image;
    // Many frames, so the beat file is still playing when the next one is fired.
    for (int f = 0; f < 400; ++f) image.IldaFrames.push_back(frame);
    return image;
}

std::string Segment(int points) {
    std::string text = "[SectionContent]\r\n0|100000|null|257|\r\n[DrawingList]\r\nDrawingName=0\r\n";
    for (int i = 0; i < points; ++i)
        text += std::to_string((i * 7) % 256) + "," + std::to_string((i * 13) % 256) + ",0," + std::to_string(1 + i % 7) +
                ",0," + (i + 1 == points ? "128" : "0") + "|";
    return text + "\r\n";
}

std::string MakeProgramFolder() {
    const std::string folder = TempFolder("vantoro-bench-quick");
    for (const char* sub : {"Drawing", "ILDAimage", "Frames", "Section", "Effect", "EffectLIST", "Sequence", "Music",
                            "quickList", "quickframe/Default"})
        fs::create_directories(folder + sub);
    vantoro::WriteDrawingFile(folder + "Drawing/1-beat.ddr", Drawing(600), 1);
    vantoro::WriteDrawingFile(folder + "Drawing/2-fire.ddr", Drawing(300), 1);
    vantoro::WriteIldaFile(folder + "ILDAimage/1-beat.ild", Ilda(600));
    vantoro::WriteIldaFile(folder + "ILDAimage/2-fire.ild", Ilda(300));
    WriteFile(folder + "Section/1-beat.sec", Segment(600));
    WriteFile(folder + "Section/2-fire.sec", Segment(300));
    return folder;
}

// Durations of the simulated controller's writes, seen as they start.
struct WriteWatch {
    std::atomic<long long> longest{0};  // ns; the beat frame's write, the longest seen
    std::atomic<long long> armedAt{0};  // ns since the clock's epoch; 0: not watching
    std::atomic<long long> seenAt{0};
};

WriteWatch& Watch() {
    static WriteWatch watch;
    return watch;
}

long long Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

void BM_PlayToFirstPacket(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string folder = MakeProgramFolder();
    const std::string devices = TempFolder("vantoro-bench-devices");
    fs::create_directories(devices + "ezusb-0");
    {
        const vantoro::DeviceDescriptor d{18, 1, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 64, 0x99, 0x99, 0x66, 0x66,
                                          0x01, 0x00, 0, 0, 0, 1};
        std::ofstream(devices + "ezusb-0/descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
    }
    Watch().longest.store(0);
    vantoro::SetDeviceBackend(std::make_shared<vantoro::SimulatedDeviceBackend>(
        devices, [](std::chrono::nanoseconds duration) {
            WriteWatch& w = Watch();
            // The new item has half the points of the beat item: its writes are the short ones.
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
    vantoro::OutputSettings.IldaFrameInterval.store(40);
    vantoro::TForm4* form = vantoro::Form4;
    vantoro::FileListBox* lists[] = {form->FileListBox1, form->FileListBox2, form->FileListBox3};
    form->SetSelectPlayIndex(kind);

    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The beat item plays; a moment later the operator fires the other one.
        lists[kind]->SetItemIndex(0);
        form->ToolButton1Click();
        const auto settle = Clock::now() + std::chrono::milliseconds(kind == 2 ? 200 : 60);
        while (Clock::now() < settle) QCoreApplication::processEvents();
        lists[kind]->SetItemIndex(1);
        Watch().seenAt.store(0);
        state.ResumeTiming();

        const long long pressed = Now();
        Watch().armedAt.store(pressed);
        form->ToolButton1Click();
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Watch().seenAt.load() == 0 && Clock::now() < deadline) QCoreApplication::processEvents();
        if (Watch().seenAt.load() == 0) {
            state.SkipWithError("the new item never reached the controller");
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
BENCHMARK(BM_PlayToFirstPacket)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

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
