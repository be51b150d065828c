#pragma once
// The show document without its window: the music line and the rows of the three track grids
// as text, and their show file (".seq", format in core/textformats/ShowFile.h).
//
// The grids are the document: their cells are written as typed, lower-cased. Writing refuses a
// document that the show readers would not read back as it stands (a cell that would move the
// row's fields or lines, a time or start that is no integer), and writes through the atomic
// whole-file write, so a failed save leaves the old file.
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/Section.h"
#include "platform/Errors.h"
#include "platform/StringList.h"

namespace vantoro {

// The show name of a show that has not been named yet.
inline constexpr std::string_view kUnnamedShow = "NewSequence";
inline constexpr std::string_view kShowFileExt = ".seq";

// One track row below the grid's header: file name, time, start, as the cells hold them.
using ShowGridRow = std::array<std::string, 3>;
// The rows 1..n of one track grid (the header row is the grid's own and never part of them).
// A show may have a million rows: they are kept in blocks, so that a row added or inserted
// never moves the others to a new place in memory as one growing array would.
using ShowTrackRows = std::deque<ShowGridRow>;

struct ShowDocument {
    std::string MusicFile;                // the music line, unchanged
    std::array<ShowTrackRows, 3> Tracks;  // tracks 1, 2, 3
};

// A show document whose music line and rows are held elsewhere (the window's grids): what
// the writers read, without a copy.
struct ShowDocumentView {
    ShowDocumentView(std::string_view music, std::array<const ShowTrackRows*, 3> tracks)
        : MusicFile(music), Tracks(tracks) {}
    ShowDocumentView(const ShowDocument& show)  // NOLINT: a document is viewed where it is written
        : MusicFile(show.MusicFile), Tracks{&show.Tracks[0], &show.Tracks[1], &show.Tracks[2]} {}
    std::string_view MusicFile;
    std::array<const ShowTrackRows*, 3> Tracks;
};

// A document that cannot be saved as it stands: which line or cell, and why.
class ShowSaveError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The bytes of the show file: "[Music]", the music line, then "[Track1]" to "[Track3]" each
// followed by one line per row, the row's cells lower-cased and joined by "|"; every line ends
// with CR LF. Raises ShowSaveError, giving nothing, for a music line with a line break or equal
// to a tag, a cell with "|" or a line break, or a time or start that is neither blank nor an
// integer.
std::string ShowFileText(const ShowDocumentView& show);
// Told now and then while a large show's bytes are built: the rows gone through and the rows
// to go through (every row is gone through twice: checked, then written out). Returning false
// stops the building.
using ShowWriteProgress = std::function<bool(size_t done, size_t total)>;
// ShowFileText telling `progress`; nothing when it stopped the building.
std::optional<std::string> ShowFileText(const ShowDocumentView& show, const ShowWriteProgress& progress);
// The same as lines.
StringList ShowFileLines(const ShowDocumentView& show);
// Writes those bytes to `path` with the atomic whole-file write (FileWriteError on failure,
// the old file kept).
void WriteShowDocument(const std::string& path, const ShowDocumentView& show);
// The same telling `progress` while the bytes are built; false, with nothing written, when it
// stopped the building.
bool WriteShowDocument(const std::string& path, const ShowDocumentView& show, const ShowWriteProgress& progress);

// The rows of a track as read from a show file: its file names, times and starts as text.
ShowTrackRows TrackRowsOf(const TSequenceTrack& track);

// The file of a typed show name in the show library `folder`: folder + the trimmed name +
// ".seq" (appended whatever the name ends with). Empty when the trimmed name is empty or
// would leave the folder (a separator "/" or "\", "..").
std::string ShowPathForName(std::string_view folder, std::string_view name);

// ---- Row commands on one track ----------------------------------------------------------
// Rows are numbered as the grid shows them: 1 is the first row below the header; `y` is the
// grid's current row. No command moves, fills or drops the header: a row number outside
// 1..n leaves the rows as they are (Insert takes 1 on a grid without rows).

// What a command did: the row that is current afterwards, and the status text it shows
// (empty: none).
struct TrackRowEdit {
    int Current = 0;
    std::string_view Status;
};

// One row below the header whose file name is blank: Add and Insert fill it.
bool IsEmptyTrack(const ShowTrackRows& rows);

// Fills the empty track's row, or appends a row: the file name lower-cased, the time, the
// start; that row becomes current.
TrackRowEdit AddTrackRow(ShowTrackRows& rows, std::string_view fileName, std::string time, std::string start);

// Puts a row at `y`: in an empty track row 1 is filled; otherwise the rows from y down move one
// place down (a moved row whose start is empty gets "0"), "insert". The row gets the file name
// lower-cased and, when `time` is given, that time and the start; without a time (the frame
// hold is blank or 0) its time is "0" and its start cell keeps what row y held before.
TrackRowEdit InsertTrackRow(ShowTrackRows& rows, int y, std::string_view fileName,
                            const std::string* time, std::string start);

// A single row is emptied and kept; otherwise row y goes, the rows below it move up (a moved
// row whose start is empty gets "0"), "Remove a line".
TrackRowEdit RemoveTrackRow(ShowTrackRows& rows, int y);

// Swap row y with the row above (y from 2) or below (y before the last); the moved row is
// current afterwards.
TrackRowEdit MoveTrackRowUp(ShowTrackRows& rows, int y);
TrackRowEdit MoveTrackRowDown(ShowTrackRows& rows, int y);

// ---- Library files ----------------------------------------------------------------------

// The time of a new row from a segment file: the sum of its rows' durations, in decimal.
std::string SegmentFileTime(const std::string& path);
// The time of a new row from a frame-list file: its number of lines divided by 2.
std::string FrameListFileTime(const std::string& path);

// Whether Insert takes the library file's time: false when the frame hold is blank or 0.
// A frame hold that is no integer raises ConvertError.
bool FrameHoldTakesFileTime(std::string_view frameHold);

}  // namespace vantoro
