// Picture edit's mouse tools without the window: click sequences of every tool against the
// drawing model, the undo steps and the pointer confinement they ask for, the hit tests, and
// the rubber bands probed on a bitmap.
#include "picture_editor/tools/MouseTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/geometry/PointGenerators.h"
#include "core/render/ColorTable.h"
#include "core/render/PointListDrawing.h"
#include "picture_editor/commands/EditorTools.h"

using namespace vantoro;

namespace {

// One step of a mouse sequence.
struct Press {
    // The fields are filled by position in the helpers below, so their order matters. Tool comes
    // last because most presses leave it at -1.
    MouseButton Button = MouseButton::Left;
    int32_t X = 0;
    int32_t Y = 0;
    bool Ctrl = false;
    // The marker is -1 and not 0 because 0 is a value the Tool field can have; it is what an
    // Editor starts with.
    int32_t Tool = -1;  // -1: the tool stays
};

Press L(int32_t x, int32_t y, bool ctrl = false) { return {MouseButton::Left, x, y, ctrl}; }
Press R() { return {MouseButton::Right, 0, 0}; }
Press M(int32_t x, int32_t y) { return {MouseButton::Middle, x, y}; }
// Run sets the tool before it delivers the press, so this click already belongs to the new tool,
// which then stays set for the presses that follow.
Press With(int32_t tool, Press p) {
    p.Tool = tool;
    return p;
}

// The window's fields, with the counters of what the window was asked to do.
struct Editor {
    TDrawing Drawing;
    TSelection Selection;
    std::vector<TPointRecord> PendingClicks;
    std::vector<TPointRecord> MoveOrigins;
    TSelection MoveOriginRefs;
    // -1 names no entry of Drawing. Once a line is open this is the index of its object, as the
    // test that clears the drawing under an open line shows.
    int32_t NewObject = -1;
    bool LineStarted = false;
    int32_t CurrentColor = 4;
    int32_t PointSpace = 20;
    int32_t PolygonSides = 5;
    bool CopyObjects = false;
    int32_t Tool = 0;

    // Counters of requests, not of effects: they count how often an outcome asked for something,
    // even where the drawing did not change.
    int UndoSteps = 0;
    int Redraws = 0;
    int ColourShown = 0;
    bool Confined = false;

    // The tools write through this object into the Editor's own fields, so it must not outlive the
    // Editor. The braces follow ToolDocument's field order; CurrentColor, PointSpace and
    // PolygonSides have the same type, so the compiler would not notice a swap.
    ToolDocument Doc() {
        return ToolDocument{Drawing,     Selection,    PendingClicks, MoveOrigins,  MoveOriginRefs, NewObject,
                            LineStarted, CurrentColor, PointSpace,    PolygonSides, CopyObjects,    Tool};
    }

    // Plays the window's part: it delivers each press to ToolMouseDown and carries out what the
    // outcome asks for. State between presses lives in the Editor's fields alone, so a test may
    // change them between two calls.
    void Run(std::initializer_list<Press> presses) {
        for (const Press& p : presses) {
            if (p.Tool >= 0) Tool = p.Tool;
            ToolDocument doc = Doc();
            const ClickOutcome out = ToolMouseDown(doc, p.Button, p.Ctrl, p.X, p.Y);
            // Confine is handled before Release, so an outcome that asked for both would leave the
            // pointer free.
            if (out.Confine) Confined = true;
            if (out.RecordUndo) ++UndoSteps;
            if (out.Release) Confined = false;
            if (out.Redraw) ++Redraws;
            if (out.ShowColour) ++ColourShown;
        }
    }

    // Marks the point and lists it, as the tools expect the two to agree. Indices are not checked,
    // and selecting a point twice would list it twice.
    void Select(int32_t object, int32_t point) {
        Drawing[object][point].State = kStateSelected;
        Selection.push_back({object, point});
    }
};

// Kind comes before colour in this helper. The literal 0 fills State, which sits between colour
// and blank in the record, so each point made here is unselected.
TPointRecord P(int32_t x, int32_t y, int32_t kind = 0, uint8_t colour = 4, uint8_t blank = 0) {
    return TPointRecord{x, y, kind, colour, 0, blank};
}

// Lets tests compare where points are without their kind, colour or state.
struct XY {
    int32_t X, Y;
    friend bool operator==(const XY&, const XY&) = default;
};
std::vector<XY> Positions(const TDrawObject& object) {
    std::vector<XY> out;
    for (const TPointRecord& p : object) out.push_back({p.X, p.Y});
    return out;
}
std::vector<int32_t> Kinds(const TDrawObject& object) {
    std::vector<int32_t> out;
    for (const TPointRecord& p : object) out.push_back(p.Kind);
    return out;
}
// Widened from the byte field to int, so that a failed comparison prints plain numbers.
std::vector<int> Blanks(const TDrawObject& object) {
    std::vector<int> out;
    for (const TPointRecord& p : object) out.push_back(p.Blank);
    return out;
}

}  // namespace

// --- Figure tools --------------------------------------------------------------------------------

