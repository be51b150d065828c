/*
 * Holds the tool table as constant data and finds rows in it by code, button, menu item or key.
 * The four lookups share one linear search, which returns the first match, so each code, name and
 * key letter must stand in one row only. The pointers handed out refer to the table itself: they
 * stay valid for the whole run, and the caller neither frees nor changes what they point to.
 */
#include "picture_editor/commands/EditorTools.h"

#include <array>

namespace vantoro {

namespace {

// Texts are the window's own, spaces included.
constexpr std::array<ToolEntry, 18> kTools{{
    {EditorTool::Line, "BitBtn27", "2P Line", "BitBtn27Click", "N5", "2P &Line", 'L',
     "L Line,draw a line by two endpoint. Press Ctrl draw horizontal or vertical line", "L _line "},
    {EditorTool::MultiPointLine, "suiButton12", "MP Line", "suiButton12Click", "N6", "&Mp Line", '\0',
     "MLine draw a muti-point line. Press Ctrl draw horizontal or vertical line ", ""},
    {EditorTool::Arc, "suiButton14", "Arc", "suiButton14Click", "A2", "&Arc", 'A',
     "Arc Draw a arc select a center point,then select start endpoint and end endpoint...",
     "A _arc draw a arc..."},
    {EditorTool::Ellipse, "suiButton15", "Circle", "suiButton15Click", "C2", "&Circle or ellipse", 'C',
     "Circle. press Ctrl draw a circle ,else draw a ellipse", "C _circle "},
    {EditorTool::Rectangle, "suiButton16", "Rectangle", "suiButton16Click", "N7", "&Rectangle(4 Points)",
     'R', "Rectangle draw a 4 points rectangle...", "R _rectangle "},
    {EditorTool::MultiPointRectangle, "suiButton17", "4P Rect", "suiButton17Click", "E1",
     "R&ectangle(many  Points)", '\0', "MRectangle draw many points retangle...", ""},
    {EditorTool::Polygon, "suiButton18", "Polygon", "suiButton18Click", "P1", "&Polygon(vertex)", '\0',
     "Polygon draw a polygon it have only vertex...", ""},
    {EditorTool::MultiPointPolygon, "suiButton19", "MPPolygon", "suiButton19Click", "O2",
     "P&olygon(many Point)", '\0', "MPolygon draw a polygon it have many points", ""},
    {EditorTool::Point, "suiButton13", "Point", "suiButton13Click", "K1", "Draw Poin&t", 'P',
     "Point Draw a point...", "P _point ..."},
    {EditorTool::SelectPoints, "suiButton21", "Select P", "suiButton21Click", "N16", "&Select Point", 'S',
     "SelectPoint click a point or click space to drag a box,rightclick to cancle", "S _select Point..."},
    {EditorTool::SelectObjects, "suiButton22", "Select O", "suiButton22Click", "O3", "Select &Object", 'O',
     "Select object,click one  point of an object will select this object,rightclick to cancle ",
     "O _OSelect "},
    {EditorTool::MovePoint, "BitBtn12", "Move Point", "BitBtn12Click", "H1", "&Move Point", '\0',
     "MovePoint click a point then move mouse,click agin to finish(rightclick to cancle)", ""},
    {EditorTool::AddPoint, "BitBtn13", "Add Point", "BitBtn13Click", "J1", "Add Po&int", '\0',
     "AddPoint click on line will add a point to this line", ""},
    {EditorTool::LineColour, "BitBtn15", "Ch  L", "BitBtn15Click", "L1", "Change color(for Line)(&L)", 'X',
     "X _XChange Change color for line, select a line to change color", "X _XChange for line..."},
    {EditorTool::LineBlanking, "suiButton23", "Blank L", "suiButton23Click", "B2", "&Blanking(for line)",
     'B', "B Blank for line, select a line to change its blanking status...", "B _blank for line..."},
    {EditorTool::MoveSelection, "BitBtn7", "Move", "suitempBitBtn7Click", "N18", "&Move", 'M',
     "M Move move selected objects...", "M _move ..."},
    {EditorTool::ScaleSelection, "BitBtn8", "Scale", "BitBtn8Click", "X1", "Sca&le", 'Z',
     "Z Zoom click a center point,and move mouse to scale factor,press ctrl to constrain horizontal "
     "and vertical...",
     "Z _zoom ..."},
    {EditorTool::Dropper, "suiButton29", "Dropper", "suiButton29Click", "D2", "&Dropper(pick color)", '\0',
     "Dropper. click a point or line,its color will be set to current color...", ""},
}};

// `match` is a test on one row; each public lookup passes a lambda that compares a single field.
template <typename Match>
const ToolEntry* FindTool(Match match) {
    // Bound by reference because the address of the row is returned; the address of a loop copy
    // would dangle.
    for (const ToolEntry& entry : kTools)
        if (match(entry)) return &entry;
    // No match is a normal result, so callers have to test the pointer before they read a row.
    return nullptr;
}

// Changes only 'a'..'z' and does not depend on the locale: 'l' becomes 'L', while digits and other
// characters pass unchanged.
char Capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The span is a view of the table, not a copy, and runs in the order of the rows.
std::span<const ToolEntry> EditorToolTable() { return kTools; }

// Code 0 (no tool) and the unused codes 10..19 have no row and give nullptr.
const ToolEntry* FindToolByCode(int32_t code) {
    return FindTool([code](const ToolEntry& e) { return e.Code == code; });
}

// The object name must match exactly, capitals included: "BitBtn12" finds the Move Point row,
// "bitbtn12" nothing.
const ToolEntry* FindToolByButton(std::string_view button) {
    return FindTool([button](const ToolEntry& e) { return e.Button == button; });
}

// Compares the menu item's object name, not its caption: "N5" finds the 2P Line row.
const ToolEntry* FindToolByMenuItem(std::string_view menuItem) {
    return FindTool([menuItem](const ToolEntry& e) { return e.MenuItem == menuItem; });
}

const ToolEntry* FindToolByKey(char key) {
    // Rows without a key hold '\0', so without this test a '\0' would find the first of them,
    // MultiPointLine.
    if (key == '\0') return nullptr;
    // The table holds capitals only, so the key is converted once before the search: 'x' becomes
    // 'X' and finds LineColour.
    const char capital = Capital(key);
    return FindTool([capital](const ToolEntry& e) { return e.Key == capital; });
}

}  // namespace vantoro
