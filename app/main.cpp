// The program entry: splash window, application title, every window created once in its
// fixed order, then the message loop until the main window has closed.
#include <QApplication>
#include <exception>

#include "app/AllWindows.h"
#include "app/TForm14.h"
#include "app/TForm15.h"
#include "platform/MemoryTuning.h"
#include "platform/gui/ErrorBoundary.h"
#include "platform/gui/ProgramLoop.h"

int main(int argc, char** argv) {
    using namespace vantoro;
    KeepFreedMemoryForReuse();
    VantoroApplication app(argc, argv);
    // Closing any window but the main one only hides it.
    app.setQuitOnLastWindowClosed(false);
    try {
        Form14 = new TForm14;
        Form14->show();
        Form14->repaint();
        QApplication::processEvents();

        QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
        CreateAllWindows();

        Form14->hide();
        Form14->close();
        delete Form14;
        Form14 = nullptr;

        ShowWindow(Form15);
        RunProgramLoop();
    } catch (const std::exception& e) {
        // The error is shown and the program ends. The splash goes first so that it neither
        // covers the error box nor outlives the program.
        delete Form14;
        Form14 = nullptr;
        ShowErrorBox(e.what());
    }
    DestroyAllWindows();
    return 0;
}
