#include "picture_editor/commands/NumberSettings.h"

#include "platform/StrictInt.h"

namespace vantoro {

AppliedNumber ApplyNumberText(std::string_view text, int32_t current, NumberRange range) {
    AppliedNumber result;
    if (text.empty()) {
        result.Value = current;
        result.EditText = std::to_string(current);
        return result;
    }
    const int32_t typed = StrToInt(text);
    result.Value = ClampToRange(typed, range);
    // A value within the range is shown as typed (leading zeros and all).
    result.EditText = result.Value == typed ? std::string(text) : std::to_string(result.Value);
    result.MoveSpinner = true;
    result.SpinnerPosition = result.Value;
    return result;
}

}  // namespace vantoro
