#include "platform/gui/LongWork.h"

#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <exception>
#include <thread>

namespace vantoro {

namespace {

// The ends of Run's event loop that are its own; any other end means the application quits.
constexpr int kJobEnded = 0x4C57;
constexpr int kShowStopDialog = 0x4C58;

// The stop dialog: Escape and the close box ask for the stop, as the button does; the dialog
// stays up until the job has really ended.
class StopDialogBox : public QDialog {
    Q_OBJECT
public:
    explicit StopDialogBox(QWidget* parent) : QDialog(parent) {}
    std::function<void()> OnStop;
    void reject() override {
        if (OnStop) OnStop();
    }
};

int AsBarValue(size_t value) { return static_cast<int>(std::min<size_t>(value, INT_MAX)); }

}  // namespace

LongWork::LongWork(QWidget* owner) : owner_(owner) {}

void LongWork::MakeStopDialog() {
    auto* box = new StopDialogBox(owner_);
    box->OnStop = [this] { RequestStop(); };
    box->setObjectName(QStringLiteral("LongWorkStop"));
    dialog_ = box;
    dialog_->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog_);
    caption_ = new QLabel(dialog_);
    bar_ = new QProgressBar(dialog_);
    bar_->setMinimumWidth(260);
    stopButton_ = new QPushButton(QStringLiteral("Stop"), dialog_);
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    layout->addWidget(stopButton_, 0, Qt::AlignRight);
    QObject::connect(stopButton_, &QPushButton::clicked, dialog_, [this] { RequestStop(); });
}

LongWork::~LongWork() {
    // With an owner the dialog goes with it; without one it is ours.
    if (!owner_) delete dialog_;
}

void LongWork::RequestStop() {
    if (!shared_) return;
    shared_->RequestStop();
    stopButton_->setEnabled(false);
}

bool LongWork::Run(const QString& title, const std::function<void(WorkProgress&)>& job,
                   const std::function<void(size_t done, size_t total)>& progress,
                   const std::function<bool(WorkProgress&)>& slices) {
    return RunJob(title, job, progress, slices, AtProgramEnd::Stop);
}

bool LongWork::RunKept(const QString& title, const std::function<void(WorkProgress&)>& job,
                       const std::function<void(size_t done, size_t total)>& progress) {
    return RunJob(title, job, progress, {}, AtProgramEnd::Finish);
}

bool LongWork::RunJob(const QString& title, const std::function<void(WorkProgress&)>& job,
                      const std::function<void(size_t done, size_t total)>& progress,
                      const std::function<bool(WorkProgress&)>& slices, AtProgramEnd atProgramEnd) {
    if (shared_) return false;
    if (!dialog_) MakeStopDialog();
    WorkProgress shared;
    shared.afterReport_ = AfterReport;
    shared_ = &shared;
    struct Reset {
        LongWork* work;
        ~Reset() {
            // The stop dialog hands the keyboard back to its owner: the owner's window becomes
            // active again, and with it the control the operator left the focus on.
            const bool hadFocus = work->dialog_->isActiveWindow();
            work->dialog_->hide();
            if (hadFocus && work->owner_) work->owner_->activateWindow();
            work->shared_ = nullptr;
        }
    } reset{this};

    dialog_->setWindowTitle(title);
    caption_->setText(title);
    bar_->setRange(0, 0);
    bar_->setValue(0);
    stopButton_->setEnabled(true);

    // Shown progress, and a failure of the progress callback (which stops the job).
    bool shownAny = false;
    size_t shownDone = 0;
    size_t shownTotal = 0;
    std::exception_ptr progressFailure;
    const auto look = [&] {
        const size_t done = shared.Done();
        const size_t total = shared.Total();
        if (shownAny && done == shownDone && total == shownTotal) return;
        if (!shownAny && done == 0 && total == 0) return;
        shownAny = true;
        shownDone = done;
        shownTotal = total;
        bar_->setRange(0, AsBarValue(total));
        bar_->setValue(AsBarValue(std::min(done, total)));
        if (!progress || progressFailure) return;
        try {
            progress(done, total);
        } catch (...) {
            progressFailure = std::current_exception();
            shared.RequestStop();
        }
    };

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kProgressPeriodMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, look);
    QTimer reveal;
    reveal.setSingleShot(true);
    reveal.setInterval(kStopDialogDelayMs);
    QObject::connect(&reveal, &QTimer::timeout, &loop, [&loop] { loop.exit(kShowStopDialog); });

    std::exception_ptr failure;
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        try {
            job(shared);
        } catch (...) {
            failure = std::current_exception();
        }
        ended.store(true, std::memory_order_release);
        // Wakes the loop below; the loop object outlives this thread (it is joined first).
        QMetaObject::invokeMethod(&loop, [&loop] { loop.exit(kJobEnded); }, Qt::QueuedConnection);
    });
    poll.start();
    reveal.start();

    // Until the stop dialog is up the operator's input waits; from then on the dialog keeps
    // it from the owner while every other window answers as usual.
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    // Runs the loop once; false when the application is quitting.
    const auto turn = [&](const std::function<bool()>& ended) {
        const int code = loop.exec(flags);
        if (code == kShowStopDialog) {
            if (!ended()) dialog_->show();
            flags = QEventLoop::AllEvents;
        } else if (code != kJobEnded) {
            // The application is quitting: the work stops at its next step, or, when it is to
            // be kept, runs to its end while the interface thread waits below.
            if (atProgramEnd == AtProgramEnd::Stop) shared.RequestStop();
            return false;
        }
        return true;
    };
    const auto jobEnded = [&] { return ended.load(std::memory_order_acquire); };
    while (!jobEnded())
        if (!turn(jobEnded)) break;
    worker.join();

    // The interface thread's part, a slice per turn of the loop.
    bool slicesDone = false;
    if (slices && !failure && !progressFailure && !shared.StopRequested()) {
        QTimer step;
        step.setInterval(0);
        QObject::connect(&step, &QTimer::timeout, &loop, [&] {
            try {
                slicesDone = slices(shared);
            } catch (...) {
                failure = std::current_exception();
            }
            if (slicesDone || failure || shared.StopRequested()) loop.exit(kJobEnded);
        });
        const auto slicesEnded = [&] { return slicesDone || failure || shared.StopRequested(); };
        step.start();
        while (!slicesEnded())
            if (!turn(slicesEnded)) break;
        step.stop();
    }
    poll.stop();
    reveal.stop();
    look();  // the final report

    if (failure) std::rethrow_exception(failure);
    if (progressFailure) std::rethrow_exception(progressFailure);
    return slices ? slicesDone : !shared.StopRequested();
}

}  // namespace vantoro

#include "LongWork.moc"
