#pragma once
// Show files (".seq", in the Sequence folder):
//   "[Music]", the music file (full path, bare name or empty),
//   "[Track1]" and its rows, "[Track2]" and its rows, "[Track3]" and its rows to the end.
// A row is FileName "|" Time "|" Start; FileName names a ".sec" file of the Section folder or
// an ".ilf" file of the Frames folder.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/model/Section.h"
#include "platform/StringList.h"

namespace vantoro {

inline constexpr std::string_view kMusicTag = "[Music]";
inline constexpr std::string_view kTrack1Tag = "[Track1]";
inline constexpr std::string_view kTrack2Tag = "[Track2]";
inline constexpr std::string_view kTrack3Tag = "[Track3]";

// Fills FileName, Time and Start of `record` from one row. FileName is the text before the
// first "|" (none: empty, and the line stays whole). Time is the text up to the next "|": 0
// when that piece trimmed is "|" alone, else the piece without its "|" converted strictly, so
// a row with fewer than two "|" raises ConvertError. Start is the rest: 0 when blank once
// trimmed, else converted strictly as it stands.
void ParseShowRow(std::string_view row, TSequenceRecord& record);

// Replaces the music file and the three tracks of `show` with those of the file, without
// loading the rows' files. The tracks are emptied first (so they are empty when the file
// cannot be opened: FileOpenError). The music file is the line after "[Music]" (line 0 when the
// tag is absent); track 1 is the lines between "[Track1]" and "[Track2]", track 2 those between
// "[Track2]" and "[Track3]", track 3 the lines after "[Track3]". An absent tag counts as line -1.
// ConvertError or ListIndexError leave the rows appended before.
void ReadShowHeader(const std::string& path, TSequence& show);
void ReadShowHeaderLines(const StringList& lines, TSequence& show);

// As ReadShowHeader, and each row's file is loaded with LoadContent before the row is appended.
// `folder` is the program folder.
void ReadShowFile(const std::string& path, const std::string& folder, TSequence& show);
void ReadShowLines(const StringList& lines, const std::string& folder, TSequence& show);

// Told now and then while a large show is read: the lines read and the lines of the file.
// Returning false stops the read, which keeps the rows read so far.
using ShowReadProgress = std::function<bool(size_t done, size_t total)>;
// ReadShowHeader and ReadShowFile telling `progress`; false when it stopped the read.
bool ReadShowHeader(const std::string& path, TSequence& show, const ShowReadProgress& progress);
bool ReadShowFile(const std::string& path, const std::string& folder, TSequence& show,
                  const ShowReadProgress& progress);

// Fills the row's Sections (FileName ending in ".sec", letter case included: the segment file
// of that name in folder/Section) or IlfFrames (".ilf": the frame list in folder/Frames).
// A file missing under its exact name is looked up ignoring case; a file that is still
// missing, or a name that would leave its folder ("..", separators, absolute), loads nothing
// and keeps the lists as they are. Errors of the file's reader are passed on.
void LoadContent(TSequenceRecord& record, const std::string& folder);

// What a show's rows named so far while it is read: the file each name stands for ("" for
// none), and the lists already loaded, by the path of their file.
struct ShowContentCache {
    std::unordered_map<std::string, std::string> Paths;
    std::map<std::string, SharedList<TSectionRecord>> Sections;
    std::map<std::string, SharedList<TDrawing>> Frames;
};
// As LoadContent, taking what was found for the same name before from `cache`: each name is
// looked up in its folder once, and each file read once, however many rows name it (every row
// naming a file shares one copy).
void LoadContent(TSequenceRecord& record, const std::string& folder, ShowContentCache& cache);

// The file a row's name stands for inside `folder`/`subfolder`, found as LoadContent finds it,
// or "" when the name is unsafe or no such file exists.
std::string FindLibraryFile(const std::string& folder, std::string_view subfolder,
                            std::string_view name);

}  // namespace vantoro
