/*
 * Keeps one replaceable Play command per owner value and runs it on request, passes toolbar
 * toggles to the shared play flags, and stops play together with its music.
 */
#include "output/play/OwnerPlay.h"

#include <array>
#include <utility>

#include "output/play/MusicPlayer.h"
#include "output/play/PlayController.h"
#include "output/play/PlayState.h"

namespace vantoro {

namespace {

// Built on first use, with every slot empty until a command is registered.
std::array<std::function<void()>, PlayOwner::Count>& OwnerPlays() {
    static std::array<std::function<void()>, PlayOwner::Count> plays;
    return plays;
}

}  // namespace

bool SetOwnerPlay(int32_t owner, std::function<void()> play) {
    // Checked before the cast: -1 as size_t would index far outside the array.
    if (!IsPlayOwner(owner)) return false;
    OwnerPlays()[static_cast<size_t>(owner)] = std::move(play);
    return true;
}

bool HasOwnerPlay(int32_t owner) {
    return IsPlayOwner(owner) && static_cast<bool>(OwnerPlays()[static_cast<size_t>(owner)]);
}

bool RunOwnerPlay(int32_t owner) {
    if (!HasOwnerPlay(owner)) return false;
    // A copy: the command may replace its own registration while it runs.
    const std::function<void()> play = OwnerPlays()[static_cast<size_t>(owner)];
    play();
    return true;
}

void CopyTogglesToPlayFlags(const PlayToggles& toggles) {
    LoopPlay.store(toggles.Loop ? 1 : 0);
    InvertY.store(toggles.Vert ? 1 : 0);
    InvertX.store(toggles.Invert ? 1 : 0);
    PausePlay.store(toggles.Pause ? 1 : 0);
}

void StopPlayAndMusic() {
    // Returns without waiting, so workers may still be finishing when the music ends.
    Players().Stop();
    EndMusicPlayer();
}

}  // namespace vantoro
