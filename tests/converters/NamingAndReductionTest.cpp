// Names the Converter forms and its renames, and the ILD to ilf dialog's point
// reduction and pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "converters/Naming.h"
#include "converters/PointReduction.h"
#include "platform/FileIO.h"

namespace vantoro {
namespace {

namespace fs = std::filesystem;

TEST(ConverterNaming, NumberedDrawings) {
    EXPECT_EQ(NumberedDrawingName("laser_Frames_", 1), "laser_Frames_00001.ddr");
    EXPECT_EQ(NumberedDrawingName("laser_Frames_", 12), "laser_Frames_00012.ddr");
    // The number is padded with zeros to at least five digits and never cut: 12 becomes 00012,
    // while 123456 keeps its six digits.
    EXPECT_EQ(NumberedDrawingName("p_", 123456), "p_123456.ddr");
}

// Gives each test a fresh temporary folder in which "a.ild" holds "A" and "b.ild" holds "B".
// One-letter contents that differ show at once whether a rename overwrote the wrong file.
class RenameTest : public ::testing::Test {
protected:
    RenameTest() {
        std::string pattern = (fs::temp_directory_path() / "vantoro-rename-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        WriteFileAtomic(Path("a.ild"), "A");
        WriteFileAtomic(Path("b.ild"), "B");
    }
    ~RenameTest() override { fs::remove_all(folder_); }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    std::string folder_;
};

TEST_F(RenameTest, NeverReplacesAnotherFile) {
    // The rows run in order on one folder. Only the last one changes it, so it must stay last: the
    // rows before it expect "a.ild" to be there still. That last row changes nothing but letter
    // case, and so relies on a file system that tells "a.ild" from "A.ild".
    const struct {
        const char* from;
        const char* to;
        RenameResult result;
        const char* aHolds;  // what "a.ild" then holds ("" when it is gone)
    } cases[] = {
        {"a.ild", "a.ild", RenameResult::Unchanged, "A"},
        {"a.ild", "b.ild", RenameResult::Exists, "A"},
        {"a.ild", "../a.ild", RenameResult::BadName, "A"},
        {"a.ild", "sub/a.ild", RenameResult::BadName, "A"},
        {"a.ild", "", RenameResult::BadName, "A"},
        {"none.ild", "c.ild", RenameResult::Failed, "A"},
        {"a.ild", "A.ild", RenameResult::Renamed, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenameLibraryFile(folder_, c.from, c.to), c.result) << c.to;
        EXPECT_EQ(TryReadWholeFile(Path("a.ild")).value_or(""), c.aHolds) << c.to;
        EXPECT_EQ(ReadWholeFile(Path("b.ild")), "B") << c.to;
    }
    EXPECT_EQ(ReadWholeFile(Path("A.ild")), "A");
}

// ---- Point reduction ----

TPointRecord P(int32_t x, int32_t y, uint8_t blank = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Color = 4;
    p.Kind = 2;
    p.Blank = blank;
    p.State = 1;
    return p;
}

// Only X is compared, so points that share an X cannot be told apart in the result.
std::vector<int32_t> Xs(const TDrawObject& object) {
    std::vector<int32_t> xs;
    for (const TPointRecord& p : object) xs.push_back(p.X);
    return xs;
}

// The first point stays. A later one stays when its squared distance from the point just before it
// in the source, kept or dropped, is above the squared limit: (3,4) gives 25, which passes limit 4
// (16) but not limit 5 (25). In the far case the difference is 4,000,000,000, too big for int32_t,
// and its square of 1.6e19 is too big even for a signed 64-bit integer.
TEST(PointReduction, KeepsPointsFartherThanTheDistanceFromTheirSourcePredecessor) {
    const TDrawObject everyTwo = {P(0, 0), P(2, 0), P(4, 0), P(6, 0)};
    const struct {
        const char* name;
        TDrawObject object;
        int distance;
        std::vector<int32_t> xs;
    } cases[] = {
        {"strict: 4 is not above 4", everyTwo, 2, {0}},
        {"distance 1 keeps all", everyTwo, 1, {0, 2, 4, 6}},
        {"distance 0 drops exact repeats only", {P(0, 0), P(0, 0), P(1, 0), P(1, 0)}, 0, {0, 1}},
        {"source predecessor: a dense run collapses", {P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(4, 0), P(5, 0)}, 1, {0}},
        {"gap then dense", {P(0, 0), P(100, 0), P(101, 0), P(102, 0)}, 5, {0, 100}},
        {"diagonal, squares compared", {P(0, 0), P(3, 4), P(6, 8)}, 4, {0, 3, 6}},
        {"diagonal at the limit", {P(0, 0), P(3, 4), P(6, 8)}, 5, {0}},
        {"blanked points follow the rule", {P(0, 0), P(1, 0, 1), P(50, 0, 1)}, 3, {0, 50}},
        {"the last point too", {P(0, 0), P(50, 0), P(51, 0)}, 3, {0, 50}},
        {"an empty object", {}, 3, {}},
        {"far coordinates do not overflow", {P(-2000000000, 0), P(2000000000, 0)}, 300, {-2000000000, 2000000000}},
    };
    for (const auto& c : cases) {
        const TDrawObject reduced = ReduceObject(c.object, c.distance);
        EXPECT_EQ(Xs(reduced), c.xs) << c.name;
        for (const TPointRecord& p : reduced) {
            EXPECT_EQ(p.State, 0) << c.name;
            EXPECT_EQ(p.Color, 4);
            EXPECT_EQ(p.Kind, 2);
        }
    }
}

TEST(PointReduction, FramesKeepTheirObjectsAndReductionsDoNotAccumulate) {
    const TDrawing frame = {{P(0, 0), P(3, 0), P(9, 0), P(30, 0)}, {}, {P(5, 5), P(5, 6)}};
    // In the first object 3 is dropped, yet 9 is still measured from it: 6 is above 5, so 9 stays.
    const TDrawing reduced = ReduceFrame(frame, 5);
    ASSERT_EQ(reduced.size(), 3u);
    EXPECT_EQ(Xs(reduced[0]), (std::vector<int32_t>{0, 9, 30}));
    EXPECT_TRUE(reduced[1].empty());
    // Both points have X 5, so the count is checked instead of Xs.
    EXPECT_EQ(reduced[2].size(), 1u);
    // Reductions start from the source: 20 then 5 is 5.
    EXPECT_EQ(ReduceFrame(frame, 5), reduced);
    // Distance 0 equals a plain copy here because no point of this frame repeats its predecessor.
    EXPECT_EQ(ReduceFrame(frame, 0), CopyFrame(frame));
    for (const TDrawObject& object : CopyFrame(frame))
        for (const TPointRecord& p : object) EXPECT_EQ(p.State, 0);
}

// Pages count from 0 and hold 20 frames, so 40 frames end on page 1 and 45 on page 2. No frames
// still gives page 0.
TEST(IlfPages, LastPageAndClamp) {
    const struct {
        size_t frames;
        int lastPage;
    } cases[] = {{0, 0}, {1, 0}, {20, 0}, {21, 1}, {40, 1}, {45, 2}, {60, 2}, {61, 3}};
    for (const auto& c : cases) EXPECT_EQ(IlfLastPage(c.frames), c.lastPage) << c.frames;
    EXPECT_EQ(ClampIlfPage(5, 2), 2);
    EXPECT_EQ(ClampIlfPage(1, 2), 1);
    EXPECT_EQ(ClampIlfPage(-1, 2), 0);
    // The lower bound wins when the last page is negative.
    EXPECT_EQ(ClampIlfPage(3, -1), 0);
}

}  // namespace
}  // namespace vantoro
