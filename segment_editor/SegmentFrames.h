#pragma once
// Segment Edit's frame list without its window: the entries are point strings (entry 0 the
// empty placeholder, frames numbered from 1), shown in pages of twenty thumbnails. Every
// operation here keeps entry 0 in place; the window redraws its page afterwards.
#include <optional>
#include <string>
#include <vector>

#include "platform/StringList.h"

namespace vantoro {

inline constexpr int kSegmentFramesPerPage = 20;

// The highest page the page buttons reach for a list of `entries` entries: one page beyond
// the last page that holds an entry, so that a page of empty cells can always be reached
// ((entries - 1) / 20 + 1, truncating toward zero: 0 and 1 entries both give 1).
int SegmentLastPage(int entries);

// Delete frame: entry `selected` becomes empty, then trailing empty entries go; an emptied
// list gets its entry 0 back. Frames after it keep their numbers. False, changing nothing,
// for entry 0, an entry beyond the list or an empty list.
bool DeleteSegmentFrame(StringList& frames, int selected);

// Places `texts` at entries first, first + 1, ... (`first` at least 1). Cover replaces the
// entries there, Insert puts them in front of them; the gap to a target beyond the end is
// filled with empty entries. ListIndexError for a target from kMaxSegmentFrames on.
void PlaceSegmentFrames(StringList& frames, int first, const std::vector<std::string>& texts, bool cover);

// Open Frame file: for each key line of a frame-list file's lines (line 0 is skipped unread),
// the point line after it replaces entry first + key, filling any gap with empty entries.
// A key that is no integer raises ConvertError, a target outside the list's bounds or a last
// key without its point line ListIndexError; the entries placed before stay.
void PlaceSegmentFrameFile(StringList& frames, int first, const StringList& lines);

// Add frame: the point line of every key line of a frame-list file's lines is appended, keys
// unread; a last key without its point line raises ListIndexError after the lines before it.
void AppendSegmentFrameFile(StringList& frames, const StringList& lines);

// What the three Save commands write, as the point lines of a frame-list file (keys 0, 1, ...),
// or nothing when the command has nothing to save:
//   All      every entry, entry 0 included (nothing for an empty list);
//   CutToEnd the selected entry and every entry after it (nothing beyond the list);
//   Current  the selected entry alone (nothing beyond the list or for an empty frame).
enum class FrameSaveKind { All, CutToEnd, Current };
std::optional<std::vector<std::string>> SegmentFramesToSave(const StringList& frames, int selected,
                                                            FrameSaveKind kind);

// The frame texts of drawings of `folder` named by `names` (read at scale 1), in order. A
// drawing whose file is missing or cannot be read, and a name that would leave the folder,
// give an empty frame.
std::vector<std::string> DrawingFrameTexts(const std::string& folder, const std::vector<std::string>& names);

}  // namespace vantoro
