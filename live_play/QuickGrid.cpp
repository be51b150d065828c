#include "live_play/QuickGrid.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <thread>

#include "core/files/DrawingFile.h"
#include "core/files/FileNames.h"
#include "core/render/ColorTable.h"
#include "core/render/FrameThumbnail.h"
#include "core/render/PixelSurface.h"
#include "core/render/PointListDrawing.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace vantoro {

namespace {

constexpr int kThumbnailSize = 64;
constexpr int kThumbnailDivisor = 4;
constexpr int kIldaPreviewSize = 128;

}  // namespace

namespace {

// Reads and draws the drawings [first, last) of `names` into their places of `thumbnails` and
// `counts`; `scratch` ends up holding the drawing read last.
void BuildThumbnailRange(const FolderReader& folder, const std::vector<std::string>& names, size_t first, size_t last,
                         TDrawing& scratch, std::vector<QImage>& thumbnails, std::vector<std::string>& counts) {
    for (size_t i = first; i < last; ++i) {
        // The names are the folder's own listing, read under their exact names and only
        // inside the folder.
        const std::optional<std::string> bytes = folder.TryRead(names[i]);
        // A file that is gone or cannot be read gives an empty drawing, so its cell shows
        // nothing rather than the drawing read before it.
        if (bytes)
            ParseDrawingFile(*bytes, scratch, 1);
        else
            scratch.clear();
        QImage thumbnail(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
        thumbnail.fill(Qt::black);
        size_t points = 0;
        for (TDrawObject& object : scratch) {
            points += object.size();
            // Points read from a file are never marked erased, so drawing leaves them all.
            DrawPointList(thumbnail, object, 0, kThumbnailDivisor);
        }
        thumbnails[i] = std::move(thumbnail);
        counts[i] = std::to_string(points);
    }
}

// Below this many drawings the thumbnails are made on the calling thread alone.
constexpr size_t kDrawingsPerHelper = 64;
constexpr unsigned kMostHelpers = 4;

}  // namespace

void BuildDrawingThumbnails(const std::string& folder, const std::vector<std::string>& names,
                            TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts) {
    const size_t total = names.size();
    const FolderReader library(ResolveCaseInsensitive(folder));
    std::vector<QImage> pictures(total);
    std::vector<std::string> counts(total);
    // The files are read and drawn by a few threads, each over its own run of the list and
    // into its own places; all of them have ended before the results are used.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t runs = std::clamp<size_t>(total / kDrawingsPerHelper, 1, std::min(cores, kMostHelpers));
    const size_t perRun = (total + runs - 1) / runs;
    std::vector<TDrawing> scratch(runs);
    std::vector<std::future<void>> helpers;
    for (size_t r = 1; r < runs; ++r) {
        const size_t first = std::min(total, r * perRun);
        const size_t last = std::min(total, first + perRun);
        helpers.push_back(std::async(std::launch::async, [&, r, first, last] {
            BuildThumbnailRange(library, names, first, last, scratch[r], pictures, counts);
        }));
    }
    std::exception_ptr failure;
    try {
        BuildThumbnailRange(library, names, 0, std::min(total, perRun), scratch[0], pictures, counts);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::future<void>& helper : helpers) {
        try {
            helper.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);

    thumbnails = std::move(pictures);
    pointCounts.Lines() = std::move(counts);
    // The drawing read last: the last one of the last run that held any.
    drawingObjects.clear();
    for (size_t r = runs; r-- > 0;) {
        if (std::min(total, r * perRun) < std::min(total, (r + 1) * perRun)) {
            drawingObjects = std::move(scratch[r]);
            break;
        }
    }
}

DrawingThumbnailJob::DrawingThumbnailJob(std::string folder, std::vector<std::string> names)
    : folder_(std::move(folder)), names_(std::move(names)) {
    work_ = std::async(std::launch::async,
                       [this] { BuildDrawingThumbnails(folder_, names_, drawingObjects_, thumbnails_, pointCounts_); });
}

DrawingThumbnailJob::~DrawingThumbnailJob() {
    if (work_.valid()) work_.wait();
}

void DrawingThumbnailJob::Finish(TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts) {
    work_.get();
    drawingObjects = std::move(drawingObjects_);
    thumbnails = std::move(thumbnails_);
    pointCounts = std::move(pointCounts_);
}

std::string GridCaption(const std::string& name, const std::string& pointCount) {
    return WithoutLastFour(name) + ":" + pointCount;
}

void DrawSelectionFrame(QImage& cell) {
    QPainter painter(&cell);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    const QPoint corners[] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}, {0, 0}};
    painter.drawPolyline(corners, 5);
}

QImage IldaPreviewPicture(const TILDAframe& frame, int number) {
    QImage picture(kIldaPreviewSize, kIldaPreviewSize, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        PixelSurface surface(picture);
        int64_t lastX = 0;
        int64_t lastY = 0;
        for (size_t i = 0; i < frame.Points.size(); ++i) {
            const TPointRecord& p = frame.Points[i];
            // Division toward zero, as the points are placed on the half-scale picture.
            const int64_t px = (int64_t{p.X} + 128) / 2;
            const int64_t py = (128 - int64_t{p.Y}) / 2;
            const uint32_t colour = PaletteRgb(p.Color);
            if (i > 0 && p.Blank == 0) surface.Line(lastX, lastY, px, py, colour);
            if (p.Blank != 0) surface.EllipseDot(px, py, colour);
            lastX = px;
            lastY = py;
        }
    }
    DrawFrameNumber(picture, number);
    return picture;
}

int NeighbourAfterDeletion(int deleted, int count) {
    if (count <= 1 || deleted < 0 || deleted >= count) return -1;
    return deleted == count - 1 ? deleted - 1 : deleted + 1;
}

}  // namespace vantoro
