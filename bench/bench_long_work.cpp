// The event loop while the Converter's long work runs: writing 10,000 numbered drawings (the
// explosion of a frame list) as long work, with a timer answering every 20 ms and the status
// line counting "n / total", against two references in the same run: the event loop with the
// same timer and no work, and the same drawings written on the calling thread with no event
// loop at all.
//
// Figures: longest_gap_ms, the longest time between two answers of the timer (the work's start
// and end included), and answers, how many came; files/s for the writing.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "NumberedDrawings.h"
#include "WindowBenchSupport.h"
#include "converters/Conversions.h"
#include "platform/gui/LongWork.h"

namespace {

using namespace vantoro;
namespace fs = std::filesystem;

constexpr int kDrawings = 10000;
constexpr int kPointsPerDrawing = 60;

TFrameList Drawings() { return bench::NumberedDrawings(kDrawings, kPointsPerDrawing); }

// An empty folder of this process for the drawings, emptied again before each write.
class DrawingFolder {
public:
    DrawingFolder() : path_(fs::temp_directory_path() / ("vantoro-long-work-bench-" + std::to_string(::getpid()))) {}
    ~DrawingFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Empty() const {
        fs::remove_all(path_);
        fs::create_directories(path_);
        return path_.string();
    }

private:
    fs::path path_;
};

// A timer answering every 20 ms, noting the longest time between two answers.
class Answers {
public:
    Answers() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Note(); });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void Stop() {
        Note();
        timer_.stop();
    }
    double LongestGapMs() const { return static_cast<double>(longest_) / 1e6; }
    int Count() const { return count_; }

private:
    void Note() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        ++count_;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    int count_ = 0;
};

void Report(benchmark::State& state, const Answers& answers, size_t written) {
    state.counters["longest_gap_ms"] = answers.LongestGapMs();  // the longest of all iterations
    state.counters["answers"] = benchmark::Counter(answers.Count(), benchmark::Counter::kAvgIterations);
    if (written > 0) {
        state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDrawings,
                                                       benchmark::Counter::kIsRate);
    }
}

// The reference: the event loop with the same timer and nothing else to do, for about as long
// as the writing takes.
void BM_EventLoopIdle(benchmark::State& state) {
    Answers answers;
    for (auto _ : state) {
        answers.Start();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(state.range(0)), &loop, &QEventLoop::quit);
        loop.exec();
        answers.Stop();
    }
    Report(state, answers, 0);
}
BENCHMARK(BM_EventLoopIdle)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Times `write` of the drawings into an empty folder, the timer answering meanwhile.
void TimeWrites(benchmark::State& state,
                const std::function<void(const std::string& folder, std::vector<std::string>& written)>& write) {
    const DrawingFolder folder;
    Answers answers;
    std::vector<std::string> written;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = folder.Empty();
        written.clear();
        state.ResumeTiming();
        answers.Start();
        write(path, written);
        answers.Stop();
    }
    if (written.size() != static_cast<size_t>(kDrawings)) state.SkipWithError("wrong file count");
    Report(state, answers, written.size());
}

// The drawings written as the Converter writes them: long work on its own thread, the status
// line counted on the interface thread.
void BM_WriteDrawingsAsLongWork(benchmark::State& state) {
    const TFrameList frames = Drawings();
    QWidget owner;
    LongWork work(&owner);
    QString status;
    TimeWrites(state, [&](const std::string& path, std::vector<std::string>& written) {
        work.Run(
            "explosion",
            [&](WorkProgress& progress) {
                ConversionHooks hooks;
                hooks.Progress = [&progress](size_t done, size_t total) { progress.Report(done, total); };
                hooks.StopRequested = [&progress] { return progress.StopRequested(); };
                WriteNumberedDrawings(frames, path, "show_Frames_", written, hooks);
            },
            [&status](size_t done, size_t total) { status = QString("%1 / %2").arg(done).arg(total); });
    });
}
BENCHMARK(BM_WriteDrawingsAsLongWork)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same drawings written on the calling thread: the event loop does not turn meanwhile.
void BM_WriteDrawingsDirectly(benchmark::State& state) {
    const TFrameList frames = Drawings();
    TimeWrites(state, [&](const std::string& path, std::vector<std::string>& written) {
        WriteNumberedDrawings(frames, path, "show_Frames_", written);
    });
}
BENCHMARK(BM_WriteDrawingsDirectly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return vantoro::bench::RunWindowBenchmarks(argc, argv); }
