#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "FakeGlyphSource.h"
#include "output/text/TextCharacters.h"
#include "output/text/TextPreparation.h"

using namespace vantoro;
using namespace vantoro::test;

namespace {

struct Bounds {
    int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
    friend bool operator==(const Bounds&, const Bounds&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Bounds& b) {
        return os << "(" << b.Left << ", " << b.Top << ")-(" << b.Right << ", " << b.Bottom << ")";
    }
};

Bounds BoundsOf(const TDrawObject& points, size_t first = 0, size_t count = SIZE_MAX) {
    Bounds b;
    for (size_t i = first; i < points.size() && i - first < count; ++i) {
        b.Left = std::min(b.Left, points[i].X);
        b.Right = std::max(b.Right, points[i].X);
        b.Top = std::min(b.Top, points[i].Y);
        b.Bottom = std::max(b.Bottom, points[i].Y);
    }
    return b;
}

// Every character is the probe square, which fills its box exactly; a space is blank.
FakeGlyphSource ProbeSource() {
    FakeGlyphSource source;
    source.AnyOutline = ProbeSquare();
    source.Outlines[' '] = {};
    return source;
}

constexpr const char* kAh = "\xB0\xA1";  // a two-byte character

}  // namespace

TEST(TextCells, WideLettersNarrowLettersAndFactors) {
    struct Case {
        std::string Character;
        int32_t WidthFactor, HeightFactor;
        CellRect Cell;
    };
    const Case cases[] = {
        {"a", 4, 4, {0, 0, 64, 64}},   {"w", 4, 4, {0, 0, 45, 64}},  {"W", 4, 2, {0, 0, 45, 128}},
        {"m", 1, 1, {0, 0, 180, 256}}, {"M", 20, 20, {0, 0, 9, 12}}, {kAh, 4, 4, {0, 0, 64, 64}},
        {"\xB0", 3, 4, {0, 0, 85, 64}},  // a lone lead byte is no wide letter
        {"a", 0, -3, {0, 0, 256, 256}},  // factors below 1 count as 1
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterCell(c.Character, c.WidthFactor, c.HeightFactor), c.Cell) << c.Character;

    for (const char* narrow : {"i", "j", "l", "r", "t", "f", "I", "J"}) EXPECT_TRUE(IsNarrowLetter(narrow)) << narrow;
    for (const char* other : {"a", "L", "T", "F", "ii", kAh, ""}) EXPECT_FALSE(IsNarrowLetter(other)) << other;
    EXPECT_EQ(NarrowLetterShift(4, true), 16);
    EXPECT_EQ(NarrowLetterShift(4, false), 250);
    EXPECT_EQ(NarrowLetterShift(3, false), 333);
    EXPECT_EQ(NarrowLetterShift(0, true), 64);
}

TEST(TextCells, BlankTextIsBlanksAndControlsOnly) {
    EXPECT_TRUE(IsBlankText({}));
    EXPECT_TRUE(IsBlankText({"", " \t ", "\x01"}));
    EXPECT_FALSE(IsBlankText({"", "  a "}));
    EXPECT_FALSE(IsBlankText({"\xA1\xA1"}));  // a full-width space is text
}

