/*
 * Turns mouse clicks and moves of the picture editor into changes of a ToolDocument and into
 * preview drawing. A button press goes to a handler chosen by the current tool; left clicks
 * collect in PendingClicks until the tool has enough of them, then the handler edits Drawing and
 * says through ClickOutcome flags what the caller has to do. Mouse moves draw the unfinished
 * figure over the picture, but for the move and scale tools they shift the real points. Those
 * tools therefore depend on a snapshot, MoveOrigins with MoveOriginRefs, which runs parallel to
 * Selection and is restored before a new offset is applied or a move is cancelled. Selection and
 * the State of each point are two records of one fact and have to change together.
 */
#include "picture_editor/tools/MouseTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/geometry/PointGenerators.h"
#include "core/render/ColorTable.h"
#include "core/render/PixelSurface.h"
#include "core/render/PointListDrawing.h"
#include "picture_editor/commands/EditorTools.h"

namespace vantoro {

namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Clamps instead of wrapping: 2147483647 + 10, added up in 64 bits, comes back as 2147483647.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, kInt32Min, kInt32Max)); }

// The range is tested before the cast because converting an out-of-range double to an integer is
// undefined. The first test is written negated so that NaN, for which each comparison is false,
// takes that branch as well. -2.7 becomes -2.
int32_t SaturateDouble(double v) {
    if (!(v > static_cast<double>(kInt32Min))) return kInt32Min;  // NaN too
    if (v >= static_cast<double>(kInt32Max)) return kInt32Max;
    return static_cast<int32_t>(v);  // truncates toward zero
}

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255.
uint8_t ColourByte(int32_t colour) { return static_cast<uint8_t>(colour & 0xFF); }

// The record of a left click: Kind 0, the current colour, blanked when it is the first pending.
TPointRecord ClickRecord(const ToolDocument& doc, int32_t x, int32_t y) {
    TPointRecord r;
    r.X = x;
    r.Y = y;
    r.Kind = kKindOther;
    r.Color = ColourByte(doc.CurrentColor);
    r.State = kStateNormal;
    // Looks at the list before the click is in it, so the record has to be built before it is
    // pushed. The first click gets 1, later ones 0. A continued line keeps its last click pending,
    // which is why its next vertices come out unblanked.
    r.Blank = doc.PendingClicks.empty() ? 1 : 0;
    return r;
}

TPointRecord Generated(int32_t x, int32_t y, int32_t kind, int32_t colour, uint8_t blank) {
    TPointRecord r;
    r.X = x;
    r.Y = y;
    r.Kind = kind;
    r.Color = ColourByte(colour);
    r.State = kStateNormal;
    r.Blank = blank;
    return r;
}

// Appends the fill points between a and b (Kind 0, the current colour, not blanked).
void AppendFill(TDrawObject& object, const TPointRecord& a, const TPointRecord& b, const ToolDocument& doc) {
    TDrawObject fill;
    // The points go into a scratch list first, so that the loop overwrites the attributes of the
    // new points and leaves those already in the object alone. Callers push the end vertex b
    // themselves, after the fill.
    LinePoints(a.X, a.Y, b.X, b.Y, doc.PointSpace, fill);
    for (TPointRecord& p : fill) {
        p.Kind = kKindOther;
        p.Color = ColourByte(doc.CurrentColor);
        p.State = kStateNormal;
        p.Blank = 0;
        object.push_back(p);
    }
}

// Kind 2 on the first and last point, blanked first point: arcs and ellipses.
void MarkCurve(TDrawObject& points, int32_t colour) {
    // A single point is both first and last, so it becomes an anchor and is blanked. Writing i + 1
    // == size avoids the unsigned wrap of size - 1.
    for (size_t i = 0; i < points.size(); ++i) {
        TPointRecord& p = points[i];
        p.Kind = (i == 0 || i + 1 == points.size()) ? kKindAnchor : kKindOther;
        p.Color = ColourByte(colour);
        p.State = kStateNormal;
        p.Blank = i == 0 ? 1 : 0;
    }
}

// Unlike MarkCurve, this makes each corner an anchor; just the first is blanked, so that the
// figure starts without a line leading to it.
void MarkCorners(TDrawObject& corners, int32_t colour) {
    for (size_t i = 0; i < corners.size(); ++i) {
        TPointRecord& p = corners[i];
        p.Kind = kKindAnchor;
        p.Color = ColourByte(colour);
        p.State = kStateNormal;
        p.Blank = i == 0 ? 1 : 0;
    }
}

// Guards the index kept between clicks. NewObject is -1 after a right click, and a replaced
// drawing may have fewer objects than the index needs.
bool OpenLineValid(const ToolDocument& doc) {
    return doc.LineStarted && doc.NewObject >= 0 && doc.NewObject < static_cast<int32_t>(doc.Drawing.size());
}

// --- Selection ---------------------------------------------------------------------------------

void SelectPoint(ToolDocument& doc, int32_t object, int32_t point) {
    // The indices are not checked here; callers take them from loops over Drawing.
    TPointRecord& p = doc.Drawing[static_cast<size_t>(object)][static_cast<size_t>(point)];
    // Keeps a point from entering Selection twice. A duplicate entry would be moved or scaled
    // twice by TransformSelection.
    if (p.State == kStateSelected) return;
    p.State = kStateSelected;
    doc.Selection.push_back({object, point});
}

void UnselectPoint(ToolDocument& doc, int32_t object, int32_t point) {
    const PointRef ref{object, point};
    // Removes the entry and keeps the order of the others. The State is reset in the same call so
    // that the mark and the list still agree.
    std::erase(doc.Selection, ref);
    doc.Drawing[static_cast<size_t>(object)][static_cast<size_t>(point)].State = kStateNormal;
}

