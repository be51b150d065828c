#include "live_play/QuickGrid.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <memory>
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

// Below this many drawings per thread the thumbnails are made by fewer threads; the drawings
// are handed out in runs of kRunLength to whichever thread asks next.
constexpr size_t kDrawingsPerHelper = 64;
constexpr unsigned kMostHelpers = 4;
constexpr size_t kRunLength = 16;

size_t HelperCount(size_t drawings, size_t most) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({drawings / kDrawingsPerHelper, static_cast<size_t>(std::min(cores, kMostHelpers)), most});
}

}  // namespace

void BuildDrawingThumbnails(const std::string& folder, const std::vector<std::string>& names,
                            TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts) {
    // The calling thread takes its share of the drawings beside up to three helpers.
    DrawingThumbnailJob job(folder, names, HelperCount(names.size(), kMostHelpers - 1));
    job.Finish(drawingObjects, thumbnails, pointCounts);
}

DrawingThumbnailJob::DrawingThumbnailJob(std::string folder, std::vector<std::string> names)
    : DrawingThumbnailJob(std::move(folder), std::move(names), kMostHelpers) {}

DrawingThumbnailJob::DrawingThumbnailJob(std::string folder, std::vector<std::string> names, size_t helpers)
    : folder_(std::move(folder)),
      names_(std::move(names)),
      library_(std::make_unique<FolderReader>(ResolveCaseInsensitive(folder_))),
      thumbnails_(names_.size()),
      counts_(names_.size()),
      scratch_(std::min(helpers, HelperCount(names_.size(), helpers)) + 1) {
    for (size_t h = 1; h < scratch_.size(); ++h)
        helpers_.push_back(std::async(std::launch::async, [this, h] { TakeRuns(h); }));
}

DrawingThumbnailJob::~DrawingThumbnailJob() {
    // Whatever is not taken yet is left; the helpers end with the run they are drawing.
    next_.store(names_.size());
    for (std::future<void>& helper : helpers_)
        if (helper.valid()) helper.wait();
}

void DrawingThumbnailJob::TakeRuns(size_t participant) {
    const size_t total = names_.size();
    for (;;) {
        const size_t first = next_.fetch_add(kRunLength);
        if (first >= total) return;
        const size_t last = std::min(total, first + kRunLength);
        BuildThumbnailRange(*library_, names_, first, last, scratch_[participant], thumbnails_, counts_);
        // Only one run ends at the list's end: its drawer holds the drawing read last.
        if (last == total) holderOfLast_.store(participant);
    }
}

void DrawingThumbnailJob::Finish(TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts) {
    // The caller draws what is left beside the helpers, then waits for every one of them.
    std::exception_ptr failure;
    try {
        TakeRuns(0);
    } catch (...) {
        failure = std::current_exception();
        next_.store(names_.size());
    }
    for (std::future<void>& helper : helpers_) {
        try {
            helper.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    helpers_.clear();
    if (failure) std::rethrow_exception(failure);

    thumbnails = std::move(thumbnails_);
    pointCounts.Lines() = std::move(counts_);
    drawingObjects.clear();
    if (!names_.empty()) drawingObjects = std::move(scratch_[holderOfLast_.load()]);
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

int NeighbourAfterDeletion(int deleted, int count) {
    if (count <= 1 || deleted < 0 || deleted >= count) return -1;
    return deleted == count - 1 ? deleted - 1 : deleted + 1;
}

}  // namespace vantoro
