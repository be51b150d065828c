/*
 * Keeps the history as a list of whole-drawing copies, together with a running count of the memory
 * they take. Drawings enter through UndoStepCopy and leave through RestoreUndoStep, so a step is
 * never edited in place. StartUndoHistory has to run first to give step 0; after that
 * RecordUndoStep adds a step after each change, while UndoStep and RedoStep only move the caller's
 * index and copy a step back.
 */
#include "picture_editor/UndoHistory.h"

#include <algorithm>

namespace vantoro {

// Counts capacity, not size, because reserved room takes memory too. The same sum is added in
// push_back and taken off in erase, so a stored step must keep its capacity.
size_t UndoStepBytes(const TDrawing& step) {
    size_t bytes = step.capacity() * sizeof(TDrawObject);
    for (const TDrawObject& object : step) bytes += object.capacity() * sizeof(TPointRecord);
    return bytes;
}

TUndoSteps::TUndoSteps(std::initializer_list<TDrawing> steps) {
    for (const TDrawing& step : steps) push_back(step);
}

void TUndoSteps::clear() {
    steps_.clear();
    bytes_ = 0;
}

void TUndoSteps::push_back(TDrawing step) {
    // Counted before the move, which leaves `step` without its points.
    bytes_ += UndoStepBytes(step);
    steps_.push_back(std::move(step));
}

void TUndoSteps::erase(size_t first, size_t end) {
    // The steps are measured while they still exist; after the erase their sizes could not be
    // known.
    for (size_t n = first; n < end; ++n) bytes_ -= UndoStepBytes(steps_[n]);
    const auto at = [this](size_t n) { return steps_.begin() + static_cast<std::ptrdiff_t>(n); };
    steps_.erase(at(first), at(end));
}

TDrawing UndoStepCopy(const TDrawing& drawing) {
    TDrawing copy;
    copy.reserve(drawing.size());
    for (const TDrawObject& object : drawing) {
        TDrawObject& to = copy.emplace_back();
        // Exactly the points kept, so that the step holds no unused room.
        const auto kept = std::count_if(object.begin(), object.end(),
                                        [](const TPointRecord& p) { return p.State != kStateErased; });
        to.reserve(static_cast<size_t>(kept));
        for (const TPointRecord& p : object) {
            if (p.State == kStateErased) continue;
            // Changed on a copy, so the drawing keeps its own selection: points with State 0, 1
            // and 2 give two points in the step, both with State 0.
            TPointRecord q = p;
            q.State = kStateNormal;
            to.push_back(q);
        }
    }
    return copy;
}

void CopyDrawingToUndo(TUndoSteps& steps, const TDrawing& drawing) { steps.push_back(UndoStepCopy(drawing)); }

bool RestoreUndoStep(const TUndoSteps& steps, int32_t n, TDrawing& drawing) {
    if (n < 0 || static_cast<size_t>(n) >= steps.size()) return false;
    // Only the drawing is replaced. A selection made earlier still names points of the old one.
    drawing = steps[static_cast<size_t>(n)];
    return true;
}

// Later steps move down by one and no index is adjusted here; that is left to the caller.
void FreeUndoStep(TUndoSteps& steps, int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= steps.size()) return;
    steps.erase(static_cast<size_t>(n), static_cast<size_t>(n) + 1);
}

// With 5 steps, first 3 and end 9 remove steps 3 and 4.
void DropUndoSteps(TUndoSteps& steps, int32_t first, int32_t end) {
    const int32_t count = static_cast<int32_t>(steps.size());
    first = std::max(first, 0);
    if (first >= count) return;
    end = std::min(end, count);
    if (end <= first) return;
    steps.erase(static_cast<size_t>(first), static_cast<size_t>(end));
}

void StartUndoHistory(TUndoSteps& steps, int32_t& index, const TDrawing& drawing) {
    steps.clear();
    CopyDrawingToUndo(steps, drawing);
    index = 0;
}

void RecordUndoStep(TUndoSteps& steps, int32_t& index, const TDrawing& drawing, size_t budgetBytes) {
    // With steps 0..4 and index 2, steps 3 and 4 go and the new copy becomes step 3.
    DropUndoSteps(steps, index + 1, static_cast<int32_t>(steps.size()));
    CopyDrawingToUndo(steps, drawing);
    // The newest step is the current one, also when `index` had been set out of step with
    // the list by a window that replaced the drawing.
    index = static_cast<int32_t>(steps.size()) - 1;
    // The oldest steps go while there are too many or they hold too much memory.
    size_t drop = 0;
    // A local count lets the loop find how many steps must go, so that the list is shifted once
    // and not for each step.
    size_t bytes = steps.Bytes();
    // The first test keeps the newest step, whatever its size.
    while (drop + 1 < steps.size() &&
           (steps.size() - drop > static_cast<size_t>(kMaxUndoSteps) || bytes > budgetBytes)) {
        bytes -= UndoStepBytes(steps[drop]);
        ++drop;
    }
    if (drop == 0) return;
    steps.erase(0, drop);
    // The remaining steps moved down by `drop`: recording a 401st step gives index 400, drops one
    // and ends at 399.
    index -= static_cast<int32_t>(drop);
}

bool UndoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing) {
    // Tested before `index` changes, so the restore below finds its step and a refusal leaves both
    // untouched.
    if (index < 1 || static_cast<size_t>(index - 1) >= steps.size()) return false;
    --index;
    return RestoreUndoStep(steps, index, drawing);
}

bool RedoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing) {
    // At the newest step index + 1 equals size() and the call is refused; an index of -1 would go
    // to step 0.
    if (index + 1 < 0 || static_cast<size_t>(index + 1) >= steps.size()) return false;
    ++index;
    return RestoreUndoStep(steps, index, drawing);
}

}  // namespace vantoro