// Records the present position of each selected point; MoveOrigins[i] belongs to Selection[i].
void TakeMoveOrigins(ToolDocument& doc) {
    doc.MoveOrigins.clear();
    doc.MoveOriginRefs.clear();
    doc.MoveOrigins.reserve(doc.Selection.size());
    for (const PointRef& ref : doc.Selection) {
        const TPointRecord* p = PointAt(doc.Drawing, ref);
        // A reference that finds no point still gets a default record. Skipping it would shift the
        // later entries and give points the origins of their neighbours.
        doc.MoveOrigins.push_back(p ? *p : TPointRecord{});
    }
    // Kept to tell later whether the snapshot still belongs to the selection.
    doc.MoveOriginRefs = doc.Selection;
}

// Every selection entry back at its snapshot position (a snapshot is taken first when none of the
// present selection is there, so nothing is ever read past the snapshot).
void RestoreSelection(ToolDocument& doc) {
    // After this call both lists have the same length, which makes MoveOrigins[i] below a valid
    // access.
    EnsureMoveOrigins(doc);
    for (size_t i = 0; i < doc.Selection.size(); ++i) {
        if (TPointRecord* p = PointAt(doc.Drawing, doc.Selection[i])) {
            // Just the position goes back; colour, blanking and State keep their present values.
            p->X = doc.MoveOrigins[i].X;
            p->Y = doc.MoveOrigins[i].Y;
        }
    }
}

// Moves (tool 26) or scales (tool 27) a point from its present position.
struct Transform {
    bool Scale = false;
    int64_t Dx = 0, Dy = 0;  // move
    TPointRecord Centre;     // scale
    ScaleFactors Factors;

    // Works on the present coordinates, so applying it twice adds up. Callers that follow the
    // mouse put the points back to their snapshot first.
    void Apply(TPointRecord& p) const {
        if (Scale) {
            p.X = ScaleCoordinate(p.X, Centre.X, Factors.Fx);
            p.Y = ScaleCoordinate(p.Y, Centre.Y, Factors.Fy);
        } else {
            // Widened to 64 bits before adding, then clamped, so a point near the limit stops
            // there instead of overflowing.
            p.X = Saturate(int64_t{p.X} + Dx);
            p.Y = Saturate(int64_t{p.Y} + Dy);
        }
    }
};

// The first pending click is the reference for both tools, so the list must not be empty. When
// moving, a first click at (10, 20) and a cursor at (15, 18) give Dx 5 and Dy -2; when scaling,
// that click is the centre and the same offsets become the factors.
Transform TransformOf(const ToolDocument& doc, bool ctrl, int32_t x, int32_t y) {
    Transform t;
    const TPointRecord& first = doc.PendingClicks.front();
    if (doc.Tool == EditorTool::ScaleSelection) {
        t.Scale = true;
        t.Centre = first;
        t.Factors = ScaleFactorsOf(first, x, y, ctrl);
    } else {
        t.Dx = int64_t{x} - first.X;
        t.Dy = int64_t{y} - first.Y;
    }
    return t;
}

// Changes the points in place and leaves them selected, so the same selection can be moved again.
void TransformSelection(ToolDocument& doc, const Transform& t) {
    for (const PointRef& ref : doc.Selection)
        if (TPointRecord* p = PointAt(doc.Drawing, ref)) t.Apply(*p);
}

// Copies of the selected points of each object, moved or scaled, as new objects at the end.
void AppendTransformedCopies(ToolDocument& doc, const Transform& t) {
    // The copies are gathered apart and appended after the loop, because growing Drawing while
    // iterating over it could reallocate it and leave the loop with dangling iterators.
    std::vector<TDrawObject> copies;
    for (const TDrawObject& object : doc.Drawing) {
        TDrawObject copy;
        for (const TPointRecord& p : object) {
            // Goes by State rather than by Selection, so the copied points keep their order within
            // the object whatever order they were selected in.
            if (p.State != kStateSelected) continue;
            TPointRecord q = p;
            // The copy has no entry in Selection, so it must not carry the selected mark.
            q.State = kStateNormal;
            t.Apply(q);
            copy.push_back(q);
        }
        // Objects without a selected point add nothing; each of the others gives one new object.
        if (!copy.empty()) copies.push_back(std::move(copy));
    }
    for (TDrawObject& copy : copies) doc.Drawing.push_back(std::move(copy));
}

// A point inserted into object o at index i moves the references behind it.
void ShiftReferences(TSelection& refs, int32_t object, int32_t index) {
    // A reference equal to index moves too, since the point it meant now sits one place further
    // on. After inserting at 2, reference 1 stays and 2 becomes 3.
    for (PointRef& ref : refs)
        if (ref.Object == object && ref.Point >= index) ++ref.Point;
}

// --- Figure tools ------------------------------------------------------------------------------

