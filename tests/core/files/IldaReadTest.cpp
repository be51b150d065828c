// Reading ILDA files: field mapping, files from other tools, and every way a file can be
// cut short or malformed.
#include <gtest/gtest.h>

#include <tuple>

#include "FileFixtures.h"
#include "core/files/IldaFile.h"

namespace vantoro {
namespace {

using testing::Append;
using testing::AsString;
using testing::Bytes;
using testing::Concat;
using testing::EndHeader;
using testing::FrameHeader;
using testing::Header;
using testing::Point0;
using testing::Point1;
using testing::SimpleFrame0;
using testing::TempDir;
using testing::WriteBytes;

// The temporary string lives until the call returns, so the parser may read it through a view.
IldaReadResult Parse(const Bytes& bytes, TILDAimage& image) { return ParseIldaFile(AsString(bytes), image); }

struct CoordinateCase {
    uint16_t raw;
    int32_t expected;
};

class IldaCoordinate : public ::testing::TestWithParam<CoordinateCase> {};

// X, Y and Z (into Kind) all keep the high byte as a signed byte.
TEST_P(IldaCoordinate, KeepsTheSignedHighByte) {
    const auto [raw, expected] = GetParam();
    TILDAimage image;
    // The 0x80 status is essential, as a frame whose last-point bit never comes is a read error.
    // No end header follows: data may simply stop after a complete frame.
    ASSERT_EQ(Parse(Concat({FrameHeader(0, 1), Point0(raw, raw, raw, 0x80, 1)}), image), IldaReadResult::Ok);
    ASSERT_EQ(image.IldaFrames.size(), 1u);
    const TPointRecord& p = image.IldaFrames[0].Points.at(0);
    EXPECT_EQ(p.X, expected);
    EXPECT_EQ(p.Y, expected);
    EXPECT_EQ(p.Kind, expected);
}

// The low byte is dropped without rounding: 0x00FF gives 0, and 0xFFFF gives -1 because its high
// byte 0xFF is -1 as a signed byte.
INSTANTIATE_TEST_SUITE_P(Cases, IldaCoordinate,
                         ::testing::Values(CoordinateCase{0x7FFF, 127}, CoordinateCase{0x8000, -128},
                                           CoordinateCase{0x00FF, 0}, CoordinateCase{0xFF00, -1},
                                           CoordinateCase{0xFFFF, -1}, CoordinateCase{0x0100, 1},
                                           CoordinateCase{0x0000, 0}));

TEST(IldaRead, MapsStatusAndColour) {
    TILDAimage image;
    // In the status byte, 0x40 means blanked and 0x80 means last point. 0xC0 sets both, so the
    // fourth record is blanked and also ends the frame.
    const Bytes file = Concat({FrameHeader(0, 4),
                               Point0(0, 0, 0, 0x40, 7),      // blanked
                               Point0(0, 0, 0, 0x3F, 8),      // other bits ignored
                               Point0(0, 0, 0, 0x00, 0),
                               Point0(0, 0, 0, 0xC0, 255)});  // last, blanked
    ASSERT_EQ(Parse(file, image), IldaReadResult::Ok);
    const auto& pts = image.IldaFrames.at(0).Points;
    ASSERT_EQ(pts.size(), 4u);
    const std::vector<std::pair<int, int>> colourBlank{{7, 1}, {8, 0}, {0, 0}, {255, 1}};
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(pts[i].Color, colourBlank[i].first) << i;
        EXPECT_EQ(pts[i].Blank, colourBlank[i].second) << i;
        // State has no source in the record and must be 0, even for blanked and last points.
        EXPECT_EQ(pts[i].State, 0) << i;
    }
}

TEST(IldaRead, KeepsHeaderFieldsAsTheyStand) {
    Header h;
    h.format = 0;
    // The explicit length keeps the zero byte inside the name; building from the literal alone
    // would stop at "AB".
    h.name = std::string("AB\0C", 4);  // zero bytes inside and after the name
    h.company = "12345678";
    h.count = 1;
    // Above 0x7FFF, so the check below fails if the field is ever read as a signed 16-bit number.
    h.number = 0xBEEF;
    h.total = 0x1234;
    h.projector = 3;
    h.reserved = 0xA5;
    h.unused = {0x11, 0x22, 0x33};  // not read
    TILDAimage image;
    ASSERT_EQ(Parse(Concat({h.Encode(), Point0(0, 0, 0, 0x80, 1)}), image), IldaReadResult::Ok);
    const TILDAframe& f = image.IldaFrames.at(0);
    // All 8 bytes are kept, padding included, so a comparison with a shorter string would fail.
    EXPECT_EQ(f.Name, std::string("AB\0C\0\0\0\0", 8));
    EXPECT_EQ(f.Company, "12345678");
    EXPECT_EQ(f.PointCount, 1);
    EXPECT_EQ(f.FrameNumber, 0xBEEF);
    EXPECT_EQ(f.FrameTotal, 0x1234);
    EXPECT_EQ(f.Projector, 3);
    EXPECT_EQ(f.Reserved, 0xA5);
}

TEST(IldaRead, LastPointBitEndsTheFrameWhateverTheCount) {
    // Count 10 but the bit on the third record; a count of 2 is passed over the same way.
    Bytes file = FrameHeader(0, 10);
    // Three records are written under a count of 10, and below under a count of 2. If the reader
    // relied on the count, the first frame would swallow the next header and the second would
    // leave its third record to be taken for a header.
    for (uint8_t i = 1; i <= 3; ++i) Append(file, Point0(i << 8, 0, 0, i == 3 ? 0x80 : 0, i));
    Append(file, FrameHeader(0, 2));
    for (uint8_t i = 1; i <= 3; ++i) Append(file, Point0(0, i << 8, 0, i == 3 ? 0x80 : 0, i));
    Append(file, EndHeader());
    TILDAimage image;
    ASSERT_EQ(Parse(file, image), IldaReadResult::Ok);
    ASSERT_EQ(image.IldaFrames.size(), 2u);
    // PointCount repeats the header's number and may differ from Points.size(), so loops over the
    // points have to use the vector's size.
    EXPECT_EQ(image.IldaFrames[0].PointCount, 10);
    EXPECT_EQ(image.IldaFrames[0].Points.size(), 3u);
    EXPECT_EQ(image.IldaFrames[0].Points[2].X, 3);
    EXPECT_EQ(image.IldaFrames[1].PointCount, 2);
    EXPECT_EQ(image.IldaFrames[1].Points.size(), 3u);
    EXPECT_EQ(image.IldaFrames[1].Points[2].Y, 3);
}

// A file as other tools write it: format 1 and format 0 frames, palettes before and between
// them (one empty), a true-colour table (format 3, read like a palette), no end header.
TEST(IldaRead, ReadsMixedFilesFromOtherTools) {
    // A palette uses the same 32-byte layout with other meanings: count is the number of entries,
    // number the palette's own number, and total ends up in ReservedWord.
    Header pal;
    pal.format = 2;
    pal.name = "palette";
    pal.count = 2;
    pal.number = 4;
    pal.total = 0x0102;  // the reserved word
    pal.projector = 1;
    pal.reserved = 9;
    Header emptyPal = pal;
    // A count of zero does not stop reading in a palette header, as it does in a frame header: the
    // table and the second frame after it must still be found.
    emptyPal.count = 0;
    Header table = pal;
    table.format = 3;
    table.count = 1;
    const Bytes file = Concat({pal.Encode(), {10, 20, 30, 40, 50, 60},
                               FrameHeader(1, 2, 0, 2), Point1(0x1000, 0x2000, 0x00, 5), Point1(0xF000, 0xE000, 0xC0, 6),
                               emptyPal.Encode(), table.Encode(), {1, 2, 3},
                               FrameHeader(0, 1, 1, 2), Point0(0x0500, 0x0600, 0x7F00, 0x80, 7)});
    TILDAimage image;
    ASSERT_EQ(Parse(file, image), IldaReadResult::Ok);

    // Palettes and frames go into separate lists, each in file order. Their order relative to one
    // another in the file is not recorded.
    ASSERT_EQ(image.IldaPalettes.size(), 3u);
    const TILDAcolorplatte& p = image.IldaPalettes[0];
    EXPECT_EQ(p.Name, std::string("palette\0", 8));
    EXPECT_EQ(p.EntryCount, 2);
    EXPECT_EQ(p.PaletteNumber, 4);
    EXPECT_EQ(p.ReservedWord, 0x0102);
    EXPECT_EQ(p.Projector, 1);
    EXPECT_EQ(p.Reserved, 9);
    EXPECT_EQ(p.Entries, (std::vector<TILDAPaletteEntry>{{10, 20, 30}, {40, 50, 60}}));
    EXPECT_TRUE(image.IldaPalettes[1].Entries.empty());
    EXPECT_EQ(image.IldaPalettes[2].Entries, (std::vector<TILDAPaletteEntry>{{1, 2, 3}}));

    ASSERT_EQ(image.IldaFrames.size(), 2u);
    const auto& f1 = image.IldaFrames[0].Points;
    ASSERT_EQ(f1.size(), 2u);
    EXPECT_EQ(f1[0], (TPointRecord{16, 32, 0, 5, 0, 0}));
    // 0xF000 has the high byte 0xF0, which is -16 as a signed byte, and 0xE000 gives -32. Status
    // 0xC0 sets Blank, the last value of the initialiser.
    EXPECT_EQ(f1[1], (TPointRecord{-16, -32, 0, 6, 0, 1}));  // format 1: Kind 0
    const auto& f2 = image.IldaFrames[1].Points;
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[0], (TPointRecord{5, 6, 127, 7, 0, 0}));
    EXPECT_EQ(image.IldaFrames[1].FrameNumber, 1);
}

