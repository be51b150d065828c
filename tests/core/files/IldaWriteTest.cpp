// Writing ILDA files: the exact bytes, frames the format cannot hold, and safe saving.
#include <gtest/gtest.h>

#include "FileFixtures.h"
#include "core/files/IldaFile.h"

namespace vantoro {
namespace {

using testing::AsString;
using testing::Bytes;
using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Builds a point whose defaults are what the reader gives back for fields the format leaves out,
// so a parsed point can be compared whole. Kind comes last because the file has no place for it
// and only one test sets it.
TPointRecord P(int32_t x, int32_t y, uint8_t color = 0, uint8_t blank = 0, int32_t kind = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Kind = kind;
    p.Color = color;
    p.Blank = blank;
    return p;
}

// Only the points are filled in: the writer numbers frames by their place in the image, so a test
// has no header fields to set.
TILDAframe Frame(std::vector<TPointRecord> points) {
    TILDAframe f;
    f.Points = std::move(points);
    return f;
}

// Spells out a 32-byte section header by hand, so the expected bytes do not come from the code
// under test. Count, number and total are 16-bit values with the high byte first: a count of 10
// gives 0, 10. They start at offset 24, which later checks index directly. A count of 0 makes it
// the header that ends the file.
Bytes Header(uint16_t count, uint16_t number, uint16_t total) {
    return {'I', 'L', 'D', 'A', 0, 0, 0, 0,
            'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I',
            'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I',
            static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count),
            static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number),
            static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total), 0, 0};
}

// One 8-byte point record. Each coordinate is 16 bits with the high byte first, and the signed
// 8-bit position sits in that high byte, so -128 becomes 0x80, 0 and 127 becomes 0x7F, 0. In the
// status byte, 0x80 marks the last point of a frame and 0x40 a blanked one.
Bytes Bytes8(uint8_t x, uint8_t y, uint8_t status, uint8_t color) { return {x, 0, y, 0, 0, 0, status, color}; }

Bytes Cat(std::initializer_list<Bytes> parts) { return testing::Concat(parts); }

TEST(IldaWrite, ExactBytes) {
    TILDAimage image;
    // The first point holds both ends of the range that fits, the second exceeds it on both axes
    // (200 becomes 127, -300 becomes -128), and the third has a Blank of 7 to show that the value
    // is reduced to a single bit.
    TILDAframe first = Frame({P(-128, 127, 5, 0, 9), P(200, -300, 6, 1), P(1, -1, 255, 7)});
    first.Name = "ignored";  // header fields of the frame are not written
    first.Company = "ignored";
    // A number and total of 42 would show up in the bytes if the writer copied them; the expected
    // header has 0 and 2, from the frame's place and the size of the image.
    first.FrameNumber = 42;
    first.FrameTotal = 42;
    first.Projector = 3;
    first.Reserved = 4;
    image.IldaFrames.push_back(first);
    image.IldaFrames.push_back(Frame({P(0, 0, 1)}));
    image.IldaPalettes.resize(1);  // palettes are not written
    image.IldaPalettes[0].Entries.resize(3);

    const Bytes expected = Cat({Header(3, 0, 2),
                                Bytes8(0x80, 0x7F, 0x00, 5),   // Kind is not stored
                                Bytes8(0x7F, 0x80, 0x40, 6),   // clamped, blanked
                                Bytes8(0x01, 0xFF, 0xC0, 255), // last, any Blank counts
                                Header(1, 1, 2),
                                Bytes8(0, 0, 0x80, 1),
                                Header(0, 2, 2)});
    EXPECT_EQ(BuildIldaFile(image), AsString(expected));
}

