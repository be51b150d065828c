#pragma once
// The segment document without its window: the grid rows as text, the frame list, the
// effect list, and their segment file (".sec", format in core/textformats/SectionFile.h).
//
// Reading parses the whole file into a new document and fails as a whole, so a window that
// commits what it read only on success keeps its document when a file is bad. Writing refuses
// a document its own readers would not read back, and writes through the atomic whole-file
// write, so a failed save leaves the old file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Section.h"
#include "platform/Errors.h"
#include "platform/StringList.h"

namespace vantoro {

// The frame list holds at most this many entries: "DrawingName=" keys read from files run from
// 0 to this bound less one. A row's NUM may name any frame; one past the list is empty.
inline constexpr int32_t kMaxSegmentFrames = 100000;

// One grid row: NUM, Time, effect, color, as typed.
using SegmentGridRow = std::array<std::string, 4>;

struct SegmentDocument {
    std::vector<SegmentGridRow> Rows;      // grid rows 1..n
    StringList DrawingListLines;           // "[DrawingList]" and the lines of that section
    StringList FrameStrings;               // entry i: point string of frame i
    std::vector<std::string> EffectNames;  // parallel to EffectSteps
    std::vector<StringList> EffectSteps;
    std::vector<TSectionRecord> LoadedRows;  // the rows as the core's reader returns them
};

// A document that cannot be saved as it stands: which cell or line, and why.
class SegmentSaveError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The frame list of a "[DrawingList]" section (its tag line first, then key and point lines):
// entry n of the result is the point line after the key "DrawingName=" n; entries no key
// names are empty; entry 0 always exists. A key that is no integer raises ConvertError; a key
// below 0 or from kMaxSegmentFrames on, or a last key without its point line, raises
// ListIndexError.
StringList LoadDrawingList(const StringList& drawingListLines);

// The whole document of a segment file's lines. "[DrawingList]" runs to "[EffectList]", or to
// the end of the file when that line is missing; every line after "[EffectList]" that contains
// "EffectName=" starts an effect named by the line without its first 11 characters, any other
// line is a step of the effect begun last (lines before the first effect belong to none and
// are dropped). Raises what the readers raise (ConvertError, ListIndexError).
SegmentDocument ReadSegmentLines(const StringList& lines);
// The same from a file (FileOpenError when it cannot be opened).
SegmentDocument ReadSegmentDocument(const std::string& path);

// The file's lines for rows, frames and effects. Trailing empty frame entries are removed
// from `frames` itself (one empty entry stays when none is left). Raises SegmentSaveError,
// changing nothing, for anything the segment readers would not read back as it stands:
//  - a cell with "|" or a line break, a Time or color cell that is neither empty nor an integer;
//  - a frame with a line break, one the readers would take for the "[EffectList]" tag (letter
//    case ignored) or for a frame key (beginning with "DrawingName=", letter case ignored), a
//    frame that a row names (NUM is its number as the file writes it) and that is no point
//    string, or more frames than kMaxSegmentFrames;
//  - an effect name or step line with a line break, a step line that would be read back as the
//    start of an effect, or one the readers would take for a frame key.
StringList SegmentFileLines(const std::vector<SegmentGridRow>& rows, StringList& frames,
                            const std::vector<std::string>& effectNames,
                            const std::vector<StringList>& effectSteps);

// Writes those lines to `path` with the atomic whole-file write (FileWriteError on failure,
// the old file kept).
void WriteSegmentFile(const std::string& path, const std::vector<SegmentGridRow>& rows, StringList& frames,
                      const std::vector<std::string>& effectNames, const std::vector<StringList>& effectSteps);

// The frame number of a NUM cell for playing and selecting: ConvertError for no integer,
// ListIndexError for a number below 0. A number past the frame list is returned as it is.
int32_t SegmentFrameNumber(std::string_view num);

// The play list of the grid rows, in order: Num, effect as typed, Time and Color converted, and
// the picture of the frame NUM names, parsed once however many rows name it (rows naming the
// same frame share it). An empty NUM, or one past `frames`, gives the empty picture. Raises
// ConvertError for a Time, color or NUM that is no integer or a named frame that is no point
// string, ListIndexError for a negative NUM.
std::vector<TSectionRecord> SegmentPlayRows(const std::vector<SegmentGridRow>& rows, const StringList& frames);

// The path of a typed segment name in `sectionFolder` (with its trailing separator):
// folder + name + ".sec". Empty when the name would leave the folder (a separator, "..",
// or a name that is empty once trimmed).
std::string SegmentPathForName(const std::string& sectionFolder, const std::string& name);

}  // namespace vantoro
