/*
 * Flattens a drawing into one frame's point list in two passes, one counting the points and one
 * converting them; object boundaries are not carried over.
 */
#include "core/files/DrawingToIlda.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantoro {

namespace {

// Saturating, so that out-of-range coordinates cannot overflow.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void DrawingToIldaFrame(const TDrawing& drawing, TILDAframe& frame) {
    frame.Points.clear();
    size_t total = 0;
    for (const TDrawObject& object : drawing) total += object.size();
    // Room for the full count means the appends below never reallocate.
    frame.Points.reserve(total);
    for (const TDrawObject& object : drawing) {
        for (const TPointRecord& pt : object) {
            TPointRecord out;
            out.X = Saturate(int64_t{pt.X} - 128);
            // Y 0 becomes 127 and 255 becomes -128; widening before the subtraction lets Saturate
            // see the true result.
            out.Y = Saturate(127 - int64_t{pt.Y});
            out.Kind = pt.Kind;
            out.Color = pt.Color;
            out.State = 0;
            out.Blank = pt.Blank;
            frame.Points.push_back(out);
        }
    }
}

}  // namespace vantoro
