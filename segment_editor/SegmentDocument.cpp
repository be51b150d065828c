#include "segment_editor/SegmentDocument.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "core/textformats/PointString.h"
#include "core/textformats/SectionFile.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"
#include "segment_editor/EffectFiles.h"

namespace vantoro {

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A frame key read from a file: a huge key must not grow the frame list without bound.
int32_t BoundedFrameNumber(int32_t n) {
    if (n < 0 || n >= kMaxSegmentFrames) throw ListIndexError(n);
    return n;
}

constexpr const char* kColumnNames[4] = {"NUM", "Time", "effect", "color"};

// Whether the segment readers would take `line` for a "DrawingName=" key: the core's reader
// finds a row's frame at the first line that begins so, letter case ignored, wherever it stands.
bool ReadsAsFrameKey(std::string_view line) {
    return line.size() >= kDrawingNamePrefix.size() &&
           SameTextIgnoringCase(line.substr(0, kDrawingNamePrefix.size()), kDrawingNamePrefix);
}

// Why a frame text cannot stand on its line of the "[DrawingList]" section, or nothing.
// "[EffectList]" would end the frames there; "[DrawingList]" would not, the tag written before
// it being found first.
std::optional<std::string> MisreadFrameLine(std::string_view text) {
    if (HasLineBreak(text)) return "holds a line break";
    if (SameTextIgnoringCase(text, kEffectListTag))
        return "would be read as the tag \"" + std::string(kEffectListTag) + "\"";
    if (ReadsAsFrameKey(text)) return "would be read as a frame key";
    return std::nullopt;
}

// The frame the core's reader gives a row whose NUM is `num`, in a file written with
// `frameCount` frames: k when NUM is k as the keys write it (decimal, no sign, no leading
// zero), else -1 (no key matches, and the row gets the empty picture).
int NamedFrame(const std::string& num, int frameCount) {
    const std::optional<int32_t> n = TryStrToInt(num);
    if (!n || *n < 0 || *n >= frameCount || std::to_string(*n) != num) return -1;
    return *n;
}

}  // namespace

int32_t SegmentFrameNumber(std::string_view num) {
    const int32_t n = StrToInt(num);
    if (n < 0) throw ListIndexError(n);
    return n;
}

std::vector<TSectionRecord> SegmentPlayRows(const std::vector<SegmentGridRow>& rows, const StringList& frames) {
    std::unordered_map<int32_t, SharedDrawing> parsed;  // frame number -> its one parsed copy
    std::vector<TSectionRecord> out;
    out.reserve(rows.size());
    for (const SegmentGridRow& cells : rows) {
        TSectionRecord& record = out.emplace_back();
        record.Num = cells[0];
        record.Time = StrToInt(cells[1]);
        record.EffectName = cells[2];
        record.Color = StrToInt(cells[3]);
        if (record.Num.empty()) continue;
        const int32_t n = SegmentFrameNumber(record.Num);
        if (n >= frames.Count()) continue;  // past the list: the empty picture
        auto frame = parsed.find(n);
        if (frame == parsed.end()) frame = parsed.emplace(n, SharedDrawing(PointStringToDrawing(frames[n]))).first;
        record.FrameDrawing = frame->second;
    }
    return out;
}

StringList LoadDrawingList(const StringList& lines) {
    StringList frames;
    frames.Add(std::string());
    for (int i = 1; i < lines.Count(); i += 2) {
        const std::string& key = lines[i];
        const size_t eq = key.find('=');
        const int32_t n = BoundedFrameNumber(StrToInt(eq == std::string::npos ? std::string_view{}
                                                                                : std::string_view(key).substr(eq + 1)));
        const std::string& text = lines[i + 1];  // ListIndexError when the key is the last line
        while (frames.Count() <= n) frames.Add(std::string());
        frames.Set(n, text);
    }
    return frames;
}

