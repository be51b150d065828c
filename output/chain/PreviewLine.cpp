#include "output/chain/PreviewLine.h"

#include <charconv>

namespace vantoro {

namespace {

// Writes v and a comma at `at`; returns the end. Coordinates and palette indices (0..255)
// are by far the most frequent values and are written digit by digit.
char* PutField(char* at, char* end, long long v) {
    if (v >= 0 && v < 1000) {
        const auto d = static_cast<unsigned>(v);
        if (d >= 100) *at++ = static_cast<char>('0' + d / 100);
        if (d >= 10) *at++ = static_cast<char>('0' + d / 10 % 10);
        *at++ = static_cast<char>('0' + d % 10);
    } else {
        at = std::to_chars(at, end, v).ptr;
    }
    *at++ = ',';
    return at;
}

bool ParseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The next field of `rest` up to ",", removing it and the comma; false when no comma is left.
bool NextField(std::string_view& rest, std::string_view& field) {
    const auto comma = rest.find(',');
    if (comma == std::string_view::npos) return false;
    field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return true;
}

bool ParsePoint(std::string_view piece, PreviewPoint& p) {
    long long v[5];
    for (long long& f : v) {
        std::string_view field;
        if (!NextField(piece, field) || !ParseInt(field, f)) return false;
    }
    for (int i = 0; i < 5; ++i)
        if (v[i] < INT32_MIN || v[i] > INT32_MAX) return false;
    p = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int32_t>(v[2]), static_cast<int>(v[3]),
         piece == "1"};
    return true;
}

}  // namespace

void AppendPreviewPoint(std::string& line, int x, int y, int32_t kind, int index, bool blank) {
    // Four numbers of at most 11 characters, their commas and "0,b|": the text of one point is
    // put together here and appended at once.
    char buf[64];
    char* const end = buf + sizeof buf;
    char* at = PutField(buf, end, x);
    at = PutField(at, end, y);
    at = PutField(at, end, kind);
    at = PutField(at, end, index);
    *at++ = '0';
    *at++ = ',';
    *at++ = blank ? '1' : '0';
    *at++ = '|';
    line.append(buf, at);
}

std::vector<PreviewPoint> ParsePreviewLine(std::string_view line) {
    std::vector<PreviewPoint> points;
    for (auto bar = line.find('|'); bar != std::string_view::npos; bar = line.find('|')) {
        PreviewPoint p;
        if (ParsePoint(line.substr(0, bar), p)) points.push_back(p);
        line.remove_prefix(bar + 1);
    }
    return points;
}

}  // namespace vantoro
