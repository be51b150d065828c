#include "output/show/ShowStart.h"

#include <array>
#include <optional>

#include "core/settings/OutputSettings.h"
#include "output/play/MusicPlayer.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"
#include "output/show/ShowState.h"
#include "output/show/ShowTracks.h"
#include "platform/Paths.h"

namespace vantoro {

std::string ShowMusicPath(const TSequence& show, const std::string& programFolder) {
    if (!show.MusicFile.empty() && FileExists(show.MusicFile)) return show.MusicFile;
    const std::string name = ExtractFileName(show.MusicFile);
    if (name.empty()) return {};
    const std::string inMusic = programFolder + "Music/" + name;
    return FileExists(inMusic) ? inMusic : std::string();
}

namespace {

// The play of the show started last (interface thread only).
std::optional<PlayTicket> ShowTicket;

}  // namespace

bool ShowPlayCurrent() { return ShowTicket && Players().TicketCurrent(*ShowTicket); }

bool StartShow(const PlayTicket& ticket, const std::string& programFolder) {
    if (!Players().TicketCurrent(ticket)) return false;
    ShowTicket = ticket;
    ShowProgramFolder = programFolder;
    if (MusicProcess == 0) {
        const MediaPlayerChoice player = ChooseMediaPlayer(
            OutputSettings.MediaPlayerPath, {RegistryPlayerPath, RegistryPlayerName, RegistryPlayerFolder});
        MusicProcess = MediaPlayerLaunch(player, ShowMusicPath(PlayingShow, programFolder));
    }
    RegisterShowTracks();
    const auto workers = Players().CreateShowThreads(ticket);
    ClearShowTicks();
    // A picture the play before asked for is not the show's. Cleared here, once, before any
    // track runs: a track never clears it, so no track's picture is lost to another's start.
    ClearPreviewDirty();
    // The tracks' ticks: the first 100 ms from now, then every 5 ms, all six flags at once,
    // until the last track has ended or the play is stopped.
    const std::array<PlayWorker*, kShowTrackCount> tracks{workers[0], workers[1], workers[2]};
    Players().StartFrameTicks(tracks, RaiseShowTicks, kShowFirstTick);
    // A track counts as running from its start, so the end of the show is not seen before
    // its worker got to run.
    bool started = true;
    for (size_t t = 0; t < workers.size(); ++t) {
        ShowTracks[t].Running.store(1);
        if (!Players().Resume(*workers[t])) {
            ShowTracks[t].Running.store(0);
            started = false;
        }
    }
    return started;
}

void StopShow() {
    Players().Stop();
    EndMusicPlayer();
    ClearShowStarted();
}

void ShowLoopCheck::Tick(const std::string& programFolder) {
    if (busy_) return;
    busy_ = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{busy_};

    if (StopRequested()) {
        if (actions_.DisableTimer) actions_.DisableTimer();
        ClearShowStarted();
        EndMusicPlayer();
        return;
    }
    if (!ShowPlayCurrent()) {
        // Another window plays now: the show neither restarts nor continues beside it.
        if (actions_.DisableTimer) actions_.DisableTimer();
        ClearShowStarted();
        return;
    }
    if (LoopPlay.load() != 0 && !AnyTrackRunning() && ShowStarted.load() != 0) {
        ClearShowStarted();
        EndMusicPlayer();
        // The old tracks are joined first; a Play or Stop given meanwhile wins.
        const std::optional<PlayTicket> ticket = Players().BeginPlay();
        if (!ticket) return;
        if (StartShow(*ticket, programFolder) && actions_.ShowStarted) actions_.ShowStarted();
        return;
    }
    if (!AnyTrackRunning() && ShowOwner.load() == 4 && actions_.ContinueList) {
        if (actions_.DisableTimer) actions_.DisableTimer();
        ClearShowStarted();
        EndMusicPlayer();
        actions_.ContinueList();
    }
}

}  // namespace vantoro
