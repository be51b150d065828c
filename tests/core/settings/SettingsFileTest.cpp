/*
 * Checks that the settings file, a fixed list of lines with labels on even indexes and values on
 * odd ones, always loads into a usable list. Loading fills gaps and bad values from the defaults
 * and tells in a report what it had to do. Storing puts new values into the loaded lines, which
 * are then saved, so labels pass through as the bytes they were. The file tests work on a path in
 * a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/settings/OutputSettings.h"
#include "core/settings/SettingsFile.h"
#include "platform/FileIO.h"
#include "platform/StrictInt.h"
#include "support/SpecialFiles.h"

using namespace vantoro;

namespace {

// Gives each test a folder named after it and a path inside. SetUp does not create the settings
// file, so a test starts with it missing and writes what it needs; TearDown removes the folder
// with everything in it.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantoro-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / kSettingsFileName).string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string path;
};

}  // namespace

TEST(DefaultSettings, HaveFiftyLinesWithIntegersOnValueLinesButThePath) {
    const StringList& d = DefaultSettingsLines();
    ASSERT_EQ(d.Count(), kSettingsLineCount);
    // Starting at 1 and stepping by 2 visits the value lines only. The media player path is the
    // one value that is text, so it is exempt from the integer check here and in the repair test.
    for (int line = 1; line < kSettingsLineCount; line += 2) {
        if (line == SettingsLine::MediaPlayerPath)
            EXPECT_EQ(d[line], "");
        else
            EXPECT_TRUE(TryStrToInt(d[line])) << "line " << line;
    }
    // The layout's start values.
    EXPECT_EQ(d[SettingsLine::PointSpace], "20");
    EXPECT_EQ(d[SettingsLine::PolygonSides], "5");
    EXPECT_EQ(d[SettingsLine::ScanSpeed], "100");
    EXPECT_EQ(d[SettingsLine::SizeX], "20");
    EXPECT_EQ(d[SettingsLine::BlankDelay], "100");
    EXPECT_EQ(d[SettingsLine::IldaFrameInterval], "2");
    EXPECT_EQ(d[SettingsLine::Brightness], "100");
    // Played text is large from the start, so scrolling and rolling text can be read.
    EXPECT_EQ(d[SettingsLine::TextLargeSize], "0");
    EXPECT_EQ(d[SettingsLine::QuickTextLargeSize], "1");
}

TEST_F(SettingsFileTest, MissingShortOrBadFilesAreRepairedToFiftyUsableLines) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        int added;
        int replaced;
    };
    // LinesAdded counts what was lacking: the short file has 4 lines, so 50 - 4 = 46 are added.
    // ValuesReplaced counts value lines that were there but held no integer, so a missing file
    // gives 50 and 0, not 50 and 25.
    const Case cases[] = {
        {"missing", std::nullopt, 50, 0},
        {"empty", "", 50, 0},
        {"short", "a\r\n1\r\nb\r\n2\r\n", 46, 0},
        {"abc on line 19", [] {
             StringList l = DefaultSettingsLines();
             l[SettingsLine::ScanSpeed] = "abc";
             return l.Text();
         }(), 0, 1},
    };
    for (const auto& c : cases) {
        // Without this the file of the case before would still be there, and a case without
        // content would not test a missing file.
        std::filesystem::remove(path);
        if (c.content) WriteFileAtomic(path, *c.content);
        SettingsLoadReport report;
        StringList lines = LoadSettingsLines(path, &report);
        EXPECT_EQ(lines.Count(), kSettingsLineCount) << c.name;
        // An empty file needs all 50 lines too, but it is not reported as missing.
        EXPECT_EQ(report.FileMissing, !c.content.has_value()) << c.name;
        EXPECT_FALSE(report.FileUnreadable) << c.name;
        EXPECT_EQ(report.LinesAdded, c.added) << c.name;
        EXPECT_EQ(report.ValuesReplaced, c.replaced) << c.name;
        for (int line = 1; line < kSettingsLineCount; line += 2) {
            if (line != SettingsLine::MediaPlayerPath) {
                EXPECT_NO_THROW(SettingsInt(lines, line)) << c.name;
            }
        }
    }
    // What a short file held is kept, the rest comes from the defaults.
    WriteFileAtomic(path, "a\r\n7\r\n");
    StringList lines = LoadSettingsLines(path);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "7");
    EXPECT_EQ(lines[2], DefaultSettingsLines()[2]);
    // A bad value line takes its start value.
    StringList bad = DefaultSettingsLines();
    bad[SettingsLine::ScanSpeed] = "abc";
    WriteFileAtomic(path, bad.Text());
    EXPECT_EQ(LoadSettingsLines(path)[SettingsLine::ScanSpeed], "100");
}

TEST_F(SettingsFileTest, AFileThatIsThereButCannotBeReadIsToldApartFromAMissingOne) {
    // A folder, a FIFO or a device in the file's place cannot be read as a file; a FIFO with
    // no writer must not keep start-up waiting.
    struct Case {
        const char* what;
        // Puts the special file at the given path and returns whether that worked.
        // create_directories returns true only for a folder it newly made, so the path has to be
        // cleared before each case.
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { return std::filesystem::create_directories(p); }},
        {"FIFO", [](const std::string& p) { return test::MakeSpecialFile(test::SpecialFile::Fifo, p); }},
        {"device", [](const std::string& p) { return test::MakeSpecialFile(test::SpecialFile::CharDevice, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        ASSERT_TRUE(c.make(path));
        SettingsLoadReport report;
        const StringList lines = LoadSettingsLines(path, &report);
        // FileMissing is set here as well, so it cannot tell the two situations apart. Only
        // FileUnreadable does: it is false for a file that is not there and true here.
        EXPECT_TRUE(report.FileMissing);
        EXPECT_TRUE(report.FileUnreadable);
        EXPECT_EQ(lines.Lines(), DefaultSettingsLines().Lines());
    }
}

TEST_F(SettingsFileTest, LabelLinesSurviveLoadAndStoreByteForByte) {
    StringList original = DefaultSettingsLines();
    // These bytes are not valid UTF-8, so a conversion of the text on the way would change them,
    // and trimming would lose the trailing blanks.
    original[0] = "\xb1\xb3\xbe\xb0\xd1\xd5\xc9\xab   ";  // GBK label with trailing spaces
    original[48] = "\xc8\xfd\xba\xc5\t ";
    original[SettingsLine::MediaPlayerPath] = "/usr/bin/mpv";
    WriteFileAtomic(path, original.Text());

    StringList lines = LoadSettingsLines(path);
    OutputSettingsT output;
    output.ScanSpeed = 100;
    output.BlankDelay = 44;
    output.OffsetX = -12;
    output.MediaPlayerPath = "/opt/player";
    // The first and last of the six numbers are checked below, as BackColorIndex and PolygonSides.
    PictureEditSettings pe{1, 2, 3, 4, 5, 6};
    const int32_t tracks[3] = {0, 3, -1};
    // The values go into the lines that were loaded, not into fresh defaults; that is what keeps
    // the file's own labels.
    StoreSettingsValues(lines, pe, output, tracks);
    lines.SaveToFile(path);

    // Read with the plain loader, because LoadSettingsLines would repair a short or damaged file
    // and hide the mistake.
    const StringList saved = StringList::LoadFromFile(path);
    ASSERT_EQ(saved.Count(), kSettingsLineCount);
    for (int line = 0; line < kSettingsLineCount; line += 2) EXPECT_EQ(saved[line], original[line]) << line;
    EXPECT_EQ(saved[SettingsLine::BackColorIndex], "1");
    EXPECT_EQ(saved[SettingsLine::PolygonSides], "6");
    EXPECT_EQ(saved[SettingsLine::OffsetX], "-12");
    EXPECT_EQ(saved[SettingsLine::ScanSpeed], "100");
    EXPECT_EQ(saved[SettingsLine::BlankDelay], "44");
    EXPECT_EQ(saved[SettingsLine::MediaPlayerPath], "/opt/player");
    EXPECT_EQ(saved[SettingsLine::Track2DeviceIndex], "3");
    EXPECT_EQ(saved[SettingsLine::Track3DeviceIndex], "-1");
    // CR LF after every line, the file ends with one.
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(SettingsLines, AValueBeyondTheEndIsNotAdded) {
    StringList lines({"a", "1"});
    // Index 35 lies past a list of two lines. The call must neither fail nor pad the list, while
    // the same call on index 1 replaces the text.
    SetSettingsInt(lines, 35, 9);
    EXPECT_EQ(lines.Count(), 2);
    SetSettingsInt(lines, 1, 9);
    EXPECT_EQ(lines[1], "9");
}
