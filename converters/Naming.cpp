#include "converters/Naming.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Paths.h"

namespace vantoro {

std::string NumberedDrawingName(std::string_view prefix, int64_t number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%05lld", static_cast<long long>(number));
    return std::string(prefix) + digits + ".ddr";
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
