// Point-string reader on arbitrary text, checked against a plain field-by-field reading of the
// same rules: both must give the same objects, or the same error after the same objects.
// Whatever reads back is written again and must read back unchanged (State aside).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/textformats/PointString.h"
#include "platform/Errors.h"
#include "platform/StrictInt.h"

using namespace vantoro;

namespace {

// Cuts the text at every "|", then each point at its commas, one field at a time.
void ReadSlowly(std::string_view text, TDrawing& drawing, int32_t scale) {
    bool open = false;
    for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|')) {
        std::string_view point = text.substr(0, bar);
        text.remove_prefix(bar + 1);
        int32_t v[4];
        for (int32_t& value : v) {
            const size_t comma = point.find(',');
            value = StrToInt(comma == std::string_view::npos ? std::string_view() : point.substr(0, comma));
            point.remove_prefix(comma + 1);
        }
        const size_t comma = point.find(',');
        const std::string_view status = comma == std::string_view::npos ? point : point.substr(comma + 1);
        TPointRecord p;
        p.X = static_cast<int32_t>(static_cast<uint32_t>(v[0]) * static_cast<uint32_t>(scale));
        p.Y = static_cast<int32_t>(static_cast<uint32_t>(v[1]) * static_cast<uint32_t>(scale));
        p.Kind = v[2];
        p.Color = static_cast<uint8_t>(v[3]);
        p.Blank = status == "1" || status == "129";
        if (!open) drawing.emplace_back();
        drawing.back().push_back(p);
        open = !(status == "128" || status == "129");
    }
}

struct Outcome {
    TDrawing drawing;
    std::string error;
};

template <typename Reader>
Outcome Run(Reader read) {
    Outcome o;
    try {
        read(o.drawing);
    } catch (const PlatformError& e) {
        o.error = e.what();
    }
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int32_t scale : {1, 2}) {
        PointStringOptions options;
        options.Scale = scale;
        const Outcome fast = Run([&](TDrawing& d) { ReadPointString(text, d, options); });
        const Outcome slow = Run([&](TDrawing& d) { ReadSlowly(text, d, scale); });
        if (fast.error != slow.error || fast.drawing != slow.drawing) __builtin_trap();
        for (const TDrawObject& o : fast.drawing)
            if (o.empty()) __builtin_trap();
        if (!fast.error.empty() || scale != 1) continue;

        const std::string written = WritePointString(fast.drawing);
        if (PointStringToDrawing(written) != fast.drawing) __builtin_trap();
        PointStringOptions play;
        play.State = PointStateRule::CopyColor;
        for (const TDrawObject& o : PointStringToDrawing(written, play))
            for (const TPointRecord& p : o)
                if (p.State != p.Color) __builtin_trap();
    }
    return 0;
}
