#pragma once
// What Segment Edit shares with the players: its colour mode, the preview its last play
// asked for, the rows and the single frame being played, and the media player found when
// the window was created. The window's create handler sets the start values.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "output/play/ColorModes.h"

namespace vantoro {

// 0 after the segment play, 1 after the single-frame play; read by the preview timer.
extern std::atomic<int32_t> SegmentPreviewKind;

// The rows of the segment being played, in grid order, with their pictures (0..255).
extern std::vector<TSectionRecord> SectionPlayList;

// The single frame being played (0..255).
extern TDrawing SegmentDrawingPlayList;

// The media player found at start-up: its path, its file name and its folder (with the
// trailing separator). Empty when none was found.
extern std::string SegmentRegistryPlayerPath;
extern std::string SegmentRegistryPlayerName;
extern std::string SegmentRegistryPlayerFolder;

}  // namespace vantoro