TEST(IldaRead, EndHeaderStopsReading) {
    for (uint8_t format : {0, 1}) {
        SCOPED_TRACE(format);
        // What follows the end header is ignored, be it a valid frame or junk. The same junk after
        // a frame without an end header would be a read error.
        const Bytes file = Concat({SimpleFrame0(2), EndHeader(format), SimpleFrame0(3), {'j', 'u', 'n', 'k'}});
        TILDAimage image;
        EXPECT_EQ(Parse(file, image), IldaReadResult::Ok);
        ASSERT_EQ(image.IldaFrames.size(), 1u);
        EXPECT_EQ(image.IldaFrames[0].Points.size(), 2u);
    }
}

// Besides the bytes, a row states how many complete frames and palettes must survive the error.
struct BadCase {
    const char* name;
    Bytes bytes;
    size_t framesKept;
    size_t palettesKept;
};

class IldaBadFile : public ::testing::TestWithParam<BadCase> {};

// Each file is a read error; the complete sections before the bad one stay, and nothing
// is read past the end of the data (the sanitizers watch that).
TEST_P(IldaBadFile, IsAReadErrorKeepingCompleteSections) {
    const BadCase& c = GetParam();
    // Copy into a buffer of the exact size so any read past it is caught.
    std::unique_ptr<char[]> exact(new char[c.bytes.size() + 1]);
    std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
    TILDAimage image;
    // Seven frames exceed what any case keeps, so leftovers would show in the count.
    image.IldaFrames.resize(7);  // stale content goes
    EXPECT_EQ(ParseIldaFile(std::string_view(exact.get(), c.bytes.size()), image), IldaReadResult::ReadError);
    EXPECT_EQ(image.IldaFrames.size(), c.framesKept);
    EXPECT_EQ(image.IldaPalettes.size(), c.palettesKept);
    // Frames that survive come from SimpleFrame0(2), so any other size means a half-read frame was
    // kept.
    for (const TILDAframe& f : image.IldaFrames) EXPECT_EQ(f.Points.size(), 2u);
}