void LineToolLeft(ToolDocument& doc, bool ctrl, int32_t x, int32_t y, ClickOutcome& out) {
    // Snaps before the click is recorded, so the stored vertex and the next segment both start
    // from the snapped position.
    if (ctrl && !doc.PendingClicks.empty()) SnapToAxis(doc.PendingClicks.back(), x, y);
    out.Confine = true;
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    out.Redraw = true;
    if (doc.PendingClicks.size() != 2) return;

    const bool filled = doc.Tool == EditorTool::MultiPointLine;
    // Copies, because the pending list is changed further down while both records are still in
    // use.
    const TPointRecord previous = doc.PendingClicks[0];
    TPointRecord vertex = doc.PendingClicks[1];
    vertex.Kind = filled ? kKindAnchor : kKindOther;
    // A line whose object has gone with a replaced drawing is not extended: a new one starts.
    if (!OpenLineValid(doc)) {
        TPointRecord first = previous;
        // The start of a line is an anchor for either tool; the later vertices are anchors just
        // for the multi-point line.
        first.Kind = kKindAnchor;
        doc.Drawing.push_back(TDrawObject{first});
        doc.NewObject = static_cast<int32_t>(doc.Drawing.size()) - 1;
        doc.LineStarted = true;
    }
    // Taken after the push_back above, which may reallocate Drawing and would invalidate an
    // earlier reference.
    TDrawObject& line = doc.Drawing[static_cast<size_t>(doc.NewObject)];
    // The fill goes in before the vertex, so the object stays in drawing order: previous vertex,
    // fill, new vertex.
    if (filled) AppendFill(line, previous, vertex, doc);
    line.push_back(vertex);
    // Drops the older click and keeps the newer as the start of the next segment. Clicks A, B, C
    // first create an object with A and B, leave B pending, then append C to that object.
    doc.PendingClicks.erase(doc.PendingClicks.begin());
    out.RecordUndo = true;
}

void ArcToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    out.Confine = true;
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    if (doc.PendingClicks.size() != 3) return;
    // These references point into PendingClicks and hold until the clear below, so the arc has to
    // be computed before it.
    const TPointRecord& c = doc.PendingClicks[0];
    const TPointRecord& s = doc.PendingClicks[1];
    const TPointRecord& e = doc.PendingClicks[2];
    TDrawObject arc;
    ArcPoints(c.X, c.Y, s.X, s.Y, e.X, e.Y, doc.PointSpace, arc);
    MarkCurve(arc, doc.CurrentColor);
    doc.Drawing.push_back(std::move(arc));
    out.RecordUndo = true;
    doc.PendingClicks.clear();
    out.Release = true;
    out.Redraw = true;
}

void EllipseToolLeft(ToolDocument& doc, bool ctrl, int32_t x, int32_t y, ClickOutcome& out) {
    out.Confine = true;
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    if (doc.PendingClicks.size() != 2) return;
    const int32_t x1 = doc.PendingClicks[0].X, y1 = doc.PendingClicks[0].Y;
    int32_t x2 = x, y2 = y;
    // Ctrl turns the box into a square with the first corner fixed; the preview makes the same
    // call, so the result matches what was shown.
    if (ctrl) SquareBox(x1, y1, x2, y2);
    TDrawObject ellipse;
    EllipsePoints(x1, y1, x2, y2, doc.PointSpace, ellipse);
    // When no points come back, no object is added and no undo step is requested, but the clicks
    // are still used up and the tool starts afresh.
    if (!ellipse.empty()) {
        MarkCurve(ellipse, doc.CurrentColor);
        doc.Drawing.push_back(std::move(ellipse));
        out.RecordUndo = true;
    }
    doc.PendingClicks.clear();
    out.Release = true;
    out.Redraw = true;
}

void RectangleToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    out.Confine = true;
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    if (doc.PendingClicks.size() != 2) return;
    out.Release = true;
    TPointRecord a = doc.PendingClicks[0];
    TPointRecord b = doc.PendingClicks[1];
    a.Kind = kKindAnchor;
    b.Kind = kKindAnchor;
    // Five points for four corners, the last repeating the first to close the outline. Clicks at
    // (0, 0) and (10, 5) give (0,0), (0,5), (10,5), (10,0), (0,0). The first is blanked because it
    // was the first pending click; the others are not.
    const std::array<TPointRecord, 5> corners{a, Generated(a.X, b.Y, kKindAnchor, doc.CurrentColor, 0), b,
                                              Generated(b.X, a.Y, kKindAnchor, doc.CurrentColor, 0),
                                              Generated(a.X, a.Y, kKindAnchor, doc.CurrentColor, 0)};
    TDrawObject rectangle;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Filling starts with the second corner, as each run of fill needs the corner before it.
        if (i > 0 && doc.Tool == EditorTool::MultiPointRectangle) AppendFill(rectangle, corners[i - 1], corners[i], doc);
        rectangle.push_back(corners[i]);
    }
    doc.Drawing.push_back(std::move(rectangle));
    out.RecordUndo = true;
    doc.PendingClicks.clear();
    out.Redraw = true;
}

void PolygonToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    out.Confine = true;
    TPointRecord click = ClickRecord(doc, x, y);
    click.Blank = 0;  // polygon clicks are never blanked
    doc.PendingClicks.push_back(click);
    if (doc.PendingClicks.size() == 1) {
        out.Redraw = true;
        return;
    }
    out.Redraw = true;
    if (doc.PendingClicks.size() != 2) return;
    const TPointRecord& c = doc.PendingClicks[0];
    TDrawObject corners;
    PolygonPoints(c.X, c.Y, x, y, doc.PolygonSides, corners);
    // Sets the blanking that the clicks themselves lack: the corner list gets one blanked point,
    // its first.
    MarkCorners(corners, doc.CurrentColor);
    if (doc.Tool == EditorTool::Polygon) {
        doc.Drawing.push_back(std::move(corners));
        out.RecordUndo = true;
    } else if (!corners.empty()) {
        // Seeded with the first corner, so that each turn of the loop adds the fill and then the
        // corner it leads to, up to the last corner.
        TDrawObject polygon{corners.front()};
        for (size_t i = 1; i < corners.size(); ++i) {
            AppendFill(polygon, corners[i - 1], corners[i], doc);
            polygon.push_back(corners[i]);
        }
        doc.Drawing.push_back(std::move(polygon));
        out.RecordUndo = true;
    }
    doc.PendingClicks.clear();
    out.Release = true;
}

