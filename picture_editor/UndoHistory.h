#pragma once
// Picture edit's undo history: deep copies of the drawing, one per step, and the index of the
// step that matches the drawing.
//
// A history starts with the drawing as it stands (a new, opened or saved drawing, or the empty
// drawing of a new window) as step 0, and every change of the drawing is recorded after it is
// made: so the first change can be undone back to the drawing as it was opened. Undo needs at
// least two steps.
//
// The history is bounded twice: at most kMaxUndoSteps steps, and at most a budget of memory
// (kUndoHistoryBytes unless told otherwise) for their points and objects. Past either bound the
// oldest steps go first; the newest step is always kept, also when it alone is larger than the
// budget. Drawings of ordinary size (up to some 40,000 points) keep all 400 steps.
//
// A step never shares points with the drawing or with another step. Points a step holds have
// State 0 (nothing is selected in a step), and points marked erased (State 2) are not copied
// at all: an erase may record its step before or after the redraw that removes the erased
// points, and neither redo nor a later undo ever brings them back.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/model/Point.h"

namespace vantoro {

inline constexpr int32_t kMaxUndoSteps = 400;
inline constexpr size_t kUndoHistoryBytes = size_t{256} << 20;

// The memory a step's points and objects take.
size_t UndoStepBytes(const TDrawing& step);

// The steps, oldest first, and the memory they take together. Read-only but for the
// operations below, so that the count of memory stays true.
class TUndoSteps {
public:
    TUndoSteps() = default;
    TUndoSteps(std::initializer_list<TDrawing> steps);

    size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }
    const TDrawing& operator[](size_t n) const { return steps_[n]; }
    const TDrawing& front() const { return steps_.front(); }
    const TDrawing& back() const { return steps_.back(); }
    std::vector<TDrawing>::const_iterator begin() const { return steps_.begin(); }
    std::vector<TDrawing>::const_iterator end() const { return steps_.end(); }
    size_t Bytes() const { return bytes_; }

    void clear();
    void push_back(TDrawing step);
    // Removes the steps first .. end - 1; both within 0 .. size().
    void erase(size_t first, size_t end);

private:
    std::vector<TDrawing> steps_;
    size_t bytes_ = 0;
};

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

// Starts the history afresh: every step is dropped, `drawing` as it stands becomes step 0 and
// `index` names it.
void StartUndoHistory(TUndoSteps& steps, int32_t& index, const TDrawing& drawing);

// Records `drawing` as the newest step: the steps after `index` (those redo could reach) are
// dropped, the copy is appended and `index` names it; then, while more than kMaxUndoSteps steps
// are held or they take more than `budgetBytes`, the oldest step is removed (never the newest)
// and `index` still names the newest.
void RecordUndoStep(TUndoSteps& steps, int32_t& index, const TDrawing& drawing,
                    size_t budgetBytes = kUndoHistoryBytes);

// One step back: when `index` is at least 1, it goes down by one and `drawing` becomes that
// step. False, with nothing changed, otherwise.
bool UndoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing);

// One step forward: when a step follows `index`, it goes up by one and `drawing` becomes that
// step. False, with nothing changed, otherwise.
bool RedoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing);

}  // namespace vantoro
