#pragma once
// The drawing file (".ddr"): one drawing as a plain run of 5-byte point records, no header.
//
//   byte 0  X / scale, 0..255          byte 3  Color (palette index)
//   byte 1  Y / scale, 0..255          byte 4  bit 7: last point of its object;
//   byte 2  Kind, low 8 bits                   bits 0..6: Blank (written as 0 or 1)
//
// `scale` is 2 for Picture edit's 0..510 canvas and 1 everywhere else; a scale below 1
// counts as 1.
//
// Errors: the readers never throw for bad data and never read past the end of it;
// `WriteDrawingFile` throws FileWriteError (platform/Errors.h) and then leaves any old file
// exactly as it was.
#include <string>
#include <string_view>

#include "core/model/Point.h"

namespace vantoro {

inline constexpr int kDrawingRecordSize = 5;

// Empties `drawing` and fills it from the file (one missing under its exact name is found
// ignoring letter case). A file that is missing or cannot be read gives an empty drawing and
// returns false (callers show nothing); otherwise returns true.
// A trailing part of 1 to 4 bytes is ignored; a last object without its end bit is kept.
bool ReadDrawingFile(const std::string& path, TDrawing& drawing, int scale);

// The same from bytes already in memory.
void ParseDrawingFile(std::string_view bytes, TDrawing& drawing, int scale);

// The file's bytes for `drawing`: X and Y divided by the scale (truncating) and clamped to
// 0..255; objects without points leave no record.
std::string BuildDrawingFile(const TDrawing& drawing, int scale);

// Replaces the file with `drawing` (built in memory, written to a temporary file in the same
// folder and renamed over the old one). Throws FileWriteError; the old file then stays.
void WriteDrawingFile(const std::string& path, const TDrawing& drawing, int scale);

}  // namespace vantoro
