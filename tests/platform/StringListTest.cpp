/*
 * Checks the line list and the whole-file functions it loads and saves through. Text is split into
 * lines at any kind of line break and written back with CR LF, while the bytes within lines stay
 * as they are. The file tests write with WriteFileAtomic and read back whole, by name within one
 * folder, or only the first lines. Throwing and optional reads are checked side by side, since
 * both must refuse the same things: missing files, folders and special files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolder.h"
#include "support/SpecialFiles.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/StringList.h"

using namespace vantoro;

TEST(StringList, SplitsAtEveryLineBreakKindWithoutATrailingEmptyLine) {
    struct Case { std::string text; std::vector<std::string> lines; };
    // Only CR followed by LF counts as one break. In "x\n\r" the order is reversed, so LF ends "x"
    // and CR ends an empty second line.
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
    // Trailing spaces and the empty line are kept. The break after the last line adds no line on
    // loading, which is why the list comes back equal.
    EXPECT_EQ(ReadWholeFile(path), "\xc9\xe8\xd6\xc3  \r\n\r\nx\r\n");
    EXPECT_EQ(StringList::LoadFromFile(path).Lines(), list.Lines());
    std::filesystem::remove_all(dir);
}

TEST(StringList, IndexIsCheckedAndTagSearchIgnoresCase) {
    StringList list({"[DrawingList]", "DrawingName=a"});
    EXPECT_EQ(list.IndexOf("[drawinglist]"), 0);
    // The tag must equal the whole line; being the start of "[DrawingList]" is not enough.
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

TEST(StringList, EditsAreCheckedLikeReads) {
    StringList list({"a", "b"});
    list.Insert(2, "c");  // appending at Count is allowed
    list.Insert(0, "z");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"z", "a", "b", "c"}));
    try {
        // The list holds four lines now, so Insert takes 0 to 4 and 5 is the first bad index.
        // Delete and Set need an existing line, so for them 4 is already out of range.
        list.Insert(5, "x");
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Delete(4), ListIndexError);
    EXPECT_THROW(list.Delete(-1), ListIndexError);
    EXPECT_THROW(list.Set(4, "x"), ListIndexError);
    list.Delete(0);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StringList, TagSearchFoldsOnlyAsciiLetters) {
    // GBK bytes that differ by 0x20 are different characters, not a letter case.
    StringList list({"\xE6\xAC", "[MUSIC]", "x"});
    // 0xC6 and 0xE6 are 0x20 apart, just like "A" and "a", so folding every byte would wrongly
    // find the first line.
    EXPECT_EQ(list.IndexOf("\xC6\xAC"), -1);
    EXPECT_EQ(list.IndexOf("\xE6\xAC"), 0);
    EXPECT_EQ(list.IndexOf("[music]"), 1);
    EXPECT_EQ(list.IndexOf("[music] "), -1) << "whole lines only";
    EXPECT_EQ(list.IndexOf("X"), 2);
}

TEST(FileIO, RewriteKeepsPermissionsAndLeavesNoTemporaryFile) {
    test::TempFolder tmp;
    const std::string path = tmp / "Vantoro02.ini";
    WriteFileAtomic(path, "first");
    // The mode is changed between the two writes, so the second one has to carry it over from the
    // file it replaces.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // Twelve bytes: six, a NUL and five more. Without the length the string would stop at the NUL.
    WriteFileAtomic(path, std::string("second\0bytes", 12));
    EXPECT_EQ(ReadWholeFile(path), std::string("second\0bytes", 12));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds along with the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.Path())) ++entries;
    EXPECT_EQ(entries, 1);
    // A folder is no file: reading it fails cleanly.
    EXPECT_FALSE(TryReadWholeFile(tmp.Path().string()).has_value());
    EXPECT_THROW(ReadWholeFile(tmp.Path().string()), FileOpenError);
}

// A whole-file read gives exactly the file's bytes, whatever its size, also for files whose
// size the system does not tell beforehand (they report 0 bytes).
TEST(FileIO, WholeFileReadsGiveEveryByteOnce) {
    test::TempFolder tmp;
    // Sizes lie on and around 512 and 65536, where a read in blocks would most likely lose or
    // repeat a byte; 0 is an empty file, which is read successfully.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{511}, size_t{512}, size_t{513}, size_t{65536},
                              size_t{65537}, size_t{200003}}) {
        std::string bytes(size, '\0');
        // The product alone repeats every 256 bytes; the quotient shifts it, so a lost or doubled
        // block shows. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 in a single byte.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
        const std::string path = tmp / ("f" + std::to_string(size));
        WriteFileAtomic(path, bytes);
        const std::optional<std::string> read = TryReadWholeFile(path);
        ASSERT_TRUE(read.has_value()) << size;
        EXPECT_EQ(*read, bytes) << size;
    }
    for (const char* unsized : {"/proc/self/cmdline", "/proc/self/environ"}) {
        std::ifstream stream(unsized, std::ios::binary);
        // The stream reads until the end without asking for a size, so it gives an independent
        // expected value.
        const std::string expected((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(expected.empty()) << unsized;
        EXPECT_EQ(TryReadWholeFile(unsized), expected) << unsized;
    }
}

// A folder reader reads the files of its own folder by name and nothing outside it.
TEST(FileIO, FolderReaderReadsOnlyFilesOfItsFolder) {
    test::TempFolder tmp;
    std::filesystem::create_directories(tmp.Path() / "lib" / "sub");
    WriteFileAtomic(tmp / "lib/a.ddr", std::string("a\0b", 3));
    WriteFileAtomic(tmp / "lib/sub/b.ddr", "inner");
    WriteFileAtomic(tmp / "outside.ddr", "outside");
    ASSERT_TRUE(test::MakeSpecialFile(test::kSpecialFiles[0], tmp / "lib/special.ddr"));
    const FolderReader reader(tmp / "lib");
    EXPECT_EQ(reader.TryRead("a.ddr"), std::string("a\0b", 3));
    // The name with a NUL is seven bytes long; cut at the NUL it would be "a.ddr" and be read.
    // "A.DDR" is refused because the reader takes names in their exact case.
    const std::string refused[] = {"", ".", "..", "../outside.ddr", "..\\outside.ddr", "sub/b.ddr", "sub\\b.ddr",
                                   std::string("a.ddr\0x", 7), "sub", "special.ddr", "missing.ddr", "A.DDR"};
    for (const std::string& name : refused)
        EXPECT_FALSE(reader.TryRead(name).has_value()) << name;
    // A reader of a missing folder can still be made; it is the read that gives nothing.
    EXPECT_FALSE(FolderReader(tmp / "none").TryRead("a.ddr").has_value());
}

// A FIFO or a device in a file's place is a file that cannot be opened, for every whole-file
// read; a FIFO with no writer would otherwise keep the open waiting forever.
TEST(FileIO, OnlyRegularFilesAreReadAndAnythingElseCannotBeOpened) {
    test::TempFolder tmp;
    // Each kind goes through all the ways of reading, so none of them can block or return data
    // where the others fail.
    for (const test::SpecialFile kind : test::kSpecialFiles) {
        SCOPED_TRACE(test::SpecialFileName(kind));
        const std::string path = tmp / (std::string(test::SpecialFileName(kind)) + ".txt");
        ASSERT_TRUE(test::MakeSpecialFile(kind, path));
        EXPECT_FALSE(TryReadWholeFile(path).has_value());
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "read";
        } catch (const FileOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\".");
        }
        EXPECT_THROW(StringList::LoadFromFile(path), FileOpenError);
        EXPECT_FALSE(TryReadFileHead(path, 3).has_value());
    }
    EXPECT_FALSE(TryReadFileHead(tmp / "missing.txt", 3).has_value());
    // A link to a regular file is that file.
    WriteFileAtomic(tmp / "real.txt", "a\r\nb\r\n");
    ASSERT_EQ(::symlink((tmp / "real.txt").c_str(), (tmp / "link.txt").c_str()), 0);
    EXPECT_EQ(StringList::LoadFromFile(tmp / "link.txt").Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST(FileIO, HeadHoldsTheFirstLinesWholeAndStopsSoonAfterThem) {
    test::TempFolder tmp;
    // One MiB, so that a head below 16384 bytes proves that reading stopped early.
    const std::string tail(1 << 20, 'x');  // a long last line that a head never needs
    struct Case {
        std::string text;
        std::vector<std::string> firstThree;  // the first three lines of the head
    };
    const Case cases[] = {
        {"a\r\nb\r\nc\r\n" + tail, {"a", "b", "c"}},
        {"a\nb\nc\n" + tail, {"a", "b", "c"}},
        {"a\rb\rc\r" + tail, {"a", "b", "c"}},
        {"a\r\n\r\nc\r\n" + tail, {"a", "", "c"}},
        {"a\r\nb\r\nc", {"a", "b", "c"}},  // no end after the last line
        {"a\r\nb\r\n", {"a", "b"}},        // fewer lines: the whole file
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        const std::string path = tmp / "f.ilf";
        WriteFileAtomic(path, c.text);
        const std::optional<std::string> head = TryReadFileHead(path, 3);
        ASSERT_TRUE(head.has_value());
        EXPECT_LT(head->size(), 16384u);
        std::vector<std::string> lines = StringList::FromText(*head).Lines();
        // A head may run on past the third line end, as it stops only soon after it, so surplus
        // lines are cut before comparing.
        if (lines.size() > 3) lines.resize(3);
        EXPECT_EQ(lines, c.firstThree);
    }
}

TEST(FileIO, AHeadOfAFileWithoutLineEndsStopsAtTheLimit) {
    test::TempFolder tmp;
    const std::string path = tmp / "binary.ilf";
    // With no line end to stop at, only the limit can end the read, and the file is three times
    // that long.
    WriteFileAtomic(path, std::string(3 * kFileHeadLimit, 'x'));
    const std::optional<std::string> head = TryReadFileHead(path, 3);
    ASSERT_TRUE(head.has_value());
    EXPECT_GE(head->size(), kFileHeadLimit);
    // The limit is checked between reads rather than to the byte, so the head may pass it, but by
    // less than 8192 bytes.
    EXPECT_LT(head->size(), kFileHeadLimit + 8192);
}
