// Picture edit's immediate commands on the drawing and its selection.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "picture_editor/commands/SelectionCommands.h"

using namespace vantoro;

namespace {

// Colour and blank come before kind here, unlike the order in which the fields are set. State
// keeps the record's default, which the comparisons below rely on as the unselected state.
TPointRecord P(int32_t x, int32_t y, uint8_t color = 4, uint8_t blank = 0, int32_t kind = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Kind = kind;
    p.Color = color;
    p.Blank = blank;
    return p;
}

// Two objects of three and two points.
TDrawing TwoObjects() {
    // The five colours 2 to 6 are all different, so a list of colours also tells which point is
    // which. Kinds and blank flags vary as well, to show whether a command carries them along.
    return {{P(10, 20, 2, 0, 2), P(30, 40, 3, 1, 0), P(50, 60, 4, 0, 3)}, {P(100, 110, 5), P(120, 130, 6, 1)}};
}

// A selected point is recorded twice, in its State and as a reference {object, point} in the list,
// and both must agree. The result of PointAt is used unchecked, so the references must name
// existing points; tests of stale references fill the list directly.
void Select(TDrawing& drawing, TSelection& selection, std::initializer_list<PointRef> refs) {
    for (PointRef ref : refs) {
        PointAt(drawing, ref)->State = kStateSelected;
        selection.push_back(ref);
    }
}

// Flattens the drawing object by object, so with TwoObjects entries 0 to 2 belong to the first
// object and 3 and 4 to the second.
std::vector<uint8_t> ColoursOf(const TDrawing& drawing) {
    std::vector<uint8_t> colours;
    for (const TDrawObject& object : drawing)
        for (const TPointRecord& p : object) colours.push_back(p.Color);
    return colours;
}

// A document over fields owned by the fixture.
struct Document {
    TDrawing drawing;
    TSelection selection;
    int32_t currentColor = 4;
    int32_t backColor = 0;
    int32_t blankColor = 0;
    bool showPoints = true;
    bool copyObjects = false;
    // The result refers to this Document's fields rather than holding copies: tests see a
    // command's writes in the Document, and a command sees later changes to it. The Document must
    // therefore outlive it. The order in the braces matters, because the three colours share one
    // type and so do the two flags, and a swap would still compile.
    EditorDocument Fields() {
        return {drawing, selection, currentColor, backColor, blankColor, showPoints, copyObjects};
    }
};

}  // namespace

