#pragma once
// The row of twelve colour panels of the playing windows: Panel1..Panel8 pick the palette
// colours 0..7, Panel9 "Auto" (the points' own colours), Panel10..Panel12 the cycles
// Rnd1..Rnd3.
#include <QAction>
#include <QLabel>
#include <array>
#include <cstdint>
#include <functional>

namespace vantoro {

// Colour mode of Panel1..Panel12, in number order.
inline constexpr std::array<int32_t, 12> kPanelColorModes{0, 1, 2, 3, 4, 5, 6, 7, 257, 258, 259, 260};

// Calls `picked` with a panel's colour mode when the operator clicks it (the left button
// released over it), under the error boundary.
void ConnectColorPanels(const std::array<QLabel*, 12>& panels, std::function<void(int32_t mode)> picked);

// Calls `picked` with a panel's number (0..11) when the operator clicks that panel or chooses
// the Color menu entry of the same number in `menu`, under the error boundary.
void ConnectColorChoices(const std::array<QLabel*, 12>& panels, const std::array<QAction*, 12>& menu,
                         std::function<void(int panel)> picked);

// Draws panel `lowered` (0..11) lowered and the other eleven flat.
void ShowPanelLowered(const std::array<QLabel*, 12>& panels, int lowered);

}  // namespace vantoro
