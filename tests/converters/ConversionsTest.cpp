// The Converter's conversions over small folders made by the tests: coordinate mappings,
// point filling, drawings to ILDA, merges, frame lists, numbered drawings and safe writing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "converters/Conversions.h"
#include "core/files/DrawingFile.h"
#include "core/files/DrawingToIlda.h"
#include "core/files/IldaFile.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace vantoro {
namespace {

namespace fs = std::filesystem;

// Runs the conversions on small files in a temporary directory and compares the results with
// values worked out by hand. Folder makes a new directory for each test that needs files and
// removes it with its contents at the end, so tests do not see each other's files. P, FrameOf and
// ImageOf build points and frames in memory, while WriteFrames and ReadImage take them to and from
// disk. Besides the converted data, the tests check what is left on disk when a conversion is
// refused, stopped or fails to write.
class Folder {
public:
    Folder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends
        // in them.
        std::string pattern = (fs::temp_directory_path() / "vantoro-conv-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Lists subfolders and stray files too, so a temporary file left by a failed write would show
    // up. Sorted because directory_iterator gives no fixed order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path path_;
};

// The arguments run X, Y, colour, blank, kind, which is not the field order of the frame list
// text. State is not an argument; tests that need one set it afterwards.
TPointRecord P(int32_t x, int32_t y, uint8_t color = 1, uint8_t blank = 0, int32_t kind = 0) {
    TPointRecord p;
    p.X = x;
    p.Y = y;
    p.Kind = kind;
    p.Color = color;
    p.Blank = blank;
    return p;
}

TILDAframe FrameOf(std::vector<TPointRecord> points) {
    TILDAframe frame;
    frame.Points = std::move(points);
    return frame;
}

TILDAimage ImageOf(std::vector<TILDAframe> frames) {
    TILDAimage image;
    image.IldaFrames = std::move(frames);
    return image;
}

// The fill cases use lines of constant Y, so the X values alone describe the result.
std::vector<int32_t> Xs(const TDrawObject& object) {
    std::vector<int32_t> xs;
    for (const TPointRecord& p : object) xs.push_back(p.X);
    return xs;
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function that gives back a value.
// After a failed read the caller goes on with whatever the image holds.
TILDAimage ReadImage(const std::string& path) {
    TILDAimage image;
    EXPECT_EQ(ReadIldaFile(path, image), IldaReadResult::Ok);
    return image;
}

// An ILDA file whose frames each hold `points` points, frame f's first point at X = f.
void WriteFrames(const std::string& path, int frames, int points = 1) {
    TILDAimage image;
    for (int f = 0; f < frames; ++f) {
        TILDAframe& frame = image.IldaFrames.emplace_back();
        for (int i = 0; i < points; ++i) frame.Points.push_back(P(f, i, 2));
    }
    WriteIldaFile(path, image);
}

// Each frame must have at least one point, since front() of an empty vector is undefined.
std::vector<int32_t> FirstXs(const TILDAimage& image) {
    std::vector<int32_t> xs;
    for (const TILDAframe& frame : image.IldaFrames) xs.push_back(frame.Points.front().X);
    return xs;
}

// ---- Coordinates and filling ----

TEST(ConverterMapping, IldaPointsLandOnTheDrawingGridAndBack) {
    // The mapping is x = X + 128 and y = 127 - Y, which takes -128..127 to 0..255 and turns Y
    // upside down. For (-1, 1) this gives 127 and 126.
    const struct {
        int32_t X, Y;
        int32_t x, y;
    } cases[] = {{-128, 127, 0, 0}, {127, -128, 255, 255}, {0, 0, 128, 127}, {-1, 1, 127, 126}};
    for (const auto& c : cases) {
        TILDAframe frame;
        frame.Points = {P(c.X, c.Y, 9, 1, -3)};
        // A State other than 0 shows that the mapping clears it, while Kind, Color and Blank are
        // carried over.
        frame.Points[0].State = 7;
        const TDrawing drawing = IldaFrameToDrawing(frame);
        ASSERT_EQ(drawing.size(), 1u);
        const TPointRecord& p = drawing[0][0];
        EXPECT_EQ(p.X, c.x) << c.X;
        EXPECT_EQ(p.Y, c.y) << c.Y;
        EXPECT_EQ(p.Kind, -3);
        EXPECT_EQ(p.Color, 9);
        EXPECT_EQ(p.Blank, 1);
        EXPECT_EQ(p.State, 0);
        // The drawing goes back to the same ILDA point.
        TILDAframe back;
        DrawingToIldaFrame(drawing, back);
        EXPECT_EQ(back.Points[0].X, c.X);
        EXPECT_EQ(back.Points[0].Y, c.Y);
    }
    // A frame without points gives a drawing with no objects, not one holding an empty object.
    EXPECT_TRUE(IldaFrameToDrawing(TILDAframe{}).empty());
}

TEST(ConverterFill, FillsEachLineByTheDistance) {
    // A line is filled from its first point in steps of the distance, provided it is longer than
    // the distance and its end point is not blanked. From 10 to 30 by 4 this inserts 14, 18, 22
    // and 26, then the end point follows. Distance 1 is treated as 2, and the repeated point in
    // the last case has no length to fill.
    const struct {
        const char* name;
        int distance;
        TDrawObject object;
        std::vector<int32_t> xs;
    } cases[] = {
        {"distance 4", 4, {P(10, 50, 1), P(30, 50, 5)}, {10, 14, 18, 22, 26, 30}},
        {"0 fills nothing", 0, {P(10, 50), P(30, 50)}, {10, 30}},
        {"1 fills as 2", 1, {P(10, 50), P(16, 50)}, {10, 12, 14, 16}},
        {"2", 2, {P(10, 50), P(16, 50)}, {10, 12, 14, 16}},
        {"not longer than the distance", 4, {P(10, 50), P(14, 50)}, {10, 14}},
        {"blanked end point", 4, {P(10, 50), P(30, 50, 1, 1)}, {10, 30}},
        {"a lone point", 4, {P(10, 50)}, {10}},
        {"filled from the read point, backwards", 5, {P(30, 0), P(10, 0), P(10, 0)}, {30, 25, 20, 15, 10, 10}},
    };
    for (const auto& c : cases) {
        TDrawing drawing{c.object};
        FillDrawingLines(drawing, c.distance);
        EXPECT_EQ(Xs(drawing[0]), c.xs) << c.name;
    }

    // What the inserted points carry: Kind 0, the end point's colour, State 0, not blanked.
    TDrawing drawing{{P(10, 50, 1, 0, 2), P(30, 50, 5, 0, 2)}};
    // The end point now has Kind 2 and State 1, so an inserted point that copied it whole would
    // fail the check below; only its colour, 5, may be taken over.
    drawing[0][1].State = 1;
    FillDrawingLines(drawing, 4);
    for (size_t i = 1; i + 1 < drawing[0].size(); ++i) {
        // X is taken from the result itself, so this compares the other fields only.
        EXPECT_EQ(drawing[0][i], P(drawing[0][i].X, 50, 5, 0, 0));
    }
    EXPECT_EQ(drawing[0].back().State, 1);  // read points keep what they had
}

TEST(ConverterFill, NeverFillsAcrossObjectsAndEndsForEveryDistance) {
    // The first object ends at (0,0) and the second starts at (200,200). Treating them as one line
    // would insert points; within each object the two points coincide, so nothing is added.
    TDrawing drawing{{P(0, 0), P(0, 0)}, {P(200, 200), P(200, 200)}};
    FillDrawingLines(drawing, 4);
    ASSERT_EQ(drawing.size(), 2u);
    EXPECT_EQ(drawing[0].size(), 2u);
    EXPECT_EQ(drawing[1].size(), 2u);

    // Steep and shallow diagonals at every distance of the track bar: the points lie between
    // the ends, in order, and the work ends.
    for (int distance = 0; distance <= 20; ++distance) {
        TDrawing lines{{P(0, 0), P(255, 254), P(3, 0), P(4, 255)}};
        FillDrawingLines(lines, distance);
        EXPECT_EQ(lines[0].front().X, 0);
        EXPECT_EQ(lines[0].back().Y, 255);
        // No line here spans more than 255 units on either axis, so steps that advance at least
        // one unit along the longer axis insert at most 255 points per line. With 3 lines and 4
        // read points that gives the bound; a fill that stopped advancing would break it.
        EXPECT_LE(lines[0].size(), 4u + 3u * 255u) << distance;
    }
}

// ---- Drawings to ILDA ----

TEST(ConvertDrawingsToIlda, OneFramePerExistingDrawingInListOrder) {
    Folder drawings;
    WriteDrawingFile(drawings / "a.ddr", {{P(10, 20, 3), P(30, 20, 4)}}, 1);
    WriteDrawingFile(drawings / "b.ddr", {{P(0, 255, 6)}, {P(255, 0, 7, 1)}}, 1);
    WriteDrawingFile(drawings / "empty.ddr", {}, 1);
    std::vector<std::pair<size_t, size_t>> progress;
    ConversionHooks hooks;
    hooks.Progress = [&](size_t done, size_t total) { progress.emplace_back(done, total); };

    // Six entries, one of them missing and one drawing listed three times, give five frames.
    const std::vector<std::string> entries = {"a.ddr", "missing.ddr", "a.ddr", "empty.ddr", "b.ddr", "a.ddr"};
    EXPECT_EQ(ConvertDrawingsToIlda(drawings.Path(), entries, 0, drawings / "out.ild", hooks), 5u);
    const TILDAimage image = ReadImage(drawings / "out.ild");
    ASSERT_EQ(image.IldaFrames.size(), 5u);  // the empty drawing does not end the file
    for (size_t f = 0; f < 5; ++f) {
        // Numbers start at 0, and the total counts the frames written, 5, not the 6 entries.
        EXPECT_EQ(image.IldaFrames[f].FrameNumber, static_cast<int>(f));
        EXPECT_EQ(image.IldaFrames[f].FrameTotal, 5);
    }
    EXPECT_EQ(image.IldaFrames[0].Points, image.IldaFrames[1].Points);
    EXPECT_EQ(image.IldaFrames[0].Points, image.IldaFrames[4].Points);
    // The drawing point (10,20) becomes X = 10 - 128 = -118 and Y = 127 - 20 = 107.
    EXPECT_EQ(image.IldaFrames[0].Points[0], P(-118, 107, 3));
    // In an ILDA file a section with no points marks the end, so an empty drawing must still bring
    // a point or readers would stop here and lose the frames after it.
    EXPECT_EQ(image.IldaFrames[2].Points.size(), 1u);  // stored as one dark point
    EXPECT_EQ(image.IldaFrames[2].Points[0].Blank, 1);
    // Both objects of b.ddr end up in one frame, in order: (0,255) gives (-128,-128) and (255,0)
    // gives (127,127).
    EXPECT_EQ(image.IldaFrames[3].Points, (std::vector<TPointRecord>{P(-128, -128, 6), P(127, 127, 7, 1)}));
    // Progress is reported once per entry, the missing one included, so it ends at 6 of 6.
    EXPECT_EQ(progress.size(), entries.size());
    EXPECT_EQ(progress.back(), std::make_pair(entries.size(), entries.size()));

    // With a fill distance the frames carry the filled lines; the drawing file is unchanged.
    EXPECT_EQ(ConvertDrawingsToIlda(drawings.Path(), {"a.ddr"}, 4, drawings / "out.ild"), 1u);
    // The line from 10 to 30 gets 14, 18, 22 and 26 between its 2 read points, which makes 6.
    EXPECT_EQ(ReadImage(drawings / "out.ild").IldaFrames[0].Points.size(), 6u);
    TDrawing back;
    ReadDrawingFile(drawings / "a.ddr", back, 1);
    EXPECT_EQ(back[0].size(), 2u);
}

TEST(ConvertDrawingsToIlda, RefusesWhatTheFormatCannotHoldAndKeepsTheOldFile) {
    Folder drawings;
    // The ILDA point count is a 16-bit field, so a frame cannot hold more than 65,535 points.
    WriteDrawingFile(drawings / "dense.ddr", {TDrawObject(70000, P(5, 5))}, 1);
    WriteDrawingFile(drawings / "line.ddr", {{P(0, 0), P(0, 0)}}, 1);
    WriteFileAtomic(drawings / "out.ild", "old");

    // line.ddr could be written on its own, so this shows that one drawing that does not fit
    // refuses the whole conversion.
    EXPECT_THROW(ConvertDrawingsToIlda(drawings.Path(), {"line.ddr", "dense.ddr"}, 0, drawings / "out.ild"),
                 ConversionRefused);
    EXPECT_EQ(ReadWholeFile(drawings / "out.ild"), "old");

    // One frame over the limit. The last check of this test runs with exactly 65,535 frames and
    // must succeed, so both sides of the boundary are covered.
    const std::vector<std::string> many(65536, "line.ddr");
    // EXPECT_THROW does not look at the message, and this test also needs the limit named in it.
    try {
        ConvertDrawingsToIlda(drawings.Path(), many, 0, drawings / "out.ild");
        ADD_FAILURE() << "65,536 frames were written";
    } catch (const ConversionRefused& e) {
        EXPECT_NE(std::string(e.what()).find("65535"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(drawings / "out.ild"), "old");
    EXPECT_EQ(ConvertDrawingsToIlda(drawings.Path(), std::vector<std::string>(65535, "line.ddr"), 0,
                                    drawings / "out.ild"),
              65535u);
}

TEST(ConvertDrawingsToIlda, AFailedWriteIsReportedAndLeavesNoFile) {
    Folder drawings;
    WriteDrawingFile(drawings / "a.ddr", {{P(1, 1)}}, 1);
    // The two failures differ: here the target's folder does not exist, further down the target's
    // own name is taken by a folder.
    EXPECT_THROW(ConvertDrawingsToIlda(drawings.Path(), {"a.ddr"}, 0, drawings / "gone/out.ild"), FileWriteError);
    fs::create_directory(drawings / "folder.ild");
    EXPECT_THROW(ConvertDrawingsToIlda(drawings.Path(), {"a.ddr"}, 0, drawings / "folder.ild"), FileWriteError);
    EXPECT_EQ(drawings.Names(), (std::vector<std::string>{"a.ddr", "folder.ild"}));
}

// ---- Merges ----

TEST(MergeIldaFiles, MergesInListOrderWhateverTheEntries) {
    Folder ilda;
    WriteFrames(ilda / "a.ild", 2);  // frames at X 0, 1
    TILDAimage b;
    b.IldaFrames.resize(3);
    // X values 10 to 12 do not occur in a.ild, so a frame's first X tells which file it came from.
    for (int f = 0; f < 3; ++f) b.IldaFrames[f].Points = {P(10 + f, 0, 3)};
    WriteIldaFile(ilda / "b.ild", b);
    // c.ild: one good frame, then a section without the signature.
    std::string bad = BuildIldaFile(ImageOf({FrameOf({P(20, 0)})}));
    // Drops the closing 32-byte header. The text added next stands where a header is expected and
    // is longer than 32 bytes, so it is the signature that fails, not the length.
    bad.resize(bad.size() - 32);
    bad += "JUNK and more junk that is no ILDA section at all.";
    WriteFileAtomic(ilda / "c.ild", bad);

    // firstXs gives both the order and the number of frames. A missing entry is skipped without a
    // read error. A bad section is reported once, the frames before it are kept, and the merge
    // goes on with the next entry.
    const struct {
        const char* name;
        std::vector<std::string> entries;
        std::vector<int32_t> firstXs;
        int readErrors;
    } cases[] = {
        {"list order", {"b.ild", "a.ild"}, {10, 11, 12, 0, 1}, 0},
        {"a file twice", {"a.ild", "a.ild"}, {0, 1, 0, 1}, 0},
        {"a missing entry", {"a.ild", "none.ild", "b.ild"}, {0, 1, 10, 11, 12}, 0},
        {"a bad section", {"c.ild", "a.ild"}, {20, 0, 1}, 1},
        {"letter case", {"A.ILD"}, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        int readErrors = 0;
        ConversionHooks hooks;
        hooks.ReadError = [&](const std::string& path) {
            ++readErrors;
            EXPECT_EQ(path, ilda / "c.ild");
        };
        EXPECT_EQ(MergeIldaFiles(ilda.Path(), c.entries, ilda / "out.ild", hooks), c.firstXs.size()) << c.name;
        const TILDAimage merged = ReadImage(ilda / "out.ild");
        EXPECT_EQ(FirstXs(merged), c.firstXs) << c.name;
        for (size_t f = 0; f < merged.IldaFrames.size(); ++f) {
            // Each source file counts from 0 again, so the frames are numbered anew through the
            // whole merge.
            EXPECT_EQ(merged.IldaFrames[f].FrameNumber, static_cast<int>(f));
            EXPECT_EQ(merged.IldaFrames[f].FrameTotal, static_cast<int>(c.firstXs.size()));
        }
        EXPECT_EQ(readErrors, c.readErrors) << c.name;
    }
}

TEST(MergeIldaFiles, TargetThatIsAlsoASourceAndTheFrameLimit) {
    Folder ilda;
    WriteFrames(ilda / "a.ild", 2);
    WriteFrames(ilda / "b.ild", 1);
    // The target is read as the first and the third source, so its old content must stay available
    // until all entries are read: 2 + 1 + 2 = 5 frames.
    EXPECT_EQ(MergeIldaFiles(ilda.Path(), {"a.ild", "b.ild", "a.ild"}, ilda / "a.ild"), 5u);
    EXPECT_EQ(FirstXs(ReadImage(ilda / "a.ild")), (std::vector<int32_t>{0, 1, 0, 0, 1}));

    // Each copy fits by itself, but 40,000 + 40,000 is over 65,535, so the limit applies to the
    // merged total.
    WriteFrames(ilda / "big.ild", 40000);
    const std::string before = ReadWholeFile(ilda / "a.ild");
    EXPECT_THROW(MergeIldaFiles(ilda.Path(), {"big.ild", "big.ild"}, ilda / "a.ild"), ConversionRefused);
    EXPECT_EQ(ReadWholeFile(ilda / "a.ild"), before);
    // An empty list is not an error: the result is 0 frames and a readable file without frames.
    EXPECT_EQ(MergeIldaFiles(ilda.Path(), {}, ilda / "empty.ild"), 0u);
    EXPECT_TRUE(ReadImage(ilda / "empty.ild").IldaFrames.empty());
}

// ---- Frame lists and numbered drawings ----

TEST(ConvertDrawingsToFrameList, MissingDrawingGivesAnEmptyFrame) {
    Folder folder;
    WriteDrawingFile(folder / "a.ddr", {{P(1, 2, 3, 0, 2), P(4, 5, 6, 1)}, {P(7, 8, 9)}}, 1);
    TDrawing scratch{{P(99, 99)}};  // left over from an earlier run
    // A missing drawing comes first, where the leftover point would show in frame 0, and another
    // follows a.ddr, whose points would show in frame 2, if scratch were not emptied for each
    // entry.
    ConvertDrawingsToFrameList(folder.Path(), {"missing.ddr", "a.ddr", "gone.ddr", "a.ddr"}, folder / "f.ilf", scratch);
    const StringList lines = StringList::LoadFromFile(folder / "f.ilf");
    // Each point is written as X, Y, Kind, Color and two more fields, closed by a bar. The last
    // field is 128 on the final point of an object, plus 1 when the point is blanked: (4,5) is
    // both, hence 129. This mark is what separates the two objects.
    const std::string a = "1,2,2,3,0,0|4,5,0,6,0,129|7,8,0,9,0,128|";
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"[DrawingList]", "DrawingName=0", "", "DrawingName=1", a,
                                                       "DrawingName=2", "", "DrawingName=3", a}));
    EXPECT_EQ(ReadWholeFile(folder / "f.ilf").substr(0, 15), "[DrawingList]\r\n");

    ConvertDrawingsToFrameList(folder.Path(), {}, folder / "f.ilf", scratch);
    EXPECT_EQ(ReadWholeFile(folder / "f.ilf"), "[DrawingList]\r\n");
}

TEST(FrameListLines, WritesAndReadsFramesByPosition) {
    // The empty frame sits in the middle, so dropping it would shift the one after it.
    TFrameList frames = {{{P(1, 2, 3), P(4, 5, 6, 1)}}, {}, {{P(7, 8, 9)}}};
    frames[0][0][0].State = 0;
    const StringList lines = FrameListLines(frames);
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"[DrawingList]", "DrawingName=0", "1,2,0,3,0,0|4,5,0,6,0,129|",
                                                       "DrawingName=1", "", "DrawingName=2", "7,8,0,9,0,128|"}));
    EXPECT_EQ(FramesOfFrameListLines(lines), frames);

