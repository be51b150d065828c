#pragma once
// Frame-list files (".ilf", in the Frames and quickframe folders):
//   line 0       "[DrawingList]"
//   line 1 + 2k  "DrawingName=" and a key
//   line 2 + 2k  the point string of frame k
// A list of n frames has 2n + 1 lines.
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "platform/StringList.h"

namespace vantoro {

// Replaces `frames` with the frames of the file, taken by position: line 0 and the name lines
// are not looked at. The list is emptied first, so it is empty when the file cannot be opened
// (FileOpenError). A file missing under its exact name is found ignoring letter case.
// A field that is no integer raises ConvertError; a last name line without its point line
// raises ListIndexError after appending that (empty) frame. Frames read before either stay.
void ReadFrameListFile(const std::string& path, TFrameList& frames);

// The same for a file already loaded as lines.
void ReadFrameListLines(const StringList& lines, TFrameList& frames);

// The file's text: "[DrawingList]", then per frame k "DrawingName=" k and the frame's point
// string (an empty frame gives an empty line); every line closed by CR LF.
std::string FrameListText(const TFrameList& frames);

// Writes the whole file safely (a temporary file renamed over the old one); FileWriteError
// when it cannot be written, and the old file stays.
void WriteFrameListFile(const std::string& path, const TFrameList& frames);

// The same file for frames already held as point strings (a window that keeps its frames as
// text): frame k of `pointLines` gets key k and its line exactly as given.
std::string FrameListTextOfLines(const std::vector<std::string>& pointLines);
void WriteFrameListLines(const std::string& path, const std::vector<std::string>& pointLines);

}  // namespace vantoro
