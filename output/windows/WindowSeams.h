#pragma once
// What one window uses of another, each a narrow part that the owning window implements and
// registers with itself (see WindowRegistry.h). A window reaches it with
// `WindowSeam<Seam>(WindowId::...)`, which is nullptr when that window is not there.
#include <QImage>
#include <QToolButton>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/Point.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayWorkers.h"

namespace vantoro {

// A live window whose own Play reads its Loop, invert, vert and pause buttons: the Setting and
// Play windows set those buttons before they repeat its play or change the loop.
class PlayToggleButtons {
public:
    // Sets the four buttons (no clicks are raised).
    void SetPlayToggles(const PlayToggles& toggles);
    // Sets the Loop button alone.
    void SetLoopToggle(bool loop);

protected:
    struct Buttons {
        QToolButton *loop, *invert, *vert, *pause;
    };
    virtual Buttons ToggleButtons() = 0;
    ~PlayToggleButtons() = default;
};

// Picture edit as the editor of one frame that Segment Edit hands over and takes back.
class FrameEditor {
public:
    // Takes `frame` into the editor under the file name `path`; false when the operator keeps
    // the editor's own drawing.
    virtual bool TakeFrameToEdit(TDrawing frame, const std::string& path) = 0;
    // Shows the editor until it is closed; 6 when the operator keeps the edited frame.
    virtual int ExecModal() = 0;
    // The frame as edited.
    virtual const TDrawing& EditedFrame() const = 0;

protected:
    ~FrameEditor() = default;
};

// Picture edit as the taker of outlined text: the Text edit and play window lays its text out
// in the editor's colours and hands the characters over as new objects.
class TextObjectsReceiver {
public:
    // The palette index new points get, and the colour blanked moves are drawn in.
    virtual int32_t NewPointColor() const = 0;
    virtual int32_t BlankedMoveColor() const = 0;
    // Adds the characters (0..255 coordinates, one object each) to the drawing at the canvas's
    // twice scale as the new selection: a character with a doubled X or Y above 530 is left
    // out; one undo step when any point was added; the object selection tool is chosen.
    virtual void AddTextObjects(std::vector<TDrawObject> characters) = 0;
    // The canvas is repainted at the next tick of its redraw timer.
    virtual void RedrawSoon() = 0;

protected:
    ~TextObjectsReceiver() = default;
};

// Picture edit's canvas, redrawn when the output settings it shows change (Select device).
class CanvasRedraw {
public:
    virtual void RedrawCanvasPicture() = 0;

protected:
    ~CanvasRedraw() = default;
};

// Quick play II, opened from the editors' menus at the folder of its current tab.
class QuickPlay2Opening {
public:
    virtual void ShowAtCurrentTab() = 0;

protected:
    ~QuickPlay2Opening() = default;
};

// Show Edit as the show player Quick play hands its shows to: the show starts with Show Edit's
// status, timers and loop check, and the end of a show Quick play started goes back to it.
class ShowFilePlayer {
public:
    // Loads the show file at `path` and starts it as `ticket`'s play (the caller has begun the
    // play and checked that the file exists). False when nothing was started.
    virtual bool PlayShowFile(const PlayTicket& ticket, const std::string& path) = 0;
    // What the loop check runs once a show that Quick play started has ended and neither a
    // stop nor Loop decided otherwise: Quick play's show list goes on by its play mode. An
    // empty function: nothing follows.
    virtual void SetShowListContinuation(std::function<void()> next) = 0;

protected:
    ~ShowFilePlayer() = default;
};

// Quick play's live picture, where Show Edit's preview also shows the three tracks of a show.
class LivePicture {
public:
    // Shows `picture` (256 x 256) in the live picture.
    virtual void ShowLivePicture(const QImage& picture) = 0;

protected:
    ~LivePicture() = default;
};

}  // namespace vantoro
