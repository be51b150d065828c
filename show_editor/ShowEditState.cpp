/*
 * Defines the show state that is shared across the program, with its starting values, and the
 * function that stores a typed frame hold in it.
 */
#include "show_editor/ShowEditState.h"

#include "platform/StrictInt.h"

namespace vantoro {

TSequence PlayingShow;
std::atomic<int32_t> ShowOwner{0};
std::array<StringList, kShowTrackCount> TrackEffectNames;
std::array<std::vector<StringList>, kShowTrackCount> TrackEffectSteps;
std::array<StringList, kShowTrackCount> TrackPreviewText;
std::array<std::atomic<uint8_t>, kShowTrackCount> PreviewReady{};
std::string RegistryPlayerPath;
std::string RegistryPlayerName;
std::string RegistryPlayerFolder;
std::string TrackDevicePrefix = "ezusb-";
std::array<std::string, kShowTrackCount> TrackDeviceName;
// Each track needs its own -1, because an element left out would start at 0.
std::array<std::atomic<int32_t>, kShowTrackCount> ShowTrackDevice{-1, -1, -1};
std::atomic<int32_t> ShowFrameHold{2};

// Text that is no integer leaves the previous hold in force and returns false.
bool PublishFrameHold(std::string_view text) {
    const std::optional<int32_t> hold = TryStrToInt(text);
    if (hold) ShowFrameHold.store(*hold);
    return hold.has_value();
}

}  // namespace vantoro
