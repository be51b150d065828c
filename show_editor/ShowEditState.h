#pragma once
// What Show Edit shares with the show player: the show being played, the show colour mode,
// which window started the show, the per-track lists of the segment rows being output and
// their preview hand-over, the media player found at start-up, the track device names, and
// what the player reads of the window's controls (the track devices and the frame hold).
// Show Edit's create handler sets the start values.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Section.h"
#include "output/play/PlayJobs.h"
#include "platform/StringList.h"
#include "output/play/ColorModes.h"

namespace vantoro {

// The show being played, loaded from its file by the Play commands of Show Edit and Quick play.
extern TSequence PlayingShow;


// Which window started the show being played: 8 Show Edit, 4 Quick play.
extern std::atomic<int32_t> ShowOwner;

// Per track: the effect names and step lines of the segment row being played, and the text
// of the frame being output.
extern std::array<StringList, kShowTrackCount> TrackEffectNames;
extern std::array<std::vector<StringList>, kShowTrackCount> TrackEffectSteps;
extern std::array<StringList, kShowTrackCount> TrackPreviewText;

// Per track, 1 while a posted preview text has not been drawn yet (release on post,
// acquire on take).
extern std::array<std::atomic<uint8_t>, kShowTrackCount> PreviewReady;

// The media player found at start-up: its path, its file name and its folder (with the
// trailing separator). Empty when none was found.
extern std::string RegistryPlayerPath;
extern std::string RegistryPlayerName;
extern std::string RegistryPlayerFolder;

// Device file names of the tracks: the prefix, and each track's name set by the show player.
extern std::string TrackDevicePrefix;
extern std::array<std::string, kShowTrackCount> TrackDeviceName;

// What the show player reads of Show Edit's controls while it plays, kept up to date by the
// window on the interface thread, so that no worker reads a control or converts typed text:
// the device number chosen for each track (-1 for none), and the frame hold of frame-list rows
// in ticks as last typed as an integer ("2" at start).
extern std::array<std::atomic<int32_t>, kShowTrackCount> ShowTrackDevice;
extern std::atomic<int32_t> ShowFrameHold;

// Takes the frame hold's text: an integer becomes ShowFrameHold (true); any other text, typed
// on the way to one or by mistake, leaves the last integer in force (false).
bool PublishFrameHold(std::string_view text);

}  // namespace vantoro
