#pragma once
// Picture edit's immediate commands: they act at once on the drawing and its selection
// (select all, cancel the selection, erase, the two mirrors, blanking, colour and rainbow of
// the selection) or on the editor's colours and point marks. None of them changes the tool.
//
// Each command is one function on the document. What the window does after it (record an undo
// step, before or after the redraw, and which message it shows) is data in the command table,
// so that the window only follows it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/model/Point.h"
#include "picture_editor/Selection.h"

namespace vantoro {

// The canvas runs 0..510 on both axes; 510 - v mirrors about its centre line.
inline constexpr int32_t kCanvasMirrorSum = 510;

enum class MirrorAxis {
    Horizontal,  // about the horizontal centre line: Y becomes 510 - Y
    Vertical,    // about the vertical centre line: X becomes 510 - X
};

// Empties the selection, then selects every point of every object in drawing order.
void SelectAll(TDrawing& drawing, TSelection& selection);

// Removes, for good, every point with State 2 (erased) from every object. Objects left without
// points stay in the drawing. Returns how many points went.
size_t RemoveErasedPoints(TDrawing& drawing);

// Erases the selected points: they are marked erased, the selection is emptied and the points
// are removed from their objects at once, so that the undo step recorded next no longer holds
// them. Returns how many points went.
size_t EraseSelection(TDrawing& drawing, TSelection& selection);

// Mirrors the selection. Without copies, each selected point's coordinate v becomes 510 - v
// (kept within 32 bits: the lowest value mirrors to the highest).
// With copies, every object holding selected points (State 1) gets one new object made of
// mirrored copies of those points (State 0), appended after all existing objects in the order
// of their sources; the selected points stay as they were, still selected.
void MirrorSelection(TDrawing& drawing, const TSelection& selection, MirrorAxis axis, bool copyObjects);

// Flips the blanking of every selected point: 0 becomes 1, anything else 0.
void ToggleSelectionBlanking(TDrawing& drawing, const TSelection& selection);

// Gives every selected point the colour's palette index (its low 8 bits).
void ColourSelection(TDrawing& drawing, const TSelection& selection, int32_t colour);

// Colours the selection, in selection order, in six bands of n / 6 points: red (2), yellow,
// green, cyan, blue, magenta (7); the n mod 6 points left over at the end are red. Fewer than
// six points get 3, 4, 5, 6, 7 in turn.
void RainbowColour(TDrawing& drawing, const TSelection& selection);

// --- The command table -----------------------------------------------------------------

enum class ImmediateCommand {
    SelectAll,
    CancelSelection,
    Erase,
    HorizontalMirror,
    VerticalMirror,
    SelectionBlanking,
    SelectionColour,
    Rainbow,
    BackgroundColour,
    BlankingColour,
    ShowPoints,
};

// When a command records an undo step.
enum class UndoRule {
    None,
    Always,                 // even with nothing selected
    WhenSelectionNotEmpty,  // judged after the command ran
};

enum class UndoTiming { BeforeRedraw, AfterRedraw };

struct CommandEntry {
    ImmediateCommand Command;
    std::string_view Button;  // object name and caption of the button
    std::string_view ButtonCaption;
    std::string_view Handler;  // the button's click handler
    std::string_view MenuItem;  // object name and caption of the menu item
    std::string_view MenuCaption;
    UndoRule Undo;
    UndoTiming Timing;
    std::string_view Message;  // empty: the message line is left alone
    bool MessageEndsWithIndex;  // the colour index set by the command follows the text
};

std::span<const CommandEntry> ImmediateCommandTable();
const CommandEntry& CommandEntryOf(ImmediateCommand command);
const CommandEntry* FindCommandByButton(std::string_view button);
const CommandEntry* FindCommandByMenuItem(std::string_view menuItem);

// The window's fields that the commands read and change.
struct EditorDocument {
    TDrawing& Drawing;
    TSelection& Selection;
    int32_t& CurrentColor;
    int32_t& BackColorIndex;
    int32_t& BlankColorIndex;
    bool& ShowPoints;
    bool& CopyObjects;
};

// What the window does once the command has changed the document: it redraws the canvas
// always, records an undo step when RecordUndo says so (before or after the redraw), and shows
// Message when HasMessage.
struct CommandOutcome {
    bool RecordUndo = false;
    UndoTiming Timing = UndoTiming::AfterRedraw;
    bool HasMessage = false;
    std::string Message;
};

CommandOutcome RunImmediateCommand(ImmediateCommand command, EditorDocument& document);

}  // namespace vantoro
