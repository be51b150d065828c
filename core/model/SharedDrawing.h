#pragma once
// A frame held once and read by every segment row that names it. The picture is never changed
// after it is made, so rows, play lists and the worker that plays them may all hold the same
// one: copying a SharedDrawing shares the frame, and memory grows with the distinct frames,
// not with the rows. The default is the empty picture.
#include <memory>
#include <utility>

#include "core/model/Point.h"

namespace vantoro {

class SharedDrawing {
public:
    SharedDrawing() = default;
    // Takes `drawing` as the shared frame (an empty drawing is held as the empty picture).
    explicit SharedDrawing(TDrawing drawing)
        : drawing_(drawing.empty() ? nullptr : std::make_shared<const TDrawing>(std::move(drawing))) {}

    const TDrawing& operator*() const { return drawing_ ? *drawing_ : EmptyDrawing(); }
    const TDrawing* operator->() const { return &**this; }

    // How many holders share this frame (0 for the empty picture).
    long UseCount() const { return drawing_.use_count(); }

private:
    static const TDrawing& EmptyDrawing() {
        static const TDrawing empty;
        return empty;
    }

    std::shared_ptr<const TDrawing> drawing_;
};

}  // namespace vantoro
