/*
 * Turns a virtual-key code into a command, trying Esc, then the fixed letters E, T and U, and last
 * the key letters of the tool table, which therefore cannot use those three.
 */
#include "picture_editor/commands/EditorKeys.h"

namespace vantoro {

KeyCommand KeyCommandFor(int virtualKey) {
    if (virtualKey == kVirtualKeyEscape) return {KeyAction::Cancel, nullptr};
    // Codes in the range of small letters are other keys (0x61 is numpad 1), and FindToolByKey
    // would take them for capitals.
    if (virtualKey < 'A' || virtualKey > 'Z') return {};
    const char letter = static_cast<char>(virtualKey);
    switch (letter) {
        case 'E': return {KeyAction::Erase, nullptr};
        case 'T': return {KeyAction::Text, nullptr};
        case 'U': return {KeyAction::Undo, nullptr};
        default: break;
    }
    if (const ToolEntry* tool = FindToolByKey(letter)) return {KeyAction::SelectTool, tool};
    return {};
}

}  // namespace vantoro
