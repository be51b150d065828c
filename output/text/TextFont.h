#pragma once
// The font the text is outlined with, as the Text edit and play window's font dialog holds
// it: the face name as the operator chose it (UTF-8), the height in the platform's logical
// units (negative: character height) and the character set.
#include <cstdint>
#include <string>

namespace vantoro {

struct TextFont {
    std::string Name = "Arial";
    int32_t Height = -11;
    uint8_t Charset = 0;  // 0 ANSI, 134 GB2312
};

// The font dialog's last choice; the dialog itself is run by the window.
struct TextFontDialog {
    TextFont Font;
};

}  // namespace vantoro
