#pragma once
// A drawing (0..255, Y growing downward) as the points of one ILDA frame (-128..127, Y
// growing upward).
#include "core/model/Ilda.h"
#include "core/model/Point.h"

namespace vantoro {

// Replaces `frame.Points` by the drawing's points, every object's points one after another
// in one list: X = x - 128, Y = 127 - y, Kind, Color and Blank copied, State 0. The frame's
// header fields are left as they are. Players map ILDA points back with (X + 128, 127 - Y),
// so a drawing survives drawing -> ILDA -> drawing unchanged.
void DrawingToIldaFrame(const TDrawing& drawing, TILDAframe& frame);

}  // namespace vantoro
