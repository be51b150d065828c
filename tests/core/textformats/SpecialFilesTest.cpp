// The text formats meet a FIFO or a device where a file should be: each reader raises the
// open error at once, as for a missing file (a FIFO with no writer must not stop the reader).
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/textformats/FrameListFile.h"
#include "core/textformats/SectionFile.h"
#include "core/textformats/ShowFile.h"
#include "platform/Errors.h"
#include "support/SpecialFiles.h"

using namespace vantoro;
using vantoro::test::TempFolder;

namespace {

TEST(SpecialFiles, TextFormatReadersRaiseTheOpenError) {
    TempFolder tmp;
    tmp.Write("Sequence/keep.txt", "");
    tmp.Write("Section/keep.txt", "");
    tmp.Write("Frames/keep.txt", "");
    for (const test::SpecialFile kind : test::kSpecialFiles) {
        SCOPED_TRACE(test::SpecialFileName(kind));
        const std::string name = test::SpecialFileName(kind);
        const std::string show = tmp.Folder() + "Sequence/" + name + ".seq";
        const std::string segment = tmp.Folder() + "Section/" + name + ".sec";
        const std::string frames = tmp.Folder() + "Frames/" + name + ".ilf";
        for (const std::string& path : {show, segment, frames}) ASSERT_TRUE(test::MakeSpecialFile(kind, path));

        TFrameList frameList(2);
        try {
            ReadFrameListFile(frames, frameList);
            ADD_FAILURE() << "frame list read";
        } catch (const FileOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + frames + "\".");
        }
        EXPECT_TRUE(frameList.empty());

        std::vector<TSectionRecord> rows(3);
        EXPECT_THROW(ReadSectionFile(segment, rows, tmp.Folder()), FileOpenError);
        EXPECT_TRUE(rows.empty());
        EXPECT_THROW(SectionTotalTime(segment), FileOpenError);

        TSequence seq;
        seq.Track1.resize(1);
        EXPECT_THROW(ReadShowFile(show, tmp.Folder(), seq), FileOpenError);
        EXPECT_TRUE(seq.Track1.empty());
        seq.Track2.resize(1);
        EXPECT_THROW(ReadShowHeader(show, seq), FileOpenError);
        EXPECT_TRUE(seq.Track2.empty());

        // A show whose rows name them reads, and those rows load nothing.
        const std::string path = tmp.Write("Sequence/uses.seq", "[Music]\r\n\r\n[Track1]\r\n" + name +
                                                                    ".sec|1|0\r\n[Track2]\r\n" + name +
                                                                    ".ilf|1|0\r\n[Track3]\r\n");
        ReadShowFile(path, tmp.Folder(), seq);
        ASSERT_EQ(seq.Track1.size(), 1u);
        ASSERT_EQ(seq.Track2.size(), 1u);
        EXPECT_TRUE(seq.Track1[0].Sections.empty());
        EXPECT_TRUE(seq.Track2[0].IlfFrames.empty());
    }
}

}  // namespace
