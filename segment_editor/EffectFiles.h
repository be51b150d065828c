#pragma once
// Effects kept in files, and the text of Effect Edit's step list.
//
// Effect file (".ect", one effect, in the Effect folder):
//   "EffectName=" base name ".ect", then one step line per line, in play order.
//   Line 0 is never interpreted: an effect read from a file is named by the file's name.
// Effect-list file (".ecl", in the EffectLIST folder):
//   "[EffectList]", then per effect "EffectName=" its name and its step lines; nothing
//   between effects and nothing after the last step line. A segment file's "[EffectList]"
//   section has the same layout and is read by the same reader.
//
// Effect Edit shows each step line followed by a description of its key in parentheses
// ("ro:10,20,30(rotate)"); the step line is the text before the first "(".
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/textformats/SectionFile.h"
#include "platform/Errors.h"
#include "platform/StringList.h"

namespace vantoro {

inline constexpr std::string_view kEffectFileExt = ".ect";
inline constexpr std::string_view kDefaultEffectListName = "neweffect.ecl";

// A list of named effects: Names[i] names the step lines Steps[i].
struct EffectList {
    std::vector<std::string> Names;
    std::vector<StringList> Steps;
};

// ---- Effect lists ----

// The effects of lines[from] to the end: a line that contains "EffectName=" anywhere (letter
// case as written) starts an effect named by the line without its first 11 characters; every
// other line, an empty one too, is a step of the effect begun last. Lines before the first
// effect belong to none and are dropped.
EffectList ReadEffectLines(const StringList& lines, int from);
// The effects of an effect-list file's lines: from the line after the first "[EffectList]"
// (letter case ignored), or from line 0 when there is none.
EffectList ReadEffectListLines(const StringList& lines);
// The same from a file (FileOpenError when it cannot be opened).
EffectList ReadEffectListFile(const std::string& path);

// Why the effects cannot be stored in a list so that they read back the same: a name or a
// step line with a line break, or a step line that would be read back as the start of an
// effect. Nothing when they can.
std::optional<std::string> UnstorableEffects(const std::vector<std::string>& names,
                                             const std::vector<StringList>& steps);
// Appends "EffectName=" name and the step lines of each effect, in list order. An effect
// without a step list entry (names beyond `steps`) is written without steps.
void AppendEffectLines(StringList& out, const std::vector<std::string>& names, const std::vector<StringList>& steps);

// An effect list that cannot be saved as it stands.
class EffectSaveError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The lines of an effect-list file: "[EffectList]" and the effects. EffectSaveError for
// effects that would not read back.
StringList EffectListFileLines(const std::vector<std::string>& names, const std::vector<StringList>& steps);
// Writes them to `path` with the atomic whole-file write (FileWriteError on failure, the old
// file kept).
void WriteEffectListFile(const std::string& path, const std::vector<std::string>& names,
                         const std::vector<StringList>& steps);

// ---- Effect files ----

// The step lines of an effect file's lines: every line after line 0. A file without any line
// raises ListIndexError(0).
StringList EffectFileSteps(const StringList& lines);
// The same from a file (FileOpenError when it cannot be opened).
StringList ReadEffectFile(const std::string& path);
// The lines of an effect file: "EffectName=" + baseName + ".ect", then the step lines.
StringList EffectFileLines(std::string_view baseName, const StringList& steps);

// Where Effect Edit's Ok stores a typed effect name.
struct EffectFileTarget {
    std::string FileName;  // the file's name in the Effect folder
    std::string BaseName;  // the name the dialog keeps, and line 0 names with ".ect"
};
// A name that ends in ".ect" in any letter case is the file name itself, and its base name
// is the name without its last four characters; any other name gets ".ect" appended and is
// its own base name. Nothing for an empty name, or one whose file would leave the folder or
// whose name could not be listed (a separator, "." or "..", a control character).
std::optional<EffectFileTarget> EffectFileTargetFor(std::string_view typedName);

// ---- Effect Edit's step list ----

// The description of a step key ("hb" -> "(horizontal move)"), compared exactly; empty for a
// key not in the table.
std::string_view StepDescription(std::string_view key);
// The display line of a step line: the line followed by its key's description (the key is the
// text before the first ":"). A line whose key has no description shows the key alone; a line
// without ":" shows as an empty item.
std::string DescribedStep(std::string_view stepLine);
// The step line of a display line: its text before the first "("; a line without "(" gives an
// empty step line.
std::string StepLineOf(std::string_view displayLine);
// The display line an Add or Insert button makes: the key literal (ending in ":"), the values
// in decimal separated by ",", then the description.
std::string StepDisplayLine(std::string_view keyLiteral, std::span<const int> values, std::string_view description);

}  // namespace vantoro
