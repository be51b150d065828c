#pragma once
// Segment Edit's two players: the segment, row after row (job 3), and the single frame
// selected in the frame list, until stopped (job 7). Both run on the play controller's
// worker through the output chain with the effect-step interpreter as its effect stage.
//
// The play controller's frame ticks raise FrameTick for the window's play (first after the
// delay the Play chose, then every kFrameTickPeriod). The segment play is the row loop of
// SectionRows.h over FrameTick: the first row lasts Time + 1 ticks, every later row Time, and
// each built frame's text goes to SegmentPreviewText.
#include <functional>
#include <vector>

#include "core/model/Point.h"
#include "core/model/Section.h"
#include "output/play/SectionRows.h"
#include "segment_editor/SegmentEditState.h"

namespace vantoro {

// The players look at the tick flag and at the effect list before each run of at most this
// many points of an object, and run the effect steps over the whole run at once.
inline constexpr size_t kSegmentEffectRun = kSectionRowRun;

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
// raise PreviewDirty they wake the preview waiting for it (PreviewWake.h). Interface thread.
void RegisterSegmentPlayers();
void UnregisterSegmentPlayers();

// The frame-play copy of a drawing: X and Y clamped to 0..255, Kind and Color copied,
// State := Color, Blank 0 or 1.
TDrawing SegmentDrawingPlayListOf(const TDrawing& drawing);

}  // namespace vantoro
