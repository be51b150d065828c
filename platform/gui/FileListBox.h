#pragma once
// A list box of the plain files of one folder whose names match a mask (letter case ignored),
// sorted by name ignoring case, re-read on request and when its folder is set to another one
// (ListFolderFiles: a name holding a "\" is not listed). Names are kept as the bytes the file
// system holds; the items show them as text (ShownName) and carry the bytes as every name item
// does (ItemName).
//
// Setting the folder, the mask or the item index by code raises no signal.
#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // The folder ("\" and doubled separators accepted): the list is read when it is another
    // folder than the one listed; setting the same folder again keeps the list and its
    // selection. A folder that does not exist gives an empty list.
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return folder_; }  // normalized, no trailing "/"
    // The mask ("*.ddr", "*.ilf;*.ild", "" = all); the list is read again.
    void SetMask(const std::string& mask);
    const std::string& Mask() const { return mask_; }

    // Reads the folder again. No item is selected afterwards.
    void Update();
    // Reads the folder again keeping the selected entry by name (letter case ignored); entry 0
    // is selected when nothing was selected or the name is gone.
    void Refresh();
    // The same with the folder already read: `listing` is what ListFolderFiles(Folder(),
    // Mask()) gave, read elsewhere (by long work off the interface thread, for a large folder).
    void ShowListing(std::vector<std::string> listing);

    int Count() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& Names() const { return names_; }
    const std::string& Name(int index) const;  // throws ListIndexError
    // The position of `name` ignoring ASCII case (an exact match first), or -1.
    int IndexOfName(std::string_view name) const;

    // The selected position, -1 when none (with several selectable entries: the focused one).
    int ItemIndex() const;
    // Selects `index` (-1 or any position outside the list clears the selection).
    void SetItemIndex(int index);
    // Selects the entry `name` (IndexOfName), or entry 0 when there is none of that name.
    void SelectName(std::string_view name);
    // The selected file's full path, or "" when none is selected.
    std::string FileName() const;

private:
    std::string folder_;
    std::string mask_;
    std::vector<std::string> names_;
};

}  // namespace vantoro
