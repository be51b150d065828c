#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "FakeGlyphSource.h"
#include "output/text/FreeTypeGlyphSource.h"
#include "output/text/FreeTypeOutline.h"
#include "output/text/TextPreparation.h"

using namespace vantoro;
using namespace vantoro::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSongName = "\xE5\xAE\x8B\xE4\xBD\x93";  // 宋体
constexpr const char* kSkipDejaVu = "fontconfig finds no DejaVu Sans (Debian package fonts-dejavu-core)";
constexpr const char* kSkipUMing = "fontconfig finds no AR PL UMing CN (Debian package fonts-arphic-uming)";

// A fresh folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vantoro-text-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FixedPoint P26(FT_Pos x, FT_Pos y) { return {FixedFrom26Dot6(x), FixedFrom26Dot6(y)}; }

// Checks the runs the outliner made: each contour starts with the only blanked point of its run
// and ends where it starts.
void ExpectClosedRuns(const TDrawObject& points, size_t contours) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].Blank) starts.push_back(i);
    ASSERT_EQ(starts.size(), contours);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(starts.front(), 0u);
    starts.push_back(points.size());
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        const TPointRecord& first = points[starts[c]];
        const TPointRecord& last = points[starts[c + 1] - 1];
        EXPECT_EQ(std::pair(first.X, first.Y), std::pair(last.X, last.Y)) << "contour " << c;
        EXPECT_EQ(first.Kind, kKindAnchor);
        EXPECT_EQ(last.Kind, kKindAnchor);
    }
}

size_t CountCurves(const GlyphOutline& outline, uint16_t type) {
    size_t n = 0;
    for (const GlyphContour& c : outline)
        for (const GlyphCurve& curve : c.Curves) n += curve.Type == type;
    return n;
}

bool WholePixels(const GlyphOutline& outline) {
    const auto whole = [](const FixedPoint& p) { return p.X.Fract == 0 && p.Y.Fract == 0; };
    for (const GlyphContour& c : outline) {
        if (!whole(c.Start)) return false;
        for (const GlyphCurve& curve : c.Curves)
            if (curve.Type == kGlyphLine)
                for (const FixedPoint& p : curve.Points)
                    if (!whole(p)) return false;
    }
    return true;
}

int32_t TopOf(const GlyphOutline& outline) {
    int32_t top = INT32_MIN;
    for (const GlyphContour& c : outline) {
        top = std::max<int32_t>(top, c.Start.Y.Value);
        for (const GlyphCurve& curve : c.Curves)
            for (const FixedPoint& p : curve.Points) top = std::max<int32_t>(top, p.Y.Value);
    }
    return top;
}

}  // namespace

TEST(FreeTypeOutline, FixedPointFrom26Dot6) {
    const std::pair<FT_Pos, FixedValue> cases[] = {
        {64, {0, 1}},       {32, {0x8000, 0}},       {-32, {0x8000, -1}}, {-64, {0, -1}},
        {1, {1024, 0}},     {0, {0, 0}},
        {FT_Pos{1} << 30, {0xFC00, 32767}},  // beyond 16 bits: the nearest end
        {-(FT_Pos{1} << 30), {0, -32768}},
    };
    for (const auto& [value, fixed] : cases) EXPECT_EQ(FixedFrom26Dot6(value), fixed) << value;
}

