// Quick play's colour panels and its Color menu: both set the colour mode of Quick play and
// of shows, and lower the panel of the mode chosen.
#include "live_play/QuickPlayState.h"
#include "live_play/windows/TForm4.h"
#include "output/play/ColorModes.h"
#include "output/windows/ColorPanels.h"

namespace vantoro {

void TForm4::ConnectColorMenu() {
    // The Color menu's entries in panel order: the eight colours, then Auto and Rnd1..Rnd3.
    const std::array<QAction*, 12> entries{BlackB1, White1, Red1, YellowY1, GreenG1, CyanC1,
                                           BlueL1,  MagentaM1, N13, Rnd1R1, Rnd2E1, Rnd31};
    ConnectColorChoices(Panels, entries, [this](int panel) { PanelClick(panel); });
}

void TForm4::PanelClick(int panel) {
    if (panel < 0 || panel >= static_cast<int>(kPanelColorModes.size())) return;
    const int32_t mode = kPanelColorModes[static_cast<size_t>(panel)];
    ShowColorMode.store(mode);
    QuickColorMode.store(mode);
    ShowPanelLowered(Panels, panel);
}

}  // namespace vantoro
