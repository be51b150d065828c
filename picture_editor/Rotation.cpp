/*
 * Turns selected points about a centre, with RotatedPoint as the shared arithmetic. The preview
 * functions and RotateSelection find their points through the selection list, while
 * AppendRotatedCopies goes by each point's State, so the list and the State marks must agree for
 * the modes to act on the same points.
 */
#include "picture_editor/Rotation.h"

#include <cmath>
#include <limits>

#include "core/geometry/EffectPrimitives.h"

namespace vantoro {

namespace {

// Truncation toward zero, kept within the 32-bit range (a far-out point cannot overflow).
int32_t Truncated(double v) {
    // The negated comparison also catches NaN, which returns the minimum; converting NaN or an
    // out-of-range double to int32_t would be undefined.
    if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(v < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

TPointRecord RotatedPoint(const TPointRecord& point, double angle, RotationCentre centre) {
    // Preview pixel 128 becomes canvas coordinate 256.
    const TPointD turned = RotateAbout(angle, 2 * centre.X, 2 * centre.Y, point.X, point.Y);
    TPointRecord out = point;
    out.X = Truncated(turned.X);
    out.Y = Truncated(turned.Y);
    return out;
}

// References outside the drawing are skipped, so the result can be shorter than the selection.
std::vector<TPointRecord> SelectedPoints(const TDrawing& drawing, const TSelection& selection) {
    std::vector<TPointRecord> points;
    points.reserve(selection.size());
    for (const PointRef& ref : selection)
        if (const TPointRecord* p = PointAt(drawing, ref)) points.push_back(*p);
    return points;
}

std::vector<TPointRecord> RotatedSelection(const TDrawing& drawing, const TSelection& selection, double angle,
                                           RotationCentre centre) {
    std::vector<TPointRecord> points = SelectedPoints(drawing, selection);
    for (TPointRecord& p : points) p = RotatedPoint(p, angle, centre);
    return points;
}

// A point listed twice would be turned twice, so this relies on the selection naming each point
// once.
size_t RotateSelection(TDrawing& drawing, const TSelection& selection, double angle, RotationCentre centre) {
    size_t turned = 0;
    for (const PointRef& ref : selection) {
        if (TPointRecord* p = PointAt(drawing, ref)) {
            *p = RotatedPoint(*p, angle, centre);
            ++turned;
        }
    }
    return turned;
}

size_t AppendRotatedCopies(TDrawing& drawing, double angle, RotationCentre centre) {
    const size_t sources = drawing.size();
    // Copies are collected apart because appending to `drawing` inside the loop could move the
    // object being read.
    std::vector<TDrawObject> copies;
    for (size_t i = 0; i < sources; ++i) {
        TDrawObject copy;
        for (const TPointRecord& p : drawing[i]) {
            if (p.State != kStateSelected) continue;
            TPointRecord q = RotatedPoint(p, angle, centre);
            // The copies arrive unselected, while the sources keep their selection and can be
            // copied again at another angle.
            q.State = kStateNormal;
            copy.push_back(q);
        }
        if (!copy.empty()) copies.push_back(std::move(copy));
    }
    for (TDrawObject& copy : copies) drawing.push_back(std::move(copy));
    return copies.size();
}

}  // namespace vantoro
