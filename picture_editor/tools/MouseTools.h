#pragma once
// Picture edit's mouse tools: what a press on the canvas does for the current tool (the figure
// tools 1..9 that add objects, the selection and editing tools 20..28), and what a pointer
// movement shows of the figure or operation under way (the rubber bands).
//
// Every tool is a click-by-click state machine over the window's pending clicks: a left press
// adds a click, a right press finishes or cancels, the middle button does nothing. The pending
// clicks and an open line survive a change of tool, so clicks left by one tool count as the
// first clicks of the next one. The window keeps the fields; these functions change them and
// tell the window what to do with the pointer, the undo history and the canvas.
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/model/Point.h"
#include "picture_editor/Selection.h"

namespace vantoro {

enum class MouseButton { Left, Right, Middle };

// The window's fields that the tools read and change.
struct ToolDocument {
    TDrawing& Drawing;
    TSelection& Selection;
    std::vector<TPointRecord>& PendingClicks;
    // Positions of the selected points when a move or scale began, entry i for the point that
    // MoveOriginRefs[i] names (MoveOriginRefs is the selection the snapshot was taken of).
    std::vector<TPointRecord>& MoveOrigins;
    TSelection& MoveOriginRefs;
    int32_t& NewObject;  // index of the open line's object, -1 none
    bool& LineStarted;
    int32_t& CurrentColor;
    int32_t PointSpace = 20;
    int32_t PolygonSides = 5;
    bool CopyObjects = false;
    int32_t Tool = 0;
};

// What the window does after a press, in this order: confine the pointer, record an undo step,
// release the pointer, redraw the canvas, show the current colour (the dropper).
struct ClickOutcome {
    bool Confine = false;
    bool RecordUndo = false;
    bool Release = false;
    bool Redraw = false;
    bool ShowColour = false;
};

// A press at (x, y) on the canvas with the current tool; ctrl is the Ctrl key at the press.
ClickOutcome ToolMouseDown(ToolDocument& doc, MouseButton button, bool ctrl, int32_t x, int32_t y);

// --- Rubber bands ----------------------------------------------------------------------------

// How the preview reaches the canvas bitmap: Render draws the whole drawing as the redraw does
// (background, every object; erased points go) without showing it; Background draws only the
// grid background.
struct PreviewCanvas {
    QImage& Bitmap;
    std::function<void()> Render;
    std::function<void()> Background;
    bool ShowPoints = true;
    int32_t BlankColorIndex = 0;
};

struct PreviewOutcome {
    bool Show = false;                   // the bitmap changed and is to be shown
    std::optional<int64_t> PointCount;   // the point count to show beside the canvas
};

// A pointer movement to (x, y): draws what the next click would make over a fresh rendering of
// the drawing. Move one point, move and scale change the selected points themselves, from the
// positions they had when the operation began.
PreviewOutcome ToolMouseMove(ToolDocument& doc, PreviewCanvas& canvas, bool ctrl, int32_t x, int32_t y);

// --- Pieces the tools are made of, for the window and the tests --------------------------------

// Puts the selected points back where a move or scale under way found them and forgets the
// snapshot (Esc, a change of tool, a command). The pending clicks stay.
void AbandonMoveOrScale(ToolDocument& doc);

// Forgets a move or scale snapshot without touching the points: the drawing it named is gone.
void ForgetMoveOrigins(std::vector<TPointRecord>& moveOrigins, TSelection& moveOriginRefs);

// The snapshot of a move or scale, taken now unless one of the present selection is there.
void EnsureMoveOrigins(ToolDocument& doc);

// A point near a click: at most 4 pixels off on each axis.
bool PointNear(const TPointRecord& p, int32_t cx, int32_t cy);

enum class SegmentHit { None, Segment, Coincident };
// The segment A-B near a click: squared distance to its line below 5 and the click strictly
// between the ends on at least one axis; ends that coincide are hit as a point.
SegmentHit HitSegment(const TPointRecord& a, const TPointRecord& b, int32_t cx, int32_t cy);

// P inside the box of two corners given in any order, edges included.
bool InsideBox(const TPointRecord& p, const TPointRecord& c0, const TPointRecord& c1);

// The Ctrl snap of the line tools: horizontal when the X distance from `last` is larger,
// vertical when the Y distance is, unchanged when they are equal.
void SnapToAxis(const TPointRecord& last, int32_t& x, int32_t& y);

// The Ctrl square of the ellipse tool: the larger of width and height wins, from corner 1.
void SquareBox(int32_t x1, int32_t y1, int32_t& x2, int32_t& y2);

// Scale factors (in fiftieths) from the centre and the second click, equal in magnitude with Ctrl.
struct ScaleFactors {
    int64_t Fx = 0;
    int64_t Fy = 0;
};
ScaleFactors ScaleFactorsOf(const TPointRecord& centre, int32_t x, int32_t y, bool ctrl);

// v scaled about c by f fiftieths, truncated toward zero and kept within 32 bits.
int32_t ScaleCoordinate(int32_t v, int32_t c, int64_t f);

}  // namespace vantoro
