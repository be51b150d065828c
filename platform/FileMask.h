#pragma once
// The file lists of library folders: a folder's plain files whose names match a mask, without
// regard to letter case, sorted by name ignoring case.
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

// `mask` is one or more patterns separated by ";" ("*.ddr", "*.bmp;*.jpg"), where "*" stands
// for any run of characters and "?" for one; "", "*" and "*.*" match every name. ASCII letters
// match in either case.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// The names of the plain files in `folder` (regular files, or links to them; no folders, no
// hidden names starting with ".") that match `mask`, sorted ignoring ASCII case (names equal
// but for case in byte order). A folder that cannot be read gives an empty list.
std::vector<std::string> ListFolderFiles(const std::string& folder, std::string_view mask);

// Orders names as the lists do: ignoring ASCII case, then byte order.
bool FileNameLess(std::string_view a, std::string_view b);

}  // namespace vantoro
