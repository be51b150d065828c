#pragma once
// Small pieces the editor windows (Segment Edit, Show Edit) share: popup menus over their
// controls, whole grid rows and edits that keep the bytes of file names, the Find boxes
// of library lists, and the media player lookup of their create handlers.
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <span>
#include <string>
#include <string_view>

#include "platform/gui/Dialogs.h"
#include "platform/gui/FileListBox.h"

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

// The Find box of a library list: asks for a name (input box `caption`, `prompt`, start value
// `value`), appends `ext` (".sec") unless the answer ends with it exactly, letter case included,
// and selects the list's entry of that name, letter case ignored. Nothing is looked for after
// Cancel or a blank answer.
enum class LibraryFind { NotAsked, NotFound, Found };
LibraryFind FindLibraryEntry(FileListBox* list, const QString& caption, const QString& prompt, const QString& value,
                             std::string_view ext);

// An edit that shows 8-bit bytes (a file name as listed or stored, a music path): it shows
// them decoded (UTF-8 when they are UTF-8, else the program's GBK) and gives back the very
// bytes while its text is unchanged; text the operator has changed is read as the program's
// 8-bit text.
void SetEditBytes(QLineEdit* edit, std::string_view bytes);
std::string EditBytes(const QLineEdit* edit);

}  // namespace vantoro
