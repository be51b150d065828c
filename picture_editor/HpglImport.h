#pragma once
// HPGL plotter files (".plt") as Picture edit imports them: one instruction per line.
//
//  - Every line is looked at trimmed (blanks and control characters removed at both ends);
//    its first two characters, in exact letter case, decide its role.
//  - The lines up to and including the first "LT" line are the plotter's set-up: skipped.
//  - Each further "LT" line ends one object; the line "SP0;" (whole, untrimmed, letter case
//    ignored) ends the last one and nothing after it is read. Without such a line after the
//    last "LT" line, the lines there are not read.
//  - A "PU" or "PD" line is one point (pen up and down alike): "PU" x " " y ";", both decimal.
//    Anything else there (no blank, a comma pair "PU1,2;") raises ConvertError.
//  - The points are shifted so that the smallest x and y become 0, divided by a unit that keeps
//    the larger extent within 512 and by the size step + 1, flipped (Y := 510 - Y) and thinned.
//
// The objects are at canvas scale (0..510, Y growing downward), not clamped; the first point of
// each object is blanked; all points get the given colour, Kind 0, State 0.
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "platform/StringList.h"

namespace vantoro {

struct HpglSettings {
    int32_t Thinning = 5;  // a point nearer than this to the last kept one (diagonally) is dropped
    int32_t SizeStep = 0;  // coordinates are divided by SizeStep + 1
    uint8_t Color = 4;
};

// Empties `objects` first, then fills it with the objects of the lines. A file without an "LT"
// line gives no object. When a line raises an error, `objects` stays empty. Objects that
// received no point are left out.
void ParseHpglLines(const StringList& lines, const HpglSettings& settings, std::vector<TDrawObject>& objects);

// The same for a file (FileOpenError when it cannot be read; `objects` is emptied first).
void ParseHpglFile(const std::string& path, const HpglSettings& settings, std::vector<TDrawObject>& objects);

}  // namespace vantoro
