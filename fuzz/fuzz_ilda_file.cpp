// ILDA reader on arbitrary bytes. Whatever it reads must write back and read again to the
// same points (Kind aside, which the writer does not store).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/files/IldaFile.h"

using namespace vantoro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TILDAimage image;
    ParseIldaFile(std::string_view(reinterpret_cast<const char*>(data), size), image);

    for (const TILDAframe& frame : image.IldaFrames) {
        if (frame.Points.empty() || frame.Points.size() > kIldaMaxPointsPerFrame) return 0;
    }
    if (image.IldaFrames.size() > kIldaMaxFrames) return 0;

    TILDAimage back;
    if (ParseIldaFile(BuildIldaFile(image), back) != IldaReadResult::Ok) __builtin_trap();
    if (back.IldaFrames.size() != image.IldaFrames.size() || !back.IldaPalettes.empty()) __builtin_trap();
    for (size_t f = 0; f < image.IldaFrames.size(); ++f) {
        const auto& a = image.IldaFrames[f].Points;
        const auto& b = back.IldaFrames[f].Points;
        if (a.size() != b.size()) __builtin_trap();
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].X != b[i].X || a[i].Y != b[i].Y || a[i].Color != b[i].Color ||
                a[i].Blank != b[i].Blank || b[i].Kind != 0) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
