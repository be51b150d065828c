#include "picture_editor/UndoHistory.h"

#include <algorithm>

namespace vantoro {

TDrawing UndoStepCopy(const TDrawing& drawing) {
    TDrawing copy;
    copy.reserve(drawing.size());
    for (const TDrawObject& object : drawing) {
        TDrawObject& to = copy.emplace_back();
        to.reserve(object.size());
        for (const TPointRecord& p : object) {
            if (p.State == kStateErased) continue;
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
    drawing = steps[static_cast<size_t>(n)];
    return true;
}

void FreeUndoStep(TUndoSteps& steps, int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= steps.size()) return;
    steps.erase(steps.begin() + n);
}

void DropUndoSteps(TUndoSteps& steps, int32_t first, int32_t end) {
    const int32_t count = static_cast<int32_t>(steps.size());
    first = std::max(first, 0);
    if (first >= count) return;
    end = std::min(end, count);
    if (end <= first) return;
    steps.erase(steps.begin() + first, steps.begin() + end);
}

void RecordUndoStep(TUndoSteps& steps, int32_t& index, const TDrawing& drawing) {
    DropUndoSteps(steps, index + 1, static_cast<int32_t>(steps.size()));
    CopyDrawingToUndo(steps, drawing);
    // The newest step is the current one, also when `index` had been set out of step with
    // the list by a window that replaced the drawing.
    index = static_cast<int32_t>(steps.size()) - 1;
    if (steps.size() > static_cast<size_t>(kMaxUndoSteps)) {
        FreeUndoStep(steps, 0);
        --index;
    }
}

bool UndoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing) {
    if (index < 1 || static_cast<size_t>(index - 1) >= steps.size()) return false;
    --index;
    return RestoreUndoStep(steps, index, drawing);
}

bool RedoStep(const TUndoSteps& steps, int32_t& index, TDrawing& drawing) {
    if (index + 1 < 0 || static_cast<size_t>(index + 1) >= steps.size()) return false;
    ++index;
    return RestoreUndoStep(steps, index, drawing);
}

}  // namespace vantoro
