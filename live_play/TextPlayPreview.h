#pragma once
// The picture of the text being played, as Quick play's preview draws it: the text frame
// reflected through the centre of the field like the frame sent, in the colours of Quick
// play's colour mode at the channel levels in force, cut short by the slow draw.
#include <QImage>
#include <cstdint>

#include "core/model/Point.h"
#include "output/quick/QuickPreview.h"

namespace vantoro {

struct TextPreviewLook {
    QuickPreviewSettings Placement;  // inversion and the output settings' placement
    int ColorMode = 257;             // QuickColorMode
    int Cycle = 0;                   // ColorCycle: the Rnd3 counter starts there
    int32_t SlowDrawCount = 0;       // points numbered above it are not drawn
    bool ForcePoint = false;         // the "Point" box: a ring for every point, no lines
    friend bool operator==(const TextPreviewLook&, const TextPreviewLook&) = default;
};

// The look of the text preview now.
TextPreviewLook ReadTextPreviewLook();

// Fills `bitmap` black and draws `frame` into it: each point at its preview position, a ring
// of radius 2 with the "Point" box, a dot for a blanked point, otherwise a line from the point
// before (the pen starts at the top left corner); points numbered from 0 above SlowDrawCount
// are left out.
void DrawTextPlayFrame(QImage& bitmap, const TDrawing& frame, const TextPreviewLook& look);

}  // namespace vantoro
