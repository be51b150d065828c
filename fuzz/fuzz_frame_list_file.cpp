// Frame-list reader on arbitrary file bytes. A file that reads without error has one frame per
// name line, each the point string of the line after it; written back in the same layout it
// reads back unchanged. Errors are only the platform's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/textformats/FrameListFile.h"
#include "core/textformats/PointString.h"
#include "platform/Errors.h"

using namespace vantoro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StringList lines = StringList::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
    TFrameList frames;
    try {
        ReadFrameListLines(lines, frames);
    } catch (const ListIndexError&) {
        // Only an even line count may ask for a missing line.
        if (lines.Count() % 2 != 0 || frames.size() != static_cast<size_t>(lines.Count() / 2)) __builtin_trap();
        return 0;
    } catch (const PlatformError&) {
        return 0;
    }
    if (frames.size() != static_cast<size_t>(lines.Count() / 2)) __builtin_trap();

    StringList again;
    again.Add("[DrawingList]");
    for (size_t k = 0; k < frames.size(); ++k) {
        again.Add("DrawingName=" + std::to_string(k));
        again.Add(WritePointString(frames[k]));
    }
    TFrameList reread;
    ReadFrameListLines(StringList::FromText(again.Text()), reread);
    if (reread != frames) __builtin_trap();
    return 0;
}
