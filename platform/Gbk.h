#pragma once
// GBK <-> UTF-8 through iconv.
#include <string>
#include <string_view>

namespace vantoro {

// Invalid sequences become U+FFFD (decoding) or '?' (encoding).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace vantoro
