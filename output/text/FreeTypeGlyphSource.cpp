/*
 * Finds a TrueType face for a text font and gives the outline and metrics of single characters,
 * named by GBK code, at one fixed pixel size. Construction runs in a set order: FreeType starts,
 * the candidate faces are listed, and the first is opened to settle the size. Each later request
 * maps the code to Unicode, walks the candidates for a face with a glyph, loads it and keeps the
 * result in a store. A failed construction still leaves a usable object, which holds a message and
 * finds no character.
 */
#include "output/text/FreeTypeGlyphSource.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "output/text/FreeTypeOutline.h"  // FreeType's headers

#include FT_TRUETYPE_TABLES_H

#include "platform/Gbk.h"

namespace vantoro {

namespace {

// The names of the Song-style face the program's text is set in by default, and the family
// that stands for it here.
constexpr const char* kSongFamily = "AR PL UMing CN";
constexpr const char* kSongNames[] = {"\xE5\xAE\x8B\xE4\xBD\x93" /* 宋体 */,
                                      "\xE6\x96\xB0\xE5\xAE\x8B\xE4\xBD\x93" /* 新宋体 */, "SimSun", "NSimSun"};

// Outlines and metrics kept per source, so a preview that follows typing outlines each
// character once; the store starts afresh when it holds this many.
constexpr size_t kMaxCachedGlyphs = 4096;

// Embedded bitmaps are refused so that the slot receives an outline, hinted for monochrome
// drawing.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;

// Folds only A to Z. The bytes of UTF-8 characters outside ASCII must match exactly, whatever the
// locale.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string FamilyToLookUp(const std::string& name) {
    for (const char* song : kSongNames)
        if (EqualIgnoringAsciiCase(name, song)) return kSongFamily;
    return name;
}

void InitFontconfigOnce() {
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// A negative height is the em size itself, a positive one is the height of ascent plus descent and
// is scaled to the em, and 0 gives 11. With 1000 units per em and ascent plus descent of 1250,
// height 16 gives 12.8, rounded to 13, while height -16 gives 16. The 64-bit value lets the lowest
// int32 be negated without overflow before the clamp.
int32_t PixelSizeOfHeight(int32_t height, int32_t unitsPerEm, int32_t ascentPlusDescent) {
    int64_t em = 11;
    if (height < 0) {
        em = -static_cast<int64_t>(height);
    } else if (height > 0) {
        if (unitsPerEm > 0 && ascentPlusDescent > 0)
            em = std::llround(static_cast<double>(height) * unitsPerEm / ascentPlusDescent);
        else
            em = height;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(em, 1, 2048));
}

struct FreeTypeGlyphSource::Impl {
    struct Candidate {
        std::string Path;
        int32_t Index = 0;
        std::string Family;
        FcCharSet* Charset = nullptr;  // owned by `sorted`; null: unknown, try the face
        FT_Face Face = nullptr;
        // Set before the first attempt to open, so a file that failed is not opened again for each
        // character.
        bool Tried = false;
    };

    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    FcFontSet* sorted = nullptr;
    std::vector<Candidate> candidates;  // the chosen face first
    bool readable = false;
    int32_t height = -11;
    int32_t pixelSize = 11;
    std::string message;
    std::string noName;
    std::unordered_map<uint32_t, std::optional<GlyphOutline>> outlines;
    std::unordered_map<uint32_t, std::optional<GlyphMetrics>> metrics;

    // Faces are closed before the library, because FT_Done_FreeType discards those still open and
    // closing them afterwards would touch freed memory. FcConfigDestroy gives up one reference, so
    // a shared current configuration is released here, not torn down under its other users.
    ~Impl() {
        for (Candidate& c : candidates)
            if (c.Face) FT_Done_Face(c.Face);
        if (library) FT_Done_FreeType(library);
        if (sorted) FcFontSetDestroy(sorted);
        if (config) FcConfigDestroy(config);
    }

    bool StartFreeType() {
        const FT_Error error = FT_Init_FreeType(&library);
        if (error == 0) return true;
        // Null tells the destructor that there is no library to shut down.
        library = nullptr;
        message = "FreeType cannot be started (error " + std::to_string(error) + ").";
        return false;
    }

    // The TrueType faces fontconfig offers for the name, best first.
    void Resolve(const TextFont& font, const FontFolders* folders) {
        // Given folders go into a new, empty configuration, so only their fonts can be found.
        // Otherwise a reference to fontconfig's current configuration is taken, which the
        // destructor gives back.
        if (folders) {
            config = FcConfigCreate();
            if (config)
                for (const std::string& folder : folders->Folders)
                    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
        } else {
            InitFontconfigOnce();
            config = FcConfigReference(nullptr);
        }
        if (!config) {
            message = "The font configuration cannot be loaded.";
            return;
        }
        FcPattern* pattern = FcPatternCreate();
        const std::string family = FamilyToLookUp(font.Name);
        // Without a family name the pattern stays open, and the substitutions below choose the
        // default.
        if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // FcFontSort expects a pattern that has been through both substitutions, so they must come
        // first.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // FcTrue trims the list: a font that adds no characters to those before it is dropped. The
        // rest stay in order of closeness, which becomes the fallback order in Find.
        sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy(pattern);
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcPattern* p = sorted->fonts[i];
            FcChar8* format = nullptr;
            FcChar8* file = nullptr;
            FcBool outline = FcFalse;
            // A font that names no format, or another one such as CFF, is passed over.
            if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0)
                continue;
            // Only a font that says it has no outlines is dropped; one that says nothing stays a
            // candidate.
            if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
            if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
            Candidate candidate;
            candidate.Path = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) candidate.Index = index;
            FcChar8* name = nullptr;
            if (FcPatternGetString(p, FC_FAMILY, 0, &name) == FcResultMatch)
                candidate.Family = reinterpret_cast<const char*>(name);
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(p, FC_CHARSET, 0, &charset) == FcResultMatch) candidate.Charset = charset;
            candidates.push_back(std::move(candidate));
        }
        if (candidates.empty()) message = "No TrueType font for " + Quoted(font.Name) + " was found.";
    }

    // Opens a candidate's face at the font's size; null when it cannot be read.
    FT_Face Open(Candidate& c) {
        // For the chosen face this returns what OpenChosen left. The other faces are opened here
        // on first need, after pixelSize has been settled.
        if (c.Tried) return c.Face;
        c.Tried = true;
        FT_Face face = nullptr;
        if (FT_New_Face(library, c.Path.c_str(), c.Index, &face) != 0) return nullptr;
        if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        c.Face = face;
        return face;
    }

    // Opens the chosen face and sets the size every face is used at.
    void OpenChosen() {
        // Returns without a message of its own, so the one set by Resolve stays.
        if (!library || candidates.empty()) return;
        Candidate& chosen = candidates.front();
        chosen.Tried = true;
        FT_Face face = nullptr;
        const FT_Error error = FT_New_Face(library, chosen.Path.c_str(), chosen.Index, &face);
        if (error != 0) {
            message = "The font file " + Quoted(chosen.Path) + " cannot be read (FreeType error " +
                      std::to_string(error) + ").";
            return;
        }
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            message = "The font file " + Quoted(chosen.Path) + " holds no outlines.";
            return;
        }
        int32_t ascentPlusDescent = 0;
        // FreeType marks a missing OS/2 table with version 0xFFFF. The ascender and descender then
        // stand in; the descender is normally negative, so subtracting it adds its depth: 800 and
        // -200 give 1000.
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF)
            ascentPlusDescent = os2->usWinAscent + os2->usWinDescent;
        if (ascentPlusDescent <= 0) ascentPlusDescent = face->ascender - face->descender;
        pixelSize = PixelSizeOfHeight(height, face->units_per_EM, ascentPlusDescent);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            FT_Done_Face(face);
            message = "The font file " + Quoted(chosen.Path) + " cannot be used at " + std::to_string(pixelSize) +
                      " pixels.";
            return;
        }
        // Find looks characters up by Unicode value, so this charmap has to be the selected one.
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        chosen.Face = face;
        // A source made from a path has no name from fontconfig, so the face supplies it.
        if (chosen.Family.empty() && face->family_name) chosen.Family = face->family_name;
        // Set last, so every failure above leaves Find, FamilyName and FilePath with nothing to
        // give.
        readable = true;
    }

    // The face and glyph of a character: the chosen face's, else the first other face's that
    // has it.
    std::optional<std::pair<FT_Face, FT_UInt>> Find(uint32_t code) {
        if (!readable) return std::nullopt;
        const char32_t unicode = GbkCodeToUnicode(code);
        if (unicode == 0) return std::nullopt;
        for (size_t i = 0; i < candidates.size(); ++i) {
            Candidate& c = candidates[i];
            // The character set spares opening fallback files that lack the character. The chosen
            // face is asked directly, whatever its set says.
            if (i > 0 && c.Charset && !FcCharSetHasChar(c.Charset, unicode)) continue;
            FT_Face face = Open(c);
            if (!face) continue;
            // Glyph 0 is the face's missing-glyph shape, so the search moves on to the next face.
            if (const FT_UInt glyph = FT_Get_Char_Index(face, unicode); glyph != 0) return std::pair{face, glyph};
        }
        return std::nullopt;
    }

    // Loads a character's hinted outline into its face's glyph slot.
    FT_GlyphSlot Load(uint32_t code) {
        // The returned slot belongs to the face and is overwritten by its next load, so callers
        // must take what they need at once.
        const auto found = Find(code);
        if (!found) return nullptr;
        const auto [face, glyph] = *found;
        if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) return nullptr;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
        return face->glyph;
    }
};

