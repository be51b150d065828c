#pragma once
// Picture edit's drawing player: the drawing being edited, copied at the devices' scale into
// DrawingPlayList, sent as one frame again and again until the play is stopped.
//
// Play (interface thread) stops the previous play and waits for its worker to end before it
// refills the list, then starts a worker of job code 2, which only reads the list. So the
// list is never written while a worker reads it.
#include <functional>

#include "core/model/Point.h"

namespace vantoro {

// The objects the job-2 worker plays, X and Y at 0..255.
extern TDrawing DrawingPlayList;

// One point of the editor's drawing (canvas coordinates 0..510) as it is played: X and Y
// halved (toward zero) and clamped to 0..255, Kind and Color copied, State := Color, Blank
// 0 or 1.
TPointRecord PlayListPoint(const TPointRecord& canvasPoint);

// The play-list copy of a drawing: its objects and points in order, each point converted by
// PlayListPoint (an object without points stays one without points).
TDrawing PlayListOf(const TDrawing& drawing);

// The body of job 2, on the worker thread: sends the scan header to the play devices, then
// passes over `playList` until StopPlay is raised. Each pass renews the settings, sends a
// new header when ScanSpeed or BlankDelay changed, runs every point through the output chain
// (no effects, the point's own colour) and sends the frame; a frame cut short by the stop is
// not sent. With no controller to send to, each pass waits the time its frame would take to
// scan (FrameSend.h); a controller that then appears gets the header in force before its
// first frame. StopPlay itself is cleared by the play controller when it starts the worker,
// so a Stop given at any moment after that ends the play.
void DrawingStreamRun(const TDrawing& playList);

// Registers job 2: DrawingStreamRun over DrawingPlayList, then `reportOver` on the interface
// thread (Picture edit shows "Over..." in its message line). Interface thread.
void RegisterDrawingPlayer(std::function<void()> reportOver);
// Removes the registration.
void UnregisterDrawingPlayer();

}  // namespace vantoro
