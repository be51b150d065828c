// The undo history of Picture edit: a history that starts with the drawing as opened, steps
// recorded after each change, undo and redo within them, at most 400 steps within a memory
// budget, and copies that never share or revive points.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "picture_editor/UndoHistory.h"

namespace vantoro {
namespace {

// The drawing after change n: one object whose single point has X = n.
TDrawing StateAfter(int n) { return TDrawing{TDrawObject{TPointRecord{n, 0, 0, 4, 0, 0}}}; }

int StateOf(const TDrawing& drawing) { return drawing.at(0).at(0).X; }

// A history started with the drawing as opened (state 0).
struct History {
    TUndoSteps steps;
    int32_t index = -1;
    TDrawing drawing = StateAfter(0);

    History() { StartUndoHistory(steps, index, drawing); }

    void Change(int n) {
        drawing = StateAfter(n);
        RecordUndoStep(steps, index, drawing);
    }
    bool Undo() { return UndoStep(steps, index, drawing); }
    bool Redo() { return RedoStep(steps, index, drawing); }
    std::vector<int> StepStates() const {
        std::vector<int> states;
        for (const TDrawing& step : steps) states.push_back(StateOf(step));
        return states;
    }
};

// Each case: changes 1..changes are recorded, then the actions run in order ('u' undo,
// 'r' redo, 'c' a further change numbered 100, 101, ...).
struct UndoCase {
    const char* name;
    int changes;
    std::string actions;
    std::vector<bool> applied;     // whether each action did something
    int state;                     // the drawing at the end
    int32_t index;                 // UndoIndex at the end
    std::vector<int> stepStates;   // the steps held at the end
};

TEST(UndoHistory, RecordsUndoesAndRedoesAsATable) {
    const UndoCase cases[] = {
        {"the first change is undone back to the drawing as opened", 1, "u", {true}, 0, 0, {0, 1}},
        {"nothing before the drawing as opened", 1, "uu", {true, false}, 0, 0, {0, 1}},
        {"no change: nothing to undo or redo", 0, "ur", {false, false}, 0, 0, {0}},
        {"two changes: undo goes back to the first", 2, "u", {true}, 1, 1, {0, 1, 2}},
        {"undo down to the first step, then no further", 3, "uuuu", {true, true, true, false}, 0, 0, {0, 1, 2, 3}},
        {"redo returns to the newest step, then no further", 3, "uurrr", {true, true, true, true, false}, 3, 3,
         {0, 1, 2, 3}},
        {"a change after two undos drops the redo steps", 4, "uucr", {true, true, true, false}, 100, 3,
         {0, 1, 2, 100}},
        {"a change after one undo", 2, "uc", {true, true}, 100, 2, {0, 1, 100}},
        {"a change after undoing every change keeps the drawing as opened", 2, "uuc", {true, true, true}, 100, 1,
         {0, 100}},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        History h;
        for (int n = 1; n <= c.changes; ++n) h.Change(n);
        int next = 100;
        std::vector<bool> applied;
        for (char action : c.actions) {
            if (action == 'u') applied.push_back(h.Undo());
            if (action == 'r') applied.push_back(h.Redo());
            if (action == 'c') {
                h.Change(next++);
                applied.push_back(true);
            }
        }
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(StateOf(h.drawing), c.state);
        EXPECT_EQ(h.index, c.index);
        EXPECT_EQ(h.StepStates(), c.stepStates);
    }
}

TEST(UndoHistory, StartingAfreshMakesTheDrawingAsItStandsTheOnlyStep) {
    History h;
    for (int n = 1; n <= 3; ++n) h.Change(n);
    ASSERT_TRUE(h.Undo());
    h.drawing = StateAfter(70);  // a newly opened drawing
    StartUndoHistory(h.steps, h.index, h.drawing);
    EXPECT_EQ(h.StepStates(), std::vector<int>{70});
    EXPECT_EQ(h.index, 0);
    EXPECT_FALSE(h.Undo());
    EXPECT_FALSE(h.Redo());
    h.Change(71);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(StateOf(h.drawing), 70);
}

TEST(UndoHistory, KeepsTheNewest400Steps) {
    History h;  // the drawing as opened, then 401 changes
    for (int n = 1; n <= 401; ++n) h.Change(n);
    ASSERT_EQ(h.steps.size(), 400u);
    EXPECT_EQ(h.index, 399);
    EXPECT_EQ(StateOf(h.steps.front()), 2);  // the states after changes 2 to 401
    EXPECT_EQ(StateOf(h.steps.back()), 401);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(StateOf(h.drawing), 400);

    // Far beyond the limit the history stays at 400 steps and the index on the newest.
    for (int n = 402; n <= 1000; ++n) h.Change(n);
    EXPECT_EQ(h.steps.size(), 400u);
    EXPECT_EQ(h.index, 399);
    EXPECT_EQ(StateOf(h.steps.front()), 601);
}

TEST(UndoHistory, AnIndexSetOutOfStepByAnotherWindowStillNamesTheNewestStep) {
    // Windows that put a drawing into the editor drop the steps and set the index to -1;
    // the next record starts a fresh history whatever was held (its first change then cannot
    // be undone: the drawing before it was never recorded).
    History h;
    for (int n = 1; n <= 3; ++n) h.Change(n);
    h.index = -1;
    h.Change(50);
    EXPECT_EQ(h.StepStates(), std::vector<int>{50});
    EXPECT_EQ(h.index, 0);
    h.index = 7;  // beyond the steps
    h.Change(51);
    EXPECT_EQ(h.index, static_cast<int32_t>(h.steps.size()) - 1);
    EXPECT_EQ(StateOf(h.steps[static_cast<size_t>(h.index)]), 51);
}

TEST(UndoHistory, StepsAreUnselectedCopiesThatShareNothing) {
    TDrawing drawing{TDrawObject{{10, 20, 2, 5, kStateSelected, 1}, {30, 40, 0, 6, kStateNormal, 0}}, TDrawObject{}};
    TUndoSteps steps;
    int32_t index = -1;
    RecordUndoStep(steps, index, drawing);
    drawing[0][0].X = 99;  // the drawing goes on changing

    ASSERT_EQ(steps.size(), 1u);
    const TDrawing& step = steps[0];
    ASSERT_EQ(step.size(), 2u);  // an object without points is kept
    EXPECT_TRUE(step[1].empty());
    EXPECT_EQ(step[0][0], (TPointRecord{10, 20, 2, 5, kStateNormal, 1}));
    EXPECT_EQ(step[0][1], (TPointRecord{30, 40, 0, 6, kStateNormal, 0}));
}

TEST(UndoHistory, ErasedPointsAreNeverRecordedSoRedoAndUndoNeverBringThemBack) {
    // A drawing of one object of three points; the middle one is erased (State 2) and the
    // step is recorded before the redraw removes it, as the erase command does.
    TDrawing drawing{TDrawObject{{1, 0, 2, 4, 0, 1}, {2, 0, 0, 4, 0, 0}, {3, 0, 0, 4, 0, 0}}};
    TUndoSteps steps;
    int32_t index = -1;
    RecordUndoStep(steps, index, drawing);  // step 0: three points
    drawing[0][1].State = kStateErased;
    RecordUndoStep(steps, index, drawing);  // step 1: the erase
    ASSERT_EQ(steps[1][0].size(), 2u);
    EXPECT_EQ(steps[1][0][1].X, 3);

    // Undo to the state before the erase, then redo: the erased point stays gone.
    ASSERT_TRUE(UndoStep(steps, index, drawing));
    EXPECT_EQ(drawing[0].size(), 3u);
    ASSERT_TRUE(RedoStep(steps, index, drawing));
    ASSERT_EQ(drawing[0].size(), 2u);
    EXPECT_EQ(drawing[0][0].X, 1);
    EXPECT_EQ(drawing[0][1].X, 3);

    // A later change and an undo back to the erase: still gone.
    drawing[0].push_back({4, 0, 0, 4, 0, 0});
    RecordUndoStep(steps, index, drawing);
    ASSERT_TRUE(UndoStep(steps, index, drawing));
    EXPECT_EQ(drawing[0].size(), 2u);
}

// A drawing of one object of `points` points, marked with X = marker on its first point.
TDrawing MarkedDrawing(int marker, int points) {
    TDrawObject object(static_cast<size_t>(points), TPointRecord{0, 0, 0, 4, 0, 0});
    object[0].X = marker;
    return TDrawing{object};
}

TEST(UndoHistory, KeepsItsStepsWithinTheMemoryBudgetOldestFirst) {
    const size_t unit = UndoStepBytes(UndoStepCopy(MarkedDrawing(0, 1000)));
    struct BudgetCase {
        const char* name;
        size_t budget;
        std::vector<int> points;  // the drawing as opened, then one per recorded change
        std::vector<int> held;    // the steps held at the end, by their place in `points`
    };
    const BudgetCase cases[] = {
        {"steps of one size: the newest three fit", unit * 7 / 2, {1000, 1000, 1000, 1000, 1000, 1000}, {3, 4, 5}},
        {"all fit: nothing goes", unit * 6, {1000, 1000, 1000, 1000, 1000, 1000}, {0, 1, 2, 3, 4, 5}},
        {"a large first step goes first", unit * 7 / 2, {3000, 1000, 1000}, {1, 2}},
        {"small old steps go for a large new one", unit * 7 / 2, {1000, 1000, 1000, 3000}, {3}},
        {"a step alone larger than the budget is still kept", unit / 2, {1000, 1000, 1000}, {2}},
        {"a drawing as opened larger than the budget is kept", unit / 2, {1000}, {0}},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TUndoSteps steps;
        int32_t index = -1;
        TDrawing drawing = MarkedDrawing(0, c.points[0]);
        StartUndoHistory(steps, index, drawing);
        for (size_t n = 1; n < c.points.size(); ++n) {
            drawing = MarkedDrawing(static_cast<int>(n), c.points[n]);
            RecordUndoStep(steps, index, drawing, c.budget);
        }
        std::vector<int> held;
        for (const TDrawing& step : steps) held.push_back(StateOf(step));
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(index, static_cast<int32_t>(steps.size()) - 1);
        EXPECT_TRUE(steps.Bytes() <= c.budget || steps.size() == 1) << steps.Bytes();

        // Undo reaches back to the oldest step held, and no further.
        for (size_t n = held.size() - 1; n > 0; --n) {
            ASSERT_TRUE(UndoStep(steps, index, drawing));
            EXPECT_EQ(StateOf(drawing), held[n - 1]);
        }
        EXPECT_FALSE(UndoStep(steps, index, drawing));
    }
}

TEST(UndoHistory, KeepsAll400StepsOfADrawingOfOrdinarySize) {
    TUndoSteps steps;
    int32_t index = -1;
    TDrawing drawing = MarkedDrawing(0, 5000);
    StartUndoHistory(steps, index, drawing);
    for (int n = 1; n <= 420; ++n) {
        drawing[0][0].X = n;
        RecordUndoStep(steps, index, drawing);
    }
    EXPECT_EQ(steps.size(), 400u);
    EXPECT_EQ(StateOf(steps.front()), 21);
    EXPECT_EQ(index, 399);
}

TEST(UndoHistory, CountsTheMemoryOfTheStepsItHolds) {
    const auto counted = [](const TUndoSteps& steps) {
        return std::accumulate(steps.begin(), steps.end(), size_t{0},
                               [](size_t sum, const TDrawing& step) { return sum + UndoStepBytes(step); });
    };
    // A step holds exactly the points it keeps: none of the room of erased points.
    TDrawing drawing{TDrawObject(30, TPointRecord{1, 1, 0, 4, 0, 0}), TDrawObject{}};
    for (size_t i = 0; i < 10; ++i) drawing[0][i].State = kStateErased;
    EXPECT_EQ(UndoStepBytes(UndoStepCopy(drawing)), 20 * sizeof(TPointRecord) + 2 * sizeof(TDrawObject));

    // The count stays true through every way steps come and go.
    TUndoSteps steps{MarkedDrawing(1, 10), MarkedDrawing(2, 20)};
    EXPECT_EQ(steps.Bytes(), counted(steps));
    int32_t index = 1;
    RecordUndoStep(steps, index, MarkedDrawing(3, 30));
    ASSERT_TRUE(UndoStep(steps, index, drawing));
    ASSERT_TRUE(UndoStep(steps, index, drawing));
    RecordUndoStep(steps, index, MarkedDrawing(4, 40));  // drops the two redo steps
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps.Bytes(), counted(steps));
    CopyDrawingToUndo(steps, MarkedDrawing(5, 50));
    FreeUndoStep(steps, 0);
    EXPECT_EQ(steps.Bytes(), counted(steps));
    DropUndoSteps(steps, 1, 9);
    EXPECT_EQ(steps.Bytes(), counted(steps));
    StartUndoHistory(steps, index, MarkedDrawing(6, 60));
    EXPECT_EQ(steps.Bytes(), UndoStepBytes(steps[0]));
    steps.clear();
    EXPECT_EQ(steps.Bytes(), 0u);
}

TEST(UndoHistory, StepOperationsIgnoreIndexesOutsideTheSteps) {
    TUndoSteps steps{StateAfter(1), StateAfter(2), StateAfter(3), StateAfter(4)};
    TDrawing drawing = StateAfter(9);
    EXPECT_FALSE(RestoreUndoStep(steps, 4, drawing));
    EXPECT_FALSE(RestoreUndoStep(steps, -1, drawing));
    EXPECT_EQ(StateOf(drawing), 9);
    EXPECT_TRUE(RestoreUndoStep(steps, 2, drawing));
    EXPECT_EQ(StateOf(drawing), 3);

    FreeUndoStep(steps, 4);
    FreeUndoStep(steps, -1);
    EXPECT_EQ(steps.size(), 4u);
    FreeUndoStep(steps, 1);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(StateOf(steps[1]), 3);

    struct Drop {
        int32_t first, end;
        size_t left;
    };
    for (const Drop& d : {Drop{3, 9, 3}, Drop{2, 1, 3}, Drop{1, 99, 1}, Drop{-5, 1, 2}}) {
        TUndoSteps s{StateAfter(1), StateAfter(2), StateAfter(3)};
        DropUndoSteps(s, d.first, d.end);
        EXPECT_EQ(s.size(), d.left) << d.first << ".." << d.end;
    }
}

}  // namespace
}  // namespace vantoro
