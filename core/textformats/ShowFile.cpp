/*
 * Turns the lines of a show into a music file name and three tracks, and can attach the content
 * that each row names. The public readers all end in ReadShow and differ in the folder, which
 * switches content loading on, and in the progress callback. ReadShow locates the tags and runs
 * ReadTrack once per track, with one cache shared by the three. A row is parsed, loaded and only
 * then appended, so a row that throws is not in its track.
 */
#include "core/textformats/ShowFile.h"

#include "core/textformats/FrameListFile.h"
#include "core/textformats/SectionFile.h"
#include "platform/Paths.h"
#include "platform/StrictInt.h"

namespace vantoro {

namespace {

// Leading and trailing spaces and control characters removed.
std::string_view Trimmed(std::string_view text) {
    // The cast keeps bytes from 128 up from counting as blank where char is signed and they would
    // be negative.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// How many rows are read between two reports.
constexpr int kRowsPerReport = 4096;

// Reads rows first..last into `track`; false when `progress` stopped it.
bool ReadTrack(const StringList& lines, int first, int last, TSequenceTrack& track,
               const std::string* folder, ShowContentCache& cache, const ShowReadProgress* progress) {
    // An absent tag can put last well below first; the negative count would become a huge size_t.
    if (last >= first) track.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i) {
        // Counted from the track's own first row: 5000 rows report before the 1st and the 4097th,
        // and a track without rows reports nothing here.
        if (progress && (i - first) % kRowsPerReport == 0 &&
            !(*progress)(static_cast<size_t>(i), static_cast<size_t>(lines.Count())))
            return false;
        TSequenceRecord record;
        ParseShowRow(lines[i], record);
        if (folder) LoadContent(record, *folder, cache);
        track.push_back(std::move(record));
    }
    return true;
}

bool ReadShow(const StringList& lines, TSequence& show, const std::string* folder,
              const ShowReadProgress* progress = nullptr) {
    show.Track1.clear();
    show.Track2.clear();
    show.Track3.clear();
    show.MusicFile = lines[lines.IndexOf(kMusicTag) + 1];
    const int t1 = lines.IndexOf(kTrack1Tag);
    const int t2 = lines.IndexOf(kTrack2Tag);
    const int t3 = lines.IndexOf(kTrack3Tag);
    // Each file named is read once, however many rows of the three tracks name it.
    ShowContentCache cache;
    if (!ReadTrack(lines, t1 + 1, t2 - 1, show.Track1, folder, cache, progress)) return false;
    if (!ReadTrack(lines, t2 + 1, t3 - 1, show.Track2, folder, cache, progress)) return false;
    if (!ReadTrack(lines, t3 + 1, lines.Count() - 1, show.Track3, folder, cache, progress)) return false;
    // The answer to this last report is ignored, since all rows are already read.
    if (progress) (*progress)(static_cast<size_t>(lines.Count()), static_cast<size_t>(lines.Count()));
    return true;
}

// Run by the path readers before loading, which can throw. MusicFile is not touched, so it keeps
// its old value when the load fails.
void ClearTracks(TSequence& show) {
    show.Track1.clear();
    show.Track2.clear();
    show.Track3.clear();
}

}  // namespace

void ParseShowRow(std::string_view row, TSequenceRecord& record) {
    std::string_view rest = row;
    const size_t first = rest.find('|');
    if (first == std::string_view::npos) {
        record.FileName.clear();
    } else {
        record.FileName = std::string(rest.substr(0, first));
        rest.remove_prefix(first + 1);
    }
    const size_t second = rest.find('|');
    // The piece keeps its bar so that an empty time differs from a missing bar: "a.ilf||5" gives
    // "|" and Time 0, while "a.ilf|40" gives an empty piece, which StrToInt refuses.
    const std::string_view piece =
        second == std::string_view::npos ? std::string_view() : rest.substr(0, second + 1);
    if (Trimmed(piece) == "|")
        record.Time = 0;
    else
        record.Time = StrToInt(piece.substr(0, piece.empty() ? 0 : piece.size() - 1));
    rest.remove_prefix(piece.size());
    record.Start = Trimmed(rest).empty() ? 0 : StrToInt(rest);
}

void ReadShowHeaderLines(const StringList& lines, TSequence& show) {
    ReadShow(lines, show, nullptr);
}

void ReadShowLines(const StringList& lines, const std::string& folder, TSequence& show) {
    ReadShow(lines, show, &folder);
}

void ReadShowHeader(const std::string& path, TSequence& show) {
    ClearTracks(show);
    ReadShowHeaderLines(StringList::LoadFromFile(ResolveCaseInsensitive(path)), show);
}

void ReadShowFile(const std::string& path, const std::string& folder, TSequence& show) {
    ClearTracks(show);
    ReadShowLines(StringList::LoadFromFile(ResolveCaseInsensitive(path)), folder, show);
}

bool ReadShowHeader(const std::string& path, TSequence& show, const ShowReadProgress& progress) {
    ClearTracks(show);
    const StringList lines = StringList::LoadFromFile(ResolveCaseInsensitive(path));
    // An empty std::function is passed on as null, because calling it would throw.
    return ReadShow(lines, show, nullptr, progress ? &progress : nullptr);
}

bool ReadShowFile(const std::string& path, const std::string& folder, TSequence& show,
                  const ShowReadProgress& progress) {
    ClearTracks(show);
    const StringList lines = StringList::LoadFromFile(ResolveCaseInsensitive(path));
    return ReadShow(lines, show, &folder, progress ? &progress : nullptr);
}

std::string FindLibraryFile(const std::string& folder, std::string_view subfolder,
                            std::string_view name) {
    if (!IsSafeLibraryName(name)) return {};
    const std::string path = ResolveCaseInsensitive(JoinPath(JoinPath(folder, subfolder), name));
    return FileExists(path) ? path : std::string();
}

void LoadContent(TSequenceRecord& record, const std::string& folder) {
    // This cache ends with the call, so nothing is reused between calls of this overload.
    ShowContentCache cache;
    LoadContent(record, folder, cache);
}

void LoadContent(TSequenceRecord& record, const std::string& folder, ShowContentCache& cache) {
    const std::string ext = ExtractFileExt(record.FileName);
    const bool section = ext == ".sec";
    if (!section && ext != ".ilf") return;
    // The name is looked up in its folder the first time a row names it.
    auto named = cache.Paths.find(record.FileName);
    // A failed lookup is stored too, as an empty path, so a missing file is searched for once. The
    // name alone is enough as key because its extension fixes the subfolder, but one cache must
    // serve only one program folder.
    if (named == cache.Paths.end())
        named = cache.Paths.emplace(record.FileName, FindLibraryFile(folder, section ? "Section" : "Frames",
                                                                     record.FileName)).first;
    const std::string& path = named->second;
    if (path.empty()) return;
    if (section) {
        // Keyed by path, not by name, so two spellings that resolve to the same file share one
        // list.
        if (const auto found = cache.Sections.find(path); found != cache.Sections.end()) {
            record.Sections = found->second;
            return;
        }
        std::vector<TSectionRecord> rows;
        try {
            ReadSectionFile(path, rows, folder);
        } catch (...) {
            record.Sections = std::move(rows);  // the rows read before the error are kept
            throw;
        }
        record.Sections = std::move(rows);
        // Reached only after a complete read, so a partial list never enters the cache.
        cache.Sections.emplace(path, record.Sections);
    } else {
        if (const auto found = cache.Frames.find(path); found != cache.Frames.end()) {
            record.IlfFrames = found->second;
            return;
        }
        TFrameList frames;
        try {
            ReadFrameListFile(path, frames);
        } catch (...) {
            // The frames read so far reach a direct caller's record; ReadTrack drops that record
            // when the error passes through.
            record.IlfFrames = std::move(frames);
            throw;
        }
        record.IlfFrames = std::move(frames);
        cache.Frames.emplace(path, record.IlfFrames);
    }
}

}  // namespace vantoro
