#include "core/files/FileNames.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/Gbk.h"
#include "platform/Paths.h"
#include "platform/StringList.h"

namespace vantoro {

namespace {

bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The decimal text of `value` with up to 15 significant digits, cut two characters after its
// decimal point (a text without a point is kept whole).
std::string CutTwoDecimals(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(value));
    std::string text = buffer;
    const size_t point = text.find('.');
    if (point != std::string::npos && text.size() > point + 3) text.resize(point + 3);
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
        const std::string t = CutTwoDecimals(static_cast<float>(bytes) / 1048576.0f);
        return {t + " MB", t + " MB(" + exact + " Byte)"};
    }
    if (kilo < 1) return {exact + " Byte", exact + " Byte"};
    const std::string t = CutTwoDecimals(static_cast<float>(bytes) / 1024.0f);
    return {t + " KB", t + " KB(" + exact + " Byte)"};
}

int64_t FileSizeOf(const std::string& path) {
    struct stat st {};
    if (::stat(ResolveCaseInsensitive(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace vantoro