TEST(FigureTools, LineToolJoinsClickedVerticesAndRecordsAStepPerVertex) {
    Editor e;
    e.Tool = EditorTool::Line;
    // The first click is only kept as pending; the object is created with the second, which
    // supplies both ends of the first stroke.
    e.Run({L(10, 10)});
    EXPECT_TRUE(e.Confined);
    EXPECT_TRUE(e.Drawing.empty());
    e.Run({L(100, 10), L(100, 100), R()});
    ASSERT_EQ(e.Drawing.size(), 1u);
    EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{10, 10}, {100, 10}, {100, 100}}));
    // The first vertex has Kind 2 and is blanked; each later vertex of the plain line has Kind 0
    // and is visible.
    EXPECT_EQ(Kinds(e.Drawing[0]), (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(Blanks(e.Drawing[0]), (std::vector<int>{1, 0, 0}));
    // Three vertices but two steps: a step belongs to each click that added a stroke, and the
    // first click added none.
    EXPECT_EQ(e.UndoSteps, 2);
    EXPECT_FALSE(e.Confined);
    EXPECT_FALSE(e.LineStarted);
    EXPECT_TRUE(e.PendingClicks.empty());

    Editor once;
    once.Tool = EditorTool::Line;
    // A right click drops the single pending vertex, so neither an object nor an undo step
    // results.
    once.Run({L(10, 10), R()});
    EXPECT_TRUE(once.Drawing.empty());
    EXPECT_EQ(once.UndoSteps, 0);
}

TEST(FigureTools, FilledLineHasAnchorVerticesWithFillBetween) {
    Editor e;
    e.Tool = EditorTool::MultiPointLine;
    e.PointSpace = 20;
    // With a spacing of 20 the first stroke, 100 long, gets fill points; the second is only 10
    // long, shorter than the spacing.
    e.Run({L(0, 0), L(100, 0), L(110, 0), R()});
    ASSERT_EQ(e.Drawing.size(), 1u);
    TDrawObject fill;
    // The expected fill comes from the same generator the tool is compared with, so the test fixes
    // where the fill goes and how it is marked, not how the points are spaced.
    LinePoints(0, 0, 100, 0, 20, fill);
    ASSERT_FALSE(fill.empty());
    const TDrawObject& line = e.Drawing[0];
    // The three extra points are the clicked vertices.
    ASSERT_EQ(line.size(), fill.size() + 3);  // the short last stroke gets no fill
    EXPECT_EQ(line.front().Kind, 2);
    EXPECT_EQ(line.front().Blank, 1);
    for (size_t i = 0; i < fill.size(); ++i) {
        EXPECT_EQ(line[i + 1].X, fill[i].X);
        EXPECT_EQ(line[i + 1].Kind, 0);
        EXPECT_EQ(line[i + 1].Blank, 0);
    }
    // Index 0 is the first vertex and the fill takes 1 to fill.size(), so the second vertex is
    // right behind it. Unlike the plain line's later vertices it has Kind 2.
    EXPECT_EQ((XY{line[fill.size() + 1].X, line[fill.size() + 1].Y}), (XY{100, 0}));
    EXPECT_EQ(line[fill.size() + 1].Kind, 2);
    EXPECT_EQ((XY{line.back().X, line.back().Y}), (XY{110, 0}));
    EXPECT_EQ(line.back().Kind, 2);
    EXPECT_EQ(e.UndoSteps, 2);
}

TEST(FigureTools, CtrlSnapsALineVertexToTheAxisOfTheLongerDistance) {
    struct Case {
        int32_t X, Y;
        XY Expected;
    };
    // From (100, 100), the click (130, 110) is 30 across and 10 down, so Y snaps back to 100.
    // Equal distances, as in (120, 120), are left as clicked. The last case goes left and up,
    // which shows that the sizes of the distances are compared and not their signs.
    for (const Case& c : {Case{130, 110, {130, 100}}, Case{110, 130, {100, 130}}, Case{120, 120, {120, 120}},
                          Case{70, 95, {70, 100}}}) {
        Editor e;
        e.Tool = EditorTool::Line;
        e.Run({L(100, 100), L(c.X, c.Y, true)});
        ASSERT_EQ(e.Drawing.size(), 1u);
        EXPECT_EQ((XY{e.Drawing[0][1].X, e.Drawing[0][1].Y}), c.Expected) << c.X << "," << c.Y;
    }
    // The first click of a line is never snapped.
    Editor first;
    // With no vertex before it there is nothing to snap to, even with Ctrl held.
    first.Tool = EditorTool::Line;
    first.Run({L(130, 110, true)});
    EXPECT_EQ((XY{first.PendingClicks[0].X, first.PendingClicks[0].Y}), (XY{130, 110}));
}

TEST(FigureTools, EllipseWithCtrlIsGeneratedInASquareBoxAndAFlatBoxAddsNothing) {
    Editor e;
    e.Tool = EditorTool::Ellipse;
    // The box is 60 wide and 20 high; Ctrl takes the width for both sides, so its far corner
    // becomes (160, 160).
    e.Run({L(100, 100), L(160, 120, true)});
    TDrawObject expected;
    EllipsePoints(100, 100, 160, 160, e.PointSpace, expected);
    ASSERT_EQ(e.Drawing.size(), 1u);
    EXPECT_EQ(Positions(e.Drawing[0]), Positions(expected));
    EXPECT_EQ(e.Drawing[0].front().Kind, 2);
    EXPECT_EQ(e.Drawing[0].back().Kind, 2);
    EXPECT_EQ(e.Drawing[0].front().Blank, 1);
    EXPECT_EQ(e.Drawing[0][1].Blank, 0);
    EXPECT_EQ(e.UndoSteps, 1);
    EXPECT_FALSE(e.Confined);

    Editor flat;
    flat.Tool = EditorTool::Ellipse;
    // The width is 0, and since Ctrl takes the side from the width, the 50 pixels of height do not
    // help and the box is empty.
    flat.Run({L(100, 100), L(100, 150, true)});
    EXPECT_TRUE(flat.Drawing.empty());
    EXPECT_EQ(flat.UndoSteps, 0);
    // The clicks are used up although no figure came of them, so the next click starts afresh.
    EXPECT_TRUE(flat.PendingClicks.empty());
}

TEST(FigureTools, RectangleIsItsFourCornersClosedBackToTheFirst) {
    Editor e;
    e.Tool = EditorTool::Rectangle;
    e.CurrentColor = 6;
    e.Run({L(10, 20), L(50, 60)});
    ASSERT_EQ(e.Drawing.size(), 1u);
    // The outline runs along Y first, from (10, 20) to (10, 60), and repeats its first corner at
    // the end, which gives five points for four sides.
    EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{10, 20}, {10, 60}, {50, 60}, {50, 20}, {10, 20}}));
    EXPECT_EQ(Kinds(e.Drawing[0]), (std::vector<int32_t>{2, 2, 2, 2, 2}));
    EXPECT_EQ(Blanks(e.Drawing[0]), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(e.UndoSteps, 1);
    EXPECT_FALSE(e.Confined);

    // Filled: the same corners with fill points on all four sides.
    Editor f;
    f.Tool = EditorTool::MultiPointRectangle;
    f.PointSpace = 10;
    f.Run({L(10, 20), L(50, 60)});
    ASSERT_EQ(f.Drawing.size(), 1u);
    // Each corner (Kind 2), then the LinePoints fill toward the next one (Kind 0, the current
    // colour, not blanked), side after side, closed back at the first corner.
    const std::vector<XY> corners{{10, 20}, {10, 60}, {50, 60}, {50, 20}, {10, 20}};
    std::vector<XY> positions;
    std::vector<int32_t> kinds;
    // Builds the expected outline: for each corner after the first, the fill of the side leading
    // to it and then the corner itself. The fill must not contain the corners, or they would
    // appear twice.
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i > 0) {
            TDrawObject fill;
            LinePoints(corners[i - 1].X, corners[i - 1].Y, corners[i].X, corners[i].Y, 10, fill);
            // Each side is 40 long with a spacing of 10. Without this check an empty fill would
            // let the comparison pass without testing the filled variant.
            ASSERT_GE(fill.size(), 3u) << "side " << i;
            for (const TPointRecord& p : fill) {
                positions.push_back({p.X, p.Y});
                kinds.push_back(0);
            }
        }
        positions.push_back(corners[i]);
        kinds.push_back(2);
    }
    EXPECT_EQ(Positions(f.Drawing[0]), positions);
    EXPECT_EQ(Kinds(f.Drawing[0]), kinds);
    // Starts at 1 because the first point of an outline is the one that is blanked, as the plain
    // rectangle above shows.
    for (size_t i = 1; i < f.Drawing[0].size(); ++i) {
        EXPECT_EQ(f.Drawing[0][i].Blank, 0) << i;
        EXPECT_EQ(f.Drawing[0][i].Color, 4) << i;
    }
}

