#pragma once
// A frame list whose frames tell themselves apart: frame f holds one object of three points
// placed and coloured by f, so a drawing written from it shows which frame it came from.
#include <cstdint>

#include "core/model/Point.h"

namespace vantoro::test {

inline TFrameList NumberedFrames(int count) {
    TFrameList frames(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        TDrawObject& object = frames[static_cast<size_t>(f)].emplace_back();
        for (int i = 0; i < 3; ++i) {
            TPointRecord p;
            p.X = f % 256;
            p.Y = (f / 256 + i * 40) % 256;
            p.Color = static_cast<uint8_t>(1 + i);
            object.push_back(p);
        }
    }
    return frames;
}

}  // namespace vantoro::test