SegmentDocument ReadSegmentLines(const StringList& lines) {
    SegmentDocument doc;
    ReadSectionLines(lines, doc.LoadedRows);
    for (const TSectionRecord& r : doc.LoadedRows)
        doc.Rows.push_back({r.Num, std::to_string(r.Time), r.EffectName, std::to_string(r.Color)});

    const int drawingList = lines.IndexOf(kDrawingListTag);
    const int effectList = lines.IndexOf(kEffectListTag);
    doc.DrawingListLines.Add(std::string(kDrawingListTag));
    if (drawingList >= 0) {
        // Without "[EffectList]" the frames run to the end of the file.
        const int end = effectList > drawingList ? effectList : lines.Count();
        for (int i = drawingList + 1; i < end; ++i) doc.DrawingListLines.Add(lines[i]);
    }
    doc.FrameStrings = LoadDrawingList(doc.DrawingListLines);

    if (effectList >= 0) {
        EffectList effects = ReadEffectLines(lines, effectList + 1);
        doc.EffectNames = std::move(effects.Names);
        doc.EffectSteps = std::move(effects.Steps);
    }
    return doc;
}

SegmentDocument ReadSegmentDocument(const std::string& path) { return ReadSegmentLines(StringList::LoadFromFile(path)); }

StringList SegmentFileLines(const std::vector<SegmentGridRow>& rows, StringList& frames,
                            const std::vector<std::string>& effectNames,
                            const std::vector<StringList>& effectSteps) {
    // Everything is checked before anything (the frame list included) changes.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::string& cell = rows[r][c];
            const std::string where = "row " + std::to_string(r + 1) + " " + kColumnNames[c];
            if (cell.find('|') != std::string::npos || HasLineBreak(cell))
                throw SegmentSaveError("segment not saved: " + where + " holds \"|\" or a line break");
            if ((c == 1 || c == 3) && !cell.empty() && !TryStrToInt(cell))
                throw SegmentSaveError("segment not saved: " + where + " is not an integer");
        }
    }
    for (int k = 0; k < frames.Count(); ++k)
        if (const std::optional<std::string> why = MisreadFrameLine(frames[k]))
            throw SegmentSaveError("segment not saved: frame " + std::to_string(k) + " " + *why);
    // The frames as they will be written: trailing empty entries go, entry 0 stays.
    int frameCount = frames.Count();
    while (frameCount > 1 && frames[frameCount - 1].empty()) --frameCount;
    if (frameCount > kMaxSegmentFrames)
        throw SegmentSaveError("segment not saved: more than " + std::to_string(kMaxSegmentFrames) + " frames");
    // Open parses the frame of every row; each named frame is checked once.
    std::vector<bool> checked(static_cast<size_t>(frameCount), false);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int k = NamedFrame(rows[r][0], frameCount);
        if (k < 0 || checked[static_cast<size_t>(k)]) continue;
        checked[static_cast<size_t>(k)] = true;
        try {
            (void)PointStringToDrawing(frames[k]);
        } catch (const ConvertError& e) {
            throw SegmentSaveError("segment not saved: frame " + std::to_string(k) + " of row " +
                                   std::to_string(r + 1) + " is no point string: " + e.what());
        }
    }
    if (const std::optional<std::string> why = UnstorableEffects(effectNames, effectSteps))
        throw SegmentSaveError("segment not saved: " + *why);
    for (size_t j = 0; j < effectNames.size() && j < effectSteps.size(); ++j)
        for (const std::string& step : effectSteps[j].Lines())
            if (ReadsAsFrameKey(step))
                throw SegmentSaveError("segment not saved: a step of effect \"" + effectNames[j] +
                                       "\" would be read as a frame key");

    StringList out;
    out.Add(std::string(kSectionContentTag));
    for (const SegmentGridRow& row : rows) out.Add(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3] + "|");
    while (frames.Count() > 0 && frames[frames.Count() - 1].empty()) frames.Delete(frames.Count() - 1);
    if (frames.Count() == 0) frames.Add(std::string());
    out.Add(std::string(kDrawingListTag));
    for (int k = 0; k < frames.Count(); ++k) {
        out.Add(std::string(kDrawingNamePrefix) + std::to_string(k));
        out.Add(frames[k]);
    }
    out.Add(std::string(kEffectListTag));
    AppendEffectLines(out, effectNames, effectSteps);
    return out;
}

void WriteSegmentFile(const std::string& path, const std::vector<SegmentGridRow>& rows, StringList& frames,
                      const std::vector<std::string>& effectNames, const std::vector<StringList>& effectSteps) {
    const StringList lines = SegmentFileLines(rows, frames, effectNames, effectSteps);
    WriteFileAtomic(path, lines.Text());
}

std::string SegmentPathForName(const std::string& sectionFolder, const std::string& name) {
    if (Trimmed(name).empty() || !IsSafeLibraryName(name)) return {};
    return sectionFolder + name + ".sec";
}

}  // namespace vantoro
