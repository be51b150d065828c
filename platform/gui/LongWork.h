#pragma once
// Long work that keeps the program answering: a job (writing thousands of files, reading and
// merging large files) runs on a worker thread while the interface thread goes on with its
// events. The window shows how far the job is through a callback on the interface thread, and
// a small stop dialog lets the operator end it early; the job decides what "stopped" leaves.
// The program's end stops a job as well, except one that makes what the operator asked to keep
// (a save, run by RunKept): that one is finished before the program ends.
//
// The job never touches widgets: it reads what it was given, reports through WorkProgress,
// and its results are read by the interface thread after Run has returned.
#include <QDialog>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vantoro {

// What a running job and the interface thread share.
class WorkProgress {
public:
    // Asked by the job between its steps: true once a stop was requested.
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }
    void RequestStop() { stop_.store(true, std::memory_order_release); }

    // Told by the job after each step: `done` of `total`.
    void Report(size_t done, size_t total) {
        total_.store(total, std::memory_order_relaxed);
        done_.store(done, std::memory_order_release);
        if (afterReport_) afterReport_(done, total);
    }
    size_t Done() const { return done_.load(std::memory_order_acquire); }
    size_t Total() const { return total_.load(std::memory_order_relaxed); }

private:
    friend class LongWork;
    std::function<void(size_t done, size_t total)> afterReport_;  // LongWork::AfterReport, set before the job starts
    std::atomic<bool> stop_{false};
    std::atomic<size_t> done_{0};
    std::atomic<size_t> total_{0};
};

class LongWork {
public:
    // How often the interface thread looks at the job's progress.
    static constexpr int kProgressPeriodMs = 50;
    // A job still running after this long brings up the stop dialog. Until then the
    // operator's input waits (it is not lost), so a short job looks like an ordinary click.
    static constexpr int kStopDialogDelayMs = 100;

    // The stop dialog is window-modal to `owner`: the owner takes no input while the job runs.
    explicit LongWork(QWidget* owner);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Runs `job` on a worker thread and returns once it has ended; the interface thread
    // processes its events meanwhile. `progress` (when given) is called on the interface
    // thread with the job's latest report each time it changed, at most every
    // kProgressPeriodMs. `title` heads the stop dialog. An exception leaving the job (or the
    // progress callback, which then stops the job) is thrown here once the job has ended.
    // Returns false when a stop was requested while the job ran. A job is never started while
    // another one of this LongWork runs: that call returns false at once.
    //
    // When the program's loop ends meanwhile (its main window has closed), that is a stop: the
    // job is asked to stop, Run returns false once it has ended, and the program ends after.
    // A job whose result the operator asked to keep runs through RunKept instead.
    //
    // Work that must be done on the interface thread (filling controls with what the job
    // read) follows as `slices`: once the job has ended without a stop or a failure, `slices`
    // is called on the interface thread again and again, events processed between two calls,
    // each call doing a bounded part and returning true when all is done; it may report
    // through its WorkProgress as the job does. A stop asked meanwhile ends the calls (the
    // caller undoes what the parts did); Run then returns false. With `slices` Run returns
    // true only when they all were done.
    bool Run(const QString& title, const std::function<void(WorkProgress&)>& job,
             const std::function<void(size_t done, size_t total)>& progress = {},
             const std::function<bool(WorkProgress&)>& slices = {});

    // As Run, for a job that makes what the operator asked to keep (a save): the end of the
    // program's loop is no stop for it. The job is not asked to stop; Run waits for it to end
    // (the loops have ended: the interface thread waits without processing events) and returns
    // as after a normal end, so the caller finishes its command before the program ends. Only
    // the operator's own stop (the stop button, Escape or the close box of the stop dialog, or
    // RequestStop) reaches the job, which decides what it leaves; Run then returns false.
    bool RunKept(const QString& title, const std::function<void(WorkProgress&)>& job,
                 const std::function<void(size_t done, size_t total)>& progress = {});

    bool Running() const { return shared_ != nullptr; }
    // Asks the running job to stop, as the stop button does. Nothing happens when none runs.
    void RequestStop();

    // Called on the job's thread after each of its reports; nothing by default. Tests use it to
    // hold a job at a chosen step until the interface thread has answered there.
    std::function<void(size_t done, size_t total)> AfterReport;

    // The stop dialog and its "Stop" button, made by the first Run (nullptr before).
    QDialog* StopDialog() const { return dialog_; }
    QPushButton* StopButton() const { return stopButton_; }

private:
    enum class AtProgramEnd { Stop, Finish };
    bool RunJob(const QString& title, const std::function<void(WorkProgress&)>& job,
                const std::function<void(size_t done, size_t total)>& progress,
                const std::function<bool(WorkProgress&)>& slices, AtProgramEnd atProgramEnd);
    void MakeStopDialog();

    QWidget* owner_;
    QDialog* dialog_ = nullptr;
    QLabel* caption_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    WorkProgress* shared_ = nullptr;  // the running job's, while Run runs
};

}  // namespace vantoro
