// The live players with every window of the program created (offscreen), each playing
// 1,000-point material to one simulated controller from its own window: the process CPU time
// over five seconds of play, in percent of one core, all threads together. What is measured
// is the whole program as an operator runs it: the play controller's frame ticks, the worker,
// the window's preview and what it paints.
//
// BM_QuickPlayWindowCpu/kind: Quick play playing a drawing (0), an ILDA file of 20 frames (1)
// or a segment of four rows (2), looping, at the program's start-up frame interval.
// BM_QuickPlay2WindowCpu: Quick play II playing a frame list of 20 frames, looping.
// BM_TextWindowCpu/roll: the Text window scrolling (0) or rolling (1) its text, looping: twenty
// lines of two outlined Chinese characters (about 205 points each), five columns for the
// scroll and four rows for the roll, so that every frame played holds about 1,000 points
// (scroll about 1,030, roll about 900 to 1,230 as lines roll out at the top).
// BM_IldaFramesReachingThePreview/interval/busy/rotation: Quick play plays an ILDA file of 40
// frames (1,000 points each) to its end, 40 times (5 times at 100 ms), at a frame interval of
// 10 or 30 ms with 0, 4 or 16 threads spinning beside the program, and at 100 ms with the
// Rotation slider at 0 or animating (200); per play, the frames the window's preview drew
// (preview_frames, of 40) and the frames a preview polling every 2 ms would have found
// (polled_frames, the reference, kept in the same plays: a timer reading the frame index),
// the least of each over the plays, and the plays whose preview ended on the file's last
// frame (ended_on_last_percent); and the time from a frame's start (seen by a thread that
// looks at the frame index every 0.1 ms) to the preview's run that drew it, mean and most,
// from the second frame on (the first is drawn by the play's first run, at the start period)
// (delay_ms, delay_max_ms).
// BM_ProgramIdleCpu: the same program with nothing playing and no window shown, and
// BM_IdleWithPlayWindowsCpu with Quick play, the Text window and Show Edit shown: the
// references the plays are read against (run them in the same run, on the same cores).
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WindowBenchSupport.h"
#include "app/AllWindows.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "core/settings/OutputSettings.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/play/DeviceTargets.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/windows/MainWindow.h"
#include "show_editor/windows/TForm8.h"

namespace {

namespace fs = std::filesystem;
using namespace vantoro;

constexpr int kPoints = 1000;
constexpr int kMeasureMs = 5000;
constexpr int kReachFrames = 40;
constexpr int kReachPlays = 40;

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Point (i of kPoints) of a circle of `radius` about the centre, shifted by `frame`.
int CircleX(int i, int radius, int frame) { return 128 + static_cast<int>(radius * std::cos(i * 6.283 / kPoints + frame * 0.1)); }
int CircleY(int i, int radius, int frame) { return 128 + static_cast<int>(radius * std::sin(i * 6.283 / kPoints + frame * 0.1)); }

// A circle of kPoints points in one object, as a point string.
std::string CircleText(int radius, int frame) {
    std::string text;
    for (int i = 0; i < kPoints; ++i) {
        const int status = i == 0 ? 1 : i + 1 == kPoints ? 128 : 0;
        text += std::to_string(CircleX(i, radius, frame)) + "," + std::to_string(CircleY(i, radius, frame)) + ",0," +
                std::to_string(1 + i % 7) + ",0," + std::to_string(status) + "|";
    }
    return text;
}

TDrawing CircleDrawing() {
    TDrawObject object;
    for (int i = 0; i < kPoints; ++i)
        object.push_back({CircleX(i, 90, 0), CircleY(i, 90, 0), 0, static_cast<uint8_t>(1 + i % 7), 0, 0});
    return {object};
}

TILDAimage CircleIlda(int frames) {
    TILDAimage image;
    for (int f = 0; f < frames; ++f) {
        TILDAframe frame;
        for (int i = 0; i < kPoints; ++i)
            frame.Points.push_back({CircleX(i, 90, f) - 128, CircleY(i, 90, f) - 128, 0, static_cast<uint8_t>(1 + i % 7), 0, 0});
        frame.PointCount = kPoints;
        frame.FrameTotal = frames;
        image.IldaFrames.push_back(std::move(frame));
    }
    return image;
}

// The program with its windows, one simulated controller, and in its library a drawing, an
// ILDA file, a segment and a quick frame list of 1,000-point frames.
struct Program {
    std::string folder;