FreeTypeGlyphSource::FreeTypeGlyphSource(const TextFont& font) : impl_(std::make_unique<Impl>()) {
    impl_->height = font.Height;
    if (!impl_->StartFreeType()) return;
    impl_->Resolve(font, nullptr);
    impl_->OpenChosen();
}

FreeTypeGlyphSource::FreeTypeGlyphSource(const TextFont& font, const FontFolders& folders)
    : impl_(std::make_unique<Impl>()) {
    impl_->height = font.Height;
    if (!impl_->StartFreeType()) return;
    impl_->Resolve(font, &folders);
    impl_->OpenChosen();
}

FreeTypeGlyphSource::FreeTypeGlyphSource(const std::string& path, int32_t index, int32_t height)
    : impl_(std::make_unique<Impl>()) {
    impl_->height = height;
    if (!impl_->StartFreeType()) return;
    // The only candidate, so a character missing from this file is not sought in other fonts.
    Impl::Candidate candidate;
    candidate.Path = path;
    candidate.Index = index;
    impl_->candidates.push_back(std::move(candidate));
    impl_->OpenChosen();
}

FreeTypeGlyphSource::~FreeTypeGlyphSource() = default;

std::optional<GlyphMetrics> FreeTypeGlyphSource::Metrics(uint32_t code) {
    // Characters that were not found are stored too, as empty results, and are not searched for
    // again.
    if (const auto it = impl_->metrics.find(code); it != impl_->metrics.end()) return it->second;
    std::optional<GlyphMetrics> result;
    if (const FT_GlyphSlot slot = impl_->Load(code)) {
        GlyphMetrics m;
        // A glyph without points, such as a space, keeps the default box but still gets its
        // advance.
        if (slot->outline.n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            // Coordinates are in 1/64 pixel, and the box grows outwards to whole pixels. Masking
            // with -64 rounds down for negative values too: xMin -10 becomes -64 and xMax 650
            // becomes 704, giving a width of 12 and an origin of -1.
            const FT_Pos left = box.xMin & -64;
            const FT_Pos bottom = box.yMin & -64;
            const FT_Pos right = (box.xMax + 63) & -64;
            const FT_Pos top = (box.yMax + 63) & -64;
            m.BlackBoxX = static_cast<uint32_t>((right - left) / 64);
            m.BlackBoxY = static_cast<uint32_t>((top - bottom) / 64);
            m.OriginX = static_cast<int32_t>(left / 64);
            m.OriginY = static_cast<int32_t>(top / 64);
        }
        // Adding 32 rounds to the nearest pixel: 650 gives 10. The clamp keeps the value within 16
        // bits.
        m.CellIncX = static_cast<int16_t>(std::clamp<FT_Pos>((slot->advance.x + 32) / 64, -32768, 32767));
        m.CellIncY = static_cast<int16_t>(std::clamp<FT_Pos>((slot->advance.y + 32) / 64, -32768, 32767));
        result = m;
    }
    if (impl_->metrics.size() >= kMaxCachedGlyphs) impl_->metrics.clear();
    impl_->metrics.emplace(code, result);
    return result;
}

