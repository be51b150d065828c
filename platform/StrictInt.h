#pragma once
// Strict integer conversion: an optional sign and decimal digits, within 32 bits.
// Anything else (blanks, a fraction, an empty text, overflow) raises ConvertError.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantoro {

std::optional<int32_t> TryStrToInt(std::string_view text);
int32_t StrToInt(std::string_view text);  // throws ConvertError

}  // namespace vantoro
