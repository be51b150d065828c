// Effect-list and effect-file readers on arbitrary file bytes. Whatever a file holds, the
// effects read from it can be written and read back unchanged, and so can an effect file's
// steps. Errors are only the platform's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Errors.h"
#include "segment_editor/EffectFiles.h"

using namespace vantoro;

namespace {

bool SameSteps(const std::vector<StringList>& a, const std::vector<StringList>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Lines() != b[i].Lines()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StringList lines = StringList::FromText(std::string_view(reinterpret_cast<const char*>(data), size));

    const EffectList list = ReadEffectListLines(lines);
    if (list.Names.size() != list.Steps.size()) __builtin_trap();
    // Nothing read from a file is refused by the writer, and the list reads back the same.
    if (UnstorableEffects(list.Names, list.Steps)) __builtin_trap();
    const EffectList back = ReadEffectListLines(StringList::FromText(EffectListFileLines(list.Names, list.Steps).Text()));
    if (back.Names != list.Names || !SameSteps(back.Steps, list.Steps)) __builtin_trap();

    try {
        const StringList steps = EffectFileSteps(lines);
        const StringList again = EffectFileSteps(StringList::FromText(EffectFileLines("fuzz", steps).Text()));
        if (again.Lines() != steps.Lines()) __builtin_trap();
    } catch (const PlatformError&) {
        if (lines.Count() != 0) __builtin_trap();
    }
    return 0;
}
