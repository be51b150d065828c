#pragma once
// The Converter's conversions between drawings (.ddr), ILDA files (.ild) and frame lists
// (.ilf), without widgets: the window resolves names and asks its questions, these do the work.
//
// Every target is built whole in memory and written through a temporary file in its folder
// that is renamed over the old one, so a failed conversion leaves the old file as it was and
// throws (FileWriteError, ConversionRefused); nothing is reported as written that was not.
// The sources are read one at a time and only what goes into the output is kept, so memory
// stays near the size of the target; the target is written only after every source is read,
// which lets a target also be one of the sources.
//
// The conversions touch no window and may run on a worker thread. A conversion asked to stop
// (ConversionHooks::StopRequested) ends at its next source or file: one that makes a single
// target writes nothing, the numbered drawings keep those already written.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "platform/Errors.h"
#include "platform/StringList.h"

namespace vantoro {

// A conversion whose result does not fit its format (an ILDA file of more than 65,535 frames,
// or a frame of more than 65,535 points). Nothing was written.
class ConversionRefused : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// What a long conversion tells its caller while it runs.
struct ConversionHooks {
    // After each source: how many are done, of how many.
    std::function<void(size_t done, size_t total)> Progress;
    // A source ILDA file with a section that is not ILDA (the frames before it are used).
    std::function<void(const std::string& path)> ReadError;
    // Asked before each source or file: true ends the conversion there.
    std::function<bool()> StopRequested;
};

// ---- Coordinates and points ----

// The spacing used for a fill distance: 0 none, 1 is taken as 2.
int FillSpacing(int fillDistance);

// Fills the lines of every object with points about FillSpacing(fillDistance) apart: between
// each point P and the point Q read before it, unless P is blanked, the points LinePoints gives
// from Q towards P, each with Kind 0, P's Color, State 0 and Blank 0. Nothing is inserted
// between objects; an object of fewer than two points stays as it is.
void FillDrawingLines(TDrawing& drawing, int fillDistance);

// One ILDA frame in drawing space: a single object of all its points in order, blanked moves
// included: x = X + 128, y = 127 - Y (the inverse of DrawingToIldaFrame), Kind, Color and
// Blank copied, State 0. A frame without points gives an empty drawing.
TDrawing IldaFrameToDrawing(const TILDAframe& frame);

// ---- Frame lists ----

// The lines of a frame-list file: "[DrawingList]", then per frame "DrawingName=" and its
// number from 0, and its point string (State as the points hold it; an empty frame an empty
// line).
StringList FrameListLines(const TFrameList& frames);

// The frames of a frame list given as lines: lines 2, 4, 6, ... as far as there are any,
// each parsed as a point string (State 0). A field that is no integer raises ConvertError.
TFrameList FramesOfFrameListLines(const StringList& lines);

// ---- The conversions ----

// "Drawing convert list->ILD": one frame per listed drawing of `drawingFolder` whose file
// exists, filled with `fillDistance`, written as the ILDA file `target`. A drawing without
// points still gives its frame. Returns the number of frames written, or nothing when stopped
// (nothing was written). ConversionRefused when the frames or a frame's points do not fit the
// format.
std::optional<size_t> ConvertDrawingsToIlda(const std::string& drawingFolder, const std::vector<std::string>& entries,
                             int fillDistance, const std::string& target,
                             const ConversionHooks& hooks = {});

// "Merge File": every frame of every listed file of `folder`, in list order, written as the
// ILDA file `target` (numbered from 0, palettes left out). A missing file gives no frames; a
// bad section is reported through hooks.ReadError and the frames before it are kept. Returns
// the number of frames written, or nothing when stopped (nothing was written).
std::optional<size_t> MergeIldaFiles(const std::string& folder, const std::vector<std::string>& entries,
                      const std::string& target, const ConversionHooks& hooks = {});

// "Convert list->Frame list": one frame per entry (an entry whose drawing is missing gives an
// empty frame), written as the frame list `target`. `scratch` receives each drawing in turn
// and holds the last one read afterwards. False when stopped (nothing was written).
bool ConvertDrawingsToFrameList(const std::string& drawingFolder, const std::vector<std::string>& entries,
                                const std::string& target, TDrawing& scratch,
                                const ConversionHooks& hooks = {});

// The frames of the ILDA file `path` in drawing space (IldaFrameToDrawing), in file order. A
// missing file gives none; a bad section is reported through hooks.ReadError.
TFrameList IldaFileToFrames(const std::string& path, const ConversionHooks& hooks = {});

// Writes frame k (from 0) as the drawing `folder` + NumberedDrawingName(prefix, k + 1),
// replacing any file of that name. The drawings are written as one batch with a single flush
// to disk (AtomicFileBatch), each file whole or untouched; hooks.Progress counts the drawings
// made ready. `written` receives each name once its file is in place, so that after a stop
// or a failure (FileWriteError) it holds exactly the drawings that were written: those made
// ready before it; no drawing after them is written.
void WriteNumberedDrawings(const TFrameList& frames, const std::string& folder, const std::string& prefix,
                           std::vector<std::string>& written, const ConversionHooks& hooks = {});

}  // namespace vantoro
