// The segment document: its file written and read back (through the window's reader and the
// core's), the frame keys, the effect list, and what Save refuses.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/textformats/PointString.h"
#include "core/textformats/SectionFile.h"
#include "core/textformats/TempFolder.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "segment_editor/SegmentDocument.h"

namespace vantoro {
namespace {

// Takes the vector by value and moves it on, so a test can pass a braced list of strings where a
// StringList is wanted.
StringList Lines(std::vector<std::string> l) { return StringList(std::move(l)); }

// One document to save. A row's cells are NUM, Time, effect name and color, in that order;
// effectSteps[j] holds the steps of effectNames[j], so both vectors must have the same length.
struct RoundTripCase {
    const char* name;
    std::vector<SegmentGridRow> rows;
    std::vector<std::string> frames;
    std::vector<std::string> effectNames;
    std::vector<std::vector<std::string>> effectSteps;
};

class SegmentRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Saves one document, then reads the same file with ReadSegmentDocument and with the core's
// ReadSectionFile. Both must give the same number of rows before the loop may index them, hence
// the ASSERTs.
TEST_P(SegmentRoundTrip, WrittenFileReadsBackThroughBothReaders) {
    const RoundTripCase& c = GetParam();
    test::TempFolder folder;
    const std::string path = folder.Folder() + "seg.sec";
    // A non-const copy, because the writer takes the frames by reference and may drop empty ones
    // from the end. The comparison further down is with this list as the writer left it, not with
    // c.frames.
    StringList frames = Lines(c.frames);
    std::vector<StringList> steps;
    for (const auto& s : c.effectSteps) steps.push_back(Lines(s));
    WriteSegmentFile(path, c.rows, frames, c.effectNames, steps);

    const SegmentDocument doc = ReadSegmentDocument(path);
    ASSERT_EQ(doc.Rows.size(), c.rows.size()) << c.name;
    std::vector<TSectionRecord> core;
    ReadSectionFile(path, core);
    ASSERT_EQ(core.size(), c.rows.size()) << c.name;
    for (size_t r = 0; r < c.rows.size(); ++r) {
        const SegmentGridRow& want = c.rows[r];
        EXPECT_EQ(doc.Rows[r][0], want[0]) << c.name;
        // An empty Time or color cell comes back as "0": the row {"3", "7", "x", ""} reads back
        // with color "0".
        EXPECT_EQ(doc.Rows[r][1], want[1].empty() ? "0" : want[1]) << c.name;
        EXPECT_EQ(doc.Rows[r][2], want[2]) << c.name;
        EXPECT_EQ(doc.Rows[r][3], want[3].empty() ? "0" : want[3]) << c.name;
        EXPECT_EQ(core[r].Num, want[0]);
        EXPECT_EQ(core[r].EffectName, want[2]);
        // The core finds the row's picture by its key.
        const int n = want[0].empty() ? -1 : std::stoi(want[0]);
        // A NUM that is empty or past the list gives an empty text, which stands for the empty
        // picture. In the second case NUM "1" gives frames[1], a text of two points; in the third,
        // an empty NUM gives n = -1 and so no frame.
        const std::string text = n >= 0 && n < frames.Count() ? frames[n] : std::string();
        EXPECT_EQ(*core[r].FrameDrawing, PointStringToDrawing(text)) << c.name << " row " << r;
    }
    EXPECT_EQ(doc.FrameStrings.Lines(), frames.Lines()) << c.name;
    EXPECT_EQ(doc.EffectNames, c.effectNames) << c.name;
    ASSERT_EQ(doc.EffectSteps.size(), c.effectSteps.size());
    for (size_t j = 0; j < steps.size(); ++j) EXPECT_EQ(doc.EffectSteps[j].Lines(), c.effectSteps[j]) << c.name;
}

// Each case ends its frames with a non-empty text or has the single frame 0, so nothing is trimmed
// here. The second case also names one frame from two rows and has an effect without steps, which
// must come back as an effect with an empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, SegmentRoundTrip,
    ::testing::Values(
        RoundTripCase{"one row, no frames", {{"", "500", "", "0"}}, {""}, {}, {}},
        RoundTripCase{"frames and effects",
                      {{"1", "10", "spin", "257"}, {"2", "20", "null", "3"}, {"1", "0", "SPIN", "260"}},
                      {"", "1,2,0,3,0,0|4,5,0,3,0,128|", "9,9,3,1,0,129|"},
                      {"spin", "fade"},
                      {{"ro:128,128,150", "co:255"}, {}}},
        RoundTripCase{"empty cells", {{"", "", "", ""}, {"3", "7", "x", ""}}, {"", "", "", "1,1,0,1,0,128|"}, {"e"},
                      {{"hb:10"}}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in the names of parameterized
        // tests, so "one row, no frames" becomes "one_row__no_frames". Two cases must not become
        // equal this way, since the names have to be unique. The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// SegmentFileLines shortens the caller's list as well as the output, so that the list in memory
// matches what the file will give back. Of four frames the two empty ones at the end go, while the
// empty frame 0 stays because frame 1 after it has a text.
TEST(SegmentDocumentWrite, TrailingEmptyFramesGoFromTheFileAndTheList) {
    StringList frames = Lines({"", "1,2,0,3,0,128|", "", ""});
    const StringList out = SegmentFileLines({{"1", "1", "null", "0"}}, frames, {}, {});
    EXPECT_EQ(frames.Lines(), (std::vector<std::string>{"", "1,2,0,3,0,128|"}));
    EXPECT_EQ(out.Lines(), (std::vector<std::string>{"[SectionContent]", "1|1|null|0|", "[DrawingList]", "DrawingName=0",
                                                     "", "DrawingName=1", "1,2,0,3,0,128|", "[EffectList]"}));
    // Trimming stops at one frame: two empty texts become one, and the file still has
    // "DrawingName=0" with an empty line after it.
    StringList empty = Lines({"", ""});
    const StringList one = SegmentFileLines({}, empty, {"e"}, {Lines({"co:1"})});
    EXPECT_EQ(empty.Count(), 1);
    EXPECT_EQ(one.Lines(), (std::vector<std::string>{"[SectionContent]", "[DrawingList]", "DrawingName=0", "",
                                                     "[EffectList]", "EffectName=e", "co:1"}));
}

// Save refuses what its own readers would reject, and leaves the list and the file alone.
TEST(SegmentDocumentWrite, RefusesCellsItsReadersWouldReject) {
    // One document with a single row, effect and step, so that a case can spoil one value and
    // leave the others valid.
    struct Bad {
        SegmentGridRow row;
        std::vector<std::string> frames;
        std::string effect;
        std::string step;
    };
    // Each case differs from a valid document in one place: a separator or line break inside a
    // cell, a Time or color that is no integer, a line break in a frame or effect name, or a step
    // that would start a new effect. 99999999999 is all digits but exceeds the 32-bit maximum of
    // 2147483647.
    const std::vector<Bad> cases = {
        {{"1|", "1", "e", "0"}, {""}, "e", "co:1"},   {{"1", "1", "e|x", "0"}, {""}, "e", "co:1"},
        {{"1", "1\n", "e", "0"}, {""}, "e", "co:1"},  {{"1", "ten", "e", "0"}, {""}, "e", "co:1"},
        {{"1", "1", "e", "1.5"}, {""}, "e", "co:1"},  {{"1", "1", "e", "99999999999"}, {""}, "e", "co:1"},
        {{"1\r", "1", "e", "0"}, {""}, "e", "co:1"},  {{"1", "1", "e", "0"}, {"", "1,1\n"}, "e", "co:1"},
        {{"1", "1", "e", "0"}, {""}, "e\nx", "co:1"}, {{"1", "1", "e", "0"}, {""}, "e", "EffectName=x"},
    };
    test::TempFolder folder;
    const std::string path = folder.Write("old.sec", "old");
    for (const Bad& b : cases) {
        StringList frames = Lines(b.frames);
        // The extra empty frame at the end is one that a successful save would trim. If the writer
        // trimmed before it had finished checking, the comparison with `before` would show it.
        frames.Add("");
        const auto before = frames.Lines();
        EXPECT_THROW(WriteSegmentFile(path, {b.row}, frames, {b.effect}, {Lines({b.step})}), SegmentSaveError)
            << b.row[0] << "/" << b.row[1] << "/" << b.row[2] << "/" << b.row[3];
        EXPECT_EQ(frames.Lines(), before);
        EXPECT_EQ(ReadWholeFile(path), "old");
    }
}

// The document Open gives back for a written file must be the one saved: rows (Time and
// color as integers), frames, effects, and each row's picture as the core's reader finds it.
void ExpectReadsBack(const StringList& fileLines, const std::vector<SegmentGridRow>& rows, const StringList& frames,
                     const std::vector<std::string>& effectNames, const std::vector<StringList>& effectSteps,
                     const std::string& what) {
    // Declared outside the macro so that the assignment inside ASSERT_NO_THROW outlives it. A
    // failed ASSERT returns from this helper only; the calling test runs on and has to check for
    // failure itself if it wants to stop.
    SegmentDocument doc;
    ASSERT_NO_THROW(doc = ReadSegmentLines(fileLines)) << what;
    ASSERT_EQ(doc.Rows.size(), rows.size()) << what;
    for (size_t r = 0; r < rows.size(); ++r) {
        const SegmentGridRow& want = rows[r];
        EXPECT_EQ(doc.Rows[r][0], want[0]) << what;
        // Going through stoi and to_string gives the form in which Open shows a number: "007" is
        // expected as "7", "+4" as "4", and an empty cell as "0".
        EXPECT_EQ(doc.Rows[r][1], want[1].empty() ? "0" : std::to_string(std::stoi(want[1]))) << what;
        EXPECT_EQ(doc.Rows[r][2], want[2]) << what;
        EXPECT_EQ(doc.Rows[r][3], want[3].empty() ? "0" : std::to_string(std::stoi(want[3]))) << what;
        // Frames are matched by the text of their key, not by value: with two frames, NUM "1"
        // finds frame 1, but "01" and "+1" find none and get the empty drawing.
        int named = -1;
        for (int k = 0; k < frames.Count(); ++k)
            if (want[0] == std::to_string(k)) named = k;
        EXPECT_EQ(*doc.LoadedRows[r].FrameDrawing, named < 0 ? TDrawing{} : PointStringToDrawing(frames[named]))
            << what << " row " << r;
    }
    EXPECT_EQ(doc.FrameStrings.Lines(), frames.Lines()) << what;
    EXPECT_EQ(doc.EffectNames, effectNames) << what;
    ASSERT_EQ(doc.EffectSteps.size(), effectSteps.size()) << what;
    for (size_t j = 0; j < effectSteps.size(); ++j) EXPECT_EQ(doc.EffectSteps[j].Lines(), effectSteps[j].Lines()) << what;
}

// A frame text whose line the segment readers would take for the tag that ends the frames, or
// for a frame key, is refused; every other text is saved and read back as it was.
TEST(SegmentDocumentWrite, RefusesFrameTextsTheReadersWouldMisread) {
    // The effect tag counts when it is the whole line, in upper or lower case, so a space before
    // or after it makes the text harmless. The frame key counts at the start of a line, whatever
    // follows the "=", so "DrawingName=x,1,2|" is refused while " DrawingName=1" is kept.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"[EffectList]", true},
        {"[effectlist]", true},
        {"[EFFECTLIST]", true},
        {"DrawingName=1", true},
        {"drawingname=2", true},
        {"DRAWINGNAME=", true},
        {"DrawingName=x,1,2|", true},
        {"[DrawingList]", false},  // the tag written before it is found first
        {"[drawinglist]", false},
        {"[SectionContent]", false},
        {" [EffectList]", false},
        {"[EffectList] ", false},
        {"[EffectList]x", false},
        {"xDrawingName=1", false},
        {" DrawingName=1", false},
        {"DrawingName", false},
        {"EffectName=spin", false},
        {"=", false},
        {"", false},
        {"1,2,0,3,0,128|", false},
    };
    test::TempFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.Write("seg.sec", "old");
        // Row 2 names the frame under test, and frame 3 after it must stay where it is.
        const std::vector<SegmentGridRow> rows = {{"1", "5", "spin", "257"}, {"2", "6", "null", "0"}, {"3", "7", "x", "1"}};
        // The last frame has a text, so nothing is trimmed even when the text under test is empty,
        // and four frames must remain in both branches. If the reader took frame 2 for a tag or
        // key, frame 3 would be lost or moved and row 3 would get the wrong picture.
        StringList frames = Lines({"", "1,2,0,3,0,128|", c.text, "5,6,2,1,0,129|"});
        const std::vector<std::string> names = {"spin"};
        const std::vector<StringList> steps = {Lines({"ro:128,128,150"})};
        if (c.refused) {
            // A try block instead of EXPECT_THROW, because the message is checked too: it has to
            // name frame 2, the one under test. ADD_FAILURE is reached only when the save went
            // through.
            try {
                WriteSegmentFile(path, rows, frames, names, steps);
                ADD_FAILURE() << c.text << ": saved";
            } catch (const SegmentSaveError& e) {
                EXPECT_NE(std::string(e.what()).find("segment not saved: frame 2 "), std::string::npos) << e.what();
            }
            EXPECT_EQ(ReadWholeFile(path), "old") << c.text;
            EXPECT_EQ(frames.Count(), 4) << c.text;
        } else {
            ASSERT_NO_THROW(WriteSegmentFile(path, rows, frames, names, steps)) << c.text;
            // The file is checked in two ways: its lines go through ReadSegmentLines in the
            // helper, then ReadSegmentDocument opens the path itself.
            ExpectReadsBack(StringList::LoadFromFile(path), rows, frames, names, steps, c.text);
            const SegmentDocument doc = ReadSegmentDocument(path);
            EXPECT_EQ(doc.FrameStrings.Lines(), frames.Lines()) << c.text;
        }
    }
}

// Open parses the frame of every row as it finds it; a named frame that is no point string is
// refused, one no row names (as Open finds frames by key text) is kept as it is.
TEST(SegmentDocumentWrite, RefusesANamedFrameThatIsNoPointString) {
    test::TempFolder folder;
    const std::string path = folder.Write("seg.sec", "old");
    const std::vector<std::string> none;
    // Frame 2 has three numbers before its "|" where the valid points here have six, so it cannot
    // be parsed. Whether that matters depends on the rows saved with it.
    StringList frames = Lines({"", "1,2,0,3,0,128|", "1,2,3|"});
    try {
        WriteSegmentFile(path, {{"1", "5", "null", "0"}, {"2", "5", "null", "0"}}, frames, none, {});
        ADD_FAILURE() << "saved";
    } catch (const SegmentSaveError& e) {
        // The frame is given by its key, counted from 0, and the row by its position, counted from
        // 1: the failing row is the second, at index 1.
        EXPECT_STREQ(e.what(), "segment not saved: frame 2 of row 2 is no point string: '' is not a valid integer value");
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    // None of these names frame 2 for Open. "02" and "+2" have the value 2 but differ from the key
    // text "2", "3" is past the list, and an empty NUM names nothing, so the unparsable text is
    // saved and read back unchanged.
    for (const char* num : {"1", "02", "+2", "3", ""}) {
        const std::vector<SegmentGridRow> rows = {{num, "5", "null", "0"}};
        ASSERT_NO_THROW(WriteSegmentFile(path, rows, frames, none, {})) << num;
        ExpectReadsBack(StringList::LoadFromFile(path), rows, frames, none, {}, num);
    }
}

// A step line the core's reader would take for a frame key is refused as well: a row whose NUM
// no frame carries would find its picture there.
TEST(SegmentDocumentWrite, RefusesEffectStepsTheReadersWouldTakeForFrameKeys) {
    // There are only frames 0 and 1, so NUM "5" must give the empty picture. Were "DrawingName=5"
    // allowed as a step, the core's reader would take the step after it as that row's picture.
    StringList frames = Lines({"", "1,2,0,3,0,128|"});
    for (const char* step : {"DrawingName=5", "drawingname=x"})
        EXPECT_THROW(SegmentFileLines({{"5", "1", "e", "0"}}, frames, {"e"}, {Lines({step, "1,1,0,1,0,128|"})}),
                     SegmentSaveError)
            << step;
    // With "x " in front the key no longer starts the line, so the step is accepted and row "5"
    // still reads back with the empty picture.
    const StringList lines = SegmentFileLines({{"5", "1", "e", "0"}}, frames, {"e"}, {Lines({"x DrawingName=5", "hb:1"})});
    ExpectReadsBack(lines, {{"5", "1", "e", "0"}}, frames, {"e"}, {Lines({"x DrawingName=5", "hb:1"})}, "step");
}

// Whatever Save accepts reads back identically through Open: documents put together from whole
// lines and pieces that look like tags, keys, names, points and separators, in every mix.
TEST(SegmentDocumentWrite, WhatSaveAcceptsReadsBackIdentically) {
    const std::vector<std::string> lines = {
        "",           "[EffectList]",   "[effectlist]",   "[DrawingList]",  "[SectionContent]", "DrawingName=0",
        "DrawingName=1", "drawingname=2", "DrawingName=4", "DrawingName=x", "DrawingName=01", "EffectName=e",
        "1,2,0,3,0,128|", "5,6,2,1,0,129|", "9,9,3,1,0,0|8,8,0,1,0,128|", "a|", "x",
    };
    const std::vector<std::string> pieces = {
        "[EffectList]", "[DrawingList]", "DrawingName=", "drawingname=", "EffectName=", "0", "1", "2", "01", "-1",
        "+1", "|", ",", " ", "x", "=", "1,2,0,3,0,128|", "a|",
    };
    // The fixed seed and the plain remainder in `pick` give the same documents on each platform.
    // The standard fixes the output of mt19937 but not that of its distributions, so
    // uniform_int_distribution could make a failing document number differ between libraries.
    std::mt19937 random(20240611);
    // Gives an index from 0 to n - 1; n must not be zero, as it is the divisor.
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // Half the texts are whole lines, half are made of up to `most` pieces.
    const auto text = [&](size_t most) {
        // A whole line is used as it stands, which makes exact tags and keys common enough to
        // test. Otherwise pick(most + 1) is drawn once, at the start of the loop, and gives 0 to
        // `most` pieces, so the text may be empty.
        if (pick(2) == 0) return lines[pick(lines.size())];
        std::string t;
        for (size_t i = pick(most + 1); i > 0; --i) t += pieces[pick(pieces.size())];
        return t;
    };
    // "01" and "+1" equal 1 as numbers but not as key text, and "3" and "4" may lie past the list,
    // so rows with and without a picture both occur.
    const std::vector<std::string> nums = {"", "0", "1", "2", "3", "4", "01", "+1", "x", "DrawingName=1", "-2"};
    // Empty or a valid integer in each case, so no document is refused for its Time or color and
    // the stoi calls in ExpectReadsBack cannot throw.
    const std::vector<std::string> integers = {"", "0", "7", "-3", "+4", "007"};
    const std::vector<std::string> effects = {"null", "e", "", "x y", "EffectName=e", "DrawingName=1", "[EffectList]"};
    int accepted = 0;
    int refused = 0;
    for (int doc = 0; doc < 3000; ++doc) {
        std::vector<SegmentGridRow> rows;
        for (size_t r = pick(4); r > 0; --r)
            rows.push_back({nums[pick(nums.size())], integers[pick(integers.size())], effects[pick(effects.size())],
                            integers[pick(integers.size())]});
        StringList frames;
        for (size_t k = 1 + pick(5); k > 0; --k) frames.Add(text(3));
        std::vector<std::string> names;
        std::vector<StringList> steps;
        // A name and its list of steps are added together, which keeps the two vectors at the same
        // length.
        for (size_t j = pick(3); j > 0; --j) {
            names.push_back(text(2));
            StringList s;
            for (size_t i = pick(3); i > 0; --i) s.Add(text(2));
            steps.push_back(s);
        }
        // Taken before the call because SegmentFileLines may trim `frames`. After a refusal the
        // list must equal this copy; after a success the trimmed list is the one the file has to
        // give back.
        StringList kept = frames;
        try {
            const StringList lines = SegmentFileLines(rows, frames, names, steps);
            ++accepted;
            ExpectReadsBack(lines, rows, frames, names, steps, "document " + std::to_string(doc));
        } catch (const SegmentSaveError&) {
            ++refused;
            ASSERT_EQ(frames.Lines(), kept.Lines()) << "document " << doc;
        }
        // Needed because a failed ASSERT inside ExpectReadsBack does not end this loop. Stopping
        // at the first bad document avoids a flood of messages and gives its number.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "document " << doc << " did not read back";
            break;
        }
    }
    // Both kinds were met: the pieces make many documents of each.
    EXPECT_GT(accepted, 300);
    // Without both bounds the loop would prove little if nearly every document were refused, or
    // nearly none.
    EXPECT_GT(refused, 300);
}

// The key, not the order in the file, decides a frame's place, and the gaps are filled with empty
// texts. The highest key is 5, so the list has six entries, with 1, 3 and 4 empty.
TEST(SegmentDocumentRead, FrameKeysMaySkipAndComeInAnyOrder) {
    const StringList frames =
        LoadDrawingList(Lines({"[DrawingList]", "DrawingName=5", "five", "DrawingName=0", "zero", "DrawingName=2", "two"}));
    EXPECT_EQ(frames.Lines(), (std::vector<std::string>{"zero", "", "two", "", "", "five"}));
}

// Keys may run from 0 to 99999. The list grows to the key plus one, so the bound keeps one line
// such as "DrawingName=2000000000" from asking for two billion entries. A key that is no number is
// a ConvertError, and a key with no line after it a ListIndexError.
TEST(SegmentDocumentRead, BadFrameKeysAreErrorsNotHugeLists) {
    EXPECT_THROW(LoadDrawingList(Lines({"[DrawingList]", "DrawingName=-1", "x"})), ListIndexError);
    EXPECT_THROW(LoadDrawingList(Lines({"[DrawingList]", "DrawingName=2000000000", "x"})), ListIndexError);
    EXPECT_THROW(LoadDrawingList(Lines({"[DrawingList]", "DrawingName=100000", "x"})), ListIndexError);
    EXPECT_THROW(LoadDrawingList(Lines({"[DrawingList]", "DrawingName=x", "x"})), ConvertError);
    EXPECT_THROW(LoadDrawingList(Lines({"[DrawingList]", "DrawingName=1"})), ListIndexError);
    EXPECT_EQ(LoadDrawingList(Lines({"[DrawingList]", "DrawingName=99999", "x"})).Count(), 100000);
}

// The bound on frame numbers is the frame list's, for keys read from files; a row's NUM may
// name any frame, and one past the list plays the empty picture.
TEST(SegmentPlayList, ARowPastTheFrameListPlaysTheEmptyPicture) {
    // Two frames, so "2" is the first number past the list. 2147483647 is the largest 32-bit int,
    // where adding one to get a list size would overflow.
    const StringList frames = Lines({"", "1,2,0,3,0,128|"});
    for (const char* num : {"2", "99999", "100000", "2000000000", "2147483647"}) {
        std::vector<TSectionRecord> rows;
        ASSERT_NO_THROW(rows = SegmentPlayRows({{num, "5", "null", "0"}}, frames)) << num;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Num, num);
        EXPECT_EQ(rows[0].Time, 5);
        EXPECT_TRUE(rows[0].FrameDrawing->empty()) << num;
    }
    const std::vector<TSectionRecord> rows =
        SegmentPlayRows({{"1", "7", "spin", "257"}, {"", "0", "null", "3"}}, frames);
    EXPECT_EQ(*rows[0].FrameDrawing, PointStringToDrawing("1,2,0,3,0,128|"));
    EXPECT_EQ(rows[0].EffectName, "spin");
    EXPECT_EQ(rows[0].Color, 257);
    EXPECT_TRUE(rows[1].FrameDrawing->empty());
    EXPECT_EQ(SegmentFrameNumber("45"), 45);
    EXPECT_EQ(SegmentFrameNumber("2000000000"), 2000000000);

