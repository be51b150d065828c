#include "picture_editor/commands/NumberSettings.h"

#include <algorithm>

#include "platform/StrictInt.h"

namespace vantoro {

AppliedNumber ApplyNumberText(std::string_view text, int32_t current, NumberRange range) {
    AppliedNumber result;
    if (text.empty()) {
        result.Value = current;
        result.EditText = std::to_string(current);
        return result;
    }
    result.Value = StrToInt(text);
    result.EditText = std::string(text);
    if (result.Value < range.Minimum) {
        result.Value = range.Minimum;
        result.EditText = std::to_string(range.Minimum);
    }
    result.MoveSpinner = true;
    result.SpinnerPosition = std::clamp(result.Value, range.Minimum, range.Maximum);
    return result;
}

}  // namespace vantoro
