#include "platform/gui/ProgramLoop.h"

#include <QApplication>

#include "platform/gui/Dialogs.h"

namespace vantoro {

namespace {

bool running = false;

}  // namespace

int RunProgramLoop() {
    running = true;
    const int code = QApplication::exec();
    running = false;
    return code;
}

void EndProgramLoop() {
    if (!running) return;
    // A report waiting for a box to close would come up after the main window.
    DropWaitingReports();
    // Not QCoreApplication::quit: that first closes every window, and one that refuses (the
    // stop dialog of a long work, which stays up until its job has ended) cancels it. exit
    // ends each running loop, and Qt keeps loops started after it from running until the
    // outermost one has returned.
    QCoreApplication::exit(0);
}

}  // namespace vantoro