TEST(IldaWrite, TenPointFrameSizesAndEndHeader) {
    TILDAimage image;
    std::vector<TPointRecord> pts;
    for (int i = 0; i < 10; ++i) pts.push_back(P(i, -i, 1));
    image.IldaFrames.push_back(Frame(pts));
    const std::string bytes = BuildIldaFile(image);
    // One header, ten records of 8 bytes and the end header, so the end header starts at 32 + 80 =
    // 112.
    ASSERT_EQ(bytes.size(), 32u + 80u + 32u);
    EXPECT_EQ(bytes.substr(0, 32), AsString(Header(10, 0, 1)));
    // Frames are numbered from 0, so the end header carries the number after the last frame, which
    // equals the total.
    EXPECT_EQ(bytes.substr(112), AsString(Header(0, 1, 1)));

    // An image with no frames is still a file: the end header alone, 32 bytes.
    EXPECT_EQ(BuildIldaFile(TILDAimage{}), AsString(Header(0, 0, 0)));
}

TEST(IldaWrite, FrameWithoutPointsKeepsTheFramesAfterIt) {
    TILDAimage image;
    image.IldaFrames = {Frame({P(1, 1, 1)}), Frame({}), Frame({P(3, 3, 3), P(4, 4, 4)})};
    const std::string bytes = BuildIldaFile(image);
    // The empty frame is one blanked point at the centre.
    EXPECT_EQ(bytes.substr(40, 40), AsString(Cat({Header(1, 1, 3), Bytes8(0, 0, 0xC0, 0)})));

    TILDAimage back;
    ASSERT_EQ(ParseIldaFile(bytes, back), IldaReadResult::Ok);
    ASSERT_EQ(back.IldaFrames.size(), 3u);
    EXPECT_EQ(back.IldaFrames[1].Points, (std::vector<TPointRecord>{P(0, 0, 0, 1)}));
    EXPECT_EQ(back.IldaFrames[2].Points, (std::vector<TPointRecord>{P(3, 3, 3), P(4, 4, 4)}));
}

TEST(IldaWrite, RoundTripKeepsPointsExactly) {
    TILDAimage image;
    for (int f = 0; f < 3; ++f) {
        std::vector<TPointRecord> pts;
        for (int i = 0; i < 256; ++i) {
            // x and y each run through all 256 positions and the colour through all 256 indices.
            // The shift by f makes the frames differ, so swapped frames would be noticed. Blank
            // stays 0 or 1, the only values that survive one status bit.
            pts.push_back(P(i - 128, 127 - ((i + f) % 256), static_cast<uint8_t>(i), (i + f) % 2));
        }
        image.IldaFrames.push_back(Frame(pts));
    }
    TILDAimage back;
    ASSERT_EQ(ParseIldaFile(BuildIldaFile(image), back), IldaReadResult::Ok);
    ASSERT_EQ(back.IldaFrames.size(), 3u);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(back.IldaFrames[f].Points, image.IldaFrames[f].Points) << f;
        // These fields were never set in the source image; they come back from the headers the
        // writer made.
        EXPECT_EQ(back.IldaFrames[f].FrameNumber, f);
        EXPECT_EQ(back.IldaFrames[f].FrameTotal, 3);
        EXPECT_EQ(back.IldaFrames[f].PointCount, 256);
        EXPECT_EQ(back.IldaFrames[f].Name, "IIIIIIII");
    }
}

TEST(IldaWrite, LargestFramesThatFit) {
    TILDAimage image;
    // The limit is 65535 points, the largest count 16 bits can hold. One more would wrap to 0 and
    // read as the end of the file.
    image.IldaFrames.push_back(Frame(std::vector<TPointRecord>(kIldaMaxPointsPerFrame, P(1, 2, 3))));
    const std::string bytes = BuildIldaFile(image);
    EXPECT_EQ(bytes.substr(24, 2), "\xFF\xFF");
    TILDAimage back;
    ASSERT_EQ(ParseIldaFile(bytes, back), IldaReadResult::Ok);
    EXPECT_EQ(back.IldaFrames.at(0).Points.size(), kIldaMaxPointsPerFrame);

    image.IldaFrames.assign(kIldaMaxFrames, Frame({P(0, 0, 1)}));
    const std::string many = BuildIldaFile(image);
    // The last 8 bytes start at offset 24 of the end header: count 0, then number and total both
    // 65535. The explicit length is needed because the literal begins with zero bytes, where a
    // plain C string would stop.
    EXPECT_EQ(many.substr(many.size() - 8, 6), std::string("\x00\x00\xFF\xFF\xFF\xFF", 6));
}

