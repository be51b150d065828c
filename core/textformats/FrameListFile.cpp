/*
 * Converts between a list of frames and its text, where a name line and a point-string line
 * alternate below one header line. Reading goes by position; writing builds the whole text in
 * memory first and then hands it to a single atomic file write.
 */
#include "core/textformats/FrameListFile.h"

#include "core/textformats/PointString.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace vantoro {

void ReadFrameListLines(const StringList& lines, TFrameList& frames) {
    frames.clear();
    frames.reserve(static_cast<size_t>(lines.Count() / 2));
    for (int i = 1; i < lines.Count(); i += 2) {
        frames.emplace_back();
        ReadPointString(lines[i + 1], frames.back());
    }
}

void ReadFrameListFile(const std::string& path, TFrameList& frames) {
    // Needed although ReadFrameListLines clears too: loading the file can throw before that call
    // starts.
    frames.clear();
    ReadFrameListLines(StringList::LoadFromFile(ResolveCaseInsensitive(path)), frames);
}

std::string FrameListText(const TFrameList& frames) {
    std::string text = "[DrawingList]\r\n";
    for (size_t k = 0; k < frames.size(); ++k) {
        text += "DrawingName=" + std::to_string(k) + "\r\n";
        AppendPointString(text, frames[k]);
        text += "\r\n";
    }
    return text;
}

void WriteFrameListFile(const std::string& path, const TFrameList& frames) {
    WriteFileAtomic(path, FrameListText(frames));
}

std::string FrameListTextOfLines(const std::vector<std::string>& pointLines) {
    std::string text = "[DrawingList]\r\n";
    for (size_t k = 0; k < pointLines.size(); ++k) {
        text += "DrawingName=" + std::to_string(k) + "\r\n";
        text += pointLines[k];
        text += "\r\n";
    }
    return text;
}

void WriteFrameListLines(const std::string& path, const std::vector<std::string>& pointLines) {
    WriteFileAtomic(path, FrameListTextOfLines(pointLines));
}

}  // namespace vantoro