TEST(FigureTools, ArcWithNoRadiusAppendsAnEmptyObjectAndPolygonsMarkTheirCorners) {
    Editor arc;
    arc.Tool = EditorTool::Arc;
    // The centre and the start of the arc fall on the same spot, so the radius is 0. The arc still
    // waits for its third click and asks for no redraw yet.
    arc.Run({L(100, 100), L(100, 100)});
    EXPECT_TRUE(arc.Drawing.empty());
    EXPECT_EQ(arc.Redraws, 0);
    // The third click completes the arc. With no radius there are no points, but the empty object
    // is still appended and recorded, unlike the flat ellipse and the polygon of radius 0.
    arc.Run({L(150, 100)});
    ASSERT_EQ(arc.Drawing.size(), 1u);
    EXPECT_TRUE(arc.Drawing[0].empty());
    EXPECT_EQ(arc.UndoSteps, 1);

    Editor poly;
    poly.Tool = EditorTool::Polygon;
    poly.PolygonSides = 4;
    poly.Run({L(200, 200), L(250, 200)});
    TDrawObject corners;
    // The arguments are the centre, the point that sets the radius and direction, and the number
    // of sides. Four sides give five points, since the first corner is repeated to close the
    // figure.
    PolygonPoints(200, 200, 250, 200, 4, corners);
    ASSERT_EQ(poly.Drawing.size(), 1u);
    EXPECT_EQ(Positions(poly.Drawing[0]), Positions(corners));
    EXPECT_EQ(Blanks(poly.Drawing[0]), (std::vector<int>{1, 0, 0, 0, 0}));

    // A filled polygon of radius 0 adds nothing and records nothing.
    Editor none;
    none.Tool = EditorTool::MultiPointPolygon;
    none.Run({L(200, 200), L(200, 200)});
    EXPECT_TRUE(none.Drawing.empty());
    EXPECT_EQ(none.UndoSteps, 0);

    Editor point;
    point.Tool = EditorTool::Point;
    // The point tool needs a single click and leaves nothing pending, so the right and middle
    // presses that follow find nothing to change.
    point.Run({L(7, 8), R(), M(1, 1)});
    ASSERT_EQ(point.Drawing.size(), 1u);
    // Kind 3, the current colour 4, State 0 and blanked.
    EXPECT_EQ(point.Drawing[0][0], (TPointRecord{7, 8, 3, 4, 0, 1}));
    EXPECT_FALSE(point.Confined);
}

TEST(FigureTools, PendingClicksAndTheOpenLineCarryOverToTheNextTool) {
    // A click of the ellipse tool is the rectangle's first corner.
    Editor e;
    // Pending clicks are not tied to the tool that made them, so the rectangle runs from (10, 20)
    // to (50, 60) at its own first click.
    e.Run({With(EditorTool::Ellipse, L(10, 20)), With(EditorTool::Rectangle, L(50, 60))});
    ASSERT_EQ(e.Drawing.size(), 1u);
    EXPECT_EQ(e.Drawing[0].size(), 5u);

    // An open line, a rectangle from its last vertex, then two clicks of the line tool: the
    // second is appended to the old line's object.
    Editor line;
    // After the line's second click its last vertex (10, 0) stays pending and becomes the
    // rectangle's first corner. The rectangle uses up the pending clicks but leaves the line open,
    // so (200, 200) is merely pending again and (300, 300) goes onto the old object.
    line.Run({With(EditorTool::Line, L(0, 0)), L(10, 0), With(EditorTool::Rectangle, L(100, 100)),
              With(EditorTool::Line, L(200, 200)), L(300, 300)});
    ASSERT_EQ(line.Drawing.size(), 2u);
    // (200, 200) is missing on purpose: an open line appends the clicked vertex, not the pending
    // one before it.
    EXPECT_EQ(Positions(line.Drawing[0]), (std::vector<XY>{{0, 0}, {10, 0}, {300, 300}}));
    EXPECT_EQ(Positions(line.Drawing[1]), (std::vector<XY>{{10, 0}, {10, 100}, {100, 100}, {100, 0}, {10, 0}}));
}

TEST(FigureTools, AnOpenLineWhoseObjectHasGoneStartsANewObject) {
    Editor e;
    e.Tool = EditorTool::Line;
    e.Run({L(0, 0), L(10, 0)});
    ASSERT_TRUE(e.LineStarted);
    // The drawing is replaced behind the tool's back (a load by another window).
    e.Drawing.clear();
    // The line is still marked as open, but the object its index names is gone. The tool has to
    // notice this and not index into the empty drawing; it starts again from the pending vertex
    // (10, 0).
    e.Run({L(20, 0)});
    ASSERT_EQ(e.Drawing.size(), 1u);
    EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{10, 0}, {20, 0}}));
    EXPECT_EQ(e.Drawing[0][0].Kind, 2);
    EXPECT_EQ(e.NewObject, 0);
}

TEST(FigureTools, ExtraPendingClicksOnlyAccumulateUntilARightClick) {
    Editor e;
    // The rectangle tool would complete at exactly two clicks. Two were already pending from the
    // arc, so its click is the third and completes nothing.
    e.Run({With(EditorTool::Arc, L(1, 1)), L(2, 2), With(EditorTool::Rectangle, L(3, 3))});
    EXPECT_TRUE(e.Drawing.empty());
    EXPECT_EQ(e.PendingClicks.size(), 3u);
    // The pointer stays confined as long as clicks are pending; the right click below clears both.
    EXPECT_TRUE(e.Confined);
    e.Run({R()});
    EXPECT_TRUE(e.PendingClicks.empty());
    EXPECT_FALSE(e.Confined);
}

// --- Hit tests -----------------------------------------------------------------------------------

