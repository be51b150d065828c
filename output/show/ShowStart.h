#pragma once
// The start of a show and what follows its end, widget-free: the windows that play shows
// (Show Edit, Quick play) call these from their Play and timer handlers.
//
//   std::optional<PlayTicket> ticket = Players().BeginPlay();  // stops and joins what plays
//   ... ReadShowFile into PlayingShow ...
//   StartShow(*ticket, programFolder);  // music, the three track workers and their ticks
//
// The tracks' ticks (RaiseShowTicks) come from the play controller's tick source; the preview
// and the loop check are the window's timers.
#include <chrono>
#include <functional>
#include <string>

#include "core/model/Section.h"
#include "output/play/PlayWorkers.h"

namespace vantoro {

// The music of `show`: its MusicFile when that file exists, else the file of that name in the
// program folder's Music folder when it exists, else empty.
std::string ShowMusicPath(const TSequence& show, const std::string& programFolder);

// The first tick of a show comes this long after its start; the later ones every
// kFrameTickPeriod.
inline constexpr std::chrono::milliseconds kShowFirstTick{100};

// Starts PlayingShow: the media player on its music (unless one still runs), then the three
// track workers of `ticket`'s play with their tick flags and PreviewDirty cleared, and the
// play controller's frame ticks for them. False, starting no worker, when a later command won
// meanwhile. Interface thread.
bool StartShow(const PlayTicket& ticket, const std::string& programFolder);

// The Stop of a show (Show Edit's Stop): StopPlay set and the ticks stopped, the music ended,
// then ShowStarted cleared. In that order no track marks the show started again: one that
// begins afterwards sees the stop. Nothing waits for the tracks; each ends at its next test of
// the stop. Interface thread.
void StopShow();

// The show started last is still the current play: no Play of any window, no Stop and no
// stopping of all workers came in since. Once it is not, what follows the show's end
// (a stop, the end of the music, a restart, the next show of a list) is no longer the
// show's to do. Interface thread.
bool ShowPlayCurrent();

// The once-a-second check after a show (Show Edit's Timer4). Interface thread.
class ShowLoopCheck {
public:
    struct Actions {
        std::function<void()> DisableTimer;     // the check's own timer off
        std::function<void()> ShowStarted;      // the show started again: status and timers
        std::function<bool()> ContinueList;     // Quick play's show list goes on; may be empty
    };

    explicit ShowLoopCheck(Actions actions) : actions_(std::move(actions)) {}

    // One tick. A stop request turns the timer off, clears ShowStarted and ends the music. Once
    // a newer play has begun the timer goes off and ShowStarted is cleared, and the music,
    // which may be the newer play's, is left alone. A looping show that has ended starts
    // again from its beginning, unless a newer Play or Stop comes in while the old tracks are
    // joined. A show Quick play started goes on with its list. A tick that comes while an
    // earlier one is still at work does nothing.
    void Tick(const std::string& programFolder);

    bool Busy() const { return busy_; }

private:
    Actions actions_;
    bool busy_ = false;
};

}  // namespace vantoro
