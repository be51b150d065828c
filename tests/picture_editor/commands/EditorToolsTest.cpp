// The tool table and the keys of Picture edit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "picture_editor/commands/EditorKeys.h"
#include "picture_editor/commands/EditorTools.h"

using namespace vantoro;

namespace {

// One expected tool, written out apart from the real table so that a changed code, name, key or
// text there fails a test. A key of '\0' marks a tool that has no shortcut.
struct ToolRow {
    int32_t code;
    const char* button;
    const char* menuItem;
    char key;
    const char* hint;
    const char* keyHint;
};

// The texts as the operator sees them, trailing and doubled spaces included.
const ToolRow kExpectedTools[] = {
    {1, "BitBtn27", "N5", 'L', "L Line,draw a line by two endpoint. Press Ctrl draw horizontal or vertical line",
     "L _line "},
    {2, "suiButton12", "N6", '\0', "MLine draw a muti-point line. Press Ctrl draw horizontal or vertical line ", ""},
    {3, "suiButton14", "A2", 'A', "Arc Draw a arc select a center point,then select start endpoint and end endpoint...",
     "A _arc draw a arc..."},
    {4, "suiButton15", "C2", 'C', "Circle. press Ctrl draw a circle ,else draw a ellipse", "C _circle "},
    {5, "suiButton16", "N7", 'R', "Rectangle draw a 4 points rectangle...", "R _rectangle "},
    {6, "suiButton17", "E1", '\0', "MRectangle draw many points retangle...", ""},
    {7, "suiButton18", "P1", '\0', "Polygon draw a polygon it have only vertex...", ""},
    {8, "suiButton19", "O2", '\0', "MPolygon draw a polygon it have many points", ""},
    {9, "suiButton13", "K1", 'P', "Point Draw a point...", "P _point ..."},
    {20, "suiButton21", "N16", 'S', "SelectPoint click a point or click space to drag a box,rightclick to cancle",
     "S _select Point..."},
    {21, "suiButton22", "O3", 'O',
     "Select object,click one  point of an object will select this object,rightclick to cancle ", "O _OSelect "},
    {22, "BitBtn12", "H1", '\0', "MovePoint click a point then move mouse,click agin to finish(rightclick to cancle)",
     ""},
    {23, "BitBtn13", "J1", '\0', "AddPoint click on line will add a point to this line", ""},
    {24, "BitBtn15", "L1", 'X', "X _XChange Change color for line, select a line to change color",
     "X _XChange for line..."},
    {25, "suiButton23", "B2", 'B', "B Blank for line, select a line to change its blanking status...",
     "B _blank for line..."},
    {26, "BitBtn7", "N18", 'M', "M Move move selected objects...", "M _move ..."},
    {27, "BitBtn8", "X1", 'Z',
     "Z Zoom click a center point,and move mouse to scale factor,press ctrl to constrain horizontal and vertical...",
     "Z _zoom ..."},
    {28, "suiButton29", "D2", '\0', "Dropper. click a point or line,its color will be set to current color...", ""},
};

}  // namespace

TEST(EditorTools, EveryToolIsFoundByCodeButtonMenuItemAndKeyWithItsHints) {
    // With equal sizes and distinct codes in the expected rows, finding each row by its code also
    // proves that the table holds no additional tool. A new tool therefore needs a row here as
    // well.
    ASSERT_EQ(EditorToolTable().size(), std::size(kExpectedTools));
    for (const ToolRow& row : kExpectedTools) {
        SCOPED_TRACE(row.code);
        const ToolEntry* tool = FindToolByCode(row.code);
        // Stops the test before the null pointer would be dereferenced below; the remaining rows
        // then go unchecked.
        ASSERT_NE(tool, nullptr);
        // Compares addresses, so the lookups must return the same table entry and not an equal
        // copy.
        EXPECT_EQ(FindToolByButton(row.button), tool);
        EXPECT_EQ(FindToolByMenuItem(row.menuItem), tool);
        EXPECT_EQ(tool->Key, row.key);
        EXPECT_EQ(tool->Hint, row.hint);
        EXPECT_EQ(tool->KeyHint, row.keyHint);
        // Tools without a shortcut are skipped because a lookup of '\0' finds nothing, as the next
        // test checks.
        if (row.key != '\0') {
            EXPECT_EQ(FindToolByKey(row.key), tool);
            // The shift maps 'L' to 'l'. This lookup accepts small letters, whereas KeyCommandFor
            // does not.
            EXPECT_EQ(FindToolByKey(static_cast<char>(row.key - 'A' + 'a')), tool) << "small letters act alike";
        }
    }
}