Bytes PaletteHeader(uint16_t count) {
    Header h;
    h.format = 2;
    h.count = count;
    return h.Encode();
}

// The count is right but no record carries the last-point bit, so a reader looking for it runs
// into the end of the data.
Bytes Frame0WithoutLastBit(int points) {
    Bytes out = FrameHeader(0, static_cast<uint16_t>(points));
    for (int i = 0; i < points; ++i) Append(out, Point0(0, 0, 0, 0x00, 1));
    return out;
}

// Sections are kept or dropped whole. Three palette entries need 9 bytes, so 8 are too few and the
// palette is dropped. A record cut to 7 of its 8 bytes doesn't count either, even though its
// status byte with the last-point bit is present. Leftover bytes that form no header are an error
// too, however few: three bytes "ILD" after a good frame are enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, IldaBadFile,
    ::testing::Values(
        BadCase{"NotIlda", {'I', 'L', 'D', 'B', 0, 0, 0, 0}, 0, 0},
        BadCase{"LowerCaseSignature", Concat({{'i', 'l', 'd', 'a'}, Bytes(28, 0)}), 0, 0},
        BadCase{"JunkAfterLastFrame", Concat({SimpleFrame0(2), Bytes(40, 0xFF)}), 1, 0},
        BadCase{"ShortJunkAfterLastFrame", Concat({SimpleFrame0(2), {'I', 'L', 'D'}}), 1, 0},
        BadCase{"HeaderCutShort", Concat({SimpleFrame0(2), {'I', 'L', 'D', 'A', 0, 0, 0, 0, 'n'}}), 1, 0},
        BadCase{"LastPointBitNeverComes", Concat({SimpleFrame0(2), Frame0WithoutLastBit(4)}), 1, 0},
        BadCase{"LastPointBitNeverComesFormat1",
                Concat({SimpleFrame0(2), FrameHeader(1, 2), Point1(0, 0, 0, 1), Point1(0, 0, 0, 1)}), 1, 0},
        BadCase{"FrameWithoutRecords", Concat({SimpleFrame0(2), FrameHeader(0, 3)}), 1, 0},
        BadCase{"LastRecordCutShort",
                Concat({SimpleFrame0(2), FrameHeader(0, 2), Point0(0, 0, 0, 0, 1), {0, 0, 0, 0, 0, 0, 0x80}}), 1, 0},
        BadCase{"PaletteLargerThanTheFile", Concat({SimpleFrame0(2), PaletteHeader(3), Bytes(8, 1)}), 1, 0},
        BadCase{"PaletteEntryCutShort", Concat({PaletteHeader(1), {1, 2, 3}, PaletteHeader(2), {1, 2, 3, 4, 5}}), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares two images field by field. A fatal ASSERT here leaves just this helper, not the calling
// test; its job is to stop before the loops index past the shorter list.
void ExpectSameImage(const TILDAimage& a, const TILDAimage& b) {
    ASSERT_EQ(a.IldaFrames.size(), b.IldaFrames.size());
    for (size_t i = 0; i < a.IldaFrames.size(); ++i) {
        const TILDAframe& x = a.IldaFrames[i];
        const TILDAframe& y = b.IldaFrames[i];
        // tie builds tuples of references, so names and point lists are compared without being
        // copied. A field added to the frame has to be added on both sides to be checked.
        EXPECT_EQ(std::tie(x.Name, x.Company, x.PointCount, x.FrameNumber, x.FrameTotal, x.Projector, x.Reserved, x.Points),
                  std::tie(y.Name, y.Company, y.PointCount, y.FrameNumber, y.FrameTotal, y.Projector, y.Reserved, y.Points))
            << "frame " << i;
    }
    ASSERT_EQ(a.IldaPalettes.size(), b.IldaPalettes.size());
    for (size_t i = 0; i < a.IldaPalettes.size(); ++i) {
        const TILDAcolorplatte& x = a.IldaPalettes[i];
        const TILDAcolorplatte& y = b.IldaPalettes[i];
        EXPECT_EQ(std::tie(x.Name, x.Company, x.EntryCount, x.PaletteNumber, x.ReservedWord, x.Projector, x.Reserved, x.Entries),
                  std::tie(y.Name, y.Company, y.EntryCount, y.PaletteNumber, y.ReservedWord, y.Projector, y.Reserved, y.Entries))
            << "palette " << i;
    }
}

// An image read again holds exactly the new file, whatever it held before.
TEST(IldaRead, ReadingAgainReplacesEverything) {
    Header big;
    big.format = 2;
    big.name = "old";
    big.count = 4;
    // Four entries of three bytes explain the 12 bytes after each palette header. The result is
    // three frames and two palettes, more of each than either later file yields.
    const Bytes first = Concat({big.Encode(), Bytes(12, 0x55), SimpleFrame0(40), SimpleFrame0(30, 1, 3), SimpleFrame0(20, 2, 3),
                                big.Encode(), Bytes(12, 0x66)});
    Header small = big;
    small.name = "new";
    small.count = 1;
    small.projector = 2;
    const Bytes second = Concat({FrameHeader(1, 1, 7, 9), Point1(0x0100, 0x0200, 0x80, 3), small.Encode(), {1, 2, 3}});
    // The first frame is complete and the second is not, so this input ends in an error with one
    // frame kept. It checks that a failed read also leaves nothing of the earlier image.
    const Bytes broken = Concat({SimpleFrame0(5), Frame0WithoutLastBit(3)});
    for (const Bytes* next : {&second, &broken}) {
        // Created anew in each pass, so both follow-up files are read over the content of the
        // first one.
        TILDAimage reused;
        ASSERT_EQ(Parse(first, reused), IldaReadResult::Ok);
        ASSERT_EQ(reused.IldaFrames.size(), 3u);
        TILDAimage fresh;
        // The fresh image sets the standard: reading into a used one must give the same result
        // code and content, Ok for one input and ReadError for the other.
        const IldaReadResult expected = Parse(*next, fresh);
        EXPECT_EQ(Parse(*next, reused), expected);
        ExpectSameImage(reused, fresh);
    }
}

TEST(IldaRead, FileFromDisk) {
    TempDir dir;
    const std::string path = dir.File("show.ild");
    WriteBytes(path, Concat({SimpleFrame0(2), SimpleFrame0(3, 1, 2), EndHeader()}));
    TILDAimage image;
    EXPECT_EQ(ReadIldaFile(path, image), IldaReadResult::Ok);
    ASSERT_EQ(image.IldaFrames.size(), 2u);
    EXPECT_EQ(image.IldaFrames[1].Points.size(), 3u);

    // The image still holds two frames here, so the check after it shows that a failed open clears
    // it.
    EXPECT_EQ(ReadIldaFile(dir.File("missing.ild"), image), IldaReadResult::CannotOpen);
    EXPECT_TRUE(image.IldaFrames.empty());

    // Another letter case, and an exact name holding a backslash.
    WriteBytes(dir.File("Laser.ILD"), Concat({SimpleFrame0(4), EndHeader()}));
    EXPECT_EQ(ReadIldaFile(dir.File("laser.ild"), image), IldaReadResult::Ok);
    ASSERT_EQ(image.IldaFrames.size(), 1u);
    EXPECT_EQ(image.IldaFrames[0].Points.size(), 4u);
    WriteBytes(dir.File("a\\b.ild"), Concat({SimpleFrame0(5), EndHeader()}));
    EXPECT_EQ(ReadIldaFile(dir.File("a\\b.ild"), image), IldaReadResult::Ok);
    // One frame, not two: each successful read replaces the image instead of adding to it.
    ASSERT_EQ(image.IldaFrames.size(), 1u);
    EXPECT_EQ(image.IldaFrames[0].Points.size(), 5u);

    WriteBytes(path, {});
    // The image holds a frame from the last read, and this adds palettes, so both lists have
    // something to clear. A file of zero bytes is Ok with nothing in it, whereas a missing one
    // gives CannotOpen.
    image.IldaPalettes.resize(2);
    EXPECT_EQ(ReadIldaFile(path, image), IldaReadResult::Ok);
    EXPECT_TRUE(image.IldaFrames.empty());
    EXPECT_TRUE(image.IldaPalettes.empty());
}

}  // namespace
}  // namespace vantoro
