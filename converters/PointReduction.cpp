/*
 * Copies frames, thins their points by a minimum distance and works out the page numbers of the
 * thumbnails. Results are new containers, so a caller can reduce the same source again with
 * another distance.
 */
#include "converters/PointReduction.h"

#include <algorithm>
#include <cstdint>

namespace vantoro {

TDrawing CopyFrame(const TDrawing& frame) {
    TDrawing copy = frame;
    for (TDrawObject& object : copy)
        for (TPointRecord& point : object) point.State = 0;
    return copy;
}

TDrawObject ReduceObject(const TDrawObject& object, int distance) {
    TDrawObject reduced;
    if (object.empty()) return reduced;
    // Squares of 32-bit differences need more than 64 bits.
    using Wide = __int128;
    const Wide limit = Wide{distance} * distance;
    reduced.push_back(object.front());
    reduced.back().State = 0;
    for (size_t k = 1; k < object.size(); ++k) {
        const Wide dx = Wide{object[k].X} - object[k - 1].X;
        const Wide dy = Wide{object[k].Y} - object[k - 1].Y;
        // Strictly greater, measured from the source predecessor: with distance 5 a step of (3, 4)
        // gives 25 > 25, which is false, so the point is dropped.
        if (dx * dx + dy * dy > limit) {
            reduced.push_back(object[k]);
            reduced.back().State = 0;
        }
    }
    return reduced;
}

TDrawing ReduceFrame(const TDrawing& frame, int distance) {
    TDrawing reduced;
    reduced.reserve(frame.size());
    for (const TDrawObject& object : frame) reduced.push_back(ReduceObject(object, distance));
    return reduced;
}

int IlfLastPage(size_t frames) {
    if (frames == 0) return 0;
    // Rounds up: 20 frames give 39 / 20 - 1 = 0, 21 give 40 / 20 - 1 = 1.
    return static_cast<int>((frames + kIlfPageSlots - 1) / kIlfPageSlots) - 1;
}

int ClampIlfPage(int page, int lastPage) { return std::clamp(page, 0, std::max(lastPage, 0)); }

}  // namespace vantoro