TEST(HitTests, PointSegmentAndBoxFollowTheirBounds) {
    struct PointCase {
        int32_t X, Y;
        bool Near;
    };
    // Near means less than 5 away in X and in Y separately. (104, 96) is 4 off in both and counts,
    // although its straight distance is about 5.7; 5 off in one direction is too far.
    for (const PointCase& c : {PointCase{104, 96, true}, PointCase{105, 100, false}, PointCase{100, 95, false}}) {
        EXPECT_EQ(PointNear(P(100, 100), c.X, c.Y), c.Near) << c.X << "," << c.Y;
    }
    struct SegmentCase {
        TPointRecord A, B;
        int32_t X, Y;
        SegmentHit Hit;
    };
    // A segment is hit if the squared distance is below 5 and the click lies strictly between the
    // ends. If both ends are the same spot there is no direction to measure along, so the bound
    // for near points applies: 4 off in X and Y is a hit, 5 off is not. The far-out rows need more
    // than 32-bit arithmetic, as the ends are up to 4000000000 apart.
    const SegmentCase segments[] = {
        {P(0, 0), P(100, 0), 50, 2, SegmentHit::Segment},     // distance 2: 4 < 5
        {P(0, 0), P(100, 0), 50, 3, SegmentHit::None},        // 9
        {P(0, 0), P(100, 0), 0, 0, SegmentHit::None},         // on a vertex: not strictly between
        {P(0, 0), P(100, 0), 101, 0, SegmentHit::None},       // beyond the end
        {P(0, 0), P(0, 100), 1, 50, SegmentHit::Segment},
        {P(40, 40), P(40, 40), 44, 36, SegmentHit::Coincident},
        {P(40, 40), P(40, 40), 45, 40, SegmentHit::None},
        // Coordinates far outside the canvas: no 32-bit overflow.
        {P(-2000000000, 0), P(2000000000, 0), 0, 1, SegmentHit::Segment},
        {P(-2000000000, -2000000000), P(2000000000, 2000000000), 1000, 1000, SegmentHit::Segment},
        {P(-2000000000, -2000000000), P(2000000000, 2000000000), 1000, -1000, SegmentHit::None},
    };
    for (const SegmentCase& c : segments)
        EXPECT_EQ(HitSegment(c.A, c.B, c.X, c.Y), c.Hit) << c.A.X << "," << c.A.Y << " " << c.X << "," << c.Y;

    // The corners may come in any order, here right-top and left-bottom, and a point exactly on an
    // edge or a corner is inside.
    EXPECT_TRUE(InsideBox(P(50, 150), P(100, 100), P(50, 150)));
    EXPECT_FALSE(InsideBox(P(49, 120), P(100, 100), P(50, 150)));
    EXPECT_TRUE(InsideBox(P(2000000000, 0), P(-2000000000, -1), P(2000000000, 1)));
    EXPECT_FALSE(InsideBox(P(-2100000000, 0), P(2000000000, -1), P(2100000000, 1)));
}