TEST(IldaWrite, RefusesWhatTheHeaderCannotHoldAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        TILDAimage image;
        const char* mentions;
    };
    TILDAimage tooManyPoints;
    // The frame that fits comes first, so the message has to name the offending frame by its
    // index, 1, and not merely the first one.
    tooManyPoints.IldaFrames = {Frame({P(0, 0)}), Frame(std::vector<TPointRecord>(kIldaMaxPointsPerFrame + 1))};
    TILDAimage tooManyFrames;
    tooManyFrames.IldaFrames.assign(kIldaMaxFrames + 1, Frame({P(0, 0)}));
    const Case cases[] = {{"points", tooManyPoints, "Frame 1 has 65536 points"},
                          {"frames", tooManyFrames, "65536 frames"}};

    TempDir dir;
    const std::string path = dir.File("old.ild");
    const Bytes old{'o', 'l', 'd'};
    WriteBytes(path, old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder reports the limit on its own; the file writer below must report the same
        // cause as a FileWriteError that also names the path.
        EXPECT_THROW(BuildIldaFile(c.image), IldaLimitError);
        try {
            WriteIldaFile(path, c.image);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the old file's content is still checked.
            ADD_FAILURE() << "written";
        } catch (const FileWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadBytes(path), old);
    }
}

TEST(IldaWrite, WritesTheFileAndFailedSavesKeepTheOldOne) {
    TempDir dir;
    const std::string path = dir.File("show.ild");
    TILDAimage image;
    image.IldaFrames.push_back(Frame(std::vector<TPointRecord>(100, P(5, 6, 7))));
    // The old file is longer than the new one, 5000 bytes against 864, so leftover bytes at the
    // end would show in the size.
    WriteBytes(path, Bytes(5000, 0xEE));
    WriteIldaFile(path, image);
    EXPECT_EQ(ReadBytes(path).size(), 32u + 800u + 32u);
    EXPECT_EQ(AsString(ReadBytes(path)), BuildIldaFile(image));

    const Bytes saved = ReadBytes(path);
    // Two frames need 1696 bytes, well past the limit of 200, so the save must break off partway.
    // The image also differs from the saved one, so a save that went through would be seen.
    image.IldaFrames.push_back(image.IldaFrames[0]);
    {
        FileSizeLimit limit(200);
        EXPECT_THROW(WriteIldaFile(path, image), FileWriteError);
    }
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_EQ(dir.Entries().size(), 1u);  // no temporary file left behind

    // The directory does not exist, and the writer has to report that instead of returning
    // quietly.
    EXPECT_THROW(WriteIldaFile(dir.File("missing/show.ild"), image), FileWriteError);
}

// The frame-by-frame builder gives the very bytes of the whole-image writer, totals included,
// and a frame it refuses leaves what was built untouched.
TEST(IldaWrite, BuilderMatchesWholeImageWriter) {
    TILDAimage image;
    image.IldaFrames.push_back(Frame({P(-128, 127, 5), P(3, -4, 6, 1)}));
    image.IldaFrames.push_back(Frame({}));
    image.IldaFrames.push_back(Frame({P(1, 2, 3)}));
    IldaFileBuilder builder;
    for (const TILDAframe& frame : image.IldaFrames) builder.AddFrame(frame.Points);
    // Refused after three good frames, so the count and the bytes checked next show that it added
    // neither a header nor points.
    EXPECT_THROW(builder.AddFrame(std::vector<TPointRecord>(kIldaMaxPointsPerFrame + 1)), IldaLimitError);
    EXPECT_EQ(builder.Frames(), 3u);
    // The total of 3 belongs in the first header too, though it is known only once the last frame
    // has been added.
    EXPECT_EQ(builder.Finish(), BuildIldaFile(image));
    EXPECT_EQ(builder.Frames(), 0u);
    // Finish empties the builder, so a second call gives the file of an image without frames, not
    // the earlier bytes again.
    EXPECT_EQ(builder.Finish(), BuildIldaFile(TILDAimage{}));
}

}  // namespace
}  // namespace vantoro
