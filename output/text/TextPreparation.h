#pragma once
// Text made ready for the laser: the point lists the scrolling and vertical-roll text players
// play, and the layout the Text edit and play window previews and hands to Picture edit.
// Lines are the program's 8-bit text (GBK); all of it runs on the interface thread.
//
// A character is outlined once per text (or, for the layout cache, once per font and
// settings): the same character always gives the same points, so a long text costs the
// outlining of its different characters only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/Point.h"
#include "output/text/GlyphOutliner.h"
#include "output/text/GlyphSource.h"
#include "output/text/TextEntries.h"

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

// Replaces `glyphs` by one entry per character of all lines, in reading order, each the
// character's outline in its own cell (a blank character gets an empty list). Repeated
// characters share their list.
void PrepareScrollText(GlyphSource& source, const std::vector<std::string>& lines, const TextPlaySettings& settings,
                       TextEntries& glyphs);

// Replaces `glyphs` by one entry per non-empty line (cut to its first 20 bytes) holding the
// outlines of all its characters side by side across 0..255, character k at
// k x (256 / max(widthFactor, byte length)); small text is scaled by 1/12 across, 1/9 down.
// Repeated lines share their list.
void PrepareVerticalRollText(GlyphSource& source, const std::vector<std::string>& lines,
                             const TextPlaySettings& settings, TextEntries& glyphs);

// What the Text edit and play window's layout reads besides the lines.
struct TextLayoutSettings {
    int32_t FineFactor = 3;            // 0..40: outline points closer than this are dropped
    int32_t CharWidthFactor = 4;       // 1..20: divides the character cell's width
    int32_t CharHeightFactor = 4;      // 1..20: divides the character cell's height
    int32_t WidthIntervalFactor = 4;   // 1..20: character pitch 256 / it
    int32_t HeightIntervalFactor = 4;  // 1..20: line pitch 256 / it
    bool LargeSize = false;            // TextLargeSize: unscaled, else 1/12 across and 1/9 down
    uint8_t ColorIndex = 0;            // Picture edit's current colour

    friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

// Appends one point list per character to `outlines`, in reading order. Each character is
// outlined in its cell and thinned by the fine/coarse factor (GlyphToStrokes), narrow letters
// are moved, small text is scaled by 1/12 across and 1/9 down, and the character is placed:
// line r (cut to its first 20 bytes) at r x (256 / HeightIntervalFactor) down, its character i
// at i x (256 / WidthIntervalFactor) across. An empty line adds nothing but keeps its row.
// Nothing is clamped: text that runs past 255 lies outside the square.
void LayoutText(GlyphSource& source, const std::vector<std::string>& lines, const TextLayoutSettings& settings,
                std::vector<TDrawObject>& outlines);

// LayoutText kept from one change of the text to the next, for the preview that follows the
// operator's typing: each character is outlined once while the font and the settings stay, a
// line whose text and row stay keeps its laid-out characters, and one that only moved to
// another row (lines above it came or went) is placed again in its own lists, so a keystroke
// re-does the line it changed. The outlines it gives are exactly LayoutText's.
class TextLayoutCache {
public:
    // One line of the layout: its characters in the outlines, their point count and the box
    // their points lie in (MaxX < MinX when there are none).
    struct Line {
        std::size_t First = 0;
        std::size_t Count = 0;
        int64_t Points = 0;
        int32_t MinX = 0;
        int32_t MinY = 0;
        int32_t MaxX = -1;
        int32_t MaxY = -1;
    };

    // Replaces `outlines` by the layout of `lines`: what LayoutText would append to an empty
    // list. The lines laid out by the last call are taken over when `outlines` is the list
    // that call filled and still holds what it left there.
    void Layout(const std::shared_ptr<GlyphSource>& source, const std::vector<std::string>& lines,
                const TextLayoutSettings& settings, std::vector<TDrawObject>& outlines);
    // Forgets the lines laid out (their lists were taken or emptied); the outlines of single
    // characters are kept.
    void Forget();

    // The lines of the last layout, in memo order, and the sum of their points.
    const std::vector<Line>& Lines() const { return lines_; }
    int64_t PointCount() const { return points_; }

private:
    const TDrawObject& CharacterOutline(std::string_view character);

    std::shared_ptr<GlyphSource> source_;  // kept, so no other source can take its place unseen
    TextLayoutSettings settings_;
    std::unordered_map<uint32_t, TDrawObject> characters_;  // by CharacterKey, in their cells
    std::vector<std::string> texts_;                         // each line as laid out (cut)
    std::vector<Line> lines_;
    int64_t points_ = 0;
    const std::vector<TDrawObject>* filled_ = nullptr;  // the list the last layout filled
    std::size_t filledCount_ = 0;                        // and how many lists it left there
};

}  // namespace vantoro
