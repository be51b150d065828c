#include "platform/FileMask.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <ctime>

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

// What identifies a folder and its last change: a folder whose entries are added, removed or
// renamed gets new change times.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FolderStamp& o) const {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

FolderStamp StampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim}; }

// One reading of a folder kept by a FolderListingShare: its listable entries of the kind read,
// sorted, before any mask.
struct SharedListing {
    std::string folder;
    EntryKind kind;
    FolderStamp stamp;
    std::vector<std::string> names;
};

// How long before a reading a folder's last change must lie for the reading to be kept.
constexpr time_t kSettledSeconds = 2;

// The readings shared on this thread; null while no FolderListingShare exists on it.
thread_local std::vector<SharedListing>* sharedListings = nullptr;

std::vector<std::string> Masked(const std::vector<std::string>& names, std::string_view mask) {
    std::vector<std::string> kept;
    kept.reserve(names.size());
    for (const std::string& name : names)
        if (MatchesFileMask(name, mask)) kept.push_back(name);
    return kept;
}

// Reads the open folder `dir`: its listable entries of `kind` that match `mask`, sorted.
// `followedLink` tells whether an entry's kind had to be looked up (a link, or a file system
// that does not give kinds).
std::vector<std::string> ReadEntries(DIR* dir, std::string_view mask, EntryKind kind, bool& followedLink) {
    std::vector<std::string> names;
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
            followedLink = true;
            if (::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;
            if (kind == EntryKind::Files ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) continue;
        }
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return FileNameLess(a, b); });
    return names;
}

// The one folder listing every list of the program goes through.
std::vector<std::string> ListEntries(const std::string& folder, std::string_view mask, EntryKind kind) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::vector<SharedListing>* shared = sharedListings;
    struct stat before{};
    if (!shared || ::fstat(::dirfd(dir), &before) != 0) {
        bool followedLink = false;
        std::vector<std::string> names = ReadEntries(dir, mask, kind, followedLink);
        ::closedir(dir);
        return names;
    }
    const FolderStamp stamp = StampOf(before);
    for (const SharedListing& listing : *shared) {
        if (listing.kind == kind && listing.folder == folder && listing.stamp == stamp) {
            ::closedir(dir);
            return Masked(listing.names, mask);
        }
    }
    // Read every entry once; kept only when the folder did not change while it was read, none
    // of its entries needed a link followed, and its last change lies well before the reading:
    // a later change then always gives it other change times, also on a file system that keeps
    // times to the second or two.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const bool settled = stamp.changed.tv_sec + kSettledSeconds < now.tv_sec &&
                         stamp.modified.tv_sec + kSettledSeconds < now.tv_sec;
    bool followedLink = false;
    std::vector<std::string> all = ReadEntries(dir, "", kind, followedLink);
    struct stat after{};
    const bool steady = ::fstat(::dirfd(dir), &after) == 0 && StampOf(after) == stamp;
    ::closedir(dir);
    std::vector<std::string> names = Masked(all, mask);
    if (settled && steady && !followedLink) {
        std::erase_if(*shared, [&](const SharedListing& l) { return l.kind == kind && l.folder == folder; });
        shared->push_back({folder, kind, stamp, std::move(all)});
    }
    return names;
}

}  // namespace

FolderListingShare::FolderListingShare() : outermost_(sharedListings == nullptr) {
    if (outermost_) sharedListings = new std::vector<SharedListing>;
}

FolderListingShare::~FolderListingShare() {
    if (!outermost_) return;
    delete sharedListings;
    sharedListings = nullptr;
}

std::vector<std::string> ListFolderFiles(const std::string& folder, std::string_view mask) {
    return ListEntries(folder, mask, EntryKind::Files);
}

std::vector<std::string> ListSubFolders(const std::string& folder) {
    return ListEntries(folder, "", EntryKind::Folders);
}

}  // namespace vantoro