TEST(SelectAll, SelectsEveryPointInDrawingOrderOnce) {
    TDrawing drawing = TwoObjects();
    TSelection selection;
    // Starts with two points selected in reverse order, so merely appending the missing points
    // would give the wrong order, and appending all five would list two of them twice.
    Select(drawing, selection, {{1, 1}, {0, 0}});
    SelectAll(drawing, selection);
    const TSelection expected{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    EXPECT_EQ(selection, expected);
    for (const TDrawObject& object : drawing)
        for (const TPointRecord& p : object) EXPECT_EQ(p.State, kStateSelected);
}

TEST(EraseSelection, RemovesTheSelectedPointsAtOnceAndKeepsTheRest) {
    TDrawing drawing = TwoObjects();
    TSelection selection;
    // Takes the middle point of the first object and the whole of the second, which covers both
    // closing a gap and emptying an object.
    Select(drawing, selection, {{0, 1}, {1, 0}, {1, 1}});
    EXPECT_EQ(EraseSelection(drawing, selection), 3u);
    EXPECT_TRUE(selection.empty());
    // The erased points are gone before anything records the drawing; an emptied object stays.
    ASSERT_EQ(drawing.size(), 2u);
    const TDrawObject first{P(10, 20, 2, 0, 2), P(50, 60, 4, 0, 3)};
    EXPECT_EQ(drawing[0], first);
    EXPECT_TRUE(drawing[1].empty());
}

TEST(EraseSelection, StaleReferencesAndEmptyDrawingsAreSafe) {
    TDrawing drawing = TwoObjects();
    // One reference is past the end of an object, one past the last object, and two have a
    // negative index, one for the object and one for the point.
    TSelection selection{{0, 7}, {5, 0}, {-1, 0}, {1, -2}};
    // No point is erased, yet the selection is cleared, so stale references do not survive the
    // call.
    EXPECT_EQ(EraseSelection(drawing, selection), 0u);
    EXPECT_EQ(drawing, TwoObjects());
    EXPECT_TRUE(selection.empty());

    TDrawing empty;
    EXPECT_EQ(EraseSelection(empty, selection), 0u);
    EXPECT_TRUE(empty.empty());
}

TEST(RemoveErasedPoints, RemovesOnlyErasedPoints) {
    TDrawing drawing = TwoObjects();
    // The function goes by State alone; no selection list is passed in. A selected point is put
    // next to the erased one to show that the two states are kept apart.
    drawing[0][0].State = kStateErased;
    drawing[0][1].State = kStateSelected;
    drawing[1][1].State = kStateErased;
    EXPECT_EQ(RemoveErasedPoints(drawing), 2u);
    ASSERT_EQ(drawing[0].size(), 2u);
    // The point that was at index 1 is now at index 0. References held across this call would name
    // other points, because the indices after an erased point shift down.
    EXPECT_EQ(drawing[0][0].State, kStateSelected);
    EXPECT_EQ(drawing[1].size(), 1u);
}

TEST(MirrorSelection, InPlaceMirrorsOneCoordinateOfTheSelectedPoints) {
    struct Case {
        MirrorAxis axis;
        TPointRecord mirroredFirst;  // point (0, 1), originally (30, 40)
    };
    // A mirrored coordinate is 510 minus the old one. Horizontal changes Y, so 40 becomes 470;
    // Vertical changes X, so 30 becomes 480.
    for (const Case& c : {Case{MirrorAxis::Horizontal, P(30, 470, 3, 1)}, Case{MirrorAxis::Vertical, P(480, 40, 3, 1)}}) {
        TDrawing drawing = TwoObjects();
        TSelection selection;
        Select(drawing, selection, {{0, 1}, {1, 0}});
        MirrorSelection(drawing, selection, c.axis, false);
        TPointRecord expected = c.mirroredFirst;
        // Mirroring in place leaves the point selected, and the record comparison includes State,
        // so the expected point has to be marked too.
        expected.State = kStateSelected;
        EXPECT_EQ(drawing[0][1], expected);
        const TPointRecord& second = drawing[1][0];
        if (c.axis == MirrorAxis::Horizontal) {
            EXPECT_EQ(second.X, 100);
            EXPECT_EQ(second.Y, 400);
        } else {
            EXPECT_EQ(second.X, 410);
            EXPECT_EQ(second.Y, 110);
        }
        // Unselected points stay; the drawing gains no object.
        EXPECT_EQ(drawing[0][0], TwoObjects()[0][0]);
        EXPECT_EQ(drawing.size(), 2u);
        // Mirroring twice gives the drawing back.
        MirrorSelection(drawing, selection, c.axis, false);
        // 510 - (510 - 30) is 30 again. This exact round trip holds for coordinates whose mirror
        // image fits in 32 bits.
        EXPECT_EQ(drawing[0][1].X, 30);
        EXPECT_EQ(drawing[0][1].Y, 40);
    }
}

TEST(MirrorSelection, PointsAtTheEndsOfTheRangeStayInRange) {
    // A scale saturates far-out points at the ends of the 32-bit range; mirroring them, in
    // place or as copies, gives the other end (or the mirrored value) without overflowing.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (bool copies : {false, true}) {
        for (MirrorAxis axis : {MirrorAxis::Vertical, MirrorAxis::Horizontal}) {
            SCOPED_TRACE(std::to_string(copies) + (axis == MirrorAxis::Vertical ? " vertical" : " horizontal"));
            // 510 - kMin would be 2147484158, which is above kMax and is held at kMax. 510 - kMax
            // is -2147483137, which fits and is kept exactly, so the two points cover both
            // outcomes.
            TDrawing drawing{{P(kMin, kMin), P(kMax, kMax)}};
            TSelection selection;
            Select(drawing, selection, {{0, 0}, {0, 1}});
            MirrorSelection(drawing, selection, axis, copies);
            // The last object is the source itself when mirroring in place and the new object when
            // copying, so the same checks serve both.
            const TDrawObject& result = drawing.back();
            ASSERT_EQ(drawing.size(), copies ? 2u : 1u);
            ASSERT_EQ(result.size(), 2u);
            // Vertical mirrors X and keeps Y, Horizontal the reverse; these two pick the matching
            // coordinate so that one set of expectations covers both axes.
            const auto mirrored = [&](const TPointRecord& p) { return axis == MirrorAxis::Vertical ? p.X : p.Y; };
            const auto kept = [&](const TPointRecord& p) { return axis == MirrorAxis::Vertical ? p.Y : p.X; };
            EXPECT_EQ(mirrored(result[0]), kMax);
            EXPECT_EQ(kept(result[0]), kMin);
            EXPECT_EQ(mirrored(result[1]), 510 - kMax);
            EXPECT_EQ(kept(result[1]), kMax);
        }
    }
}

