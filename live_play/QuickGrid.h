#pragma once
// Quick play's drawing grid and ILDA preview without widgets: the thumbnails of the Drawing
// library, the page arithmetic of the five-by-six grid, cell captions and the selection frame,
// the picture of one ILDA frame, and the entry the ILDA list selects after a deletion.
#include <QImage>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "platform/FileIO.h"
#include "platform/StringList.h"

namespace vantoro {

inline constexpr int kGridCells = 30;  // cells of one page: five rows of six

// The index of the last page for `drawings` drawings (page count - 1): a full last page is
// followed by an empty one, as the page labels count it.
constexpr int GridLastPageIndex(int drawings) { return drawings < 0 ? 0 : drawings / kGridCells; }
// The library index of `cell` on `page`.
constexpr int GridIndex(int page, int cell) { return page * kGridCells + cell; }

// The thumbnails and point counts of the drawings `names` of `folder`, in that order. Each
// drawing is read into `drawingObjects` (the window's drawing read last) and drawn at a quarter
// of its size on a 64 x 64 black picture. A drawing that is missing, unreadable or whose name
// would leave the folder gives a black thumbnail and the count 0: never the picture of the
// drawing read before it.
void BuildDrawingThumbnails(const std::string& folder, const std::vector<std::string>& names,
                            TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts);

// BuildDrawingThumbnails run beside the interface thread: helper threads start on the drawings
// when the job is made (over its own copies of the folder and the names), and Finish draws
// whatever they have not taken yet, waits for them and hands over what BuildDrawingThumbnails
// gives, so that Quick play's other lists fill meanwhile. A job that is never finished still
// waits for its helpers when it goes: no thread outlives it.
class DrawingThumbnailJob {
public:
    DrawingThumbnailJob(std::string folder, std::vector<std::string> names);
    // With at most `helpers` helper threads, fewer for a short list (0: Finish draws them all).
    DrawingThumbnailJob(std::string folder, std::vector<std::string> names, size_t helpers);
    ~DrawingThumbnailJob();
    DrawingThumbnailJob(const DrawingThumbnailJob&) = delete;
    DrawingThumbnailJob& operator=(const DrawingThumbnailJob&) = delete;

    // Draws what is left, waits for the helpers and hands over the results; a failure of the
    // work is raised here. Once only.
    void Finish(TDrawing& drawingObjects, std::vector<QImage>& thumbnails, StringList& pointCounts);

private:
    // Reads and draws runs of the list until none is left; `participant` 0 is Finish's caller.
    void TakeRuns(size_t participant);

    const std::string folder_;
    const std::vector<std::string> names_;
    std::unique_ptr<FolderReader> library_;
    std::vector<QImage> thumbnails_;
    std::vector<std::string> counts_;
    std::vector<TDrawing> scratch_;  // one per participant: the drawing it read last
    std::atomic<size_t> next_{0};    // the first drawing no one has taken
    std::atomic<size_t> holderOfLast_{0};
    std::vector<std::future<void>> helpers_;  // last: started once everything they use exists
};

// The caption of a cell: the file name without its last four characters (".ddr"), ":" and the
// point count ("star.ddr" with 412 points: "star:412").
std::string GridCaption(const std::string& name, const std::string& pointCount);

// `cell` with the red frame of the selected cell: a pure red pen of width 2 along the lines
// (0,0), (0,64), (64,64), (64,0), (0,0).
void DrawSelectionFrame(QImage& cell);

// The entry a list of `count` entries selects after entry `deleted` is removed: the one after
// it, or the one before it when it was the last; -1 when it was the only one.
int NeighbourAfterDeletion(int deleted, int count);

}  // namespace vantoro
