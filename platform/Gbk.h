#pragma once
// GBK <-> UTF-8 through iconv, which of the two a text is, and single GBK characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantoro {

// Invalid sequences become U+FFFD (decoding) or '?' (encoding).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// True when `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The Unicode character of one GBK character code: a byte below 0x80 by itself, or lead byte
// x 256 + trail byte. 0 when the code is no GBK character (a lone lead byte, an invalid trail
// byte, a code above two bytes). Keeps one converter per thread.
char32_t GbkCodeToUnicode(uint32_t code);

}  // namespace vantoro