TEST(HitTests, ScaleArithmeticNeverOverflows) {
    // The result is centre + (value - centre) * factor / 50, so a factor of 50 leaves a point in
    // place. Here 100 + 50 * 100 / 50 = 200; with -50 the point lands on the other side, at 100 -
    // 50 = 50.
    EXPECT_EQ(ScaleCoordinate(150, 100, 100), 200);
    EXPECT_EQ(ScaleCoordinate(150, 100, -50), 50);
    EXPECT_EQ(ScaleCoordinate(101, 100, 1), 100);  // 100.02 truncates toward zero
    EXPECT_EQ(ScaleCoordinate(99, 100, 1), 99);    // 99.98 too
    // The exact result is far beyond 32 bits and is held at the end of the range on its own side.
    EXPECT_EQ(ScaleCoordinate(2000000000, -2000000000, 1000000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ScaleCoordinate(-2000000000, 2000000000, 1000000), std::numeric_limits<int32_t>::min());
    // With Ctrl the Y factor takes the size of the X factor and keeps its own direction.
    // 4000000000 does not fit in 32 bits, so the factors have to be wider than the coordinates.
    const ScaleFactors f = ScaleFactorsOf(P(-2000000000, 2000000000), 2000000000, -2000000000, true);
    EXPECT_EQ(f.Fx, 4000000000LL);
    EXPECT_EQ(f.Fy, -4000000000LL);
    int32_t x = 2000000000, y = -2000000000;
    // The box is 4000000000 wide and goes upwards from Y 0, so Y would be -4000000000 and is held
    // at the lowest value instead. x and y are passed by reference and changed in place.
    SquareBox(-2000000000, 0, x, y);
    EXPECT_EQ(y, std::numeric_limits<int32_t>::min());
}

// --- Selection and editing tools -----------------------------------------------------------------

TEST(SelectionTools, SelectPointsTogglesEveryNearPointOrOpensABox) {
    // Two points 3 pixels apart with the click between them; a third exactly 5 pixels off.
    Editor e;
    e.Drawing = {TDrawObject{P(100, 100), P(103, 100), P(106, 100)}};
    e.Select(0, 1);
    e.Tool = EditorTool::SelectPoints;
    // The click is 1, 2 and 5 pixels from the three points. The first two are near and each is
    // toggled on its own: the unselected one goes on and the selected one off.
    e.Run({L(101, 100)});
    EXPECT_EQ(e.Drawing[0][0].State, 1);
    EXPECT_EQ(e.Drawing[0][1].State, 0);  // toggled off
    EXPECT_EQ(e.Drawing[0][2].State, 0);  // not near
    EXPECT_TRUE(e.PendingClicks.empty());
    // Toggling off also takes the reference out of the list, so the list and State stay in step.
    EXPECT_EQ(e.Selection, (TSelection{{0, 0}}));
    EXPECT_EQ(e.Redraws, 1);

    // On empty canvas at (100, 100), then (50, 150): edges included, selected ones listed once.
    Editor box;
    box.Drawing = {TDrawObject{P(90, 110), P(50, 150), P(49, 120), P(75, 151)}, TDrawObject{P(60, 120)}};
    box.Select(1, 0);
    box.Tool = EditorTool::SelectPoints;
    box.Run({L(100, 100)});
    EXPECT_EQ(box.PendingClicks.size(), 1u);
    // The second corner is left of and below the first, so the box covers X 50 to 100 and Y 100 to
    // 150 whichever corner was clicked first.
    box.Run({L(50, 150)});
    EXPECT_TRUE(box.PendingClicks.empty());
    // The point selected beforehand keeps its place at the front, and newly boxed points are added
    // behind it in drawing order.
    EXPECT_EQ(box.Selection, (TSelection{{1, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(box.Drawing[0][2].State, 0);  // x 49 is outside
    EXPECT_EQ(box.Drawing[0][3].State, 0);  // y 151 is outside

    // Right click: with a corner pending it only cancels the box; then it unselects all.
    box.Run({L(400, 400), R()});
    EXPECT_TRUE(box.PendingClicks.empty());
    EXPECT_EQ(box.Selection.size(), 3u);
    // Nothing is pending any more, so this right click reaches the selection. Neither selecting
    // nor unselecting records an undo step.
    box.Run({R()});
    EXPECT_TRUE(box.Selection.empty());
    EXPECT_EQ(box.Drawing[1][0].State, 0);
    EXPECT_EQ(box.UndoSteps, 0);
    EXPECT_FALSE(box.Confined);
}

TEST(SelectionTools, SelectObjectsHitsSegmentsNotVerticesAndOnePointObjectsOnlyByBox) {
    Editor e;
    e.Drawing = {TDrawObject{P(0, 0), P(100, 0), P(100, 100)}, TDrawObject{P(200, 200)}, TDrawObject{P(0, 300)}};
    e.Tool = EditorTool::SelectObjects;
    e.Run({L(100, 0)});  // exactly on a vertex: no hit, a box corner
    EXPECT_TRUE(e.Selection.empty());
    // The right click first drops the box corner left by the previous miss; otherwise this click
    // would complete a box. A one-point object has no segment, so a click right on it misses.
    e.Run({R(), L(200, 200)});
    EXPECT_TRUE(e.Selection.empty());
    // One pixel off the first segment. A hit on any segment takes every point of the object, not
    // just the segment's ends.
    e.Run({R(), L(50, 1)});
    EXPECT_EQ(e.Selection, (TSelection{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_TRUE(e.PendingClicks.empty());
    // The box catches the one-point object that a direct click could not select.
    e.Run({L(190, 190), L(210, 210)});
    EXPECT_EQ(e.Drawing[1][0].State, 1);
    EXPECT_EQ(e.Drawing[2][0].State, 0);
}

TEST(SelectionTools, MovePointTakesTheFirstNearPointToTheSecondClick) {
    Editor e;
    e.Drawing = {TDrawObject{P(10, 10), P(50, 50)}, TDrawObject{P(52, 52)}};
    e.Select(0, 0);
    e.Tool = EditorTool::MovePoint;
    // Both (50, 50) and (52, 52) are near the click. (52, 52) is closer, but the first one in
    // drawing order is taken.
    e.Run({L(53, 50)});
    EXPECT_TRUE(e.Confined);
    // Picking a point replaces the earlier selection, so the second click cannot move other points
    // along with it.
    EXPECT_EQ(e.Selection, (TSelection{{0, 1}}));
    EXPECT_EQ(e.Drawing[0][0].State, 0);
    e.Run({L(200, 200)});
    EXPECT_EQ((XY{e.Drawing[0][1].X, e.Drawing[0][1].Y}), (XY{200, 200}));
    // The point was selected just for the move and is unselected when it is dropped.
    EXPECT_EQ(e.Drawing[0][1].State, 0);
    EXPECT_EQ((XY{e.Drawing[1][0].X, e.Drawing[1][0].Y}), (XY{52, 52}));
    EXPECT_TRUE(e.Selection.empty());
    EXPECT_TRUE(e.MoveOrigins.empty());
    EXPECT_EQ(e.UndoSteps, 1);
    EXPECT_FALSE(e.Confined);

    // Nothing near: the second click moves nothing and records nothing.
    Editor none;
    none.Drawing = {TDrawObject{P(10, 10)}};
    none.Tool = EditorTool::MovePoint;
    // The first click picks nothing but still counts as the first of the two, so the second ends
    // an operation with nothing to move.
    none.Run({L(300, 300), L(200, 200)});
    EXPECT_EQ((XY{none.Drawing[0][0].X, none.Drawing[0][0].Y}), (XY{10, 10}));
    EXPECT_EQ(none.UndoSteps, 0);
}

TEST(SelectionTools, AddPointInsertsOnePointPerObjectAtTheFirstNearSegment) {
    Editor e;
    e.Drawing = {TDrawObject{P(0, 0), P(100, 0, 0, 5, 1), P(0, 1)}, TDrawObject{P(0, 2), P(100, 2)}};
    e.Select(0, 2);
    e.Tool = EditorTool::AddPoint;
    // In the first object the click is near both segments, yet one point is inserted, in the first
    // of them. The second object is hit as well and gets a point of its own, all within one undo
    // step.
    e.Run({L(50, 1)});
    ASSERT_EQ(e.Drawing[0].size(), 4u);
    // The new point sits at the click and takes its colour 5 and its blank flag from the end point
    // of the segment, not from the start.
    EXPECT_EQ(e.Drawing[0][1], (TPointRecord{50, 1, 0, 5, 0, 1}));
    EXPECT_EQ(e.Drawing[1].size(), 3u);
    EXPECT_EQ(e.UndoSteps, 1);
    // The selected point moved one place on; its reference follows it.
    EXPECT_EQ(e.Selection, (TSelection{{0, 3}}));
    // Without a hit nothing is inserted and no further step is recorded, unlike the line colour
    // tool.
    e.Run({L(300, 300)});
    EXPECT_EQ(e.UndoSteps, 1);
}

TEST(SelectionTools, LineColourBlankingAndDropperActOnSegmentEnds) {
    Editor e;
    e.Drawing = {TDrawObject{P(0, 0, 0, 2), P(100, 0, 0, 3)}, TDrawObject{P(0, 1, 0, 5), P(100, 1, 0, 6)},
                 TDrawObject{P(300, 300, 0, 7), P(300, 300, 0, 7)}};
    e.Tool = EditorTool::Dropper;
    // The click lies on the first object's segment and one pixel from the second's. The colour
    // comes from the end point of the segment, which is 6 for the second.
    e.Run({L(50, 0)});
    EXPECT_EQ(e.CurrentColor, 6);  // the later object decides
    EXPECT_EQ(e.ColourShown, 1);
    EXPECT_EQ(e.Redraws, 0);
    EXPECT_EQ(e.UndoSteps, 0);
    // Both points of the third object coincide, and such a pair can be hit like a segment.
    e.Run({L(301, 299)});
    EXPECT_EQ(e.CurrentColor, 7);

    e.CurrentColor = 9;
    // The colour goes to the end point of each segment hit, in both objects; the start point
    // belongs to the stroke before it and keeps its 2.
    e.Run({With(EditorTool::LineColour, L(50, 0))});
    EXPECT_EQ(e.Drawing[0][0].Color, 2);
    EXPECT_EQ(e.Drawing[0][1].Color, 9);
    EXPECT_EQ(e.Drawing[1][1].Color, 9);
    e.Run({L(400, 400)});  // nothing hit: still an undo step
    EXPECT_EQ(e.UndoSteps, 2);

    // With coincident points both ends are switched, not just the second, and the next click
    // switches both back.
    e.Run({With(EditorTool::LineBlanking, L(300, 301))});
    EXPECT_EQ(Blanks(e.Drawing[2]), (std::vector<int>{1, 1}));
    e.Run({L(300, 301)});
    EXPECT_EQ(Blanks(e.Drawing[2]), (std::vector<int>{0, 0}));
    EXPECT_EQ(e.UndoSteps, 4);
}

TEST(SelectionTools, MoveAndScaleInPlaceOrOnCopies) {
    struct Case {
        const char* Name;
        int32_t Tool;
        bool Copy;
        bool Ctrl;
        XY First, Second;
        XY Expected;  // where the selected point at (150, 150) goes
    };
    // Move adds the difference of the clicks: (20, -5) takes (150, 150) to (170, 145). Scale uses
    // it as factors over 50: (100, 25) takes the offset (50, 50) to (100, 25), hence (200, 125).
    // With Ctrl both factors are 100. In the flat case X gives 50 and the Y difference is 0, which
    // counts as negative, so Y goes to 100 - 50 = 50.
    const Case cases[] = {
        {"move", EditorTool::MoveSelection, false, false, {10, 10}, {30, 5}, {170, 145}},
        {"scale", EditorTool::ScaleSelection, false, false, {100, 100}, {200, 125}, {200, 125}},
        {"scale ctrl", EditorTool::ScaleSelection, false, true, {100, 100}, {200, 125}, {200, 200}},
        {"scale ctrl flat", EditorTool::ScaleSelection, false, true, {100, 100}, {150, 100}, {150, 50}},
        {"move copy", EditorTool::MoveSelection, true, false, {10, 10}, {30, 5}, {170, 145}},
        {"scale copy", EditorTool::ScaleSelection, true, false, {100, 100}, {200, 125}, {200, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor e;
        // The selected points are at different indices of two objects, and each object has an
        // unselected neighbour that must stay behind.
        e.Drawing = {TDrawObject{P(150, 150), P(0, 0)}, TDrawObject{P(1, 1), P(150, 150)}};
        e.Select(0, 0);
        e.Select(1, 1);
        e.CopyObjects = c.Copy;
        e.Tool = c.Tool;
        e.Run({L(c.First.X, c.First.Y)});
        EXPECT_TRUE(e.Confined);
        // The first click saves the position of each selected point, so that previews and the
        // second click can start from it.
        EXPECT_EQ(e.MoveOrigins.size(), 2u);
        EXPECT_EQ(e.Redraws, 0);
        e.Run({L(c.Second.X, c.Second.Y, c.Ctrl)});
        EXPECT_EQ(e.UndoSteps, 1);
        EXPECT_TRUE(e.MoveOrigins.empty());
        EXPECT_FALSE(e.Confined);
        if (c.Copy) {
            // Two objects were touched, so two are added to the two already there, each holding a
            // copy of the selected point alone.
            ASSERT_EQ(e.Drawing.size(), 4u);
            EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), (XY{150, 150}));
            EXPECT_EQ(e.Drawing[0][0].State, 1);
            EXPECT_EQ(Positions(e.Drawing[2]), (std::vector<XY>{c.Expected}));
            EXPECT_EQ(Positions(e.Drawing[3]), (std::vector<XY>{c.Expected}));
            EXPECT_EQ(e.Drawing[2][0].State, 0);
        } else {
            EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), c.Expected);
            EXPECT_EQ((XY{e.Drawing[1][1].X, e.Drawing[1][1].Y}), c.Expected);
            EXPECT_EQ((XY{e.Drawing[0][1].X, e.Drawing[0][1].Y}), (XY{0, 0}));
        }
        // The original points stay selected in both modes, so the operation can be repeated; the
        // copies are not added to the selection.
        EXPECT_EQ(e.Selection.size(), 2u);
    }

    Editor empty;
    empty.Drawing = {TDrawObject{P(5, 5)}};
    empty.Tool = EditorTool::MoveSelection;
    // With nothing selected the two clicks still run their course, but no undo step is recorded.
    empty.Run({L(0, 0), L(50, 50)});
    EXPECT_EQ(empty.UndoSteps, 0);
    EXPECT_EQ(empty.Drawing[0][0].X, 5);
}

// --- Rubber bands --------------------------------------------------------------------------------

namespace {

// QImage reports the pixels of an RGB32 image with a full alpha byte, so the background needs it
// too in order to compare equal.
constexpr uint32_t kBackground = 0xFF000000u;

struct Screen {
    QImage Bitmap{512, 512, QImage::Format_RGB32};
    // Separate counts for the full picture and for the bare background, as the previews use one or
    // the other, depending on the tool.
    int Renders = 0;
    int Backgrounds = 0;

    // The callbacks keep a reference to the Editor and a pointer to this Screen, so the canvas
    // must not outlive either. The first redraws the drawing as it is at that moment, which is how
    // moved points show up in a preview. The second leaves out the objects for previews that draw
    // beneath them.
    PreviewCanvas Canvas(Editor& e) {
        return PreviewCanvas{Bitmap,
                             [this, &e] {
                                 ++Renders;
                                 Bitmap.fill(kBackground);
                                 for (TDrawObject& o : e.Drawing) DrawEditorPointList(Bitmap, o, true, true, 0);
                             },
                             [this] {
                                 ++Backgrounds;
                                 Bitmap.fill(kBackground);
                             },
                             true, 0};
    }

    // The outcome is returned and not applied to the Editor, so its counters stay as the clicks
    // left them.
    PreviewOutcome Move(Editor& e, int32_t x, int32_t y, bool ctrl = false) {
        PreviewCanvas canvas = Canvas(e);
        ToolDocument doc = e.Doc();
        return ToolMouseMove(doc, canvas, ctrl, x, y);
    }

    uint32_t At(int x, int y) const { return Bitmap.pixel(x, y); }
};

}  // namespace

TEST(RubberBands, FigureToolsDrawTheNextFigureInTheCurrentColour) {
    // 4 is the colour an Editor starts with, and the cases do not change it.
    const uint32_t colour = PaletteRgb(4);
    struct Case {
        const char* Name;
        int32_t Tool;
        std::vector<Press> Clicks;
        XY Pointer;
        bool Ctrl;
        std::vector<XY> Lit;    // pixels in the current colour
        std::vector<XY> Unlit;  // pixels left as background
    };
    // The unlit pixels are what gives a case away: in "line ctrl", (190, 127) lies on the straight
    // line to the real pointer (200, 130), so it would be lit if the band had not snapped. The
    // circle's box is 60 by 60, so its outline passes near X 159 and Y 159 and not through the
    // middle.
    const Case cases[] = {
        {"line", EditorTool::Line, {L(100, 100)}, {200, 100}, false, {{150, 100}, {200, 100}}, {{150, 101}}},
        {"line ctrl", EditorTool::Line, {L(100, 100)}, {200, 130}, true, {{190, 100}}, {{190, 127}}},
        {"line ctrl vertical", EditorTool::Line, {L(100, 100)}, {130, 200}, true, {{100, 190}}, {{127, 190}}},
        {"arc radius", EditorTool::Arc, {L(100, 100)}, {200, 100}, false, {{150, 100}}, {}},
        {"rectangle", EditorTool::Rectangle, {L(100, 100)}, {200, 150}, false,
         {{100, 125}, {150, 150}, {200, 125}, {150, 100}}, {{150, 125}}},
        {"circle ctrl", EditorTool::Ellipse, {L(100, 100)}, {160, 120}, true, {{159, 130}, {130, 159}}, {{130, 130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor e;
        e.Tool = c.Tool;
        for (const Press& p : c.Clicks) e.Run({p});
        Screen s;
        const PreviewOutcome out = s.Move(e, c.Pointer.X, c.Pointer.Y, c.Ctrl);
        EXPECT_TRUE(out.Show);
        // The picture is rendered once per movement, which also wipes the band of the previous
        // one.
        EXPECT_EQ(s.Renders, 1);
        for (const XY& p : c.Lit) EXPECT_EQ(s.At(p.X, p.Y), colour) << p.X << "," << p.Y;
        for (const XY& p : c.Unlit) EXPECT_EQ(s.At(p.X, p.Y), kBackground) << p.X << "," << p.Y;
        EXPECT_TRUE(e.Drawing.empty());  // a preview adds nothing
    }

    // The polygon through its generated corners, with a square mark at each.
    Editor e;
    e.Tool = EditorTool::Polygon;
    e.PolygonSides = 4;
    e.Run({L(200, 200)});
    Screen s;
    s.Move(e, 260, 200);
    TDrawObject corners;
    PolygonPoints(200, 200, 260, 200, 4, corners);
    ASSERT_EQ(corners.size(), 5u);
    for (const TPointRecord& p : corners) {
        EXPECT_EQ(s.At(p.X, p.Y), colour);
        // The mark reaches 2 pixels to the left of its corner. The clamp keeps the probe on the
        // 512-pixel bitmap, since a pixel outside it cannot be read.
        EXPECT_EQ(s.At(std::clamp(p.X - 2, 0, 511), p.Y), colour);  // the mark's left edge
    }
    // The centre gets no mark, unlike that of the arc below.
    EXPECT_EQ(s.At(200, 200), kBackground);

    // The arc after two clicks: from the start's direction to the pointer's, with a square
    // outline about the centre; moving the pointer sweeps it.
    Editor arc;
    arc.Tool = EditorTool::Arc;
    arc.Run({L(200, 200), L(300, 200)});
    for (const XY pointer : {XY{200, 300}, XY{100, 210}}) {
        // A new Screen for each pointer, so nothing drawn for the first can be taken for part of
        // the second.
        Screen a;
        EXPECT_TRUE(a.Move(arc, pointer.X, pointer.Y).Show);
        TDrawObject points;
        ArcPoints(200, 200, 300, 200, pointer.X, pointer.Y, arc.PointSpace, points);
        // An arc without points would make the loop below pass without checking a single pixel.
        ASSERT_GT(points.size(), 2u);
        for (const TPointRecord& p : points) EXPECT_EQ(a.At(p.X, p.Y), colour) << p.X << "," << p.Y;
        // The square about the centre is an outline: its edge 3 pixels up and left is lit, the
        // centre itself is not.
        EXPECT_EQ(a.At(197, 197), colour);  // the centre's square
        EXPECT_EQ(a.At(200, 200), kBackground);
    }
}

TEST(RubberBands, RectanglesMarkTheirCornersWithSquaresOrRings) {
    // One click at (100, 100), the pointer at (200, 150): the corners in the order the outline
    // takes them. A square mark's box (x-2..x+1, y-2..y+1) has its corner pixel (x-2, y-2); a
    // ring leaves that pixel out and has (x-1, y-2) on its top.
    const XY corners[] = {{100, 100}, {100, 150}, {200, 150}, {200, 100}};
    struct Case {
        const char* Name;
        int32_t Tool;
        bool Marks;
        const char* Shapes;  // per corner: 's' square, 'r' ring, '-' none
    };
    // With marks on, the plain rectangle has squares at its first three corners and a ring at the
    // last, while the filled one has rings throughout.
    for (const Case& c : {Case{"rectangle", EditorTool::Rectangle, true, "sssr"},
                          Case{"filled rectangle", EditorTool::MultiPointRectangle, true, "rrrr"},
                          Case{"filled rectangle without marks", EditorTool::MultiPointRectangle, false, "----"}}) {
        SCOPED_TRACE(c.Name);
        Editor e;
        e.Tool = c.Tool;
        e.Run({L(100, 100)});
        Screen s;
        PreviewCanvas canvas = s.Canvas(e);
        // The canvas is built here and not through Move because the flag has to be changed before
        // it is used.
        canvas.ShowPoints = c.Marks;
        ToolDocument doc = e.Doc();
        ASSERT_TRUE(ToolMouseMove(doc, canvas, false, 200, 150).Show);
        const uint32_t colour = PaletteRgb(4);
        EXPECT_EQ(s.At(150, 150), colour);  // the outline
        for (size_t i = 0; i < 4; ++i) {
            const XY& k = corners[i];
            SCOPED_TRACE(i);
            // The two probes together tell the shapes apart: a square lights both, a ring just the
            // second, and without marks neither is lit.
            EXPECT_EQ(s.At(k.X - 2, k.Y - 2), c.Shapes[i] == 's' ? colour : kBackground);
            EXPECT_EQ(s.At(k.X - 1, k.Y - 2), c.Shapes[i] == '-' ? kBackground : colour);
        }
    }
}

TEST(RubberBands, NothingIsDrawnWithoutPendingClicksOrForClickOnlyTools) {
    for (int32_t tool : {0, EditorTool::Line, EditorTool::Point, EditorTool::AddPoint, EditorTool::LineColour,
                         EditorTool::LineBlanking, EditorTool::Dropper, 15}) {
        Editor e;
        e.Tool = tool;
        // The line tool would draw a band if it had a click, so it stands for the missing click.
        // The other tools get one, so for them it is the tool that keeps the band away.
        if (tool != EditorTool::Line) e.PendingClicks.push_back(P(10, 10));
        Screen s;
        const PreviewOutcome out = s.Move(e, 100, 100);
        EXPECT_FALSE(out.Show) << tool;
        // Not even the background is drawn, so a movement with these tools leaves the bitmap as it
        // was.
        EXPECT_EQ(s.Renders + s.Backgrounds, 0) << tool;
    }
}

TEST(RubberBands, SelectionBoxIsRedAndDashedUnderTheObjectsWithThePointCount) {
    Editor e;
    e.Drawing = {TDrawObject{P(300, 300), P(400, 300)}};
    e.Tool = EditorTool::SelectPoints;
    e.Run({L(100, 100)});
    Screen s;
    const PreviewOutcome out = s.Move(e, 200, 150);
    EXPECT_TRUE(out.Show);
    ASSERT_TRUE(out.PointCount.has_value());
    // The box from (100, 100) to (200, 150) contains neither point, so this counts the points of
    // the drawing and not those inside the box.
    EXPECT_EQ(*out.PointCount, 2);
    // The bare background is filled first, then come the box and the objects over it; the full
    // render would wipe the box if it ran afterwards.
    EXPECT_EQ(s.Backgrounds, 1);
    EXPECT_EQ(s.At(100, 100), 0xFFFF0000u);
    EXPECT_EQ(s.At(110, 100), 0xFFFF0000u);
    EXPECT_EQ(s.At(120, 100), kBackground);  // a gap of the dashes
    EXPECT_EQ(s.At(150, 125), kBackground);  // clear inside
    EXPECT_EQ(s.At(350, 300), PaletteRgb(4));  // the objects are drawn too
}

TEST(RubberBands, MovePreviewsFollowThePointerAndARightClickPutsThemBack) {
    Editor e;
    e.Drawing = {TDrawObject{P(100, 100), P(300, 300)}};
    e.Select(0, 0);
    e.Tool = EditorTool::MoveSelection;
    e.Run({L(50, 50)});
    Screen s;
    // The pointer is (10, 20) from the first click, so the point goes from (100, 100) to (110,
    // 120). The preview writes this into the drawing itself.
    s.Move(e, 60, 70);
    EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), (XY{110, 120}));
    s.Move(e, 40, 50);  // from the origin again, not from the last preview
    // (40, 50) is (-10, 0) from the click. Adding that to the previewed position would give (100,
    // 120).
    EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), (XY{90, 100}));
    EXPECT_EQ(s.At(88, 101), 0xFFFF0000u);  // the selected point's mark where it now is
    e.Run({R()});
    EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), (XY{100, 100}));
    // The right click ends the move but keeps the selection; it takes another one, with nothing
    // pending, to unselect.
    EXPECT_EQ(e.Selection.size(), 1u);
    EXPECT_EQ(e.UndoSteps, 0);

    // Scale with the pointer on the centre flattens the selection onto it.
    e.Tool = EditorTool::ScaleSelection;
    e.Run({L(20, 30)});
    // Both factors are 0, so every offset from the centre vanishes. No later factor could undo
    // that, which is why the points are put back from the saved origins and not scaled back.
    s.Move(e, 20, 30);
    EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), (XY{20, 30}));
    e.Run({R()});
    EXPECT_EQ((XY{e.Drawing[0][0].X, e.Drawing[0][0].Y}), (XY{100, 100}));

    // Move one point with nothing picked: moving renders, changes nothing.
    Editor none;
    none.Drawing = {TDrawObject{P(10, 10)}};
    none.Tool = EditorTool::MovePoint;
    none.Run({L(300, 300)});
    Screen t;
    // The preview is still shown, because the pending click alone is enough for this tool.
    EXPECT_TRUE(t.Move(none, 200, 200).Show);
    EXPECT_EQ(none.Drawing[0][0].X, 10);
}

TEST(RubberBands, CopyMoveShowsTheSelectionInPlaceAndItsCopiesAtThePointer) {
    Editor e;
    e.Drawing = {TDrawObject{P(100, 100, 0, 2), P(200, 100, 0, 2)}};
    e.Select(0, 0);
    e.Select(0, 1);
    e.CopyObjects = true;
    e.Tool = EditorTool::MoveSelection;
    e.Run({L(0, 0)});
    Screen s;
    // The offset is (0, 100), so the copies' line runs from (100, 200) to (200, 200).
    const PreviewOutcome out = s.Move(e, 0, 100);
    EXPECT_TRUE(out.Show);
    EXPECT_FALSE(out.PointCount.has_value());
    EXPECT_EQ(s.At(100, 100), 0xFFFF0000u);    // the originals' selection marks stay in place
    EXPECT_EQ(s.At(150, 200), PaletteRgb(2));  // the copies' line, 100 lower
    e.Run({R()});
    // The right click leaves the originals where they were, whatever the preview did with the
    // points in between.
    EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{100, 100}, {200, 100}}));
}

