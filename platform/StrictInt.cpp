/*
 * Parses a whole text as a signed 32-bit decimal number; TryStrToInt reports failure as an empty
 * optional, which StrToInt turns into a ConvertError carrying the text.
 */
#include "platform/StrictInt.h"

#include <string>

#include "platform/Errors.h"

namespace vantoro {

std::optional<int32_t> TryStrToInt(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit so that a long text cannot overflow the 64-bit value; 2147483648
        // passes because with a minus it is INT32_MIN.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

int32_t StrToInt(std::string_view text) {
    if (auto v = TryStrToInt(text)) return *v;
    throw ConvertError(std::string(text));
}

}  // namespace vantoro
