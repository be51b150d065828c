#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "platform/FileMask.h"

using namespace vantoro;
namespace fs = std::filesystem;

TEST(FileMask, PatternsMatchIgnoringCase) {
    struct Case { const char* name; const char* mask; bool match; };
    const Case cases[] = {
        {"star.ddr", "*.ddr", true},
        {"STAR.DDR", "*.ddr", true},
        {"Star.Ddr", "*.DDR", true},
        {"star.ddrx", "*.ddr", false},
        {"star.ddr.bak", "*.ddr", false},
        {"ddr", "*.ddr", false},
        {"a.ild", "*.ilf;*.ild", true},
        {"a.ILF", "*.ilf; *.ild", true},
        {"a.sec", "*.ilf;*.ild", false},
        {"noext", "*.*", true},
        {"noext", "", true},
        {"x.seq", "*", true},
        {"ab1.qst", "ab?.qst", true},
        {"ab12.qst", "ab?.qst", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"\xc6\xac.ilf", "*.ILF", true},
        {"\xe6\xac", "\xc6\xac", false},  // only ASCII letters fold
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " / " << c.mask;
}

TEST(FileMask, FolderListHoldsMatchingPlainFilesSortedIgnoringCase) {
    test::TempFolder tmp;
    for (const char* name : {"beta.ddr", "Alpha.DDR", "alpha2.ddr", "Gamma.ddr", "ALPHA.ddr", "notes.txt", ".hidden.ddr"})
        std::ofstream(tmp / name) << "x";
    fs::create_directory(tmp.Path() / "folder.ddr");
    fs::create_symlink(tmp.Path() / "beta.ddr", tmp.Path() / "link.ddr");
    fs::create_symlink(tmp.Path() / "folder.ddr", tmp.Path() / "dirlink.ddr");
    fs::create_symlink(tmp.Path() / "missing", tmp.Path() / "broken.ddr");

    EXPECT_EQ(ListFolderFiles(tmp.Path().string(), "*.ddr"),
              (std::vector<std::string>{"ALPHA.ddr", "Alpha.DDR", "alpha2.ddr", "beta.ddr", "Gamma.ddr", "link.ddr"}));
    EXPECT_EQ(ListFolderFiles(tmp.Path().string(), "*.TXT"), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(ListFolderFiles(tmp.Path().string(), "").size(), 7u);
    EXPECT_TRUE(ListFolderFiles(tmp / "no-such-folder", "*.ddr").empty());
    EXPECT_TRUE(ListFolderFiles(tmp / "notes.txt", "").empty());
}

// The program reads "\" as a separator: a file or folder whose own name holds one would stand
// for a path out of its folder, so no list holds it. Names are listed as their bytes.
TEST(FileMask, NamesHoldingABackslashAreNotListed) {
    test::TempFolder tmp;
    fs::create_directory(tmp.Path() / "Drawing");
    const std::string drawing = tmp / "Drawing";
    for (const char* name : {"\\..\\victim.ddr", "a\\b.ddr", "back\\", "plain.ddr", "caf\xe9.ddr"})
        std::ofstream(drawing + "/" + name) << "x";
    for (const char* name : {"..\\up", "sub", ".hidden", "tab\\..\\..", "caf\xe9"})
        fs::create_directory(fs::path(drawing) / name);
    fs::create_directory_symlink(tmp.Path(), fs::path(drawing) / "link");

    EXPECT_EQ(ListFolderFiles(drawing, ""), (std::vector<std::string>{"caf\xe9.ddr", "plain.ddr"}));
    EXPECT_EQ(ListFolderFiles(drawing, "*.ddr"), (std::vector<std::string>{"caf\xe9.ddr", "plain.ddr"}));
    EXPECT_EQ(ListSubFolders(drawing), (std::vector<std::string>{"caf\xe9", "link", "sub"}));
    EXPECT_TRUE(ListSubFolders(tmp / "no-such-folder").empty());

    struct Case { std::string_view name; bool listable; };
    const Case cases[] = {
        {"plain.ddr", true},           {"caf\xe9.ild", true},      {"\\..\\victim.ddr", false},
        {"a\\b", false},               {"\\", false},              {".hidden", false},
        {"..", false},                 {"", false},                {std::string_view("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsListableName(c.name), c.listable) << c.name;
}

// While windows share their folder readings, every list still holds what the folder holds:
// each mask and kind of entry as read alone, and every change made after the first reading.
TEST(FileMask, SharedReadingsFollowTheFolder) {
    test::TempFolder tmp;
    const std::string folder = tmp.Path().string();
    for (const char* name : {"b.ddr", "A.ddr", "c.ild", "notes.txt"}) std::ofstream(tmp / name) << "x";
    fs::create_directory(tmp.Path() / "sub");
    fs::create_directory(tmp.Path() / "linked");
    std::ofstream(tmp.Path() / "sub" / "target.ddr") << "x";
    fs::create_symlink(tmp.Path() / "sub" / "target.ddr", tmp.Path() / "linked" / "l.ddr");
    // Readings are kept only of folders whose last change has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));

    const FolderListingShare share;
    const struct {
        const char* mask;
        std::vector<std::string> names;
    } masks[] = {{"*.ddr", {"A.ddr", "b.ddr"}}, {"", {"A.ddr", "b.ddr", "c.ild", "notes.txt"}}, {"*.ild;*.TXT", {"c.ild", "notes.txt"}}};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& m : masks) EXPECT_EQ(ListFolderFiles(folder, m.mask), m.names) << m.mask << " pass " << pass;
    EXPECT_EQ(ListSubFolders(folder), (std::vector<std::string>{"linked", "sub"}));

    // Changes after a reading, each seen by the next list.
    std::ofstream(tmp / "aa.ddr") << "x";
    EXPECT_EQ(ListFolderFiles(folder, "*.ddr"), (std::vector<std::string>{"A.ddr", "aa.ddr", "b.ddr"}));
    fs::rename(tmp.Path() / "b.ddr", tmp.Path() / "z.ddr");
    EXPECT_EQ(ListFolderFiles(folder, "*.DDR"), (std::vector<std::string>{"A.ddr", "aa.ddr", "z.ddr"}));
    fs::remove(tmp.Path() / "A.ddr");
    fs::create_directory(tmp.Path() / "new");
    EXPECT_EQ(ListFolderFiles(folder, ""), (std::vector<std::string>{"aa.ddr", "c.ild", "notes.txt", "z.ddr"}));
    EXPECT_EQ(ListSubFolders(folder), (std::vector<std::string>{"linked", "new", "sub"}));

    // A link is followed to what it names at every reading, also when only what it names
    // changed (here into a folder, which no file list holds).
    const std::string linked = tmp / "linked";
    EXPECT_EQ(ListFolderFiles(linked, "*.ddr"), std::vector<std::string>{"l.ddr"});
    fs::remove(tmp.Path() / "sub" / "target.ddr");
    fs::create_directory(tmp.Path() / "sub" / "target.ddr");
    EXPECT_EQ(ListFolderFiles(linked, "*.ddr"), std::vector<std::string>{});
}