TEST(FreeTypeOutline, ContoursBecomeLineAndSplineRecords) {
    using Contour = std::remove_pointer_t<decltype(FT_Outline::contours)>;
    const char on = FT_CURVE_TAG_ON, conic = FT_CURVE_TAG_CONIC, cubic = FT_CURVE_TAG_CUBIC;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<Contour> ends;
    const auto contour = [&](std::vector<std::tuple<FT_Pos, FT_Pos, char>> list) {
        for (const auto& [x, y, tag] : list) {
            points.push_back({x, y});
            tags.push_back(tag);
        }
        ends.push_back(static_cast<Contour>(points.size() - 1));
    };
    // Lines, a curve, and a curve back to the start.
    contour({{0, 0, on}, {64, 0, on}, {128, 0, conic}, {128, 64, on}, {128, 128, conic}, {0, 128, conic}});
    // Starting at a control point: the contour starts at its first on-curve point.
    contour({{0, 0, conic}, {64, 0, on}, {64, 64, on}});
    // Control points only: it starts where the last and the first meet.
    contour({{0, 0, conic}, {64, 0, conic}, {64, 64, conic}, {0, 64, conic}});
    // Straight lines only: the closing line is implied.
    contour({{0, 0, on}, {32, 0, on}, {32, 32, on}});
    // A cubic piece becomes its nearest quadratic: control (3 (c1 + c2) - p0 - p3) / 4.
    contour({{0, 0, on}, {64, 64, cubic}, {128, 64, cubic}, {192, 0, on}});

    FT_Outline outline{};
    outline.n_contours = static_cast<decltype(outline.n_contours)>(ends.size());
    outline.n_points = static_cast<decltype(outline.n_points)>(points.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = ends.data();

    const GlyphOutline expected = {
        {P26(0, 0), {Line({P26(64, 0)}), Spline({P26(128, 0), P26(128, 64)}),
                     Spline({P26(128, 128), P26(0, 128), P26(0, 0)})}},
        {P26(64, 0), {Line({P26(64, 64)}), Spline({P26(0, 0), P26(64, 0)})}},
        {P26(0, 32), {Spline({P26(0, 0), P26(64, 0), P26(64, 64), P26(0, 64), P26(0, 32)})}},
        {P26(0, 0), {Line({P26(32, 0), P26(32, 32)})}},
        {P26(0, 0), {Spline({P26(96, 96), P26(192, 0)})}},
    };
    EXPECT_EQ(NativeOutlineOf(outline), expected);

    // A contour end out of order ends the outline there instead of reading past the points.
    ends[1] = 2;
    const GlyphOutline cut = NativeOutlineOf(outline);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], expected[0]);
}

TEST(FreeTypeGlyphSource, PixelSizeOfFontHeights) {
    struct Case {
        int32_t Height, UnitsPerEm, AscentPlusDescent, Pixels;
    };
    const Case cases[] = {
        {-11, 1024, 1072, 11}, {-20, 0, 0, 20},          // negative: the character height
        {12, 1024, 1072, 11},  {12, 2048, 2384, 10},     // positive: the cell height
        {12, 0, 0, 12},        {0, 1024, 1072, 11},      // 0: the dialog's default
        {INT32_MIN, 1024, 1072, 2048}, {INT32_MAX, 1024, 1072, 2048},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelSizeOfHeight(c.Height, c.UnitsPerEm, c.AscentPlusDescent), c.Pixels) << c.Height;
}

TEST(FreeTypeGlyphSource, DejaVuGlyphsHintedAtThePixelSize) {
    FreeTypeGlyphSource system(TextFont{"DejaVu Sans", -11, 0});
    if (system.FamilyName() != "DejaVu Sans") GTEST_SKIP() << kSkipDejaVu;
    EXPECT_EQ(system.Message(), "");
    // The file alone: no other face to take characters from.
    FreeTypeGlyphSource dejavu(system.FilePath(), 0, -11);
    FreeTypeGlyphSource large(system.FilePath(), 0, -22);
    ASSERT_EQ(dejavu.Message(), "");
    EXPECT_EQ(dejavu.PixelSize(), 11);

    const auto l = dejavu.Outline('l');
    ASSERT_TRUE(l);
    ASSERT_EQ(l->size(), 1u);
    EXPECT_EQ(CountCurves(*l, kGlyphQSpline), 0u);
    EXPECT_TRUE(WholePixels(*l));  // the straight edges are grid-fitted
    const int32_t top11 = TopOf(*l);
    const int32_t top22 = TopOf(*large.Outline('l'));
    EXPECT_GE(top11, 7);
    EXPECT_LE(top11, 9);
    EXPECT_NEAR(top22, 2 * top11, 1);

    const auto o = dejavu.Outline('o');
    ASSERT_TRUE(o);
    EXPECT_EQ(o->size(), 2u);
    EXPECT_GT(CountCurves(*o, kGlyphQSpline), 0u);
    const auto space = dejavu.Outline(' ');
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->empty());

    // DejaVu has no ideographs: the reference extent falls back to the pixel size, and "a" lands
    // in its box (128 x 64) as two closed runs.
    EXPECT_FALSE(dejavu.Metrics(kReferenceCharacter));
    EXPECT_EQ(ReadReferenceExtent(dejavu), (ReferenceExtent{11, 11}));
    TDrawObject points;
    OutlineTextToPoints(dejavu, CharacterCell("a", 4, 4), "a", 4, points);
    ExpectClosedRuns(points, 2);
    for (const TPointRecord& p : points) {
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 128);
        EXPECT_GE(p.Y, 0);
        EXPECT_LE(p.Y, 64);
    }
}

