/*
 * Turns lines of text into point lists: one list per character for the scroll, one per line for
 * the roll, and one per character placed in rows and columns for a laid-out page. Characters are
 * split by ForEachCharacter and outlined in a cell at the origin, and scaling and placing come
 * afterwards, so one outline can serve repeats. The scroll leaves its points in cell coordinates
 * for the player to scale, while the roll and the page layout scale here. TextLayoutCache produces
 * the page layout incrementally, comparing the new lines with those of its last call and reusing
 * what an edit left alone.
 */
#include "output/text/TextPreparation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/text/TextCharacters.h"

namespace vantoro {

namespace {

int32_t AtLeastOne(int32_t factor) { return std::max<int32_t>(factor, 1); }

// Truncates toward zero, so -0.4 becomes 0. NaN is tested first and the range is limited before
// the cast, because converting a double that does not fit into int32_t is undefined.
int32_t ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(v), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// One character outlined into its own cell, narrow letters moved right.
void OutlineCharacter(GlyphSource& source, std::string_view character, int32_t widthFactor, int32_t heightFactor,
                      bool largeSize, uint8_t colorIndex, int32_t fineFactor, bool thin, TDrawObject& out) {
    const CellRect cell = CharacterCell(character, widthFactor, heightFactor);
    if (thin)
        GlyphToStrokes(source, cell, character, colorIndex, fineFactor, out);
    else
        OutlineTextToPoints(source, cell, character, colorIndex, out);
    // The shift goes to all points in `out`, so the list has to be empty on entry; points already
    // there would be moved as well. The sum is formed in double so that it cannot overflow before
    // it is clamped.
    if (IsNarrowLetter(character)) {
        const int32_t shift = NarrowLetterShift(widthFactor, largeSize);
        for (TPointRecord& p : out) p.X = ClampToInt(static_cast<double>(p.X) + shift);
    }
}

// The key of one character: its code and its byte length (a lone lead byte is not the
// two-byte character of the same lead with a trail of 0).
uint32_t CharacterKey(std::string_view character) {
    return CharacterCode(character) | static_cast<uint32_t>(character.size()) << 16;
}

// Puts a character's outline (in its cell) at its place in the layout: small text scaled by
// 1/12 across and 1/9 down, then moved by the column and row offsets.
void PlaceCharacter(TDrawObject& points, bool largeSize, double columnOffset, double rowOffset) {
    for (TPointRecord& p : points) {
        double x = p.X;
        double y = p.Y;
        if (!largeSize) {
            x /= 12.0;
            y /= 9.0;
        }
        // Truncation comes after the offset is added, once per coordinate. A small-text x of -4 in
        // a column at 64 gives -0.33 + 64 = 63.67, stored as 63; truncating first would give 64.
        p.X = ClampToInt(x + columnOffset);
        p.Y = ClampToInt(y + rowOffset);
    }
}

// Multiplying before dividing keeps the rounding from adding up over the rows: with a factor of 3,
// rows 1, 2 and 3 start at 85, 170 and 256, where a pre-divided pitch of 85 would put row 3 at
// 255.
double RowOffset(int64_t row, int32_t heightIntervalFactor) {
    return static_cast<double>(row * 256 / AtLeastOne(heightIntervalFactor));
}

double ColumnOffset(int64_t column, int32_t widthIntervalFactor) {
    return static_cast<double>(column * 256 / AtLeastOne(widthIntervalFactor));
}

}  // namespace

// The divisions drop the remainder: at width and height factor 4 an 'm' gets a cell 45 wide and 64
// high, other characters 64 by 64. A factor below 1 counts as 1, so there is no division by zero.
CellRect CharacterCell(std::string_view character, int32_t widthFactor, int32_t heightFactor) {
    const bool wide = character.size() == 1 &&
                      (character[0] == 'w' || character[0] == 'W' || character[0] == 'm' || character[0] == 'M');
    const int32_t width = wide ? 180 : 256;
    return {0, 0, width / AtLeastOne(widthFactor), 256 / AtLeastOne(heightFactor)};
}

bool IsNarrowLetter(std::string_view character) {
    return character.size() == 1 && std::string_view("ijlrtfIJ").find(character[0]) != std::string_view::npos;
}

// The shift is in cell units, before small text is scaled by 1/12. At width factor 4, large text
// moves by 16, while small text moves by 250, which is about 21 after scaling.
int32_t NarrowLetterShift(int32_t widthFactor, bool largeSize) {
    return (largeSize ? 64 : 1000) / AtLeastOne(widthFactor);
}

// Space and the control characters below it count as blank, and so does an empty list of lines.
// The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and pass
// for blank.
bool IsBlankText(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        for (const char c : line)
            if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

void PrepareScrollText(GlyphSource& source, const std::vector<std::string>& lines, const TextPlaySettings& settings,
                       TextEntries& glyphs) {
    glyphs.clear();
    // The indices are those of the list just cleared, and the key needs no settings because they
    // are fixed for the whole call.
    std::unordered_map<uint32_t, std::size_t> listOf;  // each character's list in `glyphs`
    for (const std::string& line : lines) {
        ForEachCharacter(line, [&](std::string_view character, size_t) {
            const uint32_t key = CharacterKey(character);
            if (const auto it = listOf.find(key); it != listOf.end()) {
                glyphs.Repeat(it->second);
                return;
            }
            TDrawObject points;
            OutlineCharacter(source, character, settings.WidthFactor, settings.HeightFactor, settings.LargeSize,
                             settings.ColorIndex, 0, false, points);
            // A character whose outline has no points is added too, so it still takes its place in
            // the text.
            listOf.emplace(key, glyphs.Add(std::move(points)));
        });
    }
}

void PrepareVerticalRollText(GlyphSource& source, const std::vector<std::string>& lines,
                             const TextPlaySettings& settings, TextEntries& glyphs) {
    glyphs.clear();
    const int32_t widthFactor = AtLeastOne(settings.WidthFactor);
    std::unordered_map<uint32_t, TDrawObject> outlineOf;       // each character in its cell
    // The keys are views into `lines`, which must stay unchanged while this map is in use.
    std::unordered_map<std::string_view, std::size_t> listOf;  // each line's list in `glyphs`
    for (const std::string& whole : lines) {
        const std::string_view line = std::string_view(whole).substr(0, kTextLineBytes);
        // An empty line gets no entry, so the roll shows no gap for it; LayoutText, by contrast,
        // counts it as a row.
        if (line.empty()) continue;
        if (const auto it = listOf.find(line); it != listOf.end()) {
            glyphs.Repeat(it->second);
            continue;
        }
        const int32_t length = static_cast<int32_t>(line.size());
        // The pitch comes from the byte length, but is at most 256 / widthFactor. With a factor of
        // 4, ten one-byte letters stand 25 apart and two stand 64 apart. The divisor is at least 1
        // because widthFactor was raised above.
        const int32_t pitch = 256 / std::max(length, widthFactor);
        TDrawObject lineList;
        int32_t k = 0;
        ForEachCharacter(line, [&](std::string_view character, size_t) {
            auto [at, added] = outlineOf.try_emplace(CharacterKey(character));
            if (added)
                OutlineCharacter(source, character, widthFactor, settings.HeightFactor, settings.LargeSize,
                                 settings.ColorIndex, 0, false, at->second);
            // Each point is copied, since the outline must stay in cell coordinates for the next
            // use of the character. No row offset is added to Y; the roll player places the lines
            // when it builds a frame.
            for (TPointRecord p : at->second) {
                double x = p.X;
                double y = p.Y;
                if (!settings.LargeSize) {
                    x /= 12.0;
                    y /= 9.0;
                }
                p.X = ClampToInt(static_cast<double>(k) * pitch + x);
                p.Y = ClampToInt(y);
                lineList.push_back(p);
            }
            ++k;
        });
        listOf.emplace(line, glyphs.Add(std::move(lineList)));
    }
}

// Appends to `outlines` without clearing it. An empty line adds no list but still advances the
// row.
void LayoutText(GlyphSource& source, const std::vector<std::string>& lines, const TextLayoutSettings& settings,
                std::vector<TDrawObject>& outlines) {
    int64_t row = 0;
    for (const std::string& whole : lines) {
        const std::string_view line = std::string_view(whole).substr(0, kTextLineBytes);
        const double rowOffset = RowOffset(row, settings.HeightIntervalFactor);
        int64_t i = 0;
        ForEachCharacter(line, [&](std::string_view character, size_t) {
            TDrawObject points;
            OutlineCharacter(source, character, settings.CharWidthFactor, settings.CharHeightFactor,
                             settings.LargeSize, settings.ColorIndex, settings.FineFactor, true, points);
            PlaceCharacter(points, settings.LargeSize, ColumnOffset(i, settings.WidthIntervalFactor), rowOffset);
            outlines.push_back(std::move(points));
            ++i;
        });
        ++row;
    }
}

// Outlines a character on first use and returns the kept list afterwards. It reads source_ and
// settings_, so Layout must have set them, and it must drop characters_ whenever either changes.
const TDrawObject& TextLayoutCache::CharacterOutline(std::string_view character) {
    auto [at, added] = characters_.try_emplace(CharacterKey(character));
    if (added)
        OutlineCharacter(*source_, character, settings_.CharWidthFactor, settings_.CharHeightFactor,
                         settings_.LargeSize, settings_.ColorIndex, settings_.FineFactor, true, at->second);
    return at->second;
}

// Drops the record of the last layout but keeps the character outlines. With filled_ null, the
// next Layout places each line anew without outlining known characters again.
void TextLayoutCache::Forget() {
    texts_.clear();
    lines_.clear();
    points_ = 0;
    filled_ = nullptr;
    filledCount_ = 0;
}

void TextLayoutCache::Layout(const std::shared_ptr<GlyphSource>& source, const std::vector<std::string>& lines,
                             const TextLayoutSettings& settings, std::vector<TDrawObject>& outlines) {
    if (source != source_ || !(settings == settings_)) {
        // Another font or other settings: every character is outlined afresh.
        Forget();
        characters_.clear();
        source_ = source;
        settings_ = settings;
    }
    // Lists are reused only if the caller passes the same vector with the same number of lists as
    // the last call left. Its points must not have been altered in between, as they are taken over
    // unchecked. Otherwise `before` is 0, no line matches, and lines_ is not read.
    const bool kept = filled_ == &outlines && filledCount_ == outlines.size();
    const std::size_t before = kept ? texts_.size() : 0;
    const std::size_t after = lines.size();
    const auto textOf = [&](std::size_t r) { return std::string_view(lines[r]).substr(0, kTextLineBytes); };
    // The lines an edit leaves: those before the first changed line stay where they are, those
    // after the last changed line have moved by as many rows as lines came or went.
    const std::size_t common = std::min(before, after);
    std::size_t head = 0;
    while (head < common && texts_[head] == textOf(head)) ++head;
    // The limit `common - head` keeps a line from being matched from both ends. Going from A B C
    // to A X B C gives head 1 and tail 2, so only X is new.
    std::size_t tail = 0;
    while (tail < common - head && texts_[before - 1 - tail] == textOf(after - 1 - tail)) ++tail;

    std::vector<TDrawObject> laidOut;
    laidOut.reserve(kept ? std::max(outlines.size(), after) : after);
    std::vector<std::string> texts;
    texts.reserve(after);
    std::vector<Line> placed;
    placed.reserve(after);
    points_ = 0;
    for (std::size_t r = 0; r < after; ++r) {
        const std::string_view text = textOf(r);
        const bool left = r < head || r >= after - tail;
        // Meaningful only when `left` is true; for other lines the unsigned sum may wrap. In the
        // example above, new row 2 maps to 2 + 3 - 4 = 1, the old row of B.
        const std::size_t old = r < head ? r : r + before - after;  // its index before, if left
        Line line;
        line.First = laidOut.size();
        if (left && old == r) {
            // The same text in the same row: the same characters in the same places.
            const Line& was = lines_[old];
            for (std::size_t c = 0; c < was.Count; ++c) laidOut.push_back(std::move(outlines[was.First + c]));
            line = was;
            // The counts and extents still hold, but the start index may differ, because lines
            // above may have gained or lost characters.
            line.First = laidOut.size() - was.Count;
            texts.push_back(std::move(texts_[old]));
        } else {
            // A new or changed line, or one moved to another row: placed afresh from the
            // outlines of its characters (a moved line's lists are filled again in place).
            const double rowOffset = RowOffset(static_cast<int64_t>(r), settings_.HeightIntervalFactor);
            int64_t i = 0;
            ForEachCharacter(text, [&](std::string_view character, size_t) {
                const TDrawObject& cell = CharacterOutline(character);
                TDrawObject points;
                // The same text splits into the same characters, so the i-th old list belongs to
                // this one. Only its storage is reused. Adding the row difference to the old
                // points could be one off: a small-text y of -4 is stored as 0 in row 0, but as 63
                // in a row at 64.
                if (left) points = std::move(outlines[lines_[old].First + static_cast<std::size_t>(i)]);
                points.assign(cell.begin(), cell.end());
                PlaceCharacter(points, settings_.LargeSize, ColumnOffset(i, settings_.WidthIntervalFactor), rowOffset);
                for (const TPointRecord& p : points) {
                    // The first point seeds the extents, so they rest on real points only. A line
                    // without points keeps its initial extents, and Points tells the two apart.
                    if (line.Points == 0) {
                        line.MinX = line.MaxX = p.X;
                        line.MinY = line.MaxY = p.Y;
                    }
                    line.MinX = std::min(line.MinX, p.X);
                    line.MaxX = std::max(line.MaxX, p.X);
                    line.MinY = std::min(line.MinY, p.Y);
                    line.MaxY = std::max(line.MaxY, p.Y);
                    ++line.Points;
                }
                laidOut.push_back(std::move(points));
                ++line.Count;
                ++i;
            });
            if (left)
                texts.push_back(std::move(texts_[old]));
            else
                texts.emplace_back(text);
        }
        points_ += line.Points;
        placed.push_back(line);
    }
    outlines = std::move(laidOut);
    texts_ = std::move(texts);
    lines_ = std::move(placed);
    // Recorded after the move, so that the next call compares against the finished vector.
    filled_ = &outlines;
    filledCount_ = outlines.size();
}

}  // namespace vantoro
