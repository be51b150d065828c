// Segment Edit's frame list: page arithmetic, Delete, Cover and Insert at a position, a
// frame-list file placed by its keys or appended, the three Save outputs byte for byte, and
// drawings read as frame texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/DrawingFile.h"
#include "core/textformats/FrameListFile.h"
#include "core/textformats/TempFolder.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "segment_editor/SegmentFrames.h"

namespace vantoro {
namespace {

using Entries = std::vector<std::string>;

// Wraps a plain vector, so the tables can hold simple literals while every case edits a StringList
// of its own.
StringList L(Entries e) { return StringList(std::move(e)); }

// The cases fix pages of 20 entries numbered from 0, with entry 0 counted: 20 entries fill page 0
// and give 1, while the 21st opens page 1 and gives 2. An empty list still gives 1.
TEST(SegmentFramePages, LastPageIsOneBeyondTheLastPageHoldingAnEntry) {
    struct Case {
        int entries, lastPage;
    };
    // The page line shows LastPage + 1 as the total: 2, 2, 2, 3.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{40, 2}, Case{41, 3}})
        EXPECT_EQ(SegmentLastPage(c.entries), c.lastPage) << c.entries << " entries";
}

struct ListCase {
    const char* name;
    Entries before;
    // Index into the list itself. Frames start at 1, because entry 0 is kept but is no frame.
    int at;
    Entries after;
    // The expected return value; where it is false, the list must also come back untouched.
    bool changed;
};

// Delete blanks the entry instead of erasing it, so later frames keep their numbers, and then
// trims empty entries from the end. Deleting entry 4 of {"", "a", "", "", "b"} empties it, drops
// 4, 3 and 2, and stops at "a". Entry 0 survives the trimming although it is empty too.
TEST(SegmentFrameDelete, EmptiesTheEntryAndDropsTrailingEmptyOnes) {
    const ListCase cases[] = {
        {"last frame", {"", "a", "b"}, 2, {"", "a"}, true},
        {"middle frame keeps the numbers after it", {"", "a", "b"}, 1, {"", "", "b"}, true},
        {"only frame leaves entry 0", {"", "a"}, 1, {""}, true},
        {"empty frames before the deleted last one go too", {"", "a", "", "", "b"}, 4, {"", "a"}, true},
        {"entry 0 is no frame", {"", "a"}, 0, {"", "a"}, false},
        {"beyond the list", {"", "a"}, 2, {"", "a"}, false},
        {"empty list", {}, 1, {}, false},
    };
    for (const ListCase& c : cases) {
        StringList frames = L(c.before);
        EXPECT_EQ(DeleteSegmentFrame(frames, c.at), c.changed) << c.name;
        EXPECT_EQ(frames.Lines(), c.after) << c.name;
    }
}

// Both modes first pad a short list with empty entries: position 5 in a list of three adds entries
// 3 and 4, so d1 lands exactly at 5.
TEST(SegmentFramePlacing, CoverAndInsertAtAPosition) {
    struct Case {
        const char* name;
        Entries before;
        int at;
        // True overwrites one entry per new text and appends what runs past the end; false moves
        // the entries from `at` onward back by the number of new texts.
        bool cover;
        Entries after;
    };
    const Case cases[] = {
        {"cover beyond the end fills the gap", {"", "a", "b"}, 5, true, {"", "a", "b", "", "", "d1", "d2"}},
        {"insert beyond the end fills the gap", {"", "a", "b"}, 5, false, {"", "a", "b", "", "", "d1", "d2"}},
        {"cover replaces", {"", "a", "b", "c"}, 1, true, {"", "d1", "d2", "c"}},
        {"insert puts them in front", {"", "a", "b"}, 1, false, {"", "d1", "d2", "a", "b"}},
        {"insert right after the end", {"", "a"}, 2, false, {"", "a", "d1", "d2"}},
        {"cover straddling the end", {"", "a", "b"}, 2, true, {"", "a", "d1", "d2"}},
    };
    for (const Case& c : cases) {
        StringList frames = L(c.before);
        PlaceSegmentFrames(frames, c.at, {"d1", "d2"}, c.cover);
        EXPECT_EQ(frames.Lines(), c.after) << c.name;
    }
}

TEST(SegmentFramePlacing, FrameFileLandsAtSelectionPlusKey) {
    struct Case {
        const char* name;
        Entries before;
        int at;
        Entries file;
        Entries after;
    };
    const Case cases[] = {
        {"a saved list opened at entry 1: entry 1 becomes empty, frame k at k + 1",
         {"", "x", "y"}, 1, {"[DrawingList]", "DrawingName=0", "", "DrawingName=1", "a", "DrawingName=2", "b"},
         {"", "", "a", "b"}},
        {"keys in any order, gaps filled", {""}, 1, {"[drawinglist]", "DrawingName=3", "c", "Key=1", "a"},
         {"", "", "a", "", "c"}},
        {"replaces what stands there", {"", "x", "y", "z"}, 2, {"[DrawingList]", "DrawingName=0", "n"},
         {"", "x", "n", "z"}},
        {"line 0 is not read", {""}, 1, {"DrawingName=5", "DrawingName=0", "a"}, {"", "a"}},
        {"negative key back to entry 1", {"", "x", "y"}, 2, {"", "DrawingName=-1", "a"}, {"", "a", "y"}},
    };
    for (const Case& c : cases) {
        StringList frames = L(c.before);
        PlaceSegmentFrameFile(frames, c.at, L(c.file));
        EXPECT_EQ(frames.Lines(), c.after) << c.name;
    }
}

// Pairs are placed as they are read and nothing is rolled back, so a caller that catches the error
// holds a partly changed list.
TEST(SegmentFramePlacing, BadFrameFilesStopWithTheEntriesPlacedBeforeKept) {
    StringList frames = L({"", "x"});
    EXPECT_THROW(PlaceSegmentFrameFile(frames, 1, L({"[DrawingList]", "DrawingName=0", "a", "DrawingName=two", "b"})),
                 ConvertError);
    EXPECT_EQ(frames.Lines(), (Entries{"", "a"}));

    frames = L({""});
    // Key 2 aims at entry 3, and the list is padded through that entry before the absent point
    // line is asked for. Hence two empty entries remain after "a".
    EXPECT_THROW(PlaceSegmentFrameFile(frames, 1, L({"[DrawingList]", "DrawingName=0", "a", "DrawingName=2"})),
                 ListIndexError);
    EXPECT_EQ(frames.Lines(), (Entries{"", "a", "", ""}));  // the filler stays, as placed

    // Keys that would reach below the list or grow it without bound are refused.
    for (const char* key : {"DrawingName=-5", "DrawingName=2000000000"}) {
        // A fresh list for each key. The targets would be -4 and 2000000001, and the range check
        // has to come before any padding for the list to stay as it was.
        frames = L({"", "x"});
        EXPECT_THROW(PlaceSegmentFrameFile(frames, 1, L({"[DrawingList]", key, "a"})), ListIndexError) << key;
        EXPECT_EQ(frames.Lines(), (Entries{"", "x"})) << key;
    }
}

// Appending skips the key lines without parsing them: key 7 causes no gap and "junk" raises no
// ConvertError, unlike placing by key.
TEST(SegmentFramePlacing, AddFrameAppendsThePointLinesInFileOrder) {
    StringList frames = L({"", "x"});
    AppendSegmentFrameFile(frames, L({"[DrawingList]", "DrawingName=7", "a", "junk", "b"}));
    EXPECT_EQ(frames.Lines(), (Entries{"", "x", "a", "b"}));

    // Continues on the list filled above. "c" is already appended when the second pair turns out
    // to lack its point line, and no filler is added here.
    EXPECT_THROW(AppendSegmentFrameFile(frames, L({"[DrawingList]", "DrawingName=0", "c", "DrawingName=1"})),
                 ListIndexError);
    EXPECT_EQ(frames.Lines(), (Entries{"", "x", "a", "b", "c"}));
}

TEST(SegmentFrameSaving, AllCutAndCurrentWriteTheseBytes) {
    // Entry 2 is an empty frame between two drawn ones, so the cases can show that All and
    // CutToEnd write empty entries while Current refuses one.
    const StringList frames = L({"", "1,2,0,3,7,128|", "", "5,6,2,1,0,129|9,9,0,2,0,128|"});
    struct Case {
        const char* name;
        FrameSaveKind kind;
        // CutToEnd starts here and renumbers: from entry 2, entries 2 and 3 get keys 0 and 1. All
        // writes the whole list although 3 is selected.
        int selected;
        const char* bytes;  // nullptr: nothing is saved
    };
    const Case cases[] = {
        {"All writes entry 0 too", FrameSaveKind::All, 3,
         "[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n1,2,0,3,7,128|\r\nDrawingName=2\r\n\r\n"
         "DrawingName=3\r\n5,6,2,1,0,129|9,9,0,2,0,128|\r\n"},
        {"cut from entry 2: keys from 0", FrameSaveKind::CutToEnd, 2,
         "[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n5,6,2,1,0,129|9,9,0,2,0,128|\r\n"},
        {"cut from entry 0 equals All", FrameSaveKind::CutToEnd, 0,
         "[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n1,2,0,3,7,128|\r\nDrawingName=2\r\n\r\n"
         "DrawingName=3\r\n5,6,2,1,0,129|9,9,0,2,0,128|\r\n"},
        {"cut beyond the list", FrameSaveKind::CutToEnd, 4, nullptr},
        {"current frame", FrameSaveKind::Current, 1, "[DrawingList]\r\nDrawingName=0\r\n1,2,0,3,7,128|\r\n"},
        {"current empty frame", FrameSaveKind::Current, 2, nullptr},
        {"current beyond the list", FrameSaveKind::Current, 9, nullptr},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        const auto lines = SegmentFramesToSave(frames, c.selected, c.kind);
        // Must stop the test on a mismatch: together with the `continue` below it guarantees that
        // `bytes` is not null when a std::string is built from it.
        ASSERT_EQ(lines.has_value(), c.bytes != nullptr) << c.name;
        if (!lines) continue;
        // The same path serves each case, so a shorter output must fully replace the longer one
        // before it.
        const std::string path = folder.Folder() + "out.ilf";
        WriteFrameListLines(path, *lines);
        EXPECT_EQ(ReadWholeFile(path), std::string(c.bytes)) << c.name;
    }
    // An empty list has nothing to save, even for All.
    EXPECT_FALSE(SegmentFramesToSave(StringList(), 0, FrameSaveKind::All).has_value());
}

TEST(SegmentFrameDrawings, DrawingsBecomeFrameTextsAndMissingOnesEmptyFrames) {
    test::TempFolder folder;
    // Two objects become one flat text. The last point of each object is marked by 128 added to
    // its final field: 1 becomes 129 and 0 becomes 128.
    TDrawing d(2);
    d[0] = {TPointRecord{10, 20, 0, 3, 0, 0}, TPointRecord{30, 40, 1, 4, 0, 1}};
    d[1] = {TPointRecord{5, 6, 0, 2, 0, 0}};
    WriteDrawingFile(folder.Folder() + "Star", d, 1);
    // The explicit length is needed because the data contains a zero byte, which would end a
    // string built from the literal alone.
    folder.Write("elsewhere/Other", std::string("\x01\x02\x00\x03\x80", 5));

    // The result has one text per name in the same order, so a drawing that cannot be read leaves
    // an empty text and does not shift the ones after it.
    const std::vector<std::string> texts =
        DrawingFrameTexts(folder.Folder() + "", {"Star", "gone", "../elsewhere/Other", "star"});
    ASSERT_EQ(texts.size(), size_t(4));
    EXPECT_EQ(texts[0], "10,20,0,3,0,0|30,40,1,4,0,129|5,6,0,2,0,128|");
    EXPECT_EQ(texts[1], "");  // missing
    EXPECT_EQ(texts[2], "");  // outside the folder
    EXPECT_EQ(texts[3], texts[0]);  // found ignoring letter case
}

}  // namespace
}  // namespace vantoro
