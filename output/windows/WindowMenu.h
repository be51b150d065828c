#pragma once
// The menu entries the windows with a main menu share: showing another window of the
// program, and the main window's Detect Device, exit and About box. Each window lists its
// entries in a table:
//   ConnectMenu(this, {{Y1, ShowsWindow(WindowId::SegmentEdit)}, {D4, DetectsDevice()}, ...});
#include <QAction>
#include <QObject>
#include <functional>
#include <initializer_list>

#include "output/windows/MainWindow.h"
#include "output/windows/WindowRegistry.h"

namespace vantoro {

using MenuCommand = std::function<void()>;

struct MenuEntry {
    QAction* action;
    MenuCommand command;
};

// Shows the window registered under `id` when the entry is chosen (nothing when there is none).
MenuCommand ShowsWindow(WindowId id);
// The "Quick 2 Play" entry of the editors: Quick play II at the folder of its current tab.
MenuCommand ShowsQuickPlay2AtItsTab();

MenuCommand ShowsAboutBox();
MenuCommand DetectsDevice();  // the main window's "Detect Device"
MenuCommand ExitsProgram();   // closes the main window, which ends the program

// Connects every entry's action to its command, each under the error boundary.
void ConnectMenu(QObject* context, std::initializer_list<MenuEntry> entries);

}  // namespace vantoro
