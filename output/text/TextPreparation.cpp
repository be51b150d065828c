#include "output/text/TextPreparation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/text/TextCharacters.h"

namespace vantoro {

namespace {

int32_t AtLeastOne(int32_t factor) { return std::max<int32_t>(factor, 1); }

int32_t ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp<double>(std::trunc(v), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// One character outlined into its own cell, narrow letters moved right.
void OutlineCharacter(GlyphSource& source, std::string_view character, int32_t widthFactor, int32_t heightFactor,
                      bool largeSize, uint8_t colorIndex, int32_t fineFactor, bool thin, TDrawObject& out) {
    const CellRect cell = CharacterCell(character, widthFactor, heightFactor);
    if (thin)
        GlyphToStrokes(source, cell, character, colorIndex, fineFactor, out);
    else
        OutlineTextToPoints(source, cell, character, colorIndex, out);
    if (IsNarrowLetter(character)) {
        const int32_t shift = NarrowLetterShift(widthFactor, largeSize);
        for (TPointRecord& p : out) p.X = ClampToInt(static_cast<double>(p.X) + shift);
    }
}

}  // namespace

CellRect CharacterCell(std::string_view character, int32_t widthFactor, int32_t heightFactor) {
    const bool wide = character.size() == 1 &&
                      (character[0] == 'w' || character[0] == 'W' || character[0] == 'm' || character[0] == 'M');
    const int32_t width = wide ? 180 : 256;
    return {0, 0, width / AtLeastOne(widthFactor), 256 / AtLeastOne(heightFactor)};
}

bool IsNarrowLetter(std::string_view character) {
    return character.size() == 1 && std::string_view("ijlrtfIJ").find(character[0]) != std::string_view::npos;
}

int32_t NarrowLetterShift(int32_t widthFactor, bool largeSize) {
    return (largeSize ? 64 : 1000) / AtLeastOne(widthFactor);
}

bool IsBlankText(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        for (const char c : line)
            if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

void PrepareScrollText(GlyphSource& source, const std::vector<std::string>& lines, const TextPlaySettings& settings,
                       std::vector<TDrawObject>& glyphs) {
    glyphs.clear();
    for (const std::string& line : lines) {
        ForEachCharacter(line, [&](std::string_view character, size_t) {
            TDrawObject points;
            OutlineCharacter(source, character, settings.WidthFactor, settings.HeightFactor, settings.LargeSize,
                             settings.ColorIndex, 0, false, points);
            glyphs.push_back(std::move(points));
        });
    }
}

void PrepareVerticalRollText(GlyphSource& source, const std::vector<std::string>& lines,
                             const TextPlaySettings& settings, std::vector<TDrawObject>& glyphs) {
    glyphs.clear();
    const int32_t widthFactor = AtLeastOne(settings.WidthFactor);
    TDrawObject points;
    for (const std::string& whole : lines) {
        const std::string_view line = std::string_view(whole).substr(0, kTextLineBytes);
        if (line.empty()) continue;
        const int32_t length = static_cast<int32_t>(line.size());
        const int32_t pitch = 256 / std::max(length, widthFactor);
        TDrawObject lineList;
        int32_t k = 0;
        ForEachCharacter(line, [&](std::string_view character, size_t) {
            points.clear();
            OutlineCharacter(source, character, widthFactor, settings.HeightFactor, settings.LargeSize,
                             settings.ColorIndex, 0, false, points);
            for (TPointRecord p : points) {
                double x = p.X;
                double y = p.Y;
                if (!settings.LargeSize) {
                    x /= 12.0;
                    y /= 9.0;
                }
                p.X = ClampToInt(static_cast<double>(k) * pitch + x);
                p.Y = ClampToInt(y);
                lineList.push_back(p);
            }
            ++k;
        });
        glyphs.push_back(std::move(lineList));
    }
}

void LayoutText(GlyphSource& source, const std::vector<std::string>& lines, const TextLayoutSettings& settings,
                std::vector<TDrawObject>& outlines) {
    const int32_t widthInterval = AtLeastOne(settings.WidthIntervalFactor);
    const int32_t heightInterval = AtLeastOne(settings.HeightIntervalFactor);
    int64_t row = 0;
    for (const std::string& whole : lines) {
        const std::string_view line = std::string_view(whole).substr(0, kTextLineBytes);
        const double rowOffset = static_cast<double>(row * 256 / heightInterval);
        int64_t i = 0;
        ForEachCharacter(line, [&](std::string_view character, size_t) {
            TDrawObject points;
            OutlineCharacter(source, character, settings.CharWidthFactor, settings.CharHeightFactor,
                             settings.LargeSize, settings.ColorIndex, settings.FineFactor, true, points);
            const double columnOffset = static_cast<double>(i * 256 / widthInterval);
            for (TPointRecord& p : points) {
                double x = p.X;
                double y = p.Y;
                if (!settings.LargeSize) {
                    x /= 12.0;
                    y /= 9.0;
                }
                p.X = ClampToInt(x + columnOffset);
                p.Y = ClampToInt(y + rowOffset);
            }
            outlines.push_back(std::move(points));
            ++i;
        });
        ++row;
    }
}

}  // namespace vantoro
