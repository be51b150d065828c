#pragma once
// Picture edit's palette grid: 4 columns of 64 rows, one cell per palette index.
#include <cstdint>

namespace vantoro {

inline constexpr int kPaletteGridColumns = 4;
inline constexpr int kPaletteGridRows = 64;
inline constexpr int kPaletteGridColumnWidth = 30;

// The palette index of the cell in `column` and `row`: column * 64 + row (0..255).
constexpr int32_t PaletteIndexOfCell(int column, int row) { return column * kPaletteGridRows + row; }

}  // namespace vantoro
