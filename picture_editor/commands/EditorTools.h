#pragma once
// Picture edit's tools: the code of every tool, the button and menu item that choose it, its
// key, and the hints written into the message line when it is chosen.
#include <cstdint>
#include <span>
#include <string_view>

namespace vantoro {

// Tool codes held in TForm1::Tool. 0: a click on the drawing does nothing; 1..9 add figures;
// 20..28 work on the points already drawn. Codes 10..19 are never used.
namespace EditorTool {
inline constexpr int32_t None = 0;
inline constexpr int32_t Line = 1;            // line through clicked end points
inline constexpr int32_t MultiPointLine = 2;  // line with points filled in
inline constexpr int32_t Arc = 3;
inline constexpr int32_t Ellipse = 4;         // circle or ellipse
inline constexpr int32_t Rectangle = 5;       // four corner points
inline constexpr int32_t MultiPointRectangle = 6;
inline constexpr int32_t Polygon = 7;         // vertices only
inline constexpr int32_t MultiPointPolygon = 8;
inline constexpr int32_t Point = 9;
inline constexpr int32_t SelectPoints = 20;
inline constexpr int32_t SelectObjects = 21;
inline constexpr int32_t MovePoint = 22;
inline constexpr int32_t AddPoint = 23;
inline constexpr int32_t LineColour = 24;
inline constexpr int32_t LineBlanking = 25;
inline constexpr int32_t MoveSelection = 26;
inline constexpr int32_t ScaleSelection = 27;
inline constexpr int32_t Dropper = 28;
}  // namespace EditorTool

// One row of the tool table. Key is the letter ('\0' for a tool without a key); KeyHint is
// empty exactly when Key is '\0'.
struct ToolEntry {
    int32_t Code;
    std::string_view Button;         // object name of the button
    std::string_view ButtonCaption;
    std::string_view Handler;        // the button's click handler
    std::string_view MenuItem;       // object name of the menu item
    std::string_view MenuCaption;
    char Key;
    std::string_view Hint;           // written by the button and the menu item
    std::string_view KeyHint;        // written by the key
};

// Every tool that a button chooses (codes 1..9 and 20..28), in code order.
std::span<const ToolEntry> EditorToolTable();

// The row of a tool code, a button, a menu item or a key letter; nullptr when there is none.
// Letters are compared as capitals.
const ToolEntry* FindToolByCode(int32_t code);
const ToolEntry* FindToolByButton(std::string_view button);
const ToolEntry* FindToolByMenuItem(std::string_view menuItem);
const ToolEntry* FindToolByKey(char key);

}  // namespace vantoro
