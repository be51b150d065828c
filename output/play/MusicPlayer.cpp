/*
 * Picks, starts and ends the external music player, whose process handle is shared through one
 * global.
 */
#include "output/play/MusicPlayer.h"

#include "platform/Paths.h"

namespace vantoro {

ProcessHandle MusicProcess = 0;

void EndMusicPlayer() {
    // TerminateProcess does nothing for 0 or for a player that has already gone.
    TerminateProcess(MusicProcess, -9);
    // Reset so that a repeated call passes 0, not the old handle.
    MusicProcess = 0;
}

MediaPlayerChoice ChooseMediaPlayer(const std::string& configuredPath, const MediaPlayerChoice& registered) {
    // A configured path whose file has gone falls back to the registered player.
    if (!configuredPath.empty() && FileExists(configuredPath))
        return {configuredPath, ExtractFileName(configuredPath), ExtractFilePath(configuredPath)};
    return registered;
}

ProcessHandle MediaPlayerLaunch(const MediaPlayerChoice& player, const std::string& musicPath) {
    if (player.Name.empty() || musicPath.empty()) return 0;
    return StartProcess(player.Program, {musicPath}, player.Folder);
}

}  // namespace vantoro
