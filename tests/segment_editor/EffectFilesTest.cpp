// Effect files and effect-list files: what the readers take from a file, lists written and
// read back, what the writers refuse, the names Effect Edit stores under, and the step lines
// of its list.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/textformats/TempFolder.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "segment_editor/EffectFiles.h"

namespace vantoro {
namespace {

using Lines = std::vector<std::string>;

std::vector<Lines> StepsOf(const EffectList& list) {
    std::vector<Lines> steps;
    for (const StringList& s : list.Steps) steps.push_back(s.Lines());
    return steps;
}

// ---- Reading effect lists ----

struct ReadCase {
    const char* name;
    const char* bytes;
    Lines names;
    std::vector<Lines> steps;
};

class EffectListReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EffectListReading, TakesTheEffectsOfTheFile) {
    const ReadCase& c = GetParam();
    const EffectList list = ReadEffectListLines(StringList::FromText(c.bytes));
    EXPECT_EQ(list.Names, c.names);
    EXPECT_EQ(StepsOf(list), c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EffectListReading,
    ::testing::Values(
        ReadCase{"empty", "", {}, {}},
        ReadCase{"tagOnly", "[EffectList]\r\n", {}, {}},
        ReadCase{"two", "[EffectList]\r\nEffectName=a.ect\r\nhb:1\r\nzoom:1,2,3\r\nEffectName=b.ect\r\nco:9",
                 {"a.ect", "b.ect"}, {{"hb:1", "zoom:1,2,3"}, {"co:9"}}},
        // Without the tag the file is read from its first line; an empty line is a step.
        ReadCase{"noTag", "EffectName=w.ect\n\nvb:3\n", {"w.ect"}, {{"", "vb:3"}}},
        // The tag is found ignoring case; what stands before it is not read.
        ReadCase{"tagCase", "EffectName=before\r\n[effectLIST]\r\nEffectName=x\r\n", {"x"}, {{}}},
        // Lines before the first effect belong to none.
        ReadCase{"stray", "[EffectList]\r\nhb:5\r\nEffectName=y\r\nvb:1\r\n", {"y"}, {{"vb:1"}}},
        // "EffectName=" anywhere in a line starts an effect: the name drops the first 11 characters.
        ReadCase{"keyInside", "[EffectList]\r\n  EffectName=abc\r\n", {"e=abc"}, {{}}},
        // The key is case-sensitive: a lower-case one is a step line.
        ReadCase{"keyCase", "[EffectList]\r\nEffectName=z\r\neffectname=q\r\n", {"z"}, {{"effectname=q"}}},
        ReadCase{"bareKey", "[EffectList]\r\nEffectName=\r\n", {""}, {{}}},
        // Duplicates are kept as they stand.
        ReadCase{"duplicates", "[EffectList]\r\nEffectName=d\r\nEffectName=D\r\nhb:1\r\n", {"d", "D"},
                 {{}, {"hb:1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Effect lists written and read back ----

struct RoundTripCase {
    const char* name;
    Lines names;
    std::vector<Lines> steps;
};

class EffectListRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EffectListRoundTrip, WrittenListAndEffectFilesReadBackTheSame) {
    const RoundTripCase& c = GetParam();
    test::TempFolder folder;
    const std::string path = folder.Folder() + "list.ecl";
    std::vector<StringList> steps;
    for (const Lines& s : c.steps) steps.emplace_back(s);
    WriteEffectListFile(path, c.names, steps);
    const EffectList back = ReadEffectListFile(path);
    EXPECT_EQ(back.Names, c.names);
    EXPECT_EQ(StepsOf(back), c.steps);
    // Each effect as an effect file of its own.
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string file = folder.Folder() + "e" + std::to_string(i) + ".ect";
        WriteFileAtomic(file, EffectFileLines(c.names[i], steps[i]).Text());
        EXPECT_EQ(ReadEffectFile(file).Lines(), c.steps[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EffectListRoundTrip,
    ::testing::Values(RoundTripCase{"none", {}, {}},
                      RoundTripCase{"withoutSteps", {"a.ect", "b.ect"}, {{}, {}}},
                      RoundTripCase{"steps", {"spin.ect", "wave"}, {{"ro:128,128,150", "co:255"}, {"hb:0"}}},
                      RoundTripCase{"emptyStepLines", {"gap.ect"}, {{"", "vb:1", ""}}},
                      // Names are bytes: GBK text and an empty name come back unchanged.
                      RoundTripCase{"bytes", {"\xd0\xa7\xb9\xfb.ect", ""}, {{"zoom:1,2,3"}, {"sd:0,255,9"}}},
                      RoundTripCase{"sameNameTwice", {"x.ect", "X.ECT"}, {{"hb:1"}, {"hb:2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EffectListFile, BytesAreTheTagThenEachNameAndItsSteps) {
    const std::vector<StringList> steps{StringList({"hb:1", ""}), StringList()};
    EXPECT_EQ(EffectListFileLines({"a.ect", "b.ect"}, steps).Text(),
              "[EffectList]\r\nEffectName=a.ect\r\nhb:1\r\n\r\nEffectName=b.ect\r\n");
}

TEST(EffectListFile, RefusesEffectsThatWouldNotReadBackAndKeepsTheOldFile) {
    test::TempFolder folder;
    const std::string path = folder.Folder() + "old.ecl";
    WriteFileAtomic(path, "old");
    const struct {
        Lines names;
        Lines steps;
    } bad[] = {{{"a\nb"}, {}}, {{"a"}, {"hb:1\r"}}, {{"a"}, {"xEffectName=y"}}};
    for (const auto& b : bad) {
        EXPECT_THROW(WriteEffectListFile(path, b.names, {StringList(b.steps)}), EffectSaveError);
        EXPECT_TRUE(UnstorableEffects(b.names, {StringList(b.steps)}).has_value());
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_THROW(ReadEffectListFile(folder.Folder() + "missing.ecl"), FileOpenError);
}

// ---- Effect files ----

TEST(EffectFile, StepsAreTheLinesAfterTheNameLine) {
    const struct {
        const char* bytes;
        Lines steps;
    } cases[] = {{"EffectName=a.ect\r\nhb:1\r\n\r\nzoom:1,2,3\r\n", {"hb:1", "", "zoom:1,2,3"}},
                 // Line 0 is not interpreted, whatever it says.
                 {"anything at all\nco:5", {"co:5"}},
                 {"EffectName=only.ect\r\n", {}}};
    for (const auto& c : cases) EXPECT_EQ(EffectFileSteps(StringList::FromText(c.bytes)).Lines(), c.steps) << c.bytes;
    // A file without any line is no effect.
    EXPECT_THROW(EffectFileSteps(StringList::FromText("")), ListIndexError);
    test::TempFolder folder;
    EXPECT_THROW(ReadEffectFile(folder.Folder() + "gone.ect"), FileOpenError);
}

TEST(EffectFile, WrittenLinesReadBackAsTheSteps) {
    const StringList steps({"ro:10,20,30", "", "xx:1"});
    const StringList lines = EffectFileLines("Wave", steps);
    EXPECT_EQ(lines.Text(), "EffectName=Wave.ect\r\nro:10,20,30\r\n\r\nxx:1\r\n");
    EXPECT_EQ(EffectFileSteps(StringList::FromText(lines.Text())).Lines(), steps.Lines());
}

// ---- Names Effect Edit stores under ----

TEST(EffectFileTarget, TypedNamesGiveTheirFileAndTheNameKept) {
    const struct {
        const char* typed;
        const char* file;
        const char* base;
    } cases[] = {{"MyEffect1", "MyEffect1.ect", "MyEffect1"},
                 {"Wave.ECT", "Wave.ECT", "Wave"},
                 {"spin.ect", "spin.ect", "spin"},
                 {"a.ect.ect", "a.ect.ect", "a.ect"},
                 {"Notes.txt", "Notes.txt.ect", "Notes.txt"},
                 {"ect", "ect.ect", "ect"},
                 {"\xd0\xa7\xb9\xfb", "\xd0\xa7\xb9\xfb.ect", "\xd0\xa7\xb9\xfb"}};
    for (const auto& c : cases) {
        const std::optional<EffectFileTarget> target = EffectFileTargetFor(c.typed);
        ASSERT_TRUE(target.has_value()) << c.typed;
        EXPECT_EQ(target->FileName, c.file);
        EXPECT_EQ(target->BaseName, c.base);
    }
}

TEST(EffectFileTarget, NamesThatWouldLeaveTheEffectFolderAreRefused) {
    for (const char* typed : {"", "../x", "..\\x", "a/b", "a\\b.ect", "/etc/passwd", "..", ".", "a\nb", "a\rb.ect",
                              "tab\there"})
        EXPECT_FALSE(EffectFileTargetFor(typed).has_value()) << typed;
}

// ---- Effect Edit's step list ----

TEST(EffectSteps, DisplayLinesCarryTheirKeysDescription) {
    const struct {
        const char* step;
        const char* shown;
    } cases[] = {{"hb:1", "hb:1(horizontal move)"},       {"vb:2", "vb:2(vertical move)"},
                 {"hr:3", "hr:3(horizontal rotate)"},     {"vr:4", "vr:4(vertical rotate)"},
                 {"hs:5", "hs:5(horizontal strech)"},     {"vs:6", "vs:6(vertical strech)"},
                 {"ro:1,2,3", "ro:1,2,3(rotate)"},        {"sd:0,255,7", "sd:0,255,7(Slow draw)"},
                 {"co:30", "co:30(color)"},               {"zoom:128,128,128", "zoom:128,128,128(zoom)"},
                 {"upm:1", "upm:1(Up)"},                  {"downm:1", "downm:1(Down)"},
                 {"leftm:1", "leftm:1(Left)"},            {"rightm:1", "rightm:1(Right)"},
                 // Keys compare exactly; an unknown key shows alone, without its values.
                 {"HB:1", "HB"},                          {"wobble:3,4", "wobble"},
                 {"zoom", ""},                            {"", ""},
                 {":5", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(DescribedStep(c.step), c.shown) << c.step;
        // A described step comes back unchanged; an unknown one comes back empty.
        const bool known = std::string(c.shown).find('(') != std::string::npos;
        EXPECT_EQ(StepLineOf(DescribedStep(c.step)), known ? std::string(c.step) : std::string()) << c.step;
    }
}

TEST(EffectSteps, StepLineIsTheTextBeforeTheFirstParenthesis) {
    EXPECT_EQ(StepLineOf("hr:9(horizontal rotate )"), "hr:9");
    EXPECT_EQ(StepLineOf("a(b)(c"), "a");
    EXPECT_EQ(StepLineOf("(x)"), "");
    EXPECT_EQ(StepLineOf("no parenthesis"), "");
}

TEST(EffectSteps, AddAndInsertLinesJoinTheValues) {
    const std::array<int, 3> rotate{10, 20, 30};
    EXPECT_EQ(StepDisplayLine("ro:", rotate, "(rotate)"), "ro:10,20,30(rotate)");
    const std::array<int, 1> move{0};
    EXPECT_EQ(StepDisplayLine("hr:", move, "(horizontal rotate )"), "hr:0(horizontal rotate )");
}

}  // namespace
}  // namespace vantoro
