#pragma once
// The external media player that plays a segment's or a show's music beside the laser.
// Started and ended on the interface thread only.
#include "platform/Process.h"

namespace vantoro {

// The running media player, 0 when none. Set by the commands that start the music.
extern ProcessHandle MusicProcess;

// Ends the media player (exit code -9) and sets MusicProcess to 0; nothing happens when none
// runs. Every Play and Stop command and the closing of the windows that play call it.
void EndMusicPlayer();

}  // namespace vantoro
