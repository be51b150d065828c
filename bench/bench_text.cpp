// Text preparation from a real font: a line of 100 different GBK characters (80 ideographs, 20
// Latin letters) outlined, laid out and turned into points, from scratch each time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "output/text/FreeTypeGlyphSource.h"
#include "output/text/TextPreparation.h"

using namespace vantoro;

namespace {

const TextFont kSong{"\xE5\xAE\x8B\xE4\xBD\x93", -11, 134};  // 宋体

// 100 different characters: every fifth a Latin letter, the others GB2312 ideographs.
std::string HundredCharacters() {
    std::string line;
    int ideograph = 0;
    for (int i = 0; i < 100; ++i) {
        if (i % 5 == 4) {
            line += static_cast<char>('a' + i / 5);
        } else {
            line += static_cast<char>(0xB0 + ideograph / 94);
            line += static_cast<char>(0xA1 + ideograph % 94);
            ++ideograph;
        }
    }
    return line;
}

// The same 100 characters as a memo of 10 lines of 20 bytes or less, all laid out.
std::vector<std::string> HundredCharactersInLines() {
    const std::string all = HundredCharacters();
    std::vector<std::string> lines;
    std::string line;
    int characters = 0;
    for (size_t i = 0; i < all.size();) {
        const size_t length = static_cast<unsigned char>(all[i]) >= 0x80 ? 2 : 1;
        line.append(all, i, length);
        i += length;
        if (++characters % 10 == 0) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

bool SongAvailable(benchmark::State& state, const FreeTypeGlyphSource& source) {
    if (source.FamilyName() == "AR PL UMing CN") return true;
    state.SkipWithError("fontconfig finds no AR PL UMing CN (Debian package fonts-arphic-uming)");
    return false;
}

// The typing case: the window keeps its font's source, whose outlines stay loaded.
void BM_PrepareScrollTextLine(benchmark::State& state) {
    const auto source = GlyphSourceFor(kSong);
    if (!SongAvailable(state, *source)) return;
    const std::vector<std::string> lines{HundredCharacters()};
    TextEntries glyphs;
    size_t points = 0;
    for (auto _ : state) {
        PrepareScrollText(*source, lines, {}, glyphs);
        points = 0;
        for (const TDrawObject& g : glyphs) points += g.size();
        benchmark::DoNotOptimize(glyphs);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PrepareScrollTextLine)->Unit(benchmark::kMillisecond);

void BM_LayoutTextHundredCharacters(benchmark::State& state) {
    const auto source = GlyphSourceFor(kSong);
    if (!SongAvailable(state, *source)) return;
    const std::vector<std::string> lines = HundredCharactersInLines();
    std::vector<TDrawObject> outlines;
    for (auto _ : state) {
        outlines.clear();
        LayoutText(*source, lines, {}, outlines);
        benchmark::DoNotOptimize(outlines.data());
    }
}
BENCHMARK(BM_LayoutTextHundredCharacters)->Unit(benchmark::kMillisecond);

// Every glyph loaded and hinted afresh: the font file opened and its 100 outlines read.
void BM_PrepareScrollTextLineFreshGlyphs(benchmark::State& state) {
    const auto found = GlyphSourceFor(kSong);
    if (!SongAvailable(state, *found)) return;
    const std::vector<std::string> lines{HundredCharacters()};
    TextEntries glyphs;
    for (auto _ : state) {
        FreeTypeGlyphSource source(found->FilePath(), 0, kSong.Height);
        PrepareScrollText(source, lines, {}, glyphs);
        benchmark::DoNotOptimize(glyphs);
    }
}
BENCHMARK(BM_PrepareScrollTextLineFreshGlyphs)->Unit(benchmark::kMillisecond);

// The first preview after a font is chosen: fontconfig's lookup as well.
void BM_PrepareScrollTextLineNewFont(benchmark::State& state) {
    if (!SongAvailable(state, *GlyphSourceFor(kSong))) return;
    const std::vector<std::string> lines{HundredCharacters()};
    TextEntries glyphs;
    for (auto _ : state) {
        FreeTypeGlyphSource source(kSong);
        PrepareScrollText(source, lines, {}, glyphs);
        benchmark::DoNotOptimize(glyphs);
    }
}
BENCHMARK(BM_PrepareScrollTextLineNewFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
