#pragma once
// How the Converter names what it writes and shows the files it lists: extensions added to
// typed names, numbered drawings, the size label of an ILDA file, and renaming a library file.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantoro {

// `text` without leading and trailing blanks (spaces and control characters).
std::string TrimBlanks(std::string_view text);
// True when `text` holds nothing but blanks.
bool IsBlank(std::string_view text);

// `name` with `ext` (".ild", with its dot) appended unless the name's extension, lower-cased,
// already is `ext`: "Show.ILD" stays, "Show" becomes "Show.ild". Used for typed target names.
std::string WithExtensionIgnoringCase(std::string_view name, std::string_view ext);
// `name` with `ext` appended unless the name already ends with exactly `ext`, letter case
// included: the Find and Rename boxes.
std::string WithExtensionExact(std::string_view name, std::string_view ext);

// `name` without its last four characters (its ".ild" or ".ilf"); "" when it is shorter.
std::string WithoutLastFour(std::string_view name);

// The name of the numbered drawing `number` (counted from 1): prefix, the number with at least
// five digits (zero-padded), ".ddr". "laser_Frames_" and 12 give "laser_Frames_00012.ddr".
std::string NumberedDrawingName(std::string_view prefix, int64_t number);

// The size label of a file of `bytes` bytes (-1 when it cannot be opened) and its hint:
// "1023 Byte"; "2 KB" with the hint "2 KB(2048 Byte)"; "1.49 MB" (the value is cut two places
// after the point, never rounded).
struct SizeText {
    std::string Label;
    std::string Hint;
};
SizeText FileSizeText(int64_t bytes);
// The size of the file in bytes, or -1 when it cannot be opened.
int64_t FileSizeOf(const std::string& path);

// Renames `oldName` to `newName`, both plain names inside `folder`. Never replaces another
// file, also not atomically between a test and the rename.
enum class RenameResult {
    Renamed,
    Unchanged,  // the new name is the old one: nothing to do
    Exists,     // another file already has the new name: nothing was changed
    BadName,    // the new name is not a plain file name of the folder
    Failed,     // the file system refused (the old file is missing, no permission...)
};
RenameResult RenameLibraryFile(const std::string& folder, const std::string& oldName,
                               const std::string& newName);

}  // namespace vantoro
