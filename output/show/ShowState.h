#pragma once
// What the show player shares with the windows that start and show a show (Show Edit and
// Quick play): the show being played, which window started it, the per-track preview
// hand-over, the media player found at start-up, the track device names, and what the player
// reads of Show Edit's controls (the track devices and the frame hold), kept up to date by
// that window on the interface thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Section.h"
#include "output/play/ColorModes.h"
#include "output/play/PlayJobs.h"
#include "platform/StringList.h"

namespace vantoro {

// The show being played, loaded from its file by the Play commands of Show Edit and Quick play.
extern TSequence PlayingShow;

// Which window started the show being played: 8 Show Edit, 4 Quick play.
extern std::atomic<int32_t> ShowOwner;

// 1 once a track has begun the show; cleared by the Play, the Stop, the loop timer and the end
// of the show's display. Raised only by MarkShowStarted; cleared by ClearShowStarted wherever
// the tracks of a stopped play may still be about to begin (a plain store will do once they
// are joined).
extern std::atomic<uint8_t> ShowStarted;

// A track that begins raises ShowStarted, unless a stop has been requested (StopPlay): a track
// whose thread gets to run only after a Stop neither marks the show started nor plays. True
// when it was raised. Worker thread.
bool MarkShowStarted();
// Clears ShowStarted. The test of the stop and the raise of a beginning track come before or
// after this, never around it: cleared after StopPlay was set, ShowStarted stays 0 until a new
// play clears StopPlay, whenever the stopped play's tracks get to run. Interface thread.
void ClearShowStarted();

// Per track: the effect names and step lines of the segment row being played (kept for the
// windows that list them; the tracks decode their own copy).
extern std::array<StringList, kShowTrackCount> TrackEffectNames;
extern std::array<std::vector<StringList>, kShowTrackCount> TrackEffectSteps;

// Per track, the text of the segment frame last handed to the preview, one line per object.
// A track builds a frame's text on its own and hands it over whole under TrackPreviewLock;
// the preview copies it under the same lock (TakeTrackPreview), so it never sees half a frame.
extern std::array<StringList, kShowTrackCount> TrackPreviewText;
extern std::array<std::mutex, kShowTrackCount> TrackPreviewLock;

// Per track, 1 while a handed-over text has not been taken by the preview yet.
extern std::array<std::atomic<uint8_t>, kShowTrackCount> PreviewReady;

// 1 while a preview takes the tracks' texts (Show Edit's preview timer runs). While it is 0 a
// segment track does not wait for its text to be taken, so no track waits for a preview that
// has stopped.
extern std::atomic<uint8_t> ShowPreviewRunning;

// The media player found at start-up: its path, its file name and its folder (with the
// trailing separator). Empty when none was found.
extern std::string RegistryPlayerPath;
extern std::string RegistryPlayerName;
extern std::string RegistryPlayerFolder;

// Device file names of the tracks: the prefix, and each track's name as its worker last
// worked it out (read and written by that track's worker only).
extern std::string TrackDevicePrefix;
extern std::array<std::string, kShowTrackCount> TrackDeviceName;

// What the show player reads of Show Edit's controls while it plays: the device number
// chosen for each track (-1 for none), and the frame hold of frame-list rows in ticks as last
// typed as an integer ("2" at start).
extern std::array<std::atomic<int32_t>, kShowTrackCount> ShowTrackDevice;
extern std::atomic<int32_t> ShowFrameHold;

// Takes the frame hold's text: an integer becomes ShowFrameHold (true); any other text, typed
// on the way to one or by mistake, leaves the last integer in force (false).
bool PublishFrameHold(std::string_view text);

// Track `track` (0-based) hands over `text` whole and marks it ready. Worker thread.
void PublishTrackPreview(int track, StringList text);
// The preview takes the text of track `track` (0-based) into `out` and clears its ready byte.
// Interface thread.
void TakeTrackPreview(int track, StringList& out);

}  // namespace vantoro
