#pragma once
// What the benchmarks of the whole program share: the process CPU time while the event loop
// runs, and a main that makes the (offscreen) application before running the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "PlayBenchSupport.h"
#include "app/AllWindows.h"
#include "platform/MemoryTuning.h"

namespace vantoro::bench {

// The process CPU time while the event loop runs for `ms`, in percent of one core.
inline double CpuPercentWhileRunning(int ms) {
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return 100.0 * (ProcessCpuSeconds() - cpuBefore) / seconds;
}

// The body of main: an offscreen application titled as the program, then the benchmarks.
inline int RunWindowBenchmarks(int argc, char** argv) {
    KeepFreedMemoryForReuse();  // as the program's start does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vantoro::bench
