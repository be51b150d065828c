#pragma once
// The path a reader opens: the given path when a file exists there under exactly that name
// (whatever characters the name holds), else the same file found ignoring the letter case
// of its folders and name, as library files are looked up.
#include <string>

#include "platform/Paths.h"

namespace vantoro {

inline std::string ReadablePath(const std::string& path) {
    return FileExists(path) ? path : ResolveCaseInsensitive(path);
}

}  // namespace vantoro
