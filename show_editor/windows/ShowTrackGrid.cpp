/*
 * Shows one track's rows in an editable table and lets commands rewrite them. Typed text and
 * commands both end in the model's one deque: typing goes through setData cell by cell, a command
 * through ChangeRows, which commits the open editor, runs the command inside a model reset and
 * then makes a row current. The reset drops the current cell, so its position is read before and
 * set again after.
 */
#include "show_editor/windows/ShowTrackGrid.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Disposer.h"
#include "platform/gui/ItemNames.h"

namespace vantoro {

namespace {
constexpr int kColumns = 3;
}  // namespace

// --- Model -----------------------------------------------------------------------------------

int ShowTrackModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a cell, and a table's cells have none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ShowTrackModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ShowTrackModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Both roles give the same text, so an editor starts from exactly what the cell shows.
    return ShownName(rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
}

bool ShowTrackModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    std::string& cell = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    std::string bytes = NameShownAs(value.toString(), cell);
    // Leaving a cell unchanged counts as success but sends no dataChanged.
    if (bytes == cell) return true;
    cell = std::move(bytes);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ShowTrackModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant ShowTrackModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case 0: return QStringLiteral("文件名");
        case 1: return QStringLiteral("时间");
        case 2: return QStringLiteral("开始时间");
        default: return {};
    }
}

void ShowTrackModel::Change(const std::function<void(ShowTrackRows&)>& change) {
    beginResetModel();
    // Ends the reset from a destructor, so the views are released from it even when the change
    // throws.
    struct End {
        ShowTrackModel* model;
        ~End() { model->endResetModel(); }
    } end{this};
    change(rows_);
}

// --- Editor ----------------------------------------------------------------------------------

QWidget* ShowCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The limit is lifted before the editor is given the cell's text.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(std::numeric_limits<int>::max());
    return editor;
}

// --- Grid ------------------------------------------------------------------------------------

ShowTrackGrid::ShowTrackGrid(QWidget* parent) : QTableView(parent), model_(new ShowTrackModel(this)) {
    setModel(model_);
    setItemDelegate(new ShowCellDelegate(this));
}

bool ShowTrackGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only the trigger that comes from a change of current cell is refused; a click or a key still
    // opens an editor.
    if (settingCurrent_ && trigger == CurrentChanged) return false;
    return QTableView::edit(index, trigger, event);
}

void ShowTrackGrid::SetCurrentCell(const QModelIndex& index) {
    settingCurrent_ = true;
    struct End {
        bool& flag;
        ~End() { flag = false; }
    } end{settingCurrent_};
    setCurrentIndex(index);
}

// Gives 1 even for a grid without rows, so a command must check the row against the track itself.
int ShowTrackGrid::Cursor() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 1; }

void ShowTrackGrid::CommitEdit() {
    // The open editor, if any, is the current cell's: the grid closes an editor when another
    // cell becomes current.
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return;
    // Must precede the close, which by itself discards the typed text.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

TrackRowEdit ShowTrackGrid::ChangeRows(const std::function<TrackRowEdit(ShowTrackRows&)>& command) {
    // Has to come before the reset, which closes editors without writing them.
    CommitEdit();
    const QModelIndex before = currentIndex();
    const int column = before.isValid() ? before.column() : 0;
    TrackRowEdit edit;
    model_->Change([&](ShowTrackRows& rows) { edit = command(rows); });
    int row = edit.Current;
    // If row 5 was current, the command names row 0 and 3 rows are left, min(5, 3) makes row 3
    // current. With no rows left, or no earlier current cell, the result is 0 and nothing is set.
    if (row < 1 || row > RowCount()) row = before.isValid() ? std::min(before.row() + 1, RowCount()) : 0;
    if (row >= 1) SetCurrentCell(model_->index(row - 1, column));
    return edit;
}

void ShowTrackGrid::SetRows(ShowTrackRows rows, int current) {
    // The command runs before ChangeRows returns, so after the swap the parameter holds the grid's
    // former rows, ready to be handed over for disposal.
    ChangeRows([&](ShowTrackRows& held) {
        held.swap(rows);
        return TrackRowEdit{current, {}};
    });
    // The rows the grid held are freed off the interface thread: a million of them take a
    // good part of a second.
    DisposeInBackground(std::move(rows));
}

}  // namespace vantoro
