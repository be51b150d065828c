/*
 * Checks the text format that holds a list of frames: a tag line, then for each frame a name line
 * and a line with its point string. Reading goes by line position alone, splits the text into
 * lines first and hands every second line to the point string reader. Errors leave the frames read
 * so far in the caller's list, except that a file that cannot be opened leaves it empty. Writing
 * is compared byte for byte and then read back.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/textformats/FrameListFile.h"
#include "core/textformats/PointString.h"
#include "platform/Errors.h"

using namespace vantoro;
using vantoro::test::TempFolder;

namespace {

// The point count of each frame, and the object count in brackets.
std::string Shape(const TFrameList& frames) {
    // Three points in two objects give "3[2] ", and a frame without objects "0[0] ". Each entry
    // ends with a space, the last one too.
    std::string s;
    for (const auto& f : frames) {
        size_t points = 0;
        for (const auto& o : f) points += o.size();
        s += std::to_string(points) + "[" + std::to_string(f.size()) + "] ";
    }
    return s;
}

// Status 128 ends the first object after one point, and 129 ends the second after two, so the
// shape is 3[2]. In the next string only the last point ends an object, which gives 3[1].
const std::string kFrameA = "10,20,2,5,0,128|30,40,0,5,0,1|50,60,0,5,0,129|";
const std::string kFrameB = "1,1,0,1,0,0|2,2,0,1,0,0|3,3,0,1,0,128|";

}  // namespace

TEST(FrameListFile, TakesFramesByPositionFromTheLines) {
    struct Case {
        const char* name;
        std::string text;
        std::string shape;
    };
    const Case cases[] = {
        {"five lines give two frames",
         "[DrawingList]\r\nDrawingName=0\r\n" + kFrameA + "\r\nDrawingName=1\r\n" + kFrameB + "\r\n",
         "3[2] 3[1] "},
        {"an empty point line is a frame without objects",
         "[DrawingList]\r\nDrawingName=0\r\n\r\nDrawingName=1\r\n" + kFrameB, "0[0] 3[1] "},
        {"names and line 0 are not looked at; LF and CR line ends",
         "whatever\nnot a name\n" + kFrameB + "\rDrawingName=x\r" + kFrameA, "3[1] 3[2] "},
        {"only the tag", "[DrawingList]\r\n", ""},
        {"an empty file", "", ""},
    };
    for (const auto& c : cases) {
        TFrameList frames(4);  // replaced, not appended to
        ReadFrameListLines(StringList::FromText(c.text), frames);
        EXPECT_EQ(Shape(frames), c.shape) << c.name;
    }
    TFrameList frames;
    ReadFrameListLines(StringList::FromText("[DrawingList]\r\nDrawingName=0\r\n" + kFrameA), frames);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], PointStringToDrawing(kFrameA));
}

TEST(FrameListFile, EvenLineCountRaisesListIndexErrorAfterAppendingTheLastFrame) {
    TFrameList frames;
    try {
        ReadFrameListLines(StringList::FromText("[DrawingList]\r\nDrawingName=0\r\n" + kFrameA +
                                                "\r\nDrawingName=1\r\n"),
                           frames);
        FAIL() << "no error";
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (4)");
    }
    // The empty second frame is there because it is appended before its point line is fetched.
    EXPECT_EQ(Shape(frames), "3[2] 0[0] ");
}

TEST(FrameListFile, ConversionErrorKeepsTheFramesBefore) {
    TFrameList frames;
    EXPECT_THROW(ReadFrameListLines(StringList::FromText("[DrawingList]\nDrawingName=0\n" + kFrameB +
                                                         "\nDrawingName=1\n1,2,0,3,0,128|1,q,0,0,0,0|\n"
                                                         "DrawingName=2\n" + kFrameA),
                                    frames),
                 ConvertError);
    // The second frame keeps the point before the bad Y field "q", and the third frame is not
    // reached.
    EXPECT_EQ(Shape(frames), "3[1] 1[1] ");
}

TEST(FrameListFile, ReadsFilesFindingNamesIgnoringCaseAndEmptiesTheListWhenMissing) {
    TempFolder tmp;
    const std::string path = tmp.Write("Frames/Show.ILF", "[DrawingList]\r\nDrawingName=0\r\n" + kFrameA + "\r\n");

    TFrameList frames;
    ReadFrameListFile(path, frames);
    EXPECT_EQ(Shape(frames), "3[2] ");

    // Only the case of the name differs from the file written above. The same shape again also
    // shows that the list was replaced, not added to.
    ReadFrameListFile(tmp.Folder() + "Frames/show.ilf", frames);
    EXPECT_EQ(Shape(frames), "3[2] ");

    // A name whose exact spelling holds a backslash is read as it stands.
    tmp.Write("Frames/a\\b.ilf", "[DrawingList]\r\nDrawingName=0\r\n" + kFrameB + "\r\n");
    ReadFrameListFile(tmp.Folder() + "Frames/a\\b.ilf", frames);
    EXPECT_EQ(Shape(frames), "3[1] ");

    try {
        ReadFrameListFile(tmp.Folder() + "Frames/none.ilf", frames);
        FAIL() << "no error";
    } catch (const FileOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot open file \""), std::string::npos);
    }
    // The list held a frame before the failed call, so it must have been emptied even though the
    // call threw.
    EXPECT_TRUE(frames.empty());
}

TEST(FrameListFile, WriterOutputIsByteExactAndReadsBack) {
    TFrameList frames(3);
    // The fields are X, Y, Kind, Color, State, Blank. frames[1] stays empty on purpose and is
    // written as a name followed by an empty line.
    frames[0] = {{{10, 20, 2, 5, 0, 0}, {30, 40, 0, 5, 0, 1}, {50, 60, 0, 200, 0, 0}}};
    frames[2] = {{}, {{7, 8, 3, 1, 0, 1}}, {{1, 2, 0, 3, 0, 0}, {3, 4, 0, 3, 0, 0}}};
    // The last number is 1 for a blanked point, plus 128 on the last point of an object: the
    // single blanked point 7,8 gets 129.
    const std::string expected =
        "[DrawingList]\r\n"
        "DrawingName=0\r\n10,20,2,5,0,0|30,40,0,5,0,1|50,60,0,200,0,128|\r\n"
        "DrawingName=1\r\n\r\n"
        "DrawingName=2\r\n7,8,3,1,0,129|1,2,0,3,0,0|3,4,0,3,0,128|\r\n";
    EXPECT_EQ(FrameListText(frames), expected);
    EXPECT_EQ(FrameListText({}), "[DrawingList]\r\n");

    TempFolder tmp;
    const std::string path = tmp.Folder() + "list.ilf";
    WriteFrameListFile(path, frames);
    TFrameList back;
    ReadFrameListFile(path, back);
    // Removed before comparing, because the writer puts out nothing for it and the reader cannot
    // know it was there.
    frames[2].erase(frames[2].begin());  // an object without points leaves no trace
    EXPECT_EQ(back, frames);
    EXPECT_THROW(WriteFrameListFile(tmp.Folder() + "missing/list.ilf", frames), FileWriteError);
}
