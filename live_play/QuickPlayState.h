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
#include "output/quick/QuickEffects.h"  // QuickEffects, ForcePointFlag
#include "output/text/TextPlayState.h"  // TextGlyphs, TextWindowFrame

namespace vantoro {

// Play lists of Quick play's players, owned here for the whole run. Filled by the play
// preparations on the interface thread while no worker of Quick play runs.
extern std::vector<TSectionRecord> QuickSectionRows;  // rows of the segment played
extern TDrawing QuickDrawingFrames;                   // objects of the drawing played
extern std::vector<TDrawObject> QuickIldaFrames;      // one point list per ILDA frame, 0..255

// Empties every play list above and the text players' (TextGlyphs, TextWindowFrame); Quick
// play's creation starts from empty lists.
void ClearQuickPlayLists();

}  // namespace vantoro
