/*
 * Builds the commands behind shared menu entries and wires them to their actions. Each factory
 * returns a function that looks up its target when the entry is chosen, so a menu table can be set
 * up before the target windows exist.
 */
#include "output/windows/WindowMenu.h"

#include "output/windows/WindowSeams.h"
#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

MenuCommand ShowsWindow(WindowId id) {
    return [id] { ShowWindow(RegisteredWindow(id)); };
}

MenuCommand ShowsQuickPlay2AtItsTab() {
    return [] {
        if (auto* quickPlay2 = WindowSeam<QuickPlay2Opening>(WindowId::QuickPlay2)) quickPlay2->ShowAtCurrentTab();
    };
}

MenuCommand ShowsAboutBox() {
    return [] {
        if (Form15) Form15->ShowAboutBox();
    };
}

MenuCommand DetectsDevice() {
    return [] {
        if (Form15) Form15->suiButton1Click();
    };
}

MenuCommand ExitsProgram() {
    return [] {
        if (Form15) Form15->close();
    };
}

void ConnectMenu(QObject* context, std::initializer_list<MenuEntry> entries) {
    // With `context` as receiver, Qt drops these connections when that object is destroyed.
    for (const MenuEntry& entry : entries)
        QObject::connect(entry.action, &QAction::triggered, context, Guarded(entry.command));
}

}  // namespace vantoro
