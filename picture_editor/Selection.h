#pragma once
// Picture edit's selection: the selected points of the drawing, each named by the index of
// its object in the drawing and the index of the point in that object. A selected point has
// State 1 in the drawing and is listed once.
//
// References are indices, not addresses, so that growing the drawing (appending objects or
// points, which may move the storage) never leaves the selection dangling. Whatever removes
// or inserts objects or points in front of a referenced point, or replaces the drawing,
// must first clear the selection (ReleaseSelection or ClearSelection) or fix up the indices.
#include <cstdint>
#include <vector>

#include "core/model/Point.h"

namespace vantoro {

struct PointRef {
    int32_t Object = 0;  // index into the drawing
    int32_t Point = 0;   // index into that object

    friend bool operator==(const PointRef&, const PointRef&) = default;
};

using TSelection = std::vector<PointRef>;

// The referenced point, or nullptr when the reference lies outside the drawing.
inline TPointRecord* PointAt(TDrawing& drawing, PointRef ref) {
    if (ref.Object < 0 || ref.Object >= static_cast<int32_t>(drawing.size())) return nullptr;
    TDrawObject& object = drawing[static_cast<size_t>(ref.Object)];
    if (ref.Point < 0 || ref.Point >= static_cast<int32_t>(object.size())) return nullptr;
    return &object[static_cast<size_t>(ref.Point)];
}

inline const TPointRecord* PointAt(const TDrawing& drawing, PointRef ref) {
    return PointAt(const_cast<TDrawing&>(drawing), ref);
}

// Empties the selection without touching the points (for a drawing that is being replaced).
inline void ClearSelection(TSelection& selection) { selection.clear(); }

// Gives every listed point State 0 and empties the selection.
inline void ReleaseSelection(TDrawing& drawing, TSelection& selection) {
    for (const PointRef& ref : selection)
        if (TPointRecord* point = PointAt(drawing, ref)) point->State = kStateNormal;
    selection.clear();
}

}  // namespace vantoro
