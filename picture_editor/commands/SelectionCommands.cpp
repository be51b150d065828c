/*
 * Carries out the immediate commands on the drawing and its selection, and tells the window what
 * to do afterwards. RunImmediateCommand calls one of the functions above it, then reads the
 * command's table row to fill in the undo and message fields of the outcome. A selection is held
 * twice, as State in the points and as a list of point references, and both have to agree:
 * mirroring with copies goes by State, the other edits by the list. References for which PointAt
 * gives no point are skipped.
 */
#include "picture_editor/commands/SelectionCommands.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace vantoro {

void SelectAll(TDrawing& drawing, TSelection& selection) {
    // The old list can go without resetting any State, since the loop below marks every point
    // selected anyway.
    selection.clear();
    // The points are counted first so that the list is allocated once, even for a large drawing.
    size_t total = 0;
    for (const TDrawObject& object : drawing) total += object.size();
    selection.reserve(total);
    for (size_t o = 0; o < drawing.size(); ++o) {
        TDrawObject& object = drawing[o];
        for (size_t p = 0; p < object.size(); ++p) {
            object[p].State = kStateSelected;
            selection.push_back({static_cast<int32_t>(o), static_cast<int32_t>(p)});
        }
    }
}

// The points that stay keep their order but move down to fill the gaps, so point indices taken
// before this call may name other points afterwards. Object indices still hold, because emptied
// objects are not removed.
size_t RemoveErasedPoints(TDrawing& drawing) {
    size_t removed = 0;
    for (TDrawObject& object : drawing)
        removed += std::erase_if(object, [](const TPointRecord& p) { return p.State == kStateErased; });
    return removed;
}

// Marks first and removes afterwards, because removing at once would shift the indices still to
// come: with points 1 and 3 selected, taking out 1 would turn 3 into 2. The count returned also
// includes points that were already marked erased before the call.
size_t EraseSelection(TDrawing& drawing, TSelection& selection) {
    for (const PointRef& ref : selection)
        if (TPointRecord* point = PointAt(drawing, ref)) point->State = kStateErased;
    // The indices of the selection die with the points they name.
    selection.clear();
    return RemoveErasedPoints(drawing);
}