    // A last name line without its point line gives no frame; a bad field raises.
    StringList cut = lines;
    // Leaves "DrawingName=2" as the last line, so two complete pairs of lines remain.
    cut.Delete(cut.Count() - 1);
    EXPECT_EQ(FramesOfFrameListLines(cut).size(), 2u);
    StringList bad = lines;
    bad.Set(4, "1,x,0,0,0,128|");
    EXPECT_THROW(FramesOfFrameListLines(bad), ConvertError);
}

TEST(WriteNumberedDrawings, NamesFromOneAndStopsAtTheFirstFailedWrite) {
    Folder folder;
    const TFrameList frames = {{{P(1, 1)}}, {}, {{P(3, 3)}}};
    std::vector<std::string> written;
    WriteNumberedDrawings(frames, folder.Path(), "laser_Frames_", written);
    // frames[k] goes to number k + 1, padded to five digits, so frames[2] is in the file ending in
    // 00003.
    EXPECT_EQ(written, (std::vector<std::string>{"laser_Frames_00001.ddr", "laser_Frames_00002.ddr",
                                                 "laser_Frames_00003.ddr"}));
    TDrawing back;
    ReadDrawingFile(folder / "laser_Frames_00003.ddr", back, 1);
    EXPECT_EQ(back, frames[2]);
    // An empty frame still gets a file, of no bytes, so the numbers after it keep matching the
    // frames.
    EXPECT_TRUE(ReadWholeFile(folder / "laser_Frames_00002.ddr").empty());

    // A folder with the second file's name makes that write fail. The first file stays and is
    // listed in written even though the call throws; the third is not attempted.
    fs::create_directory(folder / "x_Frames_00002.ddr");
    written.clear();
    EXPECT_THROW(WriteNumberedDrawings(frames, folder.Path(), "x_Frames_", written), FileWriteError);
    EXPECT_EQ(written, (std::vector<std::string>{"x_Frames_00001.ddr"}));
    EXPECT_FALSE(fs::exists(folder / "x_Frames_00003.ddr"));
}

