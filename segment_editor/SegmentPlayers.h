#pragma once
// Segment Edit's two players: the segment, row after row (job 3), and the single frame
// selected in the frame list, until stopped (job 7). Both run on the play controller's
// worker through the output chain with the effect-step interpreter as its effect stage.
//
// The play controller's frame ticks raise FrameTick for the window's play (first after the
// delay the Play chose, then every kFrameTickPeriod); a row lasts until its (Time + 1)-th counted tick. The tick that
// ends a row is left raised and counted again by the next row's first point, so the first
// row lasts Time + 1 timer ticks and every later row Time. Ticks are counted only while a
// frame is built (before each run of points, kSegmentEffectRun), so ticks that fall while the
// worker waits for the preview merge.
//
// The preview handshake: a frame is built only after the preview took the last one
// (PreviewDirty 0); its text goes to SegmentPreviewText and PreviewDirty is raised. Passes
// that may not build send an empty write. A frame cut short by the end of its row is not
// sent, but its text reaches the preview.
#include <functional>
#include <vector>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "segment_editor/SegmentEditState.h"

namespace vantoro {

// The players look at the tick flag and at the effect list before each run of at most this
// many points of an object, and run the effect steps over the whole run at once. A run takes
// a few microseconds, against the 5 ms between ticks.
inline constexpr size_t kSegmentEffectRun = 256;

// The body of job 3 over `rows`, with the effects of `effects` found by the rows' names.
// Sends the scan header, then plays the rows in order while StopPlay is 0, again from the
// first while LoopPlay is set. Returns at the end of the material or at a stop.
// `published`, when given, is called on the worker each time PreviewDirty is raised.
void SegmentPlayerRun(const std::vector<TSectionRecord>& rows, const SharedEffectList& effects,
                      const std::function<void()>& published = {});

// The body of job 7: `frame` again and again until StopPlay, with the effect selected in
// `effects` at each run of points and SegmentColorMode taken at each pass start.
void SegmentDrawingPlayerRun(const TDrawing& frame, const SharedEffectList& effects,
                             const std::function<void()>& published = {});

// Registers jobs 3 and 7 over SectionPlayList and SegmentDrawingPlayList; each time they
// raise PreviewDirty they queue SegmentPreviewWake to the interface thread. Interface thread.
void RegisterSegmentPlayers();
void UnregisterSegmentPlayers();

// The number of points of a drawing (over all its objects).
int32_t DrawingPointCount(const TDrawing& drawing);

// The frame-play copy of a drawing: X and Y clamped to 0..255, Kind and Color copied,
// State := Color, Blank 0 or 1.
TDrawing SegmentDrawingPlayListOf(const TDrawing& drawing);

}  // namespace vantoro