TEST(MirrorSelection, CopiesMakeOneNewObjectPerTouchedObjectAfterAllObjects) {
    TDrawing drawing = TwoObjects();
    drawing.push_back({P(200, 200)});  // untouched third object
    TSelection selection;
    // The references are deliberately out of drawing order, with the second object first, so that
    // copies made in selection order would end up in the wrong places.
    Select(drawing, selection, {{1, 1}, {0, 0}, {0, 2}});
    // Taken after Select, so the comparison with the sources also covers their selected state.
    const TDrawing before = drawing;
    MirrorSelection(drawing, selection, MirrorAxis::Horizontal, true);

    ASSERT_EQ(drawing.size(), 5u);
    // The sources stay as they were, still selected.
    for (size_t o = 0; o < 3; ++o) EXPECT_EQ(drawing[o], before[o]);
    // Copies of the selected points only, in drawing order, unselected, everything else kept.
    const TDrawObject fromFirst{P(10, 490, 2, 0, 2), P(50, 450, 4, 0, 3)};
    // 510 - 130 = 380. The colour 6 and the blank flag come from the source, while State is the
    // default, as a copy starts unselected.
    const TDrawObject fromSecond{P(120, 380, 6, 1)};
    EXPECT_EQ(drawing[3], fromFirst);
    EXPECT_EQ(drawing[4], fromSecond);
    // The selection still names the same points.
    const TSelection expected{{1, 1}, {0, 0}, {0, 2}};
    EXPECT_EQ(selection, expected);
}

TEST(ToggleSelectionBlanking, FlipsZeroToOneAndAnythingElseToZero) {
    // The third point holds 5, which tells a test for zero from flipping a bit: flipping the
    // lowest bit would give 4, not 0.
    TDrawing drawing{{P(0, 0, 1, 0), P(1, 1, 1, 1), P(2, 2, 1, 5), P(3, 3, 1, 0)}};
    TSelection selection;
    Select(drawing, selection, {{0, 0}, {0, 1}, {0, 2}});
    ToggleSelectionBlanking(drawing, selection);
    EXPECT_EQ(drawing[0][0].Blank, 1);
    EXPECT_EQ(drawing[0][1].Blank, 0);
    EXPECT_EQ(drawing[0][2].Blank, 0);
    EXPECT_EQ(drawing[0][3].Blank, 0);  // not selected
}

TEST(ColourSelection, GivesTheLowByteOfTheColour) {
    // The last pair is 263, which does not fit in the colour byte; 263 - 256 leaves 7.
    for (auto [colour, expected] : {std::pair{138, 138}, {0, 0}, {255, 255}, {256 + 7, 7}}) {
        TDrawing drawing = TwoObjects();
        TSelection selection;
        Select(drawing, selection, {{0, 2}, {1, 1}});
        ColourSelection(drawing, selection, colour);
        EXPECT_EQ(ColoursOf(drawing), (std::vector<uint8_t>{2, 3, uint8_t(expected), 5, uint8_t(expected)})) << colour;
    }
}