std::optional<GlyphOutline> FreeTypeGlyphSource::Outline(uint32_t code) {
    if (const auto it = impl_->outlines.find(code); it != impl_->outlines.end()) return it->second;
    std::optional<GlyphOutline> result;
    if (const FT_GlyphSlot slot = impl_->Load(code)) result = NativeOutlineOf(slot->outline);
    if (impl_->outlines.size() >= kMaxCachedGlyphs) impl_->outlines.clear();
    impl_->outlines.emplace(code, result);
    return result;
}

int32_t FreeTypeGlyphSource::PixelSize() const { return impl_->pixelSize; }

const std::string& FreeTypeGlyphSource::Message() const { return impl_->message; }

// The reference points into this object and must not outlive it.
const std::string& FreeTypeGlyphSource::FamilyName() const {
    return impl_->readable ? impl_->candidates.front().Family : impl_->noName;
}

const std::string& FreeTypeGlyphSource::FilePath() const {
    return impl_->readable ? impl_->candidates.front().Path : impl_->noName;
}

// Keeps only the last source, so repeated calls for one font share its open faces and stored
// glyphs. Another name or height replaces it, while holders of the old pointer keep theirs alive.
// A source that failed to open is also kept until the font changes.
std::shared_ptr<FreeTypeGlyphSource> GlyphSourceFor(const TextFont& font) {
    static std::shared_ptr<FreeTypeGlyphSource> source;
    static TextFont opened;
    if (!source || opened.Name != font.Name || opened.Height != font.Height) {
        source = std::make_shared<FreeTypeGlyphSource>(font);
        opened = font;
    }
    return source;
}

}  // namespace vantoro
