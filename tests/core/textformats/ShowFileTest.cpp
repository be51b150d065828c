/*
 * Checks the reading of show files: a music line and three tracks of rows, each naming a file with
 * a Time and a Start. ParseShowRow splits one row, ReadShowHeaderLines and ReadShowHeader fill the
 * tracks without contents, and ReadShowFile also loads what the rows name. Loading goes through
 * LoadContent, which takes ".sec" names from the Section folder into Sections and ".ilf" names
 * from the Frames folder into IlfFrames, with a ShowContentCache to share results between rows.
 * The later tests run on a small program folder that ShowFileTest writes to disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TempFolder.h"
#include "core/textformats/PointString.h"
#include "core/textformats/ShowFile.h"
#include "platform/Errors.h"

using namespace vantoro;
using vantoro::test::TempFolder;

namespace {

// Shows the three fields of the row text but not the loaded contents, so a header-only read and a
// full read of one show compare equal.
std::string Row(const TSequenceRecord& r) {
    return r.FileName + "/" + std::to_string(r.Time) + "/" + std::to_string(r.Start);
}

std::vector<std::string> Rows(const TSequenceTrack& track) {
    std::vector<std::string> out;
    for (const auto& r : track) out.push_back(Row(r));
    return out;
}

// Two rows, so a record that loaded it has two Sections. Row 2 has no entry in the drawing list
// and still counts.
const std::string kSegment =
    "[SectionContent]\r\n1|20|null|257|\r\n2|30|null|257|\r\n[DrawingList]\r\nDrawingName=0\r\n\r\n"
    "DrawingName=1\r\n1,1,0,1,0,128|\r\n[EffectList]\r\n";
// Two entries, the second with an empty picture line. Both count, so a record that loaded it has
// two IlfFrames.
const std::string kFrames = "[DrawingList]\r\nDrawingName=0\r\n1,1,0,1,0,128|\r\nDrawingName=1\r\n\r\n";

}  // namespace

TEST(ShowRow, SplitsFileNameTimeAndStart) {
    struct Case {
        std::string row;
        std::string fields;
    };
    // An empty or all-blank number between or after the bars counts as 0, but both bars must be
    // there.
    const Case cases[] = {
        {"intro.sec|120|0", "intro.sec/120/0"},
        {"a.ilf||", "a.ilf/0/0"},
        {"||", "/0/0"},
        {"a.ilf| \t|  ", "a.ilf/0/0"},
        {"b.sec|-5|-7", "b.sec/-5/-7"},
        {"Mixed.SEC|1|2", "Mixed.SEC/1/2"},  // not lower-cased on reading
    };
    for (const auto& c : cases) {
        TSequenceRecord r;
        // Starting from 99 shows that blank fields are written as 0 and not skipped.
        r.Time = r.Start = 99;
        ParseShowRow(c.row, r);
        EXPECT_EQ(Row(r), c.fields) << c.row;
    }
    // A row with fewer than two bars fails on an empty value, although "a.ilf||" is accepted.
    // Start is everything after the second bar, so "c.sec|3|4|5" fails on "4|5" where a section
    // row would ignore the extra field. A blank in front of digits is an error even though a field
    // of blanks alone is 0.
    const std::pair<std::string, const char*> errors[] = {
        {"a.ilf|5", "'' is not a valid integer value"},
        {"no bar at all", "'' is not a valid integer value"},
        {"a|x|0", "'x' is not a valid integer value"},
        {"a| 5|0", "' 5' is not a valid integer value"},
        {"a|5| 7", "' 7' is not a valid integer value"},
        {"c.sec|3|4|5", "'4|5' is not a valid integer value"},
    };
    for (const auto& [row, message] : errors) {
        TSequenceRecord r;
        try {
            ParseShowRow(row, r);
            ADD_FAILURE() << row << ": no error";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), message) << row;
        }
    }
}

TEST(ShowHeader, ReadsMusicAndThreeTracksByTagPositions) {
    // The tags are written in mixed case on purpose, and "||" is still a row, with an empty name.
    // The name "x.txt" is kept as well, because the header reader does not judge extensions.
    const std::string text =
        "[music]\r\nC:\\Music\\song.mp3\r\n[Track1]\r\nintro.sec|120|0\r\na.ilf||\r\n"
        "[TRACK2]\r\n||\r\n[Track3]\r\nend.sec|5|200\r\nx.txt|1|1\r\n";
    TSequence show;
    show.Track2.resize(5);  // replaced, not appended to
    ReadShowHeaderLines(StringList::FromText(text), show);
    EXPECT_EQ(show.MusicFile, "C:\\Music\\song.mp3");
    EXPECT_EQ(Rows(show.Track1), (std::vector<std::string>{"intro.sec/120/0", "a.ilf/0/0"}));
    EXPECT_EQ(Rows(show.Track2), (std::vector<std::string>{"/0/0"}));
    EXPECT_EQ(Rows(show.Track3), (std::vector<std::string>{"end.sec/5/200", "x.txt/1/1"}));
    EXPECT_TRUE(show.Track1[0].Sections.empty());  // contents are not loaded
}

TEST(ShowHeader, MissingOrMisplacedTagsUseTheirPositionsAsTheyFall) {
    struct Case {
        const char* name;
        std::string text;
        std::string music;
        size_t t1, t2, t3;
    };
    const Case cases[] = {
        {"no music tag takes line 0", "[Track1]\na|1|1\n[Track2]\n[Track3]\n", "[Track1]", 1, 0, 0},
        {"empty tracks", "[Music]\n\n[Track1]\n[Track2]\n[Track3]\n", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        TSequence show;
        ReadShowHeaderLines(StringList::FromText(c.text), show);
        EXPECT_EQ(show.MusicFile, c.music) << c.name;
        EXPECT_EQ(show.Track1.size(), c.t1) << c.name;
        EXPECT_EQ(show.Track2.size(), c.t2) << c.name;
        EXPECT_EQ(show.Track3.size(), c.t3) << c.name;
    }

    // Without "[Track3]" every line belongs to track 3, and "[Music]" is no row.
    TSequence show;
    // "[Music]" has no bar, so read as a row it has an empty number and does not convert.
    EXPECT_THROW(ReadShowHeaderLines(StringList::FromText("[Music]\nm\n[Track1]\n[Track2]\n"), show),
                 ConvertError);
    // An empty file has no line 0 for the music.
    try {
        ReadShowHeaderLines(StringList(), show);
        FAIL() << "no error";
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
    EXPECT_THROW(ReadShowHeaderLines(StringList::FromText("x\n[Music]"), show), ListIndexError);
}

TEST(ShowHeader, ConversionErrorKeepsTheRowsBefore) {
    TSequence show;
    // The bad Time "q" is in the first row of track 2, so track 1 is already complete while
    // "d|1|1" is never reached.
    EXPECT_THROW(ReadShowHeaderLines(StringList::FromText("[Music]\n\n[Track1]\na|1|1\nb|2|2\n[Track2]\nc|q|0\n"
                                                          "d|1|1\n[Track3]\n"),
                                     show),
                 ConvertError);
    EXPECT_EQ(Rows(show.Track1), (std::vector<std::string>{"a/1/1", "b/2/2"}));
    EXPECT_TRUE(show.Track2.empty());
}

// Gives each test its own program folder with a Section and a Frames library. GoogleTest builds a
// new fixture object per test, so a test may add or remove files without touching the others.
class ShowFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.Write("Section/intro.sec", kSegment);
        // Stored with capitals, while a show row names it "mixed.sec", to exercise the lookup that
        // ignores case.
        tmp.Write("Section/Mixed.Sec", kSegment);
        tmp.Write("Frames/a.ilf", kFrames);
        tmp.Write("outside.sec", kSegment);  // in the program folder itself, not a library
        // The Time "x" makes loading this segment raise a ConvertError after the file itself was
        // found and opened.
        tmp.Write("Section/bad.sec", "[SectionContent]\n1|x|null|0|\n[DrawingList]\n");
    }
    TempFolder tmp;
};

// A file named by many rows is held once: every row naming it shares the one list.
TEST_F(ShowFileTest, RowsNamingOneFileShareItsContents) {
    tmp.Write("Section/s.sec", "[SectionContent]\r\n1|5|null|257|\r\n[DrawingList]\r\nDrawingName=1\r\n1,1,0,1,0,128|\r\n");
    tmp.Write("Frames/f.ilf", "[DrawingList]\r\nDrawingName=0\r\n1,1,2,1,0,128|\r\n");
    const std::string path = tmp.Write(
        "Sequence/many.seq",
        "[Music]\r\n\r\n[Track1]\r\ns.sec|1|0\r\nf.ilf|1|0\r\ns.sec|1|0\r\n[Track2]\r\nf.ilf|1|0\r\n"
        "[Track3]\r\ns.sec|1|0\r\nf.ilf|1|0\r\n");
    TSequence seq;
    ReadShowFile(path, tmp.Folder(), seq);
    ASSERT_EQ(seq.Track1.size(), 3u);
    const auto& sections = seq.Track1[0].Sections;
    const auto& frames = seq.Track1[1].IlfFrames;
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(frames.size(), 1u);
    // SharesWith asks for the same list, not an equal one, so reading the file twice would fail
    // here. The rows checked lie in different tracks, since sharing covers the whole show.
    EXPECT_TRUE(seq.Track1[2].Sections.SharesWith(sections));
    EXPECT_TRUE(seq.Track3[0].Sections.SharesWith(sections));
    EXPECT_TRUE(seq.Track2[0].IlfFrames.SharesWith(frames));
    EXPECT_TRUE(seq.Track3[1].IlfFrames.SharesWith(frames));
}

// A show names each file once in its own rows' view: what a name was found to be (a file, or
// none) holds for every later row of the same show, so a show of a million rows does not look
// its names up a million times. The file vanishing, or appearing, after the first row shows it.
TEST_F(ShowFileTest, EachNameIsLookedUpOncePerShow) {
    tmp.Write("Section/s.sec", kSegment);
    ShowContentCache cache;
    // Each call starts with a new record, so whatever is remembered between calls can only come
    // from the cache.
    const auto load = [&](const std::string& name) {
        TSequenceRecord r;
        r.FileName = name;
        LoadContent(r, tmp.Folder(), cache);
        return r;
    };
    const TSequenceRecord first = load("s.sec");
    const TSequenceRecord none = load("late.ilf");
    ASSERT_EQ(first.Sections.size(), 2u);
    EXPECT_TRUE(none.IlfFrames.empty());
    // From here the disk says the opposite of what the cache learned: s.sec is gone and late.ilf
    // exists. The first cache must still answer as before, while the new one finds late.ilf with
    // its two frames.
    std::filesystem::remove(tmp.Folder() + "Section/s.sec");
    tmp.Write("Frames/late.ilf", kFrames);
    EXPECT_TRUE(load("s.sec").Sections.SharesWith(first.Sections));
    EXPECT_TRUE(load("late.ilf").IlfFrames.empty());
    // Another show looks again.
    ShowContentCache next;
    TSequenceRecord r;
    r.FileName = "late.ilf";
    LoadContent(r, tmp.Folder(), next);
    EXPECT_EQ(r.IlfFrames.size(), 2u);
}

// A large show tells how far its reading has come, and a stop keeps the rows read before it.
TEST_F(ShowFileTest, ALargeShowReportsItsProgressAndStops) {
    constexpr int kRows = 10000;
    std::string text = "[Music]\r\nsong.mp3\r\n[Track1]\r\n";
    // Time carries the row number, which lets the checks below tell that rows are in order and
    // without gaps.
    for (int r = 0; r < kRows; ++r) text += "a.ilf|" + std::to_string(r) + "|0\r\n";
    text += "[Track2]\r\n[Track3]\r\nintro.sec|1|2\r\n";
    const std::string path = tmp.Write("Sequence/large.seq", text);
    // The six other lines are the three tags before and between the tracks, "[Music]", the song
    // and the one row of track 3 taken together: 3 lines before the rows and 3 after, 10006 in
    // all.
    const size_t lines = kRows + 6;
    for (const bool withContent : {false, true}) {
        TSequence whole;
        std::vector<size_t> told;
        // Returning true lets the reading go on; the reader itself then returns true for a
        // finished show.
        const auto note = [&](size_t done, size_t total) {
            EXPECT_EQ(total, lines);
            told.push_back(done);
            return true;
        };
        ASSERT_TRUE(withContent ? ReadShowFile(path, tmp.Folder(), whole, note) : ReadShowHeader(path, whole, note));
        ASSERT_EQ(whole.Track1.size(), size_t(kRows));
        EXPECT_EQ(whole.Track1.back().Time, kRows - 1);
        ASSERT_EQ(whole.Track3.size(), 1u);
        // Both readers give the same rows, but the segment is loaded only by ReadShowFile.
        EXPECT_EQ(whole.Track3[0].Sections.empty(), !withContent);
        EXPECT_GT(told.size(), 2u);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        // The last report must reach the full line count, so a progress display ends at its total.
        EXPECT_EQ(told.back(), lines);

        TSequence stopped;
        // Asks for a stop at the first report of 5000 lines or more. The checks below only bound
        // the number of rows kept, because it depends on how often the reader reports.
        const auto stopSoon = [](size_t done, size_t) { return done < 5000; };
        EXPECT_FALSE(withContent ? ReadShowFile(path, tmp.Folder(), stopped, stopSoon)
                                 : ReadShowHeader(path, stopped, stopSoon));
        ASSERT_GT(stopped.Track1.size(), 0u);
        ASSERT_LT(stopped.Track1.size(), size_t(kRows));
        // Time equal to the index means the kept rows are an unbroken start of the track.
        for (size_t r = 0; r < stopped.Track1.size(); ++r) ASSERT_EQ(stopped.Track1[r].Time, int(r));
        EXPECT_TRUE(stopped.Track3.empty());
    }
}

TEST_F(ShowFileTest, LoadsEachRowsSegmentOrFrameList) {
    const std::string show =
        "[Music]\r\nsong.mp3\r\n[Track1]\r\nintro.sec|120|0\r\nmixed.sec|1|0\r\n[Track2]\r\na.ilf|60|10\r\n"
        "[Track3]\r\nINTRO.SEC|1|1\r\nmissing.sec|1|1\r\n../outside.sec|1|1\r\n/etc/x.ilf|1|1\r\n"
        "a.txt|1|1\r\n|0|0\r\n";
    const std::string path = tmp.Write("Sequence/show.seq", show);
    TSequence seq;
    ReadShowFile(path, tmp.Folder(), seq);
    EXPECT_EQ(seq.MusicFile, "song.mp3");
    ASSERT_EQ(seq.Track1.size(), 2u);
    ASSERT_EQ(seq.Track1[0].Sections.size(), 2u);
    EXPECT_EQ(*seq.Track1[0].Sections[0].FrameDrawing, PointStringToDrawing("1,1,0,1,0,128|"));
    EXPECT_EQ(seq.Track1[1].Sections.size(), 2u);  // found ignoring the case of the name
    ASSERT_EQ(seq.Track2.size(), 1u);
    EXPECT_EQ(seq.Track2[0].IlfFrames.size(), 2u);
    EXPECT_TRUE(seq.Track2[0].Sections.empty());
    // The six rows stay in the track although none of them loads anything; a name that cannot be
    // loaded is not an error.
    ASSERT_EQ(seq.Track3.size(), 6u);
    for (const auto& r : seq.Track3) {  // capitals in the extension, missing, unsafe, other
        EXPECT_TRUE(r.Sections.empty()) << r.FileName;
        EXPECT_TRUE(r.IlfFrames.empty()) << r.FileName;
    }

    // The header reader leaves the contents alone.
    TSequence header;
    ReadShowHeader(path, header);
    EXPECT_EQ(Rows(header.Track1), Rows(seq.Track1));
    EXPECT_TRUE(header.Track1[0].Sections.empty());
}

TEST_F(ShowFileTest, ContentErrorsPassOnAndMissingShowEmptiesTheTracks) {
    const std::string path =
        tmp.Write("Sequence/bad.seq", "[Music]\n\n[Track1]\nintro.sec|1|0\nbad.sec|1|1\na.ilf|1|1\n[Track2]\n[Track3]\n");
    TSequence seq;
    // The failing row is the second, so a.ilf behind it is not read either.
    EXPECT_THROW(ReadShowFile(path, tmp.Folder(), seq), ConvertError);
    ASSERT_EQ(seq.Track1.size(), 1u);  // the row whose file failed is not appended
    EXPECT_EQ(seq.Track1[0].Sections.size(), 2u);

    // seq still holds the row kept from the failed read, so the empty track shows that a failed
    // open clears old rows.
    EXPECT_THROW(ReadShowFile(tmp.Folder() + "Sequence/none.seq", tmp.Folder(), seq), FileOpenError);
    EXPECT_TRUE(seq.Track1.empty());
    // The call before emptied the tracks, so a row is put back to give the header reader something
    // to clear.
    seq.Track3.resize(1);
    EXPECT_THROW(ReadShowHeader(tmp.Folder() + "Sequence/none.seq", seq), FileOpenError);
    EXPECT_TRUE(seq.Track3.empty());
}

TEST_F(ShowFileTest, LoadContentFindsOnlySafeNamesInsideTheirLibraryFolder) {
    struct Case {
        std::string name;
        size_t sections, frames;
    };
    // Case is ignored in the base name but not in the extension: "INTRO.sec" loads and "intro.SEC"
    // does not. The file outside.sec does exist one folder up, so its zeros come from the name
    // being refused and not from a missing file.
    const Case cases[] = {
        {"intro.sec", 2, 0}, {"INTRO.sec", 2, 0}, {"intro.SEC", 0, 0}, {"a.ilf", 0, 2},
        {"../outside.sec", 0, 0}, {"..\\outside.sec", 0, 0}, {"sub/a.ilf", 0, 0},
        {"a.ilf.txt", 0, 0}, {"", 0, 0}, {".sec", 0, 0},
    };
    for (const auto& c : cases) {
        TSequenceRecord r;
        r.FileName = c.name;
        // Called without a cache, so each name is looked up by itself.
        LoadContent(r, tmp.Folder());
        EXPECT_EQ(r.Sections.size(), c.sections) << c.name;
        EXPECT_EQ(r.IlfFrames.size(), c.frames) << c.name;
    }
    // The lookup ignores case in the extension too and returns the name as it is on disk, so the
    // lower-case rule for extensions belongs to LoadContent. A refused name gives an empty string.
    EXPECT_EQ(FindLibraryFile(tmp.Folder(), "Frames", "A.ILF"), tmp.Folder() + "Frames/a.ilf");
    EXPECT_EQ(FindLibraryFile(tmp.Folder(), "Section", "../outside.sec"), "");
}