TEST(PrepareScrollText, OneEntryPerCharacterInItsOwnCell) {
    FakeGlyphSource source = ProbeSource();
    source.Missing.insert(0xB000);
    TextEntries glyphs{TDrawObject(3)};  // replaced
    PrepareScrollText(source, {std::string("aw") + kAh + " i", "", "M\xB0"}, {4, 4, false, 4}, glyphs);
    // Lines follow each other with nothing between them; an empty line adds nothing.
    ASSERT_EQ(glyphs.size(), 7u);
    // "a": rectangle 64 wide, one byte, so its box is 128 wide; "w" 45 and 90; the two-byte
    // character 64 and 64 (two bytes).
    EXPECT_EQ(BoundsOf(glyphs[0]), (Bounds{0, 0, 128, 64}));
    EXPECT_EQ(BoundsOf(glyphs[1]), (Bounds{0, 0, 90, 64}));
    EXPECT_EQ(BoundsOf(glyphs[2]), (Bounds{0, 0, 64, 64}));
    EXPECT_TRUE(glyphs[3].empty());  // a space still has its entry
    EXPECT_EQ(BoundsOf(glyphs[4]), (Bounds{250, 0, 378, 64}));  // "i" moved by 1000 / 4
    EXPECT_EQ(BoundsOf(glyphs[5]), (Bounds{0, 0, 90, 64}));
    EXPECT_TRUE(glyphs[6].empty());  // a lone lead byte has no outline but keeps its entry
    for (const TDrawObject& g : glyphs)
        for (const TPointRecord& p : g) EXPECT_EQ(p.Color, 4);

    PrepareScrollText(source, {"i"}, {4, 4, true, 4}, glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(BoundsOf(glyphs[0]), (Bounds{16, 0, 144, 64}));  // large text: 64 / 4

    PrepareScrollText(source, {std::string(25, 'a')}, {4, 4, false, 4}, glyphs);
    EXPECT_EQ(glyphs.size(), 25u);  // no line is cut for scrolling
    PrepareScrollText(source, {""}, {4, 4, false, 4}, glyphs);
    EXPECT_TRUE(glyphs.empty());
}

TEST(PrepareVerticalRollText, OneEntryPerLineWithCharactersAtThePitch) {
    FakeGlyphSource source = ProbeSource();
    TextEntries glyphs;
    // 8 letters: pitch 256 / 8; small text is scaled by 1/12 across and 1/9 down (128 / 12 = 10.7,
    // 64 / 9 = 7.1), then placed.
    PrepareVerticalRollText(source, {"", "abcdeghk", "", "ab"}, {4, 4, false, 4}, glyphs);
    ASSERT_EQ(glyphs.size(), 2u);  // empty lines are skipped
    ASSERT_EQ(glyphs[0].size(), 40u);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(BoundsOf(glyphs[0], 5 * k, 5), (Bounds{32 * k, 0, 32 * k + 10, 7})) << k;
    // 2 letters: the width factor 4 is the larger, pitch 64.
    EXPECT_EQ(BoundsOf(glyphs[1], 5, 5), (Bounds{64, 0, 74, 7}));

    PrepareVerticalRollText(source, {"ab"}, {4, 4, true, 4}, glyphs);
    EXPECT_EQ(BoundsOf(glyphs[0], 5, 5), (Bounds{64, 0, 192, 64}));  // large text is not scaled

    // The pitch counts bytes, the position characters: 3 two-byte characters are 6 bytes.
    PrepareVerticalRollText(source, {std::string(kAh) + kAh + kAh}, {4, 4, false, 4}, glyphs);
    ASSERT_EQ(glyphs[0].size(), 15u);
    EXPECT_EQ(BoundsOf(glyphs[0], 10, 5), (Bounds{84, 0, 89, 7}));

    // A narrow letter is moved before the scale: (0 + 250) / 12.
    PrepareVerticalRollText(source, {"i"}, {4, 4, false, 4}, glyphs);
    EXPECT_EQ(BoundsOf(glyphs[0]), (Bounds{20, 0, 31, 7}));

    // At most 20 bytes a line: 25 letters give 20, at a pitch of 256 / 20.
    PrepareVerticalRollText(source, {std::string(25, 'a')}, {4, 4, false, 4}, glyphs);
    ASSERT_EQ(glyphs[0].size(), 100u);
    EXPECT_EQ(BoundsOf(glyphs[0], 95, 5).Left, 19 * 12);

    // A cut through a two-byte character leaves its lead byte, outlined as lead x 256.
    source.Asked.clear();
    PrepareVerticalRollText(source, {std::string(19, 'a') + kAh}, {4, 4, false, 4}, glyphs);
    EXPECT_EQ(source.Asked, (std::vector<uint32_t>{'a', 0xB000u}));  // each character outlined once
}

TEST(LayoutText, CharactersAtTheirPitchLinesAtTheirRows) {
    FakeGlyphSource source = ProbeSource();
    TextLayoutSettings settings;  // factors 4, fine 3, small text
    settings.ColorIndex = 6;
    std::vector<TDrawObject> outlines{TDrawObject(2)};  // kept: the layout appends
    LayoutText(source, {"ab", "", "i"}, settings, outlines);
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[0].size(), 2u);
    // "a": box 128 x 64 scaled by 1/12 and 1/9; "b" one pitch (256 / 4) on.
    EXPECT_EQ(BoundsOf(outlines[1]), (Bounds{0, 0, 10, 7}));
    EXPECT_EQ(BoundsOf(outlines[2]), (Bounds{64, 0, 74, 7}));
    // The empty line keeps its row: "i" is on row 2, moved by 1000 / 4 before the scale.
    EXPECT_EQ(BoundsOf(outlines[3]), (Bounds{20, 128, 31, 135}));
    for (size_t i = 1; i < outlines.size(); ++i)
        for (const TPointRecord& p : outlines[i]) EXPECT_EQ(p.Color, 6);

    settings.LargeSize = true;
    settings.WidthIntervalFactor = 2;
    settings.HeightIntervalFactor = 8;
    outlines.clear();
    LayoutText(source, {"ab", "i"}, settings, outlines);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(BoundsOf(outlines[1]), (Bounds{128, 0, 256, 64}));
    EXPECT_EQ(BoundsOf(outlines[2]), (Bounds{16, 32, 144, 96}));  // moved by 64 / 4, row pitch 256 / 8
}