// --- Moves and scales that lose their snapshot or are abandoned -----------------------------------

TEST(MoveSnapshots, AMoveWithoutASnapshotOfThePresentSelectionTakesOneThen) {
    struct Case {
        const char* Name;
        int32_t Tool;
        bool Preview;  // a pointer movement before the second click
    };
    for (const Case& c : {Case{"move", EditorTool::MoveSelection, false}, Case{"move preview", EditorTool::MoveSelection, true},
                          Case{"scale preview", EditorTool::ScaleSelection, true},
                          Case{"move point", EditorTool::MovePoint, true}}) {
        SCOPED_TRACE(c.Name);
        Editor e;
        e.Drawing = {TDrawObject{P(100, 100), P(200, 200), P(300, 300)}};
        e.Select(0, 0);
        // The first click was left by the rectangle tool; then the selection grew (select all).
        e.Run({With(EditorTool::Rectangle, L(50, 50))});
        e.Select(0, 1);
        e.Select(0, 2);
        e.Tool = c.Tool;
        if (c.Preview) {
            Screen s;
            s.Move(e, 60, 60);
            // The first movement makes up for the missing snapshot, with all three points now
            // selected and not the one that was selected at the click.
            EXPECT_EQ(e.MoveOrigins.size(), 3u);
            // A second movement, so that a snapshot taken again from previewed positions would
            // show as a wrong result below.
            s.Move(e, 70, 70);
        }
        // The offset from the pending click is (50, 50). Move adds it. Scale gets a factor of 50,
        // which leaves the original positions, although the previews had pulled the points towards
        // the centre. Move point takes each selected point to the click itself.
        e.Run({L(100, 100)});
        if (c.Tool == EditorTool::MoveSelection)
            EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{150, 150}, {250, 250}, {350, 350}}));
        else if (c.Tool == EditorTool::ScaleSelection)
            EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{100, 100}, {200, 200}, {300, 300}}));
        else
            EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{100, 100}, {100, 100}, {100, 100}}));
        EXPECT_TRUE(e.MoveOrigins.empty());
    }

    // A snapshot of an older selection is not used for a new one: a right click puts every
    // point where the present operation found it.
    Editor e;
    e.Drawing = {TDrawObject{P(100, 100), P(200, 200)}};
    e.Select(0, 0);
    e.Tool = EditorTool::MoveSelection;
    e.Run({L(0, 0)});
    Screen s;
    s.Move(e, 10, 0);
    ToolDocument doc = e.Doc();
    // Puts the previewed point back to (100, 100) and drops the snapshot, while the click at (0,
    // 0) stays pending.
    AbandonMoveOrScale(doc);  // a command came in
    e.Select(0, 1);
    s.Move(e, 20, 0);
    // The new snapshot holds both points at their true positions, and the offset is still measured
    // from the pending click: 20 in X for each.
    EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{120, 100}, {220, 200}}));
    e.Run({R()});
    EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{100, 100}, {200, 200}}));
}

