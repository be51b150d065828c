#include "output/chain/PreviewLine.h"

#include <array>
#include <charconv>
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
