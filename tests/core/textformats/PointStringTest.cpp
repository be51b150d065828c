/*
 * Checks the conversion between drawings and their one-line text, where each point is a group of
 * comma-separated fields closed by a bar and its status tells whether it is blanked and whether it
 * ends the object. Reading appends to the drawing it is given and keeps what it has when a field
 * is bad. Options scale the coordinates and choose the State, since the State in the text is
 * ignored. The last test joins both directions with random drawings and allows for just that loss.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/textformats/PointString.h"
#include "platform/Errors.h"

using namespace vantoro;

namespace {

// Takes blank before state, while the record itself holds State before Blank; the two must stay
// crossed over here.
TPointRecord P(int32_t x, int32_t y, int32_t kind, uint8_t color, uint8_t blank = 0,
               uint8_t state = 0) {
    return TPointRecord{x, y, kind, color, state, blank};
}

// Writes a drawing as text such as "[(10,20,2,5,s0,b0)]", one pair of brackets per object, so a
// failed comparison shows the points. to_string prints the byte fields as numbers, not as
// characters.
std::string Describe(const TDrawing& d) {
    std::string s;
    for (const auto& o : d) {
        s += "[";
        for (const auto& p : o)
            s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
                 std::to_string(p.Kind) + "," + std::to_string(p.Color) + ",s" +
                 std::to_string(p.State) + ",b" + std::to_string(p.Blank) + ")";
        s += "]";
    }
    return s;
}

}  // namespace

TEST(PointStringRead, ReadsObjectsPointsAndStatusesByTheRules) {
    struct Case {
        const char* name;
        std::string text;
        TDrawing expected;
    };
    // The status works by exact text: "1" blanks, "128" ends the object, "129" does both, and
    // anything else, such as "0128" or "129 ", is a plain point that leaves the object open. A
    // point counts only once its bar is reached, so text after the last bar is dropped without
    // being checked. Colour keeps one byte: 260 - 256 = 4, and -1 becomes 255.
    const Case cases[] = {
        {"two objects of the documented example",
         "10,20,2,5,0,128|30,40,0,5,0,1|50,60,0,5,0,129|",
         {{P(10, 20, 2, 5)}, {P(30, 40, 0, 5, 1), P(50, 60, 0, 5, 1)}}},
        {"empty text is an empty frame", "", {}},
        {"text without a bar gives no points", "10,20,2,5,0,128", {}},
        {"garbage without a bar is ignored, not an error", "x,y,z", {}},
        {"text after the last bar is ignored",
         "10,20,2,5,0,128|30,40,0,5,0,128",
         {{P(10, 20, 2, 5)}}},
        {"garbage after the last bar is ignored", "1,2,0,3,0,128|x,,", {{P(1, 2, 0, 3)}}},
        {"the State field is never read", "1,2,3,4,9,128|5,6,7,8,abc,128|",
         {{P(1, 2, 3, 4)}, {P(5, 6, 7, 8)}}},
        {"four commas: the fifth field is the status, blanked, object open",
         "1,2,0,3,1|4,5,0,6,0,128|",
         {{P(1, 2, 0, 3, 1), P(4, 5, 0, 6)}}},
        {"four commas with 129 closes the object", "1,2,0,3,129|4,5,0,6,0,0|",
         {{P(1, 2, 0, 3, 1)}, {P(4, 5, 0, 6)}}},
        {"statuses 128, 1, 128 give one point then a blanked move and a point",
         "1,1,0,1,0,128|2,2,0,1,0,1|3,3,0,1,0,128|",
         {{P(1, 1, 0, 1)}, {P(2, 2, 0, 1, 1), P(3, 3, 0, 1)}}},
        {"statuses are compared exactly", "1,1,0,1,0,0128|2,2,0,1,0,129 |3,3,0,1,0, 1|4,4,0,1,0,01|",
         {{P(1, 1, 0, 1), P(2, 2, 0, 1), P(3, 3, 0, 1), P(4, 4, 0, 1)}}},
        {"extra commas stay in the status", "1,1,0,1,0,128,5|2,2,0,1,0,128|",
         {{P(1, 1, 0, 1), P(2, 2, 0, 1)}}},
        {"an empty status is a plain point", "1,1,0,1,0,|2,2,0,1,|", {{P(1, 1, 0, 1), P(2, 2, 0, 1)}}},
        {"an object left open at the end still counts", "7,8,2,9,0,0|", {{P(7, 8, 2, 9)}}},
        {"colour keeps its low 8 bits", "1,1,0,260,0,128|1,1,0,-1,0,128|",
         {{P(1, 1, 0, 4)}, {P(1, 1, 0, 255)}}},
        {"signs, leading zeros and the 32-bit limits are integers",
         "-5,+7,007,0,0,0|2147483647,-2147483648,0000000000012,-0,0,128|",
         {{P(-5, 7, 7, 0), P(2147483647, INT32_MIN, 12, 0)}}},
    };
    for (const auto& c : cases) {
        // A fresh drawing for each case, as the reader appends.
        TDrawing d;
        ReadPointString(c.text, d);
        EXPECT_EQ(Describe(d), Describe(c.expected)) << c.name;
    }
}

TEST(PointStringRead, FieldThatIsNoIntegerRaisesConvertErrorAndKeepsWhatWasRead) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
        TDrawing kept;
    };
    // The point with the bad field is left out whole, while points before it stay, even in an
    // object not yet ended. A field that is lacking is converted as empty text, so "1,2,3|" and
    // "|" both complain about ''. Blanks and fractions are refused, not trimmed or rounded.
    const Case cases[] = {
        {"a letter in X after a complete object", "1,2,0,3,0,128|x,2,0,3,0,128|",
         "'x' is not a valid integer value", {{P(1, 2, 0, 3)}}},
        {"the open object keeps its points", "1,2,0,3,0,0|4,y,0,0,0,0|",
         "'y' is not a valid integer value", {{P(1, 2, 0, 3)}}},
        {"fewer than four commas make an empty field", "1,2,0,3,0,128|1,2,3|",
         "'' is not a valid integer value", {{P(1, 2, 0, 3)}}},
        {"a point text without commas", "5|", "'' is not a valid integer value", {}},
        {"an empty point text", "|", "'' is not a valid integer value", {}},
        {"blanks are not allowed", "1, 2,0,3,0,0|", "' 2' is not a valid integer value", {}},
        {"a fraction", "1,2,0,3.5,0,0|", "'3.5' is not a valid integer value", {}},
        {"beyond 32 bits", "2147483648,0,0,0,0,0|", "'2147483648' is not a valid integer value", {}},
        {"a sign alone", "-,0,0,0,0,0|", "'-' is not a valid integer value", {}},
        {"the Color field is converted too", "1,2,3,c,0,0|", "'c' is not a valid integer value", {}},
    };
    for (const auto& c : cases) {
        TDrawing d;
        try {
            ReadPointString(c.text, d);
            // ADD_FAILURE lets the remaining cases run; FAIL would leave the test here.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(Describe(d), Describe(c.kept)) << c.name;
    }
}

TEST(PointStringRead, OptionsScaleCoordinatesAndChooseTheState) {
    // The State field is 7 everywhere, a value that must not turn up in any result below.
    const std::string text = "10,20,2,5,7,128|30,40,0,6,7,1|50,60,0,6,7,129|";
    PointStringOptions canvas;
    canvas.Scale = 2;
    // Only X and Y are doubled; Kind and Color stay, and State is 0 because no rule was chosen.
    EXPECT_EQ(Describe(PointStringToDrawing(text, canvas)),
              Describe({{P(20, 40, 2, 5)}, {P(60, 80, 0, 6, 1), P(100, 120, 0, 6, 1)}}));

    PointStringOptions play;
    play.State = PointStateRule::CopyColor;
    // With CopyColor each State equals the point's Color, 5 or 6.
    EXPECT_EQ(Describe(PointStringToDrawing(text, play)),
              Describe({{P(10, 20, 2, 5, 0, 5)}, {P(30, 40, 0, 6, 1, 6), P(50, 60, 0, 6, 1, 6)}}));

    // A huge coordinate scaled wraps instead of overflowing.
    EXPECT_EQ(PointStringToDrawing("2147483647,0,0,0,0,0|", canvas)[0][0].X, -2);
}

TEST(PointStringRead, AppendsAfterObjectsAlreadyInTheDrawing) {
    TDrawing d{{P(1, 1, 0, 1)}};  // an object that was never closed by a status
    // The reader starts an object of its own, so the new point does not join the one already
    // there.
    ReadPointString("2,2,0,1,0,0|", d);
    EXPECT_EQ(Describe(d), Describe({{P(1, 1, 0, 1)}, {P(2, 2, 0, 1)}}));
}

TEST(PointStringWrite, WritesSixFieldsPerPointWithTheObjectStatuses) {
    struct Case {
        const char* name;
        TDrawing drawing;
        int32_t divisor;
        std::string text;
    };
    // The status is worked out from Blank and the place in the object, not from State. Blank 2 is
    // written as 1, and on an object's last point 128 is added, so Blank 255 there gives 129. The
    // divisor applies to X and Y only and cuts toward zero: 511 / 2 gives 255, -3 / 2 gives -1 and
    // -1 / 2 gives 0, while Kind 2 stays 2.
    const Case cases[] = {
        {"the documented example",
         {{P(10, 20, 2, 5)}, {P(30, 40, 0, 5, 1), P(50, 60, 0, 5, 1)}},
         1,
         "10,20,2,5,0,128|30,40,0,5,0,1|50,60,0,5,0,129|"},
        {"an empty drawing", {}, 1, ""},
        {"objects without points write nothing", {{}, {P(1, 2, 3, 4)}, {}}, 1, "1,2,3,4,0,128|"},
        {"State is written as held, any non-zero Blank blanks",
         {{P(1, 2, 0, 200, 2, 1), P(3, 4, -7, 255, 0, 2)}},
         1,
         "1,2,0,200,1,1|3,4,-7,255,2,128|"},
        {"the canvas halves toward zero",
         {{P(511, 3, 2, 1), P(-3, -1, 0, 1, 1)}},
         2,
         "255,1,2,1,0,0|-1,0,0,1,0,129|"},
        {"extreme values", {{P(INT32_MIN, INT32_MAX, INT32_MIN, 255, 1, 255)}}, 1,
         "-2147483648,2147483647,-2147483648,255,255,129|"},
    };
    for (const auto& c : cases) EXPECT_EQ(WritePointString(c.drawing, c.divisor), c.text) << c.name;

    std::string out = "prefix";
    // The text is added behind what the string already holds.
    AppendPointString(out, {{P(1, 2, 3, 4)}});
    EXPECT_EQ(out, "prefix1,2,3,4,0,128|");
}

TEST(PointString, WrittenDrawingsReadBackExceptTheirState) {
    // A fixed seed, so a failing round comes back on the next run of the same build.
    std::mt19937 rng(7);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 200; ++round) {
        TDrawing d(static_cast<size_t>(any(0, 6)));
        for (auto& o : d) {
            // At least one point per object, because an empty one is not written and the drawings
            // would differ after reading.
            o.resize(static_cast<size_t>(any(1, 30)));
            for (auto& p : o) {
                // About one point in ten uses nearly the whole 32-bit range, the others small
                // numbers. INT32_MAX can be negated without overflow, INT32_MIN could not.
                const int wide = any(0, 9) == 0 ? INT32_MAX : 255;
                // Blank is kept to 0 or 1, as the text cannot carry another value: 2 would come
                // back as 1.
                p = P(any(-wide, wide), any(-wide, wide), any(-wide, wide),
                      static_cast<uint8_t>(any(0, 255)), static_cast<uint8_t>(any(0, 1)),
                      static_cast<uint8_t>(any(0, 255)));
            }
        }
        TDrawing expected = d;
        for (auto& o : expected)
            for (auto& p : o) p.State = 0;
        EXPECT_EQ(PointStringToDrawing(WritePointString(d)), expected) << WritePointString(d);

        // The canvas pair: doubled on reading, halved on writing.
        PointStringOptions canvas;
        canvas.Scale = 2;
        for (auto& o : d)
            for (auto& p : o) {
                // Keeps the doubled value within 32 bits: at most 29999 * 2 = 59998. A wrapped
                // coordinate would not halve back to itself.
                p.X = p.X % 30000;
                p.Y = p.Y % 30000;
            }
        const std::string text = WritePointString(d);
        // The right side is read and written once more instead of using text directly, because
        // text still holds the random State values, which reading sets to 0 on both sides.
        EXPECT_EQ(WritePointString(PointStringToDrawing(text, canvas), 2), WritePointString(PointStringToDrawing(text)));
    }
}
