#include "output/windows/WindowMenu.h"

#include "platform/gui/ErrorBoundary.h"

namespace vantoro {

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
    for (const MenuEntry& entry : entries)
        QObject::connect(entry.action, &QAction::triggered, context, Guarded(entry.command));
}

}  // namespace vantoro
