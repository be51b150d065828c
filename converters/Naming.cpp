#include "converters/Naming.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Paths.h"

namespace vantoro {

namespace {

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The decimal text of `value` with up to 15 significant digits, cut two characters after its
// decimal point (a text without a point is kept whole).
std::string CutTwoDecimals(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(value));
    std::string text = buffer;
    const size_t point = text.find('.');
    if (point != std::string::npos && text.size() > point + 3) text.resize(point + 3);
    return text;
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlankChar(text[first])) ++first;
    while (last > first && IsBlankChar(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

bool IsBlank(std::string_view text) { return TrimBlanks(text).empty(); }

std::string WithExtensionIgnoringCase(std::string_view name, std::string_view ext) {
    std::string out(name);
    if (Lower(ExtractFileExt(name)) != Lower(ext)) out += ext;
    return out;
}

std::string WithExtensionExact(std::string_view name, std::string_view ext) {
    std::string out(name);
    if (ExtractFileExt(name) != ext) out += ext;
    return out;
}

std::string WithoutLastFour(std::string_view name) {
    return name.size() > 4 ? std::string(name.substr(0, name.size() - 4)) : std::string();
}

std::string NumberedDrawingName(std::string_view prefix, int64_t number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%05lld", static_cast<long long>(number));
    return std::string(prefix) + digits + ".ddr";
}

SizeText FileSizeText(int64_t bytes) {
    const int64_t kilo = bytes / 1024;
    const std::string exact = std::to_string(bytes);
    if (kilo > 1024) {
        const std::string t = CutTwoDecimals(static_cast<float>(bytes) / 1048576.0f);
        return {t + " MB", t + " MB(" + exact + " Byte)"};
    }
    if (kilo < 1) return {exact + " Byte", exact + " Byte"};
    const std::string t = CutTwoDecimals(static_cast<float>(bytes) / 1024.0f);
    return {t + " KB", t + " KB(" + exact + " Byte)"};
}

int64_t FileSizeOf(const std::string& path) {
    struct stat st {};
    if (::stat(ResolveCaseInsensitive(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

RenameResult RenameLibraryFile(const std::string& folder, const std::string& oldName,
                               const std::string& newName) {
    if (!IsSafeLibraryName(newName) || !IsSafeLibraryName(oldName)) return RenameResult::BadName;
    if (newName == oldName) return RenameResult::Unchanged;
    const std::string from = JoinPath(folder, oldName);
    const std::string to = JoinPath(folder, newName);
    // RENAME_NOREPLACE: the kernel refuses an existing target, with no window between a test
    // and the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    if (errno == EEXIST) return RenameResult::Exists;
    if (errno != EINVAL && errno != ENOSYS) return RenameResult::Failed;
    // A file system without RENAME_NOREPLACE: a hard link fails on an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno == EEXIST ? RenameResult::Exists : RenameResult::Failed;
    if (::unlink(from.c_str()) != 0) {
        // The old name could not go: take the new link back, so the file keeps one name.
        ::unlink(to.c_str());
        return RenameResult::Failed;
    }
    return RenameResult::Renamed;
}

}  // namespace vantoro
