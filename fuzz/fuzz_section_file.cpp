// Segment reader on arbitrary file bytes. A file that reads without error has one row per line
// between the head and "[DrawingList]", and its total time is the sum of the rows' times.
// Errors are only the platform's.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/textformats/SectionFile.h"
#include "platform/Errors.h"

using namespace vantoro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StringList lines = StringList::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<TSectionRecord> rows;
    try {
        ReadSectionLines(lines, rows);
    } catch (const PlatformError&) {
        try {
            (void)SectionTotalTimeOfLines(lines);
        } catch (const PlatformError&) {
        }
        return 0;
    }
    const int tag = lines.IndexOf(kDrawingListTag);
    if (rows.size() != static_cast<size_t>(tag > 1 ? tag - 1 : 0)) __builtin_trap();
    int64_t sum = 0;
    for (const TSectionRecord& r : rows) sum += r.Time;
    if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
    if (SectionTotalTimeOfLines(lines) != sum) __builtin_trap();
    return 0;
}
