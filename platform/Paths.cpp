#include "platform/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/StringList.h"

namespace vantoro {

std::string NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string f(folder);
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
    return NormalizePath(f + std::string(name));
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool Exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring ASCII case; of several, the first
// in byte order, so the answer does not depend on the order the folder lists them in.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (SameTextIgnoringCase(entry, name) && (found.empty() || entry < found)) found = entry;
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::string ResolveCaseInsensitive(std::string_view path) {
    // A path that exists as given is taken as it is, whatever characters its names hold
    // (a file chosen in a dialog may have a "\\" in its name).
    if (!path.empty() && Exists(std::string(path))) return std::string(path);
    const std::string p = NormalizePath(path);
    if (p.empty() || Exists(p)) return p;
    // Walk the parts: each one that does not exist under its own name is replaced by the
    // folder's entry of that name in another letter case.
    std::string resolved;
    size_t start = 0;
    if (p.front() == '/') {
        resolved = "/";
        start = 1;
    }
    while (start < p.size()) {
        size_t end = p.find('/', start);
        const bool last = end == std::string::npos;
        if (last) end = p.size();
        const std::string part = p.substr(start, end - start);
        std::string next = resolved + part;
        if (part != "." && part != ".." && !Exists(next)) {
            const std::string match = FindIgnoringCase(resolved, part);
            if (match.empty()) return p;
            next = resolved + match;
        }
        resolved = last ? next : next + "/";
        start = end + 1;
    }
    return resolved;
}

static size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string ExtractFileName(std::string_view path) {
    const size_t s = LastSeparator(path);
    return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}

std::string ExtractFilePath(std::string_view path) {
    const size_t s = LastSeparator(path);
    return s == std::string_view::npos ? std::string() : std::string(path.substr(0, s + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const size_t s = LastSeparator(path);
    const size_t d = path.find_last_of('.');
    if (d == std::string_view::npos || (s != std::string_view::npos && d < s)) return {};
    return std::string(path.substr(d));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const std::string old = ExtractFileExt(path);
    return std::string(path.substr(0, path.size() - old.size())) + std::string(ext);
}

bool IsSafeLibraryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string LibraryFilePath(std::string_view folder, std::string_view name) {
    return IsSafeLibraryName(name) ? JoinPath(folder, name) : std::string();
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == ".." || part.find('\0') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace vantoro
