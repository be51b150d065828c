#pragma once
// Picture edit's undo history: deep copies of the drawing, one per recorded change, and the
// index of the step that matches the drawing.
//
// Every change of the drawing is recorded after it is made, so the state before the first
// recorded change is not reachable: right after a new drawing, an open or a save the history
// is empty (index -1), the first change gives step 0, and undo needs at least two steps.
// At most kMaxUndoSteps steps are held; the oldest goes first.
//
// A step never shares points with the drawing or with another step. Points a step holds have
// State 0 (nothing is selected in a step), and points marked erased (State 2) are not copied
// at all: an erase may record its step before or after the redraw that removes the erased
// points, and neither redo nor a later undo ever brings them back.
#include <cstdint>
#include <vector>

#include "core/model/Point.h"

namespace vantoro {

inline constexpr int32_t kMaxUndoSteps = 400;

using TUndoSteps = std::vector<TDrawing>;

// The copy of `drawing` a step holds: every object (also one left without points), every point
// not marked erased with X, Y, Kind, Color and Blank copied and State 0.
TDrawing UndoStepCopy(const TDrawing& drawing);

// Appends the step copy of `drawing`.
void CopyDrawingToUndo(TUndoSteps& steps, const TDrawing& drawing);

// Replaces `drawing` by a copy of step `n`; false (nothing changed) when there is no step n.
bool RestoreUndoStep(const TUndoSteps& steps, int32_t n, TDrawing& drawing);

// Removes step `n`; nothing happens when there is no step n.
void FreeUndoStep(TUndoSteps& steps, int32_t n);

// Removes the steps from `first` up to `end` - 1, `end` cut to the number of steps; nothing
// happens when `first` is not below the number of steps. A negative `first` counts as 0.
void DropUndoSteps(TUndoSteps& steps, int32_t first, int32_t end);

// Records `drawing` as the newest step: the steps after `index` (those redo could reach) are
// dropped, the copy is appended and `index` names it; beyond kMaxUndoSteps the oldest step is
// removed and `index` still names the newest.
void RecordUndoStep(TUndoSteps& steps, int32_t& index, const TDrawing& drawing);

// One step back: when `index` is at least 1, it goes down by one and `drawing` becomes that
// step. False, with nothing changed, otherwise.
bool UndoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing);

// One step forward: when a step follows `index`, it goes up by one and `drawing` becomes that
// step. False, with nothing changed, otherwise.
bool RedoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing);

}  // namespace vantoro
