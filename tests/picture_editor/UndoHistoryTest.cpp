// The undo history of Picture edit: steps recorded after each change, undo and redo within
// them, at most 400 steps, and copies that never share or revive points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_editor/UndoHistory.h"

namespace vantoro {
namespace {

// The drawing after change n: one object whose single point has X = n.
TDrawing StateAfter(int n) { return TDrawing{TDrawObject{TPointRecord{n, 0, 0, 4, 0, 0}}}; }

int StateOf(const TDrawing& drawing) { return drawing.at(0).at(0).X; }

struct History {
    TUndoSteps steps;
    int32_t index = -1;
    TDrawing drawing;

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
        {"the first change cannot be undone", 1, "u", {false}, 1, 0, {1}},
        {"two changes: undo goes back to the first", 2, "u", {true}, 1, 0, {1, 2}},
        {"undo down to the first step, then no further", 3, "uuu", {true, true, false}, 1, 0, {1, 2, 3}},
        {"redo returns to the newest step, then no further", 3, "uurrr", {true, true, true, true, false}, 3, 2,
         {1, 2, 3}},
        {"a change after two undos drops the redo steps", 4, "uucr", {true, true, true, false}, 100, 2, {1, 2, 100}},
        {"a change after one undo", 2, "uc", {true, true}, 100, 1, {1, 100}},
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

TEST(UndoHistory, KeepsTheNewest400Steps) {
    History h;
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
    // the next record starts a fresh history whatever was held.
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
