#pragma once
// Picture edit's two number settings, each an edit with a spinner beside it: the point space
// (distance between generated points) and the number of polygon sides.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantoro {

// The values a setting may take: its spinner's range. A value typed or read from the settings
// file is kept within it, so what the editor uses, shows and writes back is always one the
// spinner could have set.
struct NumberRange {
    int32_t Minimum;
    int32_t Maximum;
};

inline constexpr NumberRange kPointSpaceRange{1, 100};
inline constexpr NumberRange kPolygonSidesRange{3, 100};
inline constexpr int32_t kPointSpaceStart = 20;
inline constexpr int32_t kPolygonSidesStart = 5;

// The characters a number edit lets through: the digits, Enter and Backspace.
constexpr bool NumberEditPasses(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'\r' || c == U'\b'; }

// What applying an edit's text (Enter, or leaving the edit) does.
struct AppliedNumber {
    int32_t Value = 0;
    std::string EditText;     // what the edit shows afterwards
    bool MoveSpinner = false;  // false: the spinner keeps its position
    int32_t SpinnerPosition = 0;
};

// `value` kept within `range`.
constexpr int32_t ClampToRange(int32_t value, NumberRange range) {
    return value < range.Minimum ? range.Minimum : value > range.Maximum ? range.Maximum : value;
}

// An empty text shows the current value again and changes nothing else. Otherwise the text is
// the new value (a text that is no 32-bit integer raises ConvertError and changes nothing);
// below the minimum it becomes the minimum and above the maximum the maximum, shown in the
// edit; the spinner moves to the value.
AppliedNumber ApplyNumberText(std::string_view text, int32_t current, NumberRange range);

}  // namespace vantoro