// Codes run from 1 to 9 and from 20 to 28, so 10, 15 and 19 fall in the gap and 0 and 29 lie just
// outside. A lookup must match the code itself and not use it as a position.
TEST(EditorTools, CodesOutsideTheTableAndUnknownNamesFindNothing) {
    for (int32_t code : {0, 10, 15, 19, 29, -1}) EXPECT_EQ(FindToolByCode(code), nullptr) << code;
    EXPECT_EQ(FindToolByButton("BitBtn14"), nullptr);  // Erase is a command, not a tool
    EXPECT_EQ(FindToolByMenuItem("N21"), nullptr);
    // Several tools store '\0' as their key, so a plain comparison would return the first of them,
    // code 2, instead of null.
    EXPECT_EQ(FindToolByKey('\0'), nullptr);
    EXPECT_EQ(FindToolByKey('E'), nullptr);
}

// The lookups return a single entry for a name, so a duplicate would hide one of the tools. The
// insert reports false in second when the name is already in the set.
TEST(EditorTools, ButtonsMenuItemsAndHandlersAreDistinct) {
    std::set<std::string_view> buttons, items, handlers;
    for (const ToolEntry& tool : EditorToolTable()) {
        EXPECT_TRUE(buttons.insert(tool.Button).second) << tool.Button;
        EXPECT_TRUE(items.insert(tool.MenuItem).second) << tool.MenuItem;
        EXPECT_TRUE(handlers.insert(tool.Handler).second) << tool.Handler;
    }
    // The Move button's handler keeps its older name.
    EXPECT_EQ(FindToolByButton("BitBtn7")->Handler, "suitempBitBtn7Click");
    // Here the handler is the button name followed by Click, the pattern that the Move button
    // departs from.
    EXPECT_EQ(FindToolByButton("BitBtn27")->Handler, "BitBtn27Click");
}

// Ties the keyboard to the tool table: a tool key must lead to the entry with the expected code,
// such as 'X' to 24, while Escape, E, T and U stand for commands of their own. The 0 in those rows
// is a filler that is not compared.
TEST(EditorKeys, EveryKeyHasItsAction) {
    struct Case {
        int key;
        KeyAction action;
        int32_t tool;  // for SelectTool
    };
    const Case cases[] = {
        {kVirtualKeyEscape, KeyAction::Cancel, 0},
        {'A', KeyAction::SelectTool, 3},
        {'B', KeyAction::SelectTool, 25},
        {'C', KeyAction::SelectTool, 4},
        {'E', KeyAction::Erase, 0},
        {'L', KeyAction::SelectTool, 1},
        {'M', KeyAction::SelectTool, 26},
        {'O', KeyAction::SelectTool, 21},
        {'P', KeyAction::SelectTool, 9},
        {'R', KeyAction::SelectTool, 5},
        {'S', KeyAction::SelectTool, 20},
        {'T', KeyAction::Text, 0},
        {'U', KeyAction::Undo, 0},
        {'X', KeyAction::SelectTool, 24},
        {'Z', KeyAction::SelectTool, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyCommand command = KeyCommandFor(c.key);
        EXPECT_EQ(command.Action, c.action);
        if (c.action == KeyAction::SelectTool) {
            ASSERT_NE(command.Tool, nullptr);
            EXPECT_EQ(command.Tool->Code, c.tool);
        } else {
            // A command that selects no tool carries a null Tool, so callers have to look at
            // Action before they use it.
            EXPECT_EQ(command.Tool, nullptr);
        }
    }
}

// The twelve capital letters here and the fourteen in the test above make up the alphabet, so
// giving one of these an action means moving it to that table. The key is a full int: 0x1000000
// would become 0 if cut to a char, and -1 would fall before the start of an array.
TEST(EditorKeys, OtherKeysDoNothing) {
    // Letters without a command, digits, Enter, Space, small letters (no virtual-key codes), and
    // values outside the letters.
    for (int key : std::initializer_list<int>{'D', 'F', 'G', 'H', 'I', 'J', 'K', 'N', 'Q', 'V', 'W', 'Y', '0', '9', 0x0D, 0x20, 'a', 'z', 0,
                    -1, 0x1000000})
        EXPECT_EQ(KeyCommandFor(key).Action, KeyAction::None) << key;
}
