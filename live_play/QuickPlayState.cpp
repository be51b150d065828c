#include "live_play/QuickPlayState.h"

namespace vantoro {

TQuickEffects QuickEffects;
std::atomic<uint8_t> ForcePointFlag{0};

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
