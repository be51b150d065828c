#pragma once
// The menu entries the windows with a main menu share: showing another window of the
// program, and the main window's Detect Device, exit and About box. Each window lists its
// entries in a table:
//   ConnectMenu(this, {{Y1, ShowsWindow(Form5)}, {D4, DetectsDevice()}, ...});
#include <QAction>
#include <QObject>
#include <functional>
#include <initializer_list>

#include "output/windows/MainWindow.h"

namespace vantoro {

using MenuCommand = std::function<void()>;

struct MenuEntry {
    QAction* action;
    MenuCommand command;
};

// Shows the window held by `window` at the time the entry is chosen (nothing when it is not
// created).
template <typename Window>
MenuCommand ShowsWindow(Window*& window) {
    return [&window] { ShowWindow(window); };
}

MenuCommand ShowsAboutBox();
MenuCommand DetectsDevice();  // the main window's "Detect Device"
MenuCommand ExitsProgram();   // closes the main window, which ends the program

// Connects every entry's action to its command, each under the error boundary.
void ConnectMenu(QObject* context, std::initializer_list<MenuEntry> entries);

}  // namespace vantoro
