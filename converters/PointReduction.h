#pragma once
// The ILD to ilf dialog's logic: copies of frames, point reduction by a minimum distance, and
// the pages of twenty thumbnails.
#include <cstddef>

#include "core/model/Point.h"

namespace vantoro {

// A copy of the frame whose points all have State 0.
TDrawing CopyFrame(const TDrawing& frame);

// The object thinned to the points lying more than `distance` from their predecessor in the
// source (whether that one was kept or not); the first point is always kept, an empty object
// stays empty. Kept points are copied with State 0.
TDrawObject ReduceObject(const TDrawObject& object, int distance);
// Every object of the frame reduced, in order: the result has the same objects as the source.
TDrawing ReduceFrame(const TDrawing& frame, int distance);

inline constexpr int kIlfPageSlots = 20;

// The index of the last page for `frames` frames: 0 for none (never negative).
int IlfLastPage(size_t frames);
// `page` brought into 0..lastPage.
int ClampIlfPage(int page, int lastPage);

}  // namespace vantoro