TEST(WriteNumberedDrawings, AStopKeepsTheDrawingsMadeReadyAndWritesNoneAfter) {
    Folder folder;
    const TFrameList frames = {{{P(1, 1)}}, {{P(2, 2)}}, {{P(3, 3)}}, {{P(4, 4)}}, {{P(5, 5)}}};
    size_t ready = 0;
    ConversionHooks hooks;
    hooks.Progress = [&](size_t done, size_t) { ready = done; };
    // Progress feeds the stop: once two of the five drawings are reported ready the answer turns
    // true, and those two are still written.
    hooks.StopRequested = [&] { return ready >= 2; };
    std::vector<std::string> written;
    WriteNumberedDrawings(frames, folder.Path(), "s_Frames_", written, hooks);
    EXPECT_EQ(written, (std::vector<std::string>{"s_Frames_00001.ddr", "s_Frames_00002.ddr"}));
    EXPECT_EQ(folder.Names(), written);  // nothing after them, no file in flight left
    for (size_t k = 0; k < written.size(); ++k) {
        TDrawing back;
        ReadDrawingFile(folder / written[k], back, 1);
        EXPECT_EQ(back, frames[k]);
    }
}

// A stopped conversion that makes one target writes nothing: the old target stays whole.
TEST(Conversions, AStopWritesNoSingleTarget) {
    Folder folder;
    WriteDrawingFile(folder / "a.ddr", {{P(1, 1)}}, 1);
    WriteFrames(folder / "a.ild", 2);
    const std::vector<std::string> drawings = {"a.ddr", "a.ddr", "a.ddr"};
    const std::vector<std::string> ildas = {"a.ild", "a.ild", "a.ild"};
    // Brings the different results to one bool: the ILDA conversions return an optional that is
    // empty after a stop, the frame list conversion returns a bool.
    const struct {
        const char* name;
        std::function<bool(const ConversionHooks&)> run;  // true when it ran to its end
    } cases[] = {
        {"drawings to ILDA",
         [&](const ConversionHooks& h) { return ConvertDrawingsToIlda(folder.Path(), drawings, 4, folder / "out", h).has_value(); }},
        {"merge", [&](const ConversionHooks& h) { return MergeIldaFiles(folder.Path(), ildas, folder / "out", h).has_value(); }},
        {"drawings to frame list",
         [&](const ConversionHooks& h) {
             TDrawing scratch;
             return ConvertDrawingsToFrameList(folder.Path(), drawings, folder / "out", scratch, h);
         }},
    };
    for (const auto& c : cases) {
        // With 0 the stop holds before the first entry, since 0 >= 0; with 2 it comes after two of
        // the three entries.
        for (size_t stopAfter : {size_t{0}, size_t{2}}) {
            WriteFileAtomic(folder / "out", "old");
            size_t done = 0;
            ConversionHooks hooks;
            hooks.Progress = [&](size_t n, size_t) { done = n; };
            hooks.StopRequested = [&] { return done >= stopAfter; };
            EXPECT_FALSE(c.run(hooks)) << c.name << " stopped after " << stopAfter;
            // Equality shows that no further entry was worked on once the stop was requested.
            EXPECT_EQ(done, stopAfter) << c.name;
            EXPECT_EQ(ReadWholeFile(folder / "out"), "old") << c.name;
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.ddr", "a.ild", "out"})) << c.name;
        }
        // With no hooks set the same call runs to its end and replaces the target, so the
        // unchanged file above was due to the stop.
        EXPECT_TRUE(c.run({})) << c.name;
        EXPECT_NE(ReadWholeFile(folder / "out"), "old") << c.name;
    }
}