TEST(LayoutText, LinesAreCutAtTwentyBytes) {
    FakeGlyphSource source = ProbeSource();
    std::vector<TDrawObject> outlines;
    LayoutText(source, {std::string(25, 'a')}, {}, outlines);
    EXPECT_EQ(outlines.size(), 20u);

    // 11 two-byte characters are 22 bytes: 10 remain, one position per character.
    std::string chinese;
    for (int i = 0; i < 11; ++i) chinese += kAh;
    outlines.clear();
    LayoutText(source, {chinese}, {}, outlines);
    ASSERT_EQ(outlines.size(), 10u);
    EXPECT_EQ(BoundsOf(outlines[1]).Left, 64);

    // A cut through a two-byte character leaves a lone lead byte, a character of its own.
    source.Missing.insert(0xB000);
    outlines.clear();
    LayoutText(source, {std::string(19, 'a') + kAh}, {}, outlines);
    ASSERT_EQ(outlines.size(), 20u);
    EXPECT_TRUE(outlines.back().empty());
}

TEST(LayoutText, FineFactorThinsEachCharacterInItsCell) {
    FakeGlyphSource source = ProbeSource();
    TextLayoutSettings settings;
    settings.CharWidthFactor = 20;  // cell 12 x 12, box 24 wide
    settings.CharHeightFactor = 20;
    settings.LargeSize = true;
    struct Case {
        int32_t Fine;
        size_t Points;
    };
    for (const Case c : {Case{0, 5}, Case{12, 5}, Case{13, 3}, Case{25, 3}, Case{40, 1}}) {
        settings.FineFactor = c.Fine;
        std::vector<TDrawObject> outlines;
        LayoutText(source, {"a"}, settings, outlines);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].size(), c.Points) << c.Fine;
    }
}

namespace {

// A different outline for each character, so that one taken for another shows.
FakeGlyphSource DistinctSource() {
    FakeGlyphSource source;
    source.Outlines['a'] = ProbeSquare();
    source.Outlines['b'] = {GlyphContour{Pt(10, 10), {Line({Pt(90, 10), Pt(50, 90)})}}};
    source.Outlines['i'] = {GlyphContour{Pt(40, 0), {Spline({Pt(60, 0), Pt(60, 80), Pt(40, 80)})}}};
    source.Outlines[0xB0A1] = {GlyphContour{Pt(0, 0), {Line({Pt(99, 99)})}},
                               GlyphContour{Pt(0, 99), {Line({Pt(99, 0)})}}};
    // The code of a lone lead byte 0xB0 and of the two bytes 0xB0 0x00: one outline, two cells.
    source.Outlines[0xB000] = {GlyphContour{Pt(20, 20), {Line({Pt(80, 20), Pt(80, 80)})}}};
    source.Outlines[' '] = {};
    return source;
}

// Repeats of characters and of whole lines, a two-byte character, a blank, a lone lead byte
// ending a line, and the two bytes 0xB0 0x00.
std::vector<std::string> RepeatingText() {
    const std::string ah = kAh;
    return {"abab i", ah + "ab" + ah, "", "abab i", "ba\xB0", std::string("i\xB0\x00", 3), "abab i"};
}

// A character outlined by itself in its cell, narrow letters moved: what one entry of the
// scroll must hold.
TDrawObject CharacterAlone(GlyphSource& source, std::string_view character, const TextPlaySettings& s) {
    TDrawObject points;
    OutlineTextToPoints(source, CharacterCell(character, s.WidthFactor, s.HeightFactor), character, s.ColorIndex,
                        points);
    if (IsNarrowLetter(character))
        for (TPointRecord& p : points) p.X += NarrowLetterShift(s.WidthFactor, s.LargeSize);
    return points;
}

}  // namespace

