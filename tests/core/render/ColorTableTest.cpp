/*
 * Pins the palette by index: the named colours, three hue circles, a ramp of greys and the two
 * packed forms of an entry. The tests read the constant table directly and share no state, so they
 * run in any order. Some entries are checked twice, once as a plain value and once through the
 * rule that produces it, so a table edited by hand fails on either count.
 */
#include <gtest/gtest.h>

#include "core/render/ColorTable.h"

using namespace vantoro;

namespace {

TEST(ColorTable, NamedEntries) {
    struct Case {
        int index;
        TPaletteRgb rgb;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},         {255, {0, 0, 0}},       {1, {255, 255, 255}},   {231, {255, 255, 255}},
        {2, {255, 0, 0}},       {3, {255, 255, 0}},     {4, {0, 255, 0}},       {5, {0, 255, 255}},
        {6, {0, 0, 255}},       {7, {255, 0, 255}},     {74, {255, 0, 0}},      {107, {0, 255, 255}},
        {230, {255, 96, 96}},   {243, {128, 128, 128}}, {8, {255, 128, 128}},   {19, {255, 255, 128}},
        {75, {255, 23, 0}},     {139, {255, 0, 23}},    {152, {116, 128, 0}},   {205, {128, 0, 12}},
        {206, {255, 192, 192}}, {209, {64, 0, 0}},      {219, {64, 255, 255}},  {228, {192, 0, 192}},
        {140, {128, 0, 0}},     {96, {0, 255, 0}},      {118, {0, 0, 255}},     {129, {255, 0, 255}},
        {229, {64, 0, 64}},     {213, {64, 64, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorTable[c.index], c.rgb) << "index " << c.index;
}

// A circle has six segments of 11 entries, 66 in all, so the three fill 8 to 73, 74 to 139 and 140
// to 205 without a gap. The twelfth level is the value a ramp would reach next; the loop leaves it
// out because the following segment starts there.
TEST(ColorTable, HueCirclesRampInElevenStepsPerSegment) {
    struct Circle {
        int first, lo, hi;
        int levels[12];
    };
    const Circle circles[] = {
        {8, 128, 255, {128, 140, 151, 163, 174, 186, 197, 209, 220, 232, 243, 255}},
        {74, 0, 255, {0, 23, 46, 70, 93, 116, 139, 162, 185, 209, 232, 255}},
        {140, 0, 128, {0, 12, 23, 35, 47, 58, 70, 81, 93, 105, 116, 128}},
    };
    for (const auto& c : circles) {
        for (int t = 0; t < 11; ++t) {
            const auto lo = static_cast<uint8_t>(c.lo), hi = static_cast<uint8_t>(c.hi);
            const auto u = static_cast<uint8_t>(c.levels[t]);               // rising channel
            // The falling channel mirrors the rising one: in the circle at 74, step 1 rises to 23
            // and falls to 255 - 23 = 232, so entry 75 is (255, 23, 0) and entry 86 is (232, 255,
            // 0).
            const auto d = static_cast<uint8_t>(c.hi - (c.levels[t] - c.lo));  // falling channel
            SCOPED_TRACE(::testing::Message() << "circle " << c.first << " step " << t);
            EXPECT_EQ(ColorTable[c.first + t], (TPaletteRgb{hi, u, lo}));        // red to yellow
            EXPECT_EQ(ColorTable[c.first + 11 + t], (TPaletteRgb{d, hi, lo}));   // yellow to green
            EXPECT_EQ(ColorTable[c.first + 22 + t], (TPaletteRgb{lo, hi, u}));   // green to cyan
            EXPECT_EQ(ColorTable[c.first + 33 + t], (TPaletteRgb{lo, d, hi}));   // cyan to blue
            EXPECT_EQ(ColorTable[c.first + 44 + t], (TPaletteRgb{u, lo, hi}));   // blue to magenta
            EXPECT_EQ(ColorTable[c.first + 55 + t], (TPaletteRgb{hi, lo, d}));   // magenta to red
        }
    }
}

// The levels are 256 * (24 - k) / 24 rounded to the nearest integer: k = 1 gives 245, k = 12 gives
// 128 and k = 23 gives 11.
TEST(ColorTable, GreysRunFromLightToDark) {
    const int greys[23] = {245, 235, 224, 213, 203, 192, 181, 171, 160, 149, 139, 128,
                           117, 107, 96,  85,  75,  64,  53,  43,  32,  21,  11};
    for (int k = 1; k <= 23; ++k) {
        const auto g = static_cast<uint8_t>(greys[k - 1]);
        EXPECT_EQ(ColorTable[231 + k], (TPaletteRgb{g, g, g})) << "index " << 231 + k;
    }
}

TEST(PaletteColor, PacksRedIntoTheLowByte) {
    EXPECT_EQ(PaletteColor(0), 0x000000u);
    EXPECT_EQ(PaletteColor(2), 0x0000FFu);
    EXPECT_EQ(PaletteColor(4), 0x00FF00u);
    EXPECT_EQ(PaletteColor(6), 0xFF0000u);
    EXPECT_EQ(PaletteColor(75), 0x0017FFu);
    EXPECT_EQ(PaletteColor(230), 0x6060FFu);
    // PaletteColor and PaletteRgb hold red at opposite ends of the three colour bytes, so one
    // cannot stand in for the other when writing pixels.
    EXPECT_EQ(PaletteRgb(75), 0xFFFF1700u);  // the same colour as an opaque image pixel
    EXPECT_EQ(PaletteRgb(0), 0xFF000000u);
    static_assert(PaletteColor(1) == 0xFFFFFFu, "the table is a compile-time constant");
}

}  // namespace
