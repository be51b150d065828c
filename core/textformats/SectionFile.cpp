#include "core/textformats/SectionFile.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

#include "core/textformats/PointString.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"

namespace vantoro {

namespace {

// Takes the next field of a row: the text before the next "|", removed with it; without a
// "|" the whole rest, left in place.
std::string_view NextRowField(std::string_view& rest) {
    const size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return rest;
    const std::string_view field = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return field;
}

int32_t RowNumber(std::string_view field) { return field.empty() ? 0 : StrToInt(field); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

// The first line of each "DrawingName=..." key, compared whole and ignoring letter case,
// built once so that finding every row's frame stays linear in the file size.
class DrawingKeyIndex {
public:
    explicit DrawingKeyIndex(const StringList& lines) {
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            if (line.size() < kDrawingNamePrefix.size() ||
                !SameTextIgnoringCase(std::string_view(line).substr(0, kDrawingNamePrefix.size()),
                                      kDrawingNamePrefix))
                continue;
            first_.emplace(LowerAscii(line), i);
        }
    }

    // The line of "DrawingName=" + num, or -1.
    int Find(std::string_view num) const {
        std::string key = LowerAscii(kDrawingNamePrefix);
        key += LowerAscii(num);
        const auto it = first_.find(key);
        return it == first_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string, int> first_;
};

}  // namespace

void ParseSectionRow(std::string_view row, TSectionRecord& record) {
    std::string_view rest = row;
    record.Num = std::string(NextRowField(rest));
    record.Time = RowNumber(NextRowField(rest));
    record.EffectName = std::string(NextRowField(rest));
    record.Color = RowNumber(NextRowField(rest));
}

void ReadSectionLines(const StringList& lines, std::vector<TSectionRecord>& rows) {
    rows.clear();
    const int drawingList = lines.IndexOf(kDrawingListTag);
    if (drawingList <= 1) return;
    const DrawingKeyIndex keys(lines);
    // Each frame is parsed once, by the first row that names it; the rows after share it.
    std::unordered_map<int, SharedDrawing> frames;
    rows.reserve(static_cast<size_t>(drawingList - 1));
    for (int j = 1; j < drawingList; ++j) {
        TSectionRecord record;
        ParseSectionRow(lines[j], record);
        // A row that names no entry keeps an empty picture.
        const int key = keys.Find(record.Num);
        if (key >= 0) {
            auto frame = frames.find(key);
            if (frame == frames.end())
                frame = frames.emplace(key, SharedDrawing(PointStringToDrawing(lines[key + 1]))).first;
            record.FrameDrawing = frame->second;
        }
        rows.push_back(std::move(record));
    }
}

void ReadSectionFile(const std::string& path, std::vector<TSectionRecord>& rows,
                     const std::string& /*folder*/) {
    rows.clear();
    ReadSectionLines(StringList::LoadFromFile(ResolveCaseInsensitive(path)), rows);
}

int SectionTotalTimeOfLines(const StringList& lines) {
    const int drawingList = lines.IndexOf(kDrawingListTag);
    int64_t sum = 0;
    for (int j = 1; j < drawingList; ++j) {
        std::string_view rest = lines[j];
        NextRowField(rest);
        sum += RowNumber(NextRowField(rest));
    }
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

int SectionTotalTime(const std::string& path) {
    return SectionTotalTimeOfLines(StringList::LoadFromFile(ResolveCaseInsensitive(path)));
}

}  // namespace vantoro
