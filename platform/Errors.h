#pragma once
// The platform's exception classes. Every error the program shows in its error box is one of
// these; the texts are the platform's own.
#include <stdexcept>
#include <string>

namespace vantoro {

// Base of every error the program raises on purpose (the platform's exception class).
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'abc' is not a valid integer value"
class ConvertError : public PlatformError {
public:
    explicit ConvertError(const std::string& text);
};

// "List index out of bounds (7)"
class ListIndexError : public PlatformError {
public:
    explicit ListIndexError(long long index);
};

// "Cannot open file "/path/x"."
class FileOpenError : public PlatformError {
public:
    explicit FileOpenError(const std::string& path);
};

// A file could not be written (the old file, if any, is left as it was).
class FileWriteError : public PlatformError {
public:
    FileWriteError(const std::string& path, const std::string& reason);
};

}  // namespace vantoro
