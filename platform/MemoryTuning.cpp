#include "platform/MemoryTuning.h"

#include <malloc.h>

namespace vantoro {

void KeepFreedMemoryForReuse() {
    // Blocks up to 32 MiB come from the heap rather than from their own mappings, the heap is
    // trimmed only when 512 MiB lie free at its top, and it grows in steps of 64 MiB.
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    ::mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

}  // namespace vantoro
