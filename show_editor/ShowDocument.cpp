/*
 * Turns a show held as three grids of text cells into the bytes of its show file, and carries out
 * the row edits on those grids. Saving makes two passes over the rows: the first checks them and
 * adds up the size, the second appends their text, so a refused document throws before any output
 * is built or the file is touched. The row commands take y counted from 1 while the deque counts
 * from 0, and they return the row to make current with a status text.
 */
#include "show_editor/ShowDocument.h"

#include <algorithm>
#include <utility>

#include "core/files/FileNames.h"
#include "core/textformats/SectionFile.h"
#include "core/textformats/ShowFile.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"

namespace vantoro {

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Indexed by the same t as the view's Tracks, so the order here decides which grid is written
// under which tag.
constexpr std::string_view kTrackTags[3] = {kTrack1Tag, kTrack2Tag, kTrack3Tag};
constexpr const char* kColumnNames[3] = {"file name", "time", "start"};

// A row's line as the file keeps it, without its line break.
void AppendRowLine(std::string& out, const ShowGridRow& row) {
    out += LowerCaseLetters(row[0]);
    out += '|';
    out += LowerCaseLetters(row[1]);
    out += '|';
    out += LowerCaseLetters(row[2]);
}

// Track and index come in from 0 and are reported from 1: track 0, index 4 with a bad time gives
// "track 1 row 5 time".
void CheckRow(const ShowGridRow& row, int track, size_t index) {
    const auto where = [&](int column) {
        return "show not saved: track " + std::to_string(track + 1) + " row " + std::to_string(index + 1) + " " +
               kColumnNames[column];
    };
    for (int c = 0; c < 3; ++c)
        if (row[c].find('|') != std::string::npos || HasLineBreak(row[c]))
            throw ShowSaveError(where(c) + " holds \"|\" or a line break");
    // The reader's own conversion: a blank time or start reads as 0, anything else strictly.
    for (int c = 1; c < 3; ++c)
        if (!IsBlank(row[c]) && !TryStrToInt(row[c]))
            throw ShowSaveError(where(c) + " \"" + row[c] + "\" is not an integer");
}

// A moved row keeps its cells, but an empty start becomes "0".
void MarkMoved(ShowGridRow& row) {
    // Tests for empty rather than blank, so a start made of spaces stays as it is.
    if (row[2].empty()) row[2] = "0";
}

bool Within(const ShowTrackRows& rows, int y) { return y >= 1 && y <= static_cast<int>(rows.size()); }

}  // namespace

// Without a progress function neither pass can be stopped, so the optional holds a value here and
// can be dereferenced.
std::string ShowFileText(const ShowDocumentView& show) { return *ShowFileText(show, {}); }

std::optional<std::string> ShowFileText(const ShowDocumentView& show, const ShowWriteProgress& progress) {
    // The progress is told at every kRowsPerReport rows and at the end of each pass.
    constexpr size_t kRowsPerReport = 4096;
    // Doubled because both passes count into the same done. With 5000 rows the total is 10000, and
    // the reports come at 4096, 5000 (end of the first pass), 8192 and 10000.
    const size_t total = 2 * (show.Tracks[0]->size() + show.Tracks[1]->size() + show.Tracks[2]->size());
    size_t done = 0;
    // An empty std::function throws when called, hence the test first; done is not counted then.
    const auto goneThrough = [&] { return !progress || ++done % kRowsPerReport != 0 || progress(done, total); };
    const auto passEnded = [&] { return !progress || progress(done, total); };

    if (HasLineBreak(show.MusicFile))
        throw ShowSaveError("show not saved: the music file holds a line break");
    // Compared without regard to case, so a music line "[track1]" is refused too.
    for (std::string_view tag : {kMusicTag, kTrack1Tag, kTrack2Tag, kTrack3Tag})
        if (SameTextIgnoringCase(show.MusicFile, tag))
            throw ShowSaveError("show not saved: the music file \"" + std::string(show.MusicFile) +
                                "\" reads as a section line");
    constexpr std::string_view kLineEnd = "\r\n";
    // Used only to reserve memory, so a wrong sum would cost a reallocation and not change the
    // text. A row "ab", "10", "0" counts 5 bytes of cells, 2 separators and 2 for the line end: 9.
    size_t size = kMusicTag.size() + show.MusicFile.size() + 2 * kLineEnd.size();
    for (int t = 0; t < 3; ++t) {
        size += kTrackTags[t].size() + kLineEnd.size();
        size_t r = 0;
        for (const ShowGridRow& row : *show.Tracks[t]) {
            CheckRow(row, t, r++);
            size += row[0].size() + row[1].size() + row[2].size() + 2 + kLineEnd.size();
            if (!goneThrough()) return std::nullopt;
        }
    }
    if (!passEnded()) return std::nullopt;

    std::string text;
    text.reserve(size);
    text.append(kMusicTag).append(kLineEnd);
    text.append(show.MusicFile).append(kLineEnd);
    for (int t = 0; t < 3; ++t) {
        text.append(kTrackTags[t]).append(kLineEnd);
        for (const ShowGridRow& row : *show.Tracks[t]) {
            AppendRowLine(text, row);
            text.append(kLineEnd);
            if (!goneThrough()) return std::nullopt;
        }
    }
    if (!passEnded()) return std::nullopt;
    return text;
}

