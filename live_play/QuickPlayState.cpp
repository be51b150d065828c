/*
 * Holds the lists that Quick play's players read, and empties them together with the text players'
 * lists.
 */
#include "live_play/QuickPlayState.h"

namespace vantoro {

std::vector<TSectionRecord> QuickSectionRows;
TDrawing QuickDrawingFrames;
std::vector<TDrawObject> QuickIldaFrames;

void ClearQuickPlayLists() {
    QuickSectionRows.clear();
    QuickDrawingFrames.clear();
    QuickIldaFrames.clear();
    TextGlyphs.clear();
    TextWindowFrame.Clear();
}

}  // namespace vantoro
