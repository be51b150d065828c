#include "show_editor/ShowEditState.h"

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

}  // namespace vantoro