// The prepared text is what outlining every character on its own gives, however often a
// character or a line comes back; each different character is outlined once and each
// different list is held once, so a long text of few characters is cheap to prepare and keep.
TEST(PreparedText, RepeatsShareTheirPointsAndPlayAsOutlinedAlone) {
    const std::vector<std::string> lines = RepeatingText();
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        const TextPlaySettings settings{4, 4, large, 5};

        FakeGlyphSource source = DistinctSource();
        TextEntries glyphs;
        PrepareScrollText(source, lines, settings, glyphs);
        FakeGlyphSource reference = DistinctSource();
        std::vector<TDrawObject> expected;
        for (const std::string& line : lines)
            ForEachCharacter(line, [&](std::string_view c, size_t) {
                expected.push_back(CharacterAlone(reference, c, settings));
            });
        EXPECT_EQ(glyphs, TextEntries(expected));
        // a, b, blank, i, the two-byte character, the lone lead byte, 0xB0 0x00.
        EXPECT_EQ(glyphs.ListCount(), 7u);
        EXPECT_EQ(source.Asked.size(), 7u);

        // The roll: each line's characters side by side at the line's pitch, scaled for small text.
        source.Asked.clear();
        PrepareVerticalRollText(source, lines, settings, glyphs);
        expected.clear();
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            const int32_t pitch = 256 / std::max<int32_t>(static_cast<int32_t>(line.size()), settings.WidthFactor);
            TDrawObject& placed = expected.emplace_back();
            int32_t k = 0;
            ForEachCharacter(line, [&](std::string_view c, size_t) {
                for (TPointRecord p : CharacterAlone(reference, c, settings)) {
                    const double x = large ? p.X : p.X / 12.0;
                    const double y = large ? p.Y : p.Y / 9.0;
                    p.X = static_cast<int32_t>(std::trunc(k * pitch + x));
                    p.Y = static_cast<int32_t>(std::trunc(y));
                    placed.push_back(p);
                }
                ++k;
            });
        }
        EXPECT_EQ(glyphs, TextEntries(expected));
        EXPECT_EQ(glyphs.ListCount(), 4u);  // "abab i" three times over
        EXPECT_EQ(source.Asked.size(), 7u);
    }
}

namespace {

// What a layout cache shows besides its outlines must agree with them: each line's characters
// in order, their point count and the box of their points.
void ExpectLinesDescribe(const TextLayoutCache& cache, const std::vector<TDrawObject>& outlines) {
    size_t next = 0;
    int64_t total = 0;
    for (const TextLayoutCache::Line& line : cache.Lines()) {
        EXPECT_EQ(line.First, next);
        Bounds box;
        int64_t points = 0;
        for (size_t c = line.First; c < line.First + line.Count && c < outlines.size(); ++c) {
            const Bounds b = BoundsOf(outlines[c]);
            box = {std::min(box.Left, b.Left), std::min(box.Top, b.Top), std::max(box.Right, b.Right),
                   std::max(box.Bottom, b.Bottom)};
            points += static_cast<int64_t>(outlines[c].size());
        }
        EXPECT_EQ(line.Points, points);
        if (points > 0) {
            EXPECT_EQ((Bounds{line.MinX, line.MinY, line.MaxX, line.MaxY}), box);
        }
        next += line.Count;
        total += points;
    }
    EXPECT_EQ(next, outlines.size());
    EXPECT_EQ(cache.PointCount(), total);
}

}  // namespace

