// Reading and writing drawing files: records, object ends, scale, clamping and safe saving.
#include <gtest/gtest.h>

#include "core/files/DrawingFile.h"
#include "FileFixtures.h"
#include "platform/Errors.h"

namespace vantoro {
namespace {

using testing::AsString;
using testing::Bytes;
using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// State has no parameter here: the five-byte records below carry X, Y, Kind, Color and a flag
// byte, and none of these holds it.
TPointRecord P(int32_t x, int32_t y, int32_t kind = 0, uint8_t color = 0, uint8_t blank = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Kind = kind;
    p.Color = color;
    p.Blank = blank;
    return p;
}

// One row of the reading table. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct ReadCase {
    const char* name;
    Bytes bytes;
    int scale;
    TDrawing expected;
};

class DrawingRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DrawingRead, GivesTheDrawing) {
    const ReadCase& c = GetParam();
    TDrawing drawing{{P(9, 9)}, {}};  // whatever was there goes
    // The parse has to replace the old content, not append to it: no expected drawing contains the
    // point at 9, 9.
    ParseDrawingFile(AsString(c.bytes), drawing, c.scale);
    EXPECT_EQ(drawing, c.expected);
}

// A record is five bytes: X, Y, Kind, Color and a flag byte. The flag's top bit closes the object,
// and any of its other seven bits gives Blank 1. A remainder shorter than a record is dropped, so
// 12 bytes give two points and 4 bytes give none. At scale 2, the bytes 255, 100, 2, 7, 0x81
// become X 510 and Y 200, with Kind and Color left unscaled.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingRead,
    ::testing::Values(
        ReadCase{"Empty", {}, 1, {}},
        ReadCase{"TrailingBytesIgnored",
                 {1, 2, 3, 4, 0, 5, 6, 7, 8, 0x80, 0xAA, 0xBB},
                 1,
                 {{P(1, 2, 3, 4), P(5, 6, 7, 8)}}},
        ReadCase{"ShortFileIsEmpty", {1, 2, 3, 4}, 1, {}},
        ReadCase{"EndBitSplitsObjects",
                 {1, 1, 0, 1, 0x80, 2, 2, 0, 2, 0, 3, 3, 0, 3, 0x80, 4, 4, 0, 4, 0x80},
                 1,
                 {{P(1, 1, 0, 1)}, {P(2, 2, 0, 2), P(3, 3, 0, 3)}, {P(4, 4, 0, 4)}}},
        ReadCase{"LastObjectWithoutEndBitIsKept",
                 {1, 1, 0, 1, 0x80, 2, 2, 0, 2, 0, 3, 3, 0, 3, 0},
                 1,
                 {{P(1, 1, 0, 1)}, {P(2, 2, 0, 2), P(3, 3, 0, 3)}}},
        ReadCase{"AnyLowFlagBitBlanks",
                 {0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0, 0x80},
                 1,
                 {{P(0, 0, 0, 0, 1), P(0, 0, 0, 0, 1), P(0, 0, 0, 0, 1), P(0, 0, 0, 0, 0)}}},
        ReadCase{"KindIsUnsigned", {0, 0, 255, 0, 0x80}, 1, {{P(0, 0, 255)}}},
        ReadCase{"ScaleTwoDoubles", {255, 100, 2, 7, 0x81}, 2, {{P(510, 200, 2, 7, 1)}}},
        ReadCase{"ScaleBelowOneCountsAsOne", {255, 100, 0, 0, 0x80}, 0, {{P(255, 100)}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the writing table. The expected bytes are the whole file, as the format puts no
// header or count before the records.
struct WriteCase {
    const char* name;
    TDrawing drawing;
    int scale;
    Bytes expected;
};

class DrawingWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(DrawingWrite, GivesTheBytes) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(BuildDrawingFile(c.drawing, c.scale), AsString(c.expected));
}

// Coordinates are divided by the scale first and then held to 0..255: at scale 2, 1020 gives 510
// and so 255, while 3 gives 1. Kind is cut to its low byte instead, so -1 is stored as 255. Blank
// is reduced to a plain 1, which keeps a Blank of 0x80 from being read back as the end bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingWrite,
    ::testing::Values(
        WriteCase{"EmptyDrawing", {}, 1, {}},
        WriteCase{"EmptyObjectsLeaveNoRecord", {{}, {P(1, 2)}, {}}, 1, {1, 2, 0, 0, 0x80}},
        WriteCase{"LastPointOfEachObject",
                  {{P(1, 2, 2, 5), P(3, 4, 0, 6, 1)}, {P(5, 6, 3, 7)}},
                  1,
                  {1, 2, 2, 5, 0x00, 3, 4, 0, 6, 0x81, 5, 6, 3, 7, 0x80}},
        WriteCase{"ScaleTwoHalvesAndClamps", {{P(511, 3), P(1020, -1)}}, 2, {255, 1, 0, 0, 0, 255, 0, 0, 0, 0x80}},
        WriteCase{"ScaleOneClamps", {{P(-3, 256), P(-1000000, 1000000)}}, 1, {0, 255, 0, 0, 0, 0, 255, 0, 0, 0x80}},
        WriteCase{"KindLowEightBits", {{P(0, 0, -1), P(0, 0, 0x1234)}}, 1, {0, 0, 255, 0, 0, 0, 0, 0x34, 0, 0x80}},
        WriteCase{"BlankWrittenAsOne", {{P(0, 0, 0, 0, 0x80), P(0, 0, 0, 0, 5)}}, 1, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0x81}}),
    [](const auto& info) { return std::string(info.param.name); });

