#include "core/files/FileNames.h"

#include <sys/stat.h>


#include "platform/Gbk.h"
#include "platform/Paths.h"
#include "platform/StringList.h"

namespace vantoro {

namespace {

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

// `bytes` / `unit` (a power of two) as its exact decimal quotient without trailing zeros, cut
// two places after the decimal point, never rounded: 1572864 / 1048576 gives "1.5",
// 1049600 / 1048576 (1.0009765625) gives "1.00", 104857599 / 1048576 gives "99.99". Worked
// out in integers, so no size is rounded up on the way.
std::string CutQuotient(int64_t bytes, int64_t unit) {
    std::string text = std::to_string(bytes / unit);
    const int64_t rest = bytes % unit;
    if (rest == 0) return text;
    const int64_t tenths = rest * 10 / unit;
    const int64_t afterTenths = rest * 10 % unit;
    text += '.';
    text += static_cast<char>('0' + tenths);
    // A second digit only when the exact quotient has more than one decimal.
    if (afterTenths != 0) text += static_cast<char>('0' + afterTenths * 10 / unit);
    return text;
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlankChar(text[first])) ++first;
    while (last > first && IsBlankChar(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

bool IsBlank(std::string_view text) { return TrimBlanks(text).empty(); }

std::string WithExtensionIgnoringCase(std::string_view name, std::string_view ext) {
    std::string out(name);
    if (!SameTextIgnoringCase(ExtractFileExt(name), ext)) out += ext;
    return out;
}

std::string WithExtensionExact(std::string_view name, std::string_view ext) {
    std::string out(name);
    if (ExtractFileExt(name) != ext) out += ext;
    return out;
}

std::string WithoutLastFour(std::string_view name) {
    return name.size() > 4 ? std::string(name.substr(0, name.size() - 4)) : std::string();
}

std::string LowerCaseLetters(std::string_view text) {
    const bool gbk = !IsValidUtf8(text);
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (gbk && c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
            ++i;  // the trail byte of a GBK character (it may look like an ASCII letter)
        }
    }
    return out;
}

SizeText FileSizeText(int64_t bytes) {
    const int64_t kilo = bytes / 1024;
    const std::string exact = std::to_string(bytes);
    if (kilo > 1024) {
        const std::string t = CutQuotient(bytes, 1048576);
        return {t + " MB", t + " MB(" + exact + " Byte)"};
    }
    if (kilo < 1) return {exact + " Byte", exact + " Byte"};
    const std::string t = CutQuotient(bytes, 1024);
    return {t + " KB", t + " KB(" + exact + " Byte)"};
}

int64_t FileSizeOf(const std::string& path) {
    struct stat st {};
    if (::stat(ResolveCaseInsensitive(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace vantoro