    Program() {
        bench::ControllerForTheRun();
        folder = bench::MakeProgramFolder("vantoro-bench-players");
        WriteDrawingFile(folder + "Drawing/circle.ddr", CircleDrawing(), 1);
        WriteIldaFile(folder + "ILDAimage/circle.ild", CircleIlda(20));
        WriteIldaFile(folder + "ILDAimage/circle40.ild", CircleIlda(kReachFrames));
        std::string segment = "[SectionContent]\r\n";
        for (int k = 1; k <= 4; ++k) segment += std::to_string(k) + "|100|null|257|\r\n";
        segment += "[DrawingList]\r\n";
        for (int k = 1; k <= 4; ++k) segment += "DrawingName=" + std::to_string(k) + "\r\n" + CircleText(40 + 20 * k, k) + "\r\n";
        segment += "[EffectList]\r\n";
        WriteFile(folder + "Section/circle.sec", segment);
        std::string frames = "[DrawingList]\r\n";
        for (int f = 0; f < 20; ++f) frames += "DrawingName=" + std::to_string(f) + "\r\n" + CircleText(90, f) + "\r\n";
        WriteFile(folder + "quickframe/A/circle.ilf", frames);

        SetProgramFolderOverride(folder);
        CreateAllWindows();
        SetMasterDeviceName("ezusb-0");
        OutputSettings.ScanSpeed = 0;  // the fastest rate a controller takes: 60,000 points a second
        OutputSettings.BlankDelay = 10;
    }
    ~Program() {
        Players().StopAll();
        LoopPlay.store(0);
        SetMasterDeviceName("");
        DestroyAllWindows();
        SetProgramFolderOverride({});
        fs::remove_all(folder);
    }
};

// Each iteration starts a play with `play`, measures the process while it runs, checks that it
// still plays, and stops it with `stop`; `countPoints`: also Quick play's point count.
void MeasurePlays(benchmark::State& state, const std::function<void()>& play, const std::function<void()>& stop,
                  bool countPoints) {
    for (auto _ : state) {
        play();
        state.counters["cpu_percent_of_one_core"] = bench::CpuPercentWhileRunning(kMeasureMs);
        if (countPoints) state.counters["points"] = QuickFramePointTotal.load();
        if (!Players().Running()) state.SkipWithError("nothing was playing");
        stop();
    }
}

void BM_QuickPlayWindowCpu(benchmark::State& state) {
    Program program;
    TForm4& window = *Form4;
    window.show();
    const int kind = static_cast<int>(state.range(0));
    FileListBox* lists[] = {window.FileListBox1, window.FileListBox2, window.FileListBox3};
    lists[kind]->Update();
    window.SetSelectPlayIndex(kind);
    lists[kind]->SetItemIndex(0);
    if (!window.ToolButton5->isChecked()) window.ToolButton5->click();  // Loop
    MeasurePlays(state, [&] { window.ToolButton1Click(); }, [&] { window.ToolButton8Click(); }, true);
}
BENCHMARK(BM_QuickPlayWindowCpu)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

void BM_QuickPlay2WindowCpu(benchmark::State& state) {
    Program program;
    TForm29& window = *Form29;
    window.show();
    if (!window.ToolButton5->isChecked()) window.ToolButton5->click();  // Loop
    window.FormKeyDown(Qt::Key_1, Qt::NoModifier);
    MeasurePlays(state, [&] { window.Image1DblClick(); }, [&] { window.ToolButton8Click(); }, false);
}
BENCHMARK(BM_QuickPlay2WindowCpu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

void BM_TextWindowCpu(benchmark::State& state) {
    Program program;
    TForm6& window = *Form6;
    window.show();
    const bool roll = state.range(0) != 0;
    QStringList lines;
    for (int k = 0; k < 20; ++k) lines << QStringLiteral("光光");
    window.suiMemo1->setPlainText(lines.join(QLatin1Char('\n')));
    window.CheckBox1->setChecked(roll);  // Vertical roll
    window.TrackBar5->setSliderPosition(roll ? 4 : 5);  // Rows or columns
    window.TrackBar5Change();
    if (!window.ToolButton5->isChecked()) window.ToolButton5->click();  // Loop
    MeasurePlays(state, [&] { window.ToolButton1Click(); }, [&] { window.ToolButton8Click(); }, true);
}
BENCHMARK(BM_TextWindowCpu)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// Threads that spin until the object goes: a busy machine.
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                unsigned long long n = 0;
                while (!stop_.load(std::memory_order_relaxed)) ++n;
                sink_.fetch_add(n, std::memory_order_relaxed);
            });
    }
    ~BusyLoops() {
        stop_.store(true);
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long long> sink_{0};
    std::vector<std::thread> threads_;
};

// Notes when each frame of the ILDA file playing began, looking at the frame index every
// 0.1 ms on a thread of its own: frames are taken in order from the first, so an index the
// play before left is not taken for this play's.
class FrameStarts {
public:
    using Clock = std::chrono::steady_clock;
    FrameStarts() {
        Clear();
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const int index = QuickIldaFrameIndex.load();
                if (PlayActive.load() != 0 && index >= 0 && index < kReachFrames && started_[index].load() < 0 &&
                    (index == 0 || started_[index - 1].load() >= 0))
                    started_[index].store(Clock::now().time_since_epoch().count());
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }
    ~FrameStarts() {
        stop_.store(true);
        thread_.join();
    }
    void Clear() {
        for (auto& s : started_) s.store(-1);
    }
    // Milliseconds from the start of `frame` to now; negative when its start was not seen.
    double SinceStart(int frame) const {
        const long long at = started_[frame].load();
        if (at < 0) return -1;
        return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch() - Clock::duration(at)).count();
    }

