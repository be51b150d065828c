/*
 * Checks how segment text becomes TSectionRecord rows and how their times add up. Single rows go
 * through ParseSectionRow, whole texts through ReadSectionLines and SectionTotalTimeOfLines, and a
 * file in a TempFolder through ReadSectionFile and SectionTotalTime. Rows come from the lines
 * before "[DrawingList]"; the Num of a row is then looked up as a "DrawingName=" key, and the line
 * after that key is its picture. Expected pictures are built with PointStringToDrawing, so they
 * are only as right as that parser.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/textformats/PointString.h"
#include "core/textformats/SectionFile.h"
#include "platform/Errors.h"

using namespace vantoro;
using vantoro::test::TempFolder;

namespace {

// Leaves the picture out, so tests that care about FrameDrawing compare it separately.
std::string Fields(const TSectionRecord& r) {
    return "Num=" + r.Num + " Time=" + std::to_string(r.Time) + " Effect=" + r.EffectName +
           " Color=" + std::to_string(r.Color);
}

const std::string kFrame1 = "10,20,2,5,0,128|30,40,0,5,0,1|50,60,0,5,0,129|";
const std::string kFrame3 = "1,1,0,1,0,0|2,2,0,1,0,128|";

// A segment as the editor writes it: rows for frames 1, 3, a frame with no entry and none.
const std::string kSegment =
    "[SectionContent]\r\n"
    "1|20|null|257|\r\n"
    "3|30|wave|4|\r\n"
    "7||null|0|\r\n"
    "|5|null|258|\r\n"
    "[DrawingList]\r\n"
    "DrawingName=0\r\n"
    "\r\n"
    "DrawingName=1\r\n" +
    kFrame1 +
    "\r\n"
    "DrawingName=3\r\n" +
    kFrame3 +
    "\r\n"
    "[EffectList]\r\n"
    "EffectName=wave\r\n"
    "ro:1:2:3\r\n";

}  // namespace

TEST(SectionRow, SplitsFourFieldsAtBars) {
    struct Case {
        std::string row;
        std::string fields;
    };
    // A field ends at the next bar, but when no bar is left the whole remaining text is the field
    // and is not used up. So "1|2|3" gives Num=1 and Time=2, then "3" for both Effect and Color,
    // and "5" fills all four. Text after the fourth bar is ignored.
    const Case cases[] = {
        {"3|20|null|257|", "Num=3 Time=20 Effect=null Color=257"},
        {"3||x|", "Num=3 Time=0 Effect=x Color=0"},
        {"5", "Num=5 Time=5 Effect=5 Color=5"},
        {"1|2|3", "Num=1 Time=2 Effect=3 Color=3"},
        {"|", "Num= Time=0 Effect= Color=0"},
        {"", "Num= Time=0 Effect= Color=0"},
        {"12|-4|Fade In|260|extra|", "Num=12 Time=-4 Effect=Fade In Color=260"},
    };
    for (const auto& c : cases) {
        TSectionRecord r;
        // Starting from 99 shows that an empty number field writes 0 instead of leaving the old
        // value.
        r.Time = r.Color = 99;
        ParseSectionRow(c.row, r);
        EXPECT_EQ(Fields(r), c.fields) << c.row;
    }
    // Num stays text, so "abc" fails only when the same text is taken again as a number. A leading
    // blank is an error too.
    const std::pair<std::string, const char*> errors[] = {
        {"1|x|null|0|", "'x' is not a valid integer value"},
        {"1|2|null|c|", "'c' is not a valid integer value"},
        {"1| 2|null|0|", "' 2' is not a valid integer value"},
        {"abc", "'abc' is not a valid integer value"},
    };
    for (const auto& [row, message] : errors) {
        TSectionRecord r;
        try {
            ParseSectionRow(row, r);
            ADD_FAILURE() << row << ": no error";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), message) << row;
        }
    }
}

TEST(SectionFile, ReadsRowsWithTheirPicturesFromTheKeyedEntries) {
    std::vector<TSectionRecord> rows(3);  // replaced, not appended to
    ReadSectionLines(StringList::FromText(kSegment), rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Fields(rows[0]), "Num=1 Time=20 Effect=null Color=257");
    EXPECT_EQ(*rows[0].FrameDrawing, PointStringToDrawing(kFrame1));
    EXPECT_EQ(Fields(rows[1]), "Num=3 Time=30 Effect=wave Color=4");
    EXPECT_EQ(*rows[1].FrameDrawing, PointStringToDrawing(kFrame3));
    EXPECT_EQ(Fields(rows[2]), "Num=7 Time=0 Effect=null Color=0");
    EXPECT_TRUE(rows[2].FrameDrawing->empty());  // no entry 7
    EXPECT_EQ(Fields(rows[3]), "Num= Time=5 Effect=null Color=258");
    EXPECT_TRUE(rows[3].FrameDrawing->empty());
    // 20 + 30 + 0 + 5: the empty Time of row 7 counts as 0, and the row without a Num still adds
    // its 5.
    EXPECT_EQ(SectionTotalTimeOfLines(StringList::FromText(kSegment)), 55);
}

// Every row that names a frame holds the one copy parsed for it, however many rows there are.
TEST(SectionFile, RowsNamingOneFrameShareItsOneParsedCopy) {
    std::string text = "[SectionContent]\n";
    for (int r = 0; r < 300; ++r) text += "1|1|null|0|\n";
    text += "3|1|null|0|\n[DrawingList]\nDrawingName=0\n\nDrawingName=1\n" + kFrame1 + "\nDrawingName=3\n" + kFrame3 +
            "\n";
    std::vector<TSectionRecord> rows;
    ReadSectionLines(StringList::FromText(text), rows);
    ASSERT_EQ(rows.size(), 301u);
    EXPECT_EQ(*rows[0].FrameDrawing, PointStringToDrawing(kFrame1));
    // Addresses are compared, since equal pictures parsed separately would pass a comparison by
    // value.
    for (size_t r = 1; r < 300; ++r) ASSERT_EQ(&*rows[r].FrameDrawing, &*rows[0].FrameDrawing) << r;
    // Exactly the 300 rows hold the picture, so the reader keeps no handle of its own after it
    // returns.
    EXPECT_EQ(rows[0].FrameDrawing.UseCount(), 300);
    EXPECT_EQ(*rows[300].FrameDrawing, PointStringToDrawing(kFrame3));
    EXPECT_EQ(rows[300].FrameDrawing.UseCount(), 1);
}

TEST(SectionFile, FindsTagsAndKeysIgnoringCaseTakingTheFirstKey) {
    // Key 2 stands here twice with different pictures, so the result tells which entry was taken.
    const std::string text =
        "[sectioncontent]\n2|1|null|0|\n[drawinglist]\ndrawingname=2\n" + kFrame3 +
        "\nDRAWINGNAME=2\n" + kFrame1 + "\n";
    std::vector<TSectionRecord> rows;
    ReadSectionLines(StringList::FromText(text), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0].FrameDrawing, PointStringToDrawing(kFrame3));
}

TEST(SectionFile, RowWithoutEntryGetsAnEmptyPictureEvenWhenLineZeroHoldsPoints) {
    // Without its head line the first line is a row holding bars; it is never read as a picture.
    const std::string text = "1,1,0,1,0,128|\n9|1|null|0|\n[DrawingList]\nDrawingName=0\n\n";
    std::vector<TSectionRecord> rows;
    ReadSectionLines(StringList::FromText(text), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Num, "9");
    EXPECT_TRUE(rows[0].FrameDrawing->empty());
}

TEST(SectionFile, WithoutDrawingListTagThereAreNoRows) {
    // The Time "x" would raise a ConvertError if its row were parsed, so the empty result also
    // shows that no row is converted.
    const std::string text = "[SectionContent]\n1|20|null|257|\n2|x|null|257|\n";
    std::vector<TSectionRecord> rows(2);
    ReadSectionLines(StringList::FromText(text), rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(SectionTotalTimeOfLines(StringList::FromText(text)), 0);
    EXPECT_EQ(SectionTotalTimeOfLines(StringList()), 0);
}

TEST(SectionFile, ErrorsRaiseWhereTheyOccurAndKeepTheRowsBefore) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
        size_t rowsKept;
    };
    const Case cases[] = {
        {"a Time that is no integer",
         "[SectionContent]\n1|20|null|0|\n1|2x|null|0|\n[DrawingList]\nDrawingName=1\n" + kFrame3,
         "'2x' is not a valid integer value", 1},
        {"a picture field that is no integer",
         "[SectionContent]\n0|20|null|0|\n1|20|null|0|\n[DrawingList]\nDrawingName=0\n\n"
         "DrawingName=1\n1,1,0,1,0,0|z,1,0,1,0,0|",
         "'z' is not a valid integer value", 1},
        {"a key on the last line has no picture line",
         "[SectionContent]\n0|20|null|0|\n1|20|null|0|\n[DrawingList]\nDrawingName=0\n\nDrawingName=1",
         "List index out of bounds (7)", 1},
    };
    for (const auto& c : cases) {
        std::vector<TSectionRecord> rows;
        try {
            ReadSectionLines(StringList::FromText(c.text), rows);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PlatformError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(rows.size(), c.rowsKept) << c.name;
    }
}

TEST(SectionTotalTime, AddsTheSecondFieldOfEveryRow) {
    struct Case {
        std::string rows;
        int total;
    };
    // The sum stops at the ends of the 32-bit range: 2147483647 + 1 stays 2147483647, and
    // -2147483648 - 1 stays INT32_MIN.
    const Case cases[] = {
        {"1|20|null|0|\n2|30|null|0|\n3||null|0|\n", 50},
        {"", 0},
        {"1|-5|null|0|\n2|5|null|0|\n", 0},
        {"40\n", 40},                        // the whole row is every field
        {"1|7|null|not a number|\n", 7},     // only Time is converted
        {"1|2147483647|n|0|\n1|1|n|0|\n", 2147483647},
        {"1|-2147483648|n|0|\n1|-1|n|0|\n", INT32_MIN},
    };
    // The closing tag is needed here, because without "[DrawingList]" the total is 0 whatever the
    // rows hold.
    for (const auto& c : cases)
        EXPECT_EQ(SectionTotalTimeOfLines(StringList::FromText("[SectionContent]\n" + c.rows + "[DrawingList]\n")),
                  c.total)
            << c.rows;
    EXPECT_THROW(SectionTotalTimeOfLines(StringList::FromText("[SectionContent]\n1|x|n|0|\n[DrawingList]\n")),
                 ConvertError);
}

TEST(SectionFile, ReadsFilesAndRaisesOpenErrorAfterEmptyingTheRows) {
    TempFolder tmp;
    const std::string path = tmp.Write("Section/Intro.sec", kSegment);
    std::vector<TSectionRecord> rows;
    ReadSectionFile(path, rows, tmp.Folder());
    EXPECT_EQ(rows.size(), 4u);
    // The file was written as Intro.sec, so on a case-sensitive file system the reader must ignore
    // case to find it.
    ReadSectionFile(tmp.Folder() + "Section/intro.SEC", rows);
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(SectionTotalTime(path), 55);

    // rows still holds four entries here, so finding it empty afterwards shows that a failed open
    // clears it.
    EXPECT_THROW(ReadSectionFile(tmp.Folder() + "Section/none.sec", rows), FileOpenError);
    EXPECT_TRUE(rows.empty());
    EXPECT_THROW(SectionTotalTime(tmp.Folder() + "Section/none.sec"), FileOpenError);
}
