#include "live_play/QuickPlayState.h"

namespace vantoro {

std::vector<TSectionRecord> QuickSectionRows;
TDrawing QuickDrawingFrames;
std::vector<TDrawObject> QuickIldaFrames;
std::vector<TDrawObject> TextGlyphs;
TDrawing TextWindow;
TDrawing TextWindowFrame;

void ClearQuickPlayLists() {
    QuickSectionRows.clear();
    QuickDrawingFrames.clear();
    QuickIldaFrames.clear();
    TextGlyphs.clear();
    TextWindow.clear();
    TextWindowFrame.clear();
}

}  // namespace vantoro
