// Show reader on arbitrary file bytes, loading row contents from a small program folder made
// at start-up. Rows come out as the header reader gives them; only the known library files can
// load content, whatever names the rows hold. Errors are only the platform's. A show that reads
// whole, written again by Show Edit's writer (when it takes it), reads back the same with its
// file names lower-cased.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/files/FileNames.h"
#include "core/textformats/ShowFile.h"
#include "platform/Errors.h"
#include "show_editor/ShowDocument.h"

using namespace vantoro;

namespace {

std::string g_folder;

void Put(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = std::filesystem::path(g_folder) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Only Section/a.sec and Frames/b.ilf can load, named with either case of their base name.
bool LoadedAsExpected(const TSequenceRecord& r) {
    const bool segment = r.FileName == "a.sec" || r.FileName == "A.sec";
    const bool frames = r.FileName == "b.ilf" || r.FileName == "B.ilf";
    return r.Sections.size() == (segment ? 1u : 0u) && r.IlfFrames.size() == (frames ? 1u : 0u);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-fuzz-show-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    g_folder = pattern + "/";
    const std::string segment =
        "[SectionContent]\r\n1|20|null|257|\r\n[DrawingList]\r\nDrawingName=0\r\n\r\n"
        "DrawingName=1\r\n1,1,0,1,0,128|\r\n[EffectList]\r\n";
    const std::string frames = "[DrawingList]\r\nDrawingName=0\r\n1,1,0,1,0,128|\r\n";
    Put("Section/a.sec", segment);
    Put("Frames/b.ilf", frames);
    Put("a.sec", segment);            // beside the library folders: never reachable
    Put("Sequence/b.ilf", frames);    // another library: never reachable from a row
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StringList lines = StringList::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
    TSequence show;
    TSequence header;
    std::string error;
    std::string headerError;
    try {
        ReadShowLines(lines, g_folder, show);
    } catch (const PlatformError& e) {
        error = e.what();
    }
    try {
        ReadShowHeaderLines(lines, header);
    } catch (const PlatformError& e) {
        headerError = e.what();
    }
    // The only files reachable hold no errors, so loading contents changes nothing else.
    if (error != headerError || show.MusicFile != header.MusicFile) __builtin_trap();
    for (int t = 1; t <= 3; ++t) {
        const TSequenceTrack& a = show.Track(t);
        const TSequenceTrack& b = header.Track(t);
        if (a.size() != b.size()) __builtin_trap();
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].FileName != b[i].FileName || a[i].Time != b[i].Time || a[i].Start != b[i].Start)
                __builtin_trap();
            if (!LoadedAsExpected(a[i])) __builtin_trap();
            if (!b[i].Sections.empty() || !b[i].IlfFrames.empty()) __builtin_trap();
        }
    }
    if (!headerError.empty()) return 0;

    ShowDocument document;
    document.MusicFile = header.MusicFile;
    for (int t = 1; t <= 3; ++t) document.Tracks[static_cast<size_t>(t - 1)] = TrackRowsOf(header.Track(t));
    StringList written;
    try {
        written = ShowFileLines(document);
    } catch (const ShowSaveError&) {
        return 0;  // refused as a whole: nothing to read back
    }
    TSequence back;
    ReadShowHeaderLines(written, back);  // a written show always reads
    if (back.MusicFile != header.MusicFile) __builtin_trap();
    for (int t = 1; t <= 3; ++t) {
        const TSequenceTrack& a = header.Track(t);
        const TSequenceTrack& b = back.Track(t);
        if (a.size() != b.size()) __builtin_trap();
        for (size_t i = 0; i < a.size(); ++i)
            if (b[i].FileName != LowerCaseLetters(a[i].FileName) || b[i].Time != a[i].Time || b[i].Start != a[i].Start)
                __builtin_trap();
    }
    return 0;
}
