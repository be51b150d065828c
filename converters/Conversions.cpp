/*
 * Converts between drawings, ILDA files and frame lists by reading each source into a reused
 * record, reshaping its points and gathering the output in memory. The three conversions with a
 * single target write it after their loop, so a stop or an exception inside the loop leaves the
 * target untouched. The numbered drawings instead go through a batch that is committed even after
 * a stop. Frames move through the coordinate and fill helpers on the way, and the hooks passed in
 * carry progress, bad-section reports and stop requests.
 */
#include "converters/Conversions.h"

#include "converters/Naming.h"
#include "core/files/DrawingFile.h"
#include "core/files/DrawingToIlda.h"
#include "core/files/IldaFile.h"
#include "core/geometry/PointGenerators.h"
#include "core/textformats/PointString.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace vantoro {

namespace {

void Report(const ConversionHooks& hooks, size_t done, size_t total) {
    if (hooks.Progress) hooks.Progress(done, total);
}

// The hook is tested before it is called because calling an empty std::function throws; without
// one, a conversion runs to its end.
bool Stopped(const ConversionHooks& hooks) { return hooks.StopRequested && hooks.StopRequested(); }

// Adds one frame, turning the format's limits into a refusal that names what was converted.
void AddFrame(IldaFileBuilder& builder, const std::vector<TPointRecord>& points) {
    try {
        builder.AddFrame(points);
    } catch (const IldaLimitError& e) {
        // Both callers write their target only after the last frame is added, which is what makes
        // the added sentence true.
        throw ConversionRefused(std::string(e.what()) + " Nothing was written.");
    }
}

}  // namespace

// Zero and negative distances both mean no filling, so -3 gives 0, 1 gives 2 and 5 stays 5.
int FillSpacing(int fillDistance) {
    if (fillDistance <= 0) return 0;
    return fillDistance == 1 ? 2 : fillDistance;
}

void FillDrawingLines(TDrawing& drawing, int fillDistance) {
    const int spacing = FillSpacing(fillDistance);
    if (spacing == 0) return;
    TDrawObject filled;
    TDrawObject between;
    for (TDrawObject& object : drawing) {
        if (object.size() < 2) continue;
        filled.clear();
        filled.reserve(object.size());
        filled.push_back(object.front());
        // Q comes from the untouched object, not from the list being built, so inserted points
        // never become the start of a line. For A, B blanked, C lit, the result is A, B, the
        // points between B and C, then C.
        for (size_t k = 1; k < object.size(); ++k) {
            const TPointRecord& q = object[k - 1];
            const TPointRecord& p = object[k];
            if (p.Blank == 0) {
                between.clear();
                LinePoints(q.X, q.Y, p.X, p.Y, spacing, between);
                for (TPointRecord& point : between) {
                    point.Kind = kKindOther;
                    point.Color = p.Color;
                    point.State = 0;
                    point.Blank = 0;
                    filled.push_back(point);
                }
            }
            filled.push_back(p);
        }
        // The swap hands the old buffer to the scratch list, which is cleared before the next
        // object uses it.
        object.swap(filled);
    }
}

TDrawing IldaFrameToDrawing(const TILDAframe& frame) {
    TDrawing drawing;
    if (frame.Points.empty()) return drawing;
    TDrawObject& object = drawing.emplace_back();
    object.reserve(frame.Points.size());
    for (const TPointRecord& p : frame.Points) {
        TPointRecord point = p;
        // The centre (0, 0) becomes (128, 127); X -128 gives 0, and Y 127 gives 0 because the
        // vertical axis is flipped.
        point.X = p.X + 128;
        point.Y = 127 - p.Y;
        point.State = 0;
        object.push_back(point);
    }
    return drawing;
}

StringList FrameListLines(const TFrameList& frames) {
    StringList lines;
    lines.Lines().reserve(frames.size() * 2 + 1);
    lines.Add("[DrawingList]");
    for (size_t i = 0; i < frames.size(); ++i) {
        lines.Add("DrawingName=" + std::to_string(i));
        lines.Add(WritePointString(frames[i]));
    }
    return lines;
}

TFrameList FramesOfFrameListLines(const StringList& lines) {
    TFrameList frames;
    for (int k = 2; k < lines.Count(); k += 2) frames.push_back(PointStringToDrawing(lines[k]));
    return frames;
}