// --- Selection and editing tools ------------------------------------------------------------------

void SelectToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    // The first click is tried as a direct hit. If it hits nothing it stays pending as one corner
    // of a selection box, which the second click completes.
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    out.Redraw = true;
    const size_t pending = doc.PendingClicks.size();
    const bool objects = doc.Tool == EditorTool::SelectObjects;
    if (pending == 1) {
        bool hit = false;
        for (size_t o = 0; o < doc.Drawing.size(); ++o) {
            TDrawObject& object = doc.Drawing[o];
            if (objects) {
                // In object mode a click has to meet a segment. An object with a single point has
                // none and is reached through the box instead.
                for (size_t i = 1; i < object.size(); ++i) {
                    if (HitSegment(object[i - 1], object[i], x, y) == SegmentHit::None) continue;
                    hit = true;
                    for (size_t j = 0; j < object.size(); ++j)
                        SelectPoint(doc, static_cast<int32_t>(o), static_cast<int32_t>(j));
                    // The whole object is selected by now, so its other segments need no test.
                    break;
                }
            } else {
                for (size_t j = 0; j < object.size(); ++j) {
                    if (!PointNear(object[j], x, y)) continue;
                    hit = true;
                    // Clicking a point toggles it, and each point near the click is toggled on its
                    // own, also across objects. Object mode just adds.
                    if (object[j].State == kStateSelected)
                        UnselectPoint(doc, static_cast<int32_t>(o), static_cast<int32_t>(j));
                    else
                        SelectPoint(doc, static_cast<int32_t>(o), static_cast<int32_t>(j));
                }
            }
        }
        // A hit uses up the click; left pending, it would become a box corner.
        if (hit) doc.PendingClicks.clear();
        return;
    }
    if (pending != 2) return;
    const TPointRecord c0 = doc.PendingClicks[0];
    const TPointRecord c1 = doc.PendingClicks[1];
    for (size_t o = 0; o < doc.Drawing.size(); ++o) {
        TDrawObject& object = doc.Drawing[o];
        if (objects) {
            // One point inside the box is enough to select the whole object, even if the rest lies
            // outside.
            const bool inside =
                std::any_of(object.begin(), object.end(), [&](const TPointRecord& p) { return InsideBox(p, c0, c1); });
            if (!inside) continue;
            for (size_t j = 0; j < object.size(); ++j) SelectPoint(doc, static_cast<int32_t>(o), static_cast<int32_t>(j));
        } else {
            // The box adds to the selection: points inside that are already selected stay so and
            // are not toggled.
            for (size_t j = 0; j < object.size(); ++j)
                if (InsideBox(object[j], c0, c1)) SelectPoint(doc, static_cast<int32_t>(o), static_cast<int32_t>(j));
        }
    }
    doc.PendingClicks.clear();
}

void MovePointToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    const size_t before = doc.PendingClicks.size();
    out.Confine = true;
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    if (before == 0) {
        ReleaseSelection(doc.Drawing, doc.Selection);
        // The test for an empty Selection ends the search after the first object with a near
        // point, and the break below ends it within the object. So at most one point is picked,
        // the earliest in drawing order.
        for (size_t o = 0; o < doc.Drawing.size() && doc.Selection.empty(); ++o) {
            const TDrawObject& object = doc.Drawing[o];
            for (size_t j = 0; j < object.size(); ++j) {
                if (!PointNear(object[j], x, y)) continue;
                SelectPoint(doc, static_cast<int32_t>(o), static_cast<int32_t>(j));
                break;
            }
        }
        // Needed before the first mouse move, which changes the real point; a right click goes
        // back to this position.
        TakeMoveOrigins(doc);
        out.Redraw = true;
        return;
    }
    if (before != 1) return;
    for (const PointRef& ref : doc.Selection) {
        if (TPointRecord* p = PointAt(doc.Drawing, ref)) {
            // The point is placed at the click itself, not shifted by an offset, so it need not be
            // restored to its origin first as in TransformToolLeft.
            p->X = x;
            p->Y = y;
            p->State = kStateNormal;
        }
    }
    // Read before the list is cleared on the next line. If the first click found no point, there
    // is nothing to undo.
    out.RecordUndo = !doc.Selection.empty();
    doc.Selection.clear();
    ForgetMoveOrigins(doc.MoveOrigins, doc.MoveOriginRefs);
    doc.PendingClicks.clear();
    out.Release = true;
    out.Redraw = true;
}

void AddPointToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    bool inserted = false;
    for (size_t o = 0; o < doc.Drawing.size(); ++o) {
        TDrawObject& object = doc.Drawing[o];
        for (size_t i = 1; i < object.size(); ++i) {
            if (HitSegment(object[i - 1], object[i], x, y) == SegmentHit::None) continue;
            const TPointRecord& b = object[i];
            // A segment's colour and blanking are kept on its end point, so the new point, which
            // ends the first half, takes them from b. They are copied before the insert, which
            // invalidates b.
            TPointRecord added = Generated(x, y, kKindOther, b.Color, b.Blank);
            object.insert(object.begin() + static_cast<std::ptrdiff_t>(i), added);
            // Both lists are shifted alike; otherwise they would differ and EnsureMoveOrigins
            // would discard a snapshot that still fits.
            ShiftReferences(doc.Selection, static_cast<int32_t>(o), static_cast<int32_t>(i));
            ShiftReferences(doc.MoveOriginRefs, static_cast<int32_t>(o), static_cast<int32_t>(i));
            inserted = true;
            // One insertion per object. Going on would test the halves of the segment just split.
            break;
        }
    }
    out.RecordUndo = inserted;
    doc.PendingClicks.clear();
    out.Redraw = true;
}

