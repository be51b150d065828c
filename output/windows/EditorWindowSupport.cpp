#include "output/windows/EditorWindowSupport.h"

#include <QAbstractScrollArea>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/gui/ItemNames.h"

namespace vantoro {

MediaPlayerRegistry ReadMediaPlayerRegistry() {
    static constexpr const char* kKey = "SOFTWARE\\Microsoft\\Multimedia\\WMPlayer\\";
    MediaPlayerRegistry player;
    if (!RegistryKeyExists(RegistryRoot::LocalMachine, kKey)) return player;
    player.Found = true;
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
    QWidget* origin = area ? area->viewport() : control;
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [menu, origin](const QPoint& pos) { menu->popup(origin->mapToGlobal(pos)); });
}

void SetGridRow(QTableWidget* grid, int row, const QStringList& cells) {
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

}  // namespace vantoro
