#include "output/chain/PreviewLine.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vantoro {

namespace {

// The text of 0..255 with its comma, four bytes each (unused ones after the comma), and its
// length: coordinates and palette indices are by far the most frequent values.
struct SmallField {
    char Text[4];
    uint8_t Size;
};

constexpr std::array<SmallField, 256> MakeSmallFields() {
    std::array<SmallField, 256> fields{};
    for (unsigned v = 0; v < 256; ++v) {
        SmallField& f = fields[v];
        uint8_t n = 0;
        if (v >= 100) f.Text[n++] = static_cast<char>('0' + v / 100);
        if (v >= 10) f.Text[n++] = static_cast<char>('0' + v / 10 % 10);
        f.Text[n++] = static_cast<char>('0' + v % 10);
        f.Text[n++] = ',';
        f.Size = n;
    }
    return fields;
}

constexpr std::array<SmallField, 256> kSmallFields = MakeSmallFields();

// Writes v and a comma at `at` (room for at least 4 bytes more than the text); returns the end.
char* PutField(char* at, char* end, long long v) {
    if (v >= 0 && v < 256) {
        const SmallField& f = kSmallFields[static_cast<size_t>(v)];
        std::memcpy(at, f.Text, 4);
        return at + f.Size;
    }
    at = std::to_chars(at, end, v).ptr;
    *at++ = ',';
    return at;
}

// Reads a decimal integer (an optional "-" and at least one digit) from `at` up to the next
// ",", and steps past the comma. False when the field is no integer, does not fit 32 bits or
// no comma follows.
bool ReadField(const char*& at, const char* end, int32_t& out) {
    const char* p = at;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    int64_t v = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        v = v * 10 + (*p - '0');
        if (v > int64_t{INT32_MAX} + 1) return false;
        ++p;
    }
    if (p == digits || p == end || *p != ',') return false;
    if (negative) v = -v;
    if (v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    at = p + 1;
    return true;
}

bool ParsePoint(std::string_view piece, PreviewPoint& p) {
    const char* at = piece.data();
    const char* const end = at + piece.size();
    int32_t v[5];
    for (int32_t& f : v)
        if (!ReadField(at, end, f)) return false;
    p = {v[0], v[1], v[2], v[3], end - at == 1 && *at == '1'};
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
    ParsePreviewLine(line, points);
    return points;
}

void ParsePreviewLine(std::string_view line, std::vector<PreviewPoint>& points) {
    points.clear();
    for (auto bar = line.find('|'); bar != std::string_view::npos; bar = line.find('|')) {
        PreviewPoint p;
        if (ParsePoint(line.substr(0, bar), p)) points.push_back(p);
        line.remove_prefix(bar + 1);
    }
}

}  // namespace vantoro