    // What is no frame number, time or colour, or no point string, is still an error.
    EXPECT_THROW(SegmentPlayRows({{"-1", "5", "null", "0"}}, frames), ListIndexError);
    // Text that does not convert, including a number too large for an int, is a ConvertError,
    // while "-1" converts and is then refused as an index. An empty color is an error here,
    // although a save writes it as "0".
    EXPECT_THROW(SegmentPlayRows({{"4a", "5", "null", "0"}}, frames), ConvertError);
    EXPECT_THROW(SegmentPlayRows({{"99999999999", "5", "null", "0"}}, frames), ConvertError);
    EXPECT_THROW(SegmentPlayRows({{"1", "x", "null", "0"}}, frames), ConvertError);
    EXPECT_THROW(SegmentPlayRows({{"1", "5", "null", ""}}, frames), ConvertError);
    EXPECT_THROW(SegmentPlayRows({{"1", "5", "null", "0"}}, Lines({"", "a|"})), ConvertError);
    EXPECT_NO_THROW(SegmentPlayRows({{"0", "5", "null", "0"}}, Lines({"", "a|"})));  // frame 1 unnamed
}

// Open and play hold one parsed copy of each frame, however many rows name it.
TEST(SegmentPlayList, OpenAndPlayHoldOneParsedCopyOfEachFrame) {
    // The same text is stored as frame 1 and as frame 2, so the test can tell sharing by frame
    // from sharing by equal text.
    const std::string frame = "1,2,0,3,0,0|4,5,0,3,0,128|9,9,3,1,0,129|";
    std::vector<std::string> lines = {"[SectionContent]"};
    for (int r = 0; r < 300; ++r) lines.push_back("1|10|null|257|");
    lines.insert(lines.end(), {"01|10|null|257|", "2|10|null|257|", "[DrawingList]", "DrawingName=0", "",
                               "DrawingName=1", frame, "DrawingName=2", frame, "[EffectList]"});
    const SegmentDocument doc = ReadSegmentLines(Lines(lines));
    ASSERT_EQ(doc.LoadedRows.size(), 302u);
    // The address of the drawing itself, taken through the holder: equal addresses mean one shared
    // object, where comparing the drawings would only show equal points.
    const TDrawing* opened = &*doc.LoadedRows[0].FrameDrawing;
    for (size_t r = 0; r < 300; ++r) ASSERT_EQ(&*doc.LoadedRows[r].FrameDrawing, opened) << r;
    // Exactly the 300 rows with NUM "1" hold the drawing. A reader that kept a reference of its
    // own after returning would make the count 301.
    EXPECT_EQ(doc.LoadedRows[0].FrameDrawing.UseCount(), 300);
    EXPECT_TRUE(doc.LoadedRows[300].FrameDrawing->empty());  // no key reads "01"
    EXPECT_NE(&*doc.LoadedRows[301].FrameDrawing, opened);   // frame 2 is a frame of its own

    // Play reads NUM as a number: "01" names frame 1 too.
    const std::vector<TSectionRecord> play = SegmentPlayRows(doc.Rows, doc.FrameStrings);
    ASSERT_EQ(play.size(), 302u);
    EXPECT_EQ(*play[0].FrameDrawing, PointStringToDrawing(frame));
    for (size_t r = 0; r < 301; ++r) ASSERT_EQ(&*play[r].FrameDrawing, &*play[0].FrameDrawing) << r;
    // The 300 rows with "1" and the one with "01" make 301. Row 301 names frame 2 and is the sole
    // holder of its drawing, though its points are equal.
    EXPECT_EQ(play[0].FrameDrawing.UseCount(), 301);
    EXPECT_EQ(play[301].FrameDrawing.UseCount(), 1);
    EXPECT_EQ(*play[301].FrameDrawing, *play[0].FrameDrawing);
}

// With no effect tag to end them, the frames run to the end of the file and the effect list is
// empty.
TEST(SegmentDocumentRead, AFileWithoutEffectListKeepsItsFrames) {
    const SegmentDocument doc = ReadSegmentLines(
        Lines({"[SectionContent]", "1|5|null|0|", "[DrawingList]", "DrawingName=0", "", "DrawingName=1", "1,2,0,3,0,128|"}));
    EXPECT_EQ(doc.FrameStrings.Lines(), (std::vector<std::string>{"", "1,2,0,3,0,128|"}));
    EXPECT_TRUE(doc.EffectNames.empty());
    ASSERT_EQ(doc.LoadedRows.size(), 1u);
    EXPECT_EQ(doc.LoadedRows[0].FrameDrawing->size(), 1u);
}

// The tag is found in lower case, "stray" comes before the first name line and belongs to no
// effect, and a bare "EffectName=" still starts an effect, with an empty name and no steps.
// "xEffectName=b" loses its first 11 characters, "xEffectName", which leaves "=b".
TEST(SegmentDocumentRead, EffectListStartsEffectsAtEachNameLine) {
    const SegmentDocument doc = ReadSegmentLines(Lines({"[SectionContent]", "[DrawingList]", "DrawingName=0", "",
                                                        "[effectlist]", "stray", "EffectName=a", "hb:1", "vb:2",
                                                        "EffectName=", "xEffectName=b", "co:3"}));
    // The name is the line without its first 11 characters, wherever "EffectName=" stands in it.
    EXPECT_EQ(doc.EffectNames, (std::vector<std::string>{"a", "", "=b"}));
    ASSERT_EQ(doc.EffectSteps.size(), 3u);
    EXPECT_EQ(doc.EffectSteps[0].Lines(), (std::vector<std::string>{"hb:1", "vb:2"}));
    EXPECT_TRUE(doc.EffectSteps[1].Empty());
    EXPECT_EQ(doc.EffectSteps[2].Lines(), (std::vector<std::string>{"co:3"}));
}

// An error in a row or in a frame key leaves the reader as an exception, so the caller gets no
// half-filled document. The type tells the cause: a Time that is no number, a negative frame key,
// or a file that cannot be opened.
TEST(SegmentDocumentRead, ABadFileFailsAsAWhole) {
    EXPECT_THROW(ReadSegmentLines(Lines({"[SectionContent]", "1|x|e|0|", "[DrawingList]", "DrawingName=0", ""})),
                 ConvertError);
    EXPECT_THROW(ReadSegmentLines(Lines({"[SectionContent]", "1|1|e|0|", "[DrawingList]", "DrawingName=-4", ""})),
                 ListIndexError);
    EXPECT_THROW(ReadSegmentDocument("/nonexistent/folder/x.sec"), FileOpenError);
}

// A usable name gets the folder in front and ".sec" behind, and a space inside it is kept. A
// refused name gives an empty path, not an exception, so callers must test for that before they
// open or write anything.
TEST(SegmentNames, TypedNamesStayInTheSectionFolder) {
    EXPECT_EQ(SegmentPathForName("/p/Section/", "show 1"), "/p/Section/show 1.sec");
    for (const char* bad : {"", "   ", "../x", "..", "a/b", "a\\b", "/etc/x"})
        EXPECT_EQ(SegmentPathForName("/p/Section/", bad), "") << bad;
}

}  // namespace
}  // namespace vantoro