TEST(FreeTypeGlyphSource, SongFaceIsUMingWithGbkCharacters) {
    FreeTypeGlyphSource song(TextFont{kSongName, -11, 134});
    if (song.FamilyName() != "AR PL UMing CN") GTEST_SKIP() << kSkipUMing;
    EXPECT_EQ(song.Message(), "");
    EXPECT_EQ(song.PixelSize(), 11);
    EXPECT_EQ(FreeTypeGlyphSource(TextFont{"simsun", 12, 0}).FamilyName(), "AR PL UMing CN");
    EXPECT_EQ(FreeTypeGlyphSource(TextFont{kSongName, -20, 0}).PixelSize(), 20);

    // The reference ideograph is about one em across and high.
    const ReferenceExtent reference = ReadReferenceExtent(song);
    EXPECT_GE(reference.Extent, 10);
    EXPECT_LE(reference.Extent, 12);
    EXPECT_GE(reference.Height, 10);
    EXPECT_LE(reference.Height, 12);

    for (const uint32_t code : {0xB0A1u, 0xCBCEu, 0x8140u, uint32_t{'a'}}) {
        const auto outline = song.Outline(code);
        ASSERT_TRUE(outline) << std::hex << code;
        EXPECT_FALSE(outline->empty()) << std::hex << code;
    }
    TDrawObject points;
    OutlineTextToPoints(song, CharacterCell(kSongName, 4, 4), "\xB0\xA1", 4, points);
    ExpectClosedRuns(points, song.Outline(0xB0A1)->size());
    // The ideograph fills its 64 x 64 box, give or take the half pixel added to every point and
    // the stroke that reaches below the baseline.
    for (const TPointRecord& p : points) {
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 70);
        EXPECT_GE(p.Y, 0);
        EXPECT_LE(p.Y, 72);
    }
}

