#pragma once
// What the text players share with the Text edit and play window and with Quick play's preview.
//
// The sliders of the Text edit and play window set the factors and the rolling settings; the
// text workers read them at every step. The prepared text (TextGlyphs) is written on the
// interface thread only while no text worker runs (the Play command waits for the old worker
// first) and read by the worker while it plays. The frame being sent is built by the worker
// alone; the preview gets each new frame whole through TextWindowFrame, never the worker's own
// lists.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/model/Point.h"
#include "output/text/TextEntries.h"

namespace vantoro {

extern std::atomic<int32_t> TextWidthFactor;   // 1..20: divisor of the character cell width
extern std::atomic<int32_t> TextHeightFactor;  // 1..20: divisor of the character cell height
extern std::atomic<int32_t> TextWindowChars;   // 1..20: characters (scroll) or lines (roll) shown
extern std::atomic<int32_t> TextRollStep;      // 0..64: how far the text moves per step
extern std::atomic<int32_t> TextStayTime;      // 0..100: frame ticks each step is held

// The prepared text: per character (scroll) or per line (roll).
extern TextEntries TextGlyphs;

// The text frame as last built by a text worker, handed over whole: the worker publishes a
// finished frame, the preview takes the frame published last. Either side holds the lock only
// to swap or copy one pointer, so neither ever sees a frame the other is still building.
class PublishedTextFrame {
public:
    // Worker: `frame` (complete) becomes the frame the preview draws.
    void Publish(const TDrawing& frame);
    // Preview: the frame published last (an empty frame before any).
    std::shared_ptr<const TDrawing> Snapshot() const;
    // Forgets the frame (a new play starts from nothing).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const TDrawing> frame_;
};

extern PublishedTextFrame TextWindowFrame;

}  // namespace vantoro
