// Drawing reader on arbitrary bytes. At scale 1 every file of whole records writes back to
// the same bytes except for blank flags, which are written as 0 or 1; the drawing then goes
// through an ILDA frame and must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/DrawingFile.h"
#include "core/files/DrawingToIlda.h"
#include "core/files/IldaFile.h"

using namespace vantoro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TDrawing drawing;
    ParseDrawingFile(bytes, drawing, 1);

    const std::string written = BuildDrawingFile(drawing, 1);
    const size_t whole = size - size % kDrawingRecordSize;
    if (written.size() != whole) __builtin_trap();
    for (size_t i = 0; i < whole; ++i) {
        const auto in = static_cast<uint8_t>(bytes[i]);
        const auto out = static_cast<uint8_t>(written[i]);
        const bool flags = i % kDrawingRecordSize == 4;
        const bool lastRecord = i + 1 == whole;
        if (!flags && in != out) __builtin_trap();
        // The blank bit is normalised; the end bit is kept, and added on the last record.
        if (flags && ((out & 0x7F) != ((in & 0x7F) ? 1 : 0) ||
                      (out & 0x80) != ((in & 0x80) || lastRecord ? 0x80 : 0))) {
            __builtin_trap();
        }
    }

    TDrawing again;
    ParseDrawingFile(written, again, 1);
    if (again != drawing) __builtin_trap();

    // The same file at scale 2 comes back doubled.
    TDrawing doubled;
    ParseDrawingFile(bytes, doubled, 2);
    if (BuildDrawingFile(doubled, 2) != written) __builtin_trap();

    size_t points = 0;
    for (const TDrawObject& o : drawing) points += o.size();
    if (points == 0 || points > kIldaMaxPointsPerFrame) return 0;
    TILDAimage image;
    image.IldaFrames.resize(1);
    DrawingToIldaFrame(drawing, image.IldaFrames[0]);
    TILDAimage back;
    if (ParseIldaFile(BuildIldaFile(image), back) != IldaReadResult::Ok) __builtin_trap();
    size_t k = 0;
    for (const TDrawObject& o : drawing) {
        for (const TPointRecord& p : o) {
            const TPointRecord& q = back.IldaFrames.at(0).Points.at(k++);
            if (q.X + 128 != p.X || 127 - q.Y != p.Y || q.Color != p.Color || q.Blank != p.Blank) __builtin_trap();
        }
    }
    return 0;
}
