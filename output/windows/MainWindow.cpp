#include "output/windows/MainWindow.h"

#include "platform/Paths.h"

namespace vantoro {

TMainWindow* Form15 = nullptr;

std::string TMainWindow::ProgramPath(const std::string& relative) const {
    return JoinPath(ProgramFolder, relative);
}

void ShowWindow(QWidget* window) {
    if (!window) return;
    // A minimized window cannot come to the front: it is restored first.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vantoro
