// Typed names given their extension, lower-cased names, and the size labels of files.
#include <gtest/gtest.h>

#include "core/files/FileNames.h"
#include "FileFixtures.h"
#include "platform/FileIO.h"

namespace vantoro {
namespace {

TEST(FileNames, ExtensionsOfTypedNames) {
    const struct {
        const char* name;
        const char* ext;
        const char* ignoringCase;
        const char* exact;
    } cases[] = {
        {"Show", ".ild", "Show.ild", "Show.ild"},
        {"Show.ILD", ".ild", "Show.ILD", "Show.ILD.ild"},
        {"Show.ild", ".ild", "Show.ild", "Show.ild"},
        {"Mine.ILF", ".ilf", "Mine.ILF", "Mine.ILF.ilf"},
        {"a.b", ".ddr", "a.b.ddr", "a.b.ddr"},
        {" x ", ".ild", " x .ild", " x .ild"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithExtensionIgnoringCase(c.name, c.ext), c.ignoringCase) << c.name;
        EXPECT_EQ(WithExtensionExact(c.name, c.ext), c.exact) << c.name;
    }
    EXPECT_EQ(TrimBlanks("  New Image \t"), "New Image");
    EXPECT_TRUE(IsBlank(" \t "));
    EXPECT_FALSE(IsBlank(" a "));
    EXPECT_EQ(WithoutLastFour("laser.ild"), "laser");
    EXPECT_EQ(WithoutLastFour(".ild"), "");
}

TEST(FileNames, SizeLabelsCutTheirDecimals) {
    const struct {
        int64_t bytes;
        const char* label;
        const char* hint;
    } cases[] = {
        {-1, "-1 Byte", "-1 Byte"},
        {0, "0 Byte", "0 Byte"},
        {1023, "1023 Byte", "1023 Byte"},
        {1024, "1 KB", "1 KB(1024 Byte)"},
        {2048, "2 KB", "2 KB(2048 Byte)"},
        {1535, "1.49 KB", "1.49 KB(1535 Byte)"},
        {1048576, "1024 KB", "1024 KB(1048576 Byte)"},
        {1049599, "1024.99 KB", "1024.99 KB(1049599 Byte)"},
        {1049600, "1.00 MB", "1.00 MB(1049600 Byte)"},
        {1572863, "1.49 MB", "1.49 MB(1572863 Byte)"},
        {1572864, "1.5 MB", "1.5 MB(1572864 Byte)"},
        {3145728, "3 MB", "3 MB(3145728 Byte)"},
        {3000000, "2.86 MB", "2.86 MB(3000000 Byte)"},
        // Cut, never rounded up, however close the quotient comes to the next unit.
        {16777217, "16.00 MB", "16.00 MB(16777217 Byte)"},
        {104857599, "99.99 MB", "99.99 MB(104857599 Byte)"},
        {1073741823, "1023.99 MB", "1023.99 MB(1073741823 Byte)"},
        {1049601, "1.00 MB", "1.00 MB(1049601 Byte)"},
        {1153433, "1.09 MB", "1.09 MB(1153433 Byte)"},
        {5 * 1048576 + 52429, "5.05 MB", "5.05 MB(5295309 Byte)"},
        {int64_t{10} << 40, "10485760 MB", "10485760 MB(10995116277760 Byte)"},
    };
    for (const auto& c : cases) {
        const SizeText text = FileSizeText(c.bytes);
        EXPECT_EQ(text.Label, c.label) << c.bytes;
        EXPECT_EQ(text.Hint, c.hint) << c.bytes;
    }
}

TEST(FileNames, LowerCasedNamesKeepTheirCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Show1.SEC", "show1.sec"},
        {"a-Z_09.ILF", "a-z_09.ilf"},
        {"", ""},
        // UTF-8: every ASCII letter, also right after a character of three bytes.
        {"\xE4\xB8\xAD" "A.SEC", "\xE4\xB8\xAD" "a.sec"},
        // GBK: the trail byte "A" of the character B0 41 stays; the letters around it are lowered.
        {"X\xB0\x41Y.SEC", "x\xB0\x41y.sec"},
        // A lead byte at the very end has no trail to keep.
        {"AB\xB0", "ab\xB0"},
    };
    for (const auto& [text, lowered] : cases) EXPECT_EQ(LowerCaseLetters(text), lowered) << text;
}

TEST(FileNames, FileSizes) {
    testing::TempDir tmp;
    WriteFileAtomic(tmp.File("a.ild"), "A");
    EXPECT_EQ(FileSizeOf(tmp.File("a.ild")), 1);
    EXPECT_EQ(FileSizeOf(tmp.File("A.ILD")), 1);  // found ignoring letter case
    EXPECT_EQ(FileSizeOf(tmp.File("none.ild")), -1);
    EXPECT_EQ(FileSizeOf(tmp.File("")), -1);  // the folder
}

}  // namespace
}  // namespace vantoro
