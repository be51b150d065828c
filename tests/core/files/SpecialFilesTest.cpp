// The drawing and ILDA readers meet a FIFO or a device where a file should be: each is a file
// that cannot be opened, found out at once (a FIFO with no writer must not stop the reader).
#include <gtest/gtest.h>

#include "FileFixtures.h"
#include "core/files/DrawingFile.h"
#include "core/files/IldaFile.h"
#include "support/SpecialFiles.h"

namespace vantoro {
namespace {

using testing::Concat;
using testing::EndHeader;
using testing::SimpleFrame0;
using testing::TempDir;
using testing::WriteBytes;

TEST(SpecialFiles, DrawingAndIldaReadersTakeThemAsFilesThatCannotBeOpened) {
    TempDir dir;
    for (const test::SpecialFile kind : test::kSpecialFiles) {
        SCOPED_TRACE(test::SpecialFileName(kind));
        const std::string name = test::SpecialFileName(kind);
        ASSERT_TRUE(test::MakeSpecialFile(kind, dir.File(name + ".ddr")));
        ASSERT_TRUE(test::MakeSpecialFile(kind, dir.File(name + ".ild")));

        // What the target held before is dropped, as for a missing file.
        TDrawing drawing(2, TDrawObject(3));
        EXPECT_FALSE(ReadDrawingFile(dir.File(name + ".ddr"), drawing, 1));
        EXPECT_TRUE(drawing.empty());
        // Found by a name in another letter case, it is still no file.
        drawing.assign(1, TDrawObject(1));
        EXPECT_FALSE(ReadDrawingFile(dir.File(name + ".DDR"), drawing, 2));
        EXPECT_TRUE(drawing.empty());

        TILDAimage image;
        WriteBytes(dir.File("good.ild"), Concat({SimpleFrame0(4), EndHeader()}));
        ASSERT_EQ(ReadIldaFile(dir.File("good.ild"), image), IldaReadResult::Ok);
        EXPECT_EQ(ReadIldaFile(dir.File(name + ".ild"), image), IldaReadResult::CannotOpen);
        EXPECT_TRUE(image.IldaFrames.empty());
        EXPECT_TRUE(image.IldaPalettes.empty());
    }
}

}  // namespace
}  // namespace vantoro
