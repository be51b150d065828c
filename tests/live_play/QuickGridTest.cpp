// Quick play's grid without its window: pages, captions, the thumbnails of a library folder
// (also of files that are gone or lie outside it), the ILDA frame picture and the entry the
// ILDA list selects after a deletion.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "core/files/DrawingFile.h"
#include "core/render/ColorTable.h"
#include "live_play/QuickGrid.h"
#include "platform/FileIO.h"

using namespace vantoro;

namespace {

bool AnyLit(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) return true;
    return false;
}

// One object of `points` lit white points along a horizontal line at y, from x = 10.
TDrawing Line(int points, int y) {
    TDrawObject object;
    for (int i = 0; i < points; ++i) object.push_back({10 + 2 * i, y, 0, 1, 0, 0});
    return {object};
}

}  // namespace

TEST(QuickGrid, PagesCountAFullLastPageAsOneMore) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {29, 0}, {30, 1}, {31, 1}, {59, 1}, {60, 2}, {1000, 33}};
    for (const auto& [drawings, last] : cases) EXPECT_EQ(GridLastPageIndex(drawings), last) << drawings;
    EXPECT_EQ(GridIndex(1, 7), 37);
    EXPECT_EQ(GridIndex(0, 29), 29);
}

TEST(QuickGrid, CaptionsDropTheExtensionAndShowThePointCount) {
    EXPECT_EQ(GridCaption("star.ddr", "412"), "star:412");
    EXPECT_EQ(GridCaption("A.DDR", "0"), "A:0");
    EXPECT_EQ(GridCaption(".ddr", "3"), ":3");
}

TEST(QuickGrid, DeletionSelectsTheNextEntryOrTheOneBeforeTheLast) {
    const struct {
        int deleted, count, selected;
    } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 1}, {0, 1, -1}, {1, 2, 0}, {0, 2, 1}, {-1, 3, -1}, {3, 3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(NeighbourAfterDeletion(c.deleted, c.count), c.selected) << c.deleted << " of " << c.count;
}

TEST(QuickGrid, ThumbnailsShowEachDrawingAndNothingForOneThatCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string folder = root + "/Drawing";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    WriteDrawingFile(folder + "/a.ddr", Line(12, 100), 1);
    WriteDrawingFile(folder + "/c.ddr", Line(3, 20), 1);
    // A drawing beside the library folder that a name must not reach.
    WriteDrawingFile(root + "/outside.ddr", Line(40, 50), 1);

    // "b.ddr" is listed but gone; the others would leave the folder.
    const std::vector<std::string> names = {"a.ddr", "b.ddr", "../outside.ddr", "..\\outside.ddr", "c.ddr"};
    TDrawing drawingObjects;
    std::vector<QImage> thumbnails;
    StringList counts;
    counts.Add("stale");
    BuildDrawingThumbnails(folder, names, drawingObjects, thumbnails, counts);

    ASSERT_EQ(thumbnails.size(), names.size());
    EXPECT_EQ(counts.Lines(), (std::vector<std::string>{"12", "0", "0", "0", "3"}));
    const bool lit[] = {true, false, false, false, true};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(thumbnails[i].size(), QSize(64, 64)) << names[i];
        EXPECT_EQ(AnyLit(thumbnails[i]), lit[i]) << names[i];
    }
    // Quarter scale: the first point of a.ddr (10, 100) lies at (2, 25).
    EXPECT_EQ(thumbnails[0].pixel(2, 25), PaletteRgb(1));
    EXPECT_EQ(drawingObjects, Line(3, 20));  // the drawing read last
}

// The thumbnails made beside the interface thread are the ones made in place, over the job's
// own copies of the folder and the names; a job dropped unfinished waits for its work.
TEST(QuickGrid, ThumbnailJobGivesWhatTheDirectBuildGives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string folder = dir.path().toStdString();
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) {
        names.push_back("d" + std::to_string(i) + ".ddr");
        if (i % 11 != 3) WriteDrawingFile(folder + "/" + names.back(), Line(i % 40 + 1, i), 1);
    }
    TDrawing direct;
    std::vector<QImage> directThumbnails;
    StringList directCounts;
    BuildDrawingThumbnails(folder, names, direct, directThumbnails, directCounts);

    TDrawing drawingObjects = Line(5, 5);
    std::vector<QImage> thumbnails(2);
    StringList counts;
    counts.Add("stale");
    {
        DrawingThumbnailJob job(folder, names);
        // What the caller does meanwhile does not reach the job.
        folder.clear();
        names.clear();
        job.Finish(drawingObjects, thumbnails, counts);
    }
    EXPECT_EQ(counts.Lines(), directCounts.Lines());
    ASSERT_EQ(thumbnails.size(), directThumbnails.size());
    for (size_t i = 0; i < thumbnails.size(); ++i) EXPECT_EQ(thumbnails[i], directThumbnails[i]) << i;
    EXPECT_EQ(drawingObjects, direct);

    DrawingThumbnailJob dropped(dir.path().toStdString(), std::vector<std::string>(300, "d1.ddr"));
}

// A large library is read by several threads at once: each thumbnail and count still lands in
// its own place, and the drawing kept is the last one of the list.
TEST(QuickGrid, ThumbnailsOfALargeLibraryKeepTheListOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    std::vector<std::string> names;
    std::vector<std::string> expected;
    for (int i = 0; i < 301; ++i) {
        names.push_back("d" + std::to_string(i) + ".ddr");
        const bool missing = i % 37 == 5;
        if (!missing) WriteDrawingFile(folder + "/" + names.back(), Line(i % 50 + 2, i % 200), 1);
        expected.push_back(missing ? "0" : std::to_string(i % 50 + 2));
    }
    TDrawing drawingObjects;
    std::vector<QImage> thumbnails;
    StringList counts;
    BuildDrawingThumbnails(folder, names, drawingObjects, thumbnails, counts);
    ASSERT_EQ(thumbnails.size(), names.size());
    EXPECT_EQ(counts.Lines(), expected);
    for (size_t i = 0; i < names.size(); i += 17) {
        // The first point of drawing i, (10, i % 200), at a quarter of its place.
        const bool missing = i % 37 == 5;
        EXPECT_EQ(thumbnails[i].pixel(2, static_cast<int>(i % 200) / 4) == PaletteRgb(1), !missing) << i;
    }
    EXPECT_EQ(drawingObjects, Line(300 % 50 + 2, 300 % 200));
}