// Tools 24, 25 and 28 test the first pending click, which is this one unless another tool left one.
void SegmentToolLeft(ToolDocument& doc, int32_t x, int32_t y, ClickOutcome& out) {
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    const int32_t cx = doc.PendingClicks.front().X;
    const int32_t cy = doc.PendingClicks.front().Y;
    const uint8_t colour = ColourByte(doc.CurrentColor);
    for (TDrawObject& object : doc.Drawing) {
        for (size_t i = 1; i < object.size(); ++i) {
            TPointRecord& a = object[i - 1];
            TPointRecord& b = object[i];
            const SegmentHit hit = HitSegment(a, b, cx, cy);
            if (hit == SegmentHit::None) continue;
            // Both ends lie on the same spot, so the click cannot tell them apart and the edit
            // applies to both.
            const bool both = hit == SegmentHit::Coincident;
            if (doc.Tool == EditorTool::LineColour) {
                b.Color = colour;
                if (both) a.Color = colour;
            } else if (doc.Tool == EditorTool::LineBlanking) {
                b.Blank = b.Blank == 0 ? 1 : 0;
                if (both) a.Blank = a.Blank == 0 ? 1 : 0;
            } else {  // dropper: the first hit of each object, the last object decides
                doc.CurrentColor = both ? a.Color : b.Color;
                // Leaves the inner loop alone, so a later object that is hit overrides the colour
                // found here.
                break;
            }
        }
    }
    doc.PendingClicks.clear();
    if (doc.Tool == EditorTool::Dropper) {
        // Picking a colour leaves the drawing as it was, hence no undo step and no redraw.
        out.ShowColour = true;
        return;
    }
    out.RecordUndo = true;
    out.Redraw = true;
}

void TransformToolLeft(ToolDocument& doc, bool ctrl, int32_t x, int32_t y, ClickOutcome& out) {
    const size_t before = doc.PendingClicks.size();
    out.Confine = true;
    doc.PendingClicks.push_back(ClickRecord(doc, x, y));
    if (before == 0) {
        // The first click fixes the reference point and the positions from which all later offsets
        // count.
        TakeMoveOrigins(doc);
        return;
    }
    if (before != 1) return;
    // Mouse moves have already shifted the points, so they go back before the final transform.
    // With a point at 10, a first click at 100 and a release at 130, the preview left it at 40;
    // restored to 10 it ends at 40, without this step at 70.
    RestoreSelection(doc);
    const Transform t = TransformOf(doc, ctrl, x, y);
    // When copying, the originals stay at their restored positions and the transform goes to the
    // new objects.
    if (doc.CopyObjects)
        AppendTransformedCopies(doc, t);
    else
        TransformSelection(doc, t);
    out.RecordUndo = !doc.Selection.empty();
    // The points now have new positions, so the next move must start from a fresh snapshot.
    ForgetMoveOrigins(doc.MoveOrigins, doc.MoveOriginRefs);
    doc.PendingClicks.clear();
    out.Release = true;
    out.Redraw = true;
}

ClickOutcome LeftClick(ToolDocument& doc, bool ctrl, int32_t x, int32_t y) {
    ClickOutcome out;
    switch (doc.Tool) {
        case EditorTool::Line:
        case EditorTool::MultiPointLine: LineToolLeft(doc, ctrl, x, y, out); break;
        case EditorTool::Arc: ArcToolLeft(doc, x, y, out); break;
        case EditorTool::Ellipse: EllipseToolLeft(doc, ctrl, x, y, out); break;
        case EditorTool::Rectangle:
        case EditorTool::MultiPointRectangle: RectangleToolLeft(doc, x, y, out); break;
        case EditorTool::Polygon:
        case EditorTool::MultiPointPolygon: PolygonToolLeft(doc, x, y, out); break;
        case EditorTool::Point:
            // Complete with one click, so it bypasses PendingClicks and leaves that list alone.
            doc.Drawing.push_back(TDrawObject{Generated(x, y, kKindLone, doc.CurrentColor, 1)});
            out.RecordUndo = true;
            out.Redraw = true;
            break;
        case EditorTool::SelectPoints:
        case EditorTool::SelectObjects: SelectToolLeft(doc, x, y, out); break;
        case EditorTool::MovePoint: MovePointToolLeft(doc, x, y, out); break;
        case EditorTool::AddPoint: AddPointToolLeft(doc, x, y, out); break;
        case EditorTool::LineColour:
        case EditorTool::LineBlanking:
        case EditorTool::Dropper: SegmentToolLeft(doc, x, y, out); break;
        case EditorTool::MoveSelection:
        case EditorTool::ScaleSelection: TransformToolLeft(doc, ctrl, x, y, out); break;
        default: break;
    }
    return out;
}

