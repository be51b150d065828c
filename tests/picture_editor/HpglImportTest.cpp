/*
 * Feeds HPGL plotter text to the parser and compares the drawing objects it builds with expected
 * screen coordinates. Parse turns a string into lines and options, and Shape flattens the result
 * into one string, so a table row can state a whole drawing. The tests for failing input start
 * from a filled vector, because only then does an empty one show that old objects were cleared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture_editor/HpglImport.h"
#include "platform/Errors.h"
#include "platform/StringList.h"

using namespace vantoro;

namespace {

// The objects as "x,y[b]" points, objects separated by " | ", with the total point count.
std::string Shape(const std::vector<TDrawObject>& objects) {
    std::string out;
    for (const TDrawObject& object : objects) {
        if (!out.empty()) out += " | ";
        for (size_t i = 0; i < object.size(); ++i) {
            if (i) out += ' ';
            out += std::to_string(object[i].X) + "," + std::to_string(object[i].Y) + (object[i].Blank ? "b" : "");
        }
    }
    return out;
}

// LT opens an object and the next LT or SP0 closes it, giving one object of three points and one
// of two. PU999 999 comes after SP0 and must leave no point.
const std::string kTwoObjects =
    "IN;\r\nIP0 0 4000 4000;\r\nLT;\r\nPU0 0;\r\nPD100 0;\r\nPD100 100;\r\nLT;\r\n"
    "PU200 200;\r\nPD300 200;\r\nSP0;\r\nPU999 999;\r\n";

// The second option is 20 minus the size factor, and sizes are divided by one more than that:
// factor 20 divides by 1, factor 10 by 11.
std::vector<TDrawObject> Parse(const std::string& text, int thinning = 5, int sizeFactor = 20) {
    std::vector<TDrawObject> objects;
    ParseHpglLines(StringList::FromText(text), {thinning, 20 - sizeFactor, 3}, objects);
    return objects;
}

}  // namespace

TEST(HpglImport, FileCases) {
    struct Case {
        const char* name;
        std::string text;
        int thinning;
        int sizeFactor;
        std::string shape;
    };
    // Y is flipped to 510 minus the scaled value. Extents of 10000 x 5000 give the unit 10000 /
    // 512, cut to 19, so x = 526 and y = 510 - 263 = 247. The fourth row also shows that sp0 in
    // small letters ends a block, while lt and pu are ignored.
    const Case cases[] = {
        {"two objects, full size", kTwoObjects, 5, 20, "0,510b 100,510 100,410 | 200,310b 300,310"},
        {"size factor 10 divides by 11", kTwoObjects, 5, 10, "0,510b 9,510 9,501 | 18,492b 27,492"},
        {"extents 10000 x 5000: unit 19, not clamped", "LT\nPU0 0;\nPD10000 5000;\nSP0;\n", 0, 20, "0,510b 526,247"},
        {"shifted so both smallest values are 0", "LT\nPU1000 2000;\nPD1100 2050;\nsp0;\n", 0, 20, "0,510b 100,460"},
        {"thinning drops a near diagonal point, keeps lines and repeats", "LT\nPU0 0;\nPD3 3;\nPD4 0;\nPD4 0;\nPD7 3;\nPD100 100;\nSP0;\n",
         5, 20, "0,510b 4,510 4,510 100,410"},
        {"thinning 0 keeps everything", "LT\nPU0 0;\nPD1 1;\nPD100 100;\nSP0;\n", 0, 20, "0,510b 1,509 100,410"},
        {"lower-case codes are ignored, trimmed lines count", "lt\nLT\n  PU0 0;  \npu5 5;\n\tPD50 0;\nSP0;\n", 0, 20, "0,510b 50,510"},
        {"no end line after the last LT: those lines are not read", "LT\nPU0 0;\nPD10 0;\nLT\nPU50 50;\n", 0, 20, "0,510b 10,510"},
        {"an LT block without points gives no object", "LT\nLT\nPU0 0;\nPD10 0;\nSP0;\n", 0, 20, "0,510b 10,510"},
        {"no LT line: nothing", "IN;\nPU0 0;\nPD10 10;\nSP0;\n", 0, 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TDrawObject> objects = Parse(c.text, c.thinning, c.sizeFactor);
        EXPECT_EQ(Shape(objects), c.shape);
        for (const TDrawObject& object : objects)
            for (const TPointRecord& p : object) {
                // The 3 is the colour Parse passes in its options.
                EXPECT_EQ(p.Color, 3);
                EXPECT_EQ(p.Kind, 0);
                EXPECT_EQ(p.State, 0);
            }
    }
}

// The x extent 4294967295 / 512 is cut to a unit of 8388607. Dividing by it gives x = 512, and the
// y extent 2147483648 gives 256, so y = 510 - 256 = 254.
TEST(HpglImport, ExtremeCoordinatesUseSixtyFourBitArithmetic) {
    // The extents overflow 32 bits; the scale still keeps the larger one within the canvas.
    const auto objects = Parse("LT\nPU-2147483648 -2147483648;\nPD2147483647 0;\nSP0;\n", 0, 20);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(Shape(objects), "0,510b 512,254");
}

// A complete block precedes the bad line, so an object read before the error must be dropped too.
TEST(HpglImport, BadPointLinesRaiseAndLeaveNoObject) {
    for (const char* bad : {"PU100,200;", "PU;", "PD1 x;", "PD 1 2;"}) {
        SCOPED_TRACE(bad);
        std::vector<TDrawObject> objects = Parse(kTwoObjects);
        ASSERT_FALSE(objects.empty());
        const std::string text = std::string("LT\nPU0 0;\nPD5 5;\nLT\n") + bad + "\nSP0;\n";
        EXPECT_THROW(ParseHpglLines(StringList::FromText(text), {}, objects), ConvertError);
        EXPECT_TRUE(objects.empty()) << "neither the earlier parse nor raw points stay";
    }
}

TEST(HpglImport, AFileWithoutLtLineOrThatCannotBeReadEmptiesTheObjects) {
    std::vector<TDrawObject> objects = Parse(kTwoObjects);
    ParseHpglLines(StringList::FromText("IN;\nPU0 0;\n"), {}, objects);
    EXPECT_TRUE(objects.empty());

    objects = Parse(kTwoObjects);
    EXPECT_THROW(ParseHpglFile("/nonexistent/folder/a.plt", {}, objects), FileOpenError);
    EXPECT_TRUE(objects.empty());
}
