/*
 * Holds helpers for the editor windows that mostly stand alone: a registry lookup, context menus,
 * the filling of table rows, a search in a file list, and line edits that keep a name's bytes. The
 * last two functions belong together: SetEditBytes stores the bytes as a property of the edit
 * beside the decoded text, and EditBytes gives both to NameShownAs to get the bytes back.
 */
#include "output/windows/EditorWindowSupport.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <optional>

#include "core/files/FileNames.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/gui/ItemNames.h"
#include "platform/gui/Text8.h"

namespace vantoro {

MediaPlayerRegistry ReadMediaPlayerRegistry() {
    static constexpr const char* kKey = "SOFTWARE\\Microsoft\\Multimedia\\WMPlayer\\";
    MediaPlayerRegistry player;
    if (!RegistryKeyExists(RegistryRoot::LocalMachine, kKey)) return player;
    player.Found = true;
    // A missing value becomes an empty string while Found stays true, so Found tells that the key
    // exists, not that a path was read.
    player.Path = ReadRegistryString(RegistryRoot::LocalMachine, kKey, "Player.Path").value_or("");
    player.Name = ReadRegistryString(RegistryRoot::LocalMachine, kKey, "Player.Name").value_or("");
    player.Folder = ExtractFilePath(player.Path);
    return player;
}

void AttachPopup(QWidget* control, QMenu* menu) {
    if (!control || !menu) return;
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // Item views report the position in their viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    // A table's viewport starts below and beside its headers, so mapping from the control itself
    // would open the menu away from the pointer.
    QWidget* origin = area ? area->viewport() : control;
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [menu, origin](const QPoint& pos) { menu->popup(origin->mapToGlobal(pos)); });
}

void SetGridRow(QTableWidget* grid, int row, const QStringList& cells) {
    // Cells past the last column are dropped, and columns past the last cell keep the text they
    // had.
    for (int col = 0; col < cells.size() && col < grid->columnCount(); ++col) {
        QTableWidgetItem* item = grid->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, col, item);
        }
        item->setText(cells[col]);
    }
}

void SetGridRowNames(QTableWidget* grid, int row, std::span<const std::string> cells) {
    for (int col = 0; col < static_cast<int>(cells.size()) && col < grid->columnCount(); ++col) {
        QTableWidgetItem* item = grid->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, col, item);
        }
        SetItemName(item, cells[static_cast<size_t>(col)]);
    }
}

LibraryFind FindLibraryEntry(FileListBox* list, const QString& caption, const QString& prompt, const QString& value,
                             std::string_view ext) {
    const std::optional<QString> answer = InputBox(caption, prompt, value);
    if (!answer || IsBlank(ToText8(*answer))) return LibraryFind::NotAsked;
    const int found = list->IndexOfName(WithExtensionExact(NameOfText(*answer), ext));
    if (found < 0) return LibraryFind::NotFound;
    // Reached on a hit alone, so a search that fails leaves the selection as it was.
    list->SetItemIndex(found);
    return LibraryFind::Found;
}

namespace {
constexpr const char* kNameProperty = "name bytes";
}  // namespace

void SetEditBytes(QLineEdit* edit, std::string_view bytes) {
    // Stored before the text: setText emits textChanged, and a handler that calls EditBytes there
    // must already find the new bytes.
    edit->setProperty(kNameProperty, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    edit->setText(ShownName(bytes));
}

std::string EditBytes(const QLineEdit* edit) {
    const QByteArray kept = edit->property(kNameProperty).toByteArray();
    return NameShownAs(edit->text(), std::string_view(kept.constData(), static_cast<size_t>(kept.size())));
}

}  // namespace vantoro