// Cancels or ends what the current tool has begun. Only pending state is dropped: line segments
// already added to the drawing stay there.
ClickOutcome RightClick(ToolDocument& doc) {
    ClickOutcome out;
    switch (doc.Tool) {
        case EditorTool::Line:
        case EditorTool::MultiPointLine:
            // Closes the open line, so the next two clicks start a new object instead of extending
            // this one.
            doc.LineStarted = false;
            doc.NewObject = -1;
            [[fallthrough]];
        case EditorTool::Arc:
        case EditorTool::Ellipse:
        case EditorTool::Rectangle:
        case EditorTool::MultiPointRectangle:
        case EditorTool::Polygon:
        case EditorTool::MultiPointPolygon:
            out.Release = true;
            doc.PendingClicks.clear();
            out.Redraw = true;
            break;
        case EditorTool::SelectPoints:
        case EditorTool::SelectObjects:
            // Works in two steps: with a box corner pending, the first right click drops the
            // corner and a second one releases the selection.
            if (doc.PendingClicks.empty())
                ReleaseSelection(doc.Drawing, doc.Selection);
            else
                doc.PendingClicks.clear();  // only the box is cancelled
            out.Redraw = true;
            break;
        case EditorTool::MovePoint:
            out.Release = true;
            if (!doc.PendingClicks.empty()) {
                // Has to come before the release, because the points to put back are found through
                // Selection.
                RestoreSelection(doc);
                ReleaseSelection(doc.Drawing, doc.Selection);
                ForgetMoveOrigins(doc.MoveOrigins, doc.MoveOriginRefs);
                doc.PendingClicks.clear();
            }
            out.Redraw = true;
            break;
        case EditorTool::MoveSelection:
        case EditorTool::ScaleSelection:
            out.Release = true;
            if (!doc.PendingClicks.empty()) RestoreSelection(doc);  // the selection stays
            ForgetMoveOrigins(doc.MoveOrigins, doc.MoveOriginRefs);
            doc.PendingClicks.clear();
            out.Redraw = true;
            break;
        default: break;
    }
    return out;
}

// --- Preview drawing -------------------------------------------------------------------------------

struct Pen {
    // A reference, so a Pen must not outlive the surface it draws on.
    PixelSurface& Surface;
    uint32_t Colour;
    // Switches the dots, squares and rings; Polyline draws regardless of it.
    bool Marks;

    void Dot(int64_t x, int64_t y) const {
        if (Marks) Surface.EllipseDot(x, y, Colour);
    }
    void Square(int64_t x, int64_t y) const {
        if (Marks) Surface.FrameBox(x - 2, y - 2, x + 2, y + 2, Colour);
    }
    void Ring(int64_t x, int64_t y) const {
        if (Marks) Surface.EllipseRing4(x, y, Colour);
    }
    void Polyline(const TDrawObject& points) const {
        // Starts at the second point, so empty and one-point lists draw nothing.
        for (size_t i = 1; i < points.size(); ++i)
            Surface.Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y, Colour);
    }
};

// The outline of the ellipse inscribed in the box of two corners, covering columns left..right-1
// and rows top..bottom-1 as the platform's ellipses do.
void EllipseOutline(PixelSurface& surface, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
    // The larger coordinate is lowered by one to leave out the far edge. Corners (0, 0) and (11,
    // 7) give columns 0 to 10 and rows 0 to 6, hence centre (5, 3) and radii 5 and 3.
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    // Corners that share a column or a row make right or bottom one less than its counterpart, and
    // nothing is drawn.
    if (right < left || bottom < top) return;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    // One step per pixel of the perimeter at most, bounded for huge boxes (clipped anyway).
    const double perimeter = 2 * 3.14159265358979 * std::max(rx, ry);
    // A larger radius of 5 gives a perimeter of about 31.4 and so 31 steps.
    const int steps = static_cast<int>(std::clamp(perimeter, 8.0, 4096.0));
    int64_t px = std::llround(cx + rx), py = std::llround(cy);
    for (int i = 1; i <= steps; ++i) {
        const double a = 2 * 3.14159265358979 * i / steps;
        const int64_t qx = std::llround(cx + rx * std::cos(a)), qy = std::llround(cy + ry * std::sin(a));
        // Neighbouring steps often round to the same pixel, above all on small ellipses; a line of
        // no length is skipped.
        if (qx == px && qy == py) continue;
        surface.Line(px, py, qx, qy, colour);
        px = qx;
        py = qy;
    }
    // In a box of one pixel each step is skipped above, so this call is what draws it.
    surface.Plot(px, py, colour);
}

// The rectangle outline of the box of two corners, dashed.
void DashedBox(PixelSurface& surface, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
    // Uses the same bounds as EllipseOutline, without the far column and row; the edges then run
    // on from one another around the box.
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2) - 1;
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
    if (right < left || bottom < top) return;
    surface.DashedLine(left, top, right, top, colour);
    surface.DashedLine(right, top, right, bottom, colour);
    surface.DashedLine(right, bottom, left, bottom, colour);
    surface.DashedLine(left, bottom, left, top, colour);
    surface.Plot(left, top, colour);
}

// Draws the objects in order, so later ones lie over earlier ones, and returns the number of
// points in all of them, blanked ones included.
int64_t DrawObjects(ToolDocument& doc, PreviewCanvas& canvas) {
    int64_t count = 0;
    for (TDrawObject& object : doc.Drawing) {
        DrawEditorPointList(canvas.Bitmap, object, true, canvas.ShowPoints, canvas.BlankColorIndex);
        count += static_cast<int64_t>(object.size());
    }
    return count;
}

}  // namespace

// --- Public pieces ----------------------------------------------------------------------------------

bool PointNear(const TPointRecord& p, int32_t cx, int32_t cy) {
    // A square of 4 pixels to each side rather than a circle: for a point at (10, 10) a click at
    // (14, 6) is near, one at (15, 10) is not. The difference is taken in 64 bits so that
    // far-apart coordinates do not overflow.
    return std::llabs(int64_t{p.X} - cx) < 5 && std::llabs(int64_t{p.Y} - cy) < 5;
}

