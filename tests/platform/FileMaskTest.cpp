#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
