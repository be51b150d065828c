#pragma once
// The Rotation dialog's arithmetic on Picture edit's selection: points turned by an angle in
// degrees (positive: clockwise on the screen) about a centre given in preview pixels, which is
// twice as far out on the canvas. Results are truncated toward zero and not clamped.
#include <cstddef>
#include <vector>

#include "core/model/Point.h"
#include "picture_editor/Selection.h"

namespace vantoro {

struct RotationCentre {
    int X = 128;  // preview pixel; the canvas centre is (2 X, 2 Y)
    int Y = 128;
};

// `point` with X and Y turned; every other field kept.
TPointRecord RotatedPoint(const TPointRecord& point, double angle, RotationCentre centre);

// Turned copies of the selected points, in selection order (the preview).
std::vector<TPointRecord> RotatedSelection(const TDrawing& drawing, const TSelection& selection, double angle,
                                           RotationCentre centre);

// The selected points themselves, in selection order (the preview's "before" picture).
std::vector<TPointRecord> SelectedPoints(const TDrawing& drawing, const TSelection& selection);

// Move mode: every selected point is turned in place. Returns the number of points turned.
size_t RotateSelection(TDrawing& drawing, const TSelection& selection, double angle, RotationCentre centre);

// Copy mode: for each object holding selected points (State 1), one new object of turned
// copies of those points (State 0) is appended after all existing objects, in object order.
// The sources stay as they are. Returns the number of objects appended.
size_t AppendRotatedCopies(TDrawing& drawing, double angle, RotationCentre centre);

}  // namespace vantoro
