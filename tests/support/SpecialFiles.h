#pragma once
// Files that are not regular files, put where a reader expects one: a FIFO with no writer (an
// open that blocks waits for a writer forever, so a reader that opens it that way hangs the
// test) and a link to the null device (a character device, which reads as empty data when the
// reader does not check the type).
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace vantoro::test {

enum class SpecialFile { Fifo, CharDevice };

inline constexpr SpecialFile kSpecialFiles[] = {SpecialFile::Fifo, SpecialFile::CharDevice};

inline const char* SpecialFileName(SpecialFile kind) { return kind == SpecialFile::Fifo ? "FIFO" : "device"; }

// Creates the special file at `path`; false when it cannot.
inline bool MakeSpecialFile(SpecialFile kind, const std::string& path) {
    if (kind == SpecialFile::Fifo) return ::mkfifo(path.c_str(), 0644) == 0;
    return ::symlink("/dev/null", path.c_str()) == 0;
}

}  // namespace vantoro::test
