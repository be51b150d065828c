// HPGL import on arbitrary file bytes. A parse either raises the platform's conversion error
// and leaves no object, or gives objects that all hold points, each beginning with a blanked
// point, within the canvas scale the unit keeps them to (the larger extent divided by at least
// its 512th part stays below 1024).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "picture_editor/HpglImport.h"
#include "platform/Errors.h"

using namespace vantoro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const StringList lines =
        StringList::FromText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    HpglSettings settings;
    settings.Thinning = data[0] % 41;
    settings.SizeStep = (data[0] >> 3) % 21;
    std::vector<TDrawObject> objects{TDrawObject{TPointRecord{}}};
    try {
        ParseHpglLines(lines, settings, objects);
    } catch (const ConvertError&) {
        if (!objects.empty()) __builtin_trap();
        return 0;
    }
    for (const TDrawObject& object : objects) {
        if (object.empty() || object[0].Blank != 1) __builtin_trap();
        for (const TPointRecord& p : object)
            if (p.X < 0 || p.X > 1024 || p.Y > 510 || p.Y < 510 - 1024) __builtin_trap();
    }
    return 0;
}