// A drawing of several objects covering the whole range, at the given scale.
TDrawing Sample(int scale) {
    TDrawing d;
    for (int o = 0; o < 5; ++o) {
        TDrawObject obj;
        for (int i = 0; i < 60; ++i) {
            // The index runs from 0 to 299, so v covers 0..255 and then starts again, ending at
            // 43. Multiplying by the scale keeps the coordinates divisible by it, which a lossless
            // round trip needs.
            const int v = (o * 60 + i) % 256;
            obj.push_back(P(v * scale, (255 - v) * scale, (v * 7) % 256, static_cast<uint8_t>(v),
                            static_cast<uint8_t>(v % 3 == 0)));
        }
        d.push_back(obj);
    }
    d.push_back({P(0, 0, 3, 1)});  // a lone point
    return d;
}

TEST(DrawingFile, RoundTripsThroughAFileAtScalesOneAndTwo) {
    TempDir dir;
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const std::string path = dir.File("pic.ddr");
        const TDrawing original = Sample(scale);
        WriteDrawingFile(path, original, scale);
        // 300 points and the lone one, at five bytes each, make 1505 bytes at either scale.
        EXPECT_EQ(ReadBytes(path).size(), 5u * (5 * 60 + 1));
        TDrawing back;
        EXPECT_TRUE(ReadDrawingFile(path, back, scale));
        EXPECT_EQ(back, original);
    }
}

TEST(DrawingFile, OddCanvasCoordinateComesBackEven) {
    TempDir dir;
    const std::string path = dir.File("a.ddr");
    // Halving drops the remainder: 511 is stored as 255 and 301 as 150, which double to 510 and
    // 300.
    WriteDrawingFile(path, {{P(511, 301)}}, 2);
    TDrawing back;
    ReadDrawingFile(path, back, 2);
    EXPECT_EQ(back, (TDrawing{{P(510, 300)}}));
}

TEST(DrawingFile, MissingFileGivesEmptyDrawing) {
    TempDir dir;
    // Filled beforehand, so that an empty result proves the failed read cleared the drawing.
    TDrawing drawing = Sample(1);
    EXPECT_FALSE(ReadDrawingFile(dir.File("none.ddr"), drawing, 1));
    EXPECT_TRUE(drawing.empty());
    drawing = Sample(1);
    EXPECT_FALSE(ReadDrawingFile(dir.File(""), drawing, 1));  // a folder is no file
    EXPECT_TRUE(drawing.empty());
}

TEST(DrawingFile, EmptyDrawingSavesAnEmptyFileThatReadsBackEmpty) {
    TempDir dir;
    const std::string path = dir.File("blank.ddr");
    // Objects without points produce no records, hence a file of zero bytes. Reading it returns
    // true, unlike a missing file, though both leave the drawing empty.
    WriteDrawingFile(path, {{}, {}}, 1);
    EXPECT_TRUE(ReadBytes(path).empty());
    TDrawing back = Sample(1);
    EXPECT_TRUE(ReadDrawingFile(path, back, 1));
    EXPECT_TRUE(back.empty());
}

// A name stored in another letter case finds the file; a name whose exact spelling holds a
// backslash is read as it stands.
TEST(DrawingFile, FindsTheFileIgnoringLetterCaseAndKeepsExactNames) {
    TempDir dir;
    WriteBytes(dir.File("Star.DDR"), {1, 2, 3, 4, 0x80});
    WriteBytes(dir.File("a\\b.ddr"), {5, 6, 7, 8, 0x80});
    TDrawing drawing;
    EXPECT_TRUE(ReadDrawingFile(dir.File("star.ddr"), drawing, 1));
    EXPECT_EQ(drawing, (TDrawing{{P(1, 2, 3, 4)}}));
    // The drawing still holds the first file's point, which this read must drop.
    EXPECT_TRUE(ReadDrawingFile(dir.File("a\\b.ddr"), drawing, 1));
    EXPECT_EQ(drawing, (TDrawing{{P(5, 6, 7, 8)}}));
}

TEST(DrawingFile, SavingReplacesALongerFileCompletely) {
    TempDir dir;
    const std::string path = dir.File("a.ddr");
    // Writing five bytes over these without cutting the length would leave 995 old ones behind.
    WriteBytes(path, Bytes(1000, 0x11));
    WriteDrawingFile(path, {{P(1, 2)}}, 1);
    EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 0, 0, 0x80}));
    EXPECT_EQ(dir.Entries().size(), 1u);  // no temporary file left behind
}

TEST(DrawingFile, FailedSaveReportsAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("a.ddr");
    const Bytes old{9, 9, 9, 9, 0x80};
    WriteBytes(path, old);
    {
        // The limit holds for the whole process, so the inner scope ends it before the checks and
        // the second save below.
        FileSizeLimit limit(100);  // the new file would be 1,505 bytes
        EXPECT_THROW(WriteDrawingFile(path, Sample(1), 1), FileWriteError);
    }
    EXPECT_EQ(ReadBytes(path), old);
    // A single entry means the failed save left no partial file beside the old one.
    EXPECT_EQ(dir.Entries().size(), 1u);

    // Caught by hand because the message is checked too: it must contain the path that could not
    // be written.
    try {
        WriteDrawingFile(dir.File("no-such-folder/a.ddr"), Sample(1), 1);
        ADD_FAILURE() << "saving into a missing folder succeeded";
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder/a.ddr"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vantoro
