#pragma once
// The tabs of Quick play II: one per sub-folder of the program's quickframe folder.
#include <string>
#include <vector>

namespace vantoro {

// Names of the visible sub-folders of `folder` (no ".", "..", nor names starting with "."),
// sorted by name without regard to letter case so the tab order is the same on every run.
// A missing or unreadable folder gives no names.
std::vector<std::string> ListSubFolders(const std::string& folder);

}  // namespace vantoro
