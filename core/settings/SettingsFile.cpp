/*
 * Keeps the settings as a list of text lines in pairs, a label at each even index and its value at
 * the odd index after it. Loading reads the file if it can, then repairs the list against the
 * defaults, so callers get a full list whose numeric values parse. The setters and
 * StoreSettingsValues change only the list in memory; none of them writes the file.
 */
#include "core/settings/SettingsFile.h"

#include <filesystem>
#include <system_error>

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/StrictInt.h"

namespace vantoro {

const StringList& DefaultSettingsLines() {
    // Built on the first call and shared afterwards. Values are found by position, so a pair
    // inserted in the middle would shift the meaning of every later line in existing files.
    static const StringList lines(std::vector<std::string>{
        "[Picture edit] background colour index", "0",
        "[Picture edit] blanked move colour index (0 = not drawn)", "0",
        "[Picture edit] grid step X", "16",
        "[Picture edit] grid step Y", "16",
        "[Picture edit] point space", "20",
        "[Picture edit] polygon sides", "5",
        "[Output] offset X", "0",
        "[Output] offset Y", "0",
        "[Output] locate angle", "0",
        "[Output] scan speed", "100",
        "[Output] size X", "20",
        "[Output] size Y", "20",
        "[Output] blank delay", "100",
        "[Output] pipe number", "0",
        "[Output] ILDA frame interval (ms)", "2",
        "[Text] large size", "0",
        "[Text] quick text large size", "1",
        "[Music] media player path", "",
        "[Output] red depth (%)", "100",
        "[Output] green depth (%)", "100",
        "[Output] blue depth (%)", "100",
        "[Output] brightness (%)", "100",
        "[Show] track 1 device", "-1",
        "[Show] track 2 device", "-1",
        "[Show] track 3 device", "-1",
    });
    return lines;
}

SettingsLoadReport RepairSettingsLines(StringList& lines) {
    SettingsLoadReport report;
    const StringList& defaults = DefaultSettingsLines();
    // Missing lines come from the same positions in the defaults: a file of 10 lines keeps them
    // and gains the defaults from index 10 on, and an empty one becomes the defaults. Lines beyond
    // kSettingsLineCount are left alone.
    while (lines.Count() < kSettingsLineCount) {
        lines.Add(defaults[lines.Count()]);
        ++report.LinesAdded;
    }
    for (int line = 1; line < kSettingsLineCount; line += 2) {
        // The path is free text, which would fail the integer test below and be replaced.
        if (line == SettingsLine::MediaPlayerPath) continue;
        if (!TryStrToInt(lines[line])) {
            lines[line] = defaults[line];
            ++report.ValuesReplaced;
        }
    }
    return report;
}

StringList LoadSettingsLines(const std::string& path, SettingsLoadReport* report) {
    StringList lines;
    bool missing = false;
    bool unreadable = false;
    if (auto bytes = TryReadWholeFile(path)) {
        lines = StringList::FromText(*bytes);
    } else {
        // A failed read is not raised: the list stays empty and the repair fills it. A file that
        // exists but could not be read sets both FileMissing and FileUnreadable.
        missing = true;
        std::error_code ignored;
        // This overload does not throw; if the check itself fails it returns false, and the file
        // counts only as missing.
        unreadable = std::filesystem::exists(path, ignored);
    }
    SettingsLoadReport r = RepairSettingsLines(lines);
    r.FileMissing = missing;
    r.FileUnreadable = unreadable;
    if (report) *report = r;
    return lines;
}

// Expects a list that RepairSettingsLines has been through, as it has no default of its own to
// fall back on.
int32_t SettingsInt(const StringList& lines, int line) { return StrToInt(lines[line]); }

void SetSettingsLine(StringList& lines, int line, std::string value) {
    // An index outside the list is ignored, so this can change a line but not add one.
    if (line >= 0 && line < lines.Count()) lines[line] = std::move(value);
}

void SetSettingsInt(StringList& lines, int line, int32_t value) {
    SetSettingsLine(lines, line, std::to_string(value));
}

}  // namespace vantoro

#include "core/settings/OutputSettings.h"

namespace vantoro {

// Must run on the interface thread, because MediaPlayerPath is a plain string and not atomic. The
// list must already be full length, or the values past its end are dropped by SetSettingsLine.
void StoreSettingsValues(StringList& lines, const PictureEditSettings& pe, const OutputSettingsT& o,
                         const int32_t (&trackDevices)[3]) {
    namespace L = SettingsLine;
    const std::pair<int, int32_t> values[] = {
        {L::BackColorIndex, pe.BackColorIndex},
        {L::BlankColorIndex, pe.BlankColorIndex},
        {L::GridStepX, pe.GridStepX},
        {L::GridStepY, pe.GridStepY},
        {L::PointSpace, pe.PointSpace},
        {L::PolygonSides, pe.PolygonSides},
        {L::OffsetX, o.OffsetX.load()},
        {L::OffsetY, o.OffsetY.load()},
        {L::LocateAngle, o.LocateAngle.load()},
        {L::ScanSpeed, o.ScanSpeed.load()},
        {L::SizeX, o.SizeX.load()},
        {L::SizeY, o.SizeY.load()},
        {L::BlankDelay, o.BlankDelay.load()},
        {L::PipeNumber, o.PipeNumber.load()},
        {L::IldaFrameInterval, o.IldaFrameInterval.load()},
        {L::TextLargeSize, o.TextLargeSize.load()},
        {L::QuickTextLargeSize, o.QuickTextLargeSize.load()},
        {L::RedDepth, o.RedDepth.load()},
        {L::GreenDepth, o.GreenDepth.load()},
        {L::BlueDepth, o.BlueDepth.load()},
        {L::Brightness, o.Brightness.load()},
        {L::Track1DeviceIndex, trackDevices[0]},
        {L::Track2DeviceIndex, trackDevices[1]},
        {L::Track3DeviceIndex, trackDevices[2]},
    };
    for (const auto& [line, value] : values) {
        // The path is text and cannot sit in the integer table, so it is written when the loop
        // reaches RedDepth. Removing that entry from the table would also stop the path from being
        // stored.
        if (line == L::RedDepth) SetSettingsLine(lines, L::MediaPlayerPath, o.MediaPlayerPath);
        SetSettingsInt(lines, line, value);
    }
}

}  // namespace vantoro
