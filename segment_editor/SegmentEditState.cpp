#include "segment_editor/SegmentEditState.h"

namespace vantoro {

std::atomic<int32_t> SegmentPreviewKind{0};
std::vector<TSectionRecord> SectionPlayList;
TDrawing SegmentDrawingPlayList;
std::string SegmentRegistryPlayerPath;
std::string SegmentRegistryPlayerName;
std::string SegmentRegistryPlayerFolder;

}  // namespace vantoro
