/*
 * Turns plotter lines into drawing objects in two passes. The first splits the lines at "LT",
 * reads the points in plotter units and tracks their extent over all objects. The second needs
 * that complete extent to shift, scale, flip and thin the points, so no object can be converted
 * before the last one has been read.
 */
#include "picture_editor/HpglImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/StrictInt.h"

namespace vantoro {

namespace {

std::string_view Trimmed(std::string_view line) {
    size_t begin = 0;
    size_t end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
    return line.substr(begin, end - begin);
}

// A trimmed line shorter than two characters yields a shorter piece, which simply does not match.
bool Begins(std::string_view line, std::string_view code) { return Trimmed(line).substr(0, 2) == code; }

bool IsEnd(std::string_view line) {
    if (line.size() != 4) return false;
    // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form, so "SP0;" and
    // "sp0;" both match.
    return (line[0] | 0x20) == 's' && (line[1] | 0x20) == 'p' && line[2] == '0' && line[3] == ';';
}

// The point of a "PU"/"PD" line: x up to the first blank, y after it without its last character.
struct RawPoint {
    int64_t X;
    int64_t Y;
};

// The caller must have matched "PU" or "PD" first, so two characters are there to skip. "PU100
// 200;" leaves "100 200;", from which x is "100" and y is "200" once the last character is
// dropped.
RawPoint ReadPoint(std::string_view line) {
    const std::string_view rest = Trimmed(line).substr(2);
    const size_t blank = rest.find(' ');
    const std::string_view x = blank == std::string_view::npos ? std::string_view() : rest.substr(0, blank);
    const int32_t xv = StrToInt(x);
    const std::string_view after = blank == std::string_view::npos ? rest : rest.substr(blank + 1);
    const int32_t yv = StrToInt(after.substr(0, after.empty() ? 0 : after.size() - 1));
    return {xv, yv};
}

}  // namespace

void ParseHpglLines(const StringList& lines, const HpglSettings& settings, std::vector<TDrawObject>& objects) {
    objects.clear();
    const int count = lines.Count();
    int at = 0;
    while (at < count && !Begins(lines[at], "LT")) ++at;
    if (at == count) return;
    ++at;

    // Points are collected at full 64-bit precision in plotter units, object by object.
    std::vector<std::vector<RawPoint>> raw;
    // Starting from the opposite extremes lets the first point set all four bounds.
    int64_t minX = std::numeric_limits<int64_t>::max(), minY = minX;
    int64_t maxX = std::numeric_limits<int64_t>::min(), maxY = maxX;
    for (bool more = true; more;) {
        int end = at;
        while (end < count && !Begins(lines[end], "LT")) ++end;
        // The end line is looked for only when no further "LT" follows, so an "SP0;" between two
        // "LT" lines does not stop the reading.
        if (end == count) {
            more = false;
            end = at;
            while (end < count && !IsEnd(lines[end])) ++end;
            if (end == count) break;  // no end of the last object: those lines are not read
        }
        std::vector<RawPoint> object;
        for (int i = at; i <= end; ++i) {
            if (!Begins(lines[i], "PU") && !Begins(lines[i], "PD")) continue;
            const RawPoint p = ReadPoint(lines[i]);
            object.push_back(p);
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        if (!object.empty()) raw.push_back(std::move(object));
        at = end + 1;
    }
    // Without points the bounds still hold their starting extremes, and subtracting them would
    // overflow.
    if (raw.empty()) return;

    // One unit serves both axes, which keeps the proportions. An extent of 5120 gives unit 10;
    // with SizeStep 1 the divisor is 20 and the far edge lands at 256. Extents below 512 give 0,
    // replaced by 1, so small drawings are not enlarged.
    int64_t unit = std::max((maxX - minX) / 512, (maxY - minY) / 512);
    if (unit == 0) unit = 1;
    const double divisor = static_cast<double>(unit) * (settings.SizeStep + 1);
    const int64_t t2 = static_cast<int64_t>(settings.Thinning) * settings.Thinning;

    std::vector<TDrawObject> result;
    result.reserve(raw.size());
    for (const std::vector<RawPoint>& points : raw) {
        TDrawObject object;
        object.reserve(points.size());
        int64_t lx = 0, ly = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto x = static_cast<int64_t>(std::trunc(static_cast<double>(points[i].X - minX) / divisor));
            const int64_t y = 510 - static_cast<int64_t>(std::trunc(static_cast<double>(points[i].Y - minY) / divisor));
            if (i > 0) {
                const int64_t dx = x - lx;
                const int64_t dy = y - ly;
                // With Thinning 5 the limit is 25: a step of (3, 3) gives 18 and is dropped, (3,
                // 4) gives 25 and stays. Purely horizontal or vertical steps and exact repeats are
                // kept at any length. Distance runs from the last kept point, so small steps add
                // up.
                if (dx * dx + dy * dy < t2 && dx != 0 && dy != 0) continue;
            }
            lx = x;
            ly = y;
            TPointRecord p;
            p.X = static_cast<int32_t>(x);
            p.Y = static_cast<int32_t>(y);
            p.Kind = 0;
            p.Color = settings.Color;
            p.Blank = i == 0 ? 1 : 0;
            object.push_back(p);
        }
        result.push_back(std::move(object));
    }
    objects = std::move(result);
}

void ParseHpglFile(const std::string& path, const HpglSettings& settings, std::vector<TDrawObject>& objects) {
    objects.clear();
    ParseHpglLines(StringList::LoadFromFile(path), settings, objects);
}

}  // namespace vantoro
