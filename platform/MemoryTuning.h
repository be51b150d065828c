#pragma once
// The program reads and rebuilds large point lists again and again (ILDA files, frame lists,
// thumbnails of whole folders). Keeping freed heap memory mapped lets the next read reuse it
// instead of faulting fresh pages in.

namespace vantoro {

void KeepFreedMemoryForReuse();

}  // namespace vantoro