// A lone lead byte, a pair of bytes that is no GBK character, and codes beyond two bytes give no
// outline (never a glyph of the code taken as Unicode, nor the font's missing-glyph box).
TEST(FreeTypeGlyphSource, CodesOutsideGbkHaveNoOutline) {
    FreeTypeGlyphSource song(TextFont{kSongName, -11, 134});
    if (song.FamilyName() != "AR PL UMing CN") GTEST_SKIP() << kSkipUMing;
    for (const uint32_t code : {0xB000u, 0x554Au, 0xB07Fu, 0x80u, 0xFFu, 0xFFFFu, 0x1B0A1u, 0u, 0x4E02u}) {
        EXPECT_FALSE(song.Outline(code)) << std::hex << code;
        EXPECT_FALSE(song.Metrics(code)) << std::hex << code;
    }
    // In a preparation such a character keeps its place with no points.
    TextEntries glyphs;
    PrepareScrollText(song, {"a\xB0"}, {}, glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FALSE(glyphs[0].empty());
    EXPECT_TRUE(glyphs[1].empty());
}

TEST(FreeTypeGlyphSource, CharactersTheFaceLacksComeFromAnotherFace) {
    FreeTypeGlyphSource dejavu(TextFont{"DejaVu Sans", -11, 0});
    if (dejavu.FamilyName() != "DejaVu Sans") GTEST_SKIP() << kSkipDejaVu;
    if (FreeTypeGlyphSource(TextFont{kSongName, -11, 0}).FamilyName() != "AR PL UMing CN") GTEST_SKIP() << kSkipUMing;
    const auto ah = dejavu.Outline(0xB0A1);
    ASSERT_TRUE(ah);
    EXPECT_GE(ah->size(), 3u);
    EXPECT_TRUE(dejavu.Metrics(kReferenceCharacter));
}

TEST(FreeTypeGlyphSource, UnreadableFontsGiveAMessageAndNoOutline) {
    TempFolder folder;
    WriteBytes(folder / "garbage.ttf", std::string(4096, 'x'));
    std::vector<std::string> files = {folder / "missing.ttf", folder / "garbage.ttf", folder.Path()};
    // Truncated copies of a real font: the table directory without its tables, and half the file.
    FreeTypeGlyphSource system(TextFont{"DejaVu Sans", -11, 0});
    if (!system.FilePath().empty()) {
        const std::string whole = ReadBytes(system.FilePath());
        WriteBytes(folder / "head.ttf", whole.substr(0, 300));
        WriteBytes(folder / "half.ttf", whole.substr(0, whole.size() / 2));
        files.push_back(folder / "head.ttf");
        files.push_back(folder / "half.ttf");
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        FreeTypeGlyphSource source(file, 0, -11);
        EXPECT_GE(source.PixelSize(), 1);
        bool anyOutline = false;
        for (const uint32_t code : {uint32_t{'a'}, uint32_t{'W'}, 0xB0A1u}) anyOutline |= source.Outline(code).has_value();
        if (file.find("half") != std::string::npos) continue;  // may read some glyphs; must not crash
        EXPECT_NE(source.Message().find(file), std::string::npos) << source.Message();
        EXPECT_FALSE(anyOutline);
        EXPECT_FALSE(source.Metrics(kReferenceCharacter));
        std::vector<TDrawObject> outlines;
        LayoutText(source, {"ab"}, {}, outlines);
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_TRUE(outlines[0].empty() && outlines[1].empty());
    }
}

TEST(FreeTypeGlyphSource, FontsThatCannotBeFoundGiveAMessage) {
    TempFolder empty;
    TempFolder broken;
    WriteBytes(broken / "broken.ttf", std::string(2048, '\0'));
    for (const TempFolder* folder : {&empty, &broken}) {
        FreeTypeGlyphSource source(TextFont{kSongName, -11, 0}, FontFolders{{folder->Path()}});
        EXPECT_EQ(source.Message(), std::string("No TrueType font for \"") + kSongName + "\" was found.");
        EXPECT_EQ(source.FamilyName(), "");
        EXPECT_FALSE(source.Outline('a'));
    }
}

// Faces of cubic outlines are passed over: the nearest TrueType face serves instead.
TEST(FreeTypeGlyphSource, OnlyTrueTypeFacesServe) {
    FreeTypeGlyphSource dejavu(TextFont{"DejaVu Sans", -11, 0});
    if (dejavu.FamilyName() != "DejaVu Sans") GTEST_SKIP() << kSkipDejaVu;
    // Any installed CFF face.
    std::string cffFile, cffFamily;
    FcInit();
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FONTFORMAT, FcTypeString, "CFF", nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont && cffFile.empty(); ++i) {
            FcChar8 *file = nullptr, *family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
                cffFile = reinterpret_cast<const char*>(file);
                cffFamily = reinterpret_cast<const char*>(family);
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (cffFile.empty()) GTEST_SKIP() << "no font of cubic outlines is installed to pass over";

    TempFolder folder;
    fs::copy_file(cffFile, folder / fs::path(cffFile).filename().string());
    fs::copy_file(dejavu.FilePath(), folder / "DejaVuSans.ttf");
    FreeTypeGlyphSource source(TextFont{cffFamily, -11, 0}, FontFolders{{folder.Path()}});
    EXPECT_EQ(source.FamilyName(), "DejaVu Sans") << cffFamily;
    EXPECT_TRUE(source.Outline('a'));
}