namespace {

// The axis names the mirror line, so the coordinate that changes is the one across it. The result
// refers into `point`, which lets Mirror change it in place.
int32_t& Coordinate(TPointRecord& point, MirrorAxis axis) {
    return axis == MirrorAxis::Horizontal ? point.Y : point.X;
}

// 510 - v, kept within 32 bits: a point that a scale has sent to the far end of the range
// mirrors to the other far end instead of overflowing.
void Mirror(int32_t& v) {
    // Computed in 64 bits because 510 - (-2147483648) is 2147484158, above the 32-bit maximum of
    // 2147483647. Only the upper end needs a limit: the largest v gives -2147483137, which fits.
    const int64_t mirrored = int64_t{kCanvasMirrorSum} - v;
    v = static_cast<int32_t>(std::min<int64_t>(mirrored, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void MirrorSelection(TDrawing& drawing, const TSelection& selection, MirrorAxis axis, bool copyObjects) {
    if (!copyObjects) {
        // Each point must be listed once; a second reference to it would mirror it back.
        for (const PointRef& ref : selection)
            if (TPointRecord* point = PointAt(drawing, ref)) Mirror(Coordinate(*point, axis));
        return;
    }
    // Collected apart because growing `drawing` inside the loop over it would invalidate the
    // loop's iterators.
    TDrawing copies;
    for (const TDrawObject& object : drawing) {
        TDrawObject* target = nullptr;
        for (const TPointRecord& point : object) {
            if (point.State != kStateSelected) continue;
            // The new object is made at the first selected point, so an object without any adds no
            // empty copy. The pointer is used only until the next source object, as a later
            // emplace_back may move the copies.
            if (!target) target = &copies.emplace_back();
            TPointRecord copy = point;
            copy.State = kStateNormal;
            Mirror(Coordinate(copy, axis));
            target->push_back(copy);
        }
    }
    // Appended after the walk, so the selection's indices stay valid.
    drawing.reserve(drawing.size() + copies.size());
    for (TDrawObject& object : copies) drawing.push_back(std::move(object));
}

// As with mirroring in place, a point listed twice would be flipped back to its old value.
void ToggleSelectionBlanking(TDrawing& drawing, const TSelection& selection) {
    for (const PointRef& ref : selection)
        if (TPointRecord* point = PointAt(drawing, ref)) point->Blank = point->Blank == 0 ? 1 : 0;
}

void ColourSelection(TDrawing& drawing, const TSelection& selection, int32_t colour) {
    // Masked before narrowing, so that a colour beyond 255 wraps: 260 gives index 4.
    const auto index = static_cast<uint8_t>(colour & 0xFF);
    for (const PointRef& ref : selection)
        if (TPointRecord* point = PointAt(drawing, ref)) point->Color = index;
}

// The colour moves on by one each time i reaches the next multiple of the band size, and wraps
// from 7 to 2. With 14 points the band is 2: points 0 and 1 get colour 2, points 2 and 3 get 3,
// and so on up to 10 and 11 with 7; points 12 and 13 get 2 again. With 8 points the band is 1,
// giving 2 to 7 and then 2 and 3.
void RainbowColour(TDrawing& drawing, const TSelection& selection) {
    constexpr uint8_t kFirst = 2;  // red
    constexpr uint8_t kLast = 7;   // magenta
    const size_t band = selection.size() / 6;
    uint8_t colour = kFirst;
    size_t bandNumber = 1;
    for (size_t i = 0; i < selection.size(); ++i) {
        // With fewer than six points the band is 0 and this holds at every point, the first
        // included, so the colours start at 3.
        if (i >= band * bandNumber) {
            ++bandNumber;
            colour = colour == kLast ? kFirst : static_cast<uint8_t>(colour + 1);
        }
        // A reference without a point still uses up its place in the band.
        if (TPointRecord* point = PointAt(drawing, selection[i])) point->Color = colour;
    }
}

// --- The command table -----------------------------------------------------------------

namespace {

// Erase needs UndoRule::Always: it empties the selection, so a rule that looks at the selection
// afterwards would never record it. The two messages that end with an index keep a trailing space
// for the number.
constexpr std::array<CommandEntry, 11> kCommands{{
    {ImmediateCommand::SelectAll, "suiButton28", "SelectAll", "suiButton28Click", "A3", "Select &All",
     UndoRule::None, UndoTiming::AfterRedraw, "", false},
    {ImmediateCommand::CancelSelection, "suiButton24", "UnSelectAll", "suiButton24Click", "Q1",
     "&Cancel Select", UndoRule::None, UndoTiming::AfterRedraw, "UnSelect cancle selected(Esc)", false},
    {ImmediateCommand::Erase, "BitBtn14", "Erase", "BitBtn14Click", "N21", "Erase(&delete Selected)",
     UndoRule::Always, UndoTiming::BeforeRedraw, "E Erase, delete objects success!", false},
    {ImmediateCommand::HorizontalMirror, "BitBtn17", "H Mirror", "suitempBitBtn17Click", "N19",
     "&Horiznotal mirror", UndoRule::WhenSelectionNotEmpty, UndoTiming::AfterRedraw, "", false},
    {ImmediateCommand::VerticalMirror, "BitBtn18", "V Mirror", "suitempBitBtn18Click", "V1",
     "&Vertical mirror", UndoRule::WhenSelectionNotEmpty, UndoTiming::AfterRedraw, "", false},
    {ImmediateCommand::SelectionBlanking, "suiButton25", "Blank O", "suiButton25Click", "N27",
     "Blan&king(for selected)", UndoRule::Always, UndoTiming::AfterRedraw,
     "AreaSetBlanking the blanking status of selected objects have been changed...", false},
    {ImmediateCommand::SelectionColour, "BitBtn29", "Ch O", "BitBtn29Click", "N25",
     "Change c&olor(for selected)", UndoRule::WhenSelectionNotEmpty, UndoTiming::AfterRedraw, "", false},
    {ImmediateCommand::Rainbow, "suiButton34", "Rainbow", "suiButton34Click", "R3",
     "&Rainbow color(for Selected)", UndoRule::WhenSelectionNotEmpty, UndoTiming::AfterRedraw, "", false},
    {ImmediateCommand::BackgroundColour, "suiButton26", "Set Backcolor", "suiButton26Click", "N29",
     "set to Bac&kground color", UndoRule::None, UndoTiming::AfterRedraw,
     "refresh background success! the current background color index ", true},
    {ImmediateCommand::BlankingColour, "suiButton27", "Set Blankcolor", "suiButton27Click", "N30",
     "Set to Blank&ing color", UndoRule::None, UndoTiming::AfterRedraw,
     "refresh blankink success! the current blankink color index ", true},
    {ImmediateCommand::ShowPoints, "suiButton20", "Visible P", "suiButton20Click", "N10", "&Visible Point",
     UndoRule::None, UndoTiming::AfterRedraw, "", false},
}};

}  // namespace

std::span<const CommandEntry> ImmediateCommandTable() { return kCommands; }

// Returns a reference, so there has to be some row to fall back on. A new command must get its own
// row, or it would take the undo rule and message of SelectAll.
const CommandEntry& CommandEntryOf(ImmediateCommand command) {
    for (const CommandEntry& entry : kCommands)
        if (entry.Command == command) return entry;
    return kCommands.front();  // every command has its row
}

// Matches the exact object name, not the caption; the pointer refers to the constant table and is
// nullptr when no row fits.
const CommandEntry* FindCommandByButton(std::string_view button) {
    for (const CommandEntry& entry : kCommands)
        if (entry.Button == button) return &entry;
    return nullptr;
}

// The same search by the menu item's object name: "N21" finds Erase.
const CommandEntry* FindCommandByMenuItem(std::string_view menuItem) {
    for (const CommandEntry& entry : kCommands)
        if (entry.MenuItem == menuItem) return &entry;
    return nullptr;
}

CommandOutcome RunImmediateCommand(ImmediateCommand command, EditorDocument& document) {
    // EditorDocument holds references, so these names reach the window's own drawing and
    // selection, and changes show there at once.
    TDrawing& drawing = document.Drawing;
    TSelection& selection = document.Selection;
    // Set only by the two commands whose message ends with a colour index; for the others it is
    // not shown.
    int32_t messageIndex = 0;
    switch (command) {
        case ImmediateCommand::SelectAll: SelectAll(drawing, selection); break;
        case ImmediateCommand::CancelSelection: ReleaseSelection(drawing, selection); break;
        case ImmediateCommand::Erase: EraseSelection(drawing, selection); break;
        case ImmediateCommand::HorizontalMirror:
            // With CopyObjects set, the originals stay selected, so the undo rule below still sees
            // a selection and the copies are recorded.
            MirrorSelection(drawing, selection, MirrorAxis::Horizontal, document.CopyObjects);
            break;
        case ImmediateCommand::VerticalMirror:
            MirrorSelection(drawing, selection, MirrorAxis::Vertical, document.CopyObjects);
            break;
        case ImmediateCommand::SelectionBlanking: ToggleSelectionBlanking(drawing, selection); break;
        case ImmediateCommand::SelectionColour: ColourSelection(drawing, selection, document.CurrentColor); break;
        case ImmediateCommand::Rainbow: RainbowColour(drawing, selection); break;
        case ImmediateCommand::BackgroundColour:
            document.BackColorIndex = document.CurrentColor;
            messageIndex = document.BackColorIndex;
            break;
        case ImmediateCommand::BlankingColour:
            document.BlankColorIndex = document.CurrentColor;
            messageIndex = document.BlankColorIndex;
            break;
        case ImmediateCommand::ShowPoints: document.ShowPoints = !document.ShowPoints; break;
    }

    // Read after the command has run, because the undo rule depends on the selection it leaves
    // behind.
    const CommandEntry& entry = CommandEntryOf(command);
    CommandOutcome outcome;
    outcome.Timing = entry.Timing;
    switch (entry.Undo) {
        case UndoRule::None: outcome.RecordUndo = false; break;
        case UndoRule::Always: outcome.RecordUndo = true; break;
        // A mirror or colour change with nothing selected changed no point, so it adds no step.
        case UndoRule::WhenSelectionNotEmpty: outcome.RecordUndo = !selection.empty(); break;
    }
    if (!entry.Message.empty()) {
        outcome.HasMessage = true;
        outcome.Message = std::string(entry.Message);
        if (entry.MessageEndsWithIndex) outcome.Message += std::to_string(messageIndex);
    }
    return outcome;
}

}  // namespace vantoro
