#pragma once
// Picture edit's keys. The window previews the keyboard: every key pressed in it, whichever
// control has the focus, is looked up here first (by its virtual-key code, so Shift and Ctrl
// make no difference), and the focused control then gets the key as usual.
#include <string_view>

#include "picture_editor/commands/EditorTools.h"

namespace vantoro {

// Virtual-key codes: Esc, and the capital letters 'A'..'Z' for the letter keys.
inline constexpr int kVirtualKeyEscape = 0x1B;

enum class KeyAction {
    None,        // any other key
    Cancel,      // Esc: unselect all, no tool, free the mouse pointer
    SelectTool,  // the tool keys of the tool table
    Erase,       // E: erase the selection
    Text,        // T: show the Text edit and play window
    Undo,        // U: one step back
};

struct KeyCommand {
    KeyAction Action = KeyAction::None;
    const ToolEntry* Tool = nullptr;  // for SelectTool
};

// The keys are tried in the order Esc, A, B, C, E, L, M, O, P, R, S, T, U, X, Z.
KeyCommand KeyCommandFor(int virtualKey);

// Message-line texts of the keys that are no tool keys.
inline constexpr std::string_view kEscapeKeyHint = "Esc _cancel cancle";
inline constexpr std::string_view kEraseKeyHint = "E _erase ...";
inline constexpr std::string_view kTextKeyHint = "T _text ...";
inline constexpr std::string_view kUndoKeyRefused = "U _undo !";
inline constexpr std::string_view kUndoKeyDone = "U _undo success!";

}  // namespace vantoro
