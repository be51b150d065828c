#include "platform/gui/FileListBox.h"

#include <QByteArray>
#include <QSignalBlocker>

#include "platform/Errors.h"
#include "platform/FileMask.h"
#include "platform/Paths.h"
#include "platform/StringList.h"
#include "platform/gui/ItemNames.h"

namespace vantoro {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {}

void FileListBox::SetFolder(const std::string& folder) {
    std::string f = NormalizePath(folder);
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (f == folder_) return;
    folder_ = std::move(f);
    Update();
}

void FileListBox::SetMask(const std::string& mask) {
    mask_ = mask;
    Update();
}

void FileListBox::Update() {
    ShowListing(folder_.empty() ? std::vector<std::string>() : ListFolderFiles(folder_, mask_));
}

void FileListBox::ShowListing(std::vector<std::string> listing) {
    const QSignalBlocker blocker(this);
    clear();
    names_ = std::move(listing);
    // All items in one insertion: a folder of thousands of files fills at once. Each item then
    // keeps its name's bytes beside the text it shows (what ItemName reads back). The bytes are
    // not shown, so the view is not told of them item by item: the list was just filled and is
    // laid out once anyway.
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names_.size()));
    for (const std::string& name : names_) texts << ShownName(name);
    addItems(texts);
    {
        const QSignalBlocker quietModel(model());
        for (size_t i = 0; i < names_.size(); ++i)
            item(static_cast<int>(i))->setData(Qt::UserRole, QByteArray(names_[i].data(), static_cast<qsizetype>(names_[i].size())));
    }
    setCurrentRow(-1);
}

void FileListBox::Refresh() {
    const int selected = ItemIndex();
    const std::string name = selected >= 0 ? names_[static_cast<size_t>(selected)] : std::string();
    Update();
    SelectName(name);
}

const std::string& FileListBox::Name(int index) const {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return names_[static_cast<size_t>(index)];
}

int FileListBox::IndexOfName(std::string_view name) const {
    int folded = -1;
    for (int i = 0; i < Count(); ++i) {
        const std::string& n = names_[static_cast<size_t>(i)];
        if (n == name) return i;
        if (folded < 0 && SameTextIgnoringCase(n, name)) folded = i;
    }
    return folded;
}

int FileListBox::ItemIndex() const {
    const int row = currentRow();
    if (row < 0 || row >= Count()) return -1;
    // With several selectable entries the position is the focused entry's; with one, it is
    // the selected entry's.
    if (selectionMode() == QAbstractItemView::MultiSelection ||
        selectionMode() == QAbstractItemView::ExtendedSelection)
        return row;
    const QListWidgetItem* current = item(row);
    return current && current->isSelected() ? row : -1;
}

void FileListBox::SetItemIndex(int index) {
    const QSignalBlocker blocker(this);
    if (index < 0 || index >= Count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void FileListBox::SelectName(std::string_view name) {
    const int found = name.empty() ? -1 : IndexOfName(name);
    SetItemIndex(found >= 0 ? found : 0);
}

std::string FileListBox::FileName() const {
    const int index = ItemIndex();
    if (index < 0) return {};
    return JoinPath(folder_, names_[static_cast<size_t>(index)]);
}

}  // namespace vantoro
