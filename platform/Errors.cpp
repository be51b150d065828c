/*
 * Puts the offending text, index or path into the message itself; the classes keep no separate
 * field for it.
 */
#include "platform/Errors.h"

namespace vantoro {

ConvertError::ConvertError(const std::string& text)
    : PlatformError("'" + text + "' is not a valid integer value") {}

// Signed, so an index of -1 shows as "(-1)".
ListIndexError::ListIndexError(long long index)
    : PlatformError("List index out of bounds (" + std::to_string(index) + ")") {}

FileOpenError::FileOpenError(const std::string& path)
    : PlatformError("Cannot open file \"" + path + "\".") {}

// The reason ends the message exactly as passed, such as strerror's text.
FileWriteError::FileWriteError(const std::string& path, const std::string& reason)
    : PlatformError("Cannot create file \"" + path + "\". " + reason) {}

}  // namespace vantoro