// The preview's layout, kept from one edit to the next, gives after every edit what a fresh
// layout of the whole text gives; an edit outlines only characters not seen before with the
// same font and settings.
TEST(TextLayoutCache, EveryEditLaysOutWhatAFreshLayoutGives) {
    auto source = std::make_shared<FakeGlyphSource>(DistinctSource());
    std::vector<std::string> lines = RepeatingText();
    lines.push_back(std::string(25, 'a'));  // cut at 20 bytes
    TextLayoutSettings settings;
    settings.ColorIndex = 3;
    TextLayoutCache cache;
    std::vector<TDrawObject> outlines{TDrawObject(4)};  // replaced

    const auto expectFresh = [&](const std::string& step) {
        SCOPED_TRACE(step);
        FakeGlyphSource fresh = *source;
        std::vector<TDrawObject> expected;
        LayoutText(fresh, lines, settings, expected);
        EXPECT_EQ(outlines, expected);
        ExpectLinesDescribe(cache, outlines);
    };
    const auto layOut = [&] {
        source->Asked.clear();
        cache.Layout(source, lines, settings, outlines);
    };

    layOut();
    expectFresh("first");
    const TPointRecord* untouched = outlines[0].data();

    // A new character typed into one line: it alone is outlined, the other lines are kept.
    source->Outlines['x'] = {GlyphContour{Pt(0, 50), {Line({Pt(99, 50)})}}};
    lines[1] += "x";
    layOut();
    expectFresh("a character typed");
    EXPECT_EQ(source->Asked, std::vector<uint32_t>{'x'});
    EXPECT_EQ(outlines[0].data(), untouched);

    struct Edit {
        std::string Name;
        std::function<void()> Make;
    };
    const std::vector<Edit> edits = {
        {"a line inserted, the rows below move", [&] { lines.insert(lines.begin() + 1, "ba"); }},
        {"a line removed", [&] { lines.erase(lines.begin()); }},
        {"lines emptied", [&] { lines[2].clear(); lines[3] = " "; }},
        {"the last line removed", [&] { lines.pop_back(); }},
        {"width interval", [&] { settings.WidthIntervalFactor = 3; }},
        {"height interval", [&] { settings.HeightIntervalFactor = 7; }},
        {"character width", [&] { settings.CharWidthFactor = 2; }},
        {"character height", [&] { settings.CharHeightFactor = 9; }},
        {"fine/coarse", [&] { settings.FineFactor = 20; }},
        {"large size", [&] { settings.LargeSize = true; }},
        {"colour", [&] { settings.ColorIndex = 6; }},
        {"nothing", [] {}},
    };
    for (const Edit& edit : edits) {
        edit.Make();
        layOut();
        expectFresh(edit.Name);
    }
    EXPECT_TRUE(source->Asked.empty());  // nothing changed: nothing outlined

    // Another font: every character outlined afresh from it.
    auto other = std::make_shared<FakeGlyphSource>(*source);
    other->Outlines['a'] = {GlyphContour{Pt(30, 30), {Line({Pt(60, 60)})}}};
    cache.Layout(other, lines, settings, outlines);
    std::vector<TDrawObject> expected;
    LayoutText(*other, lines, settings, expected);
    EXPECT_EQ(outlines, expected);
    cache.Layout(source, lines, settings, outlines);
    expectFresh("the first font again");

    // The lists taken by OK, forgotten or not, and another list to fill: each laid out whole.
    std::vector<TDrawObject> taken = std::move(outlines);
    outlines.clear();
    layOut();
    expectFresh("taken");
    taken = std::move(outlines);
    outlines.clear();
    cache.Forget();
    EXPECT_TRUE(cache.Lines().empty());
    layOut();
    expectFresh("taken and forgotten");
    std::vector<TDrawObject> another;
    cache.Layout(source, lines, settings, another);
    EXPECT_EQ(another, outlines);
}
