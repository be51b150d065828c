/*
 * Edits and extracts frames in a list where the index is the frame number and an empty string is
 * an empty frame. Placing pads the list until the target index can be filled; deleting blanks an
 * entry and trims empty ones off the end. The file variants read pairs of key and text lines after
 * one leading line. Edits happen in place, so frames placed before an exception stay.
 */
#include "segment_editor/SegmentFrames.h"

#include "core/files/DrawingFile.h"
#include "core/textformats/PointString.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"
#include "segment_editor/SegmentDocument.h"

namespace vantoro {

namespace {

// Grows the list with empty entries until it has more than `target` entries.
void ReachEntry(StringList& frames, int target) {
    if (target < 0 || target >= kMaxSegmentFrames) throw ListIndexError(target);
    while (frames.Count() <= target) frames.Add(std::string());
}

int32_t KeyOf(const std::string& line) {
    const size_t eq = line.find('=');
    return StrToInt(eq == std::string::npos ? std::string_view{} : std::string_view(line).substr(eq + 1));
}

}  // namespace

// Works from the last entry's 0-based index, so an exactly filled page does not start another:
// with P frames per page, P entries give 1 and P + 1 give 2.
int SegmentLastPage(int entries) { return (entries - 1) / kSegmentFramesPerPage + 1; }

bool DeleteSegmentFrame(StringList& frames, int selected) {
    if (frames.Empty() || selected <= 0 || selected > frames.Count() - 1) return false;
    // Blanked, not removed, so later frames keep their numbers. Deleting 3 from {"", "a", "", "b"}
    // leaves {"", "a"}, because entry 2 is trimmed as well.
    frames.Set(selected, std::string());
    while (!frames.Empty() && frames.Lines().back().empty()) frames.Lines().pop_back();
    if (frames.Empty()) frames.Add(std::string());
    return true;
}

void PlaceSegmentFrames(StringList& frames, int first, const std::vector<std::string>& texts, bool cover) {
    for (size_t i = 0; i < texts.size(); ++i) {
        // Widened so that the sum cannot overflow before the range check.
        const long long target = static_cast<long long>(first) + static_cast<long long>(i);
        if (target < 0 || target >= kMaxSegmentFrames) throw ListIndexError(target);
        const int t = static_cast<int>(target);
        if (cover) {
            ReachEntry(frames, t);
            frames.Set(t, texts[i]);
        } else {
            // Insert creates entry t itself, so padding stops one short of it; index 0 needs none,
            // and ReachEntry would reject -1.
            if (t > 0) ReachEntry(frames, t - 1);
            frames.Insert(t, texts[i]);
        }
    }
}

void PlaceSegmentFrameFile(StringList& frames, int first, const StringList& lines) {
    for (int j = 1; j < lines.Count(); j += 2) {
        // The key is an offset: with first 10, key 3 fills entry 13 and replaces what was there.
        const long long target = static_cast<long long>(first) + KeyOf(lines[j]);
        if (target < 0 || target >= kMaxSegmentFrames) throw ListIndexError(target);
        ReachEntry(frames, static_cast<int>(target));
        frames.Set(static_cast<int>(target), lines[j + 1]);  // ListIndexError after a last key
    }
    if (frames.Empty()) frames.Add(std::string());
}

// The key numbers are not read: texts keyed 0 and 5 land next to each other at the end.
void AppendSegmentFrameFile(StringList& frames, const StringList& lines) {
    for (int j = 1; j < lines.Count(); j += 2) {
        if (frames.Count() >= kMaxSegmentFrames) throw ListIndexError(frames.Count());
        frames.Add(lines[j + 1]);  // ListIndexError after a last key
    }
}

std::optional<std::vector<std::string>> SegmentFramesToSave(const StringList& frames, int selected,
                                                            FrameSaveKind kind) {
    const std::vector<std::string>& all = frames.Lines();
    const bool selectedInList = selected >= 0 && selected < frames.Count();
    switch (kind) {
        case FrameSaveKind::All:
            if (all.empty()) return std::nullopt;
            return all;
        case FrameSaveKind::CutToEnd:
            if (!selectedInList) return std::nullopt;
            return std::vector<std::string>(all.begin() + selected, all.end());
        case FrameSaveKind::Current:
            if (!selectedInList || all[static_cast<size_t>(selected)].empty()) return std::nullopt;
            return std::vector<std::string>{all[static_cast<size_t>(selected)]};
    }
    return std::nullopt;
}

std::vector<std::string> DrawingFrameTexts(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    texts.reserve(names.size());
    for (const std::string& name : names) {
        TDrawing drawing;
        // A name that fails the check gives the text of an empty drawing, so texts[i] still
        // belongs to names[i].
        if (IsSafeLibraryName(name)) ReadDrawingFile(JoinPath(folder, name), drawing, 1);
        texts.push_back(WritePointString(drawing));
    }
    return texts;
}

}  // namespace vantoro
