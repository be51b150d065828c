// Point space and polygon sides: the edits' key filter and applying their text; the palette
// grid's cells.
#include <gtest/gtest.h>

#include "picture_editor/commands/NumberSettings.h"
#include "picture_editor/commands/PaletteGrid.h"
#include "platform/Errors.h"

using namespace vantoro;

// The return key arrives as '\r', so that passes while '\n' does not.
TEST(NumberEdit, LetsThroughDigitsEnterAndBackspaceOnly) {
    for (char32_t c : {U'0', U'5', U'9', U'\r', U'\b'}) EXPECT_TRUE(NumberEditPasses(c)) << int(c);
    // U+0660 is a digit in Unicode but not in ASCII, so a filter built on a wide-character digit
    // test would fail here. Signs are refused too, although ApplyNumberText itself accepts "-7".
    for (char32_t c : {U'a', U'S', U'-', U'+', U' ', U'.', U'\n', U'\x03', U'\x16', U'\x1b', U'\x0660'})
        EXPECT_FALSE(NumberEditPasses(c)) << int(c);
}

TEST(NumberEdit, ApplyingTheText) {
    struct Case {
        const char* name;
        const char* text;
        int32_t current;
        NumberRange range;
        int32_t value;
        const char* shown;
        bool spinnerMoves;
        int32_t spinner;
    };
    const Case cases[] = {
        {"point space in range", "35", 20, kPointSpaceRange, 35, "35", true, 35},
        {"point space 0 becomes 1", "0", 20, kPointSpaceRange, 1, "1", true, 1},
        {"negative point space becomes 1", "-7", 20, kPointSpaceRange, 1, "1", true, 1},
        {"sides 2 become 3", "2", 5, kPolygonSidesRange, 3, "3", true, 3},
        {"sides 0 become 3", "0", 5, kPolygonSidesRange, 3, "3", true, 3},
        {"point space at the top of its range", "100", 20, kPointSpaceRange, 100, "100", true, 100},
        {"point space above its range becomes 100", "250", 20, kPointSpaceRange, 100, "100", true, 100},
        {"sides above their range become 100", "101", 5, kPolygonSidesRange, 100, "100", true, 100},
        {"leading zeros are kept in the edit", "007", 5, kPolygonSidesRange, 7, "007", true, 7},
        {"leading zeros above the range are not", "0250", 5, kPolygonSidesRange, 100, "100", true, 100},
        {"empty text shows the value again", "", 42, kPointSpaceRange, 42, "42", false, 0},
        {"largest 32-bit value becomes 100", "2147483647", 5, kPolygonSidesRange, 100, "100", true, 100},
    };
    // The number is clamped into the range, and the edit's text is rewritten only if clamping
    // changed the number: "007" gives 7 and stays "007", while "0250" gives 250, is cut to 100 and
    // shows "100".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppliedNumber applied = ApplyNumberText(c.text, c.current, c.range);
        EXPECT_EQ(applied.Value, c.value);
        EXPECT_EQ(applied.EditText, c.shown);
        EXPECT_EQ(applied.MoveSpinner, c.spinnerMoves);
        // Empty text keeps the current value and leaves the spinner alone, so the 0 in that row is
        // a filler and is not compared.
        if (c.spinnerMoves) {
            EXPECT_EQ(applied.SpinnerPosition, c.spinner);
        }
    }
}

TEST(NumberEdit, TextThatIsNoIntegerRaisesTheConversionError) {
    // 2147483648 is one more than a 32-bit integer holds, so it is a conversion error, whereas
    // 2147483647 still converts and is clamped to 100.
    for (const char* text : {"abc", "12a", " 12", "1.5", "2147483648", "99999999999999999999"}) {
        try {
            // Reaching the line after this call means that nothing was thrown.
            ApplyNumberText(text, 20, kPointSpaceRange);
            ADD_FAILURE() << text << " was accepted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(PaletteGrid, CellsStandForColumnTimes64PlusRow) {
    EXPECT_EQ(PaletteIndexOfCell(0, 0), 0);
    EXPECT_EQ(PaletteIndexOfCell(0, 4), 4);
    // 2 * 64 + 10 = 138; the last cell below, 3 * 64 + 63, is 255, the largest index a colour byte
    // can hold.
    EXPECT_EQ(PaletteIndexOfCell(2, 10), 138);
    EXPECT_EQ(PaletteIndexOfCell(3, 63), 255);
}
