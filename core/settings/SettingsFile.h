#pragma once
// "Vantoro02.ini": 50 lines addressed by index. Values stand on the odd lines 1..49, the
// even lines are labels carried through byte for byte.
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace vantoro {

inline constexpr const char* kSettingsFileName = "Vantoro02.ini";
inline constexpr int kSettingsLineCount = 50;

// Line indexes of the values.
namespace SettingsLine {
inline constexpr int BackColorIndex = 1;
inline constexpr int BlankColorIndex = 3;
inline constexpr int GridStepX = 5;
inline constexpr int GridStepY = 7;
inline constexpr int PointSpace = 9;
inline constexpr int PolygonSides = 11;
inline constexpr int OffsetX = 13;
inline constexpr int OffsetY = 15;
inline constexpr int LocateAngle = 17;
inline constexpr int ScanSpeed = 19;
inline constexpr int SizeX = 21;
inline constexpr int SizeY = 23;
inline constexpr int BlankDelay = 25;
inline constexpr int PipeNumber = 27;
inline constexpr int IldaFrameInterval = 29;
inline constexpr int TextLargeSize = 31;
inline constexpr int QuickTextLargeSize = 33;
inline constexpr int MediaPlayerPath = 35;
inline constexpr int RedDepth = 37;
inline constexpr int GreenDepth = 39;
inline constexpr int BlueDepth = 41;
inline constexpr int Brightness = 43;
inline constexpr int Track1DeviceIndex = 45;
inline constexpr int Track2DeviceIndex = 47;
inline constexpr int Track3DeviceIndex = 49;
}  // namespace SettingsLine

// The lines of a new settings file: labels on even lines, start values on odd lines.
const StringList& DefaultSettingsLines();

// What loading found wrong; the lines are usable whatever it says.
struct SettingsLoadReport {
    bool FileMissing = false;     // could not be opened or read
    bool FileUnreadable = false;  // of those: the file is there but could not be read
    int LinesAdded = 0;           // lines appended from the defaults to make up 50
    int ValuesReplaced = 0;       // value lines that were no integer, set to their start value
};

// Loads the settings file so that every later reader finds 50 lines and an integer on
// every value line but line 35: missing lines come from the defaults, bad value lines take
// their start value. Label lines and any lines past 50 are kept as they are.
StringList LoadSettingsLines(const std::string& path, SettingsLoadReport* report = nullptr);

// The same repair on lines already loaded.
SettingsLoadReport RepairSettingsLines(StringList& lines);

// Integer value of a line (strict conversion; ConvertError / ListIndexError otherwise).
int32_t SettingsInt(const StringList& lines, int line);

// Writes a value into a line that exists; a line past the end is not added.
void SetSettingsLine(StringList& lines, int line, std::string value);
void SetSettingsInt(StringList& lines, int line, int32_t value);

}  // namespace vantoro

namespace vantoro {

struct OutputSettingsT;

// Picture edit's values kept in the settings file.
struct PictureEditSettings {
    int32_t BackColorIndex = 0;
    int32_t BlankColorIndex = 0;
    int32_t GridStepX = 0;
    int32_t GridStepY = 0;
    int32_t PointSpace = 0;
    int32_t PolygonSides = 0;
};

// Writes the current values into the odd lines 1..49 in ascending order: Picture edit's
// values, the output settings (byte members as 0..255), the media player path and the
// three show tracks' device positions (-1 for none). Label lines stay as they are.
void StoreSettingsValues(StringList& lines, const PictureEditSettings& pictureEdit,
                         const OutputSettingsT& output, const int32_t (&trackDevices)[3]);

}  // namespace vantoro
