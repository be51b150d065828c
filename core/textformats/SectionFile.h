#pragma once
// Segment files (".sec", in the Section folder):
//   "[SectionContent]"
//   one row per line: Num "|" Time "|" EffectName "|" Color "|"
//   "[DrawingList]", then per frame entry k: "DrawingName=" k, and its point string
//   "[EffectList]", then per effect "EffectName=" name and its step lines, to the end
// Tags are found as the first line equal to them, ignoring letter case.
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Section.h"
#include "platform/StringList.h"

namespace vantoro {

inline constexpr std::string_view kSectionContentTag = "[SectionContent]";
inline constexpr std::string_view kDrawingListTag = "[DrawingList]";
inline constexpr std::string_view kEffectListTag = "[EffectList]";
inline constexpr std::string_view kDrawingNamePrefix = "DrawingName=";
inline constexpr std::string_view kEffectNamePrefix = "EffectName=";

// Fills Num, Time, EffectName and Color of `record` from one row. Each field is the text
// before the next "|" and is removed with it; when no "|" is left the whole rest is the field
// and stays for the fields after it (so "5" gives 5 four times). Time and Color are 0 when
// empty, else converted strictly (ConvertError).
void ParseSectionRow(std::string_view row, TSectionRecord& record);

// Replaces `rows` with the rows of the segment file: every line after line 0 and before
// "[DrawingList]" is a row, and its picture is the point string on the line after
// "DrawingName=" + Num (a row whose Num has no such line gets an empty picture), parsed once
// and shared by every row that names the same line. The effects are not read. `rows` is
// emptied first, so it is empty when the file cannot be opened (FileOpenError). ConvertError
// or ListIndexError leave the rows appended before.
// `folder` is accepted for the callers' convenience and not used.
void ReadSectionFile(const std::string& path, std::vector<TSectionRecord>& rows,
                     const std::string& folder = {});
void ReadSectionLines(const StringList& lines, std::vector<TSectionRecord>& rows);

// The sum of the Time fields of the rows (0 when there is no "[DrawingList]" line). An empty
// Time counts 0; one that is no integer raises ConvertError; the file must open (FileOpenError).
// A sum beyond 32 bits is held at the nearest 32-bit limit.
int SectionTotalTime(const std::string& path);
int SectionTotalTimeOfLines(const StringList& lines);

}  // namespace vantoro