// The colours run from 2 to 7 in bands of count / 6 points, rounded down. Thirteen points give
// bands of 2: twelve points use up the six colours and the thirteenth starts again at 2. With
// fewer than six points the band length is 0 and the first point already gets 3, so five points
// end on 7.
TEST(RainbowColour, BandsFollowTheSelectionOrder) {
    struct Case {
        size_t count;
        std::vector<uint8_t> colours;
    };
    const Case cases[] = {
        {0, {}},
        {1, {3}},
        {3, {3, 4, 5}},
        {5, {3, 4, 5, 6, 7}},
        {6, {2, 3, 4, 5, 6, 7}},
        {12, {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
        {13, {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 2}},
        // Bands of one point: the count moves on at every point, so the colours go round again.
        {8, {2, 3, 4, 5, 6, 7, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Every point starts with colour 1, which is outside the range 2 to 7, so a point that was
        // skipped shows up in the result.
        TDrawing drawing{TDrawObject(c.count, P(0, 0, 1))};
        TSelection selection;
        // Selected back to front: the bands follow the selection, not the drawing.
        for (size_t i = c.count; i-- > 0;) Select(drawing, selection, {{0, static_cast<int32_t>(i)}});
        RainbowColour(drawing, selection);
        std::vector<uint8_t> got;
        // Read back through the selection, so the list is in band order although the points were
        // selected from the last to the first.
        for (const PointRef& ref : selection) got.push_back(PointAt(drawing, ref)->Color);
        EXPECT_EQ(got, c.colours);
    }
}

TEST(ImmediateCommands, TableNamesEveryCommandOnceWithItsControls) {
    EXPECT_EQ(ImmediateCommandTable().size(), 11u);
    for (const CommandEntry& entry : ImmediateCommandTable()) {
        // Addresses are compared, so the lookup must return the table's own entry. If two entries
        // shared a button or menu item, one of them would get the other's address and fail.
        EXPECT_EQ(FindCommandByButton(entry.Button), &entry) << entry.Button;
        EXPECT_EQ(FindCommandByMenuItem(entry.MenuItem), &entry) << entry.MenuItem;
        EXPECT_EQ(&CommandEntryOf(entry.Command), &entry);
    }
    EXPECT_EQ(CommandEntryOf(ImmediateCommand::HorizontalMirror).Handler, "suitempBitBtn17Click");
    // A name that is not in the table gives a null pointer, which callers have to check before
    // using the entry.
    EXPECT_EQ(FindCommandByButton("BitBtn27"), nullptr);
}

// The undo rule and message of every command, with something selected and with nothing.
TEST(ImmediateCommands, UndoRulesAndMessages) {
    struct Case {
        ImmediateCommand command;
        // The two undo flags differ for the mirrors and the two selection colourings, which record
        // a step only if something is selected. Erase and SelectionBlanking record one either way.
        bool undoWithSelection;
        bool undoWithout;
        UndoTiming timing;
        // The texts are compared character for character, so changing a message means changing its
        // row here.
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {ImmediateCommand::SelectAll, false, false, UndoTiming::AfterRedraw, nullptr},
        {ImmediateCommand::CancelSelection, false, false, UndoTiming::AfterRedraw, "UnSelect cancle selected(Esc)"},
        {ImmediateCommand::Erase, true, true, UndoTiming::BeforeRedraw, "E Erase, delete objects success!"},
        {ImmediateCommand::HorizontalMirror, true, false, UndoTiming::AfterRedraw, nullptr},
        {ImmediateCommand::VerticalMirror, true, false, UndoTiming::AfterRedraw, nullptr},
        {ImmediateCommand::SelectionBlanking, true, true, UndoTiming::AfterRedraw,
         "AreaSetBlanking the blanking status of selected objects have been changed..."},
        {ImmediateCommand::SelectionColour, true, false, UndoTiming::AfterRedraw, nullptr},
        {ImmediateCommand::Rainbow, true, false, UndoTiming::AfterRedraw, nullptr},
        {ImmediateCommand::BackgroundColour, false, false, UndoTiming::AfterRedraw,
         "refresh background success! the current background color index 138"},
        {ImmediateCommand::BlankingColour, false, false, UndoTiming::AfterRedraw,
         "refresh blankink success! the current blankink color index 138"},
        {ImmediateCommand::ShowPoints, false, false, UndoTiming::AfterRedraw, nullptr},
    };
    for (const Case& c : cases) {
        for (bool withSelection : {true, false}) {
            SCOPED_TRACE(std::string(CommandEntryOf(c.command).Button) + (withSelection ? " selected" : " empty"));
            // A new Document for each run keeps one command's edits and selection out of the next.
            Document doc;
            doc.drawing = TwoObjects();
            // The two colour commands put this index into their messages, which is where the 138
            // in the expected texts comes from.
            doc.currentColor = 138;
            if (withSelection) Select(doc.drawing, doc.selection, {{0, 1}, {1, 0}});
            EditorDocument fields = doc.Fields();
            const CommandOutcome outcome = RunImmediateCommand(c.command, fields);
            EXPECT_EQ(outcome.RecordUndo, withSelection ? c.undoWithSelection : c.undoWithout);
            // Timing is compared even when no undo step is asked for, so a command has to fill it
            // in regardless.
            EXPECT_EQ(outcome.Timing, c.timing);
            EXPECT_EQ(outcome.HasMessage, c.message != nullptr);
            if (c.message) {
                EXPECT_EQ(outcome.Message, c.message);
            }
        }
    }
}

TEST(ImmediateCommands, SelectAllRecordsNoUndoButAMirrorOfItsSelectionDoes) {
    Document doc;
    doc.drawing = TwoObjects();
    // One set of fields serves both commands, so the mirror works on the selection that SelectAll
    // has just made.
    EditorDocument fields = doc.Fields();
    EXPECT_FALSE(RunImmediateCommand(ImmediateCommand::SelectAll, fields).RecordUndo);
    EXPECT_EQ(doc.selection.size(), 5u);
    EXPECT_TRUE(RunImmediateCommand(ImmediateCommand::VerticalMirror, fields).RecordUndo);
    // Vertical mirrors X: 510 - 120 = 390.
    EXPECT_EQ(doc.drawing[1][1].X, 390);
}

TEST(ImmediateCommands, ColoursShowPointsAndCopyFlagReachTheDocument) {
    Document doc;
    doc.currentColor = 9;
    EditorDocument fields = doc.Fields();
    RunImmediateCommand(ImmediateCommand::BackgroundColour, fields);
    EXPECT_EQ(doc.backColor, 9);
    EXPECT_EQ(doc.blankColor, 0);
    // Changed after Fields() was called, and the next command has to see the new value.
    doc.currentColor = 11;
    EXPECT_EQ(RunImmediateCommand(ImmediateCommand::BlankingColour, fields).Message,
              "refresh blankink success! the current blankink color index 11");
    EXPECT_EQ(doc.blankColor, 11);
    EXPECT_EQ(doc.backColor, 9);
    // Each run flips the flag, so two runs bring it back to where it started.
    RunImmediateCommand(ImmediateCommand::ShowPoints, fields);
    EXPECT_FALSE(doc.showPoints);
    RunImmediateCommand(ImmediateCommand::ShowPoints, fields);
    EXPECT_TRUE(doc.showPoints);

    // The mirrors read the copy flag of the document.
    doc.drawing = TwoObjects();
    Select(doc.drawing, doc.selection, {{0, 0}});
    doc.copyObjects = true;
    // The copy of (10, 20) goes to 510 - 20 = 490 in a third object of its own.
    RunImmediateCommand(ImmediateCommand::HorizontalMirror, fields);
    ASSERT_EQ(doc.drawing.size(), 3u);
    EXPECT_EQ(doc.drawing[2], (TDrawObject{P(10, 490, 2, 0, 2)}));
}

TEST(ImmediateCommands, EveryCommandIsSafeOnAnEmptyDrawingAndOnStaleReferences) {
    for (const CommandEntry& entry : ImmediateCommandTable()) {
        SCOPED_TRACE(std::string(entry.Button));
        for (bool copies : {false, true}) {
            Document empty;
            empty.copyObjects = copies;
            EditorDocument fields = empty.Fields();
            RunImmediateCommand(entry.Command, fields);
            // Whatever the command, an empty drawing must not gain an object, not even from a
            // mirror with the copy flag set.
            EXPECT_TRUE(empty.drawing.empty());
            EXPECT_TRUE(empty.selection.empty());

            // References left over from a drawing that has since shrunk name no point.
            Document stale;
            stale.copyObjects = copies;
            stale.drawing = {{P(1, 2)}};
            // The list is filled directly because Select would use the missing points. The first
            // reference is past the end of an existing object, the second names an object that is
            // not there.
            stale.selection = {{0, 3}, {2, 0}};
            EditorDocument staleFields = stale.Fields();
            RunImmediateCommand(entry.Command, staleFields);
            // A stale reference must not make a copying mirror append an object. State is left out
            // of the checks because SelectAll rightly changes it on the one real point.
            ASSERT_EQ(stale.drawing.size(), 1u);
            ASSERT_EQ(stale.drawing[0].size(), 1u);
            EXPECT_EQ(stale.drawing[0][0].X, 1);
            EXPECT_EQ(stale.drawing[0][0].Y, 2);
        }
    }
}
