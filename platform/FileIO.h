#pragma once
// Whole-file reads and safe whole-file writes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantoro {

// Every file the program reads is read whole through these. Only a regular file (or a link to
// one) is read; a missing file, a folder, a FIFO or a device is a file that cannot be opened,
// and finding that out never waits.
//
// The whole file as bytes; throws FileOpenError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
// The same, or nothing when the file cannot be read.
std::optional<std::string> TryReadWholeFile(const std::string& path);

// The files of one folder read whole by their exact names, the folder opened once: for reading
// many files of one folder in a row (the thumbnails of a library). The same rules as above; a
// name can only name a file of the folder itself: one that is empty, "." or "..", or holds a
// separator ("/" or "\") or a NUL, is a file that cannot be opened. TryRead may be called from
// several threads at once.
class FolderReader {
public:
    explicit FolderReader(const std::string& folder);  // a folder that cannot be opened reads nothing
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;
    std::optional<std::string> TryRead(const std::string& name) const;

private:
    int fd_ = -1;
};

// The beginning of a file, read just far enough to hold its first `lineCount` lines whole
// (each ended by CR or LF), or the whole file when it has fewer: for callers that only look
// at a file's first lines, so a large file costs no more than its head. Nothing when the file
// cannot be opened or read, under the same rules as the whole-file reads. Reading stops once
// kFileHeadLimit bytes are in, so a file without line ends (a stray binary file) is not read
// whole; callers then find their lines incomplete.
inline constexpr size_t kFileHeadLimit = 1 << 20;
std::optional<std::string> TryReadFileHead(const std::string& path, int lineCount);

// Writes `bytes` to a temporary file in the same folder, flushes it and renames it over
// `path`. On failure the old file is untouched and FileWriteError is thrown. Temporary files
// are hidden ones (their names start with "."), so no folder listing shows a file in flight.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Many files written as one batch, with one flush to disk for all of them rather than one per
// file. Each file is written to a temporary file in its target's folder as it is added; Commit
// flushes the file systems that hold them once, then renames each over its target in the order
// added. Every target so ends up whole (the new bytes) or untouched (the old file, or none),
// and a target is never replaced by bytes that are not yet on disk. What was not committed is
// removed: a batch dropped without Commit leaves every target as it was.
class AtomicFileBatch {
public:
    AtomicFileBatch() = default;
    ~AtomicFileBatch();
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;

    // Writes `bytes` as the coming content of `path`. On failure nothing of this file is
    // left, FileWriteError is thrown, and the files added before stay in the batch.
    void Add(const std::string& path, std::string_view bytes);
    // Files added and not yet committed.
    size_t Pending() const { return pending_.size(); }

    // Flushes and renames every pending file. `committed` (when given) is told each target
    // once it is in place. When the flush fails no target is changed; when a rename fails the
    // targets before it are in place, the rest untouched; both throw FileWriteError and leave
    // no temporary file behind. The batch is empty afterwards and may be used again.
    void Commit(const std::function<void(const std::string& path)>& committed = {});
    // Removes every pending file; no target is changed.
    void Discard();

private:
    struct Staged {
        std::string Target;
        std::string Temporary;
    };
    std::vector<Staged> pending_;
};

}  // namespace vantoro
