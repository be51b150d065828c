// The show document: its file written exactly (CR LF, lower-cased cells) and read back through
// the core's show readers, what Save refuses, the names typed shows get, and the frame hold
// the show player is given.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/FileNames.h"
#include "core/textformats/ShowFile.h"
#include "core/textformats/TempFolder.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "show_editor/ShowDocument.h"
#include "show_editor/ShowEditState.h"

namespace vantoro {
namespace {

// A segment whose rows last 100 and 50 ticks, with one frame.
constexpr const char* kSegment =
    "[SectionContent]\r\n1|100|null|257|\r\n1|50|null|257|\r\n[DrawingList]\r\nDrawingName=1\r\n"
    "10,20,2,1,0,128|\r\n[EffectList]\r\n";
// A frame list of two frames (five lines).
constexpr const char* kFrameList = "[DrawingList]\r\nDrawingName=0\r\n1,1,2,1,0,128|\r\nDrawingName=1\r\n\r\n";

// Tracks left out have no rows at all, so they are written as their tag alone; a track shown as
// one empty row has to be given that row, such as {"", "0", ""}, which is written "|0|".
ShowDocument Doc(std::string music, ShowTrackRows t1 = {}, ShowTrackRows t2 = {}, ShowTrackRows t3 = {}) {
    ShowDocument show;
    show.MusicFile = std::move(music);
    show.Tracks = {std::move(t1), std::move(t2), std::move(t3)};
    return show;
}

// The show is both the input and the expectation for reading back. Its time and start cells must
// therefore be blank or plain integers, since the test turns them into numbers with std::stoi.
struct WriterCase {
    const char* name;
    ShowDocument show;
    std::string file;  // the bytes written
};

// The cases keep two kinds of empty track apart: one blank row gives a line of bars below the tag,
// no rows give the tag alone. Blank cells are written as they stand, so {"", " ", "  "} becomes "|
// |  ". An empty music name still takes its own line, which is why "[Music]" is followed by two
// line ends.
const WriterCase kWriterCases[] = {
    {"row of a created window",
     Doc("", {{"", "0", ""}}, {{"", "0", ""}}, {{"", "0", ""}}),
     "[Music]\r\n\r\n[Track1]\r\n|0|\r\n[Track2]\r\n|0|\r\n[Track3]\r\n|0|\r\n"},
    {"row after New",
     Doc("song.mp3", {{"", "0", "0"}}, {{"", "0", "0"}}, {{"", "0", "0"}}),
     "[Music]\r\nsong.mp3\r\n[Track1]\r\n|0|0\r\n[Track2]\r\n|0|0\r\n[Track3]\r\n|0|0\r\n"},
    {"tracks with only their header",
     Doc("", {{"a.sec", "5", "0"}}),
     "[Music]\r\n\r\n[Track1]\r\na.sec|5|0\r\n[Track2]\r\n[Track3]\r\n"},
    {"cells lower-cased, the music line kept",
     Doc("/Music Files/Song.MP3", {{"Show1.SEC", "150", "7"}, {"Loop.ILF", "", "-3"}}, {{"", " ", "  "}},
         {{"ABC.ilf", "2", "0"}}),
     "[Music]\r\n/Music Files/Song.MP3\r\n[Track1]\r\nshow1.sec|150|7\r\nloop.ilf||-3\r\n[Track2]\r\n| |  \r\n"
     "[Track3]\r\nabc.ilf|2|0\r\n"},
    {"names that would leave their folder are written, never loaded",
     Doc("", {{"..\\Outside.SEC", "1", "0"}}, {{"sub/x.ilf", "1", "0"}}, {{"/abs.sec", "1", "0"}}),
     "[Music]\r\n\r\n[Track1]\r\n..\\outside.sec|1|0\r\n[Track2]\r\nsub/x.ilf|1|0\r\n[Track3]\r\n/abs.sec|1|0\r\n"},
};

// Holds no state; it only hands each WriterCase to the TEST_P below.
class ShowWriter : public ::testing::TestWithParam<WriterCase> {};

// Checks each case three ways: the exact bytes, then both readers against the rows, then which
// rows got library content. The byte check alone would miss a file that is written as expected but
// read differently.
TEST_P(ShowWriter, WritesTheLinesAndReadsBack) {
    const WriterCase& c = GetParam();
    test::TempFolder folder;
    // Library files of the names the rows give, and files outside the libraries that a name
    // leaving its folder would reach.
    folder.Write("Section/show1.sec", kSegment);
    folder.Write("Frames/loop.ilf", kFrameList);
    folder.Write("Frames/abc.ilf", kFrameList);
    // Where "..\outside.sec" would lead from the Section folder. The file is there and well
    // formed, so a row that stays without sections shows that the name was turned down and not
    // merely unmatched.
    folder.Write("outside.sec", kSegment);
    folder.Write("Frames/sub/x.ilf", kFrameList);
    // The folder must exist before the save; FailedWriteKeepsTheOldFile below expects an error
    // without it.
    const std::string path = folder.Folder() + "Sequence/show.seq";
    folder.Write("Sequence/show.seq", "old");

    WriteShowDocument(path, c.show);
    EXPECT_EQ(ReadWholeFile(path), c.file) << c.name;

    // ReadShowHeader takes no library folder and yields the rows only; ReadShowFile also fills
    // them from the library. Both must agree on music and rows, so one loop checks the two.
    TSequence header;
    ReadShowHeader(path, header);
    TSequence loaded;
    ReadShowFile(path, folder.Folder(), loaded);
    for (const TSequence* read : {&header, &loaded}) {
        EXPECT_EQ(read->MusicFile, c.show.MusicFile) << c.name;
        for (int t = 0; t < 3; ++t) {
            // The document counts tracks from 0, TSequence::Track from 1.
            const ShowTrackRows& rows = c.show.Tracks[static_cast<size_t>(t)];
            const TSequenceTrack& track = read->Track(t + 1);
            // An ASSERT, because the loop below indexes track by the row numbers of the document
            // and would run past a shorter one.
            ASSERT_EQ(track.size(), rows.size()) << c.name << " track " << t + 1;
            for (size_t r = 0; r < rows.size(); ++r) {
                EXPECT_EQ(track[r].FileName, LowerCaseLetters(rows[r][0])) << c.name;
                // A blank cell reads back as 0. The IsBlank test has to come first, as std::stoi
                // throws on "" and " ".
                EXPECT_EQ(track[r].Time, IsBlank(rows[r][1]) ? 0 : std::stoi(rows[r][1])) << c.name;
                EXPECT_EQ(track[r].Start, IsBlank(rows[r][2]) ? 0 : std::stoi(rows[r][2])) << c.name;
            }
        }
    }
    // The player's reader loads the library files the rows name, and nothing outside them.
    for (int t = 1; t <= 3; ++t)
        for (const TSequenceRecord& row : loaded.Track(t)) {
            // The names are compared lower-cased, as they come back from the file. A row such as
            // "a.sec", which has no file here, must also end up without content, and without an
            // error from the reader.
            const bool inLibrary = row.FileName == "show1.sec" || row.FileName == "loop.ilf" || row.FileName == "abc.ilf";
            // Segments fill Sections and frame lists fill IlfFrames, so either one being filled
            // counts as loaded.
            EXPECT_EQ(!row.Sections.empty() || !row.IlfFrames.empty(), inLibrary) << c.name << " " << row.FileName;
        }
}

// The prefix names the suite "Cases/ShowWriter", which keeps it apart from the plain ShowWriter
// tests that follow.
INSTANTIATE_TEST_SUITE_P(Cases, ShowWriter, ::testing::ValuesIn(kWriterCases));

// Each show holds one thing that would change meaning on reading: a bar would add a cell, a line
// break followed by "[Track1]" would start another section, and 2147483648 is one more than a
// 32-bit int holds. The messages count tracks and rows from 1.
TEST(ShowWriter, RefusesWhatWouldNotReadBackAndKeepsTheOldFile) {
    const struct {
        const char* name;
        ShowDocument show;
        const char* message;
    } cases[] = {
        {"bar in a file name", Doc("", {{"a|b.sec", "1", "0"}}), "track 1 row 1 file name"},
        {"bar in a start", Doc("", {}, {{"a.sec", "1", "0|5"}}), "track 2 row 1 start"},
        {"line break in a cell", Doc("", {}, {}, {{"a.sec", "1", "0"}, {"b\r\n[Track1]", "1", "0"}}),
         "track 3 row 2 file name"},
        {"time no integer", Doc("", {{"a.sec", "1.5", "0"}}), "track 1 row 1 time \"1.5\""},
        {"start with blanks around", Doc("", {{"a.sec", "1", " 5"}}), "track 1 row 1 start"},
        {"time past 32 bits", Doc("", {{"a.sec", "2147483648", "0"}}), "time"},
        {"music line break", Doc("a.mp3\nb"), "music file holds a line break"},
        {"music line read as a tag", Doc("[track2]"), "reads as a section line"},
    };
    test::TempFolder folder;
    const std::string path = folder.Write("show.seq", "kept");
    for (const auto& c : cases) {
        // Only ShowSaveError is caught, so an error of another kind fails the test instead of
        // passing for a refusal.
        try {
            WriteShowDocument(path, c.show);
            ADD_FAILURE() << c.name << ": written";
        } catch (const ShowSaveError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        // The checks must be over before the old file is touched; a refusal halfway through
        // writing would show here.
        EXPECT_EQ(ReadWholeFile(path), "kept") << c.name;
    }
}

// A large show's bytes are built telling how far they are: the same bytes as without, the
// rows counted up to twice their number (checked, then written out); a stop at any report
// gives nothing.
TEST(ShowWriter, TellsItsProgressAndStopsWhenAsked) {
    constexpr size_t kRows = 10000;
    ShowDocument show = Doc("a.mp3");
    // Rows are dealt out in turn, giving tracks of 3334, 3333 and 3333 rows, so the count has to
    // run on across tracks.
    for (size_t r = 0; r < kRows; ++r) show.Tracks[r % 3].push_back({"S" + std::to_string(r) + ".sec", "1", "0"});
    const std::string whole = ShowFileText(show);
    std::vector<std::pair<size_t, size_t>> told;
    const std::optional<std::string> text = ShowFileText(show, [&](size_t done, size_t total) {
        told.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, whole);
    // With four or more reports, the first, middle and last stops tried below are three different
    // ones.
    ASSERT_GE(told.size(), size_t{4});
    for (size_t i = 0; i < told.size(); ++i) {
        // The total is fixed from the first report on: 10000 rows passed twice make 20000.
        EXPECT_EQ(told[i].second, 2 * kRows);
        if (i > 0) {
            EXPECT_GE(told[i].first, told[i - 1].first);
        }
    }
    EXPECT_EQ(told.back().first, 2 * kRows);
    // The last report comes with everything done, and a stop there must still yield no text; a
    // Save stopped at that point relies on it.
    for (const size_t stopAt : {size_t{0}, told.size() / 2, told.size() - 1}) {
        size_t reports = 0;
        // Answers false at report number stopAt, counted from 0. With stopAt 0 the first report is
        // refused and reports ends at 1; a higher count would mean that building went on after the
        // stop.
        EXPECT_FALSE(ShowFileText(show, [&](size_t, size_t) { return reports++ != stopAt; })) << stopAt;
        EXPECT_EQ(reports, stopAt + 1) << stopAt;
    }
}

// The default document holds nothing that Save refuses, so the error comes from the folder that
// does not exist and is a FileWriteError, not a ShowSaveError.
TEST(ShowWriter, FailedWriteKeepsTheOldFile) {
    test::TempFolder folder;
    EXPECT_THROW(WriteShowDocument(folder.Folder() + "no-folder/show.seq", ShowDocument{}), FileWriteError);
}

// An empty path is the answer both for a blank name and for one that is refused. Separators of
// either kind and ".." alone are refused, while dots that merely begin a name, as in "..abc", are
// allowed.
TEST(ShowNames, TypedNamesStayInTheShowLibrary) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "/lib/Sequence/abc.seq"},
        {"abc.seq", "/lib/Sequence/abc.seq.seq"},  // Save As appends ".seq" whatever the name ends with
        {"  abc \t", "/lib/Sequence/abc.seq"},     // trimmed
        {"a b", "/lib/Sequence/a b.seq"},
        {"..abc", "/lib/Sequence/..abc.seq"},
        {"", ""},
        {"   ", ""},
        {"..", ""},
        {"../abc", ""},
        {"..\\abc", ""},
        {"sub/abc", ""},
        {"/tmp/abc", ""},
        {"C:\\abc", ""},
    };
    for (const auto& [typed, path] : cases) EXPECT_EQ(ShowPathForName("/lib/Sequence", typed), path) << typed;
}

// ---- Row commands ---------------------------------------------------------------------------

ShowTrackRows Rows(std::initializer_list<ShowGridRow> rows) { return rows; }
// The blank start cells in rows 1 and 2 matter: they show which commands turn a blank start into
// "0" and which leave it.
const ShowTrackRows kThree = {{"a.sec", "1", ""}, {"b.sec", "", ""}, {"c.ilf", "3", "30"}};

// A track whose single row has a blank name counts as empty, so the first Add replaces that row
// instead of leaving it above. Current is the grid row to select, counted from 1 because 0 is the
// header. Names are lower-cased on adding; the other cells are kept as given, blanks included.
TEST(TrackRows, AddFillsAnEmptyTrackThenAppends) {
    ShowTrackRows rows = {{" ", "0", ""}};
    TrackRowEdit edit = AddTrackRow(rows, "Show1.SEC", "150", "0");
    EXPECT_EQ(rows, Rows({{"show1.sec", "150", "0"}}));
    EXPECT_EQ(edit.Current, 1);
    EXPECT_TRUE(edit.Status.empty());
    edit = AddTrackRow(rows, "F.ilf", "3", " 7");
    EXPECT_EQ(rows, Rows({{"show1.sec", "150", "0"}, {"f.ilf", "3", " 7"}}));
    EXPECT_EQ(edit.Current, 2);

    ShowTrackRows none;  // a track read with only its header
    EXPECT_EQ(AddTrackRow(none, "a.sec", "1", "0").Current, 1);
    EXPECT_EQ(none, Rows({{"a.sec", "1", "0"}}));
}

// Inserting pushes row y down and gives it start "0" if its start was blank; other rows keep
// theirs. In "at row 2 of three", b.sec goes from "" to "0" while a.sec above stays blank. Filling
// the one blank row reports no status, while inserting into a track without rows reports "insert".
TEST(TrackRows, Insert) {
    const std::string time = "9";
    const struct {
        const char* name;
        ShowTrackRows rows;
        // Counted from 1. Outside 1 to the row count, the rows stay as they are and y itself comes
        // back as Current; a track without rows still accepts 1.
        int y;
        bool timed;
        ShowTrackRows after;
        int current;
        const char* status;
    } cases[] = {
        {"empty track: row 1 filled", {{"", "0", "5"}}, 1, true, {{"new.sec", "9", "s"}}, 1, ""},
        {"empty track, no time: start kept", {{"", "", "5"}}, 1, false, {{"new.sec", "0", "5"}}, 1, ""},
        {"at row 2 of three",
         kThree, 2, true,
         {{"a.sec", "1", ""}, {"new.sec", "9", "s"}, {"b.sec", "", "0"}, {"c.ilf", "3", "30"}}, 2, "insert"},
        {"no time: the start of the row pushed down",
         {{"a.sec", "1", ""}, {"b.sec", "2", "4"}}, 2, false,
         {{"a.sec", "1", ""}, {"new.sec", "0", "4"}, {"b.sec", "2", "4"}}, 2, "insert"},
        {"no time: the row keeps its empty start, the row pushed down gets 0",
         {{"a.sec", "1", ""}}, 1, false, {{"new.sec", "0", ""}, {"a.sec", "1", "0"}}, 1, "insert"},
        {"first row pushed down gets start 0",
         kThree, 1, true,
         {{"new.sec", "9", "s"}, {"a.sec", "1", "0"}, {"b.sec", "", "0"}, {"c.ilf", "3", "30"}}, 1, "insert"},
        {"track without rows", {}, 1, true, {{"new.sec", "9", "s"}}, 1, "insert"},
        {"the header is no row", kThree, 0, true, kThree, 0, ""},
        {"past the last row", kThree, 4, true, kThree, 4, ""},
    };
    for (const auto& c : cases) {
        ShowTrackRows rows = c.rows;
        // A null time means that none is given: the time cell becomes "0" and the start comes from
        // the row that was at y, so "s" must not appear in those results. That "s" is accepted at
        // all shows that the command does not check cells; Save does.
        const TrackRowEdit edit = InsertTrackRow(rows, c.y, "NEW.sec", c.timed ? &time : nullptr, "s");
        EXPECT_EQ(rows, c.after) << c.name;
        EXPECT_EQ(edit.Current, c.current) << c.name;
        EXPECT_EQ(edit.Status, c.status) << c.name;
    }
}

// Removing the only row leaves one blank row, not an empty track. Removing the first gives the row
// that takes its place start "0" if it was blank, but moving swaps whole rows and leaves blank
// starts alone. Current follows the moved row, or steps back to the new last row once the last is
// removed.
TEST(TrackRows, RemoveAndMove) {
    using Command = TrackRowEdit (*)(ShowTrackRows&, int);
    const struct {
        const char* name;
        // The three commands share one signature, so a single table and loop can run them all.
        Command command;
        ShowTrackRows rows;
        int y;
        ShowTrackRows after;
        int current;
        const char* status;
    } cases[] = {
        {"remove the only row: emptied", RemoveTrackRow, {{"a.sec", "1", "2"}}, 1, {{"", "", ""}}, 1, ""},
        {"remove the last", RemoveTrackRow, kThree, 3, {{"a.sec", "1", ""}, {"b.sec", "", ""}}, 2, "Remove a line"},
        {"remove the first: rows below move up",
         RemoveTrackRow, kThree, 1, {{"b.sec", "", "0"}, {"c.ilf", "3", "30"}}, 1, "Remove a line"},
        {"remove with the header current", RemoveTrackRow, kThree, 0, kThree, 0, ""},
        {"remove on a track without rows", RemoveTrackRow, {}, 1, {}, 1, ""},
        {"up", MoveTrackRowUp, kThree, 3, {{"a.sec", "1", ""}, {"c.ilf", "3", "30"}, {"b.sec", "", ""}}, 2, ""},
        {"up on row 1", MoveTrackRowUp, kThree, 1, kThree, 1, ""},
        {"up on the header", MoveTrackRowUp, kThree, 0, kThree, 0, ""},
        {"down", MoveTrackRowDown, kThree, 1, {{"b.sec", "", ""}, {"a.sec", "1", ""}, {"c.ilf", "3", "30"}}, 2, ""},
        {"down on the last row", MoveTrackRowDown, kThree, 3, kThree, 3, ""},
        {"down on the header", MoveTrackRowDown, kThree, 0, kThree, 0, ""},
        {"down without rows", MoveTrackRowDown, {}, 1, {}, 1, ""},
    };
    for (const auto& c : cases) {
        ShowTrackRows rows = c.rows;
        const TrackRowEdit edit = c.command(rows, c.y);
        EXPECT_EQ(rows, c.after) << c.name;
        EXPECT_EQ(edit.Current, c.current) << c.name;
        EXPECT_EQ(edit.Status, c.status) << c.name;
    }
}

// ---- Library files and the frame hold --------------------------------------------------------

TEST(ShowLibrary, FileTimes) {
    test::TempFolder folder;
    // The sum of the two row times, 100 + 50.
    EXPECT_EQ(SegmentFileTime(folder.Write("s.sec", kSegment)), "150");
    // The tag and six further lines give 3, two lines a frame, although none of them is a
    // DrawingName line: the count rests on lines, not on their content.
    EXPECT_EQ(FrameListFileTime(folder.Write("seven.ilf", "[DrawingList]\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\n")), "3");
    EXPECT_EQ(FrameListFileTime(folder.Write("empty.ilf", "")), "0");
    // A missing file is an error, unlike an empty one, which gives "0".
    EXPECT_THROW(SegmentFileTime(folder.Folder() + "none.sec"), FileOpenError);
    EXPECT_THROW(FrameListFileTime(folder.Folder() + "none.ilf"), FileOpenError);
    EXPECT_THROW(SegmentFileTime(folder.Write("bad.sec", "[SectionContent]\r\n1|x|null|0|\r\n[DrawingList]\r\n")),
                 ConvertError);
}

// The cell is compared as a number, so "-0" counts as zero, while negative holds such as "-1" do
// take the file time.
TEST(FrameHold, InsertTakesTheFileTimeUnlessTheHoldIsBlankOrZero) {
    EXPECT_FALSE(FrameHoldTakesFileTime(""));
    EXPECT_FALSE(FrameHoldTakesFileTime("  "));
    EXPECT_FALSE(FrameHoldTakesFileTime("0"));
    EXPECT_FALSE(FrameHoldTakesFileTime("-0"));
    EXPECT_TRUE(FrameHoldTakesFileTime("2"));
    EXPECT_TRUE(FrameHoldTakesFileTime("-1"));
    // Only a wholly blank cell is excused from being an integer; " 2", with a blank in front, is
    // refused like "x".
    EXPECT_THROW(FrameHoldTakesFileTime("x"), ConvertError);
    EXPECT_THROW(FrameHoldTakesFileTime(" 2"), ConvertError);
}

// The entries run in order and each starts from the hold the one before left, as typing into the
// field would. "-" and "" keep 12, and "4x" and the number past 32 bits keep -4, so reordering the
// table changes what is expected.
TEST(FrameHold, ThePlayerGetsTheLastIntegerTyped) {
    // The hold is shared by the whole program, so the test sets its own starting value, one that
    // differs from the first entry's result.
    ShowFrameHold = 2;
    const std::pair<const char*, int> typed[] = {{"1", 1}, {"12", 12}, {"", 12}, {"-", 12}, {"-4", -4},
                                                 {"4x", -4}, {"99999999999", -4}, {"0", 0}};
    for (const auto& [text, hold] : typed) {
        // The return value tells whether this text was taken: "-4" equals the hold it leaves, "4x"
        // does not. The comparison works only for integers typed in their shortest form, so an
        // entry such as "04" would need another check.
        EXPECT_EQ(PublishFrameHold(text), std::string(text) == std::to_string(hold)) << text;
        EXPECT_EQ(ShowFrameHold.load(), hold) << text;
    }
}

}  // namespace
}  // namespace vantoro
