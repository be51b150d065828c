#pragma once
// The scrolling text player (job 6) and the vertical-roll text player (job 8).
//
// The Text edit and play window (interface thread) stops the previous play and waits for its
// worker (PlayController::BeginPlay), prepares TextGlyphs (PrepareScrollText or
// PrepareVerticalRollText), starts Quick play's frame ticks on QuickFrameTick and then the
// worker. The worker shows a window of a few characters (scroll) or lines (roll), moves its
// content TextRollStep at a time, cuts the strokes at the edges of the 0..255 square, and
// holds each step for TextStayTime ticks while it sends the frame again and again through the
// output chain. It reads the sliders at every step and the output settings at every frame.
//
// The frame of each step is the worker's own; the preview gets a finished copy through
// TextWindowFrame (TextPlayState.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/Point.h"
#include "output/text/TextEntries.h"

namespace vantoro {

enum class TextPlayerKind { Scroll, Roll };

// The sliders as one step reads them, each brought into its range.
struct TextStepSettings {
    int32_t WindowChars = 4;   // 1..20: characters (scroll) or lines (roll) in the window
    int32_t RollStep = 5;      // 0..64: how far the content moves per step
    int32_t StayTime = 2;      // 0..100: frame ticks each step is held
    int32_t HeightFactor = 4;  // 1..20: the scroll centres its row by it
    bool LargeSize = false;    // QuickTextLargeSize: the scroll scales small text by 1/12, 1/9
};
TextStepSettings ReadTextStepSettings();

// One step of a pass: the entry the window starts at and the offset of its content.
struct TextStep {
    std::size_t Entry = 0;   // first character (scroll) or line (roll) of the window
    int32_t Offset = 0;
    bool NewWindow = false;  // the window moved on to Entry: its content is copied afresh
};

// The steps of one pass over `entries` characters or lines. The scroll runs each window
// through the offsets 0, step, 2 x step, ... while below 256 / WindowChars; the roll through
// 256 / WindowChars, then down by the step while above -256 / WindowChars. The settings are
// those of the step asked for, so a change takes effect at the next step; with a step of 0
// the window stands still for good.
class TextStepWalk {
public:
    TextStepWalk(TextPlayerKind kind, std::size_t entries) : kind_(kind), entries_(entries) {}
    // The next step, or false when the pass is over.
    bool Next(const TextStepSettings& settings, TextStep& step);

private:
    TextPlayerKind kind_;
    std::size_t entries_;
    std::size_t entry_ = 0;
    int32_t offset_ = 0;
    bool inEntry_ = false;
};

// The scroll window at character `first`: the characters first .. min(first + WindowChars,
// n - 1), each as X = trunc(x), Y = trunc(128 - 128 / HeightFactor + y), with x and y scaled
// by 1/12 and 1/9 for small text; Kind, Color, Blank and State copied.
TDrawing ScrollWindowOf(const TextEntries& glyphs, std::size_t first, const TextStepSettings& s);

// The roll window at line `first`: the lines first .. min(first + WindowChars, n) - 1, as
// prepared.
TDrawing RollWindowOf(const TextEntries& glyphs, std::size_t first, const TextStepSettings& s);

// The edges of the 0..255 square the strokes are cut at.
enum class TextEdge { Left, Right, Top, Bottom };

// The clipping walk of one window entry against one edge. A point's position across the edge
// is its X (left, right) or Y (top, bottom) plus `shift`; below 0 (left, top) or above 255
// (right, bottom) it is outside, exactly 0 or 255 is inside. Outside points go. Where a lit
// stroke comes in from outside, a dark border point is put before its first inside point;
// where a lit stroke goes out, a lit border point after its last inside point; a point that
// comes back exactly onto the edge is blanked instead. A stroke to a blanked point is a dark
// move and gains no border point either way. Border points take the colour of the point
// before them, Kind 0 and State 0.
void ClipAtEdge(TDrawObject& entry, TextEdge edge, int32_t shift);

// The scroll frame of `window` at `offset`: entry i at X = (i x 256) / WindowChars + x -
// offset; the first entry cut at the left edge and, with two or more, the last at the right
// edge (its positions taken as (256 / WindowChars) x (m - 1) + x - offset). Nothing changes
// for an empty window.
void BuildScrollWindowFrame(const TDrawing& window, TDrawing& frame, int32_t offset, int32_t windowChars);

// The roll frame: entry i at Y = (i x 512) / WindowChars + y + offset, cut at the top edge and
// the last entry at the bottom edge, as for the scroll.
void BuildRollWindowFrame(const TDrawing& window, TDrawing& frame, int32_t offset, int32_t windowChars);

// The bodies of jobs 6 and 8 over the prepared text. Each ends when the text has played
// (and LoopPlay is off) or on a stop.
void TextScrollPlayerRun(const TextEntries& glyphs);
void VerticalRollPlayerRun(const TextEntries& glyphs);

// Registers jobs 6 and 8 over TextGlyphs. Interface thread.
void RegisterTextPlayers();
void UnregisterTextPlayers();

}  // namespace vantoro