private:
    std::array<std::atomic<long long>, kReachFrames> started_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_IldaFramesReachingThePreview(benchmark::State& state) {
    Program program;
    TForm4& window = *Form4;
    window.show();
    window.FileListBox2->Update();
    const int item = window.FileListBox2->IndexOfName("circle40.ild");
    if (item < 0) return state.SkipWithError("no ILDA file");
    window.SetSelectPlayIndex(1);
    window.FileListBox2->SetItemIndex(item);
    window.ComboBox1->setCurrentIndex(0);  // single: the play ends with the file
    if (window.ToolButton5->isChecked()) window.ToolButton5->click();
    const struct IntervalKept {
        int start = OutputSettings.IldaFrameInterval.load();
        ~IntervalKept() { OutputSettings.IldaFrameInterval.store(start); }
    } kept;
    OutputSettings.IldaFrameInterval.store(static_cast<int>(state.range(0)));
    const BusyLoops busy(static_cast<int>(state.range(1)));
    const struct RotationKept {
        TForm4& w;
        explicit RotationKept(TForm4& window, int rotation) : w(window) {
            w.TrackBar2->setSliderPosition(rotation);
            w.TrackBar2Change();
        }
        ~RotationKept() {
            w.TrackBar2->setSliderPosition(0);
            w.TrackBar2Change();
        }
    } rotation(window, static_cast<int>(state.range(2)));
    const int plays = state.range(0) >= 100 ? 5 : kReachPlays;

    std::set<int> drawn, polled;
    FrameStarts starts;
    double delaySum = 0, delayMax = 0;
    int delays = 0;
    QObject recording;  // goes before what it records into
    QObject::connect(window.Timer2, &QTimer::timeout, &recording, [&] {
        const int frame = window.ShownIldaFrame;
        if (frame < 0 || !drawn.insert(frame).second || frame >= kReachFrames) return;
        const double delay = frame > 0 ? starts.SinceStart(frame) : -1;
        if (delay < 0) return;
        delaySum += delay;
        delayMax = std::max(delayMax, delay);
        ++delays;
    });
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (PlayActive.load() != 0) polled.insert(QuickIldaFrameIndex.load());
    });
    for (auto _ : state) {
        double drawnSum = 0, polledSum = 0, endedOnLast = 0;
        int drawnLeast = kReachFrames, polledLeast = kReachFrames;
        for (int play = 0; play < plays; ++play) {
            drawn.clear();
            polled.clear();
            starts.Clear();
            window.Label18->clear();
            window.ToolButton1Click();
            poll.start(2);
            // The event loop runs as in the program; a coarse timer looks for the end text.
            QEventLoop loop;
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, [&] {
                if (window.Label18->text() == QStringLiteral("ILDA image over")) loop.quit();
            });
            look.start(20);
            QTimer::singleShot(20000, &loop, [&] { loop.exit(1); });
            const int failed = loop.exec();
            poll.stop();
            if (failed != 0) return state.SkipWithError("the file did not end");
            drawnSum += static_cast<double>(drawn.size());
            polledSum += static_cast<double>(polled.size());
            drawnLeast = std::min(drawnLeast, static_cast<int>(drawn.size()));
            polledLeast = std::min(polledLeast, static_cast<int>(polled.size()));
            if (window.ShownIldaFrame == kReachFrames - 1) ++endedOnLast;
        }
        state.counters["preview_frames"] = drawnSum / plays;
        state.counters["preview_frames_least"] = drawnLeast;
        state.counters["polled_frames"] = polledSum / plays;
        state.counters["polled_frames_least"] = polledLeast;
        state.counters["ended_on_last_percent"] = 100.0 * endedOnLast / plays;
        state.counters["delay_ms"] = delays > 0 ? delaySum / delays : -1;
        state.counters["delay_max_ms"] = delayMax;
    }
}
BENCHMARK(BM_IldaFramesReachingThePreview)
    ->ArgsProduct({{10, 30}, {0, 4, 16}, {0}})
    ->Args({100, 0, 0})
    ->Args({100, 0, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// For comparison: the same program with nothing playing and no window shown.
void BM_ProgramIdleCpu(benchmark::State& state) {
    Program program;
    for (auto _ : state) state.counters["cpu_percent_of_one_core"] = bench::CpuPercentWhileRunning(kMeasureMs);
}
BENCHMARK(BM_ProgramIdleCpu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// Nothing playing, with the windows that preview plays open.
void BM_IdleWithPlayWindowsCpu(benchmark::State& state) {
    Program program;
    for (QWidget* window : std::initializer_list<QWidget*>{Form4, Form6, Form8}) {
        window->show();
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    for (auto _ : state) state.counters["cpu_percent_of_one_core"] = bench::CpuPercentWhileRunning(kMeasureMs);
}
BENCHMARK(BM_IdleWithPlayWindowsCpu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return vantoro::bench::RunWindowBenchmarks(argc, argv); }
