#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/StringList.h"

using namespace vantoro;

TEST(StringList, SplitsAtEveryLineBreakKindWithoutATrailingEmptyLine) {
    struct Case { std::string text; std::vector<std::string> lines; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"x\n\r", {"x", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(StringList::FromText(c.text).Lines(), c.lines) << c.text;
}

TEST(StringList, SaveEndsEveryLineWithCrLfAndKeepsBytes) {
    const auto dir = std::filesystem::temp_directory_path() / "vantoro-stringlist";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "t.txt").string();
    StringList list({"\xc9\xe8\xd6\xc3  ", "", "x"});
    list.SaveToFile(path);
    EXPECT_EQ(ReadWholeFile(path), "\xc9\xe8\xd6\xc3  \r\n\r\nx\r\n");
    EXPECT_EQ(StringList::LoadFromFile(path).Lines(), list.Lines());
    std::filesystem::remove_all(dir);
}

TEST(StringList, IndexIsCheckedAndTagSearchIgnoresCase) {
    StringList list({"[DrawingList]", "DrawingName=a"});
    EXPECT_EQ(list.IndexOf("[drawinglist]"), 0);
    EXPECT_EQ(list.IndexOf("[Drawing]"), -1);
    EXPECT_EQ(list.IndexOf("drawingname=A"), 1);
    try {
        (void)list[2];
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
    EXPECT_THROW((void)list[-1], ListIndexError);
}

TEST(FileIO, FailedWriteLeavesTheOldFileAndMissingFileRaisesOpenError) {
    const auto dir = std::filesystem::temp_directory_path() / "vantoro-fileio";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "keep.txt").string();
    WriteFileAtomic(path, "old");
    EXPECT_THROW(WriteFileAtomic((dir / "no-such-folder" / "x").string(), "new"), FileWriteError);
    EXPECT_EQ(ReadWholeFile(path), "old");
    try {
        ReadWholeFile((dir / "missing").string());
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + (dir / "missing").string() + "\".");
    }
    std::filesystem::remove_all(dir);
}
