#pragma once
// Glyphs of an installed TrueType font, read with FreeType, the font found by fontconfig.
//
// The font the operator names is looked up among TrueType faces (fonts of cubic outlines are
// passed over): "宋体" and its other names stand for the Song-style "AR PL UMing CN", a Latin
// face such as "Arial" falls to the nearest TrueType family fontconfig offers (DejaVu). A
// character the face lacks is taken from the next face fontconfig lists that has it, at the
// same size. Characters are GBK codes, turned into Unicode with iconv; outlines are hinted at
// the font's size in pixels. Not for use by two threads at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/text/GlyphSource.h"
#include "output/text/TextFont.h"

namespace vantoro {

// Where fontconfig looks: the system's configuration, or (for tests) just the font files in
// the given folders.
struct FontFolders {
    std::vector<std::string> Folders;
};

class FreeTypeGlyphSource final : public GlyphSource {
public:
    // The font the operator chose, found among the system's fonts.
    explicit FreeTypeGlyphSource(const TextFont& font);
    // The same, found only in the given folders.
    FreeTypeGlyphSource(const TextFont& font, const FontFolders& folders);
    // Face `index` of one font file at a font height (as TextFont's), with no other face to
    // fall back on.
    FreeTypeGlyphSource(const std::string& path, int32_t index, int32_t height);
    ~FreeTypeGlyphSource() override;
    FreeTypeGlyphSource(const FreeTypeGlyphSource&) = delete;
    FreeTypeGlyphSource& operator=(const FreeTypeGlyphSource&) = delete;

    std::optional<GlyphMetrics> Metrics(uint32_t code) override;
    std::optional<GlyphOutline> Outline(uint32_t code) override;
    int32_t PixelSize() const override;

    // Why the font gives no glyphs ("" when it was found and read).
    const std::string& Message() const;
    // The family and file of the face used (empty when none).
    const std::string& FamilyName() const;
    const std::string& FilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Pixels per em of a font height in the platform's logical units: a negative height is the
// character height (the em), a positive one the cell height (ascent + descent of a face whose
// em is `unitsPerEm` units); 0 is the font dialog's default of 11. At least 1, at most 2048.
int32_t PixelSizeOfHeight(int32_t height, int32_t unitsPerEm, int32_t ascentPlusDescent);

// The glyph source of a font, kept open while the same font is asked for again, so the
// preview that follows typing does not look the font up at every keystroke. Interface thread.
std::shared_ptr<FreeTypeGlyphSource> GlyphSourceFor(const TextFont& font);

}  // namespace vantoro
