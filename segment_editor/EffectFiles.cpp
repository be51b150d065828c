/*
 * Translates effects between lines of text and lists of names with their steps, and steps between
 * their stored and displayed forms. A list file is a tag line followed by effects, each a prefixed
 * name line and its step lines; an effect file has one name line and then its steps. Writing a
 * list file goes through UnstorableEffects first, because nothing is escaped and a bad line would
 * be read back as something else. Names and step lists are matched by index.
 */
#include "segment_editor/EffectFiles.h"

#include <array>
#include <utility>

#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace vantoro {

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The cast keeps bytes from 0x80 up, as in GBK text, from counting as negative and so below 0x20.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

bool EndsWithEffectExt(std::string_view name) {
    // Without this test the subtraction below would wrap and substr would throw.
    if (name.size() < kEffectFileExt.size()) return false;
    return SameTextIgnoringCase(name.substr(name.size() - kEffectFileExt.size()), kEffectFileExt);
}

// Each text starts with '(', where StepLineOf cuts the displayed line to get the step back.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kDescriptions{{
    {"hb", "(horizontal move)"},
    {"vb", "(vertical move)"},
    {"hr", "(horizontal rotate)"},
    {"vr", "(vertical rotate)"},
    {"hs", "(horizontal strech)"},
    {"vs", "(vertical strech)"},
    {"ro", "(rotate)"},
    {"sd", "(Slow draw)"},
    {"co", "(color)"},
    {"zoom", "(zoom)"},
    {"upm", "(Up)"},
    {"downm", "(Down)"},
    {"leftm", "(Left)"},
    {"rightm", "(Right)"},
}};

}  // namespace

// ---- Effect lists ----

EffectList ReadEffectLines(const StringList& lines, int from) {
    // A name line also adds an empty step list, so Names and Steps stay equally long; lines before
    // the first name are skipped. Name a, two steps, name b gives Names {a, b} and step lists of 2
    // and 0 lines.
    EffectList list;
    for (int i = from < 0 ? 0 : from; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line.find(kEffectNamePrefix) != std::string::npos) {
            // The name is the line without its first 11 characters, wherever the key stands.
            list.Names.push_back(line.size() > kEffectNamePrefix.size() ? line.substr(kEffectNamePrefix.size())
                                                                      : std::string());
            list.Steps.emplace_back();
        } else if (!list.Steps.empty()) {
            list.Steps.back().Add(line);
        }
    }
    return list;
}

EffectList ReadEffectListLines(const StringList& lines) {
    const int tag = lines.IndexOf(kEffectListTag);
    return ReadEffectLines(lines, tag + 1);
}

EffectList ReadEffectListFile(const std::string& path) { return ReadEffectListLines(StringList::LoadFromFile(path)); }

// Returns why the effects cannot be written, or nullopt. Step lists beyond the last name are not
// checked, as AppendEffectLines does not write them either.
std::optional<std::string> UnstorableEffects(const std::vector<std::string>& names,
                                             const std::vector<StringList>& steps) {
    for (size_t j = 0; j < names.size(); ++j) {
        if (HasLineBreak(names[j])) return "an effect name holds a line break";
        if (j >= steps.size()) continue;
        // The reader looks for the prefix anywhere in a line, so a step with it even in the middle
        // would come back as a new effect.
        for (const std::string& step : steps[j].Lines())
            if (HasLineBreak(step) || step.find(kEffectNamePrefix) != std::string::npos)
                return "a step of effect \"" + names[j] + "\" cannot be stored";
    }
    return std::nullopt;
}

// Checks nothing itself, so UnstorableEffects has to come first. A name without a step list is
// written with no steps.
void AppendEffectLines(StringList& out, const std::vector<std::string>& names, const std::vector<StringList>& steps) {
    for (size_t j = 0; j < names.size(); ++j) {
        out.Add(std::string(kEffectNamePrefix) + names[j]);
        if (j < steps.size())
            for (const std::string& step : steps[j].Lines()) out.Add(step);
    }
}

StringList EffectListFileLines(const std::vector<std::string>& names, const std::vector<StringList>& steps) {
    if (const std::optional<std::string> why = UnstorableEffects(names, steps))
        throw EffectSaveError("effect list not saved: " + *why);
    StringList out;
    out.Add(std::string(kEffectListTag));
    AppendEffectLines(out, names, steps);
    return out;
}

void WriteEffectListFile(const std::string& path, const std::vector<std::string>& names,
                         const std::vector<StringList>& steps) {
    // The lines are built before the write begins, so effects that cannot be stored throw while
    // the file on disk is untouched.
    WriteFileAtomic(path, EffectListFileLines(names, steps).Text());
}

// ---- Effect files ----

StringList EffectFileSteps(const StringList& lines) {
    (void)lines[0];  // a file without any line is no effect file
    // begin() + 1 needs at least one line, hence the access above. The name line is dropped
    // without a check.
    return StringList(std::vector<std::string>(lines.Lines().begin() + 1, lines.Lines().end()));
}

StringList ReadEffectFile(const std::string& path) { return EffectFileSteps(StringList::LoadFromFile(path)); }

StringList EffectFileLines(std::string_view baseName, const StringList& steps) {
    StringList out;
    out.Add(std::string(kEffectNamePrefix) + std::string(baseName) + std::string(kEffectFileExt));
    for (const std::string& step : steps.Lines()) out.Add(step);
    return out;
}

// A typed extension is matched ignoring case and kept as typed; otherwise one is added. Both the
// typed and the completed name must pass the name test.
std::optional<EffectFileTarget> EffectFileTargetFor(std::string_view typedName) {
    EffectFileTarget target;
    if (EndsWithEffectExt(typedName)) {
        target.FileName = std::string(typedName);
        target.BaseName = std::string(typedName.substr(0, typedName.size() - kEffectFileExt.size()));
    } else {
        target.FileName = std::string(typedName) + std::string(kEffectFileExt);
        target.BaseName = std::string(typedName);
    }
    if (!IsSafeLibraryName(typedName) || !IsSafeLibraryName(target.FileName) || HasControlCharacter(typedName))
        return std::nullopt;
    return target;
}

// ---- Effect Edit's step list ----

std::string_view StepDescription(std::string_view key) {
    for (const auto& [k, description] : kDescriptions)
        if (k == key) return description;
    return {};
}

// "hb:10,20" becomes "hb:10,20(horizontal move)". A line without a colon gives an empty text, and
// an unknown key gives the key alone: "xx:1" becomes "xx".
std::string DescribedStep(std::string_view stepLine) {
    const size_t colon = stepLine.find(':');
    if (colon == std::string_view::npos) return {};
    const std::string_view key = stepLine.substr(0, colon);
    const std::string_view description = StepDescription(key);
    if (description.empty()) return std::string(key);
    return std::string(stepLine) + std::string(description);
}

// "hb:10,20(horizontal move)" gives back "hb:10,20"; a line without a parenthesis gives an empty
// text.
std::string StepLineOf(std::string_view displayLine) {
    const size_t paren = displayLine.find('(');
    return paren == std::string_view::npos ? std::string() : std::string(displayLine.substr(0, paren));
}

// The key literal brings its own colon: "hb:" with 10 and 20 gives "hb:10,20" before the
// description.
std::string StepDisplayLine(std::string_view keyLiteral, std::span<const int> values, std::string_view description) {
    std::string line(keyLiteral);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ',';
        line += std::to_string(values[i]);
    }
    line += description;
    return line;
}

}  // namespace vantoro
