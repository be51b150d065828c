/*
 * Lists a folder's visible sub-folders, taking file system errors as codes rather than exceptions,
 * and sorts them by lower-cased name.
 */
#include "live_play/QuickFrameFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vantoro {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::vector<std::string> ListSubFolders(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, so an entry whose type cannot be read is skipped without ending
        // the listing.
        std::error_code typeEc;
        if (!it->is_directory(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        // Names that differ only in case fall back to byte order: "Beta" comes before "beta".
        return la != lb ? la < lb : a < b;
    });
    return names;
}

}  // namespace vantoro
