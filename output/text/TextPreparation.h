#pragma once
// Text made ready for the laser: the point lists the scrolling and vertical-roll text players
// play, and the layout the Text edit and play window previews and hands to Picture edit.
// Lines are the program's 8-bit text (GBK); all of it runs on the interface thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Point.h"
#include "output/text/GlyphOutliner.h"
#include "output/text/GlyphSource.h"

namespace vantoro {

// The status texts the preparations show in Quick play's status line.
inline constexpr const char* kScrollTextStarting = "Text starting";
inline constexpr const char* kRollTextStarting = "text starting";

// The longest line, in bytes, a vertical roll or a layout takes; the rest is cut off.
inline constexpr size_t kTextLineBytes = 20;

// The cell of one character: (0, 0)-(W / widthFactor, 256 / heightFactor), W = 180 for the
// wide one-byte letters "w", "W", "m" and "M" and 256 for every other character. Factors
// below 1 count as 1.
CellRect CharacterCell(std::string_view character, int32_t widthFactor, int32_t heightFactor);

// The narrow one-byte letters "i", "j", "l", "r", "t", "f", "I" and "J", which are moved right
// in their cell after outlining.
bool IsNarrowLetter(std::string_view character);

// How far a narrow letter is moved: 64 / widthFactor for large text, 1000 / widthFactor for
// small text (whose later 1/12 scale shrinks the shift with the glyph).
int32_t NarrowLetterShift(int32_t widthFactor, bool largeSize);

// True when the text holds nothing but blanks and control characters.
bool IsBlankText(const std::vector<std::string>& lines);

// What the preparations for play read besides the lines.
struct TextPlaySettings {
    int32_t WidthFactor = 4;   // TextWidthFactor, 1..20
    int32_t HeightFactor = 4;  // TextHeightFactor, 1..20
    bool LargeSize = false;    // QuickTextLargeSize
    uint8_t ColorIndex = 4;    // Quick play's TextColorIndex: the colour of every point
};

// Replaces `glyphs` by one point list per character of all lines, in reading order, each the
// character's outline in its own cell (a blank character gets an empty list).
void PrepareScrollText(GlyphSource& source, const std::vector<std::string>& lines, const TextPlaySettings& settings,
                       std::vector<TDrawObject>& glyphs);

// Replaces `glyphs` by one point list per non-empty line (cut to its first 20 bytes) holding
// the outlines of all its characters side by side across 0..255, character k at
// k x (256 / max(widthFactor, byte length)); small text is scaled by 1/12 across, 1/9 down.
void PrepareVerticalRollText(GlyphSource& source, const std::vector<std::string>& lines,
                             const TextPlaySettings& settings, std::vector<TDrawObject>& glyphs);

// What the Text edit and play window's layout reads besides the lines.
struct TextLayoutSettings {
    int32_t FineFactor = 3;            // 0..40: outline points closer than this are dropped
    int32_t CharWidthFactor = 4;       // 1..20: divides the character cell's width
    int32_t CharHeightFactor = 4;      // 1..20: divides the character cell's height
    int32_t WidthIntervalFactor = 4;   // 1..20: character pitch 256 / it
    int32_t HeightIntervalFactor = 4;  // 1..20: line pitch 256 / it
    bool LargeSize = false;            // TextLargeSize: unscaled, else 1/12 across and 1/9 down
    uint8_t ColorIndex = 0;            // Picture edit's current colour
};

// Appends one point list per character to `outlines`, in reading order. Each character is
// outlined in its cell and thinned by the fine/coarse factor (GlyphToStrokes), narrow letters
// are moved, small text is scaled by 1/12 across and 1/9 down, and the character is placed:
// line r (cut to its first 20 bytes) at r x (256 / HeightIntervalFactor) down, its character i
// at i x (256 / WidthIntervalFactor) across. An empty line adds nothing but keeps its row.
// Nothing is clamped: text that runs past 255 lies outside the square.
void LayoutText(GlyphSource& source, const std::vector<std::string>& lines, const TextLayoutSettings& settings,
                std::vector<TDrawObject>& outlines);

}  // namespace vantoro
