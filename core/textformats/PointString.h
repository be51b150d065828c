#pragma once
// The one-line text form of a frame, used by frame lists, segment files and every window that
// keeps frames as text.
//
// Per point six decimal fields X,Y,Kind,Color,State,status closed by "|". The status is "0"
// inside an object, "128" on an object's last point, plus one ("1", "129") when the point is
// blanked. Objects follow each other without a separator; an empty text is an empty frame.
//
// Every reader of this text in the program goes through ReadPointString, so the rules live here:
//  - the text is cut at each "|"; text after the last "|" is ignored (never an error);
//  - X, Y, Kind and Color are the texts before the first four commas, converted strictly
//    (a missing comma makes the field empty, which is no integer); Color keeps its low 8 bits;
//  - the fifth field (State) is skipped; the status is the rest after the fifth comma, or the
//    whole fifth field when no fifth comma follows;
//  - Blank is 1 when the status is exactly "1" or "129";
//  - the first point opens an object, and a status of exactly "128" or "129" closes it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/Point.h"

namespace vantoro {

// The State every parsed point gets (the text's State field is never read).
enum class PointStateRule : uint8_t {
    Zero,       // State 0: editors, thumbnails, the frame-list and segment readers
    CopyColor,  // State := Color: play lists, whose points carry their colour there
};

struct PointStringOptions {
    // X and Y are multiplied by this factor (2 fills Picture edit's 512 x 512 canvas).
    int32_t Scale = 1;
    PointStateRule State = PointStateRule::Zero;
};

// Appends the objects of `text` to `drawing` (objects already there are kept; the text's first
// point always opens a new object). A field that is no integer raises ConvertError with the
// field's text; the objects and points read before it stay in `drawing`, including the points
// of the object that was open.
void ReadPointString(std::string_view text, TDrawing& drawing,
                     const PointStringOptions& options = {});

// The same into a new drawing.
TDrawing PointStringToDrawing(std::string_view text, const PointStringOptions& options = {});

// Writes `drawing` as a point string. X and Y are divided by `divisor` truncating toward zero
// (2 for Picture edit's canvas, must be at least 1); Kind, Color and State are written as the
// points hold them; an object without points writes nothing; an empty drawing gives "".
std::string WritePointString(const TDrawing& drawing, int32_t divisor = 1);
// The same, appended to `out`.
void AppendPointString(std::string& out, const TDrawing& drawing, int32_t divisor = 1);

}  // namespace vantoro