StringList ShowFileLines(const ShowDocumentView& show) { return StringList::FromText(ShowFileText(show)); }

void WriteShowDocument(const std::string& path, const ShowDocumentView& show) {
    WriteFileAtomic(path, ShowFileText(show));
}

bool WriteShowDocument(const std::string& path, const ShowDocumentView& show, const ShowWriteProgress& progress) {
    // The whole text is built before the file is opened for writing. Even a false from the last
    // report, when done equals total, keeps the file from being written.
    const std::optional<std::string> text = ShowFileText(show, progress);
    if (!text) return false;
    WriteFileAtomic(path, *text);
    return true;
}

ShowTrackRows TrackRowsOf(const TSequenceTrack& track) {
    ShowTrackRows rows;
    for (const TSequenceRecord& record : track)
        rows.push_back({record.FileName, std::to_string(record.Time), std::to_string(record.Start)});
    return rows;
}

std::string ShowPathForName(std::string_view folder, std::string_view name) {
    // Trimmed before the check, so the name that is checked is the one that goes into the path. A
    // typed "a.seq" becomes "a.seq.seq".
    const std::string trimmed = TrimBlanks(name);
    if (trimmed.empty() || !IsSafeLibraryName(trimmed)) return {};
    return LibraryFilePath(folder, trimmed + std::string(kShowFileExt));
}

// ---- Row commands ---------------------------------------------------------------------------

bool IsEmptyTrack(const ShowTrackRows& rows) { return rows.size() == 1 && IsBlank(rows[0][0]); }

TrackRowEdit AddTrackRow(ShowTrackRows& rows, std::string_view fileName, std::string time, std::string start) {
    // A track with no rows at all does not count as empty, so it gets a row here and back() is
    // valid in both cases.
    if (!IsEmptyTrack(rows)) rows.emplace_back();
    ShowGridRow& row = rows.back();
    row = {LowerCaseLetters(fileName), std::move(time), std::move(start)};
    return {static_cast<int>(rows.size()), {}};
}

TrackRowEdit InsertTrackRow(ShowTrackRows& rows, int y, std::string_view fileName, const std::string* time,
                            std::string start) {
    std::string_view status;
    if (IsEmptyTrack(rows)) {
        y = 1;
    } else if (rows.empty()) {
        y = 1;
        rows.emplace_back();
        status = "insert";
    } else {
        // Comes after the two cases that set y to 1 themselves, since a track without rows would
        // fail this test for every y.
        if (!Within(rows, y)) return {y, {}};
        // Copied before the marking, so the new row can keep an empty start while the row moved
        // down gets "0". Inserting without a time at row 1, whose start is empty, leaves row 1
        // with "" and row 2 with "0".
        const ShowGridRow old = rows[static_cast<size_t>(y - 1)];
        for (size_t r = static_cast<size_t>(y - 1); r < rows.size(); ++r) MarkMoved(rows[r]);
        rows.insert(rows.begin() + (y - 1), old);  // row y keeps its old cells until it is filled below
        status = "insert";
    }
    ShowGridRow& row = rows[static_cast<size_t>(y - 1)];
    row[0] = LowerCaseLetters(fileName);
    // Without a time the start argument is ignored.
    if (time) {
        row[1] = *time;
        row[2] = std::move(start);
    } else {
        row[1] = "0";
    }
    return {y, status};
}

TrackRowEdit RemoveTrackRow(ShowTrackRows& rows, int y) {
    // Tested before the range, so the only row is cleared whatever y is; the next Add then fills
    // it instead of appending.
    if (rows.size() == 1) {
        rows[0] = {};
        return {1, {}};
    }
    if (!Within(rows, y)) return {y, {}};
    // Index y is the row just below the removed one, which sits at y - 1, so the marking has to
    // run before the erase shifts the indexes.
    for (size_t r = static_cast<size_t>(y); r < rows.size(); ++r) MarkMoved(rows[r]);
    rows.erase(rows.begin() + (y - 1));
    // Removing the last of 3 rows gives min(3, 2), so row 2 becomes current.
    return {std::min(y, static_cast<int>(rows.size())), "Remove a line"};
}

// A swap moves the cells untouched: an empty start stays empty here, unlike in Insert and Remove.
TrackRowEdit MoveTrackRowUp(ShowTrackRows& rows, int y) {
    if (y < 2 || !Within(rows, y)) return {y, {}};
    std::swap(rows[static_cast<size_t>(y - 1)], rows[static_cast<size_t>(y - 2)]);
    return {y - 1, {}};
}

TrackRowEdit MoveTrackRowDown(ShowTrackRows& rows, int y) {
    if (!Within(rows, y) || y == static_cast<int>(rows.size())) return {y, {}};
    std::swap(rows[static_cast<size_t>(y - 1)], rows[static_cast<size_t>(y)]);
    return {y + 1, {}};
}

// ---- Library files ------------------------------------------------------------------------

std::string SegmentFileTime(const std::string& path) { return std::to_string(SectionTotalTime(path)); }

// Integer division drops an odd line: 7 lines give "3".
std::string FrameListFileTime(const std::string& path) {
    return std::to_string(StringList::LoadFromFile(path).Count() / 2);
}

// The blank test goes first, so StrToInt never sees a blank frame hold.
bool FrameHoldTakesFileTime(std::string_view frameHold) { return !IsBlank(frameHold) && StrToInt(frameHold) != 0; }

}  // namespace vantoro
