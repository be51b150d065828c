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

namespace vantoro {

// Colour mode of every point Segment Edit plays: 0..255 a fixed palette index, 257 Auto
// (the points' own colours), 258..260 Rnd1..Rnd3. Written by the colour panels and the
// Setting window's palette, read by the players while they run.
extern std::atomic<int32_t> SegmentColorMode;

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
