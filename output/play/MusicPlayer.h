#pragma once
// The external media player that plays a segment's or a show's music beside the laser.
// Started and ended on the interface thread only.
#include <string>

#include "platform/Process.h"

namespace vantoro {

// The running media player, 0 when none. Set by the commands that start the music.
extern ProcessHandle MusicProcess;

// Ends the media player (exit code -9) and sets MusicProcess to 0; nothing happens when none
// runs. Every Play and Stop command and the closing of the windows that play call it.
void EndMusicPlayer();

// A media player: the program to run, its file name and its folder (the player's working
// folder).
struct MediaPlayerChoice {
    std::string Program;
    std::string Name;
    std::string Folder;
};

// The player to use: the configured path (the settings' MediaPlayerPath) when a file of that
// name exists, else the one found in the registry at start-up (`registered`, empty when none).
MediaPlayerChoice ChooseMediaPlayer(const std::string& configuredPath, const MediaPlayerChoice& registered);

// Starts `player` on `musicPath` when both a player name and a music path are known: the
// program is run without a shell, the music path passed as its one argument exactly as given,
// in the player's folder. Returns the process, or 0 when nothing was started (no player, no
// music path, or the start failed).
ProcessHandle MediaPlayerLaunch(const MediaPlayerChoice& player, const std::string& musicPath);

}  // namespace vantoro