// Hits when the click is close to the infinite line through both points and also lies between them
// on at least one axis.
SegmentHit HitSegment(const TPointRecord& a, const TPointRecord& b, int32_t cx, int32_t cy) {
    // The line a*x + b*y + c = 0 through A and B, in 128-bit integers: exact for any coordinates.
    const __int128 la = int64_t{a.Y} - b.Y;
    const __int128 lb = int64_t{b.X} - a.X;
    const __int128 lc = __int128{a.X} * b.Y - __int128{b.X} * a.Y;
    const __int128 norm = la * la + lb * lb;
    // Without a length there is no line to measure against, and norm would be a zero divisor
    // below; the test falls back to the distance from the point.
    if (norm == 0) return PointNear(a, cx, cy) ? SegmentHit::Coincident : SegmentHit::None;
    const __int128 side = la * cx + lb * cy + lc;
    // This is the squared distance, so the limit of 5 means about 2.2 pixels. For (0, 0) to (10,
    // 0) and a click at (5, 2), side is 20 and norm 100, giving 4, a hit; at (5, 3) it is 9, a
    // miss. The side is converted before squaring because its square may not fit in 128 bits.
    const double distance = static_cast<double>(side) * static_cast<double>(side) / static_cast<double>(norm);
    if (!(distance < 5.0)) return SegmentHit::None;
    const auto between = [](int32_t u, int32_t v, int32_t c) { return (u < c && c < v) || (v < c && c < u); };
    // One axis is enough, since on a horizontal or vertical segment nothing lies between the two
    // equal coordinates. The comparison is strict, so a click exactly on an end point does not hit
    // the segment.
    return between(a.X, b.X, cx) || between(a.Y, b.Y, cy) ? SegmentHit::Segment : SegmentHit::None;
}

// The corners may come in either order, and points on the border count as inside.
bool InsideBox(const TPointRecord& p, const TPointRecord& c0, const TPointRecord& c1) {
    return std::min(c0.X, c1.X) <= p.X && p.X <= std::max(c0.X, c1.X) && std::min(c0.Y, c1.Y) <= p.Y &&
           p.Y <= std::max(c0.Y, c1.Y);
}

// Drops the smaller offset: from (0, 0) the position (10, 3) becomes (10, 0). Equal offsets leave
// both coordinates as they are.
void SnapToAxis(const TPointRecord& last, int32_t& x, int32_t& y) {
    const int64_t dx = std::llabs(int64_t{x} - last.X);
    const int64_t dy = std::llabs(int64_t{y} - last.Y);
    if (dy < dx)
        y = last.Y;
    else if (dx < dy)
        x = last.X;
}

// Stretches the shorter side to the length of the longer, away from the fixed corner: (0, 0) with
// (-4, 10) gives (-10, 10). A side of length zero has no direction to grow in and stays zero.
void SquareBox(int32_t x1, int32_t y1, int32_t& x2, int32_t& y2) {
    const int64_t h = std::llabs(int64_t{y2} - y1);
    const int64_t w = std::llabs(int64_t{x2} - x1);
    if (h > w) {
        if (x2 > x1) x2 = Saturate(int64_t{x1} + h);
        else if (x2 < x1) x2 = Saturate(int64_t{x1} - h);
    } else if (h < w) {
        if (y2 > y1) y2 = Saturate(int64_t{y1} + w);
        else if (y2 < y1) y2 = Saturate(int64_t{y1} - w);
    }
}

// The cursor's offsets from the centre serve as the factors. With Ctrl both take the larger
// magnitude while the smaller keeps its sign: 50 and -70 become 70 and -70. A smaller factor of
// zero counts as negative.
ScaleFactors ScaleFactorsOf(const TPointRecord& centre, int32_t x, int32_t y, bool ctrl) {
    ScaleFactors f{int64_t{x} - centre.X, int64_t{y} - centre.Y};
    if (ctrl) {
        const int64_t ax = std::llabs(f.Fx), ay = std::llabs(f.Fy);
        if (ay > ax)
            f.Fx = f.Fx > 0 ? ay : -ay;
        else
            f.Fy = f.Fy > 0 ? ax : -ax;
    }
    return f;
}

int32_t ScaleCoordinate(int32_t v, int32_t c, int64_t f) {
    // A factor of 50 leaves the coordinate unchanged, since 50 * 0.02 is 1. With centre 100, a
    // value of 110 goes to 120 at factor 100, to 100 at factor 0, and is mirrored to 90 at factor
    // -50.
    return SaturateDouble((static_cast<double>(v) - c) * static_cast<double>(f) * 0.02 + c);
}

// Both lists are emptied together; refs left behind could make the snapshot look current when it
// holds no positions.
void ForgetMoveOrigins(std::vector<TPointRecord>& moveOrigins, TSelection& moveOriginRefs) {
    moveOrigins.clear();
    moveOriginRefs.clear();
}

void EnsureMoveOrigins(ToolDocument& doc) {
    // The references must match in order too, because positions are looked up by index.
    if (doc.MoveOrigins.size() == doc.Selection.size() && doc.MoveOriginRefs == doc.Selection) return;
    TakeMoveOrigins(doc);
}

void AbandonMoveOrScale(ToolDocument& doc) {
    // Goes by the references stored with the snapshot, not by Selection, so the points return even
    // if the selection has changed since. Without a snapshot nothing happens.
    const size_t n = std::min(doc.MoveOrigins.size(), doc.MoveOriginRefs.size());
    for (size_t i = 0; i < n; ++i) {
        if (TPointRecord* p = PointAt(doc.Drawing, doc.MoveOriginRefs[i])) {
            p->X = doc.MoveOrigins[i].X;
            p->Y = doc.MoveOrigins[i].Y;
        }
    }
    ForgetMoveOrigins(doc.MoveOrigins, doc.MoveOriginRefs);
}

ClickOutcome ToolMouseDown(ToolDocument& doc, MouseButton button, bool ctrl, int32_t x, int32_t y) {
    switch (button) {
        case MouseButton::Left: return LeftClick(doc, ctrl, x, y);
        case MouseButton::Right: return RightClick(doc);
        case MouseButton::Middle: break;
    }
    return {};
}