TEST(IldaFileToFrames, FramesInDrawingSpaceUpToABadSection) {
    Folder folder;
    std::string bytes = BuildIldaFile(ImageOf({FrameOf({P(-128, 127, 4)}), FrameOf({P(0, 0, 5, 1), P(1, 1, 5)})}));
    WriteFileAtomic(folder / "a.ild", bytes);
    const TFrameList frames = IldaFileToFrames(folder / "a.ild");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], (TDrawing{{P(0, 0, 4)}}));
    // By the same mapping (0,0) gives (128,127) and (1,1) gives (129,126); the points of one frame
    // form one object.
    EXPECT_EQ(frames[1], (TDrawing{{P(128, 127, 5, 1), P(129, 126, 5)}}));

    // Cuts the closing header, the second frame's header and its two points of 8 bytes each, so
    // the file ends right after the first frame. The text added next is longer than a header.
    bytes.resize(bytes.size() - 32 - 32 - 16);
    bytes += "not ILDA at all, and long enough.";
    WriteFileAtomic(folder / "bad.ild", bytes);
    int errors = 0;
    ConversionHooks hooks;
    hooks.ReadError = [&](const std::string&) { ++errors; };
    EXPECT_EQ(IldaFileToFrames(folder / "bad.ild", hooks).size(), 1u);
    EXPECT_EQ(errors, 1);
    // A file that does not exist gives no frames instead of an exception.
    EXPECT_TRUE(IldaFileToFrames(folder / "none.ild", hooks).empty());
}

}  // namespace
}  // namespace vantoro
