#pragma once
// The drawings the converter benchmarks write as numbered drawing files: `count` drawings of two
// objects of `pointsPerDrawing / 2` points each, every drawing different.
#include <cstdint>

#include "core/model/Point.h"

namespace vantoro::bench {

inline TFrameList NumberedDrawings(int count, int pointsPerDrawing) {
    TFrameList frames(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        for (int o = 0; o < 2; ++o) {
            TDrawObject& object = frames[static_cast<size_t>(f)].emplace_back();
            for (int i = 0; i < pointsPerDrawing / 2; ++i) {
                TPointRecord p;
                p.X = (i * 7 + f + o * 50) % 256;
                p.Y = (i * 13 + f * 3) % 256;
                p.Color = static_cast<uint8_t>(i % 64);
                object.push_back(p);
            }
        }
    }
    return frames;
}

}  // namespace vantoro::bench