PreviewOutcome ToolMouseMove(ToolDocument& doc, PreviewCanvas& canvas, bool ctrl, int32_t x, int32_t y) {
    PreviewOutcome out;
    const size_t pending = doc.PendingClicks.size();
    // Previews start with a first click; until then a mouse move changes and draws nothing.
    if (pending == 0) return out;
    PixelSurface surface(canvas.Bitmap);
    const Pen pen{surface, PaletteRgb(ColourByte(doc.CurrentColor)), canvas.ShowPoints};
    // In the figure cases this runs before the preview lines, so that they lie on top. The cases
    // that shift points call it afterwards, so that the picture shows the new positions.
    const auto render = [&] {
        canvas.Render();
        out.Show = true;
    };

    switch (doc.Tool) {
        case EditorTool::Line:
        case EditorTool::MultiPointLine: {
            render();
            const TPointRecord& last = doc.PendingClicks.back();
            int32_t px = x, py = y;
            // Repeats the snapping of the click on copies of the cursor position, so the line
            // shown is the one a click would add.
            if (ctrl) SnapToAxis(last, px, py);
            pen.Dot(last.X, last.Y);
            surface.Line(last.X, last.Y, px, py, pen.Colour);
            break;
        }
        case EditorTool::Arc: {
            const TPointRecord& c = doc.PendingClicks[0];
            if (pending == 1) {
                render();
                pen.Dot(c.X, c.Y);
                surface.Line(c.X, c.Y, x, y, pen.Colour);
            } else if (pending == 2) {
                render();
                surface.FrameBox(int64_t{c.X} - 3, int64_t{c.Y} - 3, int64_t{c.X} + 3, int64_t{c.Y} + 3, pen.Colour);
                const TPointRecord& s = doc.PendingClicks[1];
                TDrawObject arc;
                // The same call as for the finished arc, with the cursor in place of the third
                // click.
                ArcPoints(c.X, c.Y, s.X, s.Y, x, y, doc.PointSpace, arc);
                pen.Polyline(arc);
            }
            break;
        }
        case EditorTool::Ellipse: {
            render();
            const TPointRecord& c = doc.PendingClicks.front();
            int32_t ex = x, ey = y;
            if (ctrl) SquareBox(c.X, c.Y, ex, ey);
            // Takes the colour stored with the click, not the current one that the pen holds.
            EllipseOutline(surface, c.X, c.Y, ex, ey, PaletteRgb(c.Color));
            break;
        }
        case EditorTool::Rectangle:
        case EditorTool::MultiPointRectangle: {
            render();
            const TPointRecord& c = doc.PendingClicks.back();
            surface.Line(c.X, c.Y, c.X, y, pen.Colour);
            surface.Line(c.X, y, x, y, pen.Colour);
            surface.Line(x, y, x, c.Y, pen.Colour);
            surface.Line(x, c.Y, c.X, c.Y, pen.Colour);
            if (doc.Tool == EditorTool::Rectangle) {
                pen.Square(c.X, c.Y);
                pen.Square(c.X, y);
                pen.Square(x, y);
            } else {
                pen.Ring(c.X, c.Y);
                pen.Ring(c.X, y);
                pen.Ring(x, y);
            }
            pen.Ring(x, c.Y);
            break;
        }
        case EditorTool::Polygon:
        case EditorTool::MultiPointPolygon: {
            render();
            const TPointRecord& c = doc.PendingClicks.front();
            TDrawObject corners;
            PolygonPoints(c.X, c.Y, x, y, doc.PolygonSides, corners);
            pen.Polyline(corners);
            for (const TPointRecord& p : corners) pen.Square(p.X, p.Y);
            break;
        }
        case EditorTool::SelectPoints:
        case EditorTool::SelectObjects: {
            if (pending != 1) break;
            // The box is drawn between the background and the objects, so the picture stays
            // visible over it.
            canvas.Background();
            const TPointRecord& c = doc.PendingClicks.front();
            DashedBox(surface, c.X, c.Y, x, y, 0xFFFF0000u);
            out.PointCount = DrawObjects(doc, canvas);
            out.Show = true;
            break;
        }
        case EditorTool::MovePoint:
            // A first click left by another tool took no snapshot: take it before anything moves.
            EnsureMoveOrigins(doc);
            // The real points follow the cursor, so the next preview simply overwrites the
            // position; the snapshot keeps the one to return to.
            for (const PointRef& ref : doc.Selection) {
                if (TPointRecord* p = PointAt(doc.Drawing, ref)) {
                    p->X = x;
                    p->Y = y;
                }
            }
            render();
            break;
        case EditorTool::MoveSelection:
        case EditorTool::ScaleSelection: {
            // Each move counts from the snapshot. Without this the offsets of successive mouse
            // moves would add up and the points would run ahead of the cursor.
            RestoreSelection(doc);
            const Transform t = TransformOf(doc, ctrl, x, y);
            if (!doc.CopyObjects) {
                TransformSelection(doc, t);
                render();
                break;
            }
            canvas.Background();
            // Drawn while the points are at their origins, so the originals appear in place. The
            // selection is then shifted to stand in for the copies and stays shifted until the
            // next RestoreSelection puts it back.
            DrawObjects(doc, canvas);
            TransformSelection(doc, t);
            TDrawObject copies;
            copies.reserve(doc.Selection.size());
            for (const PointRef& ref : doc.Selection)
                if (const TPointRecord* p = PointAt(doc.Drawing, ref)) copies.push_back(*p);
            DrawEditorPointList(canvas.Bitmap, copies, false, canvas.ShowPoints, canvas.BlankColorIndex);
            out.Show = true;
            break;
        }
        default: break;
    }
    return out;
}

}  // namespace vantoro
