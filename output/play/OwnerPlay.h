#pragma once
// The play commands that the play consoles (the Setting window's and the Play window's Play)
// repeat, and the consoles' Stop. Each window that plays registers its Play command here under its owner value when
// its window is built; the consoles run the command of the window that played last.
// Interface thread only.
#include <cstdint>
#include <functional>

namespace vantoro {

// Which window's play a console's Play repeats (`TForm13::SettingsOwner`).
namespace PlayOwner {
inline constexpr int32_t None = -1;               // nothing has played yet
inline constexpr int32_t QuickPlay = 0;           // Quick play, Play
inline constexpr int32_t SegmentPlay = 1;         // Segment Edit, segment Play
inline constexpr int32_t SegmentDrawingPlay = 2;  // Segment Edit, drawing play
inline constexpr int32_t ShowPlay = 3;            // Show Edit, Play
inline constexpr int32_t TextPlay = 4;            // Text edit and play, Play
inline constexpr int32_t QuickPlay2 = 5;          // Quick play II, Play
inline constexpr int32_t Count = 6;
}  // namespace PlayOwner

// True for the owner values 0..5.
constexpr bool IsPlayOwner(int32_t owner) { return owner >= 0 && owner < PlayOwner::Count; }

// Registers the Play command of `owner`, replacing any earlier one; an empty function removes
// it. Returns false (registering nothing) when `owner` is no owner value.
bool SetOwnerPlay(int32_t owner, std::function<void()> play);

// Whether a Play command is registered for `owner`.
bool HasOwnerPlay(int32_t owner);

// Runs the Play command of `owner`. Returns false, running nothing, when none is registered.
// The command may register or remove commands itself while it runs.
bool RunOwnerPlay(int32_t owner);

// The four toggle buttons of a play toolbar.
struct PlayToggles {
    bool Loop = false;
    bool Invert = false;  // mirror x
    bool Vert = false;    // mirror y
    bool Pause = false;
};

// Writes the toggles into the play flags: LoopPlay, InvertY, InvertX, PausePlay.
void CopyTogglesToPlayFlags(const PlayToggles& toggles);

// The consoles' Stop: the play controller's stop request (the running workers end by
// themselves) and the end of the media player.
void StopPlayAndMusic();

}  // namespace vantoro
