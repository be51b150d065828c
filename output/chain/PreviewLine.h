#pragma once
// The preview text a worker hands to its window's preview timer: one line per object of the
// frame last built; every point adds "x,y,Kind,index,0,b|" to its object's line, with x and y
// the clamped output coordinates, Kind the point's kind, index its palette index, the
// constant 0 and b = 1 for a blanked point, 0 otherwise. The writer and the one reader of
// the text are both here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Point.h"
#include "output/chain/PointChain.h"

namespace vantoro {

// Preview-line stage: appends the text of one point to its object's line.
void AppendPreviewPoint(std::string& line, int x, int y, int32_t kind, int index, bool blank);

inline void AppendPreviewPoint(std::string& line, const ChainOutput& out, const TPointRecord& p) {
    AppendPreviewPoint(line, out.X, out.Y, p.Kind, out.Index, p.Blank != 0);
}

// One point as read back from a preview line.
struct PreviewPoint {
    int X = 0;
    int Y = 0;
    int32_t Kind = 0;
    int Index = 0;
    bool Blank = false;
    friend bool operator==(const PreviewPoint&, const PreviewPoint&) = default;
};

// The points of one line, in order. The line is cut at every "|" (text after the last one is
// ignored) and each piece at "," into x, y, Kind, index, the constant field and the blank flag
// (blanked when that last field is exactly "1"). A piece with fewer fields, or whose first
// five fields are not decimal integers, is skipped: the preview never fails on its text.
std::vector<PreviewPoint> ParsePreviewLine(std::string_view line);
// The same into `points` (cleared first), which keeps its memory from line to line.
void ParsePreviewLine(std::string_view line, std::vector<PreviewPoint>& points);

}  // namespace vantoro
