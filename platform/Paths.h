#pragma once
// Paths as the program forms them: "/" stands for the stored "\", a doubled separator is
// accepted, and a library file missing under its exact name is found in its folder
// without regard to letter case.
#include <string>
#include <string_view>

namespace vantoro {

// "\" becomes "/", runs of separators fold into one (a leading one is kept).
std::string NormalizePath(std::string_view path);
// Joins a folder and a name with exactly one separator between them.
std::string JoinPath(std::string_view folder, std::string_view name);
// The path as it exists on disk: itself, unchanged, when it exists as given (whatever
// characters its names hold); else, with "\" read as a separator, the path whose folders and
// file name are the entries on disk that match its parts ignoring ASCII case (the first in
// byte order when several do); else the normalized path.
std::string ResolveCaseInsensitive(std::string_view path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Path parts, for "/" and "\" alike.
std::string ExtractFileName(std::string_view path);  // "a/b/c.ddr" -> "c.ddr"
std::string ExtractFilePath(std::string_view path);  // "a/b/c.ddr" -> "a/b/"
std::string ExtractFileExt(std::string_view path);   // "c.ddr" -> ".ddr", "c" -> ""
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// A name read from a file or typed by the operator may name a file inside a library folder
// only: no "..", no absolute path, no separator, no NUL, not empty.
bool IsSafeLibraryName(std::string_view name);
// The path of `name` in the library folder `folder`, or "" when the name would leave the folder
// (IsSafeLibraryName: a "\" in a name is a separator like "/", so it is refused as well).
std::string LibraryFilePath(std::string_view folder, std::string_view name);
// The same for a relative path below a library folder (separators allowed, no ".." part).
bool IsSafeRelativePath(std::string_view path);

}  // namespace vantoro