std::optional<size_t> ConvertDrawingsToIlda(const std::string& drawingFolder, const std::vector<std::string>& entries,
                                            int fillDistance, const std::string& target, const ConversionHooks& hooks) {
    IldaFileBuilder builder;
    TDrawing drawing;
    TILDAframe frame;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Stopped(hooks)) return std::nullopt;
        const std::string path = JoinPath(drawingFolder, entries[i]);
        if (ReadDrawingFile(path, drawing, 1)) {  // a missing drawing gives no frame
            FillDrawingLines(drawing, fillDistance);
            DrawingToIldaFrame(drawing, frame);
            AddFrame(builder, frame.Points);
        }
        // Missing drawings count as done too: five entries with two missing report 5 of 5 but
        // return 3.
        Report(hooks, i + 1, entries.size());
    }
    const size_t frames = builder.Frames();
    WriteFileAtomic(target, builder.Finish());
    return frames;
}

std::optional<size_t> MergeIldaFiles(const std::string& folder, const std::vector<std::string>& entries,
                                     const std::string& target, const ConversionHooks& hooks) {
    IldaFileBuilder builder;
    TILDAimage reading;  // reused for every source: one source's frames at a time
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Stopped(hooks)) return std::nullopt;
        const std::string path = JoinPath(folder, entries[i]);
        const IldaReadResult result = ReadIldaFile(path, reading);
        if (result == IldaReadResult::ReadError && hooks.ReadError) hooks.ReadError(path);
        // This runs after a read error as well, to keep the frames already read. As the image is
        // reused, a missing file must leave it without frames, or the previous file's would be
        // added again.
        for (const TILDAframe& frame : reading.IldaFrames) AddFrame(builder, frame.Points);
        Report(hooks, i + 1, entries.size());
    }
    const size_t frames = builder.Frames();
    WriteFileAtomic(target, builder.Finish());
    return frames;
}

bool ConvertDrawingsToFrameList(const std::string& drawingFolder, const std::vector<std::string>& entries,
                                const std::string& target, TDrawing& scratch, const ConversionHooks& hooks) {
    std::string text = "[DrawingList]\r\n";
    for (size_t n = 0; n < entries.size(); ++n) {
        if (Stopped(hooks)) return false;
        // A missing drawing empties the scratch drawing, so its frame is empty rather than a
        // copy of the entry before it.
        ReadDrawingFile(JoinPath(drawingFolder, entries[n]), scratch, 1);
        // The number is the entry's position, so a missing drawing still uses one up and later
        // frames keep their places.
        text += "DrawingName=" + std::to_string(n) + "\r\n";
        AppendPointString(text, scratch);
        text += "\r\n";
        Report(hooks, n + 1, entries.size());
    }
    WriteFileAtomic(target, text);
    return true;
}

TFrameList IldaFileToFrames(const std::string& path, const ConversionHooks& hooks) {
    TILDAimage image;
    if (ReadIldaFile(path, image) == IldaReadResult::ReadError && hooks.ReadError) hooks.ReadError(path);
    TFrameList frames;
    frames.reserve(image.IldaFrames.size());
    for (const TILDAframe& frame : image.IldaFrames) frames.push_back(IldaFrameToDrawing(frame));
    return frames;
}

void WriteNumberedDrawings(const TFrameList& frames, const std::string& folder, const std::string& prefix,
                           std::vector<std::string>& written, const ConversionHooks& hooks) {
    AtomicFileBatch batch;
    std::vector<std::string> ready;  // names in the batch, in order
    size_t placed = 0;
    const auto commit = [&] {
        // The callback ignores the path it gets and takes the next name in line, so it relies on
        // files being reported in the order they were added.
        batch.Commit([&](const std::string&) { written.push_back(ready[placed++]); });
    };
    try {
        for (size_t k = 0; k < frames.size(); ++k) {
            // Leaving the loop rather than returning lets the commit below write the drawings
            // already made ready.
            if (Stopped(hooks)) break;
            std::string name = NumberedDrawingName(prefix, static_cast<int64_t>(k) + 1);
            batch.Add(JoinPath(folder, name), BuildDrawingFile(frames[k], 1));
            // The name is recorded only once the batch has accepted the file, so a failed Add
            // leaves both lists in step.
            ready.push_back(std::move(name));
            Report(hooks, k + 1, frames.size());
        }
    } catch (const FileWriteError&) {
        // The drawings made ready before the failure are written all the same.
        commit();
        throw;
    }
    commit();
}

}  // namespace vantoro
