#pragma once
// The lists of library folders: a folder's plain files whose names match a mask, without regard
// to letter case, and its sub-folders, each sorted by name ignoring case. Every window that lists
// a folder lists it through these, so what one of them shows can always be opened, written or
// deleted inside that folder.
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

// `mask` is one or more patterns separated by ";" ("*.ddr", "*.bmp;*.jpg"), where "*" stands
// for any run of characters and "?" for one; "", "*" and "*.*" match every name. ASCII letters
// match in either case.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// Whether a folder's entry may be listed: not hidden (no leading "."), and a plain name of the
// folder. A name that holds a "\" is not listed: the program reads "\" as a separator, so
// the name would stand for a path leading out of the folder ("\..\victim.ddr").
bool IsListableName(std::string_view name);

// The names of the plain files in `folder` (regular files, or links to them; no folders) that
// are listable and match `mask`, sorted ignoring ASCII case (names equal but for case in byte
// order). The names are the bytes the file system holds. A folder that cannot be read gives an
// empty list.
std::vector<std::string> ListFolderFiles(const std::string& folder, std::string_view mask);
// The listable names of the sub-folders of `folder` (folders, or links to them), sorted as the
// files are. A folder that cannot be read gives an empty list.
std::vector<std::string> ListSubFolders(const std::string& folder);

// While one exists on a thread, the lists that thread reads share one reading of each folder:
// a folder listed again (by another window, with another mask) is filtered from the names read
// the first time, as long as the folder is still the same one and unchanged (its identity and
// change times; a folder holding links is read each time, as a link may come to name something
// else). The program's start holds one while it creates its windows, several of which list the
// same library folders. A reading is kept only for a folder last changed two seconds or more
// before it, so that every later change shows in its change times. Nesting is allowed; the
// outermost one ends the sharing.
class FolderListingShare {
public:
    FolderListingShare();
    ~FolderListingShare();
    FolderListingShare(const FolderListingShare&) = delete;
    FolderListingShare& operator=(const FolderListingShare&) = delete;

private:
    bool outermost_;
};

// Orders names as the lists do: ignoring ASCII case, then byte order.
bool FileNameLess(std::string_view a, std::string_view b);

}  // namespace vantoro
