#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "FakeGlyphSource.h"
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
    std::vector<TDrawObject> glyphs{TDrawObject(3)};  // replaced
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
    std::vector<TDrawObject> glyphs;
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
    ASSERT_EQ(source.Asked.size(), 20u);
    EXPECT_EQ(source.Asked.back(), 0xB000u);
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
