#pragma once
// Quick play's drawing player (job 4) and ILDA player (job 5), their play-list preparations,
// the live effects of the ten sliders, and the play-mode rule that picks the next item of a
// list when a play reaches its natural end.
//
// The window (interface thread) stops the previous play and waits for its worker
// (PlayController::BeginPlay), prepares the play list with PrepareDrawingFrames or
// PrepareIldaFrames, then starts a worker of job 4 or 5. The worker only reads the play list;
// what it reads of the window's controls comes from QuickEffects, QuickColorMode,
// ForcePointFlag and the play state, all atomic.
//
// Both players start a point from its stored position (ILDA: X + 128, 127 - Y), apply the
// inversion flags, then the live effects (zoom, rotation, 3D rotations, moves, stretches),
// then the placement, clamp, colour-index, channel-level and packet stages of the output
// chain, and send a frame at every pass. The drawing repeats until stopped; the ILDA file
// shows one frame per tick of QuickFrameTick and, at its end, repeats (LoopPlay) or ends.
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/files/IldaFile.h"
#include "core/geometry/Coordinates.h"
#include "core/model/Ilda.h"
#include "core/model/Point.h"
#include "output/quick/QuickEffects.h"
#include "output/quick/QuickPlayModes.h"

namespace vantoro {

// The running effects of one play: the phases, the colour cycle, the slow-draw count and the
// ten point counters (one per slider), with the slider rules applied at every point.
class LiveEffects {
public:
    enum Slider { kRotation, kSlowDraw, kHStretch, kVStretch, kHRotate, kVRotate, kHMove, kVMove, kZoom, kColorSpeed };

    QuickEffectPhaseValues Phases;
    int Cycle = 0;          // ColorCycle, 0..231
    int SlowDrawCount = 0;  // QuickSlowDrawCount
    std::array<int, 10> Counters{};

    // Job start: rotation, stretch, 3D-rotation and move phases, the cycle and the counters
    // := 0; the zoom members keep their values.
    void JobStart();
    // One point: every counter grows by one unless `paused`, then each slider's rule, in the
    // order Rotation, SlowDraw, stretches, 3D rotations, moves, ColorSpeed, Zoom.
    // `pointTotal` is the number of points of the frame played.
    void Point(const QuickEffectValues& v, bool paused, int pointTotal);
};

// The live effects on a point that has had its start orientation and inversion: zoom about
// the centre, rotation, the folds of the 3D rotations, the bounce moves and the stretches.
TPointD ApplyLiveEffects(const QuickEffectPhaseValues& phases, TPointD p);

// The mode the colour-index stage uses for Quick play's mode `mode`: a mode outside 0..260
// (only a hand-edited setting can hold one) gives unlit points.
int QuickModeInForce(int mode);

// The drawing play list of `drawing`: X and Y clamped to 0..255, Kind and Color copied,
// State := Color, Blank 0 or 1.
TDrawing QuickDrawingPlayListOf(const TDrawing& drawing);

// The ILDA play list of `image`: one point list per frame, X := X + 128 and Y := Y + 128
// (clamped to 0..255, Y still growing upward), Kind and Color copied, State := Color, Blank
// 0 or 1.
std::vector<TDrawObject> QuickIldaPlayListOf(const TILDAimage& image);

// Prepares Quick play's drawing play: reads the drawing at `path` (empty: nothing chosen)
// into `drawingObjects` and makes `frames` its play list. A file that is missing or cannot
// be read leaves both empty, so nothing is played under its name. True when the drawing holds
// at least one object (the window then shows the name and "Drawing start").
bool PrepareDrawingFrames(const std::string& path, TDrawing& drawingObjects, TDrawing& frames);

// What PrepareIldaFrames found.
struct IldaPreparation {
    bool HasFrames = false;  // the window shows "ILDAimage starting"
    // The file read was cut short or not ILDA: the window shows kIldaReadErrorMessage ("Read
    // Error!") once, on the interface thread; what was read before the fault is played.
    bool ReadError = false;
};

// Prepares Quick play's ILDA play. Unless `usePreviewImage` (the "ILD Preview" box), the file
// at `path` is read into `ildaImage` and `previewImage` becomes a copy of it; each image has
// its one owner. Then `frames` becomes the play list of `previewImage`: a missing file or an
// image without frames gives an empty list, so nothing is played under the new name.
IldaPreparation PrepareIldaFrames(const std::string& path, bool usePreviewImage, TILDAimage& ildaImage,
                                  TILDAimage& previewImage, std::vector<TDrawObject>& frames);

// When to report "Read Error!" for the reads of ILDA files: each damaged file once in a play
// chain (the plays one Play starts, one following another by play mode), counting a report the
// preview made for it since that Play or just before it. The preview, which loads a file again
// and again (its commands, the window's activation), reports a file unless it was the last it
// reported or the chain has reported it. A good read of a file lets its report come again.
// Interface thread: the reads happen there (the Play handler, the natural end, the preview),
// never on a worker. The window shows the reports, never one box over another.
class IldaReadErrorNotice {
public:
    // The operator's Play: a new chain, which counts the reports the preview made since the
    // last Play and forgets the others.
    void BeginChain();
    // A read of the file at `path`, by the preview or by a play: true when it is to be reported.
    bool Note(const std::string& path, const IldaPreparation& read, bool byPreview = false);

private:
    std::set<std::string> chainReported_;    // reported in the current chain
    std::set<std::string> previewReported_;  // reported by the preview since the last Play
    std::optional<std::string> lastPreviewReport_;
};

// The natural-end rule: the index of the list item to play next under play mode `mode`, when
// item `selected` of a list of `count` items has played to its end; nothing when the play
// ends there. Nothing either when no item is selected or the list is empty.
std::optional<int> NextPlayItem(int mode, int selected, int count);

// The body of job 4 over `frames`: sends the scan header, then the drawing at every pass
// until StopPlay. Never ends by itself.
void DrawingPlayerRun(const TDrawing& frames);

// The body of job 5 over `frames`: sends the scan header, then each frame until a tick of
// QuickFrameTick (a tick while paused holds the frame), again from the first while LoopPlay
// is set. True when the file played to its end without a stop and held at least one frame.
bool IldaPlayerRun(const std::vector<TDrawObject>& frames);

// Registers jobs 4 and 5 over the play lists `drawingFrames` and `ildaFrames` (which must
// outlive every play). When an ILDA play reaches its natural end, `ildaNaturalEnd` runs on the
// interface thread, unless a later Play or a Stop came first; the window there picks the next
// item with NextPlayItem, prepares it and starts the next worker. Interface thread.
void RegisterQuickPlayers(const TDrawing& drawingFrames, const std::vector<TDrawObject>& ildaFrames,
                          std::function<void()> ildaNaturalEnd);
void UnregisterQuickPlayers();

}  // namespace vantoro
