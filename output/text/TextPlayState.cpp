#include "output/text/TextPlayState.h"

#include <utility>

namespace vantoro {

// The start values equal the stored positions of the window's sliders.
std::atomic<int32_t> TextWidthFactor{4};
std::atomic<int32_t> TextHeightFactor{4};
std::atomic<int32_t> TextWindowChars{4};
std::atomic<int32_t> TextRollStep{5};
std::atomic<int32_t> TextStayTime{2};

TextEntries TextGlyphs;
PublishedTextFrame TextWindowFrame;

void PublishedTextFrame::Publish(const TDrawing& frame) {
    auto copy = std::make_shared<const TDrawing>(frame);  // built outside the lock
    std::lock_guard lock(mutex_);
    frame_.swap(copy);
    // The old frame is freed after the lock is released, when `copy` goes.
}

std::shared_ptr<const TDrawing> PublishedTextFrame::Snapshot() const {
    static const auto kEmpty = std::make_shared<const TDrawing>();
    std::lock_guard lock(mutex_);
    return frame_ ? frame_ : kEmpty;
}

void PublishedTextFrame::Clear() {
    std::shared_ptr<const TDrawing> old;
    std::lock_guard lock(mutex_);
    frame_.swap(old);
}

}  // namespace vantoro