TEST(MoveSnapshots, AnAbandonedMoveOrScalePutsThePointsBack) {
    for (bool copy : {false, true}) {
        for (int32_t tool : {EditorTool::MoveSelection, EditorTool::ScaleSelection, EditorTool::MovePoint}) {
            SCOPED_TRACE(std::to_string(tool) + (copy ? " copy" : ""));
            Editor e;
            e.Drawing = {TDrawObject{P(100, 100), P(200, 200)}};
            e.Select(0, 0);
            e.Select(0, 1);
            e.CopyObjects = copy;
            e.Tool = tool;
            // Two pixels from the first point, so the move point tool picks it up. For the other
            // two tools this is simply the start or the centre.
            e.Run({L(102, 102)});
            Screen s;
            s.Move(e, 170, 190);
            // Makes sure there is something to put back. It holds with the copy flag as well, so a
            // copying preview also moves the drawing's own points for the time being.
            ASSERT_NE(Positions(e.Drawing[0]), (std::vector<XY>{{100, 100}, {200, 200}}));
            ToolDocument doc = e.Doc();
            // No button is pressed here: this is the way out when something other than a click
            // ends the operation.
            AbandonMoveOrScale(doc);
            EXPECT_EQ(Positions(e.Drawing[0]), (std::vector<XY>{{100, 100}, {200, 200}}));
            EXPECT_TRUE(e.MoveOrigins.empty());
            EXPECT_EQ(e.PendingClicks.size(), 1u);  // the click stays pending
            // Copies come with the second click, so an abandoned copy leaves no extra object
            // behind.
            EXPECT_EQ(e.Drawing.size(), 1u);
        }
    }
}
