#pragma once
// Whole-file reads and safe whole-file writes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantoro {

// Every file the program reads is read whole through these. Only a regular file (or a link to
// one) is read; a missing file, a folder, a FIFO or a device is a file that cannot be opened,
// and finding that out never waits.
//
// The whole file as bytes; throws FileOpenError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
// The same, or nothing when the file cannot be read.
std::optional<std::string> TryReadWholeFile(const std::string& path);

// The beginning of a file, read just far enough to hold its first `lineCount` lines whole
// (each ended by CR or LF), or the whole file when it has fewer: for callers that only look
// at a file's first lines, so a large file costs no more than its head. Nothing when the file
// cannot be opened or read, under the same rules as the whole-file reads. Reading stops once
// kFileHeadLimit bytes are in, so a file without line ends (a stray binary file) is not read
// whole; callers then find their lines incomplete.
inline constexpr size_t kFileHeadLimit = 1 << 20;
std::optional<std::string> TryReadFileHead(const std::string& path, int lineCount);

// Writes `bytes` to a temporary file in the same folder, flushes it and renames it over
// `path`. On failure the old file is untouched and FileWriteError is thrown.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

}  // namespace vantoro
