#pragma once
// Small pieces the editor windows (Segment Edit, Show Edit) share: popup menus over their
// controls, whole grid rows, and the media player lookup of their create handlers.
#include <QMenu>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <span>
#include <string>

#include "platform/gui/Dialogs.h"

namespace vantoro {

// Status text shown when no media player is registered.
inline constexpr const char* kNoMediaPlayerText = "Windows Media Player 9 find noting in regedit";

// The media player registered on the system: its path, its file name and its folder (with
// the trailing separator). `Found` is false, and the strings empty, when the key is missing.
struct MediaPlayerRegistry {
    bool Found = false;
    std::string Path;
    std::string Name;
    std::string Folder;
};
MediaPlayerRegistry ReadMediaPlayerRegistry();

// Shows `menu` where the operator asks for the context menu of `control`.
void AttachPopup(QWidget* control, QMenu* menu);

// A file chooser with its stored filter ("Description|*.ext") and default extension.
inline FileChooser MakeFileChooser(const QString& filter, const QString& defaultExt) {
    FileChooser chooser;
    chooser.filter = filter;
    chooser.defaultExt = defaultExt;
    return chooser;
}

// Sets the cells of one table row, creating the items that are missing.
void SetGridRow(QTableWidget* grid, int row, const QStringList& cells);
// The same for cells that hold names (file and effect names) or other 8-bit text: each cell
// shows its bytes as the lists show names and keeps them (ItemName reads them back).
void SetGridRowNames(QTableWidget* grid, int row, std::span<const std::string> cells);

}  // namespace vantoro
