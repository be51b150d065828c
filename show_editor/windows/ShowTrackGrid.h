#pragma once
// Show Edit's track grid: the rows of one track below the column headers "文件名", "时间" and
// "开始时间" (file name, time, start), held once as the bytes the show file gets, the cells
// editable in place.
//
// A cell shows its bytes as the lists show names (ASCII as it is, else UTF-8 or the program's
// GBK) and keeps those very bytes until the operator types another text into it; typed text is
// read as the program's 8-bit text (ItemNames). The window's commands change the rows through
// ChangeRows and SetRows only: what the operator has typed into the open editor counts first,
// as leaving the cell would make it count, the editor closes, and the cells then show the rows
// as the command left them. A command sets the current cell without opening an editor and
// leaves the keyboard focus where it was (on the button clicked, in the grid): an editor opens
// only when the operator clicks a cell or types into the grid, and starts from the rows as the
// command left them. An editor takes a cell's whole text, however long.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "show_editor/ShowDocument.h"

namespace vantoro {

// The rows of one track as a table of three columns; table row r is track row r + 1.
class ShowTrackModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The text typed into a cell: the cell keeps its bytes while the text still shows them.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const ShowTrackRows& Rows() const { return rows_; }
    // Runs `change` on the rows in place; the views take the rows as new afterwards (their
    // editors close without writing, their current cell is gone).
    void Change(const std::function<void(ShowTrackRows&)>& change);

private:
    ShowTrackRows rows_;
};

// The cells' editor: a line edit without the default limit of 32,767 characters, which would
// cut a longer name as the editor commits.
class ShowCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ShowTrackGrid : public QTableView {
    Q_OBJECT
public:
    explicit ShowTrackGrid(QWidget* parent = nullptr);
    using QTableView::edit;

    const ShowTrackRows& Rows() const { return model_->Rows(); }
    int RowCount() const { return static_cast<int>(model_->Rows().size()); }
    // The current row (from 1); row 1 when there is none.
    int Cursor() const;

    // Runs a row command on the rows in place (nothing is copied). The command's row
    // (TrackRowEdit::Current) becomes current, in the column that was current; when it names
    // no row the current cell stays where it was, on the last row when the grid is shorter now.
    TrackRowEdit ChangeRows(const std::function<TrackRowEdit(ShowTrackRows&)>& command);
    // Puts `rows` in the grid (moved in, not copied). With `current` (from 1) that row is
    // current; without (0) the current cell stays where it was, on the last row when the grid
    // is shorter now. The rows the grid held are freed off the interface thread.
    void SetRows(ShowTrackRows rows, int current = 0);

    // Takes what the operator typed into the open editor, as leaving the cell does, and closes
    // the editor. Nothing happens when none is open.
    void CommitEdit();

protected:
    // Refuses the editor that the current cell's change would open while a command sets it.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    // Makes `index` current as a command leaves it: no editor opens, the focus stays put.
    void SetCurrentCell(const QModelIndex& index);

    ShowTrackModel* model_;
    bool settingCurrent_ = false;  // a command is setting the current cell
};

}  // namespace vantoro
