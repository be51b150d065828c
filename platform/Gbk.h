#pragma once
// GBK <-> UTF-8 through iconv, and which of the two a text is.
#include <string>
#include <string_view>

namespace vantoro {

// Invalid sequences become U+FFFD (decoding) or '?' (encoding).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// True when `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace vantoro
