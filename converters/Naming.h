#pragma once
// How the Converter names what it writes: numbered drawings, and renaming a library file.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/FileNames.h"  // typed names and size labels, shared with the other windows

namespace vantoro {

// The name of the numbered drawing `number` (counted from 1): prefix, the number with at least
// five digits (zero-padded), ".ddr". "laser_Frames_" and 12 give "laser_Frames_00012.ddr".
std::string NumberedDrawingName(std::string_view prefix, int64_t number);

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
