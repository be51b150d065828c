/*
 * Checks the path helpers against tables of input and expected output, and against real files
 * where the result depends on what the disk holds. The text helpers (normalizing, joining,
 * splitting, changing an extension) and the refusal of names and paths that could leave a folder
 * are tested on strings alone. Case-insensitive lookup needs a temporary folder, which each such
 * test fills with Touch before it resolves anything. Expected results rely on a file system that
 * tells upper and lower case apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/Paths.h"

using namespace vantoro;
namespace fs = std::filesystem;

namespace {

// The parent folders come first because opening an output stream creates a file but no folder.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

}  // namespace

TEST(Paths, BackslashesAndDoubledSeparatorsBecomeOneSlash) {
    const std::pair<const char*, const char*> normalized[] = {
        {"a\\b\\c.ddr", "a/b/c.ddr"},
        {"/prog//quickframe\\\\tab1", "/prog/quickframe/tab1"},
        {"\\\\x", "/x"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [in, out] : normalized) EXPECT_EQ(NormalizePath(in), out) << in;

    // The main window joins its folder (already ending in a separator) with "\quickframe\".
    EXPECT_EQ(JoinPath("/prog/", "\\quickframe\\Tab A"), "/prog/quickframe/Tab A");
    EXPECT_EQ(JoinPath("/prog", "Drawing"), "/prog/Drawing");
    EXPECT_EQ(JoinPath("/prog\\", "Music\\song.mp3"), "/prog/Music/song.mp3");
    // An empty folder adds no separator: "/x.ilf" would turn a relative name into one at the root.
    EXPECT_EQ(JoinPath("", "x.ilf"), "x.ilf");
}

TEST(Paths, PartsSplitAtEitherSeparator) {
    struct Case { const char* path; const char* name; const char* folder; const char* ext; };
    // An extension starts at the last dot of the file name, so "c.tar.ilf" gives ".ilf" and the
    // dot in "dir.x/name" gives none. Folders keep their closing separator and their own
    // backslashes, as splitting does not normalize.
    const Case cases[] = {
        {"a/b/c.ddr", "c.ddr", "a/b/", ".ddr"},
        {"a\\b\\c.tar.ilf", "c.tar.ilf", "a\\b\\", ".ilf"},
        {"dir.x/name", "name", "dir.x/", ""},
        {"noext", "noext", "", ""},
        {"folder/", "", "folder/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("a/b.ild", ".ilf"), "a/b.ilf");
    // Without an extension to replace, the new one is appended, and the dot in the folder name
    // stays untouched.
    EXPECT_EQ(ChangeFileExt("dir.x/name", ".seq"), "dir.x/name.seq");
}

TEST(Paths, MissingNameIsFoundIgnoringCaseInEveryPart) {
    test::TempFolder tmp;
    Touch(tmp.Path() / "Drawing" / "Star.DDR");
    Touch(tmp.Path() / "quickframe" / "Tab1" / "Loop.ilf");
    Touch(tmp.Path() / "Music" / "back\\slash.mp3");  // a "\\" inside a Linux file name

    const std::pair<std::string, std::string> cases[] = {
        // An existing path is taken exactly as given.
        {tmp / "Music/back\\slash.mp3", tmp / "Music/back\\slash.mp3"},
        {tmp / "Drawing/Star.DDR", tmp / "Drawing/Star.DDR"},
        {tmp / "Drawing/star.ddr", tmp / "Drawing/Star.DDR"},
        {tmp / "drawing\\STAR.ddr", tmp / "Drawing/Star.DDR"},
        {tmp / "QUICKFRAME//tab1/loop.ILF", tmp / "quickframe/Tab1/Loop.ilf"},
        {tmp / "drawing/", tmp / "Drawing/"},
        // Nothing matches: the normalized path comes back, for the caller's own error.
        {tmp / "drawing/missing.ddr", tmp / "drawing/missing.ddr"},
        {tmp / "nofolder\\star.ddr", tmp / "nofolder/star.ddr"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ResolveCaseInsensitive(in), out) << in;
}

TEST(Paths, SeveralCaseMatchesResolveTheSameWayEveryTime) {
    test::TempFolder tmp;
    Touch(tmp.Path() / "aB.ilf");
    Touch(tmp.Path() / "Ab.ilf");
    Touch(tmp.Path() / "ab.ilf");
    EXPECT_EQ(ResolveCaseInsensitive(tmp / "ab.ilf"), tmp / "ab.ilf");  // exact name first
    // In byte order "A" (0x41) precedes "a" (0x61), so "Ab.ilf" comes before "aB.ilf" and
    // "ab.ilf", whatever order the folder is read in.
    EXPECT_EQ(ResolveCaseInsensitive(tmp / "AB.ILF"), tmp / "Ab.ilf");  // then byte order
}

TEST(Paths, NamesThatWouldLeaveTheirFolderAreRefused) {
    const std::pair<const char*, bool> names[] = {
        {"star.ddr", true}, {"..star.ddr", true}, {"a b.ilf", true}, {"\xc6\xac.sec", true},
        {"", false}, {".", false}, {"..", false}, {"../x.ddr", false}, {"..\\x.ddr", false},
        {"/etc/passwd", false}, {"sub/x.ddr", false}, {"sub\\x.ddr", false},
    };
    for (const auto& [name, safe] : names) {
        EXPECT_EQ(IsSafeLibraryName(name), safe) << name;
        // A refused name yields an empty path, so callers can test the result instead of checking
        // the name first.
        EXPECT_EQ(LibraryFilePath("/prog/Section", name), safe ? "/prog/Section/" + std::string(name) : "") << name;
    }
    // The explicit length keeps the NUL inside the name; as a C string it would end after "a" and
    // pass.
    EXPECT_FALSE(IsSafeLibraryName(std::string_view("a\0b", 3)));

    const std::pair<const char*, bool> paths[] = {
        {"Tab1\\loop.ilf", true}, {"Tab1/loop.ilf", true}, {"x.ilf", true}, {"a/./b", true},
        {"", false}, {"..", false}, {"Tab1\\..\\..\\x", false}, {"../x", false}, {"a/../b", false},
        {"/abs/x", false}, {"\\abs\\x", false},
    };
    // Any ".." part is enough for refusal, even in "a/../b", which would end up inside the folder
    // again; a "." part is accepted.
    for (const auto& [path, safe] : paths) EXPECT_EQ(IsSafeRelativePath(path), safe) << path;
}
