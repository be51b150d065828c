/*
 * Converts between a drawing's file bytes, a headerless run of fixed-size point records, and its
 * objects in memory. Bit 7 of a record's byte 4 closes an object; the lower bits mark a blanked
 * point. Reading multiplies coordinates by the scale and writing divides by it, so both need the
 * same scale.
 */
#include "core/files/DrawingFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/Paths.h"
#include "platform/FileIO.h"

namespace vantoro {

namespace {

// Keeps Unscaled from dividing by zero.
int ValidScale(int scale) { return scale < 1 ? 1 : scale; }

// A stored byte times the scale, saturated so that a huge scale cannot overflow.
int32_t Scaled(uint8_t byte, int scale) {
    const int64_t v = int64_t{byte} * scale;
    return v > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                    : static_cast<int32_t>(v);
}

// Division drops the remainder before clamping: at scale 4, 1023 gives 255, 1024 is clamped to 255
// and -8 to 0.
uint8_t Unscaled(int32_t value, int scale) {
    return static_cast<uint8_t>(std::clamp(value / scale, 0, 255));
}

}  // namespace

void ParseDrawingFile(std::string_view bytes, TDrawing& drawing, int scale) {
    scale = ValidScale(scale);
    drawing.clear();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // Rounding down ignores an incomplete record at the end.
    const size_t records = bytes.size() / kDrawingRecordSize;
    size_t i = 0;
    while (i < records) {
        // One object: up to and including the first record with its end bit, or to the end.
        size_t end = i;
        while (end < records && !(p[end * kDrawingRecordSize + 4] & 0x80)) ++end;
        // Takes in the closing record itself: six records with end bits on 2 and 4 give objects of
        // 3, 2 and 1 points.
        if (end < records) ++end;
        TDrawObject& object = drawing.emplace_back();
        object.resize(end - i);
        for (TPointRecord& pt : object) {
            const uint8_t* r = p + i * kDrawingRecordSize;
            pt.X = Scaled(r[0], scale);
            pt.Y = Scaled(r[1], scale);
            pt.Kind = r[2];
            pt.Color = r[3];
            pt.State = 0;
            pt.Blank = (r[4] & 0x7F) != 0 ? 1 : 0;
            ++i;
        }
    }
}

// An unreadable file gives false and an empty drawing; an empty file gives true.
bool ReadDrawingFile(const std::string& path, TDrawing& drawing, int scale) {
    drawing.clear();
    const auto bytes = TryReadWholeFile(ResolveCaseInsensitive(path));
    if (!bytes) return false;
    ParseDrawingFile(*bytes, drawing, scale);
    return true;
}

std::string BuildDrawingFile(const TDrawing& drawing, int scale) {
    scale = ValidScale(scale);
    size_t points = 0;
    for (const TDrawObject& object : drawing) points += object.size();
    std::string out(points * kDrawingRecordSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    for (const TDrawObject& object : drawing) {
        for (size_t i = 0; i < object.size(); ++i, p += kDrawingRecordSize) {
            const TPointRecord& pt = object[i];
            p[0] = Unscaled(pt.X, scale);
            p[1] = Unscaled(pt.Y, scale);
            p[2] = static_cast<uint8_t>(pt.Kind);
            p[3] = pt.Color;
            // A blanked single-point object gets 0x81. Objects without points write nothing, so
            // they are lost on rereading.
            p[4] = static_cast<uint8_t>((pt.Blank != 0 ? 0x01 : 0x00) |
                                        (i + 1 == object.size() ? 0x80 : 0x00));
        }
    }
    return out;
}

void WriteDrawingFile(const std::string& path, const TDrawing& drawing, int scale) {
    WriteFileAtomic(path, BuildDrawingFile(drawing, scale));
}

}  // namespace vantoro
