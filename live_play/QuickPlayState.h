#pragma once
// QuickFrameTick, the flag of Quick play's tick timer, is play state: output/play/PlayState.h.
// What Quick play shares with its players: the live effect values, the colour mode, the
// "Point" switch, the frame tick and the play lists. The interface thread writes the
// values while the workers read them at every point, so the scalars are atomic.
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "output/chain/ColorIndex.h"  // kColorModeAuto
#include "output/play/ColorModes.h"

namespace vantoro {

// The ten live effect sliders of Quick play, each holding its slider position 0..255.
struct TQuickEffects {
    std::atomic<int32_t> Rotation{0};
    std::atomic<int32_t> SlowDraw{0};
    std::atomic<int32_t> HStretch{0};
    std::atomic<int32_t> VStretch{0};
    std::atomic<int32_t> HRotate{0};
    std::atomic<int32_t> VRotate{0};
    std::atomic<int32_t> HMove{0};
    std::atomic<int32_t> VMove{0};
    std::atomic<int32_t> Zoom{0};
    std::atomic<int32_t> ColorSpeed{30};  // "CH speed" shows 0 until moved; the cycle starts at 30
};

extern TQuickEffects QuickEffects;
extern std::atomic<uint8_t> ForcePointFlag;   // 1 while the "Point" box is ticked

// Play lists of Quick play's players, owned here for the whole run. Filled by the play
// preparations on the interface thread while no worker of Quick play runs.
extern std::vector<TSectionRecord> QuickSectionRows;  // rows of the segment played
extern TDrawing QuickDrawingFrames;                   // objects of the drawing played
extern std::vector<TDrawObject> QuickIldaFrames;      // one point list per ILDA frame, 0..255
extern std::vector<TDrawObject> TextGlyphs;           // prepared text: per character or per line
extern TDrawing TextWindow;                           // characters or lines in the text window
extern TDrawing TextWindowFrame;                      // the text frame being sent

// Empties every play list above (Quick play's creation starts from empty lists).
void ClearQuickPlayLists();

}  // namespace vantoro
