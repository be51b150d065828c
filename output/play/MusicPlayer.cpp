#include "output/play/MusicPlayer.h"

namespace vantoro {

ProcessHandle MusicProcess = 0;

void EndMusicPlayer() {
    // TerminateProcess does nothing for 0 or for a player that has already gone.
    TerminateProcess(MusicProcess, -9);
    MusicProcess = 0;
}

}  // namespace vantoro
