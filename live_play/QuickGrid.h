#pragma once
// Quick play's drawing grid and ILDA preview without widgets: the thumbnails of the Drawing
// library, the page arithmetic of the five-by-six grid, cell captions and the selection frame,
// the picture of one ILDA frame, and the entry the ILDA list selects after a deletion.
#include <QImage>
#include <string>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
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
