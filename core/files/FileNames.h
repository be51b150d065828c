#pragma once
// How the windows treat the names and sizes of library files: typed names trimmed and given
// their extension, names lower-cased as stored lists keep them, and the size label of a file.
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

// `name` without its last four characters (its ".ild", ".ilf" or ".seq"); "" when it is shorter.
std::string WithoutLastFour(std::string_view name);

// The 8-bit text with its ASCII letters lower-cased. A text that is not UTF-8 is read as GBK:
// the second byte of a double-byte character is part of that character and stays as it is.
std::string LowerCaseLetters(std::string_view text);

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

}  // namespace vantoro
