#pragma once
// The fixed 256-colour table that gives every palette index its colour, on the screen and on
// the laser alike. Built at compile time; a lookup is a single array read.
//
//   0 black, 1 white, 2..7 red, yellow, green, cyan, blue, magenta;
//   8..73 light hue circle (128..255), 74..139 full hue circle (0..255),
//   140..205 dark hue circle (0..128), each 66 steps from red through yellow, green, cyan,
//   blue and magenta back toward red;
//   206..229 four shades of each of red, yellow, green, cyan, blue and magenta;
//   230 (255, 96, 96), 231 white, 232..254 greys from light to dark, 255 black.
#include <array>
#include <cstdint>

namespace vantoro {

struct TPaletteRgb {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend constexpr bool operator==(const TPaletteRgb&, const TPaletteRgb&) = default;
};

namespace color_detail {

// num / den rounded to the nearest integer (num, den >= 0).
constexpr int RoundDiv(int num, int den) { return (2 * num + den) / (2 * den); }

constexpr uint8_t U8(int v) { return static_cast<uint8_t>(v); }

// 66 entries from `first`: six segments of 11 steps, each ramping one channel between lo and hi.
constexpr void FillHueCircle(std::array<TPaletteRgb, 256>& t, int first, int lo, int hi) {
    for (int p = 0; p < 66; ++p) {
        const int u = RoundDiv((hi - lo) * (p % 11), 11);
        const uint8_t up = U8(lo + u), down = U8(hi - u), l = U8(lo), h = U8(hi);
        TPaletteRgb c;
        switch (p / 11) {
            case 0: c = {h, up, l}; break;
            case 1: c = {down, h, l}; break;
            case 2: c = {l, h, up}; break;
            case 3: c = {l, down, h}; break;
            case 4: c = {up, l, h}; break;
            default: c = {h, l, down}; break;
        }
        t[first + p] = c;
    }
}

constexpr std::array<TPaletteRgb, 256> MakeColorTable() {
    std::array<TPaletteRgb, 256> t{};
    t[0] = {0, 0, 0};
    t[1] = {255, 255, 255};
    t[2] = {255, 0, 0};
    t[3] = {255, 255, 0};
    t[4] = {0, 255, 0};
    t[5] = {0, 255, 255};
    t[6] = {0, 0, 255};
    t[7] = {255, 0, 255};
    FillHueCircle(t, 8, 128, 255);
    FillHueCircle(t, 74, 0, 255);
    FillHueCircle(t, 140, 0, 128);
    // Shades: which of red, green, blue are lit for red, yellow, green, cyan, blue, magenta,
    // and the (lit, unlit) levels of the four shades.
    constexpr bool lit[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
    constexpr uint8_t level[4][2] = {{255, 192}, {255, 64}, {192, 0}, {64, 0}};
    for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 4; ++k) {
            const auto on = level[k][0], off = level[k][1];
            t[206 + 4 * j + k] = {lit[j][0] ? on : off, lit[j][1] ? on : off, lit[j][2] ? on : off};
        }
    t[230] = {255, 96, 96};
    t[231] = {255, 255, 255};
    for (int k = 1; k <= 23; ++k) {
        const uint8_t g = U8(RoundDiv(256 * (24 - k), 24));
        t[231 + k] = {g, g, g};
    }
    t[255] = {0, 0, 0};
    return t;
}

}  // namespace color_detail

inline constexpr std::array<TPaletteRgb, 256> ColorTable = color_detail::MakeColorTable();

// The colour of a palette index as a platform colour value, 0x00BBGGRR (red in the low byte).
constexpr uint32_t PaletteColor(uint8_t index) {
    const TPaletteRgb& c = ColorTable[index];
    return uint32_t{c.Red} | uint32_t{c.Green} << 8 | uint32_t{c.Blue} << 16;
}

// The same colour as an opaque 0xAARRGGBB pixel (Qt's QRgb layout), for drawing into images.
constexpr uint32_t PaletteRgb(uint8_t index) {
    const TPaletteRgb& c = ColorTable[index];
    return 0xFF000000u | uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | uint32_t{c.Blue};
}

}  // namespace vantoro
