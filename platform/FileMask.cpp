#include "platform/FileMask.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/Paths.h"

namespace vantoro {

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Wildcard match with backtracking to the last "*": linear in practice, never recursive.
bool MatchPattern(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

bool MatchesFileMask(std::string_view name, std::string_view mask) {
    if (Trim(mask).empty()) return true;
    size_t start = 0;
    while (start <= mask.size()) {
        size_t end = mask.find(';', start);
        if (end == std::string_view::npos) end = mask.size();
        const std::string_view pattern = Trim(mask.substr(start, end - start));
        if (pattern == "*" || pattern == "*.*") return true;
        if (!pattern.empty() && MatchPattern(name, pattern)) return true;
        start = end + 1;
    }
    return false;
}

bool FileNameLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool IsListableName(std::string_view name) {
    return !name.empty() && name.front() != '.' && IsSafeLibraryName(name);
}

namespace {

enum class EntryKind { Files, Folders };

// The one folder listing every list of the program goes through.
std::vector<std::string> ListEntries(const std::string& folder, std::string_view mask, EntryKind kind) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    const int dirFd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (!IsListableName(name) || !MatchesFileMask(name, mask)) continue;
        // The entry's type, where the file system gives it, spares a look at each file; a
        // link is followed to what it names.
        const unsigned char wanted = kind == EntryKind::Files ? DT_REG : DT_DIR;
        if (e->d_type != wanted) {
            struct stat st{};
            if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
            if (::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;
            if (kind == EntryKind::Files ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) continue;
        }
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return FileNameLess(a, b); });
    return names;
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder, std::string_view mask) {
    return ListEntries(folder, mask, EntryKind::Files);
}

std::vector<std::string> ListSubFolders(const std::string& folder) {
    return ListEntries(folder, "", EntryKind::Folders);
}

}  // namespace vantoro
